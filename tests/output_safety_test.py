#!/usr/bin/env python3
"""kesit-calc's files survive every run and every failure.

An output named with -o is written whole or not at all, in each of its
kinds (.csv, .json, .txt, .xlsx): a run that fails (an input missing or
unusable, a header naming Mg twice, no sections, a workbook whose
compressed sheet breaks off halfway, a file-size limit reached while
writing) leaves the previous file byte for byte, with its permissions, and
no temporary file beside it; a run that succeeds replaces it. An output
that is the input is refused before anything is read, but for a workbook's
results written into the workbook itself. A write that fails
(/dev/full, a closed standard output) is one line on standard error and
exit status 2. The faults are made here: a workbook zipped with Python's
zipfile (the benchmark's writer) and broken in its middle, the limit set
with setrlimit in the child.

A workbook whose results are written into itself is replaced only if no
other program saved it during the run, and not begun while another
program has it open (its lock file beside it). kesit-report, given, keeps
its old sheet through SIGINT, SIGTERM, SIGHUP and a file-size limit.

usage: output_safety_test.py KESIT_CALC [KESIT_REPORT]
"""
import json
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import bench_cli  # noqa: E402

failures = []

FORMATS = [".csv", ".json", ".txt", ".xlsx"]
HEADER = "Kiriş;Fcd;Fyd;Cover;Bw;D;Mg;Mq\n"
# The typical beam of the method's worked example: 20.18 cm2.
TYPICAL = "K1;130;3650;3;30;60;1500;800\n"
# Exactly at the limit set in the child, far below what 20,000 rows make
# in any format (the plain answers alone are 11 bytes a row).
LIMIT = 64 * 1024


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def run(calc, args, data=b"", **kwargs):
    done = subprocess.run([calc] + args, input=data, capture_output=True, **kwargs)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def one_line(err):
    return err.count("\n") == 1 and err.startswith("kesit-calc: ")


def workbook(path, rows, folder):
    """An .xlsx of `rows` typical beams, zipped here as Excel writes one
    (the benchmark's writer)."""
    sections = os.path.join(folder, "sections.txt")
    with open(sections, "w") as f:
        f.write("130;3650;3;30;60;0;0;1500;800;0;0\n" * rows)
    bench_cli.write_workbook(sections, path, rows)
    os.remove(sections)


def damage_halfway(path):
    """Overwrites 64 bytes in the middle of the sheet's deflate stream: the
    rows before it inflate, then the stream breaks."""
    with zipfile.ZipFile(path) as z:
        info = z.getinfo("xl/worksheets/sheet1.xml")
    data = bytearray(open(path, "rb").read())
    at = info.header_offset
    names = int.from_bytes(data[at + 26:at + 28], "little")
    extra = int.from_bytes(data[at + 28:at + 30], "little")
    middle = at + 30 + names + extra + info.compress_size // 2
    data[middle:middle + 64] = b"\xff" * 64
    open(path, "wb").write(bytes(data))


def limited(ignore_signal):
    """A child whose files may not grow past LIMIT bytes; the signal a
    write past it raises ignored (the write then fails with EFBIG) or left
    at its default, which kills."""
    def child():
        resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN if ignore_signal else signal.SIG_DFL)
    return child


def previous(path, ext):
    """An output of an earlier run, in a mode of its own."""
    data = ("answers of an earlier run, kept in %s\n" % ext).encode()
    open(path, "wb").write(data)
    os.chmod(path, 0o640)
    return data


def listing(folder):
    return sorted(os.listdir(folder))


