#!/usr/bin/env python3
"""Time and peak memory (GNU time's maximum resident set) of kesit-report:
whole sheets of 100, 1,000 and 10,000 generated sections (each a page,
after the summary), and the summary alone of 200,000 sections read from a
file and from a pipe (kept in a temporary file to be read again).

usage: bench_report.py KESIT_REPORT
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
    cases = [  # sections, options, through a pipe, runs
        (100, [], False, 3),
        (1000, [], False, 3),
        (10000, [], False, 1),
        (200000, ["--summary-only"], False, 1),
        (200000, ["--summary-only"], True, 1),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        pdf = os.path.join(tmp, "sheet.pdf")
        written = {}
        for count, options, pipe, runs in cases:
            path = written.get(count)
            if path is None:
                path = written[count] = os.path.join(tmp, "%d.txt" % count)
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
            source = "a pipe" if pipe else "a file"
            print("kesit-report: %s of %d sections from %s in %.2f s (%.2f s of processor); "
                  "%.1f MB PDF; peak resident set %.1f MB"
                  % (what, count, source, best, processor, os.path.getsize(pdf) / 1e6, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
