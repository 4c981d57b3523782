#!/usr/bin/env python3
"""Independent transcription of the design detail, for differential testing.

Written from the definitions, apart from the C++ code: the steel per face
from the pass records of reference_design.py, the TS500 minimum steel, the
TBDY 2018 2 % limit, bar arrangements in one layer and the warnings. It
builds the same record kesit-calc writes with --format json, as Python
objects, so that the two can be compared key by key.
"""
import math

import reference_design

MPA_PER_KG_CM2 = 0.0980665
DIAMETERS = [12, 14, 16, 18, 20, 22, 25, 28, 32]
FIELDS = ["Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"]
WARNING_ORDER = ["negative_input", "negative_moment", "no_moment", "cover_too_large",
                 "flange_ignored", "flange_deeper_than_section", "k1_beyond_table",
                 "negative_steel", "steel_exceeds_concrete", "ratio_above_limit",
                 "bars_do_not_fit"]


def rho_min(fcd_kg, fyd_kg):
    """TS500 Eq. 7.3 with stresses in MPa; None unless both are positive."""
    if not (fcd_kg > 0 and fyd_kg > 0):
        return None
    fcd = fcd_kg * MPA_PER_KG_CM2
    fck = 1.5 * fcd
    fctd = 0.35 * math.sqrt(fck) / 1.5
    fyd = fyd_kg * MPA_PER_KG_CM2
    r = 0.8 * fctd / fyd
    return r if math.isfinite(r) else None


def bar_area(d_mm):
    d = d_mm / 10.0
    return math.pi * d * d / 4


def arrangement(provide, d_mm, bw, cover):
    """Smallest n >= 2 bars of d_mm with n * area >= provide, if they fit in
    one layer: (n - 1) * (d + s) <= Bw - 2 Cover, s = max(25 mm, d)."""
    width_mm = (bw - 2 * cover) * 10
    pitch = d_mm + max(25, d_mm)
    if not width_mm >= pitch:
        return None
    area = bar_area(d_mm)
    if provide / area > 1e6:
        return None
    n = 2
    if provide > n * area:
        n = int(provide / area)
    while n * area < provide:
        n += 1
    while n > 2 and (n - 1) * area >= provide:
        n -= 1
    if (n - 1) * pitch > width_mm:
        return None
    return {"count": n, "diameter": d_mm, "area": n * area}


def choose_bars(provide, bw, cover, diameters):
    if provide == 0:
        return arrangement(0.0, min(diameters), bw, cover), []
    fits = [a for a in (arrangement(provide, d, bw, cover) for d in diameters) if a]
    fits.sort(key=lambda a: (a["count"] * a["diameter"] ** 2, a["count"]))
    if not fits:
        return None, []
    return fits[0], fits[1:3]


def input_warnings(v):
    w = set()
    if any(v[k] < 0 for k in ["Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt"]):
        w.add("negative_input")
    if any(v[k] < 0 for k in ["Mg", "Mq", "Me", "Mw"]):
        w.add("negative_moment")
    if all(v[k] == 0 for k in ["Mg", "Mq", "Me", "Mw"]):
        w.add("no_moment")
    if v["D"] > 0 and v["Cover"] >= v["D"] / 2:
        w.add("cover_too_large")
    flanged = v["Bt"] - v["Bw"] > 0 and v["Dt"] > 0
    if (v["Bt"] != 0 or v["Dt"] != 0) and not flanged:
        w.add("flange_ignored")
    if flanged and v["Dt"] >= v["D"]:
        w.add("flange_deeper_than_section")
    if v["Fcd"] > 330:
        w.add("k1_beyond_table")
    return w


def detail(values, diameters=DIAMETERS):
    """Runs one section through reference_design's state and returns the
    record kesit-calc --format json writes (without line, id and texts)."""
    v = dict(zip(FIELDS, values))
    s = detail.state
    warnings = input_warnings(v)
    record = {"input": v}
    try:
        outcome = reference_design.run(s, list(values))
    except reference_design.Fault as fault:
        record.update(status="fault", fault=fault.kind)
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record
    if outcome == "data-error":
        record.update(status="data_error")
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record

    passes = s.passes
    positive = passes[0]
    reversal = passes[1] if len(passes) > 1 else None
    record.update(status="results", Ast=s.Ast, Asb=s.Asb, K1=s.K1, RhoB=s.RhoB,
                  RhoMax=s.RhoMax, Deff=s.Deff, Mu=[s.Mu1, s.Mu2, s.Mu3, s.Mu4, s.Mu5],
                  Md=positive["Md"], Mneg=s.Mneg, passes=passes)
    bottom = max(positive["Ast"], reversal["Asb"] if reversal else 0.0)
    top = max(positive["Asb"], reversal["Ast"] if reversal else 0.0)
    negative = s.Ast < 0 or s.Asb < 0 or bottom < 0 or top < 0
    if negative:
        warnings.add("negative_steel")
    rmin = rho_min(v["Fcd"], v["Fyd"])
    record["rho_min"] = rmin
    record["As_min"] = None
    record["faces"] = None
    if not negative and v["Bw"] > 0 and s.Deff > 0:
        as_min = rmin * v["Bw"] * s.Deff if rmin is not None else None
        record["As_min"] = as_min
        flanged = v["Bt"] - v["Bw"] > 0 and v["Dt"] > 0
        gross = v["Bw"] * v["D"]
        if flanged:
            gross = v["Bw"] * v["D"] + (v["Bt"] - v["Bw"]) * v["Dt"]
        if bottom + top > gross:
            warnings.add("steel_exceeds_concrete")
        faces = {}
        for name, required, tension in [("bottom", bottom, positive["Md"] > 0),
                                        ("top", top, reversal is not None)]:
            provide = required
            if tension and as_min is not None:
                provide = max(required, as_min)
            rho = provide / (v["Bw"] * s.Deff)
            if tension and rho > 0.02:
                warnings.add("ratio_above_limit")
            bars, alternatives = choose_bars(provide, v["Bw"], v["Cover"], diameters)
            if bars is None:
                warnings.add("bars_do_not_fit")
            faces[name] = {"required": required, "in_tension": tension, "provide": provide,
                           "rho": rho, "bars": bars, "alternatives": alternatives}
        record["faces"] = faces
    record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
    return record


detail.state = reference_design.State()
