#!/usr/bin/env python3
"""kesit-calc and kesit-report on Excel workbooks written by another
program (openpyxl, Debian's python3-openpyxl), and kesit-calc's workbooks
read back by it.

The workbook is a building's beams as an engineer keeps them: a title in
A1 above the header, names, a location column, MPa and kN*m, an empty
optional cell, a formula with its value saved, a date where a number
belongs. Expected answers are the method's worked examples: 12.748645 MPa
is 130 kg/cm2, 147.09975 kN*m is 1500 t*cm, 588.399 kN*m is 6000 t*cm, and
the typical beam (Mg 1500, Mq 800 on 30 x 60) needs 20.18 cm2, the doubly
reinforced one (6000, 4000) 79.31 and 56.05.

usage: workbook_test.py KESIT_CALC KESIT_REPORT
"""
import datetime
import io
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import openpyxl

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def workbook(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Kirişler"
    sheet.append(["Okul binası A blok: kiriş listesi"])
    # Fcd and Mg in units of their own, the rest of their kind in the
    # program's (a column of a kind left without a unit beside them would be
    # refused).
    sheet.append(["Kiriş No", "Konum", "Fcd (MPa)", "Fyd (kg/cm2)", "Pas Payı", "b", "h", "Bt",
                  "Dt", "Mg (kN·m)", "Mq (tcm)", "Me (tcm)", "Mw (tcm)", "Not"])
    sheet.append(["K101", "Açıklık", 12.748645, 3650, 3, 30, 60, None, None, 147.09975, 800, 0, 0,
                  "kat 1"])
    sheet.append(["K102", "", 12.748645, 3650, 3, 30, 60, 0, 0, "=2*73.549875", 800, 0, 0, None])
    sheet.append(["K103", "Açıklık", 12.748645, datetime.date(2026, 12, 15), 3, 30, 60, 0, 0,
                  147.09975, 800, 0, 0, None])
    sheet.append(["K104", "açıklık", 12.748645, 3650, 3, 30, 60, 0, 0, 588.399, 4000, 0, 0,
                  "çift donatılı"])
    book.save(path)
    # openpyxl writes a formula without its value, as no spreadsheet program
    # saves one: give J4 the value a program computing it would have saved.
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    sheet_xml = parts["xl/worksheets/sheet1.xml"].decode()
    sheet_xml, count = re.subn(r'(<c r="J4"[^>]*>)<f>(.*?)</f>(<v\s*/>|<v></v>)?',
                               r"\1<f>\2</f><v>147.09975</v>", sheet_xml)
    assert count == 1, "the formula cell J4 is where the test expects it"
    parts["xl/worksheets/sheet1.xml"] = sheet_xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def rows_of(path):
    sheet = openpyxl.load_workbook(path).active
    return [list(row) for row in sheet.iter_rows(values_only=True)], sheet


def main():
    calc, report = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    book = os.path.join(folder, "kirisler.xlsx")
    workbook(book)

    done = subprocess.run([calc, book], capture_output=True)
    out = done.stdout.decode()
    lines = out.splitlines()
    check("exit status 1 (the date)", done.returncode == 1, done.stderr.decode())
    check("the title above the header", lines[0] == "Okul binası A blok: kiriş listesi", repr(lines))
    check("numbers as stored, an empty optional cell 0",
          lines[2].endswith(";20,18;0,00;results;"), repr(lines[2]))
    check("a formula by its saved value", lines[3].endswith(";20,18;0,00;results;"),
          repr(lines[3]))
    check("a date is no number", "error: line 5 (K103): Fyd: cell D5 holds a date, not a number"
          in lines[4], repr(lines[4]))
    check("doubly reinforced", lines[5].endswith(";79,31;56,05;results;"), repr(lines[5]))

    # On standard input, told by its bytes; and as JSON.
    done = subprocess.run([calc, "--format", "json"], input=open(book, "rb").read(),
                          capture_output=True)
    ids = [line.split('"id":')[1].split(",")[0] for line in done.stdout.decode().splitlines()]
    check("a workbook on standard input", ids == ['"K101"', '"K102"', '"K103"', '"K104"'],
          repr(done.stdout[:300]))

    # Written back as a workbook: the workbook itself with the results after
    # its cells, as numbers showing two decimals; its cells, formulas among
    # them, as they were (tests/workbook_update_test.py has the rest).
    result = os.path.join(folder, "sonuc.xlsx")
    done = subprocess.run([calc, book, "--detail", "-o", result], capture_output=True)
    check("-o .xlsx", done.returncode == 1 and os.path.getsize(result) > 0, done.stderr.decode())
    given, _ = rows_of(book)
    got, sheet = rows_of(result)
    check("rows kept", len(got) == len(given), "%d != %d" % (len(got), len(given)))
    for a, b in zip(given, got):
        a = [None if x is None or x == "" else x for x in a]
        b = [None if x is None or x == "" else x for x in b]
        # A formula stays a formula; a date comes back a date (openpyxl
        # gives it a time too).
        if a[0] == "K102":
            check("a formula stays a formula", a[9] == b[9] == "=2*73.549875", repr(b[9]))
        if a[0] == "K103":
            check("a date stays a date", isinstance(b[3], datetime.datetime) and
                  b[3].date() == datetime.date(2026, 12, 15), repr(b[3]))
            b[3] = a[3] = None
        check("cells kept", b[:len(a)] == a, "%r -> %r" % (a, b))
    head = got[1]
    check("result heads appended", head[14:18] == ["Ast (cm2)", "Asb (cm2)", "status", "message"],
          repr(head))
    check("results as numbers", got[2][14] == 20.18 and got[5][14:16] == [79.31, 56.05],
          repr(got[2]))
    check("bars and checks", got[2][20] == "3Ø32" and got[2][23] == "ok", repr(got[2]))
    check("two decimals shown", sheet["O3"].number_format == "0.00" and
          sheet["P6"].number_format == "0.00" and sheet["A3"].number_format == "General")

    # Read again: the result columns are replaced, not stacked.
    again = os.path.join(folder, "again.xlsx")
    subprocess.run([calc, result, "--detail", "-o", again], capture_output=True)
    twice, _ = rows_of(again)
    check("running again replaces", twice == got, repr(twice[1]))

    # The calculation sheet reads the same workbook.
    pdf = os.path.join(folder, "kirisler.pdf")
    done = subprocess.run([report, "-o", pdf, book], capture_output=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode()
    check("kesit-report on a workbook", done.returncode == 1 and "K101" in text and
          "79.31" in text.replace(",", ".") and "K103" in text, done.stderr.decode())

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("all workbook checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