def failed_runs_keep_the_old_output(calc, folder, inputs):
    cases = [
        ("a missing input", lambda t: [os.path.join(folder, "yok.csv"), "-o", t], b"", {},
         ["cannot read", "yok.csv"]),
        ("a header naming Mg twice", lambda t: ["-o", t],
         (HEADER.replace("Mq", "Mg") + TYPICAL).encode(), {}, ["Mg"]),
        ("an empty input", lambda t: ["-o", t], b"", {}, ["no sections in the input"]),
        ("a header without rows", lambda t: ["-o", t], HEADER.encode(), {},
         ["no sections in the input"]),
        ("an .ods", lambda t: [inputs["ods"], "-o", t], b"", {}, [".ods"]),
        ("a workbook broken off halfway", lambda t: [inputs["damaged"], "-o", t], b"", {},
         ["damaged.xlsx"]),
        ("the file-size limit, its signal ignored", lambda t: [inputs["big"], "-o", t], b"",
         {"preexec_fn": limited(True)}, ["cannot write", "TARGET"]),
        ("the file-size limit, its signal at its default", lambda t: [inputs["big"], "-o", t],
         b"", {"preexec_fn": limited(False)}, ["cannot write", "TARGET"]),
    ]
    for ext in FORMATS:
        target = os.path.join(folder, "onceki" + ext)
        old = previous(target, ext)
        before = listing(folder)
        for name, args, data, kwargs, words in cases:
            what = "%s into %s" % (name, ext)
            status, out, err = run(calc, args(target), data, **kwargs)
            words = [w.replace("TARGET", os.path.basename(target)) for w in words]
            check(what + ": exit status 2", status == 2, "%d %s" % (status, err))
            check(what + ": one line says why", one_line(err) and all(w in err for w in words),
                  repr(err))
            check(what + ": the old output byte for byte", open(target, "rb").read() == old,
                  repr(open(target, "rb").read()[:80]))
            check(what + ": its permissions", stat.S_IMODE(os.stat(target).st_mode) == 0o640,
                  oct(os.stat(target).st_mode))
            check(what + ": no temporary file left", listing(folder) == before,
                  repr(sorted(set(listing(folder)) - set(before))))


def output_that_is_the_input_is_refused(calc, folder):
    sheet = os.path.join(folder, "kirisler.csv")
    given = (HEADER + TYPICAL).encode()
    open(sheet, "wb").write(given)
    os.symlink("kirisler.csv", os.path.join(folder, "bag.csv"))
    book = os.path.join(folder, "kirisler.xlsx")
    workbook(book, 3, os.path.dirname(folder))
    book_bytes = open(book, "rb").read()
    for name, args, stdin, stdout, path, words in [
            ("named twice", [sheet, "-o", sheet], None, None, sheet,
             ["the output " + sheet, "the input " + sheet]),
            ("on standard input", ["-o", sheet], sheet, None, sheet,
             ["the output " + sheet, "standard input is read from it"]),
            ("through a symbolic link", [sheet, "-o", os.path.join(folder, "bag.csv")], None,
             None, sheet, ["bag.csv", "the input " + sheet]),
            ("standard output appended to it", [sheet], None, sheet, sheet,
             ["standard output is the input " + sheet])]:
        before = open(path, "rb").read()
        with open(stdin or os.devnull, "rb") as i, open(stdout or os.devnull, "ab") as o:
            done = subprocess.run([calc] + args, stdin=i, stdout=o, stderr=subprocess.PIPE)
        err = done.stderr.decode()
        check("output = input %s: exit status 2" % name, done.returncode == 2,
              "%d %s" % (done.returncode, err))
        check("output = input %s: one line names both" % name,
              one_line(err) and all(w in err for w in words), repr(err))
        check("output = input %s: the input intact" % name, open(path, "rb").read() == before)
    check("the sheet as it was", open(sheet, "rb").read() == given)
    # A workbook's results go into the workbook itself: written whole beside
    # it and renamed over it (tests/workbook_update_test.py has the rest).
    done = subprocess.run([calc, book, "-o", book], capture_output=True)
    with zipfile.ZipFile(book) as z:
        sheet_xml = z.read("xl/worksheets/sheet1.xml")
    check("a workbook as its own output: its results added", done.returncode == 0 and
          sheet_xml.count(b"<v>20.18</v>") == 3 and open(book, "rb").read() != book_bytes,
          done.stderr.decode())
    check("the link still a link", os.path.islink(os.path.join(folder, "bag.csv")))


