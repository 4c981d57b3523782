#!/usr/bin/env python3
"""Independent transcription of the design run, for differential testing.

Written separately from the C++ code. Each formula is kept as text, as it is
printed, and evaluated by walking Python's own parse of it: left operand
first, every operation in IEEE double (Python floats) and checked as it is
carried out, so the first failing operation decides the fault.

Reads lines of eleven numbers (Fcd Fyd Cover Bw D Bt Dt Mg Mq Me Mw, any
float syntax Python accepts, hex included) and prints per line one of
    results <Ast hex> <Asb hex>
    data-error
    fault <kind>
with kind one of invalid, divzero, overflow, notconverged.
"""
import ast
import math
import sys

MAX_PASSES = 10000


class Fault(Exception):
    def __init__(self, kind):
        super().__init__(kind)
        self.kind = kind


def _checked(r, x, y):
    if math.isnan(r):
        raise Fault("invalid")
    if math.isinf(r) and math.isfinite(x) and math.isfinite(y):
        raise Fault("overflow")
    return r


def _divide(x, y):
    if y == 0:
        raise Fault("invalid" if x == 0 or math.isnan(x) else "divzero")
    return _checked(x / y, x, y)


def _sqrt(x):
    if not x >= 0:
        raise Fault("invalid")
    return math.sqrt(x)


_BINARY = {
    ast.Add: lambda x, y: _checked(x + y, x, y),
    ast.Sub: lambda x, y: _checked(x - y, x, y),
    ast.Mult: lambda x, y: _checked(x * y, x, y),
    ast.Div: _divide,
}
_CALLS = {"abs": abs, "sqrt": _sqrt}
_PARSED = {}


class State:
    """The design state: every quantity starts at 0 and K1 persists."""

    def __getattr__(self, name):
        return 0.0

    def ev(self, formula):
        tree = _PARSED.get(formula)
        if tree is None:
            tree = _PARSED[formula] = ast.parse(formula, mode="eval").body
        return self._walk(tree)

    def _walk(self, node):
        if isinstance(node, ast.BinOp):
            left = self._walk(node.left)
            right = self._walk(node.right)
            return _BINARY[type(node.op)](left, right)
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
            return -self._walk(node.operand)
        if isinstance(node, ast.Constant):
            return float(node.value)
        if isinstance(node, ast.Name):
            return getattr(self, node.id)
        if isinstance(node, ast.Call):
            return _CALLS[node.func.id](self._walk(node.args[0]))
        raise ValueError("unexpected formula part %r" % node)

    def set(self, name, formula):
        setattr(self, name, self.ev(formula))


def iterate(passes, n):
    if n >= passes:
        raise Fault("notconverged")


def compression_steel(s, tee):
    """The doubly reinforced loop of the rectangle (tee False) or T section."""
    s.reinforcement = "doubly"
    n = 0
    while True:
        n += 1
        s.iterations = n
        if tee:
            s.set("Kc", "(Fyd / Fcd) * (Rho - RhoC)")
            s.set("Klim", "5.1 * K1 * Cover / Deff / (6 - Fyd)")
            s.set("Asb", "RhoC * Bw * Deff")
        else:
            s.set("Asb", "RhoC * Bw * Deff")
            s.set("Kc", "(Fyd / Fcd) * (Rho - RhoC)")
            s.set("Klim", "5.1 * K1 * Cover / Deff / (6 - Fyd)")
        s.set("Mc", "Asb * Fyd * (Deff - Cover)")
        s.yields = s.Kc >= s.Klim
        if not s.Kc >= s.Klim:
            if tee:
                s.set("CoefA", "0.85 * Bw * Fcd * K1")
                s.set("CoefB", "0.85 * Fcd * (Bt - Bw) * Dt - Ast * Fyd + 6 * Asb")
                s.set("CoefC", "-6 * Asb * Cover")
            else:
                s.set("CoefB", "6 * Asb - Ast * Fyd")
                s.set("CoefC", "-6 * Asb * Cover")
                s.set("CoefA", "0.85 * Fcd * Bw * K1")
            s.set("Disc", "sqrt(CoefB * CoefB - 4 * CoefA * CoefC)")
            s.set("c", "(-CoefB + Disc) / (2 * CoefA)")
            s.set("a", "K1 * c")
            if s.a >= s.Cover:
                s.set("SigC", "(c - Cover) * 6 / c")
                if s.SigC > s.Fyd:
                    s.SigC = s.Fyd
                if -s.Fyd > s.SigC:
                    s.SigC = -s.Fyd
                if tee:
                    s.set("Mr2", "0.85 * Fcd * (Bw * a * (Deff - 0.5 * a)"
                                 " + (Bt - Bw) * Dt * (Deff - 0.5 * Dt))"
                                 " + Asb * SigC * (Deff - Cover)")
                else:
                    s.set("Mr2", "0.85 * Fcd * Bw * a * (Deff - 0.5 * a)"
                                 " + Asb * SigC * (Deff - Cover)")
                s.set("Mc", "abs(Mr2 - Mr)")
                s.set("Asb", "Mc / ((Deff - Cover) * SigC)")
                s.set("RhoC", "Asb / (Bw * Deff)")
                return
            s.set("RhoC", "RhoC + 0.0001")
        if s.ev("abs(Mc - dM)") < 1:
            return
        iterate(MAX_PASSES, n)


