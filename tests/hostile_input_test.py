#!/usr/bin/env python3
"""kesit-calc on hostile inputs: small files that claim a great deal
(zip bombs of workbooks, CSV files with endless lines above a header).
Each is refused with a message naming what and where, or read right, and
kesit-calc's peak resident set, measured by GNU time, stays under 64 MB
for every one. The files are made here: workbooks with Python's zipfile,
written as a spreadsheet program would, then with one part gone wrong.

The beam read right is the method's typical section (Fcd 130, Fyd 3650,
cover 3, 30 x 60, Mg 1500, Mq 800 t*cm), which needs 20.18 cm2.

usage: hostile_input_test.py KESIT_CALC
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import bench_cli  # noqa: E402

LIMIT_KB = 64 * 1024  # the promise: peak resident set under 64 MB
# Under AddressSanitizer every allocation carries red zones and freed blocks
# wait in quarantine, so a sanitized build (--sanitized) is held to three
# times the promise: it still catches a file that makes memory grow with
# what it claims, and the released build is held to the promise itself.
SANITIZED_LIMIT_KB = 3 * LIMIT_KB
limit_kb = LIMIT_KB
TIME = "/usr/bin/time"

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def peak_run(command, stdin=subprocess.DEVNULL, env=None):
    """Runs `command` under GNU time, `stdin` its standard input; returns
    the status, standard output and error, and the peak resident set in
    kB."""
    with tempfile.NamedTemporaryFile("r") as report:
        done = subprocess.run([TIME, "-v", "-o", report.name] + command, stdin=stdin,
                              capture_output=True, env=env)
        peak = None
        for line in report.read().splitlines():
            if "Maximum resident set size" in line:
                peak = int(line.split(":")[1])
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace"), peak


# Workbooks -----------------------------------------------------------------

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
HEADS = ["Kiriş", "Fcd", "Fyd", "Pas Payı", "Bw", "D", "Mg", "Mq", "Not"]
TYPICAL = [130, 3650, 3, 30, 60, 1500, 800]


def workbook(path, sheet, strings=None, method=zipfile.ZIP_DEFLATED, raw_strings=None):
    """A workbook whose first sheet's XML is `sheet` (text, or an iterable of
    pieces) and whose shared strings are `strings` (or the XML
    `raw_strings`, pieces too)."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        bench_cli.write_package(z)
        write_part(z, "xl/worksheets/sheet1.xml", sheet, method)
        if strings is not None:
            raw_strings = ['<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">' % MAIN]
            raw_strings += ["<si><t>%s</t></si>" % s for s in strings]
            raw_strings.append("</sst>")
        if raw_strings is not None:
            write_part(z, "xl/sharedStrings.xml", raw_strings, zipfile.ZIP_DEFLATED)


def write_part(z, name, pieces, method):
    if isinstance(pieces, str):
        pieces = [pieces]
    # By name, the archive's own method and level; another method by a
    # ZipInfo of its own.
    info = name
    if method != z.compression:
        info = zipfile.ZipInfo(name)
        info.compress_type = method
    with z.open(info, "w", force_zip64=True) as part:
        batch, size = [], 0
        for piece in pieces:
            batch.append(piece.encode() if isinstance(piece, str) else piece)
            size += len(batch[-1])
            if size > 1 << 20:
                part.write(b"".join(batch))
                batch, size = [], 0
        part.write(b"".join(batch))


def sheet_xml(rows):
    """The sheet of `rows`, each a list of cell XML strings or one string
    of cells, numbered from 1."""
    yield '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>' % MAIN
    for number, cells in enumerate(rows, start=1):
        yield '<row r="%d">%s</row>' % (number, cells if isinstance(cells, str) else
                                         "".join(cells))
    yield "</sheetData></worksheet>"


def s(index):
    return '<c t="s"><v>%d</v></c>' % index


def n(value):
    return "<c><v>%s</v></c>" % value


TYPICAL_CELLS = "".join(n(v) for v in TYPICAL)


def header_cells():
    return [s(i) for i in range(len(HEADS))]


