#!/usr/bin/env python3
"""kesit-calc --format json against the independent transcription of the
design and its detail (reference_detail.py): thousands of sections, at
spans and at supports, with the default layout and another, every key
compared, numbers bit for bit where the formulas are closed and to 1e-9
(relative) where the neutral axis is solved (c, Mr and what follows from
them). The JSON is read with Python's own parser, so every line must also
be valid JSON.

usage: detail_differential_test.py KESIT_CALC [COUNT]
"""
import json
import math
import os
import random
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential_test  # noqa: E402  (the section generator)
import reference_detail  # noqa: E402

FAULT_MESSAGES = {
    "invalid": "Invalid floating point operation.",
    "divzero": "Floating point division by zero.",
    "overflow": "Floating point overflow.",
    "notconverged": "Calculation did not converge.",
}
# Worked situations first (also the rows of the C++ table), then the
# generated ones.
WORKED = [
    "130 3650 3 30 60 0 0 1500 800 0 0",
    "130 3650 3 30 60 0 0 6000 4000 0 0",
    "130 3650 8 30 40 0 0 4000 2000 0 0",
    "130 3650 3 30 60 100 12 3000 1500 0 0",
    "130 3650 3 20 60 40 8 2000 0 0 0",
    "130 3650 3 30 60 60 8 6000 3000 0 0",
    "250 4200 4 30 60 0 0 1000 500 2500 0",
    "130 3650 3 30 60 0 0 100 0 0 0",
    "130 3650 3 8 60 0 0 100 0 0 0",
    "130 3650 -1 30 60 0 0 1500 800 0 0",
    "130 3650 3 30 60 0 0 -1000 0 0 0",
    "130 3650 3 30 60 0 0 -1000 0 -1000 -1000",
    "130 3650 3 30 60 30 10 1500 800 0 0",
    "130 3650 3 30 60 100 70 1500 800 0 0",
    "350 3650 3 30 60 0 0 1500 800 0 0",
    "130 3650 3 10 20 0 0 50000 0 0 0",
]


# Keys the program works out from the neutral axis, which it solves in
# closed form and the transcription by bisection.
SOLVED = {"c", "Mr", "utilisation", "eps_s"}


def same(a, b, path="record"):
    """Equal structure, strings and booleans; numbers bit for bit, but for
    the solved ones, which agree to 1e-9."""
    if isinstance(a, bool) or isinstance(b, bool):
        return [] if a is b else ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        fa, fb = float(a), float(b)
        if path.rsplit(".", 1)[-1] in SOLVED:
            if abs(fa - fb) <= 1e-9 * max(abs(fa), abs(fb)):
                return []
            return ["%s: %r != %r" % (path, a, b)]
        if struct.pack("<d", fa) == struct.pack("<d", fb) or (fa == 0 and fb == 0 and
                                                                math.copysign(1, fa) ==
                                                                math.copysign(1, fb)):
            return []
        return ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, dict) and isinstance(b, dict):
        if set(a) != set(b):
            return ["%s: keys %s != %s" % (path, sorted(a), sorted(b))]
        out = []
        for k in a:
            out += same(a[k], b[k], path + "." + k)
        return out
    if isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            return ["%s: %d items != %d" % (path, len(a), len(b))]
        out = []
        for i, (x, y) in enumerate(zip(a, b)):
            out += same(x, y, "%s[%d]" % (path, i))
        return out
    return [] if a == b else ["%s: %r != %r" % (path, a, b)]


def expected(line_number, values, location, layout, name=None, shear=None):
    want = reference_detail.detail(values, location, layout, shear)
    record = {"line": line_number, "id": name, "status": want["status"],
              "input": {k: float(v) for k, v in want["input"].items()},
              # Strengths are given here, never classes.
              "concrete": None, "steel": None,
              "location": location}
    codes = want["warnings"]
    if want["status"] == "fault":
        record["message"] = FAULT_MESSAGES[want["fault"]]
    elif want["status"] == "data_error":
        record["message"] = "Datada Hata Var"
    else:
        record["message"] = None
        for key in ["Ast", "Asb", "K1", "RhoB", "RhoMax", "Deff", "Mu", "Md", "Mneg", "passes",
                    "rho_min", "As_min", "layout", "faces", "support_ratio", "checks", "shear"]:
            record[key] = want[key]
    return record, codes


# The runs: the options given, the layout the transcription takes for them,
# and how each line is located (a spreadsheet's location column, or the
# option for every line).
RUNS = [
    ([], reference_detail.Layout(), None),
    (["--location", "support"], reference_detail.Layout(), None),
    (["--clear-cover", "30", "--stirrup", "10", "--aggregate", "16", "--dts", "3a",
      "--diameters", "10,14,20,26", "--legs", "3"],
     reference_detail.Layout(30, 10, 16, "3a", [10, 14, 20, 26], legs=3), "column"),
]
KILONEWTONS_PER_TONNE = 9.80665


