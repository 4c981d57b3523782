#!/usr/bin/env python3
"""Lines per second and peak memory of kesit-calc over a million generated
sections, for each output: plain, --format json and --detail; then the same
sections as a Turkish spreadsheet (decimal commas, names), and 100,000 of
them as an Excel workbook read and written: as a table, into another
workbook, into itself (its results added in place), and the same rows as a
table written as a new workbook.

usage: bench_cli.py KESIT_CALC [LINES]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from xml.sax.saxutils import escape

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
        # The same sections as a Turkish spreadsheet: a header, a name
        # column, decimal commas and a note, written back as a table with
        # the results appended.
        sheet = os.path.join(tmp, "sheet.csv")
        with open(path) as f, open(sheet, "w") as out:
            out.write("Kiriş;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg (tcm);Mq;Me;Mw;Not\n")
            for number, line in enumerate(f, start=1):
                out.write("K%d;%s;not\n" % (number, line.rstrip("\n").replace(".", ",")))
        if measure(calc, [], sheet, lines, "spreadsheet with a header"):
            return 1
        # An Excel workbook of 100,000 of them, written here as Excel writes
        # one (names in the shared-string table, numbers as numbers).
        rows = min(lines, 100000)
        book = os.path.join(tmp, "kirisler.xlsx")
        write_workbook(path, book, rows)
        out_book = os.path.join(tmp, "sonuc.xlsx")
        if measure(calc, ["-", "-o", os.path.join(tmp, "sonuc.csv")], book, rows,
                   "workbook read, table written"):
            return 1
        if measure(calc, ["-", "-o", out_book], book, rows, "workbook read and written"):
            return 1
        # Into itself: each run reads the previous run's workbook and
        # replaces its results, as an engineer's second run does.
        own = os.path.join(tmp, "kendisi.xlsx")
        shutil.copy(book, own)
        if measure(calc, [own, "-o", own], os.devnull, rows, "workbook written in place"):
            return 1
        table = os.path.join(tmp, "kirisler.csv")
        with open(path) as f, open(table, "w") as out:
            out.write("Kiriş;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg (tcm);Mq;Me;Mw;Not\n")
            for number in range(1, rows + 1):
                out.write("K%d;%s;not\n" % (number, f.readline().rstrip("\n")))
        new_book = os.path.join(tmp, "yeni.xlsx")
        if measure(calc, ["-", "-o", new_book], table, rows, "table read, new workbook written"):
            return 1
        print("  workbook in %.1f MB, out %.1f MB (another), %.1f MB (in place), "
              "%.1f MB (new)" % tuple(os.path.getsize(p) / 1e6
                                      for p in (book, out_book, own, new_book)))
    return 0


def write_workbook(sections, path, rows):
    heads = ["Kiriş", "Fcd", "Fyd", "Pas Payı", "Bw", "D", "Bt", "Dt", "Mg (tcm)", "Mq", "Me",
             "Mw", "Not"]
    strings = heads + ["not"]
    parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<sheetData><row r="1">']
    parts += ['<c t="s"><v>%d</v></c>' % i for i in range(len(heads))]
    parts.append("</row>")
    with open(sections) as f:
        for number in range(1, rows + 1):
            values = f.readline().rstrip("\n").split(";")
            strings.append("K%d" % number)
            parts.append('<row r="%d"><c t="s"><v>%d</v></c>' % (number + 1, len(strings) - 1))
            parts += ["<c><v>%s</v></c>" % v for v in values]
            parts.append('<c t="s"><v>%d</v></c></row>' % len(heads))
    parts.append("</sheetData></worksheet>")
    shared = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
              'count="%d" uniqueCount="%d">' % (len(strings), len(strings))]
    shared += ["<si><t>%s</t></si>" % escape(s) for s in strings]
    shared.append("</sst>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        write_package(z)
        z.writestr("xl/worksheets/sheet1.xml", "".join(parts))
        z.writestr("xl/sharedStrings.xml", "".join(shared))


def write_package(z):
    """The parts of a workbook around its one sheet (xl/worksheets/sheet1.xml)
    and its shared strings (xl/sharedStrings.xml), into the zipfile `z`."""
    main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    pkg_ns = "http://schemas.openxmlformats.org/package/2006/relationships"
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-'
               'package.relationships+xml"/><Default Extension="xml" '
               'ContentType="application/xml"/></Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
               'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>'
               % (pkg_ns, rel_ns))
    z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
               '<sheet name="Kirişler" sheetId="1" r:id="rId1"/></sheets></workbook>'
               % (main_ns, rel_ns))
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship '
               'Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="rId2" Type="%s/sharedStrings" '
               'Target="sharedStrings.xml"/></Relationships>' % (pkg_ns, rel_ns, rel_ns))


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
