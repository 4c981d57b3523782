#!/usr/bin/env python3
"""Time and peak memory of kesit-report for 100 and 1,000 generated
sections (each a page, after the summary).

usage: bench_report.py KESIT_REPORT
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sections  # noqa: E402


def main():
    report = sys.argv[1]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as tmp:
        for count in [100, 1000]:
            path = os.path.join(tmp, "sections.txt")
            rng = random.Random(1)
            with open(path, "w") as f:
                for _ in range(count):
                    f.write(gen_sections.section(rng) + "\n")
            pdf = os.path.join(tmp, "sheet.pdf")
            best, peak = None, 0
            for _ in range(3):
                with open(path, "rb") as f:
                    start = time.perf_counter()
                    done = subprocess.run(["/usr/bin/time", "-f", "%M", report, "-o", pdf],
                                          stdin=f, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.PIPE, text=True, env=env)
                    elapsed = time.perf_counter() - start
                if done.returncode != 0:
                    print("kesit-report exited with %d: %s" % (done.returncode, done.stderr))
                    return 1
                best = elapsed if best is None else min(best, elapsed)
                peak = max(peak, int(done.stderr.split()[-1]))
            print("kesit-report: %d sections in %.2f s; %.1f MB PDF; peak resident set %.1f MB"
                  % (count, best, os.path.getsize(pdf) / 1e6, peak / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
