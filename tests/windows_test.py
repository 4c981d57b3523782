#!/usr/bin/env python3
"""kesit-calc.exe under wine against the native kesit-calc, byte for byte:
the fixtures in every output, 100,000 generated sections, hostile lines,
a file named on the command line, and the exit statuses. Standard input
and output are binary on Windows too, so even the line ends agree.

usage: windows_test.py KESIT_CALC_EXE NATIVE_KESIT_CALC
"""
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import gen_sections  # noqa: E402


def run(command, args, data):
    done = subprocess.run(command + args, input=data, capture_output=True, timeout=600)
    return done.stdout, done.returncode


def hostile(count):
    rng = random.Random(20)
    pieces = [b"130", b"3650", b"3", b"30", b"60", b"0", b"-", b"1e308", b"1e-400", b"nan", b"inf",
              b",", b".", b'"', b";", b";;", b"\t", b" ", "Kiriş".encode(), b"\xe7", b"\xff",
              b"Fcd", b"Bw", b"#", b"1.175", b"1,5E+03", b"\x00", b"\r", b"9" * 400]
    return b"".join(b"".join(rng.choice(pieces) for _ in range(rng.randrange(16))) + b"\n"
                    for _ in range(count))


def main():
    exe, native = sys.argv[1], sys.argv[2]
    wine = ["wine", exe]
    data = os.path.join(ROOT, "tests", "data")
    fixtures = [os.path.join(data, "sections.txt")] + sorted(
        os.path.join(data, "spreadsheets", f) for f in os.listdir(os.path.join(data, "spreadsheets"))
        if f.endswith((".csv", ".tsv")))
    runs = []
    for path in fixtures:
        content = open(path, "rb").read()
        for args in [[], ["--format", "json"], ["--detail"], ["--format", "csv"]]:
            runs.append((os.path.relpath(path, ROOT), args, content))
    rng = random.Random(7)
    generated = "".join(gen_sections.section(rng) + "\n" for _ in range(100000)).encode()
    for args in [[], ["--format", "json"], ["--detail"]]:
        runs.append(("100,000 generated sections", args, generated))
    for args in [[], ["--format", "json"], ["--format", "csv"]]:
        runs.append(("10,000 hostile lines", args, hostile(10000)))
    runs.append(("eleven arguments", ["130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0",
                                      "0"], b""))
    runs.append(("a usage error", ["-130", "3650"], b""))
    runs.append(("a workbook", [], b"PK\x03\x04" + b"\0" * 100))

    failures = 0
    for name, args, content in runs:
        want = run([native], args, content)
        got = run(wine, args, content)
        if got != want:
            failures += 1
            print("FAIL: %s %s: exe %d bytes, status %d; native %d bytes, status %d"
                  % (name, " ".join(args), len(got[0]), got[1], len(want[0]), want[1]))
    # A file named on the command line, as a Windows user gives it.
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "kirisler.csv")
        with open(path, "wb") as f:
            f.write(open(os.path.join(data, "spreadsheets", "turkish.csv"), "rb").read())
        got = run(wine, [path], b"")
        want = run([native], [path], b"")
        if got != want:
            failures += 1
            print("FAIL: a file operand: %r" % (got[0][:200],))
    if failures:
        return 1
    print("kesit-calc.exe equals kesit-calc on %d runs" % (len(runs) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