def failed_writes_exit_2(calc, folder):
    sheet = os.path.join(folder, "yazilamaz.csv")
    open(sheet, "wb").write((HEADER + TYPICAL).encode())
    typical = ["130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"]
    full = open("/dev/full", "wb")
    for args in [typical, ["--format", "json"] + typical, ["--detail"] + typical, [sheet],
                 ["--format", "json", sheet], ["--format", "plain", sheet], ["--help"],
                 ["--version"]]:
        done = subprocess.run([calc] + args, stdout=full, stderr=subprocess.PIPE)
        err = done.stderr.decode()
        check("%s > /dev/full: exit status 2" % " ".join(args[:2]), done.returncode == 2,
              "%d %s" % (done.returncode, err))
        check("%s > /dev/full: one line says it" % " ".join(args[:2]), one_line(err) and
              "cannot write standard output: No space left on device" in err, repr(err))
    full.close()
    for args in [typical, [sheet]]:
        done = subprocess.run([calc] + args, stderr=subprocess.PIPE,
                              preexec_fn=lambda: os.close(1))
        err = done.stderr.decode()
        check("%s with standard output closed" % args[0], done.returncode == 2 and
              one_line(err) and "cannot write standard output" in err,
              "%d %r" % (done.returncode, err))
    for ext in ["", ".csv"]:
        # A device is written as it is, never replaced by a file.
        status, out, err = run(calc, ["-o", "/dev/full" + ext, sheet] if not ext else
                               ["--format", "csv", "-o", "/dev/full", sheet])
        check("-o /dev/full: exit status 2", status == 2, "%d %s" % (status, err))
        check("-o /dev/full: one line says it", one_line(err) and
              "cannot write /dev/full: No space left on device" in err, repr(err))
        check("-o /dev/full: still the device", stat.S_ISCHR(os.stat("/dev/full").st_mode))


def successful_runs_replace(calc, folder):
    sheet = os.path.join(folder, "yeni.csv")
    open(sheet, "wb").write((HEADER + TYPICAL + "K2;130;3650;3;30\n").encode())
    for ext in FORMATS:
        target = os.path.join(folder, "sonuc" + ext)
        previous(target, ext)
        inode = os.stat(target).st_ino
        before = listing(folder)
        status, out, err = run(calc, [sheet, "-o", target])
        check(ext + ": a malformed row is answered, exit status 1", status == 1, err)
        data = open(target, "rb").read()
        if ext == ".xlsx":
            with zipfile.ZipFile(target) as z:
                data = z.read("xl/worksheets/sheet1.xml")
            new = b"<v>20.18</v>" in data and b"expected 8 fields" in data
        elif ext == ".json":
            records = [json.loads(line) for line in data.decode().splitlines()]
            new = (len(records) == 2 and records[0]["Ast_text"] == "20.18" and
                   records[1]["status"] == "error")
        else:
            new = ";20,18;0,00;results;" in data.decode() and "expected 8 fields" in data.decode()
        check(ext + ": the output replaced", new, repr(data[:300]))
        check(ext + ": a new file, renamed over the old", os.stat(target).st_ino != inode)
        check(ext + ": the permissions kept", stat.S_IMODE(os.stat(target).st_mode) == 0o640,
              oct(os.stat(target).st_mode))
        check(ext + ": no temporary file left", listing(folder) == before,
              repr(sorted(set(listing(folder)) - set(before))))
    # A new output gets what a new file gets under the umask (a temporary
    # file is made readable by its owner alone).
    fresh = os.path.join(folder, "taze.csv")
    done = subprocess.run([calc, sheet, "-o", fresh], capture_output=True,
                          preexec_fn=lambda: os.umask(0o022))
    check("a new output, mode 0644 under umask 022", done.returncode == 1 and
          stat.S_IMODE(os.stat(fresh).st_mode) == 0o644, oct(os.stat(fresh).st_mode))
    # Through a symbolic link the file it names is replaced; the link stays.
    named = os.path.join(folder, "gercek.csv")
    previous(named, ".csv")
    link = os.path.join(folder, "kisayol.csv")
    os.symlink("gercek.csv", link)
    status, out, err = run(calc, [sheet, "-o", link])
    check("-o through a link: the link kept", os.path.islink(link) and
          os.readlink(link) == "gercek.csv")
    check("-o through a link: the file it names replaced",
          b";20,18;0,00;results;" in open(named, "rb").read())


