#!/usr/bin/env python3
"""kesit-calc (and kesit-report) on hostile files: each made here, byte by
byte (workbooks with Python's zipfile, without a spreadsheet library), each
with the one outcome it must have. A file that could be misread must be
read right or refused with a line that says where and why, never answered
with a wrong beam.

Expected answers come from the independent transcription of the method
(tests/reference_design.py), rounded half up at two decimals as the
program shows them, or from the worked typical beam (130, 3650, 3, 30 x 60,
Mg 1500, Mq 800 t*cm: Ast 20.18 cm2).

usage: hostile_files_test.py KESIT_CALC [KESIT_REPORT]
"""
import csv
import decimal
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import warnings
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_design  # noqa: E402

failures = []
TYPICAL = ["130", "3650", "3", "30", "60", "1500", "800"]


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def run(program, args, data=b""):
    done = subprocess.run([program] + args, input=data, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def shown(value):
    """A result as the window shows it: two decimals, half up on the
    stored double's exact decimal expansion."""
    return str(decimal.Decimal(value).quantize(decimal.Decimal("0.01"), decimal.ROUND_HALF_UP))


def reference(values):
    """Ast and Asb of eleven numbers by the independent transcription."""
    outcome = reference_design.run(reference_design.State(), [float(v) for v in values])
    kind, ast, asb = outcome.split()
    assert kind == "results", outcome
    return shown(float.fromhex(ast)), shown(float.fromhex(asb))


def rows_of(out, delimiter=";"):
    text = out.decode("utf-8-sig")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter))


# --- Workbooks written part by part, as small as Excel reads them ---------

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
DATE_STYLES = ('<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" '
               'formatCode="dd.mm.yyyy"/></numFmts><cellXfs count="2"><xf numFmtId="0"/>'
               '<xf numFmtId="164"/></cellXfs></styleSheet>' % MAIN)


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


def escape(text):
    # A carriage return as a reference: XML reads a literal one as a line feed.
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace("\r", "&#13;"))


def xlsx(rows, styles=DATE_STYLES, merges=()):
    """A workbook of one sheet: `rows` are lists of cells, None empty, a
    str an inline string, a number a number, ("date", serial) a number
    under the date style; `merges` the references of merged ranges."""
    sheet = []
    for r, row in enumerate(rows, 1):
        cells = []
        for c, value in enumerate(row):
            ref = "%s%d" % (column_name(c), r)
            if value is None:
                continue
            if isinstance(value, tuple):
                cells.append('<c r="%s" s="1"><v>%r</v></c>' % (ref, value[1]))
            elif isinstance(value, str):
                cells.append('<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is>'
                             '</c>' % (ref, escape(value)))
            else:
                cells.append('<c r="%s"><v>%r</v></c>' % (ref, value))
        sheet.append('<row r="%d">%s</row>' % (r, "".join(cells)))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="K" sheetId="1" '
                   'r:id="rId1"/></sheets></workbook>' % (MAIN, RELS))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'relationships"><Relationship Id="rId1" Type="%s/worksheet" '
                   'Target="worksheets/sheet1.xml"/></Relationships>' % RELS)
        merged = ('<mergeCells count="%d">%s</mergeCells>' %
                  (len(merges), "".join('<mergeCell ref="%s"/>' % m for m in merges))
                  if merges else "")
        z.writestr("xl/worksheets/sheet1.xml",
                   '<worksheet xmlns="%s"><sheetData>%s</sheetData>%s</worksheet>' %
                   (MAIN, "".join(sheet), merged))
        if styles is not None:
            z.writestr("xl/styles.xml", styles)
    return buffer.getvalue()


def package(parts):
    """A workbook of the parts given, (name, text or bytes) in order, as
    they are: two of one name stay two entries of the zip."""
    buffer = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # zipfile warns of a duplicate name
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts:
                z.writestr(name, data)
    return buffer.getvalue()


PACKAGE_FIRST = [
    ("[Content_Types].xml",
     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
     '<Default Extension="xml" ContentType="application/xml"/></Types>'),
    ("xl/_rels/workbook.xml.rels",
     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
     '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
     '<Relationship Id="rId2" Type="%s/worksheet" Target="worksheets/sheet2.xml"/>'
     '</Relationships>' % (RELS, RELS)),
]


def book(*sheets, names=("K", "K2")):
    """A workbook whose sheets' XML, sheet1.xml on, are `sheets` (each the
    rows' XML within sheetData, or bytes of a whole part)."""
    listed = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (names[i], i + 1, i + 1)
                     for i in range(len(sheets)))
    parts = list(PACKAGE_FIRST) + [
        ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
         % (MAIN, RELS, listed))]
    for i, sheet in enumerate(sheets):
        if isinstance(sheet, str):
            sheet = '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, sheet)
        parts.append(("xl/worksheets/sheet%d.xml" % (i + 1), sheet))
    return package(parts)


def head_row():
    return '<row r="1">%s</row>' % "".join(
        '<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>' % (column_name(c), escape(h))
        for c, h in enumerate(HEAD))


def beam_row(r, values, name="K1"):
    """Row r: a beam's name and its seven values, each a number or the XML
    of a whole cell (a str starting with "<")."""
    cells = ['<c r="A%d" t="inlineStr"><is><t>%s</t></is></c>' % (r, name)]
    for c, value in enumerate(values, 1):
        ref = "%s%d" % (column_name(c), r)
        cells.append(value % ref if isinstance(value, str) else
                     '<c r="%s"><v>%r</v></c>' % (ref, value))
    return '<row r="%d">%s</row>' % (r, "".join(cells))


def compound_file(streams, directory_sector=0):
    """An OLE compound file's header and one directory sector naming
    `streams` (after the root entry), the directory at `directory_sector`
    (sector n starts at byte 512 (n + 1)); the sectors before it zeros."""
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    header[0x18:0x1A] = (0x3E).to_bytes(2, "little")  # minor version
    header[0x1A:0x1C] = (3).to_bytes(2, "little")     # major version: 512-byte sectors
    header[0x1C:0x1E] = b"\xFE\xFF"                  # little-endian
    header[0x1E:0x20] = (9).to_bytes(2, "little")     # sector shift: 512
    header[0x20:0x22] = (6).to_bytes(2, "little")     # mini sector shift: 64
    header[0x30:0x34] = directory_sector.to_bytes(4, "little")
    entries = bytearray()
    for name in ["Root Entry"] + streams:
        entry = bytearray(128)
        wide = name.encode("utf-16-le") + b"\0\0"
        entry[0:len(wide)] = wide
        entry[0x40:0x42] = len(wide).to_bytes(2, "little")
        entry[0x42] = 5 if name == "Root Entry" else 2
        entries += entry
    sector = bytes(entries[:512]).ljust(512, b"\0")
    return bytes(header) + bytes(512 * directory_sector) + sector


