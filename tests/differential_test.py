#!/usr/bin/env python3
"""Feeds the same sections to the C++ design run and to the reference
transcription and requires the same outcome, with results equal bit for bit.

usage: differential_test.py DRIVER REFERENCE [COUNT]
"""
import random
import struct
import subprocess
import sys


def sections(count):
    rng = random.Random(20261215)
    # Sections that reach every branch: rectangles singly and doubly
    # reinforced, the three T-section outcomes, reversal passes, the K1
    # bands, and the fault and data-error paths.
    fixed = [
        "130 3650 3 30 60 0 0 1500 800 0 0",
        "130 3650 3 30 60 0 0 6000 4000 0 0",
        "130 3650 3 30 60 0 0 1500 800 4000 0",
        "250 3650 3 30 60 0 0 1500 800 0 0",
        "350 3650 3 30 60 0 0 1500 800 0 0",
        "130 3650 3 20 40 150 12 500 0 0 3000",
        "130 3650 3 30 60 100 12 3000 1500 0 0",
        "130 3650 3 20 60 40 8 2000 0 0 0",
        "130 3650 3 30 60 60 8 6000 3000 0 0",
        "130 3650 3 25 50 50 8 8000 5000 0 0",
        "130 3650 3 30 60 100 12 1000 500 5000 0",
        "130 3650 3 30 60 100 12 0 0 0 0",
        "130 3650 30 30 60 0 0 6000 4000 0 0",
        "130 3650 3 30 60 0 0 -1000 0 0 0",
        "130 3650 3 30 60 0 0 1e20 0 0 0",
        "0 3650 3 30 60 0 0 1500 800 0 0",
        "130 -6000 3 30 60 0 0 1500 800 0 0",
        "130 3650 3 30 60 0 0 1.5e308 0 0 0",
        # One per iteration that can reach the pass bound.
        "130 3650 3 1e14 60 0 0 7e15 0 0 0",
        "130 3650 3 30 60 0 0 0 0 0 1e20",
        "130 3650 3 1e14 60 1.5e14 50 0 1e16 0 0",
        "130 3650 3 1e14 60 1.2e14 0.5 0 5e15 0 0",
        "130 3650 3 1000 60 1500 8 0 1e16 0 0",
    ]
    for line in fixed:
        yield line
    for _ in range(count):
        fcd = rng.choice([100, 130, 160, 170, 185, 200, 220, 250, 280, 300, 330, 400,
                          round(rng.uniform(80, 500), 1)])
        fyd = rng.choice([2200, 3650, 4200, 5000, round(rng.uniform(1000, 6000), 1)])
        cover = rng.choice([2, 2.5, 3, 4, 5, round(rng.uniform(0, 40), 2)])
        bw = rng.choice([20, 25, 30, 40, 50, round(rng.uniform(10, 100), 1)])
        d = rng.choice([30, 40, 50, 60, 80, 100, round(rng.uniform(10, 200), 1)])
        if rng.random() < 0.5:
            bt, dt = 0, 0
        else:
            bt = round(bw * rng.uniform(0.5, 6), 1)
            dt = rng.choice([0, 6, 8, 10, 12, 15, round(rng.uniform(0, 60), 1)])
        scale = 10 ** rng.uniform(-1, 5.5)
        moments = [round(rng.uniform(-0.3, 1) * scale, 2) for _ in range(4)]
        for i in range(4):
            if rng.random() < 0.3:
                moments[i] = 0
        values = [fcd, fyd, cover, bw, d, bt, dt] + moments
        yield " ".join(repr(float(v)) for v in values)
    # Inputs no engineer would type but the window accepts: negative and
    # extreme values reach the branches ordinary sections never take.
    for _ in range(count // 4):
        values = [rng.choice([0, 1, -1, 10, 130, 3650, -3650, 1e-3, 1e6])
                  * rng.uniform(0.5, 2) for _ in range(11)]
        yield " ".join(repr(float(v)) for v in values)


def outcomes(program, text):
    done = subprocess.run(program, input=text, capture_output=True, text=True, check=True)
    return done.stdout.splitlines()


def same(a, b):
    pa, pb = a.split(), b.split()
    if pa[0] != pb[0] or len(pa) != len(pb):
        return False
    if pa[0] != "results":
        return pa == pb
    bits = lambda h: struct.pack("<d", float.fromhex(h))
    return all(bits(x) == bits(y) for x, y in zip(pa[1:], pb[1:]))


def main():
    driver, reference = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 6000
    lines = list(sections(count))
    text = "\n".join(lines) + "\n"
    got = outcomes([driver], text)
    want = outcomes([sys.executable, reference], text)
    if len(got) != len(lines) or len(want) != len(lines):
        print("line count differs: %d sections, %d from the driver, %d from the reference"
              % (len(lines), len(got), len(want)))
        return 1
    mismatches = [(l, g, w) for l, g, w in zip(lines, got, want) if not same(g, w)]
    for line, g, w in mismatches[:20]:
        print("section:   %s\n  program: %s\n  reference: %s" % (line, g, w))
    kinds = {}
    for g in got:
        key = g.split()[0] if not g.startswith("fault") else g
        kinds[key] = kinds.get(key, 0) + 1
    print("%d sections, %d mismatches; outcomes: %s" % (len(lines), len(mismatches), kinds))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
