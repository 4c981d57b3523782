#!/usr/bin/env python3
"""kesit-calc writing its results into the engineer's own workbook.

The workbook is made with openpyxl (Debian's python3-openpyxl) as an office
keeps a building's beams: a title merged over two rows, a bold shaded
header, moments under a "#,##0.00" format, a formula among the inputs
(its value saved into the XML here: openpyxl computes none), a formula
saved without its value, a date, a comment, a defined name, a chart, a
data validation, a conditional format, column widths, frozen panes, print
settings, a second sheet whose formula takes a moment from the first, a
calculation chain, and rows with spans as Excel and LibreOffice write
them. After `kesit-calc wb.xlsx -o wb.xlsx`:

- every part of the package but the sheet read and the styles is the
  original byte for byte, compressed as it was;
- in the sheet every original cell is byte for byte where it was, and the
  sheet with the added cells taken out (and its dimension and spans as
  they were) is the original;
- the styles differ by one added cell style that shows two decimals;
- openpyxl reads the results as numbers with that format;
- a second run writes the same file; a run after a moment changed
  replaces that row's results and changes nothing else;
- a damaged workbook, and a run that fails half-way (a file-size limit),
  leave it untouched, with no file left beside it.

Expected values are the method's worked examples: the typical beam
(Mg 1500, Mq 800 t*cm on 30 x 60, Fcd 130, Fyd 3650 kg/cm2) needs 20.18
cm2, the doubly reinforced one (6000, 4000) 79.31 and 56.05.

usage: workbook_update_test.py KESIT_CALC
"""
import datetime
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation

failures = []

SHEET = "xl/worksheets/sheet1.xml"
STYLES = "xl/styles.xml"
WORDING = ("Mg: cell J7 holds a formula saved without its value; open and save the workbook in "
           "Excel or LibreOffice so that the formula has a value")
HEADS = ["Ast (cm2)", "Asb (cm2)", "status", "message"]


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return {info.filename: z.read(info.filename) for info in z.infolist()}