def beam_cells(name_index, note_index=None):
    return [s(name_index), TYPICAL_CELLS] + ([s(note_index)] if note_index is not None else [])


def answers(out):
    """kesit-calc --format json's records, by line."""
    return {r["line"]: r for r in map(json.loads, out.decode().splitlines())}


def typical_answer(record):
    return record.get("status") == "results" and record.get("Ast_text") == "20.18"


# The cases: each builds its input in `folder` and returns (arguments,
# standard input or None, what to expect). Expected: "refused" with words
# that must be in the one message (exit status 2), or a function that
# judges the status, the output and the messages of a file read.

def shared_string_in_every_cell(folder):
    """One 100 KB shared string referred to by all 16,384 cells of a row,
    the row twenty times: 33 GB of text if each cell held its copy. The row
    above the header cannot be written back whole."""
    path = os.path.join(folder, "shared_bomb.xlsx")
    row = s(0) * 16384
    workbook(path, sheet_xml([row] * 20), ["x" * 100000])
    return [path], None, ("refused", ["line 1: cell A1 holds more than 32767 characters"])


def shared_string_rows_below_header(folder):
    """Twenty such rows between two beams: each is an error for its row,
    the beams are answered."""
    path = os.path.join(folder, "shared_bomb_rows.xlsx")
    strings = HEADS + ["K1", "K2", "x" * 100000]
    rows = [header_cells(), beam_cells(9)] + [s(11) * 16384] * 20 + [beam_cells(10)]
    workbook(path, sheet_xml(rows), strings)

    def judge(status, out, err):
        got = answers(out)
        return (status == 1 and len(got) == 22 and typical_answer(got[2]) and
                typical_answer(got[23]) and got[3]["status"] == "error" and
                got[3]["message"] == "error: line 3: cell A3 holds more than 32767 characters")
    return [path, "--format", "json"], None, judge


def row_text_over_a_line(folder):
    """A 30,000-character string, within a cell's limit, in all 16,384
    cells: the row's text passes 64 KiB at its third cell."""
    path = os.path.join(folder, "row_bomb.xlsx")
    strings = HEADS + ["K1", "y" * 30000]
    rows = [header_cells(), s(10) * 16384, beam_cells(9)]
    workbook(path, sheet_xml(rows), strings)

    def judge(status, out, err):
        got = answers(out)
        return (status == 1 and typical_answer(got[3]) and got[2]["message"] ==
                "error: line 2: the row holds more than 65536 bytes of text (at cell C2)")
    return [path, "--format", "json"], None, judge


def cell_and_row_limits(folder):
    """Each limit says yes and no: 32,767 characters in a cell are read,
    32,768 are not; 32,000 two-byte letters (64,000 bytes) are read, for a
    cell counts characters, while 32,767 of them pass the row's 65,536
    bytes together with the other cells."""
    path = os.path.join(folder, "limits.xlsx")
    notes = ["a" * 32767, "a" * 32768, "ğ" * 32000, "ğ" * 32767]
    strings = HEADS + ["K1", "K2", "K3", "K4"] + notes
    rows = [header_cells()] + [beam_cells(9 + i, 13 + i) for i in range(4)]
    workbook(path, sheet_xml(rows), strings)
    table = os.path.join(folder, "limits.csv")

    def judge(status, out, err):
        written = open(table, encoding="utf-8").read().splitlines()
        kept = lambda row, note: (written[row].split(";")[8] == note and
                                  written[row].endswith(";20,18;0,00;results;"))
        return (status == 1 and len(written) == 5 and kept(1, notes[0]) and kept(3, notes[2]) and
                "error: line 3: cell I3 holds more than 32767 characters" in err and
                "error: line 5: the row holds more than 65536 bytes of text (at cell I5)" in err)
    return [path, "-o", table], None, judge


def empty_shared_strings(folder, count, name):
    """`count` shared strings: the header's, the beam's name, and empty
    ones (five bytes each, `<si/>`) up to the count."""
    path = os.path.join(folder, name)
    head = HEADS + ["K1"]

    def pieces():
        yield '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">' % MAIN
        yield "".join("<si><t>%s</t></si>" % t for t in head)
        left = count - len(head)
        while left > 0:
            chunk = min(left, 100000)
            yield "<si/>" * chunk
            left -= chunk
        yield "</sst>"
    workbook(path, sheet_xml([header_cells(), beam_cells(9)]), raw_strings=pieces())
    return path


