#!/usr/bin/env python3
"""Lines per second and peak memory of kesit-calc over a million generated
sections, for each output: plain, --format json and --detail.

usage: bench_cli.py KESIT_CALC [LINES]
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sections  # noqa: E402


def main():
    calc = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "sections.txt")
        # Written in this process: the peak resident set of the children
        # must be kesit-calc's alone.
        rng = random.Random(1)
        with open(path, "w") as f:
            for _ in range(lines):
                f.write(gen_sections.section(rng) + "\n")
        for options in [[], ["--format", "json"], ["--detail"]]:
            if measure(calc, options, path, lines):
                return 1
        # The same sections as a spreadsheet: a header, a name column and a
        # note, written back as a table with the results appended.
        sheet = os.path.join(tmp, "sheet.csv")
        with open(path) as f, open(sheet, "w") as out:
            out.write("Kiriş;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg (tcm);Mq;Me;Mw;Not\n")
            for number, line in enumerate(f, start=1):
                out.write("K%d;%s;not\n" % (number, line.rstrip("\n")))
        if measure(calc, [], sheet, lines, "spreadsheet with a header"):
            return 1
    return 0


def measure(calc, options, path, lines, what=None):
    best = None
    peak_kib = 0
    for _ in range(3):
        # GNU time reports kesit-calc's own peak resident set; a child
        # forked from this process would count Python's as well.
        with open(path, "rb") as f:
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", calc] + options, stdin=f,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            elapsed = time.perf_counter() - start
        if done.returncode != 0:
            print("kesit-calc exited with %d: %s" % (done.returncode, done.stderr))
            return 1
        best = elapsed if best is None else min(best, elapsed)
        peak_kib = max(peak_kib, int(done.stderr.split()[-1]))
    print("kesit-calc %s: %d lines in %.3f s: %.0f lines/s; peak resident set %.1f MB"
          % (what or " ".join(options) or "(plain)", lines, best, lines / best, peak_kib / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
