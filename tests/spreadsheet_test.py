#!/usr/bin/env python3
"""kesit-calc on spreadsheet files: headers, names, quoting, delimiters,
decimal marks and units, and the table written back.

The answers expected are those of the method's worked examples (20.18 for
the typical 30 x 60 beam and so on), not the program's own.

usage: spreadsheet_test.py KESIT_CALC DATA_DIR
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def run(calc, args, data):
    done = subprocess.run([calc] + args, input=data, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def table(data, delimiter):
    text = data.decode("utf-8-sig")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter))


def content_rows(rows, delimiter):
    """Rows a reader answers: not blank (only delimiters and spaces) and
    not comments."""
    out = []
    for row in rows:
        joined = delimiter.join(row)
        if not joined.strip(" \t" + delimiter) or joined.lstrip(" \t").startswith("#"):
            continue
        out.append(row)
    return out


def round_trip(calc, path, delimiter, extra=4, args=()):
    """The output is the input's table, rows in order, original fields
    unchanged, with the result columns appended. Returns the rows."""
    data = open(path, "rb").read()
    status, out, err = run(calc, list(args), data)
    name = os.path.basename(path)
    check(name + " exit status", status == 0, "%d: %s" % (status, err))
    given = content_rows(table(data, delimiter), delimiter)
    got = table(out, delimiter)
    check(name + " row count", len(got) == len(given), "%d != %d" % (len(got), len(given)))
    for a, b in zip(given, got):
        check(name + " original fields kept", b[:len(a)] == a, "%r -> %r" % (a, b))
        check(name + " result columns", len(b) == len(given[0]) + extra, repr(b))
    return got


def column(rows, head):
    i = rows[0].index(head)
    return [row[i] for row in rows[1:]]


def main():
    calc, data = sys.argv[1], sys.argv[2]
    path = lambda name: os.path.join(data, name)

    # A Turkish spreadsheet: BOM, ';', decimal commas, CRLF, names, empty
    # rows below; the table comes back byte for byte as expected.
    status, out, err = run(calc, [], open(path("turkish.csv"), "rb").read())
    check("turkish.csv exact output", out == open(path("turkish.expected"), "rb").read(),
          "\n" + out.decode("utf-8", "replace"))
    turkish = round_trip(calc, path("turkish.csv"), ";")

    rows = round_trip(calc, path("export_comma.csv"), ",")
    check("export_comma answers", column(rows, "Ast (cm2)") == ["20.18", "15.42"],
          repr(rows))
    check("export_comma names kept", [r[0] for r in rows[1:]] == ["Aks A-3, kat 1", 'B "12"'])
    check("export_comma written with quotes",
          b'"Aks A-3, kat 1"' in open(path("export_comma.csv"), "rb").read() and
          b'"B ""12""",' in run(calc, [], open(path("export_comma.csv"), "rb").read())[1])

    rows = round_trip(calc, path("paste.tsv"), "\t")
    check("tab-separated answers", column(rows, "Ast (cm2)") == ["20.18", "35.34"], repr(rows))

    rows = round_trip(calc, path("window_captions.csv"), ";")
    check("window captions as header", column(rows, "Ast (cm2)") == ["20,18"], repr(rows))

    rows = round_trip(calc, path("reordered.csv"), ";")
    check("columns in another order", column(rows, "Ast (cm2)") == ["20,18", "79,31"] and
          column(rows, "Asb (cm2)") == ["0,00", "56,05"], repr(rows))

    # MPa, mm and kN*m: the same answers as the same beams in kg/cm2, cm, t*cm.
    metric = round_trip(calc, path("metric_units.csv"), ";")
    for head in ["Ast (cm2)", "Asb (cm2)"]:
        check("metric units give the same " + head, column(turkish, head) == column(metric, head),
              "%r != %r" % (column(turkish, head), column(metric, head)))
    # With the detail, the converted beams get the steel per face and the bars
    # of the same beams in kg/cm2, cm and t*cm (K101: 20.18 at the bottom in
    # 3 bars of 32 mm, as the detail test works out by hand).
    status, out, err = run(calc, ["--detail"], open(path("metric_units.csv"), "rb").read())
    rows = table(out, ";")
    check("metric units --detail", status == 0 and
          column(rows, "bottom bars")[0] == "3\u00d832" and
          column(rows, "bottom (cm2)")[0] == "20,18" and
          column(rows, "bottom bars") == column(table(run(calc, ["--detail"], open(
              path("turkish.csv"), "rb").read())[1], ";"), "bottom bars"), repr(rows[:2]))
    status, out, err = run(calc, ["--format", "json"], open(path("metric_units.csv"), "rb").read())
    first = json.loads(out.splitlines()[0])
    check("converted inputs shown in the program's units",
          first["id"] == "K101" and abs(first["input"]["Fcd"] - 130) < 1e-9 and
          abs(first["input"]["Bw"] - 30) < 1e-12 and abs(first["input"]["Mg"] - 1500) < 1e-9,
          repr(first["input"]))

    # A header that cannot be used: exit 2 before anything is answered.
    for name, data_, words in [
            ("unknown unit", open(path("unknown_unit.csv"), "rb").read(), ["Mg", "kip*ft"]),
            ("unit of the wrong kind", b"Fcd;Fyd;Cover;Bw;D;Mg (cm);Mq\n1;2;3;4;5;6;7\n",
             ["Mg", "cm", "moment"]),
            ("missing columns", b"id;Fcd;Fyd;Bw;D;Mg\nK1;130;3650;30;60;1500\n",
             ["Cover", "Mq"]),
            ("column given twice", b"Fcd;Fyd;Cover;Bw;D;Mg;Mq;mg\n", ["Mg", "twice"])]:
        status, out, err = run(calc, [], data_)
        check(name + ": exit status 2", status == 2, str(status))
        check(name + ": nothing calculated", out == b"", repr(out))
        check(name + ": the message names it", all(w in err for w in words), err)

    # Malformed rows: answered as errors in place, the others still answered.
    # A quote never closed takes the rest of the input into its field (as
    # RFC 4180 reads it), so it stands last here.
    data_ = ("id;Fcd;Fyd;Cover;Bw;D;Mg;Mq\n"
             "K1;130;3650;3;30;60;1500;800\n"
             "K2;130;3650;3;30;60;1500\n"
             "K4;130;3650;3;30;60;6000;4000\n"
             "\"K3;130;3650;3;30;60;1500;800\n").encode()
    status, out, err = run(calc, [], data_)
    rows = table(out, ";")
    check("malformed rows: exit status 1", status == 1, str(status))
    check("malformed rows: every row answered", [r[-2] for r in rows[1:]] ==
          ["results", "error", "results", "error"], repr(rows))
    check("malformed rows: the count", rows[2][-1] ==
          "error: line 3 (K2): expected 8 fields, found 7", repr(rows[2]))
    check("malformed rows: an open quote", rows[4][-1].startswith("error: line 5") and
          "quoted field opened on this line is not closed" in rows[4][-1], repr(rows[4]))
    check("malformed rows: on standard error too", "error: line 3 (K2)" in err, err)
    check("malformed rows: columns stay under their heads", all(len(r) == 12 for r in rows),
          repr(rows))

    # The detail columns, JSON with names, the overrides.
    status, out, err = run(calc, ["--detail"], open(path("turkish.csv"), "rb").read())
    rows = table(out, ";")
    # M/Mr of the typical beam: 3380 / 3859.48 = 0.88 (the detail test's
    # capacity of 3 bars of 32 mm at d = 55.1).
    check("--detail columns", rows[0][-7:] == ["bottom (cm2)", "top (cm2)", "bottom bars",
                                               "top bars", "utilisation", "check",
                                               "warnings"] and
          rows[1][-7:] == ["20,18", "0,00", "3Ø32", "2Ø12", "0,88", "ok",
                           "effective_depth_overstated"], repr(rows[:2]))
    check("--detail without bars to check", rows[2][-7:] ==
          ["79,31", "56,05", "", "7Ø32 (4+3)", "", "no_bars",
           "bars_do_not_fit effective_depth_overstated"], repr(rows[2]))
    # A location column: "Sol mesnet" is a support, "Açıklık" and an empty
    # cell spans; anything else is refused for its row by name.
    data_ = ("Kiriş;Yer;Fcd;Fyd;Cover;Bw;D;Mg;Mq\n"
             "K1;Sol mesnet;170;3724;4;25;50;1000;500\n"
             "K2;AÇIKLIK;170;3724;4;25;50;1000;500\n"
             "K3;;170;3724;4;25;50;1000;500\n"
             "K4;orta;170;3724;4;25;50;1000;500\n").encode()
    status, out, err = run(calc, ["--format", "json"], data_)
    records = [json.loads(line) for line in out.splitlines()]
    check("location column", [r.get("location") for r in records[:3]] ==
          ["support", "span", "span"] and
          records[0]["faces"]["top"]["bars"]["count"] == 2 and
          records[1]["faces"]["bottom"]["in_tension"], repr(records[:3]))
    check("location column: an unknown place is refused by name", status == 1 and
          records[3]["status"] == "error" and "location" in records[3]["message"] and
          '"orta"' in records[3]["message"] and "(K4)" in records[3]["message"],
          repr(records[3]))
    status, out, err = run(calc, ["--format", "json"], open(path("paste.tsv"), "rb").read())
    ids = [json.loads(line)["id"] for line in out.splitlines()]
    check("json with names", ids == ["K201", "K202"], repr(ids))
    # Told the decimal comma, a file of decimal points has its cells with a
    # point refused, naming the cell; its whole numbers read, their results
    # written with the comma, quoted.
    status, out, err = run(calc, ["--decimal-mark", ","],
                           open(path("export_comma.csv"), "rb").read())
    check("decimal comma in a comma-separated file is quoted", b',"15,42","0,00",' in out,
          repr(out))
    check("decimal points in a file told of decimal commas refused", status == 1 and
          'Fcd: cell B2 "130.0" has a decimal point in a file read with decimal commas' in err,
          err)
    # A note column full of commas makes ',' look like the delimiter.
    data_ = b"Fcd;Fyd;Cover;Bw;D;Mg;Mq;Note,p,q,r,s,t,u,v,w\n130;3650;3;30;60;1500;800;x\n"
    status, out, err = run(calc, [], data_)
    check("the header's most frequent delimiter is taken", status == 1, str(status))
    status, out, err = run(calc, ["--delimiter", ";"], data_)
    check("--delimiter overrides", status == 0 and out.endswith(b";x;20,18;0,00;results;\n"),
          repr(out))
    status, out, err = run(calc, ["--format", "csv"], b"130;3650;3;30;60;0;0;1500;800;0;0\n")
    check("a table forced on lines without a header",
          out == b"Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;Ast (cm2);Asb (cm2);status;message\n"
                 b"130;3650;3;30;60;0;0;1500;800;0;0;20,18;0,00;results;\n", repr(out))
    status, out, err = run(calc, ["--format", "plain"], open(path("paste.tsv"), "rb").read())
    check("plain answers for a spreadsheet", out == b"20.18;0.00\n35.34;0.00\n", repr(out))

    strict_numbers_and_encodings(calc, path)
    files_and_options(calc, path)
    shear_forces(calc)

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("all spreadsheet checks passed")
    return 0