def many_empty_strings(folder):
    """Two million empty shared strings (10 MB of XML in 10 kB): each would
    be a string object of its own."""
    path = empty_shared_strings(folder, 2000000, "empty_strings.xlsx")
    return [path], None, ("refused", ["holds more than 1048576 shared strings"])


def most_empty_strings(folder):
    """Exactly as many shared strings as are held: read."""
    path = empty_shared_strings(folder, 1048576, "most_strings.xlsx")

    def judge(status, out, err):
        got = answers(out)
        return status == 0 and typical_answer(got[2])
    return [path, "--format", "json"], None, judge


def shared_text_too_much(folder):
    """17 shared strings of 1 MiB: more text than is held."""
    path = os.path.join(folder, "shared_text.xlsx")
    workbook(path, sheet_xml([header_cells()]), HEADS + ["z" * (1 << 20)] * 17)
    return [path], None, ("refused", ["shared strings hold more than 16 MiB of text"])


def deep_nesting(folder, part):
    """A million elements, each inside the one before."""
    path = os.path.join(folder, "deep_%s.xlsx" % part)
    deep = ["<a>" * 1000000, "</a>" * 1000000]
    if part == "sheet":
        workbook(path, ['<worksheet xmlns="%s"><sheetData><row r="1">' % MAIN] + deep +
                 ["</row></sheetData></worksheet>"], HEADS)
        where = "the worksheet (xl/worksheets/sheet1.xml) nests its elements more than 64 deep"
    else:
        workbook(path, sheet_xml([header_cells()]),
                 raw_strings=['<sst xmlns="%s"><si>' % MAIN] + deep + ["</si></sst>"])
        where = "(xl/sharedStrings.xml) nests its elements more than 64 deep"
    return [path], None, ("refused", [where])


def many_names(folder):
    """A million different element names: expat keeps each it meets."""
    path = os.path.join(folder, "names.xlsx")
    workbook(path, ['<worksheet xmlns="%s"><sheetData>' % MAIN] +
             ["".join("<e%x/>" % i for i in range(k, k + 100000))
              for k in range(0, 1000000, 100000)] + ["</sheetData></worksheet>"], HEADS)
    return [path], None, ("refused", ["the worksheet (xl/worksheets/sheet1.xml) takes more "
                                      "than 8 MiB to parse"])


def wide_rows_above_header(folder):
    """The most a workbook makes this program hold at once: shared strings
    just under 16 MiB, and above the header the rows a header search holds,
    each reaching column XFD. They are kept, and written back."""
    path = os.path.join(folder, "wide.xlsx")
    rows = [s(9) + '<c r="XFD%d"><v>1</v></c>' % (i + 1) for i in range(19)]
    rows += [header_cells(), beam_cells(10)]
    workbook(path, sheet_xml(rows), HEADS + ["title", "K1"] + ["w" * (1 << 20)] * 15 +
             ["v" * 1000000])

    def judge(status, out, err):
        lines = out.decode().splitlines()
        return (status == 0 and len(lines) == 21 and
                all(line.startswith("title;") and line.count(";") == 16383 and
                    line.endswith(";1") for line in lines[:19]) and
                lines[20].startswith("K1;") and lines[20].endswith(";20,18;0,00;results;"))
    return [path], None, judge


def huge_inline_string(folder):
    """A 64 MiB inline string in a beam's note: an error for its row; the
    text is not held while it streams past."""
    path = os.path.join(folder, "inline.xlsx")
    before = "".join(header_cells())

    def pieces():
        yield '<worksheet xmlns="%s"><sheetData>' % MAIN
        yield '<row r="1">%s</row><row r="2">%s%s' % (before, s(9), TYPICAL_CELLS)
        yield '<c t="inlineStr"><is><t>'
        for _ in range(64):
            yield "n" * (1 << 20)
        yield "</t></is></c></row>"
        yield '<row r="3">%s</row>' % "".join(beam_cells(10))
        yield "</sheetData></worksheet>"
    workbook(path, pieces(), HEADS + ["K1", "K2"])

    def judge(status, out, err):
        got = answers(out)
        return (status == 1 and typical_answer(got[3]) and
                got[2]["message"] == "error: line 2: cell I2 holds more than 32767 characters")
    return [path, "--format", "json"], None, judge


