#!/usr/bin/env python3
"""Writes a varied table of beams for kesit-calc: rows of a beam adjacent
(left support, span, right support), some beams without a span row or with a
support alone, rows without a location, tees, earthquake and wind moments,
shear forces with and without a capacity shear, a stirrup diameter or legs
given on some rows, and now and then a row that is wrong. For comparing the
outputs of two builds over the same input.

usage: gen_beams.py [COUNT] [SEED] > beams.csv   (default 100000 rows)
"""
import random
import sys

HEAD = ("Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;Vg;Vq;Ve;Vw;Vcap;"
        "ln (m);etriye;kol\n")


def number(rng, value):
    """A value as a table holds it, with a decimal comma now and then."""
    if isinstance(value, float):
        return ("%.1f" % value).replace(".", ",")
    return str(value)


def row(rng, name, place, shape):
    fcd, fyd, cover, bw, d, bt, dt = shape
    capacity = 0.03 * bw * d * d
    support = place in ("sol mesnet", "sağ mesnet", "mesnet")
    mg = round(rng.uniform(0.05, 0.9) * capacity, 1)
    mq = round(mg * rng.uniform(0.1, 0.9), 1)
    me = round(mg * rng.uniform(0, 1.6), 1) if support and rng.random() < 0.7 else 0
    mw = round(mg * rng.uniform(0, 0.8), 1) if rng.random() < 0.15 else 0
    if rng.random() < 0.85:
        vg = round(rng.uniform(0.5, 0.02 * bw * d), 1)
        vq = round(vg * rng.uniform(0.1, 0.8), 1)
        ve = round(vg * rng.uniform(0, 1.2), 1) if me else 0
        vw = round(vg * rng.uniform(0, 0.5), 1) if mw else 0
        vcap = round(vg * rng.uniform(1.5, 4), 1) if support and rng.random() < 0.3 else ""
        shear = [vg, vq, ve, vw, vcap]
    else:
        shear = ["", "", "", "", ""]
    ln = round(rng.uniform(2.5, 9), 2) if not support and rng.random() < 0.8 else ""
    stirrup = rng.choice([8, 10, 12]) if rng.random() < 0.1 else ""
    legs = rng.choice([2, 3, 4]) if rng.random() < 0.1 else ""
    values = [name, place, fcd, fyd, cover, bw, d, bt, dt, mg, mq, me, mw] + shear + [
        ln, stirrup, legs]
    if rng.random() < 0.002:  # a typo an engineer makes
        values[rng.randrange(2, 13)] = rng.choice(["", "abc", "-5", "1.2.3", "0"])
    return ";".join(number(rng, v) for v in values) + "\n"


def shape(rng):
    fcd = rng.choice([130, 160, 170, 200, 250])
    fyd = rng.choice([2200, 3650, 3650, 4350])
    cover = rng.choice([3, 4, 5])
    bw = rng.choice([20, 25, 30, 35, 40, 50])
    d = rng.choice([30, 40, 50, 60, 70, 80, 100])
    if rng.random() < 0.3:
        return (fcd, fyd, cover, bw, d, bw + rng.choice([40, 80, 120]), rng.choice([10, 12, 15]))
    return (fcd, fyd, cover, bw, d, 0, 0)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = sys.stdout
    out.write(HEAD)
    written = 0
    beam = 0
    while written < count:
        beam += 1
        name = "K%d" % beam
        s = shape(rng)
        kind = rng.random()
        if kind < 0.75:
            places = ["sol mesnet", "açıklık", "sağ mesnet"]
        elif kind < 0.85:
            places = ["sol mesnet", "sağ mesnet"]
        elif kind < 0.92:
            places = [rng.choice(["açıklık", "mesnet", ""])]
        else:
            places = ["sol mesnet", "açıklık"]
        for place in places:
            out.write(row(rng, name, place, s))
            written += 1


if __name__ == "__main__":
    main()