def strict_numbers_and_encodings(calc, path):
    # Turkish Excel's plain CSV: Windows-1254, a title and a blank line above
    # the header, thousands separators ("3.650", "6.000"), CRLF, read with
    # --decimal-mark , (without it, refused: "3.650" could be 3,65). The answers
    # are the worked examples' (20.18; 79.31 / 56.05; 36.19 / 12.93), the
    # names and notes come back byte for byte, the title above the header.
    data = open(path("windows1254.csv"), "rb").read()
    # No cell shows that its periods group thousands ("1.234,50"), so one
    # period before three digits could be either: refused, both said.
    status, out, err = run(calc, [], data)
    check("windows-1254: 3.650 refused without the file's mark told", status == 1 and
          'Fyd: cell C4 "3.650" could be 3650 or 3,650' in err and
          'Mq: cell H5 "4.000" could be 4000 or 4,000' in err and
          'Me: cell I6 "4.000" could be 4000 or 4,000' in err, err)
    # Told the decimal comma, the periods can only separate thousands.
    status, out, err = run(calc, ["--decimal-mark", ","], data)
    check("windows-1254: exit status", status == 0, err)
    check("windows-1254: the title and the blank line stay above the header",
          out.startswith(b"Okul binas\xfd A blok\r\n\r\nKiri\xfe;"), repr(out[:60]))
    rows = list(csv.reader(io.StringIO(out.decode("cp1254"), newline=""), delimiter=";"))[2:]
    check("windows-1254: thousands read as thousands",
          [r[-4:-2] for r in rows[1:]] == [["20,18", "0,00"], ["79,31", "56,05"],
                                           ["36,19", "12,93"]], repr(rows))
    given = data.split(b"\r\n")
    check("windows-1254: rows written back byte for byte",
          all(out.split(b"\r\n")[i].startswith(given[i]) for i in range(3, 6)), repr(out))
    status, out, err = run(calc, ["--format", "json"], data)
    first = json.loads(out.splitlines()[0])
    check("windows-1254: names as UTF-8 in JSON", first["id"] == "Kırış K101", repr(first["id"]))
    # Read as UTF-8 when told: "Pas Payı" in Windows-1254 is then no name of
    # a column, as happened before the encoding was detected.
    status, out, err = run(calc, ["--format", "json", "--encoding", "utf-8"], data)
    check("--encoding utf-8 overrides", status == 2 and "missing column Cover" in err, err)

    # Each kind of typo is an error for its row, naming line, beam, column
    # and text; the good row is answered; an empty optional cell is 0.
    status, out, err = run(calc, [], open(path("typos.csv"), "rb").read())
    rows = table(out, ";")
    check("typos: exit status 1", status == 1, str(status))
    check("typos: messages", [r[-1] for r in rows[1:]] == [
        'error: line 2 (K1): Cover: "2,5cm" is not a number',
        'error: line 3 (K2): Mg: "15OO" is not a number',
        'error: line 4 (K3): Fcd: "13O" is not a number',
        'error: line 5 (K4): Mg: "1.5x" is not a number',
        "error: line 6 (K5): Cover: the cell is empty",
        ""], repr(rows))
    check("typos: the good row, empty optional cells 0", rows[6][-4:-1] ==
          ["20,18", "0,00", "results"], repr(rows[6]))
    status, out, err = run(calc, ["--format", "json"], open(path("typos.csv"), "rb").read())
    records = [json.loads(line) for line in out.splitlines()]
    check("typos: JSON says it too", [r["status"] for r in records] ==
          ["error"] * 5 + ["results"] and "15OO" in records[1]["message"], repr(records[:2]))

    # A tab-separated paste: the first number that shows its mark decides it
    # for the file ("1.500,0": a decimal comma), so "1.500" below it is
    # 1500. (Before a cell decides, it is refused: tests/hostile_files_test.py.)
    status, out, err = run(calc, [], open(path("paste_marks.tsv"), "rb").read())
    rows = table(out, "\t")
    check("paste: 1.500,0 is 1500", rows[1][-4:-2] == ["20,18", "0,00"], repr(rows[1]))
    check("paste: 1.500 read with the decimal comma shown above it",
          rows[2][-4:-2] == ["20,18", "0,00"], repr(rows[2]))
    status, out, err = run(calc, ["--decimal-mark", ","],
                           open(path("paste_marks.tsv"), "rb").read())
    check("paste: --decimal-mark , reads 1.500 as 1500",
          table(out, "\t")[2][-4:-2] == ["20,18", "0,00"], repr(out))

    # Running again on its own output replaces the results, never stacks.
    first = run(calc, ["--detail"], open(path("turkish.csv"), "rb").read())[1]
    status, again, err = run(calc, ["--detail"], first)
    check("running again: same table", status == 0 and again == first, repr(again[:200]))
    status, plain, err = run(calc, [], first)
    rows = table(plain, ";")
    check("running again without --detail: the detail columns emptied, not stacked",
          len(rows[0]) == len(table(first, ";")[0]) and rows[1][-7:] == [""] * 7, repr(rows[:2]))

    # A header below a title; aliases b and h, "Kiriş No", units t.m.
    data = ("Proje: Okul;;;;;;;\n15.12.2026;;;;;;;\n"
            "Kiriş No;Fcd;Fyd;Pas;b;h;Mg (t.m);Mq (t.m)\nK1;130;3650;3;30;60;15;8\n").encode()
    status, out, err = run(calc, [], data)
    lines = out.decode().splitlines()
    check("header below a title, aliases and t.m", status == 0 and
          lines[:2] == ["Proje: Okul;;;;;;;", "15.12.2026;;;;;;;"] and
          lines[3].endswith(";20,18;0,00;results;"), repr(lines))
    status, out, err = run(calc, [], b"Proje: Okul\nTarih;Fcd;Mg\n1;2;3\n")
    check("no header in the first 20 lines: one error, exit 2", status == 2 and out == b"" and
          "Fcd, Fyd, Bw and D" in err, err)