def rectangular(s):
    s.section = "rectangle"
    s.set("AsMax", "Bw * Deff * RhoMax")
    s.set("a", "AsMax * Fyd / (0.85 * Fcd * Bw)")
    s.set("Mr", "AsMax * Fyd * (Deff - 0.5 * a)")
    if not s.Mr < s.Md:
        s.reinforcement = "singly"
        s.Rho = 0.0005
        n = 0
        while True:
            n += 1
            s.iterations = n
            s.set("a", "(Rho * Bw * Deff * Fyd) / (0.85 * Fcd * Bw)")
            s.set("Mr", "Rho * Bw * Deff * Fyd * (Deff - 0.5 * a)")
            s.set("Ratio", "Md / Mr")
            s.set("Rho", "Rho * Ratio")
            if s.ev("abs(Mr - Md)") < 1:
                break
            iterate(MAX_PASSES, n)
        s.set("Ast", "Rho * Bw * Deff")
        return
    s.As1 = s.AsMax
    s.set("dM", "Md - Mr")
    s.set("As2", "dM / ((Deff - Cover) * Fyd)")
    s.set("Ast", "As1 + As2")
    s.set("Rho", "Ast / (Bw * Deff)")
    s.Asb = s.As2
    s.set("RhoC", "As2 / (Bw * Deff)")
    compression_steel(s, tee=False)


def t_section(s):
    s.set("Mf", "0.85 * Fcd * Bt * Dt * (Deff - 0.5 * Dt)")
    s.set("AsMax", "RhoMax * Bw * Deff")
    if not s.Mf < s.Md:
        s.section, s.reinforcement = "t_flange", "singly"
        s.Rho = 0.0005
        n = 0
        while True:
            n += 1
            s.iterations = n
            s.set("Ast", "Rho * Bw * Deff")
            s.set("a", "Ast * Fyd / (0.85 * Fcd * Bt)")
            s.set("Mr", "Ast * Fyd * (Deff - 0.5 * a)")
            s.set("Ratio", "Md / Mr")
            s.set("Rho", "Rho * Ratio")
            if not s.ev("abs(Mr - Md)") > 1:
                return
            iterate(MAX_PASSES, n)
    s.set("AsF", "(Fcd / Fyd) * 0.85 * (Bt - Bw) * Dt")
    if s.AsF > s.AsMax:
        s.AsF = s.AsMax
    s.set("Mf", "AsF * Fyd * (Deff - 0.5 * Dt)")
    s.Mweb = 0.0
    if s.AsMax > s.AsF:
        s.set("a", "(AsMax - AsF) * Fyd / (0.85 * Fcd * Bw)")
        s.set("Mweb", "(AsMax - AsF) * Fyd * (Deff - 0.5 * a)")
    s.set("Mr", "Mweb + Mf")
    if not s.Mr < s.Md:
        s.section, s.reinforcement = "t_web", "singly"
        s.RhoW = 0.0001
        s.Ratio = 1.0
        s.set("MwebReq", "Md - Mf")
        n = 0
        while True:
            n += 1
            s.iterations = n
            s.set("RhoW", "RhoW * Ratio")
            s.set("Ast", "Bw * Deff * RhoW + AsF")
            s.set("a", "RhoW * Bw * Deff * Fyd / (0.85 * Fcd * Bw)")
            s.set("Mweb", "RhoW * Bw * Deff * Fyd * (Deff - 0.5 * a)")
            s.set("Rho", "Ast / (Bw * Deff)")
            s.set("Ratio", "MwebReq / Mweb")
            if s.ev("abs(MwebReq - Mweb)") < 1:
                return
            iterate(MAX_PASSES, n)
    s.section = "t_doubly"
    if s.Mf < s.Md:
        s.set("a", "(AsMax * Fyd - 0.85 * Fcd * (Bt - Bw) * Dt) / (0.85 * Fcd * Bw)")
        s.set("Ybar", "(Bw * a * a * 0.5 + (Bt - Bw) * Dt * Dt * 0.5)"
                      " / (a * Bw + (Bt - Bw) * Dt)")
    else:
        s.set("a", "AsMax * Fyd / (0.85 * Fcd * Bt)")
        s.set("Ybar", "a / 2")
    s.set("z", "Deff - Ybar")
    s.set("Mr", "AsMax * Fyd * z")
    s.As1 = s.AsMax
    s.set("dM", "Md - Mr")
    s.set("As2", "dM / ((Deff - Cover) * Fyd)")
    s.set("Ast", "As1 + As2")
    s.set("Rho", "Ast / (Bw * Deff)")
    s.set("RhoC", "As2 / (Bw * Deff)")
    s.Asb = s.As2
    compression_steel(s, tee=True)