def endless_tag(folder):
    """A tag whose attribute runs for 16 MiB: expat holds a tag whole."""
    path = os.path.join(folder, "tag.xlsx")
    workbook(path, ['<worksheet xmlns="%s"><sheetData><row r="1" x="' % MAIN] +
             ["q" * (1 << 20)] * 16 + ['"/></sheetData></worksheet>'], HEADS)
    return [path], None, ("refused", ["holds a piece of markup longer than 1 MiB"])


def entity_expansion(folder):
    """A document type declaring entities that expand a thousandfold at
    each level."""
    path = os.path.join(folder, "laughs.xlsx")
    entities = '<!ENTITY l0 "lol">' + "".join(
        '<!ENTITY l%d "%s">' % (i, ("&l%d;" % (i - 1)) * 1000) for i in range(1, 4))
    workbook(path, '<!DOCTYPE worksheet [%s]><worksheet xmlns="%s"><sheetData><row r="1">'
             '<c t="inlineStr"><is><t>&l3;</t></is></c></row></sheetData></worksheet>'
             % (entities, MAIN), HEADS)
    return [path], None, ("refused", ["declares a document type"])


def lzma_part(folder):
    """A sheet compressed with LZMA, which libzip reads and no spreadsheet
    program writes; its dictionary size is the file's to claim."""
    path = os.path.join(folder, "lzma.xlsx")
    workbook(path, sheet_xml([header_cells(), beam_cells(9)]), HEADS + ["K1"],
             method=zipfile.ZIP_LZMA)
    return [path], None, ("refused", ["xl/worksheets/sheet1.xml is compressed with zip method 14"])


def many_parts(folder):
    """200,000 parts in the zip's directory (10 MB): libzip keeps a record
    of each. Written by hand, the directory alone: libzip reads no part's
    own header before one is opened."""
    path = os.path.join(folder, "parts.xlsx")
    count = 200000
    entry = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0,
                        0, 0, 0, 0)
    central = b"".join(entry + b"%05x" % i for i in range(count))
    # More than 65,535 entries: a ZIP64 end record and its locator.
    end64 = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count,
                        len(central), 0)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    # The file starts as a zip does, with one part's own header.
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0, 0, 0, 0, 5, 0) + b"00000"
    end64 = end64[:48] + struct.pack("<Q", len(local))
    locator = struct.pack("<IIQI", 0x07064B50, 0, len(local) + len(central), 1)
    with open(path, "wb") as f:
        f.write(local + central + end64 + locator + end)
    return [path], None, ("refused", ["directory claims 200000 parts"])


def beyond_column_xfd(folder):
    """A cell in column XFE, one past the last a worksheet has."""
    path = os.path.join(folder, "xfe.xlsx")
    rows = [header_cells(), '<c r="XFE2"><v>1</v></c>', beam_cells(9)]
    workbook(path, sheet_xml(rows), HEADS + ["K1"])

    def judge(status, out, err):
        got = answers(out)
        return (status == 1 and typical_answer(got[3]) and got[2]["message"] ==
                "error: line 2: cell XFE2 lies beyond column XFD, the last a worksheet has")
    return [path, "--format", "json"], None, judge


FILLER_MB = 100