def files_and_options(calc, path):
    folder = tempfile.mkdtemp()
    status, out, err = run(calc, [path("turkish.csv")], b"")
    check("a file named", status == 0 and out == open(path("turkish.expected"), "rb").read(),
          err)
    status, out, err = run(calc, ["-"], open(path("turkish.csv"), "rb").read())
    check("- is standard input", status == 0 and out == open(path("turkish.expected"), "rb").read())
    target = os.path.join(folder, "sonuc.json")
    status, out, err = run(calc, [path("turkish.csv"), "-o", target], b"")
    check("-o .json: JSON Lines into the file, options after the file", status == 0 and
          out == b"" and len(open(target).read().splitlines()) == 5, err)
    target = os.path.join(folder, "sonuc.csv")
    status, out, err = run(calc, ["-o", target, "130", "3650", "3", "30", "60", "0", "0", "1500",
                                  "800", "0", "0"], b"")
    check("-o .csv with eleven numbers: a one-row table",
          open(target, "rb").read().endswith(b";1500;800;0;0;20,18;0,00;results;\n"),
          repr(open(target, "rb").read()))
    for name, args, data, words in [
            ("a file that does not exist", [os.path.join(folder, "yok.csv")], b"",
             ["cannot read", "yok.csv", "No such file"]),
            ("a directory", [folder], b"", ["is a directory"]),
            ("an empty input", [], b"", ["no sections in the input"]),
            ("only comments", [], b"# nothing\n\n", ["no sections in the input"]),
            ("a header without rows", [], b"Proje\nFcd;Fyd;Cover;Bw;D;Mg;Mq\n;;;;;;\n",
             ["no sections in the input"]),
            ("an old .xls", [], b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 600,
             [".xls", "save it as .xlsx or as CSV UTF-8"]),
            ("an .ods", [], ods_bytes(), [".ods", "save it as .xlsx or as CSV UTF-8"]),
            ("a negative first number", ["-130", "3650", "3", "30", "60", "0", "0", "1500", "800",
                                         "0", "0"], b"",
             ["unknown option '-130'; put -- before a negative first number"]),
            ("a lone number", ["130"], b"", ["expected eleven numbers, found one"])]:
        status, out, err = run(calc, args, data)
        check(name + ": exit status 2", status == 2, "%d %s" % (status, err))
        check(name + ": one line says it", all(w in err for w in words) and out == b"", err)