def rezip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def make_workbook(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Kirişler"
    sheet["A1"] = "Okul binası A blok: kiriş listesi"
    sheet.merge_cells("A1:F2")
    heads = ["Kiriş No", "Konum", "Fcd", "Fyd", "Pas Payı", "b", "h", "Bt", "Dt", "Mg", "Mq", "Me",
             "Mw", "Tarih", "Not"]
    for column, head in enumerate(heads, 1):  # row 3, under the merged title
        cell = sheet.cell(3, column, head)
        cell.font = Font(bold=True)
        cell.fill = PatternFill("solid", fgColor="DDEBF7")
    rows = [
        ["K101", "Açıklık", 130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0, None, "kat 1"],
        ["K102", "Açıklık", 130, 3650, 3, 30, 60, 0, 0, 1500, "=J5-700", 0, 0, None, None],
        ["K103", "Açıklık", 130, 3650, 3, 30, 60, 0, 0, 6000, 4000, 0, 0,
         datetime.date(2026, 12, 15), "çift donatılı"],
        ["K104", "Açıklık", 130, 3650, 3, 30, 60, 0, 0, "=SUM(J4:J6)", 800, 0, 0, None, None],
        ["K105", "Açıklık", 130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0, None, "son"],
    ]
    for r, row in enumerate(rows, 4):
        for column, value in enumerate(row, 1):
            if value is not None:
                sheet.cell(r, column, value)
    for r in range(4, 9):
        sheet.cell(r, 10).number_format = "#,##0.00"
        sheet.cell(r, 11).number_format = "#,##0.00"
    sheet["A4"].comment = Comment("Zemin kat kirişi", "Mühendis")
    sheet.column_dimensions["A"].width = 14
    sheet.column_dimensions["O"].width = 30
    sheet.freeze_panes = "B4"
    sheet.page_setup.orientation = "landscape"
    sheet.print_title_rows = "3:3"
    konum = DataValidation(type="list", formula1='"Açıklık,Mesnet"', allow_blank=True)
    sheet.add_data_validation(konum)
    konum.add("B4:B8")
    sheet.conditional_formatting.add(
        "J4:J8", CellIsRule(operator="greaterThan", formula=["5000"],
                            fill=PatternFill("solid", fgColor="FFC7CE")))
    chart = BarChart()
    chart.add_data(Reference(sheet, min_col=10, min_row=3, max_row=8), titles_from_data=True)
    sheet.add_chart(chart, "Q12")
    book.defined_names.append(DefinedName("Momentler", attr_text="'Kirişler'!$J$4:$J$8"))
    notes = book.create_sheet("Notlar")
    notes["A1"] = "K101 Mg iki katı"
    notes["B1"] = "='Kirişler'!J4*2"
    book.save(path)

    # What openpyxl leaves out and the programs that compute formulas
    # write: the formulas' values, spans on the rows, a calculation chain.
    parts = parts_of(path)
    xml = parts[SHEET].decode()
    xml, count = re.subn(r'(<c r="K5"[^>]*>)<f>(.*?)</f>(<v\s*/>|<v></v>)?',
                         r"\1<f>\2</f><v>800</v>", xml)
    assert count == 1, "the formula cell K5 is where the test expects it"
    xml, count = re.subn(r'<row r="(\d+)"', r'<row r="\1" spans="1:15"', xml)
    assert count == 8, count
    parts[SHEET] = xml.encode()
    notes_xml = parts["xl/worksheets/sheet2.xml"].decode()
    notes_xml, count = re.subn(r'(<c r="B1"[^>]*>)<f>(.*?)</f>(<v\s*/>|<v></v>)?',
                               r"\1<f>\2</f><v>3000</v>", notes_xml)
    assert count == 1
    parts["xl/worksheets/sheet2.xml"] = notes_xml.encode()
    parts["xl/calcChain.xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<calcChain xmlns="http://'
        'schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="K5" i="1"/><c r="J7"/>'
        '<c r="B1" i="2"/></calcChain>').encode()
    parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(
        b"</Types>", b'<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.'
        b'openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>')
    parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace(
        b"</Relationships>", b'<Relationship Id="rId99" Type="http://schemas.openxmlformats.org'
        b'/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>'
        b"</Relationships>")
    rezip(path, parts)


def raw_entries(path):
    """Each entry's compressed bytes as they lie in the file, and its time."""
    data = open(path, "rb").read()
    entries = {}
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            at = info.header_offset
            names = int.from_bytes(data[at + 26:at + 28], "little")
            extra = int.from_bytes(data[at + 28:at + 30], "little")
            start = at + 30 + names + extra
            entries[info.filename] = (data[start:start + info.compress_size], info.date_time,
                                      info.compress_type, info.CRC)
    return entries


CELL = re.compile(rb'<c r="([A-Z]+)(\d+)"[^>]*?(?:/>|>.*?</c>)', re.S)


def cells_of(xml):
    return {(m.group(1).decode(), int(m.group(2))): m.group(0) for m in CELL.finditer(xml)}


def without_added(xml, columns):
    """The sheet with the cells in `columns` taken out, its dimension and
    its rows' spans as the original wrote them."""
    xml = CELL.sub(lambda m: b"" if m.group(1).decode() in columns else m.group(0), xml)
    xml = re.sub(rb'<dimension ref="[^"]*"/>', b'<dimension ref="A1:O8"/>', xml)
    return re.sub(rb'spans="1:\d+"', b'spans="1:15"', xml)


def compare_packages(what, before_path, after_path, changed):
    """Every entry of the package but `changed` as it was, compressed bytes
    and time; the same entries in the same order."""
    before, after = raw_entries(before_path), raw_entries(after_path)
    check(what + ": the same parts in the same order", list(before) == list(after),
          "%r -> %r" % (list(before), list(after)))
    for name in before:
        if name in changed or name not in after:
            continue
        check(what + ": %s byte for byte, compressed as it was" % name,
              before[name] == after[name])
    for name in changed:
        check(what + ": %s keeps its time" % name, before[name][1] == after[name][1])


def in_place(calc, folder):
    book = os.path.join(folder, "kirisler.xlsx")
    make_workbook(book)
    original = os.path.join(folder, "original.xlsx")
    shutil.copy(book, original)
    before = parts_of(original)
    os.chmod(book, 0o640)
    inode = os.stat(book).st_ino

    done = subprocess.run([calc, book, "-o", book], capture_output=True)
    err = done.stderr.decode()
    check("in place: exit status 1 (K104's formula has no value)", done.returncode == 1, err)
    check("in place: the formula without a value named, the wording aligned",
          "error: line 7 (K104): " + WORDING in err, repr(err))
    check("in place: renamed over, its permissions kept",
          os.stat(book).st_ino != inode and (os.stat(book).st_mode & 0o777) == 0o640)
    check("in place: nothing left beside it",
          sorted(os.listdir(folder)) == ["kirisler.xlsx", "original.xlsx"], os.listdir(folder))
    after = parts_of(book)
    compare_packages("in place", original, book, [SHEET, STYLES])

    # The sheet: the original's cells, bytes and all, and the results right
    # of the last used column (O), in P to S; nothing else changed.
    old_cells, new_cells = cells_of(before[SHEET]), cells_of(after[SHEET])
    check("the sheet: every original cell as it was",
          all(new_cells.get(key) == cell for key, cell in old_cells.items()),
          repr([key for key, cell in old_cells.items() if new_cells.get(key) != cell]))
    added = sorted(set(new_cells) - set(old_cells))
    check("the sheet: cells added in P to S only",
          {column for column, _ in added} == {"P", "Q", "R", "S"}, repr(added))
    check("the sheet: the rest byte for byte",
          without_added(after[SHEET], "PQRS") == before[SHEET],
          repr(after[SHEET][:600]))
    check("the sheet: its dimension holds the results",
          b'<dimension ref="A1:S8"/>' in after[SHEET], repr(after[SHEET][:400]))
    check("the sheet: spans hold the results", b'<row r="4" spans="1:18"' in after[SHEET] and
          b'<row r="7" spans="1:19"' in after[SHEET])
    check("the sheet: the heads inline, the shared strings not rewritten",
          b'<c r="P3" s="' in after[SHEET] and b't="inlineStr"><is><t>Ast (cm2)</t>'
          in after[SHEET])

    # The styles: one cell style added, showing two decimals.
    old_styles, new_styles = before[STYLES], after[STYLES]
    added_xf = (b'<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" '
                b'applyNumberFormat="1"/>')
    count = int(re.search(rb'<cellXfs count="(\d+)"', old_styles).group(1))
    check("the styles: one cell style added, nothing else",
          new_styles == old_styles.replace(
              b'<cellXfs count="%d">' % count, b'<cellXfs count="%d">' % (count + 1))
          .replace(b"</cellXfs>", added_xf + b"</cellXfs>"), repr(new_styles[:800]))

    # As a spreadsheet program reads it.
    read = openpyxl.load_workbook(book)
    sheet = read["Kirişler"]
    check("openpyxl: both sheets, in order", read.sheetnames == ["Kirişler", "Notlar"],
          repr(read.sheetnames))
    check("openpyxl: the title merged over two rows",
          [str(r) for r in sheet.merged_cells.ranges] == ["A1:F2"])
    check("openpyxl: the heads after the last column, in the header's style",
          [sheet.cell(3, c).value for c in range(16, 20)] == HEADS and
          all(sheet.cell(3, c).font.b and sheet.cell(3, c).fill.fgColor.rgb ==
              sheet["O3"].fill.fgColor.rgb for c in range(16, 20)),
          repr([sheet.cell(3, c).value for c in range(14, 20)]))
    results = {r: [sheet.cell(r, c).value for c in range(16, 19)] for r in range(4, 9)}
    check("openpyxl: the results as numbers",
          results == {4: [20.18, 0, "results"], 5: [20.18, 0, "results"],
                      6: [79.31, 56.05, "results"], 7: [None, None, "error"],
                      8: [20.18, 0, "results"]}, repr(results))
    check("openpyxl: with two decimals shown",
          all(sheet.cell(r, c).number_format == "0.00" and
              isinstance(sheet.cell(r, c).value, (int, float))
              for r in (4, 5, 6, 8) for c in (16, 17)))
    check("openpyxl: K104's message", WORDING in (sheet["S7"].value or ""), repr(sheet["S7"].value))
    check("openpyxl: the formulas kept", sheet["K5"].value == "=J5-700" and
          sheet["J7"].value == "=SUM(J4:J6)" and read["Notlar"]["B1"].value == "='Kirişler'!J4*2")
    check("openpyxl: the formats, the date, the comment kept",
          sheet["J4"].number_format == "#,##0.00" and
          sheet["N6"].value == datetime.datetime(2026, 12, 15) and
          sheet["A4"].comment is not None and sheet["A4"].comment.text == "Zemin kat kirişi")
    check("openpyxl: the defined name, panes, validation, conditional format kept",
          "Momentler" in read.defined_names and sheet.freeze_panes == "B4" and
          len(sheet.data_validations.dataValidation) == 1 and
          len(sheet.conditional_formatting) == 1 and sheet.column_dimensions["O"].width == 30)

    # Read again: the same results, the same file.
    first = open(book, "rb").read()
    done = subprocess.run([calc, book, "-o", book], capture_output=True)
    check("a second run: the same file, byte for byte",
          done.returncode == 1 and open(book, "rb").read() == first, done.stderr.decode())

    # K103's moments changed by the engineer to the typical beam's: its
    # results replaced, all else kept.
    parts = parts_of(book)
    parts[SHEET] = re.sub(rb'(<c r="J6"[^>]*>)<v>6000</v>', rb"\1<v>1500</v>", parts[SHEET])
    parts[SHEET] = re.sub(rb'(<c r="K6"[^>]*>)<v>4000</v>', rb"\1<v>800</v>", parts[SHEET])
    check("the test's edit took", parts[SHEET] != parts_of(book)[SHEET])
    rezip(book, parts)
    edited = os.path.join(folder, "edited.xlsx")
    shutil.copy(book, edited)
    done = subprocess.run([calc, book, "-o", book], capture_output=True)
    rerun = parts_of(book)
    old_cells, new_cells = cells_of(parts[SHEET]), cells_of(rerun[SHEET])
    changed = sorted(key for key in set(old_cells) | set(new_cells)
                     if old_cells.get(key) != new_cells.get(key))
    check("a run after an edit: only K103's results replaced",
          done.returncode == 1 and changed == [("P", 6), ("Q", 6)], repr(changed))
    check("a run after an edit: 20.18 and 0.00 now",
          re.search(rb'<c r="P6" s="\d+"><v>20.18</v></c><c r="Q6" s="\d+"><v>0</v></c>',
                    rerun[SHEET]) is not None)
    compare_packages("a run after an edit", edited, book, [SHEET])
    check("a run after an edit: the styles not added to again", rerun[STYLES] == parts[STYLES])
    os.remove(edited)
    os.remove(original)
    return book


def into_another_file(calc, folder, book):
    given = open(book, "rb").read()
    other = os.path.join(folder, "sonuc.xlsx")
    done = subprocess.run([calc, "--detail", book, "-o", other], capture_output=True)
    check("-o another file: the input untouched", open(book, "rb").read() == given)
    got = parts_of(other)
    sheet = openpyxl.load_workbook(other)["Kirişler"]
    heads = [sheet.cell(3, c).value for c in range(16, 28)]
    check("-o another file with --detail: the detail's heads after the results",
          done.returncode == 1 and heads[:4] == HEADS and "bottom bars" in heads and
          "check" in heads, repr(heads))
    check("-o another file: the other parts as they were",
          all(got[name] == data for name, data in parts_of(book).items() if name != SHEET))
    # Run again without --detail: the detail's columns emptied, not left to mislead.
    done = subprocess.run([calc, other, "-o", other], capture_output=True)
    sheet = openpyxl.load_workbook(other)["Kirişler"]
    check("the detail's columns emptied by a run without it",
          done.returncode == 1 and sheet["P4"].value == 20.18 and
          all(sheet.cell(r, c).value is None for r in range(4, 9) for c in range(20, 28)) and
          sheet.cell(3, 20).value is not None,
          repr([sheet.cell(4, c).value for c in range(16, 28)]))


def limited(limit):
    """A child whose files may not grow past `limit` bytes, a write past it
    failing (its signal ignored, as kesit-calc ignores it)."""
    def child():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    return child


def failures_leave_it_untouched(calc, folder):
    # 3,000 beams and a part that does not compress (a picture's bytes): the
    # scratch files (the results, the sheet merged) stay under 2 MB, the
    # package is 3 MB.
    book = os.path.join(folder, "buyuk.xlsx")
    wb = openpyxl.Workbook()
    sheet = wb.active
    sheet.append(["Kiriş", "Fcd", "Fyd", "Pas", "Bw", "D", "Mg", "Mq"])
    for r in range(3000):
        sheet.append(["K%d" % r, 130, 3650, 3, 30, 60, 1500, 800])
    wb.save(book)
    parts = parts_of(book)
    parts["xl/media/image1.bin"] = os.urandom(3 << 20)
    rezip(book, parts)
    given = open(book, "rb").read()
    cannot = "kesit-calc: cannot write the workbook " + book + ": "
    for what, damage, kwargs, words in [
            ("a file-size limit met by the scratch files", False,
             {"preexec_fn": limited(100000)}, [cannot, "scratch file", "File too large"]),
            ("a file-size limit met writing the package", False,
             {"preexec_fn": limited(len(given) - (512 << 10))}, [cannot, "File too large"]),
            ("the sheet damaged in its middle", True, {}, [book, "not well-formed"]),
    ]:
        if damage:
            with zipfile.ZipFile(book) as z:
                info = z.getinfo(SHEET)
            data = bytearray(given)
            at = info.header_offset
            start = at + 30 + int.from_bytes(data[at + 26:at + 28], "little") + \
                int.from_bytes(data[at + 28:at + 30], "little")
            middle = start + info.compress_size // 2
            data[middle:middle + 64] = b"\xff" * 64
            given = bytes(data)
            open(book, "wb").write(given)
        done = subprocess.run([calc, book, "-o", book], capture_output=True, **kwargs)
        err = done.stderr.decode()
        check(what + ": exit status 2", done.returncode == 2, "%d %s" % (done.returncode, err))
        check(what + ": said", all(w in err for w in words), repr(err))
        check(what + ": the workbook byte for byte", open(book, "rb").read() == given)
        check(what + ": nothing left beside it", os.listdir(folder) == ["buyuk.xlsx"],
              repr(os.listdir(folder)))


def a_table_still_makes_a_new_workbook(calc, folder):
    table = os.path.join(folder, "kirisler.csv")
    open(table, "w").write("Kiriş;Fcd;Fyd;Pas;Bw;D;Mg;Mq\nK1;130;3650;3;30;60;1500;800\n")
    book = os.path.join(folder, "yeni.xlsx")
    done = subprocess.run([calc, table, "-o", book], capture_output=True)
    sheet = openpyxl.load_workbook(book).active
    check("a table in, a new workbook out: header bold, results as numbers",
          done.returncode == 0 and sheet["A1"].font.b and sheet["I1"].value == "Ast (cm2)" and
          sheet["I2"].value == 20.18, done.stderr.decode())
    # Only a workbook's results go into the file read; a table never.
    given = open(table, "rb").read()
    done = subprocess.run([calc, table, "-o", table], capture_output=True)
    check("a table as its own output still refused", done.returncode == 2 and
          "is the input" in done.stderr.decode() and open(table, "rb").read() == given)
    renamed = os.path.join(folder, "tablo.xlsx")
    shutil.copy(table, renamed)
    done = subprocess.run([calc, renamed, "-o", renamed], capture_output=True)
    check("a table named .xlsx as its own output refused", done.returncode == 2 and
          "is the input" in done.stderr.decode() and open(renamed, "rb").read() == given)


def main():
    calc = sys.argv[1]
    work = tempfile.mkdtemp()
    for part in [in_place, failures_leave_it_untouched, a_table_still_makes_a_new_workbook]:
        folder = os.path.join(work, part.__name__)
        os.mkdir(folder)
        book = part(calc, folder)
        if part is in_place:
            into_another_file(calc, folder, book)
    shutil.rmtree(work)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all in-place workbook checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
