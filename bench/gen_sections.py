#!/usr/bin/env python3
"""Writes lines of realistic beam sections for kesit-calc, one per line:
Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw

usage: gen_sections.py [COUNT] [SEED] > sections.txt   (default 1000000 lines)
"""
import random
import sys


def section(rng):
    fcd = rng.choice([130, 130, 160, 200, 250, 300])
    fyd = rng.choice([2200, 3650, 3650, 4200])
    cover = rng.choice([2.5, 3, 3, 4, 5])
    bw = rng.choice([20, 25, 30, 30, 35, 40, 50])
    d = rng.choice([30, 40, 50, 60, 60, 70, 80, 100])
    if rng.random() < 0.4:
        bt = bw + rng.choice([20, 40, 60, 80, 120])
        dt = rng.choice([8, 10, 12, 15])
    else:
        bt, dt = 0, 0
    # Dead-load moment scaled to the section so that most need only
    # tension steel and some need compression steel too.
    capacity = 0.03 * bw * d * d
    mg = round(rng.uniform(0.1, 0.7) * capacity, 1)
    mq = round(mg * rng.uniform(0.2, 0.8), 1)
    me = round(mg * rng.uniform(0, 1.5), 1) if rng.random() < 0.5 else 0
    mw = round(mg * rng.uniform(0, 0.8), 1) if rng.random() < 0.2 else 0
    return ";".join(str(v) for v in (fcd, fyd, cover, bw, d, bt, dt, mg, mq, me, mw))


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = sys.stdout
    for _ in range(count):
        out.write(section(rng) + "\n")


if __name__ == "__main__":
    main()
