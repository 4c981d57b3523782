#!/usr/bin/env python3
"""Excel workbooks written by another program than ours (openpyxl), on
which the web page and kesit-calc.exe are compared with the native
kesit-calc:

- kirisler.xlsx: the engineer's workbook of tests/workbook_test.py (a
  title above the header, Turkish names, MPa and kN*m, an empty optional
  cell, a formula with its saved value, a date where a number belongs);
- bina.xlsx: a building of 2,400 beams, in Turkish, with a location
  column, formulas with their saved values, dates as notes and one in
  place of a number, text where a number belongs, and numbers written
  every way a spreadsheet stores them.

usage: workbook_fixtures.py FOLDER   (prints the paths written, one a line)
"""
import datetime
import os
import random
import re
import sys
import zipfile

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "bench"))
import gen_sections  # noqa: E402
import workbook_test  # noqa: E402

NAMES = ["Kiriş", "Çatı kirişi", "Şaft", "Ğ-aksı", "İç avlu", "Döşeme", "Üst kat", "ılık"]
LOCATIONS = ["Açıklık", "Mesnet", "açıklık", "mesnet", None]


def saved_formula_values(path, values):
    """openpyxl writes a formula without the value a spreadsheet program
    would have saved: give each formula cell its value."""
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    sheet = parts["xl/worksheets/sheet1.xml"].decode()

    def value(match):
        return "%s<f>%s</f><v>%s</v>" % (match.group(1), match.group(3),
                                         values[match.group(2)])

    sheet, count = re.subn(r'(<c r="([A-Z]+[0-9]+)"[^>]*>)<f>(.*?)</f>(<v\s*/>|<v></v>)?',
                           value, sheet)
    assert count == len(values), "every formula cell gets its value"
    parts["xl/worksheets/sheet1.xml"] = sheet.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def building(path, count=2400, seed=11):
    rng = random.Random(seed)
    rows = [["Çağlayan İş Merkezi: kirişler (kg/cm², cm, t·cm)"],
            ["Kiriş No", "Konum", "Fcd (kg/cm2)", "Fyd", "Pas Payı", "Bw", "D", "Bt", "Dt",
             "Mg (tcm)", "Mq", "Me", "Mw", "Not"]]
    formulas = {}
    for i in range(count):
        values = [float(v) if "." in v else int(v) for v in gen_sections.section(rng).split(";")]
        row = ["K%d %s" % (101 + i, NAMES[i % len(NAMES)]), LOCATIONS[i % len(LOCATIONS)]]
        row += values
        row.append(None)
        excel_row = i + 3
        if values[4] and values[5] == 0 and i % 9 == 0:
            row[7] = row[8] = None  # a rectangle's flange left empty
        if i % 37 == 0:
            # Mg as a sum, with the value the program saved.
            half = values[7] / 2
            row[9] = "=%r+%r" % (half, values[7] - half)
            formulas["J%d" % excel_row] = repr(half + (values[7] - half))
        if i % 53 == 0:
            row[13] = datetime.date(2025, 1 + i % 12, 1 + i % 28)  # a date as a note
        if i % 41 == 0:
            row[13] = "Ğ ü ş ı ö ç İ: not %d" % i
        if i == 500:
            row[3] = datetime.datetime(2026, 3, 1, 12, 30)  # a date where Fyd belongs
        if i == 700:
            row[10] = "sekiz yüz"  # text where Mq belongs
        if i == 900:
            row[9] = "1.500,5"  # a number kept as text, with a decimal comma
        if i == 1100:
            row[2] = 1e-7  # printed with an exponent
        rows.append(row)
    book = openpyxl.Workbook()
    book.active.title = "Çağlayan İş Merkezi"
    for row in rows:
        book.active.append(row)
    book.save(path)
    saved_formula_values(path, formulas)


def write_all(folder):
    paths = [os.path.join(folder, "kirisler.xlsx"), os.path.join(folder, "bina.xlsx")]
    workbook_test.workbook(paths[0])
    building(paths[1])
    return paths


if __name__ == "__main__":
    for written in write_all(sys.argv[1]):
        print(written)
