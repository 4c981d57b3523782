#!/usr/bin/env python3
"""Window start-up: process start to the window first painted, on Qt's
offscreen platform, and the peak resident set at that moment.

usage: bench_window.py KESIT_WINDOW_STARTUP [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    times, peaks = [], []
    for _ in range(runs):
        start = time.perf_counter()
        with subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              env=env, text=True) as proc:
            line = proc.stdout.readline()
            elapsed = time.perf_counter() - start
            proc.wait(timeout=30)
        if not line.startswith("shown"):
            print("the window did not report being shown")
            return 1
        times.append(elapsed)
        peaks.append(int(line.split()[1]))
    print("window start-up (offscreen): median %.1f ms, fastest %.1f ms over %d runs; "
          "peak resident set %.1f MB"
          % (statistics.median(times) * 1000, min(times) * 1000, runs, max(peaks) / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
