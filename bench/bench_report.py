#!/usr/bin/env python3
"""Time and peak memory (GNU time's maximum resident set) of kesit-report:
whole sheets of 100, 1,000 and 10,000 generated sections (each a page,
after the summary), and the summary alone of 200,000 sections read from a
file and from a pipe (kept in a temporary file to be read again); a table
of 1,000 beams (both supports and the span each, a page per row and per
beam), and the summary of 60,000 located rows each of its own name, every
one held as a beam that may still be completed (the grouping's worst case).

usage: bench_report.py KESIT_REPORT [beams]
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sections  # noqa: E402


def write_sections(path, count):
    rng = random.Random(1)
    with open(path, "w") as f:
        for _ in range(count):
            f.write(gen_sections.section(rng) + "\n")


def write_beams(path, count, named):
    """A table of `count` beams of three rows; `named`: each row a name of
    its own, so no beam is ever completed."""
    header = "Kiriş;Konum;Fcd;Fyd;Pas payı;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)\n"
    rows = (("sol mesnet", 1000, 10), ("açıklık", 1200, 0), ("sağ mesnet", 1400, 12))
    with open(path, "w") as f:
        f.write(header)
        for i in range(count):
            for place, moment, shear in rows:
                name = "K%d %s" % (i, place) if named else "K%d" % i
                forces = "%d;%d" % (shear, shear // 2) if shear else ";"
                f.write("%s;%s;170;3650;5;30;60;%d;%d;1500;%s;5,4\n"
                        % (name, place, moment, moment // 2, forces))


def run(report, arguments, path, pipe, env):
    """Seconds, processor seconds (user and system: what a busy machine
    changes least) and peak resident set in MB of one run on `path` as
    standard input, through a pipe or as the file itself."""
    with open(path, "rb") as f:
        start = time.perf_counter()
        if pipe:
            done = subprocess.run(["/usr/bin/time", "-v", report] + arguments,
                                  input=f.read(), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, env=env)
        else:
            done = subprocess.run(["/usr/bin/time", "-v", report] + arguments, stdin=f,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
    messages = done.stderr.decode(errors="replace")
    if done.returncode != 0:
        raise RuntimeError("kesit-report exited with %d: %s" % (done.returncode, messages))
    def field(name):
        return float(re.search(re.escape(name) + r": ([0-9.]+)", messages).group(1))
    processor = field("User time (seconds)") + field("System time (seconds)")
    return elapsed, processor, field("Maximum resident set size (kbytes)") / 1024


def main():
    report = sys.argv[1]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    cases = [  # sections, options, through a pipe, runs, table of beams
        (100, [], False, 3, None),
        (1000, [], False, 3, None),
        (10000, [], False, 1, None),
        (200000, ["--summary-only"], False, 1, None),
        (200000, ["--summary-only"], True, 1, None),
        (3000, [], False, 1, "beams"),
        (60000, ["--summary-only"], False, 1, "named"),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        pdf = os.path.join(tmp, "sheet.pdf")
        written = {}
        only = sys.argv[2:]  # "beams": those cases alone
        for count, options, pipe, runs, beams in cases:
            if only and not beams:
                continue
            path = written.get((count, beams))
            if path is None:
                path = written[(count, beams)] = os.path.join(tmp, "%d%s.csv" % (count, beams))
                if beams:
                    write_beams(path, count // 3, beams == "named")
                else:
                    write_sections(path, count)
            try:
                results = [run(report, ["-o", pdf] + options, path, pipe, env)
                           for _ in range(runs)]
            except RuntimeError as error:
                print(error)
                return 1
            best = min(seconds for seconds, _, _ in results)
            processor = min(cpu for _, cpu, _ in results)
            peak = max(megabytes for _, _, megabytes in results)
            what = "the summary alone" if options else "the whole sheet"
            if beams:
                what += (" of a table of beams" if beams == "beams"
                         else " of located rows each of its own name")
            source = "a pipe" if pipe else "a file"
            print("kesit-report: %s of %d sections from %s in %.2f s (%.2f s of processor); "
                  "%.1f MB PDF; peak resident set %.1f MB"
                  % (what, count, source, best, processor, os.path.getsize(pdf) / 1e6, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
