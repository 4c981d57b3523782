#!/usr/bin/env python3
"""Compares what two builds of Kesit write, byte for byte: kesit-calc's
outputs (plain, JSON, detail, tables, workbooks' parts, the messages and the
exit status) and the calculation sheet's text, on the repository's fixtures
and on generated sections, under several sets of options.

A change that only moves code (a new layer, a split file) must leave every
one of them as it was: run this with the binaries built before the change
and after it.

usage: compare_outputs.py [--count N] [--sheets N] [--pages DPI] BEFORE AFTER

BEFORE and AFTER are build directories (cli/kesit-calc, report/kesit-report
inside), folders holding kesit-calc and kesit-report, or git revisions,
which are built into a temporary worktree first (kesit-calc and
kesit-report only). Prints one line per kind of output with how many were
compared, then the differences, if any; exits 1 when any differ.
"""
import argparse
import difflib
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import gen_sections  # noqa: E402

# The sheet is dated: the same day for both builds.
EPOCH = "1765756800"

# Options the outputs are compared under. Each set is run on every input
# of its kind.
TEXT_OPTIONS = [
    [],
    ["--format", "json"],
    ["--detail"],
    ["--format", "csv"],
    ["--format", "csv", "--detail"],
    ["--location", "support", "--format", "json"],
    ["--location", "support", "--detail"],
    ["--diameters", "14,16,20", "--dts", "3", "--clear-cover", "30", "--detail"],
    ["--stirrup", "10", "--legs", "4", "--stirrup-steel", "4200", "--format", "json"],
    ["--aggregate", "32", "--decimal-mark", ",", "--format", "csv", "--detail"],
]
ARGUMENT_SECTIONS = [
    "130 3650 3 30 60 0 0 1500 800 0 0",
    "250 4200 4 30 60 0 0 1000 500 2500 0",
    "130 3650 3 30 60 80 12 6000 4000 0 0",
    "130 3650 3 0 0 0 0 0 0 0 0",
    "130 3650 3 30 60 0 0 0 0 0 0",
    "130 3650 30 30 60 0 0 6000 4000 0 0",
    "130,5 3650 3 30 60 0 0 -1500 800 200 100",
    "400 4200 5 25 100 60 10 90000 50000 20000 0",
]
ARGUMENT_OPTIONS = [
    [],
    ["--format", "json"],
    ["--detail"],
    ["--detail", "--location", "support"],
    ["--detail", "--shear", "10,5,0,0"],
    ["--format", "json", "--shear", "10,5,3,1,20"],
    ["--shear", "10,5,3,1"],
    ["--format", "csv", "--detail", "--shear", "60,30,20,0"],
]
SHEET_OPTIONS = [
    [],
    ["--location", "support", "--project", "Deneme Yapısı", "--engineer", "A. Mühendis"],
    ["--summary-only", "--decimal-mark", "."],
]


class Comparison:
    def __init__(self, work):
        self.work = work
        self.counts = {}
        self.bytes = {}
        self.differences = []

    def record(self, kind, name, before, after):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.bytes[kind] = self.bytes.get(kind, 0) + size(after)
        if before != after:
            self.differences.append((kind, name, before, after))


def binaries(where, work, label):
    """kesit-calc and kesit-report of a build directory, a folder of
    binaries, or a revision built here."""
    for calc, report in [("cli/kesit-calc", "report/kesit-report"), ("kesit-calc", "kesit-report")]:
        if os.path.isfile(os.path.join(where, calc)):
            where = os.path.abspath(where)
            return os.path.join(where, calc), os.path.join(where, report)
    tree = os.path.join(work, label + "-tree")
    build = os.path.join(work, label + "-build")
    subprocess.run(["git", "-C", ROOT, "worktree", "add", "--detach", tree, where], check=True,
                   stdout=subprocess.DEVNULL)
    try:
        subprocess.run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                        "-DBUILD_TESTING=OFF", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j2", "--target", "kesit-calc",
                        "kesit-report"], check=True, stdout=subprocess.DEVNULL)
    finally:
        subprocess.run(["git", "-C", ROOT, "worktree", "remove", "--force", tree], check=False)
    return os.path.join(build, "cli/kesit-calc"), os.path.join(build, "report/kesit-report")


def run(command, cwd, stdin=None):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SOURCE_DATE_EPOCH=EPOCH)
    done = subprocess.run(command, cwd=cwd, stdin=stdin, capture_output=True, env=env)
    return done.returncode, done.stdout, done.stderr


def in_own_folder(work, label, name):
    """A fresh folder for one run, so that messages naming files read alike."""
    folder = os.path.join(work, "runs", label)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def workbook_parts(path):
    """Every part of a workbook, by name; the package's dates aside (the
    time it was written)."""
    if not os.path.exists(path):
        return {"(no file)": b""}
    try:
        with zipfile.ZipFile(path) as book:
            parts = {}
            for name in sorted(book.namelist()):
                data = book.read(name)
                if name == "docProps/core.xml":
                    continue
                parts[name] = data
            return parts
    except zipfile.BadZipFile:
        with open(path, "rb") as f:
            return {"(not a zip)": f.read()}