def shear_forces(rng, values):
    """Shear forces for a row, in t (Vq in kN as the table gives it): none
    for a quarter of the rows; the earthquake's share and the capacity
    shear varied so that every branch is met."""
    if rng.random() < 0.25:
        return None, ["", "", "", "", ""]
    bw, d = abs(values[3]), abs(values[4])
    scale = min(bw * d, 1e6) * rng.choice([0.002, 0.01, 0.02, 0.05, 0.2])
    vg = round(rng.uniform(-0.1, 1) * scale, 2)
    vq_kn = round(rng.uniform(0, 0.8) * scale * KILONEWTONS_PER_TONNE, 2)
    ve = round(rng.uniform(0, 3) * scale, 2) if rng.random() < 0.5 else 0.0
    vw = round(rng.uniform(0, 0.5) * scale, 2) if rng.random() < 0.2 else 0.0
    vcap = round(rng.uniform(0.5, 3) * scale, 2) if rng.random() < 0.4 else None
    shear = {"Vg": vg, "Vq": vq_kn * 1 / KILONEWTONS_PER_TONNE, "Ve": ve, "Vw": vw, "Vcap": vcap}
    cells = [repr(vg), repr(vq_kn), repr(ve), repr(vw), "" if vcap is None else repr(vcap)]
    return shear, cells


def main():
    calc = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    lines = WORKED + list(differential_test.sections(count))
    mismatches = 0
    statuses = {}
    total = 0
    for options, layout, located in RUNS:
        shears = [None] * len(lines)
        if located == "column":
            # Every third row at a support, the others at spans or empty;
            # shear forces on most rows.
            places = [["mesnet", "Açıklık", ""][i % 3] for i in range(len(lines))]
            rng = random.Random(18)
            rows = []
            for i, line in enumerate(lines):
                shears[i], cells = shear_forces(rng, [float(x) for x in line.split()])
                rows.append("K%d;%s;%s;%s\n" % (i, places[i], ";".join(line.split()),
                                                 ";".join(cells)))
            text = ("Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;Vg;Vq (kN);Ve;Vw;Vcap\n" +
                    "".join(rows))
            numbers = range(2, len(lines) + 2)
            names = ["K%d" % i for i in range(len(lines))]
            locations = ["support" if p == "mesnet" else "span" for p in places]
        else:
            text = "".join(";".join(line.split()) + "\n" for line in lines)
            numbers = range(1, len(lines) + 1)
            names = [None] * len(lines)
            where = "support" if "support" in options else "span"
            locations = [where] * len(lines)
        done = subprocess.run([calc, "--format", "json"] + options, input=text.encode(),
                              capture_output=True, check=True)
        got = done.stdout.decode().splitlines()
        if len(got) != len(lines):
            print("%s: %d sections, %d answers" % (options, len(lines), len(got)))
            return 1
        for number, name, where, line, answer, shear in zip(numbers, names, locations, lines, got,
                                                            shears):
            total += 1
            # "-0" is a number too: read every number as a float to keep its sign.
            record = json.loads(answer, parse_int=float)
            values = [float(x) for x in line.split()]
            want, codes = expected(number, values, where, layout, name, shear)
            texts = record.pop("warnings")
            problems = same(record_without_texts(record), want)
            if [w["code"] for w in texts] != codes or not all(w["text"] for w in texts):
                problems.append("warnings %s != %s" % ([w["code"] for w in texts], codes))
            seen = [record["status"], where] + [w["code"] for w in texts]
            for p in record.get("passes", []):
                seen.append(p["section"] + " " + p["reinforcement"] + " " +
                            str(p["compression_steel"]))
            for c in record.get("checks") or []:
                seen.append("check " + ("ok" if c["ok"] else "fails"))
            s = record.get("shear")
            if s:
                seen.append("shear " + ("ok" if s["ok"] else "fails"))
                if s["s_middle"] is not None:
                    seen.append("shear Vd > 3 Vcr" if s["Vd"] > 3 * s["Vcr"] else
                                "shear Vd > Vcr" if s["Vd"] > s["Vcr"] else "shear Vd <= Vcr")
                if s["Vc_confinement"] == 0:
                    seen.append("shear Vc = 0 in the zones")
            for face in (record.get("faces") or {}).values():
                if face["bars"]:
                    seen.append("%d layer(s)" % len(face["bars"]["layers"]))
            for key in seen:
                statuses[key] = statuses.get(key, 0) + 1
            if problems:
                mismatches += 1
                if mismatches <= 10:
                    print("%s line %d: %s\n  %s" % (" ".join(options), number, line,
                                                   "\n  ".join(problems[:8])))
    print("%d sections, %d mismatches" % (total, mismatches))
    print("seen: " + ", ".join("%s %d" % kv for kv in sorted(statuses.items())))
    return 1 if mismatches else 0


def record_without_texts(record):
    """The window's texts are checked against the numbers, then set aside."""
    if record["status"] == "results":
        for key in ["Ast", "Asb"]:
            text = record.pop(key + "_text")
            value = record[key]
            if not abs(float(text) - value) <= 0.0051 + abs(value) * 1e-15:
                record["bad " + key + "_text"] = text
    return record


if __name__ == "__main__":
    sys.exit(main())
