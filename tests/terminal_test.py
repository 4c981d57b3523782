#!/usr/bin/env python3
"""kesit-calc at a terminal: each answer must show as soon as its line is
entered, while standard input is still open.

usage: terminal_test.py KESIT_CALC
"""
import os
import pty
import select
import subprocess
import sys

LINES = [(b"130;3650;3;30;60;0;0;1500;800;0;0\n", b"20.18;0.00"),
         (b"130;3650;3;30;60;0;0;6000;4000;0;0\n", b"79.31;56.05")]


def read_answer(fd, expected, seconds=10):
    seen = b""
    while expected not in seen:
        ready, _, _ = select.select([fd], [], [], seconds)
        if not ready:
            return seen
        seen += os.read(fd, 4096)
    return seen


def main():
    master, slave = pty.openpty()
    calc = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=slave)
    os.close(slave)
    failures = 0
    for line, expected in LINES:
        calc.stdin.write(line)
        calc.stdin.flush()
        seen = read_answer(master, expected)
        if expected not in seen:
            print("FAIL: no answer %r at the terminal while input is open; saw %r"
                  % (expected, seen))
            failures += 1
    calc.stdin.close()
    calc.wait(timeout=10)
    os.close(master)
    if failures:
        return 1
    print("answers appeared line by line at the terminal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