def compare_calc(cmp, tools, inputs, option_sets, kind):
    """Runs both kesit-calc on every input with every option set: standard
    output, standard error and the exit status."""
    for path in inputs:
        for options in option_sets:
            outs = []
            for label, (calc, _) in tools:
                folder = in_own_folder(cmp.work, label, "run")
                shutil.copy(path, os.path.join(folder, os.path.basename(path)))
                outs.append(run([calc] + options + [os.path.basename(path)], folder))
            cmp.record(kind, "%s %s" % (" ".join(options), os.path.relpath(path, ROOT)), *outs)


def compare_workbooks(cmp, tools, inputs, option_sets):
    """kesit-calc -o FILE.xlsx: a new workbook from any input, and a
    workbook's results written into itself."""
    for path in inputs:
        for options in option_sets:
            for into_itself in ([False, True] if path.endswith(".xlsx") else [False]):
                results = []
                for label, (calc, _) in tools:
                    folder = in_own_folder(cmp.work, label, "book")
                    name = os.path.basename(path)
                    shutil.copy(path, os.path.join(folder, name))
                    target = name if into_itself else "sonuc.xlsx"
                    code, out, err = run([calc] + options + [name, "-o", target], folder)
                    results.append((code, out, err, workbook_parts(os.path.join(folder, target))))
                what = "%s %s -o %s" % (" ".join(options), os.path.relpath(path, ROOT),
                                        "itself" if into_itself else "new")
                before, after = results
                cmp.record("workbook run", what, before[:3], after[:3])
                for part in sorted(set(before[3]) | set(after[3])):
                    cmp.record("workbook part", what + " " + part, before[3].get(part),
                               after[3].get(part))


def compare_arguments(cmp, tools):
    for section in ARGUMENT_SECTIONS:
        for options in ARGUMENT_OPTIONS:
            outs = []
            for label, (calc, _) in tools:
                folder = in_own_folder(cmp.work, label, "arguments")
                outs.append(run([calc] + options + ["--"] + section.split(), folder))
            cmp.record("arguments", " ".join(options) + " " + section, *outs)


# With --pages, the sheet's pages are compared as pictures too (what the
# text leaves out: fonts, colours, rules, drawings), rendered at this
# resolution.
PAGE_DPI = None


def sheet_text(report, folder, options, inputs):
    pdf = os.path.join(folder, "sheet.pdf")
    code, out, err = run([report, "-o", "sheet.pdf"] + options + inputs, folder)
    text = b""
    pages = b""
    if os.path.exists(pdf):
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True).stdout
        if PAGE_DPI:
            subprocess.run(["pdftoppm", "-r", str(PAGE_DPI), "-png", pdf,
                            os.path.join(folder, "page")], check=True)
            for name in sorted(n for n in os.listdir(folder) if n.startswith("page")):
                with open(os.path.join(folder, name), "rb") as f:
                    pages += hashlib.sha256(f.read()).digest()
    return code, out, err, text, pages


def compare_sheets(cmp, tools, inputs):
    for path in inputs:
        for options in SHEET_OPTIONS:
            outs = []
            for label, (_, report) in tools:
                folder = in_own_folder(cmp.work, label, "sheet")
                shutil.copy(path, os.path.join(folder, os.path.basename(path)))
                outs.append(sheet_text(report, folder, options, [os.path.basename(path)]))
            cmp.record("sheet", "%s %s" % (" ".join(options), os.path.relpath(path, ROOT)), *outs)
    for section in ARGUMENT_SECTIONS[:4]:
        for options in [[], ["--shear", "10,5,3,1"], ["--location", "support", "--shear",
                                                      "60,30,20,0,80"]]:
            outs = []
            for label, (_, report) in tools:
                folder = in_own_folder(cmp.work, label, "sheet")
                outs.append(sheet_text(report, folder, options + ["--"], section.split()))
            cmp.record("sheet", " ".join(options) + " " + section, *outs)