def shear_forces(calc):
    """Shear columns in kN beside the typical beam: 98.0665 kN is 10 t,
    49.03325 kN 5 t, 294.1995 kN 30 t (1 kN = 1 / 9.80665 t). Vu1 = 1.4 * 10
    + 1.6 * 5 = 22 t governs without a capacity shear; with Vcap = 30 t, Vd
    is 30 t. An earthquake shear without Vcap leaves the zones unverified."""
    sheet = ("Kiriş;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Vg (kN);Vq [kN];Ve (kN);Vcap (kN)\n"
             "K1;130;3650;3;30;60;1500;800;98,0665;49,03325;0;\n"
             "K2;130;3650;3;30;60;1500;800;;;;\n"
             "K3;130;3650;3;30;60;1500;800;98,0665;49,03325;98,0665;\n"
             "K4;130;3650;3;30;60;1500;800;98,0665;49,03325;98,0665;294,1995\n").encode()
    status, out, err = run(calc, ["--format", "json"], sheet)
    records = [json.loads(line) for line in out.decode().splitlines()]
    check("shear: four answers", status == 0 and len(records) == 4, err)
    if len(records) != 4:
        return
    k1, k2, k3, k4 = (r["shear"] for r in records)
    check("kN read as t", abs(k1["input"]["Vg"] - 10) < 1e-12 and
          abs(k1["Vd"] - 22) < 1e-12 and k1["input"]["Vcap"] is None, repr(k1))
    check("a row with no shear forces has none", k2 is None, repr(k2))
    check("an earthquake shear without Vcap", not k3["ok"] and "capacity_shear_not_given" in
          [w["code"] for w in records[2]["warnings"]], repr(k3))
    check("Vcap raises Vd", abs(k4["Vd"] - 30) < 1e-12 and abs(k4["input"]["Vcap"] - 30) < 1e-12,
          repr(k4))
    check("shear keys", set(k1) >= {"Vu", "Vd", "d", "fctd", "Vcr", "Vc", "Vc_confinement",
                                    "Vmax", "Asw_s_required", "Asw_s_required_confinement",
                                    "Asw_s_min", "Asw", "s_required", "s_required_confinement",
                                    "s_middle", "s_confinement", "confinement_length",
                                    "stirrup", "legs", "ok"}, repr(sorted(k1)))

    status, out, err = run(calc, ["--detail"], sheet)
    rows = table(out, ";")
    stirrups, checks = column(rows, "stirrups"), column(rows, "check")
    check("the stirrups column", rows and re.fullmatch(r"Ø8/\d+ 2h=120, Ø8/\d+", stirrups[0]) and
          stirrups[1] == "", repr(stirrups))
    # Fcd 130 kg/cm2 is below C25's 25 / 1.5 MPa = 169.95 kg/cm2: the rows
    # with an earthquake shear (K3) or a capacity shear (K4) are refused for
    # their concrete too, named after the checks' own failures.
    check("a failing shear in the check column",
          checks == ["ok", "ok", "shear material_below_seismic_minimum",
                     "material_below_seismic_minimum"], repr(checks))
    check("no note with the detail", "note" not in err, err)
    status, out, err = run(calc, [], sheet)
    check("a note without the detail", "stirrups" in err and "--detail" in err, err)

    # The eleven arguments with --shear, and the options' nonsense refused.
    typical = ["130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"]
    status, out, err = run(calc, ["--format", "json", "--shear", "10,5,0,0,30", "--legs", "4",
                                  "--stirrup-steel", "2000"] + typical, b"")
    record = json.loads(out)
    check("--shear", status == 0 and abs(record["shear"]["Vd"] - 30) < 1e-12 and
          record["shear"]["legs"] == 4 and record["shear"]["fywd"] == 2000, out[-400:])
    for args, words in [(["--shear", "10,5"], "four or five numbers"),
                        (["--shear", "10,5,0,x"], "four or five numbers"),
                        (["--legs", "1"], "legs '1'"),
                        (["--legs", "2.5"], "legs '2.5'"),
                        (["--stirrup-steel", "0"], "stirrup steel '0'"),
                        (["--stirrup", "0"], "stirrup diameter '0'")]:
        status, out, err = run(calc, args + typical, b"")
        check("refused: %s" % " ".join(args), status == 2 and words in err and out == b"", err)
    status, out, err = run(calc, ["--shear", "1,2,3,4"], sheet)
    check("--shear with a table", status == 2 and "--shear goes with the eleven numbers" in err,
          err)


def ods_bytes():
    """A zip whose mimetype says OpenDocument spreadsheet."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", "<office:document-content/>")
    return buffer.getvalue()


if __name__ == "__main__":
    sys.exit(main())
