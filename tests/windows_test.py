#!/usr/bin/env python3
"""kesit-calc.exe under wine against the native kesit-calc, byte for byte:
the fixtures in every output, 100,000 generated sections, hostile lines,
a file named on the command line, Excel workbooks read (every output) and
written (each part of the zip archive), and the exit statuses. Standard
input and output are binary on Windows too, so even the line ends agree.

usage: windows_test.py KESIT_CALC_EXE NATIVE_KESIT_CALC
"""
import datetime
import os
import random
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import gen_sections  # noqa: E402
import workbook_fixtures  # noqa: E402


def run(command, args, data, cwd=None):
    done = subprocess.run(command + args, input=data, capture_output=True, timeout=600, cwd=cwd)
    return done.stdout, done.returncode


# libxlsxwriter stamps docProps/core.xml with the time the workbook was
# written (in UTC); kesit sets no time of its own, so two runs differ there
# and nowhere else.
WRITTEN = re.compile(rb"(<dcterms:(?:created|modified)[^>]*>)([^<]*)(</dcterms:)")


def workbook_parts(path, problems):
    """Each zip entry's bytes, by name, the time of writing set aside once
    it is seen to be a time of today."""
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    core = parts.get("docProps/core.xml", b"")
    for stamp in WRITTEN.findall(core):
        try:
            written = datetime.datetime.strptime(stamp[1].decode(), "%Y-%m-%dT%H:%M:%SZ")
        except ValueError:
            written = None
        if written is None or abs(written - datetime.datetime.utcnow()) > datetime.timedelta(
                days=1):
            problems.append("%s: written at %r" % (os.path.basename(path), stamp[1]))
    parts["docProps/core.xml"] = WRITTEN.sub(rb"\1(written)\3", core)
    return parts


def hostile(count):
    rng = random.Random(20)
    pieces = [b"130", b"3650", b"3", b"30", b"60", b"0", b"-", b"1e308", b"1e-400", b"nan", b"inf",
              b",", b".", b'"', b";", b";;", b"\t", b" ", "Kiriş".encode(), b"\xe7", b"\xff",
              b"Fcd", b"Bw", b"#", b"1.175", b"1,5E+03", b"\x00", b"\r", b"9" * 400]
    return b"".join(b"".join(rng.choice(pieces) for _ in range(rng.randrange(16))) + b"\n"
                    for _ in range(count))


def main():
    # Absolute: the workbooks are written from folders of their own.
    exe, native = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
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
    runs.append(("a damaged workbook", [], b"PK\x03\x04" + b"\0" * 100))
    folder = tempfile.mkdtemp()
    books = workbook_fixtures.write_all(folder)
    for path in books:
        content = open(path, "rb").read()
        for args in [[], ["--format", "json"], ["--detail"], ["--format", "csv"],
                     ["--location", "support", "--diameters", "14,16,20"]]:
            runs.append((os.path.basename(path), args, content))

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
    written, written_failures = compare_written_workbooks(wine, native, books + [
        os.path.join(data, "spreadsheets", "turkish.csv")])
    if failures or written_failures:
        return 1
    print("kesit-calc.exe equals kesit-calc on %d runs and %d workbooks written"
          % (len(runs) + 1, written))
    return 0


def compare_written_workbooks(wine, native, inputs):
    """Workbooks written with -o by both programs, from the file named and
    from standard input: the same messages, statuses and parts. Returns
    how many were compared and how many differed."""
    failures = 0
    count = 0
    for path in inputs:
        for args, stdin in [([path], None), ([path, "--detail"], None),
                            (["--location", "support"], open(path, "rb").read())]:
            got_folder, want_folder = tempfile.mkdtemp(), tempfile.mkdtemp()
            # The same name, relative to each program's folder, so that
            # their messages can be compared too.
            command = args + ["-o", "sonuc.xlsx"]
            got = subprocess.run(wine + command, input=stdin or b"", capture_output=True,
                                 timeout=600, cwd=got_folder)
            want = subprocess.run([native] + command, input=stdin or b"", capture_output=True,
                                  timeout=600, cwd=want_folder)
            name = "%s %s" % (os.path.basename(path), " ".join(args[1:] if stdin is None else
                                                                args + ["(standard input)"]))
            count += 1
            # Standard error is text on Windows: its lines end in CR LF.
            messages = got.stderr.replace(b"\r\n", b"\n")
            if (got.returncode, got.stdout, messages) != (want.returncode, want.stdout,
                                                          want.stderr):
                failures += 1
                print("FAIL: -o .xlsx from %s: exe status %d, %r; native status %d, %r"
                      % (name, got.returncode, got.stderr[:300], want.returncode,
                         want.stderr[:300]))
                continue
            problems = []
            got_parts = workbook_parts(os.path.join(got_folder, "sonuc.xlsx"), problems)
            want_parts = workbook_parts(os.path.join(want_folder, "sonuc.xlsx"), problems)
            if sorted(got_parts) != sorted(want_parts):
                problems.append("parts %s != %s" % (sorted(got_parts), sorted(want_parts)))
            problems += ["%s differs (exe %d bytes, native %d)" % (part, len(got_parts[part]),
                                                                    len(want_parts[part]))
                         for part in sorted(want_parts)
                         if part in got_parts and got_parts[part] != want_parts[part]]
            if problems:
                failures += 1
                print("FAIL: -o .xlsx from %s: %s" % (name, "; ".join(problems)))
    return count, failures


if __name__ == "__main__":
    sys.exit(main())
