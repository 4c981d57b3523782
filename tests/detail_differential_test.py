#!/usr/bin/env python3
"""kesit-calc --format json against the independent transcription of the
design and its detail (reference_detail.py): thousands of sections, every
key compared, numbers bit for bit. The JSON is read with Python's own
parser, so every line must also be valid JSON.

usage: detail_differential_test.py KESIT_CALC [COUNT]
"""
import json
import math
import os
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


def same(a, b, path="record"):
    """Equal structure, strings and booleans; numbers bit for bit."""
    if isinstance(a, bool) or isinstance(b, bool):
        return [] if a is b else ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        fa, fb = float(a), float(b)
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


def expected(line_number, values):
    want = reference_detail.detail(values)
    record = {"line": line_number, "id": None, "status": want["status"],
              "input": {k: float(v) for k, v in want["input"].items()}}
    codes = want["warnings"]
    if want["status"] == "fault":
        record["message"] = FAULT_MESSAGES[want["fault"]]
    elif want["status"] == "data_error":
        record["message"] = "Datada Hata Var"
    else:
        record["message"] = None
        for key in ["Ast", "Asb", "K1", "RhoB", "RhoMax", "Deff", "Mu", "Md", "Mneg", "passes",
                    "rho_min", "As_min", "faces"]:
            record[key] = want[key]
    return record, codes


def main():
    calc = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    lines = WORKED + list(differential_test.sections(count))
    text = "".join(";".join(line.split()) + "\n" for line in lines)
    done = subprocess.run([calc, "--format", "json"], input=text, capture_output=True,
                          text=True, check=True)
    got = done.stdout.splitlines()
    if len(got) != len(lines):
        print("%d sections, %d answers" % (len(lines), len(got)))
        return 1
    mismatches = 0
    statuses = {}
    for number, (line, answer) in enumerate(zip(lines, got), start=1):
        # "-0" is a number too: read every number as a float to keep its sign.
        record = json.loads(answer, parse_int=float)
        values = [float(x) for x in line.split()]
        want, codes = expected(number, values)
        texts = record.pop("warnings")
        problems = same(record_without_texts(record), want)
        if [w["code"] for w in texts] != codes or not all(w["text"] for w in texts):
            problems.append("warnings %s != %s" % ([w["code"] for w in texts], codes))
        seen = [record["status"]] + [w["code"] for w in texts]
        for p in record.get("passes", []):
            seen.append(p["section"] + " " + p["reinforcement"] + " " +
                        str(p["compression_steel"]))
        for key in seen:
            statuses[key] = statuses.get(key, 0) + 1
        if problems:
            mismatches += 1
            if mismatches <= 10:
                print("line %d: %s\n  %s" % (number, line, "\n  ".join(problems[:8])))
    print("%d sections, %d mismatches" % (len(lines), mismatches))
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
