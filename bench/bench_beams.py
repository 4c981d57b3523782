#!/usr/bin/env python3
"""Rows per second and peak memory of kesit-calc --format json over a table
of beams: each beam's left support, span and right support next to each
other, ln on the span row. Run for a tenth of the beams and for all of
them: with the rows of each beam adjacent the peak memory must stay flat.

usage: bench_beams.py KESIT_CALC [BEAMS]
"""
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_cli import measure  # noqa: E402


def write_table(path, beams):
    rng = random.Random(1)
    with open(path, "w") as f:
        f.write("Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)\n")
        for b in range(beams):
            bw, d = rng.choice([25, 30, 35]), rng.choice([50, 60, 70])
            for place, me in (("sol mesnet", 1), ("açıklık", 0), ("sağ mesnet", 1)):
                mg = rng.randint(600, 2000)
                f.write("K%d;%s;170;3650;5;%d;%d;%d;%d;%d;%s;%s;%s\n" % (
                    b, place, bw, d, mg, mg // 2, mg * me,
                    rng.randint(5, 20) if me else "", rng.randint(2, 8) if me else "",
                    "5,4" if not me else ""))


def main():
    calc = sys.argv[1]
    beams = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    with tempfile.TemporaryDirectory() as tmp:
        for count in (beams // 10, beams):
            path = os.path.join(tmp, "beams%d.csv" % count)
            write_table(path, count)
            if measure(calc, ["--format", "json"], path, 3 * count,
                       "--format json, %d beams of three adjacent rows" % count):
                return 1
        # The same on one thread: what the processors beyond one add.
        if measure(calc, ["--format", "json", "--threads", "1"], path, 3 * beams,
                   "--format json --threads 1, %d beams" % beams):
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