def cell_of(path, ref):
    """A cell's value in a workbook this program wrote: a number's text, a
    string's text (shared or inline); None when the cell is absent."""
    with zipfile.ZipFile(path) as z:
        sheet = z.read("xl/worksheets/sheet1.xml").decode()
        strings = (re.findall(r"<si>.*?<t[^>]*>(.*?)</t>.*?</si>",
                              z.read("xl/sharedStrings.xml").decode(), re.S)
                   if "xl/sharedStrings.xml" in z.namelist() else [])
    cell = re.search(r'<c r="%s"([^>]*?)(?:/>|>(.*?)</c>)' % ref, sheet, re.S)
    if not cell:
        return None
    value = re.search(r"<v>(.*?)</v>", cell.group(2) or "")
    inline = re.search(r"<t[^>]*>(.*?)</t>", cell.group(2) or "")
    if 't="s"' in cell.group(1):
        return strings[int(value.group(1))]
    return value.group(1) if value else inline.group(1) if inline else None


HEAD = ["Kiriş", "Fcd", "Fyd", "Cover", "Bw", "D", "Mg", "Mq"]
TYPICAL_ROW = [130, 3650, 3, 30, 60, 1500, 800]


# --- The table of cases ------------------------------------------------------
# Each: a name, the arguments, the input, the exit status it must end with,
# and what its output must show (a function of stdout and stderr that returns
# what is wrong, or None).

def expect(*conditions):
    """Checks as (description, predicate(out, err)) pairs."""
    def verify(out, err):
        wrong = [what for what, holds in conditions if not holds(out, err)]
        return "; ".join(wrong) if wrong else None
    return verify


def column(out, head, delimiter=";"):
    rows = rows_of(out, delimiter)
    heads = [r for r in rows if head in r]
    if not heads:
        return []
    at = heads[0].index(head)
    start = rows.index(heads[0])
    return [r[at] if at < len(r) else None for r in rows[start + 1:]]


def json_records(out):
    return [json.loads(line) for line in out.decode().splitlines()]


def workbook_cases():
    typical = xlsx([HEAD, ["K1"] + TYPICAL_ROW])
    # A date under a date format where a moment belongs: refused when the
    # styles say so, and the whole workbook refused when they cannot be read.
    dated = [HEAD, ["K1", 130, 3650, 3, 30, 60, ("date", 45000), 800]]
    broken_styles = DATE_STYLES[:DATE_STYLES.index("<xf numFmtId=\"164\"") + 10]
    notes = [["Proje: okul"],
             HEAD + [2024],
             ["K1"] + TYPICAL_ROW + [None, "not J2", None, "not L2"]]
    injected = [["=1+1 başlık"],
                HEAD + ["Not"],
                ['=HYPERLINK("http://example.invalid/x","tıkla")'] + TYPICAL_ROW + ["@SUM(A1:A9)"],
                ["+cmd|' /C calc'!A0"] + TYPICAL_ROW + ["-2+3"],
                ["-185,4"] + TYPICAL_ROW + ["\tsekme"],
                ["K4"] + TYPICAL_ROW + ["\rsatır"]]
    # A macro-enabled workbook (.xlsm): its content types name it so.
    macro = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(typical)) as given, zipfile.ZipFile(macro, "w") as z:
        for name in given.namelist():
            part = given.read(name)
            if name == "[Content_Types].xml":
                part = part.replace(b"</Types>", b'<Override PartName="/xl/workbook.xml" '
                                    b'ContentType="application/vnd.ms-excel.sheet.macroEnabled.'
                                    b'main+xml"/></Types>')
            z.writestr(name, part)
    second_header = [HEAD, ["K1"] + TYPICAL_ROW,
                     ["Kiriş", "Fcd (MPa)", "Fyd", "Cover", "Bw", "D", "Mg (kN.m)", "Mq"],
                     ["K2", 12.75, 3650, 3, 30, 60, 147.1, 800]]
    return [
        ("workbook_macro_enabled_never_written_as_xlsx", ["-o", "{tmp}/makro.xlsx"],
         macro.getvalue(), 2,
         expect(("said", lambda o, e: "macro-enabled workbook" in e and "makro.xlsx" in e),
                ("nothing written", lambda o, e: not os.path.exists(os.path.join(TMP,
                                                                                 "makro.xlsx"))))),
        ("workbook_second_header_with_other_units_refused", [], xlsx(second_header), 2,
         expect(("refused at row 3", lambda o, e: "error: line 3: a second header" in e and
                 '"Fcd (MPa)" here' in e))),
        # The same header again (a number among its cells, empty cells after
        # it): a row that is no section, as before; the rows below read.
        ("workbook_same_header_again_is_an_error_row", [],
         xlsx([HEAD + [2024], ["K1"] + TYPICAL_ROW, HEAD + [2024, None, ""],
               ["K2"] + TYPICAL_ROW]), 1,
         expect(("K1 and K2 20,18", lambda o, e: column(o, "Ast (cm2)") ==
                 ["20,18", "", "20,18"]),
                ("the repeated header an error row", lambda o, e: "error: line 3 (Kiriş)" in e
                 and "second header" not in e))),
        ("workbook_read_with_a_text_encoding_named", ["--encoding", "windows-1254"], typical, 0,
         expect(("K1 answered 20,18", lambda o, e: column(o, "Ast (cm2)") == ["20,18"]))),
        ("workbook_date_cell_refused_by_its_style", [], xlsx(dated), 1,
         expect(("the date named", lambda o, e: "Mg: cell G2 holds a date" in e))),
        ("workbook_styles_that_cannot_be_parsed_refuse_the_file", [],
         xlsx(dated, broken_styles), 2,
         expect(("the part named", lambda o, e: "xl/styles.xml" in e),
                ("nothing calculated", lambda o, e: o == b""))),
        ("workbook_number_in_header_and_notes_right_of_it_kept", [], xlsx(notes), 0,
         expect(("header's 2024 kept, results right of L",
                 lambda o, e: rows_of(o)[1][8:] == ["2024", "", "", "", "Ast (cm2)", "Asb (cm2)",
                                                     "status", "message"]),
                ("notes J2 and L2 kept",
                 lambda o, e: rows_of(o)[2][8:] == ["", "not J2", "", "not L2", "20,18", "0,00",
                                                    "results", ""]))),
        ("workbook_numbers_in_the_header_kept_in_a_workbook", ["-o", "{tmp}/notes.xlsx"],
         xlsx(notes), 0,
         expect(("I2 holds the number 2024, J3 and L3 the notes, M3 the result",
                 lambda o, e: [cell_of(os.path.join(TMP, "notes.xlsx"), ref)
                               for ref in ("I2", "J3", "L3", "M2", "M3")] ==
                 ["2024", "not J2", "not L2", "Ast (cm2)", "20.18"]))),
        ("workbook_text_cells_defused_in_csv", [], xlsx(injected), 0,
         expect(("the title", lambda o, e: rows_of(o)[0][0] == "'=1+1 başlık"),
                ("names", lambda o, e: [r[0] for r in rows_of(o)[2:]] ==
                 ["'=HYPERLINK(\"http://example.invalid/x\",\"tıkla\")", "'+cmd|' /C calc'!A0",
                  "-185,4", "K4"]),
                ("notes", lambda o, e: [r[8] for r in rows_of(o)[2:]] ==
                 ["'@SUM(A1:A9)", "'-2+3", "'\tsekme", "'\rsatır"]),
                ("answers", lambda o, e: column(o, "Ast (cm2)") == ["20,18"] * 4))),
    ]