def read_only_output_is_refused(calc, folder):
    """A file its user may not write is refused, as writing it in place
    was; renamed over, it would be replaced. Root may write anything: the
    run is then made as nobody."""
    os.chmod(os.path.dirname(folder), 0o755)
    os.chmod(folder, 0o777)
    sheet = os.path.join(folder, "kirisler.csv")
    open(sheet, "wb").write((HEADER + TYPICAL).encode())
    os.chmod(sheet, 0o644)
    target = os.path.join(folder, "salt-okunur.csv")
    old = previous(target, ".csv")
    os.chmod(target, 0o444)
    as_nobody = (lambda: os.setuid(65534)) if os.geteuid() == 0 else None
    program = calc
    if as_nobody:
        # The build may lie in folders only root may enter (a clone in a
        # private temporary folder): nobody runs a copy beside the test's.
        program = os.path.join(os.path.dirname(folder), "kesit-calc")
        shutil.copy(calc, program)
        os.chmod(program, 0o755)
    done = subprocess.run([program, sheet, "-o", target], capture_output=True,
                          preexec_fn=as_nobody)
    err = done.stderr.decode()
    check("a read-only output: exit status 2", done.returncode == 2,
          "%d %s" % (done.returncode, err))
    check("a read-only output: one line says it", one_line(err) and
          "cannot write " + target + ": Permission denied" in err, repr(err))
    check("a read-only output: kept", open(target, "rb").read() == old and
          stat.S_IMODE(os.stat(target).st_mode) == 0o444)
    check("a read-only output: no temporary file", sorted(os.listdir(folder)) ==
          ["kirisler.csv", "salt-okunur.csv"], repr(os.listdir(folder)))