def filled_sheet(where):
    """A sheet of a header and a beam with 100 MB of whitespace or text
    where `where` says, streamed as it is written: between rows (or as a
    million comments there), between cells, after the sheet's data, in the
    page header's text, as CDATA there, or in an extension element."""
    filler = " " * (1 << 20)
    header = "".join(header_cells())
    yield '<worksheet xmlns="%s"><sheetData><row r="1">%s</row>' % (MAIN, header)
    if where == "rows":
        for _ in range(FILLER_MB):
            yield filler
    if where == "comments":  # a million comments of 100 bytes
        for _ in range(FILLER_MB):
            yield ("<!--" + "c" * 93 + "-->") * ((1 << 20) // 100)
    yield '<row r="2">%s' % s(9)
    if where == "cells":
        for _ in range(FILLER_MB):
            yield filler
    yield TYPICAL_CELLS + "</row></sheetData>"
    if where == "after":
        for _ in range(FILLER_MB):
            yield filler
    if where in ("note", "cdata"):
        yield "<headerFooter><oddHeader>" + ("<![CDATA[" if where == "cdata" else "")
        for _ in range(FILLER_MB):
            yield "n" * (1 << 20)
        yield ("]]>" if where == "cdata" else "") + "</oddHeader></headerFooter>"
    if where == "extension":
        yield ('<extLst><ext uri="{kesit-test}" xmlns:k="urn:kesit-test"><k:note>')
        for _ in range(FILLER_MB):
            yield "x" * (1 << 20)
        yield "</k:note></ext></extLst>"
    yield "</worksheet>"


def filled_workbook(where, in_place):
    """100 MB of character data where a sheet may hold it: read, or written
    back into the workbook itself, in bounded memory, every byte of it kept
    (the sheet written has the results added and its length grown by just
    their cells)."""
    def make(folder):
        path = os.path.join(folder, "filled_%s.xlsx" % where)
        workbook(path, filled_sheet(where), HEADS + ["K1"])
        if not in_place:
            def judge_read(status, out, err):
                got = answers(out)
                return status == 0 and list(got) == [2] and typical_answer(got[2])
            return [path, "--format", "json"], None, judge_read

        def judge(status, out, err):
            # K1's Ast in its row: the results are in the sheet written,
            # which is longer than the 100 MB it holds.
            result = re.compile(rb'<c r="[A-Z]+2"(?: s="\d+")?><v>20\.18</v></c>')
            found, tail = False, b""
            with zipfile.ZipFile(path) as z:
                info = z.getinfo("xl/worksheets/sheet1.xml")
                with z.open(info) as part:
                    for piece in iter(lambda: part.read(1 << 20), b""):
                        found = found or result.search(tail + piece) is not None
                        tail = piece[-64:]
            return status == 0 and found and info.file_size > FILLER_MB * 1000000
        return [path, "-o", path], None, judge
    return make


def rows_workbook(folder, count):
    path = os.path.join(folder, "rows_%d.xlsx" % count)
    strings = HEADS + ["K%d" % i for i in range(1, count + 1)]
    rows = [header_cells()] + [beam_cells(len(HEADS) + i) for i in range(count)]
    workbook(path, sheet_xml(rows), strings)
    return path


def judge_rows(count):
    def judge(status, out, err):
        lines = out.decode().splitlines()
        return (status == 0 and len(lines) == count + 1 and
                all(line.endswith(";20,18;0,00;results;") for line in lines[1:]) and
                lines[-1].startswith("K%d;" % count))
    return judge


def thousand_rows(folder):
    return [rows_workbook(folder, 1000)], None, judge_rows(1000)


def hundred_thousand_rows(folder):
    """100,000 beams, each named in the shared-string table: every one
    answered, as the benchmark's workbook is."""
    return [rows_workbook(folder, 100000)], None, judge_rows(100000)


def workbook_on_standard_input(folder):
    """Standard input cannot be sought: it is copied to a temporary file,
    which is gone when kesit-calc ends (TMPDIR is this case's own)."""
    path = rows_workbook(folder, 50)
    spool = os.path.join(folder, "spool")
    os.mkdir(spool)

    def judge(status, out, err):
        return judge_rows(50)(status, out, err) and os.listdir(spool) == []
    return ["-"], path, judge, {"TMPDIR": spool}


def workbook_through_a_pipe(folder):
    """A pipe named as the file (/dev/stdin on a pipe), copied likewise."""
    path = rows_workbook(folder, 50)
    return ["/dev/stdin"], ("pipe", path), judge_rows(50)


# CSV files -----------------------------------------------------------------

def lines_above_header(folder, name, line, count):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(line * count)
        f.write("Kiriş;Fcd;Fyd;Pas;Bw;D;Mg;Mq\nK1;130;3650;3;30;60;1500;800\n")
    return path


def million_blank_lines(folder):
    """A million blank lines above the header: each would be held."""
    path = lines_above_header(folder, "blank.csv", "\n", 1000000)
    return [path], None, ("refused", ["line 10001: no header row in the first 10000 lines"])


def million_comments(folder):
    path = lines_above_header(folder, "comments.csv", "# not yet\n", 1000000)
    return [path], None, ("refused", ["line 10001: no header row in the first 10000 lines"])


def long_lines_above_header(folder):
    """Forty lines of 100 kB above the header: 64 KiB of each is held, and
    2 MiB of them at most."""
    path = lines_above_header(folder, "long_lines.csv", "#" * 100000 + "\n", 40)
    return [path], None, ("refused", ["line 32: no header row in the first 2 MiB"])


def long_line_above_header(folder):
    """One line of 10 MB above the header: it cannot be written back whole."""
    path = lines_above_header(folder, "long_line.csv", "T" * 10000000 + "\n", 1)
    return [path], None, ("refused", ["line 1: a line above the header is longer than 65536 "
                                      "bytes and cannot be kept"])


def blank_lines_within_limit(folder):
    """9,000 blank lines and comments above the header: held, and written
    back above it."""
    path = lines_above_header(folder, "some_blank.csv", "\n# title\n", 4500)

    def judge(status, out, err):
        lines = out.decode().splitlines()
        return (status == 0 and len(lines) == 9002 and lines[9000].startswith("Kiriş;") and
                lines[9001].endswith(";20,18;0,00;results;"))
    return [path], None, judge


def many_merged_ranges(folder):
    """A million merged ranges J:K of one row each below the header, as the
    table is written back: 65,536 kept, the rest held as one, and the
    results right of them all, from column L."""
    path = os.path.join(folder, "merges.xlsx")
    rows = [header_cells(), beam_cells(9, 10)]

    def sheet():
        for piece in sheet_xml(rows):
            if piece == "</sheetData></worksheet>":
                yield '</sheetData><mergeCells count="1000000">'
                for first in range(1, 1000001, 10000):
                    yield "".join('<mergeCell ref="J%d:K%d"/>' % (r, r)
                                  for r in range(first, first + 10000))
                yield "</mergeCells></worksheet>"
            else:
                yield piece
    workbook(path, sheet(), HEADS + ["K1", "not"])

    def judge(status, out, err):
        lines = out.decode().splitlines()
        return (status == 0 and len(lines) == 2 and
                lines[0].endswith(";Not;;;Ast (cm2);Asb (cm2);status;message") and
                lines[1].endswith(";not;;;20,18;0,00;results;"))
    return [path], None, judge


CASES = [
    ("workbook: a 100 KB shared string in all 16,384 cells of 20 rows",
     shared_string_in_every_cell),
    ("workbook: twenty such rows between two beams", shared_string_rows_below_header),
    ("workbook: a 30,000-character string in all 16,384 cells", row_text_over_a_line),
    ("workbook: a cell's and a row's text at their limits and past them", cell_and_row_limits),
    ("workbook: 2,000,000 empty shared strings", many_empty_strings),
    ("workbook: 1,048,576 shared strings", most_empty_strings),
    ("workbook: 17 MiB of shared strings", shared_text_too_much),
    ("workbook: a million nested elements in the sheet", lambda f: deep_nesting(f, "sheet")),
    ("workbook: a million nested elements in the strings", lambda f: deep_nesting(f, "strings")),
    ("workbook: a million different element names", many_names),
    ("workbook: 16 MiB of strings, 19 rows to column XFD above the header",
     wide_rows_above_header),
    ("workbook: a 64 MiB inline string", huge_inline_string),
    ("workbook: a 16 MiB tag", endless_tag),
    ("workbook: entities in a document type", entity_expansion),
    ("workbook: a part compressed with LZMA", lzma_part),
    ("workbook: 200,000 parts", many_parts),
    ("workbook: a cell beyond column XFD", beyond_column_xfd),
    ("workbook: 100 MB of spaces between rows, written into itself",
     filled_workbook("rows", True)),
    ("workbook: 100 MB of spaces between cells, written into itself",
     filled_workbook("cells", True)),
    ("workbook: 100 MB of spaces after the sheet's data, written into itself",
     filled_workbook("after", True)),
    ("workbook: a 100 MB page header, written into itself", filled_workbook("note", True)),
    ("workbook: 100 MB of CDATA, written into itself", filled_workbook("cdata", True)),
    ("workbook: a 100 MB extension element, written into itself",
     filled_workbook("extension", True)),
    ("workbook: a million comments between rows, written into itself",
     filled_workbook("comments", True)),
    ("workbook: 100 MB of spaces between rows, read", filled_workbook("rows", False)),
    ("workbook: a 100 MB extension element, read", filled_workbook("extension", False)),
    ("workbook: 1,000 rows", thousand_rows),
    ("workbook: 100,000 rows", hundred_thousand_rows),
    ("workbook: on standard input", workbook_on_standard_input),
    ("workbook: through a pipe named as the file", workbook_through_a_pipe),
    ("workbook: a million merged ranges right of the table", many_merged_ranges),
    ("csv: a million blank lines above the header", million_blank_lines),
    ("csv: a million comments above the header", million_comments),
    ("csv: forty 100 kB lines above the header", long_lines_above_header),
    ("csv: a 10 MB line above the header", long_line_above_header),
    ("csv: 9,000 blank lines and comments above the header", blank_lines_within_limit),
]


def run_case(calc, folder, name, make):
    started = time.perf_counter()
    made = make(folder)
    args, stdin, expected = made[:3]
    env = dict(os.environ, **made[3]) if len(made) > 3 else None
    if stdin is None:
        status, out, err, peak = peak_run([calc] + args, env=env)
    elif isinstance(stdin, tuple):  # a pipe, which cat feeds
        with open(stdin[1], "rb") as source:
            feeder = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
            status, out, err, peak = peak_run([calc] + args, feeder.stdout, env)
            feeder.stdout.close()
            feeder.wait()
    else:
        with open(stdin, "rb") as source:
            status, out, err, peak = peak_run([calc] + args, source, env)
    if isinstance(expected, tuple):
        ok = (status == 2 and out == b"" and len(err.splitlines()) == 1 and
              all(w in err for w in expected[1]))
        outcome = "refused: " + err.strip()
    else:
        ok = expected(status, out, err)
        outcome = "read right, exit status %d" % status
    check(name, ok, "exit %d; %s; %r" % (status, err[:300], out[:300]))
    check(name + ": memory", peak is not None and peak < limit_kb,
          "peak resident set %s kB" % peak)
    print("%-66s %6.1f MB %5.1f s  %s" % (name, (peak or 0) / 1024,
                                           time.perf_counter() - started, outcome[:120]))
    return peak


def main():
    global limit_kb
    calc = sys.argv[1]
    if "--sanitized" in sys.argv[2:]:
        limit_kb = SANITIZED_LIMIT_KB
    if not os.access(TIME, os.X_OK):
        print("GNU time (%s, package time) is needed to measure memory" % TIME)
        return 1
    # The meter first: it must see a process that does take 200 MB.
    status, _, _, peak = peak_run([sys.executable, "-c", "b = bytearray(200 << 20)"])
    check("the meter sees 200 MB", status == 0 and peak is not None and peak > limit_kb,
          "peak %s kB" % peak)
    peaks = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, make in CASES:
            peaks[name] = run_case(calc, folder, name, make)
            for entry in os.listdir(folder):
                if entry.endswith((".xlsx", ".csv")):
                    os.remove(os.path.join(folder, entry))
    # Flat: a hundred times the rows, about the same memory (the shared
    # strings grow by the names, 1 MB).
    small, large = peaks["workbook: 1,000 rows"], peaks["workbook: 100,000 rows"]
    check("100,000 rows in about the memory of 1,000", small and large and
          large - small < 8 * 1024, "%s kB against %s kB" % (large, small))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