def generated_inputs(work, count, sheets):
    """Generated sections: lines of eleven fields, a Turkish table with
    names, locations and shear forces, and a small one for the sheet."""
    rng = random.Random(1)
    lines = [gen_sections.section(rng) for _ in range(count)]
    plain = os.path.join(work, "generated.txt")
    with open(plain, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    table = os.path.join(work, "generated_table.csv")
    shear_rng = random.Random(2)
    with open(table, "w", encoding="utf-8") as f:
        f.write("Kiriş;Konum;Fcd;Fyd;Pas Payı;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;Vg (kN);Vq;Ve;Vw;Vcap\n")
        for number, line in enumerate(lines[: count // 5], start=1):
            location = shear_rng.choice(["açıklık", "mesnet", ""])
            vg = round(shear_rng.uniform(10, 300), 1)
            shear = [vg, round(vg * shear_rng.uniform(0.2, 0.8), 1),
                     round(vg * shear_rng.uniform(0, 1.2), 1) if shear_rng.random() < 0.5 else 0,
                     0, round(vg * 1.5, 1) if shear_rng.random() < 0.3 else ""]
            if shear_rng.random() < 0.2:
                shear = ["", "", "", "", ""]
            f.write("K%d;%s;%s;%s\n" % (number, location, line.replace(".", ","),
                                        ";".join(str(v).replace(".", ",") for v in shear)))
    small = os.path.join(work, "generated_sheet.csv")
    with open(table, encoding="utf-8") as f, open(small, "w", encoding="utf-8") as out:
        for _ in range(sheets + 1):
            out.write(f.readline())
    # Beams: rows of a name and its locations, worked out together.
    beams = os.path.join(work, "generated_beams.csv")
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "gen_beams.py"),
                    str(count // 5), "3"], stdout=open(beams, "w"), check=True)
    small_beams = os.path.join(work, "generated_beam_sheet.csv")
    with open(beams, encoding="utf-8") as f, open(small_beams, "w", encoding="utf-8") as out:
        for _ in range(sheets // 4 + 1):
            out.write(f.readline())
    return plain, table, small, beams, small_beams


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--count", type=int, default=100000, help="generated sections")
    parser.add_argument("--sheets", type=int, default=200, help="generated sections on a sheet")
    parser.add_argument("--pages", type=int, metavar="DPI",
                        help="also compare the sheets' pages as pictures at DPI")
    args = parser.parse_args()
    global PAGE_DPI
    PAGE_DPI = args.pages
    work = tempfile.mkdtemp(prefix="kesit-compare-")
    try:
        tools = [("before", binaries(args.before, work, "before")),
                 ("after", binaries(args.after, work, "after"))]
        cmp = Comparison(work)
        data = os.path.join(ROOT, "tests", "data")
        fixtures = [os.path.join(data, "sections.txt")]
        for folder in [os.path.join(data, "spreadsheets"),
                       os.path.join(ROOT, "fuzz", "corpus", "spreadsheet"),
                       os.path.join(ROOT, "fuzz", "corpus", "workbook")]:
            fixtures += sorted(os.path.join(folder, name) for name in os.listdir(folder)
                               if not name.endswith(".expected"))
        plain, table, small, beams, small_beams = generated_inputs(work, args.count,
                                                                   args.sheets)

        compare_arguments(cmp, tools)
        compare_calc(cmp, tools, fixtures, TEXT_OPTIONS, "fixture")
        compare_calc(cmp, tools, [plain, table, beams], TEXT_OPTIONS[:5], "generated")
        book_options = [[], ["--detail"], ["--detail", "--location", "support"]]
        compare_workbooks(cmp, tools, [f for f in fixtures if not f.endswith(".txt")] + [small],
                          book_options)
        compare_sheets(cmp, tools, [os.path.join(data, "sections.txt"),
                                    os.path.join(ROOT, "fuzz/corpus/spreadsheet/shear.csv"),
                                    os.path.join(ROOT, "fuzz/corpus/spreadsheet/locations.csv"),
                                    os.path.join(data, "spreadsheets/project.csv"),
                                    os.path.join(data, "spreadsheets/metric_units.csv"),
                                    os.path.join(ROOT,
                                                 "fuzz/corpus/workbook/notes_and_number_head.xlsx"),
                                    os.path.join(data, "spreadsheets/beam.csv"),
                                    small, small_beams])

        total = 0
        for kind, count in cmp.counts.items():
            print("%-14s %6d compared, %11d bytes" % (kind, count, cmp.bytes[kind]))
            total += count
        print("%-14s %6d compared, %d differ" % ("all", total, len(cmp.differences)))
        for kind, name, before, after in cmp.differences[:20]:
            print("\nDIFFERS (%s): %s" % (kind, name))
            show(before, after)
        return 1 if cmp.differences else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def size(result):
    """Bytes of what a run gave: its outputs, messages and files."""
    if isinstance(result, (bytes, bytearray)):
        return len(result)
    if isinstance(result, (tuple, list)):
        return sum(size(part) for part in result)
    if isinstance(result, dict):
        return sum(size(part) for part in result.values())
    return 0


def show(before, after):
    """The first lines that differ, of each part of a result."""
    if not isinstance(before, tuple):
        before, after = (before,), (after,)
    for b, a in zip(before, after):
        if b == a:
            continue
        if isinstance(b, int) or isinstance(a, int) or b is None or a is None:
            print("  %r -> %r" % (b, a))
            continue
        diff = difflib.unified_diff(b.decode("utf-8", "replace").splitlines(),
                                    a.decode("utf-8", "replace").splitlines(), "before", "after",
                                    lineterm="", n=1)
        for i, line in enumerate(diff):
            if i > 30:
                print("  ...")
                break
            print("  " + line)


if __name__ == "__main__":
    sys.exit(main())