def read_as_excel_reads_cases():
    """Workbooks Excel reads one way, or refuses, that were read another:
    each read as Excel reads it, or refused naming the cell, row, part or
    sheet."""
    typical = list(TYPICAL_ROW)
    # Mg an inline rich string "600" with a phonetic reading "099" (an
    # <rPh> run, which Excel shows above East Asian text, never in it).
    phonetic = typical[:5] + ['<c r="%s" t="inlineStr"><is><r><t>600</t></r>'
                              '<rPh sb="0" eb="1"><t>099</t></rPh></is></c>'] + typical[6:]
    ast600, asb600 = reference(["130", "3650", "3", "30", "60", "0", "0", "600", "800", "0", "0"])
    two_values = typical[:5] + ['<c r="%s"><v>1500</v><v>9999</v></c>'] + typical[6:]
    nan = typical[:5] + ['<c r="%s"><v>NaN</v></c>'] + typical[6:]
    inf = typical[:6] + ['<c r="%s"><v>INF</v></c>']
    rows = head_row() + beam_row(2, typical)
    sheet_k = ('<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' %
               (MAIN, rows.replace('"K1"', '"K"')))
    utf16 = ('<?xml version="1.0" encoding="UTF-16"?>' + sheet_k).encode("utf-16")
    title = '<row r="1"><c r="A1" t="inlineStr"><is><t>Proje: okul</t></is></c></row>'
    first = ("xl/worksheets/sheet1.xml",
             '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, rows))
    second = ("xl/worksheets/sheet1.xml",
              '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' %
              (MAIN, head_row() + beam_row(2, typical[:5] + [6000, 4000])))
    twice = package(list(PACKAGE_FIRST) + [
        ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="K" '
         'sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, RELS)), first, second])
    far = os.path.join(TMP, "far_directory.xlsx")
    with open(far, "wb") as f:
        # The directory 9 MiB into the file, past what is read of it at once.
        f.write(compound_file(["EncryptionInfo", "EncryptedPackage"], 9 * 2048))
    encrypted = ("the workbook is encrypted (it has a password to open), so it cannot be read",
                 lambda o, e: "the workbook is encrypted (it has a password to open)" in e)
    nothing = ("nothing answered", lambda o, e: o == b"")
    return [
        ("workbook_phonetic_run_left_out_of_the_value", ["--format", "json"],
         book(head_row() + beam_row(2, phonetic)), 0,
         expect(("Mg read as 600, not 600099", lambda o, e:
                 [(r["Ast_text"], r["Asb_text"]) for r in json_records(o)] ==
                 [(ast600, asb600)]))),
        ("workbook_two_values_in_a_cell_refused_naming_it", [],
         book(head_row() + beam_row(2, two_values) + beam_row(3, typical, "K2")), 1,
         expect(("G2 named", lambda o, e: "line 2: cell G2 holds 2 values (<v> elements)" in e),
                ("K2 answered", lambda o, e: column(o, "Ast (cm2)")[1] == "20,18"))),
        ("workbook_nan_and_infinity_refused_naming_the_cell", [],
         book(head_row() + beam_row(2, nan) + beam_row(3, inf, "K2") +
              beam_row(4, typical, "K3")), 1,
         expect(("G2 named", lambda o, e: 'line 2: cell G2 holds "NaN", which is not a number'
                 in e),
                ("H3 named", lambda o, e: 'line 3: cell H3 holds "INF", which is not a number'
                 in e),
                ("K3 answered", lambda o, e: column(o, "Ast (cm2)")[2] == "20,18"))),
        ("workbook_row_zero_refused_naming_it", [],
         book(head_row() + beam_row(2, typical).replace('<row r="2">', '<row r="0">')), 2,
         expect(("row named", lambda o, e: 'has a row numbered r="0"' in e and
                 "rows are numbered from 1 to 1048576" in e), nothing)),
        ("workbook_row_beyond_the_last_refused_naming_it", [],
         book(head_row() + beam_row(2, typical).replace('<row r="2">', '<row r="1048577">')), 2,
         expect(("row named", lambda o, e: 'has a row numbered r="1048577"' in e), nothing)),
        ("workbook_row_after_the_last_row_refused", [],
         book(head_row() + beam_row(2, typical).replace('<row r="2">', '<row r="1048576">') +
              beam_row(3, typical).replace('<row r="3">', '<row>')), 2,
         expect(("row named", lambda o, e: "has a row after row 1048576" in e),
                ("K1, in the last row, answered before",
                 lambda o, e: column(o, "Ast (cm2)") == ["20,18"]))),
        ("workbook_encrypted_said_encrypted_not_xls", [],
         compound_file(["EncryptionInfo", "EncryptedPackage", "\x06DataSpaces"]), 2,
         expect(encrypted, nothing)),
        ("workbook_encrypted_with_its_directory_far_in", [far], b"", 2,
         expect(encrypted, nothing)),
        ("workbook_97_2003_still_said_xls", [],
         compound_file(["Workbook", "\x05SummaryInformation"]), 2,
         expect(("said .xls", lambda o, e: "an Excel 97-2003 workbook (.xls) cannot be read"
                 in e), nothing)),
        ("workbook_table_on_the_second_sheet_names_the_sheet_read", [],
         book(title, rows, names=("Kapak", "Kirişler")), 2,
         expect(("the first sheet named", lambda o, e:
                 'it was looked for in the workbook\'s first worksheet "Kapak" '
                 '(xl/worksheets/sheet1.xml), the only one read' in e))),
        ("workbook_two_parts_of_one_name_refused_naming_it", [], twice, 2,
         expect(("the part named", lambda o, e: "the workbook holds two parts named "
                 "xl/worksheets/sheet1.xml" in e), nothing)),
        ("workbook_sheet_in_utf16_refused_naming_the_part", [], book(utf16), 2,
         expect(("the part named", lambda o, e: "the worksheet (xl/worksheets/sheet1.xml) is "
                 "written in UTF-16" in e), nothing)),
        # A row in an extension element after the sheet's data: Excel
        # shows no such row, and it is no beam.
        ("workbook_row_in_an_extension_not_read", ["--format", "json"],
         book(('<worksheet xmlns="%s"><sheetData>%s</sheetData><extLst><ext uri="{kesit-test}">'
               '%s</ext></extLst></worksheet>' % (MAIN, rows, beam_row(3, typical, "K9")))
              .encode()), 0,
         expect(("K1 alone answered", lambda o, e: [r["id"] for r in json_records(o)] ==
                 ["K1"]))),
        ("workbook_list_of_sheets_in_utf16_refused_naming_the_part", [],
         package(list(PACKAGE_FIRST) + [
             ("xl/workbook.xml", ('<?xml version="1.0" encoding="UTF-16"?><workbook xmlns="%s" '
                                  'xmlns:r="%s"><sheets><sheet name="K" sheetId="1" r:id="rId1"/>'
                                  '</sheets></workbook>' % (MAIN, RELS)).encode("utf-16")),
             first]), 2,
         expect(("the part named", lambda o, e: "the workbook's list of sheets cannot be read: "
                 "the part xl/workbook.xml is written in UTF-16" in e), nothing)),
        ("workbook_strings_in_utf16_refused_naming_the_part", [],
         package(list(PACKAGE_FIRST) + [
             ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="K" '
              'sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, RELS)), first,
             ("xl/sharedStrings.xml", ('<?xml version="1.0" encoding="UTF-16"?><sst xmlns="%s">'
                                       '<si><t>K1</t></si></sst>' % MAIN).encode("utf-16"))]), 2,
         expect(("the part named", lambda o, e: "the string table (xl/sharedStrings.xml) is "
                 "written in UTF-16" in e), nothing)),
    ]


def in_place_cases():
    """Workbooks written into themselves that cannot be read: refused, the
    file as it was and nothing left beside it."""
    rows = head_row() + beam_row(2, TYPICAL_ROW)
    sheet = '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, rows)
    utf16 = ('<?xml version="1.0" encoding="UTF-16"?>' + sheet).encode("utf-16")
    cases = [("in_place_sheet_in_utf16_left_as_it_was", book(utf16),
              "is written in UTF-16"),
             ("in_place_two_parts_of_one_name_left_as_it_was",
              package(list(PACKAGE_FIRST) + [
                  ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="K" '
                   'sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, RELS)),
                  ("xl/worksheets/sheet1.xml", sheet), ("xl/worksheets/sheet1.xml", sheet)]),
              "two parts named xl/worksheets/sheet1.xml")]
    for name, data, words in cases:
        folder = tempfile.mkdtemp(dir=TMP)
        path = os.path.join(folder, "kirisler.xlsx")
        with open(path, "wb") as f:
            f.write(data)
        got, out, err = run(sys.argv[1], [path, "-o", path])
        with open(path, "rb") as f:
            kept = f.read()
        check(name, got == 2 and words in err and kept == data and
              os.listdir(folder) == ["kirisler.xlsx"],
              "exit %d, %s, file %s, folder %s" % (got, err[:300], "kept" if kept == data
                                                   else "changed", os.listdir(folder)))
    return len(cases)


def text_cases():
    header = ";".join(HEAD) + "\n"
    noted = ";".join(HEAD + ["Not"]) + "\n"
    row = lambda name, *tail: ";".join([name] + TYPICAL + list(tail)) + "\n"
    # A quoted note of 75 kB over 2500 lines, each of which would be a beam
    # on its own: the record is refused whole and no line of it answered.
    k9 = row("K9", "").rstrip("\n")
    inner = [k9] * 2500
    inner[0] = row("K1", '"' + k9).rstrip("\n")
    inner[-1] += '"'
    long_record = noted + "\n".join(inner) + "\n" + row("K2", "")
    return [
        # A comma-delimited export with decimal commas (LibreOffice's CSV of
        # a Turkish sheet): "15,000" before anything decides is refused with
        # both readings; "130,0" decides; from then on "15,000" is 15.
        ("comma_file_decimal_commas_decided_by_a_cell", [],
         ("Kiriş,Fcd,Fyd,Cover,Bw,D,Mg (t.m),Mq (t.m)\n"
          'K1,130,3650,3,30,60,"15,000","8,000"\n'
          'K2,"130,0",3650,3,30,60,"15,000","8,000"\n'
          'K3,130,3650,3,30,60,"15,000","8,000"\n').encode(), 1,
         expect(("K1 refused naming both readings",
                 lambda o, e: 'line 2 (K1): Mg: "15,000" could be 15000 or 15.000' in e),
                ("K2 and K3 read with the comma",
                 lambda o, e: column(o, "Ast (cm2)", ",") == ["", "20,18", "20,18"]))),
        ("comma_file_decimal_points_decided_by_a_cell", [],
         ("Kiriş,Fcd,Fyd,Cover,Bw,D,Mg,Mq\n"
          "K1,130,3650,3.0,30,60,1500,800\n"
          'K2,130,"3,650",3,30,60,"1,500",800\n').encode(), 0,
         expect(("thousands read as thousands",
                 lambda o, e: column(o, "Ast (cm2)", ",") == ["20.18", "20.18"]))),
        ("tab_paste_undecided_then_decided", [],
         ("Aks\tFcd\tFyd\tCover\tBw\tD\tMg\tMq\n"
          "A1\t130\t3650\t3\t30\t60\t1.500\t800\n"
          "A2\t130\t3650\t3\t30\t60\t1.500,0\t800\n"
          "A3\t130\t3650\t3\t30\t60\t1.500\t800\n").encode(), 1,
         expect(("A1 refused", lambda o, e: "line 2 (A1): Mg: \"1.500\" could be 1500 or 1.500" in e),
                ("A2, A3 1500", lambda o, e: column(o, "Ast (cm2)", "\t") ==
                 ["", "20,18", "20,18"]))),
        # A line break inside quotes belongs to the field: one record, numbered
        # by its first line; CRLF inside the field kept as it came.
        ("quoted_line_break_read_across_lines", [],
         ("Kiriş;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Not\r\n"
          '"K1\r\nikinci";130;3650;3;30;60;1500;800;"not\r\n\r\nüç satır"\r\n'
          "K2;130;3650;3;30;60;1500;8x0;x\r\n").encode(), 1,
         expect(("one record answered", lambda o, e: column(o, "Ast (cm2)") == ["20,18", ""]),
                ("the fields as they came", lambda o, e: [r[0] for r in rows_of(o)[1:]] ==
                 ["K1\r\nikinci", "K2"] and rows_of(o)[1][8] == "not\r\n\r\nüç satır"),
                ("K2 numbered by its line", lambda o, e: "error: line 6 (K2)" in e))),
        ("quoted_field_never_closed_refused_whole", [],
         (noted + row("K1", "") + row("K2", '"not') + row("K3", "")).encode(), 1,
         expect(("K1 answered, K2 and K3 one refused record",
                 lambda o, e: column(o, "Ast (cm2)") == ["20,18", ""]),
                ("said where it opened", lambda o, e: "error: line 3 (K2)" in e and
                 "not closed" in e))),
        ("quoted_record_over_64_KiB_refused_whole", ["--format", "json"],
         long_record.encode(), 1,
         expect(("K1 refused, K2 answered, nothing between",
                 lambda o, e: [(r["line"], r["status"]) for r in json_records(o)] ==
                 [(2, "error"), (2502, "results")]),
                ("the limit named", lambda o, e: "65536 bytes" in json_records(o)[0]["message"]))),
        # Excel's "Unicode text": UTF-16 with its byte-order mark, tabs, CRLF.
        ("utf16_le_read", [],
         b"\xff\xfe" + ("Kiriş\tFcd\tFyd\tCover\tBw\tD\tMg\tMq\tNot\r\n"
                        "Kiriş 𝟙\t130\t3650\t3\t30\t60\t1500\t800\tçift\r\n")
         .encode("utf-16-le"), 0,
         expect(("answered", lambda o, e: column(o, "Ast (cm2)", "\t") == ["20.18"]),
                ("written back as UTF-8 with its mark", lambda o, e: o.startswith(
                    "\ufeffKiriş\tFcd".encode()) and "Kiriş 𝟙\t130".encode() in o and
                    o.endswith(b"\r\n")))),
        ("utf16_be_lines_read", [],
         b"\xfe\xff" + "130;3650;3;30;60;0;0;1500;800;0;0\n".encode("utf-16-be"), 0,
         expect(("answered", lambda o, e: o == b"20.18;0.00\n"))),
        ("preamble_wider_than_header_results_right_of_it", [],
         ("Proje;;;;;;;;;;sağda not\n" + header + row("K1")).encode(), 0,
         expect(("title as it came", lambda o, e: o.startswith(
             "Proje;;;;;;;;;;sağda not\n".encode())),
                ("results right of the title's last cell",
                 lambda o, e: rows_of(o)[1][8:] == ["", "", "", "Ast (cm2)", "Asb (cm2)",
                                                    "status", "message"] and
                 rows_of(o)[2][11:] == ["20,18", "0,00", "results", ""]))),
        ("row_wider_than_header_kept_whole", [],
         (header + row("K1") + row("K2", "", "n1", "n2", "n3", "n4", "n5")).encode(), 1,
         expect(("the extra cells kept", lambda o, e: rows_of(o)[2][:14] ==
                 ["K2"] + TYPICAL + ["", "n1", "n2", "n3", "n4", "n5"]),
                ("refused", lambda o, e: "line 3 (K2): expected 8 fields, found 14" in e))),
        ("line_over_64_KiB_above_header_refused", [],
         ("T" * 70000 + "\n" + header + row("K1")).encode(), 2,
         expect(("said", lambda o, e: "line 1" in e and "65536" in e),
                ("nothing written", lambda o, e: o == b""))),
        ("csv_text_cells_written_back_as_they_came", [],
         (noted + row("=K1", "@not") + row("+K2", "-1+2")).encode(), 0,
         expect(("as they came", lambda o, e: o.decode().splitlines()[1:] ==
                 ["=K1;130;3650;3;30;60;1500;800;@not;20,18;0,00;results;",
                  "+K2;130;3650;3;30;60;1500;800;-1+2;20,18;0,00;results;"]))),
        # One decimal mark for the file: in a ';' file of decimal commas a
        # decimal point is refused, naming the cell and both readings, and
        # "69.250" too (69250 or 69,25) while no cell before it has grouped
        # thousands with periods. Before, 69.25 was read as 69,25 and 69.250
        # as 69250 in the same file.
        ("decimal_point_in_a_comma_file_refused", [],
         (header + row("K1").replace(";800", ";69.25") + row("K2").replace(";800", ";69.250") +
          row("K3").replace(";800", ";69,25")).encode(), 1,
         expect(("69.25 refused, the cell and both readings named",
                 lambda o, e: 'line 2 (K1): Mq: cell H2 "69.25" has a decimal point in a file '
                 'read with decimal commas: 69,25 with the point for a comma, or 6925' in e),
                ("69.250 refused, both readings named",
                 lambda o, e: 'line 3 (K2): Mq: cell H3 "69.250" could be 69250 or 69,250' in e),
                ("only 69,25 answered", lambda o, e: [r[-2] for r in rows_of(o)[1:]] ==
                 ["error", "error", "results"]))),
        ("period_thousands_read_once_a_cell_groups_them", [],
         (header + row("K1").replace(";1500;", ";1.500,0;") +
          row("K2").replace(";1500;", ";1.500;")).encode(), 0,
         expect(("both 1500: 20,18", lambda o, e: column(o, "Ast (cm2)") ==
                 ["20,18", "20,18"]))),
        # A second header with other units: its rows would have been read in
        # the first one's (13 MPa as 13 kg/cm2, 147 kN.m as 147 t.cm: Ast
        # 1,59 where 20,18 is right). The file is refused at it, naming the
        # line and the column that differs; with -o nothing is written.
        ("second_header_with_other_units_refused", [],
         (header + row("K1") + "Kiriş;Fcd (MPa);Fyd;Cover;Bw;D;Mg (kN.m);Mq\n" +
          "K2;12,75;3650;3;30;60;147,1;800\n").encode(), 2,
         expect(("refused at line 3, naming the column",
                 lambda o, e: 'error: line 3: a second header, not the same as line 1\'s '
                 '(column 2 is "Fcd (MPa)" here, "Fcd" there)' in e),
                ("K2 never answered", lambda o, e: b"K2;" not in o))),
        ("second_header_in_another_column_order_refused", ["-o", "{tmp}/sira.csv"],
         (header + row("K1") + "Kiriş;Fyd;Fcd;Cover;Bw;D;Mg;Mq\n" +
          "K2;3650;130;3;30;60;1500;800\n").encode(), 2,
         expect(("refused at line 3", lambda o, e: "error: line 3: a second header" in e and
                 '(column 2 is "Fyd" here, "Fcd" there)' in e),
                ("nothing written", lambda o, e: not os.path.exists(os.path.join(TMP,
                                                                                 "sira.csv"))))),
        # Two exports joined: the second starts with its byte-order mark.
        # Removed and said, never a part of the header's first name; with
        # other units the join is refused at it as above.
        ("joined_exports_byte_order_mark_removed", [],
         ("\ufeff" + header + row("K1") + "\ufeff" + header + row("K2")).encode(), 1,
         expect(("the note names line 3", lambda o, e: "kesit-calc: note: line 3: a byte-order "
                 "mark inside the file" in e),
                ("the second header an error row, not a beam named with the mark",
                 lambda o, e: "\ufeff".encode() not in o.split(b"\n", 1)[1] and
                 "error: line 3 (Kiriş)" in e),
                ("both beams 20,18", lambda o, e: [r[-4] for r in rows_of(o)[1:]] ==
                 ["20,18", "", "20,18"]))),
        ("joined_exports_with_other_units_refused", [],
         ("\ufeff" + header + row("K1") + "\ufeffKiriş;Fcd (MPa);Fyd;Cover;Bw;D;Mg;Mq\n" +
          "K2;13;3650;3;30;60;1500;800\n").encode(), 2,
         expect(("refused at line 3", lambda o, e: "error: line 3: a second header" in e and
                 '"Fcd (MPa)" here' in e))),
        # Old Mac exports end their lines with a carriage return alone.
        ("carriage_returns_alone_end_lines", [],
         (header + row("K1") + row("K2")).replace("\n", "\r").encode(), 0,
         expect(("two beams read", lambda o, e: column(o, "Ast (cm2)") == ["20,18", "20,18"]))),
        ("carriage_return_alone_inside_quotes_stays_in_the_field", ["--format", "json"],
         (noted + row("K1", '"bir\riki"')).replace("\n", "\r").encode(), 0,
         expect(("one beam", lambda o, e: [r["status"] for r in json_records(o)] ==
                 ["results"]))),
        # Names and cells echoed to the terminal: an escape sequence shown,
        # never sent (it would clear the screen or retitle the window).
        ("control_characters_in_messages_shown_escaped", [],
         (header + "K\x1b[2J1;130;3650;3;30;60;15\x0700;800\n").encode(), 1,
         expect(("escaped", lambda o, e: 'error: line 2 (K\\x1b[2J1): Mg: "15\\x0700" is not '
                 'a number' in e),
                ("no control character on standard error",
                 lambda o, e: "\x1b" not in e and "\x07" not in e))),
        ("control_characters_in_a_file_name_shown_escaped", ["{tmp}/yok\x1b]0;x\x07.csv"],
         b"", 2,
         expect(("escaped", lambda o, e: "yok\\x1b]0;x\\x07.csv" in e),
                ("no control character on standard error",
                 lambda o, e: "\x1b" not in e and "\x07" not in e))),
        ("output_extension_not_written_refused", ["-o", "{tmp}/baska.xlsm"],
         (header + row("K1")).encode(), 2,
         expect(("said", lambda o, e: "the output " + os.path.join(TMP, "baska.xlsm") +
                 " ends in an extension kesit-calc writes no file of" in e),
                ("nothing written", lambda o, e: not os.path.exists(os.path.join(TMP,
                                                                                 "baska.xlsm"))))),
        ("too_many_columns_for_a_workbook_refused", ["-o", "{tmp}/wide.xlsx"],
         (";".join(HEAD + [""] * 17000) + "\n" +
          ";".join(["K1"] + TYPICAL + [""] * 17000) + "\n").encode(), 2,
         expect(("the limit named", lambda o, e: "16,384" in e))),
    ]


def column_cases():
    """Columns read as the engineer meant them: a head like one of the
    program's results is the table's own unless it is the block of results
    the program writes; one column names the beam; a kind of quantity
    carries its unit in every column or in none; results never under a
    merged range."""
    shear_head = HEAD + ["Vg", "Vq", "Ve (t)"]
    shear_row = ["K1"] + TYPICAL + ["10", "5", "12"]
    # By hand: Vu1 = 1.4 * 10 + 1.6 * 5 = 22 t, Vu3 = |Vg + Vq| + |Ve| =
    # 15 + 12 = 27 t, the largest of the five (Vu2 = 10 + 1.3 * 5 = 16.5,
    # Vu4 = 9, Vu5 = 9 + 12 = 21): Vd 27 t. With Ve taken for 0, Vd was 22.
    ve_table = (";".join(shear_head) + "\n" + ";".join(shear_row) + "\n").encode()
    # A beam of three rows, whose supports get a capacity shear of their own
    # in the program's column Ve (t): the engineer's Ve (t), L, stays 12.
    beam_head = ["Kiriş", "Konum"] + HEAD[1:] + ["Vg", "Vq", "Ve (t)", "ln"]
    ve_book = xlsx([beam_head] +
                   [["K1", place] + TYPICAL_ROW + shear + [500]
                    for place, shear in (("Sol mesnet", [10, 5, 12]), ("Açıklık", [None] * 3),
                                         ("Sağ mesnet", [10, 5, 12]))])
    # Every one of these heads is also a head of the program's results; here
    # each is the engineer's column, with the engineer's text in it.
    own = ["status", "message", "check", "stirrups", "warnings", "utilisation", "top bars",
           "Ast (cm2)"]
    own_texts = ["s1", "m1", "c1", "st1", "w1", "u1", "tb1", "12"]
    own_table = (";".join(HEAD + own) + "\n" + ";".join(["K1"] + TYPICAL + own_texts) +
                 "\n").encode()
    results = ["Ast (cm2)", "Asb (cm2)", "status", "message"]
    sizes = ["Fcd", "Fyd", "Cover", "Bw", "D"]
    # A beam's rows under a row number and a name: the name forms the beam.
    beam_rows = "".join(";".join([str(n), "K1", place, "130", "3650", "3", "30", "60", m, "800",
                                  "10", "5", "500"]) + "\n"
                        for n, place, m in ((1, "Sol mesnet", "1500"), (2, "Açıklık", "1000"),
                                            (3, "Sağ mesnet", "1500")))
    numbered = ("No;Kiriş Adı;Konum;" + ";".join(sizes) + ";Mg;Mq;Vg;Vq;ln\n" +
                beam_rows).encode()
    # A title merged over I1:K2 right of the table (A to H), its header in
    # row 2: the results go right of the range, from L.
    merged = xlsx([HEAD, ["K1"] + TYPICAL_ROW], merges=["I1:K2"])
    # An earlier run's results (I to L) that a merged range now covers:
    # left as they are, the new results right of them.
    merged_results = xlsx([HEAD + ["Ast (cm2)", "Asb (cm2)", "status", "message"],
                           ["K1"] + TYPICAL_ROW + [9.99, 0, "results", None]], merges=["I2:L2"])
    # A merged title above the header touches no row the results are in.
    merged_above = xlsx([["Proje"], HEAD, ["K1"] + TYPICAL_ROW], merges=["A1:Z1"])

    def in_place_twice(o, e):
        # The results from N: Ast N ... stirrups V, the program's Ve (t) W.
        book = os.path.join(TMP, "ve.xlsx")
        first = [cell_of(book, ref) for ref in ("L2", "L4", "N1", "W1")]
        computed = cell_of(book, "W2")
        again = subprocess.run([CALC[0], book, "-o", book], capture_output=True)
        return (first == ["12", "12", "Ast (cm2)", "Ve (t)"] and computed not in (None, "12") and
                again.returncode == 0 and
                [cell_of(book, ref) for ref in ("L1", "L2", "L4", "N1", "N2", "W2")] ==
                ["Ve (t)", "12", "12", "Ast (cm2)", "20.18", None])

    return [
        ("user_ve_t_column_is_the_earthquake_shear", ["--detail", "--format", "json"],
         ve_table, 0,
         expect(("Ve 12 t read, Vd 27 t",
                 lambda o, e: [(r["shear"]["input"]["Ve"], r["shear"]["Vd"])
                               for r in json_records(o)] == [(12, 27)]))),
        ("user_ve_t_column_kept_in_the_table_written_back", ["--detail"], ve_table, 0,
         expect(("the engineer's 12 where it was",
                 lambda o, e: rows_of(o)[1][:11] == shear_row),
                ("results right of it", lambda o, e: rows_of(o)[0][11:15] == results))),
        ("user_ve_t_column_kept_in_a_workbook_written_into_itself",
         ["--detail", "{file:ve.xlsx}", "-o", "{tmp}/ve.xlsx"], ve_book, 0,
         expect(("L2 and L4 hold 12 after a run with the detail and a plain one after it",
                 in_place_twice))),
        ("user_columns_named_like_results_kept", ["--detail"], own_table, 0,
         expect(("the engineer's cells as they came",
                 lambda o, e: rows_of(o)[1][:16] == ["K1"] + TYPICAL + own_texts),
                ("the program's results right of them",
                 lambda o, e: rows_of(o)[0][16:20] == results and
                 rows_of(o)[1][16:19] == ["20,18", "0,00", "results"]))),
        ("results_right_of_a_merged_range", ["{file:merged.xlsx}", "-o", "{tmp}/merged.xlsx"],
         merged, 0,
         expect(("nothing under I1:K2, the heads from L1",
                 lambda o, e: [cell_of(os.path.join(TMP, "merged.xlsx"), ref)
                               for ref in ("I1", "J1", "K1", "I2", "L1", "L2", "N1")] ==
                 [None, None, None, None, "Ast (cm2)", "20.18", "status"]))),
        ("earlier_results_under_a_merged_range_left_and_results_right_of_it",
         ["{file:merged_results.xlsx}", "-o", "{tmp}/merged_results.xlsx"], merged_results, 0,
         expect(("I2 keeps 9.99, the results from M",
                 lambda o, e: [cell_of(os.path.join(TMP, "merged_results.xlsx"), ref)
                               for ref in ("I1", "I2", "M1", "M2", "O2")] ==
                 ["Ast (cm2)", "9.99", "Ast (cm2)", "20.18", "results"]))),
        ("results_beside_the_table_below_a_merged_title",
         ["{file:merged_above.xlsx}", "-o", "{tmp}/merged_above.xlsx"], merged_above, 0,
         expect(("the heads from I2",
                 lambda o, e: [cell_of(os.path.join(TMP, "merged_above.xlsx"), ref)
                               for ref in ("I2", "I3")] == ["Ast (cm2)", "20.18"]))),
        ("second_name_column_refused_naming_both", [],
         ("Kiriş;Aks;" + ";".join(sizes) + ";Mg;Mq\nK1;A1;" + ";".join(TYPICAL) +
          "\n").encode(), 2,
         expect(("both named", lambda o, e: "columns Kiriş and Aks both name the beam" in e),
                ("nothing written", lambda o, e: o == b""))),
        ("row_number_beside_the_name_kept_as_a_note", ["--detail", "--format", "json"],
         numbered, 0,
         expect(("the rows named K1", lambda o, e: [r.get("id") for r in json_records(o)
                                                    if "beam" not in r] == ["K1"] * 3),
                ("they form the beam K1",
                 lambda o, e: [r["beam"] for r in json_records(o) if "beam" in r] == ["K1"]))),
        ("moment_column_without_the_others_unit_refused", [],
         ("Kiriş;" + ";".join(sizes) + ";Mg (kNm);Mq (kNm);Me\nK1;" + ";".join(TYPICAL[:5]) +
          ";100;50;300\n").encode(), 2,
         expect(("Me named, the others' unit said",
                 lambda o, e: "column Me has no unit, while Mg and Mq are in kNm" in e),
                ("nothing written", lambda o, e: o == b""))),
    ]


def support_cases():
    """Signed moments at a support, as analysis programs export them: under
    the default the row is refused, naming both readings, and the other
    rows are answered; under --moment-signs analysis a support's sagging
    moment (positive) is designed as the negative design moment it is, and
    the table says the result is not to be used; the plain lines stay as
    they were."""
    signed = ["170", "3724", "4", "25", "50", "0", "0", "-1000", "-500", "0", "0"]
    sagging = signed[:7] + ["1000", "500", "0", "0"]
    tiny = ["130", "3650", "3", "10", "20", "0", "0", "50000", "0", "0", "0"]
    heads = "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw\n"
    rest = (";".join(["K2", "Açıklık"] + tiny) + "\n" +
            ";".join(["K3", "Açıklık"] + TYPICAL[:5] + ["0", "0"] + TYPICAL[5:] + ["0", "0"]) +
            "\n")
    table = (heads + ";".join(["K1", "Sol mesnet"] + signed) + "\n" + rest).encode()
    analysis = (heads + ";".join(["K1", "Sol mesnet"] + sagging) + "\n" + rest).encode()
    ast1, asb1 = reference(signed)
    ast2, asb2 = reference(tiny)
    comma = lambda text: text.replace(".", ",")
    negative = ("The governing moment Md is negative", "The calculation gave negative steel")
    refusal = ("error: line 2 (K1): Mg -1000 and Mq -500 at a support: support moments are "
               "magnitudes of the hogging moment; give 1000 and 500, or --moment-signs analysis")
    return [
        ("support_signed_moments_refused_in_the_table", [], table, 1,
         expect(("the row refused, the others answered", lambda o, e:
                 rows_of(o)[1][13:17] == ["", "", "error", refusal] and
                 [r[13:16] for r in rows_of(o)[2:]] ==
                 [[comma(ast2), comma(asb2), "warning"], ["20,18", "0,00", "results"]]),
                ("said on standard error", lambda o, e: refusal in e))),
        ("support_sagging_under_analysis_flagged_in_the_table", ["--moment-signs", "analysis"],
         analysis, 0,
         expect(("results kept, status warning", lambda o, e: [r[13:16] for r in rows_of(o)[1:]]
                 == [[comma(ast1), comma(asb1), "warning"], [comma(ast2), comma(asb2), "warning"],
                     ["20,18", "0,00", "results"]]),
                ("the sentences", lambda o, e: rows_of(o)[1][16].startswith(negative[0]) and
                 negative[1] in rows_of(o)[1][16] and
                 rows_of(o)[2][16].startswith("The steel required exceeds the gross concrete") and
                 rows_of(o)[3][16] == ""))),
        ("support_signed_moments_plain_lines_unchanged", [],
         (";".join(signed) + "\n" + ";".join(tiny) + "\n").encode(), 0,
         expect(("as before", lambda o, e: o.decode() ==
                 "%s;%s\n%s;%s\n" % (ast1, asb1, ast2, asb2)))),
    ]


TMP = tempfile.mkdtemp()
CALC = []  # the program under test, for a case that runs it again


def main():
    calc = sys.argv[1]
    report = sys.argv[2] if len(sys.argv) > 2 else None
    CALC.append(calc)
    cases = (workbook_cases() + read_as_excel_reads_cases() + text_cases() + column_cases() +
             support_cases())
    names = [case[0] for case in cases]
    assert len(set(names)) == len(names), "case names are unique"
    for name, args, data, status, verify in cases:
        # "{file:NAME}": the input written to a file of that name, for a
        # workbook written into itself; nothing on standard input then.
        for a in args:
            if a.startswith("{file:"):
                with open(os.path.join(TMP, a[6:-1]), "wb") as f:
                    f.write(data)
                data = b""
        args = [os.path.join(TMP, a[6:-1]) if a.startswith("{file:") else a.replace("{tmp}", TMP)
                for a in args]
        got, out, err = run(calc, args, data)
        check(name + ": exit status %d" % status, got == status, "got %d: %s" % (got, err[:300]))
        try:
            wrong = verify(out, err)
        except (IndexError, ValueError, KeyError) as problem:
            wrong = "output not as expected (%r)" % problem
        check(name, wrong is None, "%s\n  out: %r\n  err: %s" % (wrong, out[:400], err[:300]))

    in_place = in_place_cases()

    if report:
        # The calculation sheet reads a workbook through the same reader.
        book = os.path.join(TMP, "kirisler.xlsx")
        with open(book, "wb") as f:
            f.write(xlsx([HEAD, ["K1"] + TYPICAL_ROW]))
        pdf = os.path.join(TMP, "kirisler.pdf")
        done = subprocess.run([report, "--encoding", "windows-1254", "-o", pdf, book],
                              capture_output=True,
                              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        check("kesit-report on a workbook with a text encoding named",
              done.returncode == 0 and os.path.getsize(pdf) > 0,
              "%d %s" % (done.returncode, done.stderr.decode()[:300]))
        # Title fields of thousands of characters (a text pasted whole):
        # each is cut with "..." where its box or the cover ends, and the
        # sheet has the pages it has without them.
        table = os.path.join(TMP, "uzun.csv")
        with open(table, "w") as f:
            f.write(";".join(HEAD) + "\n" + "".join(
                ";".join(["K%d" % i] + TYPICAL) + "\n" for i in range(5)))

        def pages(path):
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
            return int(re.search(r"Pages:\s+(\d+)", info).group(1))
        plain = os.path.join(TMP, "kisa.pdf")
        subprocess.run([report, "-o", plain, table], capture_output=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        for length in (1260, 4000, 20000):
            text = ("Okul binası blok A " * (length // 19 + 1))[:length]
            long_pdf = os.path.join(TMP, "uzun%d.pdf" % length)
            fields = []
            for option in ("--project", "--building", "--engineer", "--company", "--checker",
                           "--revision"):
                fields += [option, text]
            done = subprocess.run([report] + fields + ["-o", long_pdf, table],
                                  capture_output=True,
                                  env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            what = "kesit-report, title fields of %d characters" % length
            check(what + ": written", done.returncode == 0,
                  "%d %s" % (done.returncode, done.stderr.decode()[:300]))
            if done.returncode == 0:
                shown = subprocess.run(["pdftotext", long_pdf, "-"], capture_output=True,
                                       text=True).stdout
                check(what + ": the pages of the sheet without them",
                      pages(long_pdf) == pages(plain), "%d %d" % (pages(long_pdf), pages(plain)))
                check(what + ": cut with an ellipsis", length < 2000 or "\u2026" in shown)

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("all %d hostile-file cases passed" % (len(cases) + in_place))
    return 0


if __name__ == "__main__":
    sys.exit(main())