def interrupted_run_leaves_no_temporary(calc, folder):
    for ext in [".csv", ".xlsx"]:
        target = os.path.join(folder, "kesilen" + ext)
        old = previous(target, ext)
        before = listing(folder)
        child = subprocess.Popen([calc, "-o", target], stdin=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        # A header and a row, and the input kept open: kesit-calc waits for
        # more with its temporary file made.
        child.stdin.write((HEADER + TYPICAL).encode())
        child.stdin.flush()
        deadline = time.time() + 20
        while listing(folder) == before and time.time() < deadline:
            time.sleep(0.02)
        made = sorted(set(listing(folder)) - set(before))
        check(ext + ": a temporary file beside the target while running",
              len(made) == 1 and made[0].startswith(".kesilen" + ext + "."), repr(made))
        child.terminate()
        child.stdin.close()
        status = child.wait()
        check(ext + ": terminated by the signal", status == -signal.SIGTERM, str(status))
        check(ext + ": the old output after SIGTERM", open(target, "rb").read() == old)
        check(ext + ": no temporary file after SIGTERM", listing(folder) == before,
              repr(sorted(set(listing(folder)) - set(before))))


def bad_rows_workbook(path, rows):
    """A workbook of `rows` beams whose Mg is "x": each an error line on
    standard error as the run reads it (about 45 bytes each)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import hostile_files_test as hostile
    head = ["Kiriş", "Fcd", "Fyd", "Cover", "Bw", "D", "Mg", "Mq"]
    with open(path, "wb") as f:
        f.write(hostile.xlsx([head] + [["K%d" % i, 130, 3650, 3, 30, 60, "x", 800]
                                       for i in range(rows)]))
    return hostile


def save_during_the_run_is_kept(calc, folder):
    """Results written into the workbook itself, while another program
    saves it. Made deterministic without a sleep: the workbook's 5,000 bad
    rows are 5,000 error lines on standard error, a pipe this test does not
    read; once its first byte has come the run has opened the workbook, and
    it cannot finish before this test has read the 200 kB that fill the
    pipe (64 KiB) several times over. The save is made in between, as
    LibreOffice makes it (a new file renamed over the old), as a program
    writing in place makes it (the same inode, more bytes), and as the
    least a change can be (its modification time a nanosecond later)."""
    book = os.path.join(folder, "kaydedilen.xlsx")
    for how in ["renamed over", "appended to in place", "touched a nanosecond later"]:
        hostile = bad_rows_workbook(book, 5000)
        before = listing(folder)
        child = subprocess.Popen([calc, book, "-o", book], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
        first = child.stderr.read(1)
        if how == "renamed over":
            saved = hostile.xlsx([["Kiriş", "Fcd", "Fyd", "Cover", "Bw", "D", "Mg", "Mq"],
                                  ["KAYIT", 130, 3650, 3, 30, 60, 1500, 800]])
            open(book + ".yeni", "wb").write(saved)
            os.rename(book + ".yeni", book)
        elif how == "appended to in place":
            # The same inode; the zip's directory, read at the start, still
            # finds every part.
            with open(book, "ab") as f:
                f.write(b"\0" * 16)
            saved = open(book, "rb").read()
        else:
            # Nothing but the modification time's nanoseconds.
            info = os.stat(book)
            os.utime(book, ns=(info.st_atime_ns, info.st_mtime_ns + 1))
            saved = open(book, "rb").read()
        saved_time = os.stat(book).st_mtime_ns
        err = (first + child.stderr.read()).decode("utf-8", "replace")
        status = child.wait()
        last = err.splitlines()[-1] if err else ""
        what = "a save during the run, %s" % how
        check(what + ": exit status 2", status == 2, "%d %r" % (status, last))
        check(what + ": said, naming the workbook", last.startswith(
            "kesit-calc: the input " + book + " changed while the run read it"), repr(last))
        check(what + ": the save kept byte for byte", open(book, "rb").read() == saved and
              os.stat(book).st_mtime_ns == saved_time)
        check(what + ": no temporary file left", listing(folder) == before,
              repr(sorted(set(listing(folder)) - set(before))))
    # Unchanged, the same run writes its results into it (exit 1: its
    # rows are errors), named or on standard input (read from a copy of
    # it, compared as the file standard input is).
    for how in ["named", "on standard input"]:
        bad_rows_workbook(book, 3)
        with open(book, "rb") as given:
            done = subprocess.run([calc, book, "-o", book] if how == "named" else
                                  [calc, "-o", book], stdin=given, capture_output=True)
        with zipfile.ZipFile(book) as z:
            sheet_xml = z.read("xl/worksheets/sheet1.xml")
        check("an unchanged workbook %s: its results written into it" % how,
              done.returncode == 1 and sheet_xml.count(b"is not a number") == 3,
              done.stderr.decode()[-300:])


def open_workbook_is_refused(calc, folder):
    """A workbook open in another program, which keeps its lock file
    beside it: its results are not written into it, before anything is
    read; written to another file, they are."""
    book = os.path.join(folder, "acik.xlsx")
    workbook(book, 3, os.path.dirname(folder))
    given = open(book, "rb").read()
    for program, lock in [("LibreOffice", ".~lock.acik.xlsx#"), ("Excel", "~$acik.xlsx")]:
        path = os.path.join(folder, lock)
        open(path, "wb").write(b",user,host,05.01.2027 05:00,file:///home/user/.config;")
        status, out, err = run(calc, [book, "-o", book])
        check("open in %s: exit status 2" % program, status == 2, "%d %s" % (status, err))
        check("open in %s: one line names its lock file" % program, one_line(err) and
              ("the workbook is open in another program: " + path) in err, repr(err))
        check("open in %s: the workbook byte for byte" % program,
              open(book, "rb").read() == given)
        check("open in %s: nothing else written" % program,
              listing(folder) == sorted(["acik.xlsx", lock]), repr(listing(folder)))
        other = os.path.join(folder, "sonuc.xlsx")
        status, out, err = run(calc, [book, "-o", other])
        check("open in %s: written to another file" % program, status == 0 and
              os.path.exists(other), "%d %s" % (status, err))
        os.remove(other)
        os.remove(path)


def closed_messages_pipe_leaves_no_temporary(calc, folder):
    """The reader of the run's messages gone (a pipe closed): the first
    error line raises SIGPIPE, and the run dies of it with its temporary
    file removed and the old output kept."""
    sheet = os.path.join(os.path.dirname(folder), "hatali.csv")
    open(sheet, "wb").write((HEADER + "K1;130;3650;3;30;60;x;800\n" * 20000).encode())
    target = os.path.join(folder, "boru.csv")
    old = previous(target, ".csv")
    before = listing(folder)
    read, write = os.pipe()
    os.close(read)
    done = subprocess.run([calc, sheet, "-o", target], stdout=subprocess.DEVNULL, stderr=write,
                          preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    os.close(write)
    check("messages into a closed pipe: died of SIGPIPE", done.returncode == -signal.SIGPIPE,
          str(done.returncode))
    check("messages into a closed pipe: the old output", open(target, "rb").read() == old)
    check("messages into a closed pipe: no temporary file left", listing(folder) == before,
          repr(sorted(set(listing(folder)) - set(before))))


def report_leaves_no_temporary(report, folder):
    """kesit-report's sheet is written into a temporary file beside it: a
    signal while it is written (the temporary file seen, then the signal
    sent), or the file-size limit, leaves the old sheet and nothing else."""
    sheet = os.path.join(os.path.dirname(folder), "rapor.csv")
    open(sheet, "wb").write((HEADER + TYPICAL * 600).encode())
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    target = os.path.join(folder, "rapor.pdf")
    for sig in [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]:
        old = previous(target, ".pdf")
        before = listing(folder)
        child = subprocess.Popen([report, "-o", target, sheet], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, env=env)
        deadline = time.time() + 60
        while listing(folder) == before and time.time() < deadline and child.poll() is None:
            time.sleep(0.005)
        made = sorted(set(listing(folder)) - set(before))
        child.send_signal(sig)
        status = child.wait()
        name = signal.Signals(sig).name
        check("kesit-report, %s: the temporary file was there" % name,
              len(made) == 1 and made[0].startswith(".rapor.pdf."), repr(made))
        check("kesit-report, %s: died of it" % name, status == -sig, str(status))
        check("kesit-report, %s: the old sheet" % name, open(target, "rb").read() == old)
        check("kesit-report, %s: no temporary file left" % name, listing(folder) == before,
              repr(sorted(set(listing(folder)) - set(before))))
    old = previous(target, ".pdf")
    before = listing(folder)
    done = subprocess.run([report, "-o", target, sheet], capture_output=True, env=env,
                          preexec_fn=limited(False))
    err = done.stderr.decode()
    check("kesit-report past the file-size limit: exit status 2", done.returncode == 2,
          "%d %r" % (done.returncode, err))
    check("kesit-report past the file-size limit: the write error said",
          "cannot write " + target + ": File too large" in err, repr(err))
    check("kesit-report past the file-size limit: the old sheet",
          open(target, "rb").read() == old)
    check("kesit-report past the file-size limit: no temporary file left",
          listing(folder) == before, repr(sorted(set(listing(folder)) - set(before))))


def main():
    calc = sys.argv[1]
    report = sys.argv[2] if len(sys.argv) > 2 else None
    work = tempfile.mkdtemp()
    inputs = {}
    # The inputs live apart from the folder of outputs, whose listing is
    # compared before and after.
    inputs["big"] = os.path.join(work, "buyuk.csv")
    open(inputs["big"], "wb").write((HEADER + TYPICAL * 20000).encode())
    inputs["damaged"] = os.path.join(work, "damaged.xlsx")
    workbook(inputs["damaged"], 20000, work)
    damage_halfway(inputs["damaged"])
    inputs["ods"] = os.path.join(work, "tablo.ods")
    with zipfile.ZipFile(inputs["ods"], "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", "<office:document-content/>")
    # The damaged workbook has rows before the break, as a stream read
    # shows them: otherwise nothing would be written before the failure.
    status, out, err = run(calc, [inputs["damaged"]])
    check("the damaged workbook breaks off after some rows", status == 2 and
          out.count(b"\n") > 1000, "%d rows, %s" % (out.count(b"\n"), err))

    for part in [failed_runs_keep_the_old_output, output_that_is_the_input_is_refused,
                 failed_writes_exit_2, successful_runs_replace, read_only_output_is_refused,
                 interrupted_run_leaves_no_temporary, save_during_the_run_is_kept,
                 open_workbook_is_refused, closed_messages_pipe_leaves_no_temporary,
                 report_leaves_no_temporary]:
        folder = os.path.join(work, part.__name__)
        os.mkdir(folder)
        if part is failed_runs_keep_the_old_output:
            part(calc, folder, inputs)
        elif part is report_leaves_no_temporary:
            if report:
                part(report, folder)
        else:
            part(calc, folder)

    shutil.rmtree(work)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all output safety checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