def finished_pass(s, moment):
    """The record of the pass just designed."""
    doubly = s.reinforcement == "doubly"
    return {"moment": moment, "Md": s.Md, "section": s.section,
            "reinforcement": s.reinforcement,
            "compression_steel": ("yields" if s.yields else "below_yield") if doubly else None,
            "iterations": s.iterations, "Ast": s.Ast, "Asb": s.Asb if doubly else 0.0}


def saved(s):
    """Everything the design state holds, to put back with restore()."""
    return dict(s.__dict__)


def restore(s, kept):
    """The state exactly as saved: what a later pass set and the run never
    did falls back to the state's initial 0."""
    s.__dict__.clear()
    s.__dict__.update(kept)


def another_pass(s, Md, tee):
    """One more pass of the method's own routine on the state as a run left
    it: the strengths (t/cm2), K1, RhoMax, Deff, Cover and the section are
    the run's, only Md is set. The T-section routine for a flanged section
    (tee), else the rectangle. The caller saves and restores the state."""
    s.Md = Md
    if tee:
        t_section(s)
    else:
        rectangular(s)
    return finished_pass(s, "envelope")


def run(s, values, k1=None):
    """The method's run; `k1` given (a concrete class's) takes the place of
    the band table of Fcd, every other step the same."""
    s.passes = []
    s.Ast = 0.0
    s.Asb = 0.0
    (s.Fcd, s.Fyd, s.Cover, s.Bw, s.D, s.Bt, s.Dt, s.Mg, s.Mq, s.Me, s.Mw) = values
    if s.Fcd == 0 or s.Fyd == 0 or s.Bw == 0 or s.D == 0:
        return "data-error"
    if k1 is not None:
        s.K1 = k1
    else:
        s.K1 = 0.70  # above 300 kg/cm2, and the program's rule above 330
        for limit, band in [(170, 0.85), (200, 0.82), (230, 0.79), (270, 0.76), (300, 0.73)]:
            if s.Fcd <= limit:
                s.K1 = band
                break
    s.set("RhoB", "0.85 * K1 * (Fcd / Fyd) * (6000 / (6000 + Fyd))")
    s.set("RhoMax", "0.85 * RhoB")
    s.set("Fcd", "Fcd / 1000")
    s.set("Fyd", "Fyd / 1000")
    s.set("Mu1", "1.4 * Mg + 1.6 * Mq")
    s.set("Mu2", "Mg + 1.3 * Mq + 1.3 * Mw")
    s.set("Mu3", "Mg + Mq + Me")
    s.set("Mu4", "0.9 * Mg - 1.3 * Mw")
    s.set("Mu5", "0.9 * Mg - Me")
    s.Md = s.Mu1
    if not s.Md >= s.Mu2:
        s.Md = s.Mu2
    if not s.Md >= s.Mu3:
        s.Md = s.Mu3
    s.Mneg = s.Mu4 if s.Mu4 < s.Mu5 else s.Mu5
    if s.Mneg > 0:
        s.Mneg = 0.0
    s.set("Deff", "D - Cover")
    if s.ev("Bt - Bw") > 0 and s.Dt > 0:
        t_section(s)
    else:
        rectangular(s)
    s.AstPos, s.AsbPos = s.Ast, s.Asb
    s.passes.append(finished_pass(s, "positive"))
    if s.Mneg < 0:
        s.Md = abs(s.Mneg)
        rectangular(s)
        s.passes.append(finished_pass(s, "reversal"))
    if s.AstPos > s.Ast:
        s.Ast = s.AstPos
    if s.AsbPos > s.Asb:
        s.Asb = s.AsbPos
    return "results %s %s" % (s.Ast.hex(), s.Asb.hex())


def main():
    s = State()
    for line in sys.stdin:
        fields = line.split()
        if not fields:
            continue
        values = [float.fromhex(f) if "0x" in f.lower() else float(f) for f in fields]
        try:
            print(run(s, values))
        except Fault as fault:
            print("fault " + fault.kind)


if __name__ == "__main__":
    main()
