#!/usr/bin/env python3
"""kesit-calc --format json against the independent transcription of the
design and its detail (reference_detail.py): thousands of sections, at
spans and at supports, with the default layout and others, every key
compared, numbers bit for bit where the formulas are closed and to 1e-9
(relative) where the neutral axis is solved (c, Mr and what follows from
them). The JSON is read with Python's own parser, so every line must also
be valid JSON.

usage: detail_differential_test.py KESIT_CALC [COUNT] [--mutate RULE | --mutations | --as-today]

  --mutate RULE  the transcription with one rule switched off (RULE one of
                 reference_detail.RULES): the comparison must then fail.
  --mutations    every rule switched off in turn: passes when the plain
                 comparison passes and each switched-off rule both changes
                 some record of the transcription and gives mismatches.
  --as-today     every rule of the envelope and shear change switched off,
                 the rows' stirrup and legs columns ignored and the keys the
                 change added set aside: the comparison the program passed
                 before it followed them.
"""
import copy
import json
import math
import os
import random
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential_test  # noqa: E402  (the section generator)
import reference_design  # noqa: E402
import reference_detail  # noqa: E402

FAULT_MESSAGES = {
    "invalid": "Invalid floating point operation.",
    "divzero": "Floating point division by zero.",
    "overflow": "Floating point overflow.",
    "notconverged": "Calculation did not converge.",
}
# Worked situations first (also the rows of the C++ table), then the
# generated ones.
WORKED = [
    "130 3650 3 30 60 0 0 1500 800 0 0",
    "130 3650 3 30 60 0 0 6000 4000 0 0",
    "130 3650 8 30 40 0 0 4000 2000 0 0",
    "130 3650 3 30 60 100 12 3000 1500 0 0",
    "130 3650 3 20 60 40 8 2000 0 0 0",
    "130 3650 3 30 60 60 8 6000 3000 0 0",
    "250 4200 4 30 60 0 0 1000 500 2500 0",
    "130 3650 3 30 60 0 0 100 0 0 0",
    "130 3650 3 8 60 0 0 100 0 0 0",
    "130 3650 -1 30 60 0 0 1500 800 0 0",
    "130 3650 3 30 60 0 0 -1000 0 0 0",
    "130 3650 3 30 60 0 0 -1000 0 -1000 -1000",
    "130 3650 3 30 60 30 10 1500 800 0 0",
    "130 3650 3 30 60 100 70 1500 800 0 0",
    "350 3650 3 30 60 0 0 1500 800 0 0",
    "130 3650 3 10 20 0 0 50000 0 0 0",
    # Every combination per face: the top of a span governed by Mu1 beyond
    # the reversal (14.71 cm2 against 1730 t.cm's 8.87), the bottom by a
    # negative Me's Mu5 = 5350 beyond Md = 3380, a T section's flange pass
    # under a negative Mw.
    "250 3650 4 30 60 0 0 300 -2000 2000 0",
    "250 3650 4 30 60 0 0 1500 800 -4000 0",
    "250 3650 4 30 60 100 12 1500 800 0 -2500",
    # Extra passes that end badly: compression steel on a depth inside the
    # cover (a fault; the method's singly reinforced pass stands), and
    # negative compression steel from weak steel: no faces either way.
    "250 3650 35 30 60 0 0 500 0 -2000 0",
    "250 100 35 30 60 0 0 0 0 -8000 1000",
]

# Command lines worked by hand, each run as its own kesit-calc: the options
# (as typed) and the eleven numbers.
WORKED_COMMANDS = [
    "--detail -- 250 3650 4 30 60 0 0 300 -2000 2000 0",
    "-- 250 3650 4 30 60 0 0 1500 800 -4000 0",
    "--location support --stirrup 12 --legs 4 --shear 20,10,60,0,126 "
    "272 3650 4 40 60 0 0 2000 1000 3000 0",
    # TS500's 131.4 t would take Vd 126 t; the same section at a support
    # without the earthquake is not seismic and does.
    "--location support --stirrup 12 --legs 4 --shear 20,10,0,0 "
    "272 3650 4 40 60 0 0 2000 1000 0 0",
    # Vcap 27 t over Vg + Vq = 9 t: E = 18 t > 13.5 t, no concrete in the
    # zones; Vcap 17 t: E = 8 t < 8.5 t, the concrete counts.
    "--shear 6,3,0,0,27 250 3650 4 30 60 0 0 1000 500 2500 0",
    "--shear 6,3,0,0,17 250 3650 4 30 60 0 0 1000 500 2500 0",
    # An earthquake moment without Vcap; the same without Me.
    "--shear 6,3,0,0 250 3650 4 30 60 0 0 1000 500 2500 0",
    "--shear 6,3,0,0 250 3650 4 30 60 0 0 1000 500 0 0",
    "--clear-cover 20 250 3650 4 30 60 0 0 1000 500 2500 0",
    "--clear-cover 25 250 3650 4 30 60 0 0 1000 500 2500 0",
    # Stirrups chosen: Vd 60 t, Ø8 with two legs too dense, Ø10 with two
    # chosen; Vd 80 t, Ø12 with two before Ø8 with four; the legs given;
    # the diameter given; Vd 124 t, too much for the section: the first
    # candidate; a 90 cm web, four legs at least.
    "--shear 30,11.25,0,0 250 3650 4 30 60 0 0 4000 2000 0 0",
    "--shear 40,15,0,0 250 3650 4 30 60 0 0 4000 2000 0 0",
    "--legs 3 --shear 30,11.25,0,0 250 3650 4 30 60 0 0 4000 2000 0 0",
    "--stirrup 8 --shear 30,11.25,0,0 250 3650 4 30 60 0 0 4000 2000 0 0",
    "--shear 60,25,0,0 250 3650 4 30 60 0 0 4000 2000 0 0",
    "--shear 20,10,0,0 250 3650 4 90 60 0 0 6000 3000 0 0",
    # A support under DTS 3 whose top takes 10Ø22 (Mu1 = 6220 t.cm needs
    # 36.06 cm2): its bottom 0.3 x 38.01 = 11.40 cm2, 3Ø22.
    "--location support --dts 3 --diameters 22 250 3650 5 40 60 0 0 3300 1000 0 0",
]


# Keys the program works out from the neutral axis, which it solves in
# closed form and the transcription by bisection.
SOLVED = {"c", "Mr", "utilisation", "eps_s"}
# Keys the envelope and shear change added, set aside with --as-today.
ADDED = {"passes": {"face", "combination"}, "checks": {"combination"},
         "shear": {"Vmax_TS500", "Vmax_TBDY", "Vmax_limit", "earthquake_shear",
                   "stirrup_chosen"}}


def same(a, b, path="record"):
    """Equal structure, strings and booleans; numbers bit for bit, but for
    the solved ones, which agree to 1e-9."""
    if isinstance(a, bool) or isinstance(b, bool):
        return [] if a is b else ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        fa, fb = float(a), float(b)
        if path.rsplit(".", 1)[-1] in SOLVED:
            if abs(fa - fb) <= 1e-9 * max(abs(fa), abs(fb)):
                return []
            return ["%s: %r != %r" % (path, a, b)]
        if struct.pack("<d", fa) == struct.pack("<d", fb) or (fa == 0 and fb == 0 and
                                                                math.copysign(1, fa) ==
                                                                math.copysign(1, fb)):
            return []
        return ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, dict) and isinstance(b, dict):
        if set(a) != set(b):
            return ["%s: keys %s != %s" % (path, sorted(a), sorted(b))]
        out = []
        for k in a:
            out += same(a[k], b[k], path + "." + k)
        return out
    if isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            return ["%s: %d items != %d" % (path, len(a), len(b))]
        out = []
        for i, (x, y) in enumerate(zip(a, b)):
            out += same(x, y, "%s[%d]" % (path, i))
        return out
    return [] if a == b else ["%s: %r != %r" % (path, a, b)]


def expected(line_number, values, location, layout, name=None, shear=None, signs="magnitudes",
             texts=None, concrete=None, steel=None):
    refusal = reference_detail.sign_refusal(texts or [repr(v) for v in values], values, location,
                                            signs)
    if refusal is not None:
        # Answered as an unreadable row: its error, nothing designed.
        where = "line %d" % line_number + (" (%s)" % name if name is not None else "")
        return {"line": line_number, "id": name, "status": "error",
                "message": "error: %s: %s" % (where, refusal)}, []
    want = reference_detail.detail(values, location, layout, shear, concrete, steel, signs)
    record = {"line": line_number, "id": name, "status": want["status"],
              "input": {k: float(v) for k, v in want["input"].items()},
              # The classes the strengths came from, else null.
              "concrete": concrete, "steel": steel,
              "location": location}
    codes = want["warnings"]
    if want["status"] == "fault":
        record["message"] = FAULT_MESSAGES[want["fault"]]
    elif want["status"] == "data_error":
        record["message"] = "Datada Hata Var"
    else:
        record["message"] = None
        for key in ["Ast", "Asb", "K1", "K1_source", "RhoB", "RhoMax", "Deff", "Mu", "Md", "Mneg",
                    "passes", "rho_min", "As_min", "layout", "faces", "support_ratio", "checks", "shear"]:
            record[key] = want[key]
    return record, codes


KILONEWTONS_PER_TONNE = 9.80665


def shear_forces(rng, values):
    """Shear forces for a row, in t (Vq in kN as the table gives it): none
    for a quarter of the rows; the earthquake's share and the capacity
    shear varied so that every branch is met."""
    if rng.random() < 0.25:
        return None, ["", "", "", "", ""]
    bw, d = abs(values[3]), abs(values[4])
    scale = min(bw * d, 1e6) * rng.choice([0.002, 0.01, 0.02, 0.05, 0.2])
    vg = round(rng.uniform(-0.1, 1) * scale, 2)
    vq_kn = round(rng.uniform(0, 0.8) * scale * KILONEWTONS_PER_TONNE, 2)
    ve = round(rng.uniform(0, 3) * scale, 2) if rng.random() < 0.5 else 0.0
    vw = round(rng.uniform(0, 0.5) * scale, 2) if rng.random() < 0.2 else 0.0
    vcap = round(rng.uniform(0.5, 3) * scale, 2) if rng.random() < 0.4 else None
    # Shears as an analysis signs them: the gravity loads' at the right
    # face negative, the earthquake's and the wind's either way.
    if rng.random() < 0.3:
        vg, vq_kn = -vg, -vq_kn
    if rng.random() < 0.3:
        ve, vw = -ve, -vw
    shear = {"Vg": vg, "Vq": vq_kn * 1 / KILONEWTONS_PER_TONNE, "Ve": ve, "Vw": vw, "Vcap": vcap}
    cells = [repr(vg), repr(vq_kn), repr(ve), repr(vw), "" if vcap is None else repr(vcap)]
    return shear, cells


def seismic_shear_forces(rng, values):
    """Shear forces that reach what the envelope and shear change decides:
    the design shear near the limits of strong concrete (TBDY's below
    TS500's above Fcd 228 or so: some rows between them), a capacity shear
    whose excess over the gravity shear is or is not half the design shear,
    an earthquake moment with no earthquake shear, Vd high enough for Ø8
    with two legs to be too dense. Forces in t; the rest as
    shear_forces."""
    kind = rng.random()
    if kind < 0.4:
        return shear_forces(rng, values)
    fcd, bw, depth = values[0], abs(values[3]), abs(values[4])
    d = max(depth - 5, 1.0)
    ts500 = 0.22 * fcd * bw * d / 1000
    vg = round(rng.uniform(0, 0.3) * ts500, 2)
    vq = round(rng.uniform(0, 0.2) * ts500, 2)
    if kind < 0.7:
        # Near the limits: the capacity shear between 0.85 and 1.05 of TS500's.
        vcap = round(rng.uniform(0.85, 1.05) * ts500, 2)
        ve = round(rng.uniform(0, 0.5) * vcap, 2) if rng.random() < 0.5 else 0.0
    elif kind < 0.85:
        # The earthquake's share about half the design shear.
        vcap = round((vg + vq) * rng.uniform(1.5, 2.5) + 0.01, 2)
        ve = 0.0
    else:
        # Earthquake moment, no earthquake shear, Vd up to 70 % of TS500's.
        vcap = None
        ve = 0.0
        vg = round(rng.uniform(0.1, 0.45) * ts500, 2)
    vq_kn = vq * KILONEWTONS_PER_TONNE
    shear = {"Vg": vg, "Vq": vq_kn * 1 / KILONEWTONS_PER_TONNE, "Ve": ve, "Vw": 0.0, "Vcap": vcap}
    cells = [repr(vg), repr(vq_kn), repr(ve), "0", "" if vcap is None else repr(vcap)]
    return shear, cells


def envelope_sections(count):
    """Sections where combinations the method leaves aside govern a face:
    negative gravity moments (a span's hogging, a support's signs wrong),
    earthquake and wind that reverse the moment, Me and Mw entered
    negative; rectangles and T sections; strong concrete among the rest."""
    rng = random.Random(20260101)
    for _ in range(count):
        fcd = rng.choice([160, 200, 250, 272, 300, 330, round(rng.uniform(250, 330), 1)])
        fyd = rng.choice([3650, 4200])
        cover = rng.choice([3, 4, 5, 6])
        bw = rng.choice([25, 30, 35, 40, 50])
        depth = rng.choice([40, 50, 60, 70, 80])
        bt, dt = 0, 0
        if rng.random() < 0.4:
            bt = round(bw * rng.uniform(1.5, 4), 1)
            dt = rng.choice([8, 10, 12, 15])
        # Moments up to about twice what the web takes singly reinforced.
        scale = fcd / 1000 * bw * (depth - cover) ** 2 * rng.uniform(0.02, 0.5)
        mg = round(rng.uniform(-1, 1) * scale, 1)
        mq = round(rng.uniform(-0.6, 0.6) * scale, 1)
        me = round(rng.uniform(-2, 2) * scale, 1) if rng.random() < 0.7 else 0
        mw = round(rng.uniform(-1.5, 1.5) * scale, 1) if rng.random() < 0.4 else 0
        values = [fcd, fyd, cover, bw, depth, bt, dt, mg, mq, me, mw]
        yield " ".join(repr(float(v)) for v in values)


def tolerance_sections(count):
    """Supports whose top needs about ten bars of Ø22 (34.2 to 38.0 cm2),
    so that under DTS 3 their bottom share is 0.3 x 10 bars."""
    rng = random.Random(20260102)
    for _ in range(count):
        bw = rng.choice([30, 40])
        values = [rng.choice([250, 300]), 3650, 5, bw, 60, 0, 0,
                  round(rng.uniform(2300, 3600), 1), round(rng.uniform(600, 1200), 1), 0, 0]
        yield " ".join(repr(float(v)) for v in values)


def stirrup_cells(rng):
    """A row's stirrup and legs: both given, one, or neither."""
    kind = rng.random()
    stirrup = str(rng.choice([8, 10, 12, 14])) if kind < 0.5 else ""
    legs = str(rng.choice([2, 3, 4, 6])) if 0.25 <= kind < 0.75 else ""
    return stirrup, legs


class Case:
    """One section of one kesit-calc run, and what the transcription is
    given for it."""

    def __init__(self, number, name, location, line, layout, shear, signs="magnitudes"):
        self.number, self.name, self.location = number, name, location
        self.line, self.layout, self.shear = line, layout, shear
        self.signs = signs
        self.texts = line.split()  # the fields as the row gives them
        self.values = [float(x) for x in line.split()]
        self.table_layout = None  # a table's layout, before its row's columns
        self.concrete = self.steel = None  # the classes named, else None


class Batch:
    """One kesit-calc run: its arguments, standard input and sections."""

    def __init__(self, options, text, cases):
        self.options, self.text, self.cases = options, text, cases


def layout_of(options):
    """The transcription's layout, location and shear forces for
    kesit-calc's options."""
    layout = reference_detail.Layout()
    location, shear = "span", None
    signs = "magnitudes"
    words = list(options)
    while words:
        word = words.pop(0)
        if word in ("--detail", "--format", "json"):
            continue
        value = words.pop(0)
        if word == "--location":
            location = value
        elif word == "--moment-signs":
            signs = value
        elif word == "--clear-cover":
            layout.clear_cover = int(value)
        elif word == "--stirrup":
            layout.stirrup = int(value)
        elif word == "--legs":
            layout.legs = int(value)
        elif word == "--aggregate":
            layout.aggregate = int(value)
        elif word == "--dts":
            layout.dts = value
        elif word == "--diameters":
            layout.diameters = [int(x) for x in value.split(",")]
        elif word == "--shear":
            forces = [float(x) for x in value.split(",")]
            shear = dict(zip(["Vg", "Vq", "Ve", "Vw"], forces))
            shear["Vcap"] = forces[4] if len(forces) > 4 else None
        else:
            raise ValueError("an option the test does not know: " + word)
    return layout, location, shear, signs


def lines_batch(options, lines):
    """Lines of eleven fields through standard input, all with the
    options' layout, location and signs."""
    layout, location, _, signs = layout_of(options)
    text = "".join(";".join(line.split()) + "\n" for line in lines)
    cases = [Case(i + 1, None, location, line, layout, None, signs)
             for i, line in enumerate(lines)]
    return Batch(options, text, cases)


def table_batch(options, lines, seed, rows_stirrups, columns=("Etriye", "Kol"),
                forces=shear_forces, places=("mesnet", "Açıklık", "")):
    """A spreadsheet: every third row at a support, the others at spans or
    empty (the option's); shear forces on most rows; with rows_stirrups,
    each row's stirrup and legs columns, given or empty."""
    layout, location, _, signs = layout_of(options)
    rng = random.Random(seed)
    rows, cases = [], []
    for i, line in enumerate(lines):
        values = [float(x) for x in line.split()]
        shear, cells = forces(rng, values)
        place = places[i % len(places)]
        here = ("support" if place in ("mesnet", "support") else
                "span" if place in ("Açıklık", "span") else location)
        row_layout = layout
        extra = ""
        if rows_stirrups:
            stirrup, legs = stirrup_cells(rng)
            row_layout = reference_detail.Layout(**vars(layout))
            if stirrup:
                row_layout.stirrup = int(stirrup)
            if legs:
                row_layout.legs = int(legs)
            extra = ";%s;%s" % (stirrup, legs)
        # A ';' table writes decimal commas, one mark for the whole file.
        numbers = ";".join(line.split()) + ";" + ";".join(cells)
        rows.append("K%d;%s;%s%s\n" % (i, place, numbers.replace(".", ","), extra))
        case = Case(i + 2, "K%d" % i, here, line, row_layout, shear, signs)
        case.texts = [t.replace(".", ",") for t in case.texts]  # as the table writes them
        cases.append(case)
        if rows_stirrups:
            cases[-1].table_layout = layout
    # Vq in kN, the other shears in the program's t, each with its unit (a
    # shear column without one beside Vq's kN would be refused).
    header = ("Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;"
              "Vg (t);Vq (kN);Ve (t);Vw (t);Vcap (t)")
    if rows_stirrups:
        header += ";%s;%s" % columns
    return Batch(options, header + "\n" + "".join(rows), cases)


def class_sections(count):
    """Sections whose strengths are named by class on some rows and entered
    on others, about the seismic minimum (Fcd near C25's 169.95 kg/cm2, Fyd
    near 3000), with and without an earthquake moment."""
    rng = random.Random(20260103)
    for _ in range(count):
        cover = rng.choice([3, 4, 5])
        bw = rng.choice([25, 30, 40])
        depth = rng.choice([50, 60, 70])
        bt, dt = (round(bw * rng.uniform(1.5, 4), 1), rng.choice([8, 12])) \
            if rng.random() < 0.3 else (0, 0)
        fcd = rng.choice([160, 169.9, 169.96, 170, 203.94, 250, 340])
        fyd = rng.choice([1913, 2999.9, 3000, 3650, 4200])
        scale = 0.2 * bw * (depth - cover) ** 2 * rng.uniform(0.02, 0.4)
        mg = round(rng.uniform(0.2, 1) * scale, 1)
        mq = round(rng.uniform(0, 0.5) * scale, 1)
        me = round(rng.uniform(-1.5, 1.5) * scale, 1) if rng.random() < 0.5 else 0
        values = [fcd, fyd, cover, bw, depth, bt, dt, mg, mq, me, 0]
        yield " ".join(repr(float(v)) for v in values)


def class_batch(lines, seed):
    """A table with columns of classes beside Fcd and Fyd: on each row a
    concrete class (any of TS500's, written short or whole) or the Fcd
    entered, likewise the steel; shear forces as shear_forces gives them
    (an earthquake shear or a capacity shear on some)."""
    layout, location, _, _ = layout_of([])
    rng = random.Random(seed)
    rows, cases = [], []
    concretes, steels = sorted(reference_detail.CONCRETE), sorted(reference_detail.STEEL)
    for i, line in enumerate(lines):
        values = [float(x) for x in line.split()]
        shear, cells = shear_forces(rng, values)
        concrete = rng.choice(concretes) if rng.random() < 0.6 else None
        steel = rng.choice(steels) if rng.random() < 0.6 else None
        fields = line.split()
        # "C30/37" or "C30", now and then in lower case.
        written = ["", "" if steel is None else steel]
        if concrete is not None:
            written[0] = rng.choice([concrete, concrete.split("/")[0]])
            if rng.random() < 0.2:
                written[0] = written[0].lower()
        if concrete is not None:
            fields[0] = ""
        if steel is not None:
            fields[1] = ""
        place = ("mesnet", "Açıklık")[i % 2]
        here = "support" if place == "mesnet" else "span"
        # A ';' table writes decimal commas, one mark for the whole file.
        numbers = (";".join(fields) + ";" + ";".join(cells)).replace(".", ",")
        rows.append("K%d;%s;%s;%s\n" % (i, place, ";".join(written), numbers))
        case = Case(i + 2, "K%d" % i, here, line, layout, shear)
        case.concrete, case.steel = concrete, steel
        cases.append(case)
    header = ("Kiriş;Konum;beton;çelik;Fcd;Fyd;Cover;Bw;D;Bt;Dt;Mg;Mq;Me;Mw;"
              "Vg (t);Vq (kN);Ve (t);Vw (t);Vcap (t)")
    return Batch([], header + "\n" + "".join(rows), cases)


def batches(count):
    lines = (WORKED + list(differential_test.sections(count)) +
             list(envelope_sections(count // 3)))
    out = [
        lines_batch([], lines),
        lines_batch(["--location", "support"], lines),
        table_batch(["--clear-cover", "30", "--stirrup", "10", "--aggregate", "16", "--dts", "3a",
                     "--diameters", "10,14,20,26", "--legs", "3"], lines, 18, False),
        # Stirrups chosen, per row given or not; clear cover below TS500's
        # 25 mm; DTS 3 at the supports.
        table_batch(["--clear-cover", "20", "--dts", "3"], lines[:len(WORKED) + count // 2] +
                    lines[len(lines) - count // 3:], 19, True, forces=seismic_shear_forces),
        # The rows' stirrup over the option's; the legs chosen unless given.
        table_batch(["--diameters", "12,16,20,25", "--stirrup", "10"],
                    list(envelope_sections(count // 3)), 20, True, ("stirrup", "legs"),
                    forces=seismic_shear_forces, places=("support", "span")),
        lines_batch(["--location", "support", "--dts", "3", "--diameters", "22"],
                    list(tolerance_sections(max(count // 20, 20)))),
        # Every moment as an analysis program signs it: at the supports the
        # negative ones are the hogging moments (the plain support batch
        # above refuses them), at the spans they act as given, and Me and
        # Mw are taken as magnitudes everywhere.
        lines_batch(["--location", "support", "--moment-signs", "analysis"], lines),
        table_batch(["--moment-signs", "analysis"],
                    WORKED + list(envelope_sections(count // 3)), 21, False),
        # Classes named on some rows, strengths entered on others.
        class_batch(list(class_sections(max(count // 5, 60))), 21),
    ]
    for command in WORKED_COMMANDS:
        words = command.split()
        numbers = words[len(words) - 11:]
        options = [w for w in words[:len(words) - 11] if w != "--"]
        layout, location, shear, signs = layout_of(options)
        out.append(Batch(options + ["--"] + numbers, None,
                         [Case(1, None, location, " ".join(numbers), layout, shear, signs)]))
    return [batch for batch in out if batch.cases]  # kesit-calc refuses an empty input


def answers(calc, batch):
    args = [calc, "--format", "json"] + [w for w in batch.options if w != "--detail"]
    done = subprocess.run(args, input=(batch.text or "").encode(), capture_output=True)
    # 1: some row was refused, as unreadable rows are (compared with the
    # transcription's error records).
    if done.returncode not in (0, 1):
        raise subprocess.CalledProcessError(done.returncode, args, done.stdout, done.stderr)
    batch.status = done.returncode
    return done.stdout.decode().splitlines()


def set_aside_added(record):
    """The record without the keys the envelope and shear change added."""
    for key, added in ADDED.items():
        items = record.get(key)
        if isinstance(items, dict):
            items = [items]
        for item in items or []:
            for k in added:
                item.pop(k, None)
    return record


def expectations(runs, rules, today=False):
    """The transcription's records for every section, under every rule but
    those `rules` switches off; with `today`, the rows' stirrup and legs
    columns ignored. Each run starts from a fresh design state, as each
    kesit-calc does."""
    reference_detail.RULES.update({k: rules.get(k, True) for k in reference_detail.RULES})
    try:
        wants = []
        for batch, _ in runs:
            reference_detail.detail.state = reference_design.State()
            wants.append([expected(case.number, case.values, case.location,
                                   case.table_layout if today and case.table_layout else
                                   case.layout, case.name, case.shear, case.signs, case.texts,
                                   case.concrete, case.steel)
                          for case in batch.cases])
        return wants
    finally:
        reference_detail.RULES.update({k: True for k in reference_detail.RULES})


def changed(wants, others):
    """How many records differ between two sets of expectations."""
    return sum(1 for a, b in zip(wants, others) for (x, cx), (y, cy) in zip(a, b)
               if cx != cy or same(x, y))


def compare(runs, wants, today=False, limit=10, seen=None):
    """The program's answers against the transcription's records; returns
    the number of mismatches and how many records each kind of difference
    met."""
    mismatches = printed = 0
    kinds = {}
    for (batch, got), batch_wants in zip(runs, wants):
        for case, answer, (want, codes) in zip(batch.cases, got, batch_wants):
            want = copy.deepcopy(want) if today else want
            record = json.loads(answer, parse_int=float)
            texts = record.pop("warnings", [])  # an error record has none
            problems = []
            if seen is not None:
                tally(seen, want, codes, case.location)
            if today:
                set_aside_added(record)
                set_aside_added(want)
            else:
                for i, p in enumerate(record.get("passes") or []):
                    if list(p) != reference_detail.PASS_KEYS:
                        problems.append("passes[%d]: keys in the order %s" % (i, list(p)))
            problems += same(record_without_texts(record), want)
            said = [w["code"] for w in texts]
            if said != codes or not all(w["text"] for w in texts):
                problems.append("warnings %s != %s" % (said, codes))
            if problems:
                mismatches += 1
                # What differs, by key (list places left out) and by warning.
                keys = {"".join(c for c in p.split(":")[0] if not c.isdigit())
                        for p in problems if not p.startswith("warnings")}
                keys |= {"warning %s%s" % ("+" if c in codes else "-", c)
                         for c in set(said) ^ set(codes)}
                if said != codes and set(said) == set(codes):
                    keys.add("warnings in another order")
                for key in keys:
                    kinds[key] = kinds.get(key, 0) + 1
                printed += 1
                if printed <= limit:
                    print("%s line %d: %s\n  %s" % (" ".join(batch.options), case.number,
                                                   case.line, "\n  ".join(problems[:8])))
    return mismatches, kinds


def tally(seen, record, codes, where):
    """What the sections reached, by the transcription's account."""
    keys = [record["status"], where] + codes
    if record.get("concrete") or record.get("steel"):
        keys.append("K1 of a class" if record.get("K1_source") == "class" else "steel class alone")
    for p in record.get("passes", []):
        keys.append(p["section"] + " " + p["reinforcement"] + " " + str(p["compression_steel"]))
        if p["moment"] == "envelope":
            keys.append("envelope pass on the " + ("positive" if p["face"] == (
                "bottom" if where == "span" else "top") else "other") + " face")
    for c in record.get("checks") or []:
        keys.append("check " + ("ok" if c["ok"] else "fails"))
    s = record.get("shear")
    if s:
        keys.append("shear " + ("ok" if s["ok"] else "fails"))
        if s["s_middle"] is not None:
            keys.append("shear Vd > 3 Vcr" if s["Vd"] > 3 * s["Vcr"] else
                        "shear Vd > Vcr" if s["Vd"] > s["Vcr"] else "shear Vd <= Vcr")
        if s["Vc_confinement"] == 0:
            keys.append("shear Vc = 0 in the zones")
        keys.append("shear limit " + s["Vmax_limit"])
        if s["input"]["Vcap"] is not None:
            keys.append("shear E > Vd/2 with Vcap" if s["earthquake_shear"] > 0.5 * s["Vd"]
                        else "shear E <= Vd/2 with Vcap")
        if s["stirrup_chosen"]:
            keys.append("stirrups chosen Ø%d %d legs" % (s["stirrup"], s["legs"]))
    for face in (record.get("faces") or {}).values():
        if face["bars"]:
            keys.append("%d layer(s)" % len(face["bars"]["layers"]))
            if face["bars"]["area"] < face["provide"]:
                keys.append("bars within the tolerance of the area")
    for key in keys:
        seen[key] = seen.get(key, 0) + 1


def main():
    args = sys.argv[1:]
    mode, rule = "plain", None
    if "--mutate" in args:
        i = args.index("--mutate")
        mode, rule = "mutate", args[i + 1]
        del args[i:i + 2]
        if rule not in reference_detail.RULES:
            print("unknown rule %r: one of %s" % (rule, ", ".join(reference_detail.RULES)))
            return 2
    for flag in ("--mutations", "--as-today"):
        if flag in args:
            mode = flag[2:]
            args.remove(flag)
    calc = args[0]
    count = int(args[1]) if len(args) > 1 else 3000
    runs = []
    total = 0
    for batch in batches(count):
        got = answers(calc, batch)
        if len(got) != len(batch.cases):
            print("%s: %d sections, %d answers" % (batch.options, len(batch.cases), len(got)))
            return 1
        runs.append((batch, got))
        total += len(got)
    if mode == "mutations":
        return mutations(runs, total)
    rules = {}
    if mode == "mutate":
        rules = {rule: False}
    elif mode == "as-today":
        rules = {k: False for k in reference_detail.RULES}
    seen = {}
    wants = expectations(runs, rules, mode == "as-today")
    mismatches, kinds = compare(runs, wants, mode == "as-today", seen=seen)
    for (batch, _), batch_wants in zip(runs, wants):
        refused = any(want["status"] == "error" for want, _ in batch_wants)
        if batch.status != (1 if refused else 0):
            print("%s: exit status %d with%s rows refused" % (" ".join(batch.options),
                                                             batch.status,
                                                             "" if refused else " no"))
            mismatches += 1
    print("%d sections, %d mismatches" % (total, mismatches))
    if kinds:
        print("mismatched (records): " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
    print("seen: " + ", ".join("%s %d" % kv for kv in sorted(seen.items())))
    return 1 if mismatches else 0


def mutations(runs, total):
    """Each rule switched off in turn must change the transcription's
    records and be noticed against the program, which must itself agree
    with the transcription under every rule."""
    full = expectations(runs, {})
    plain, _ = compare(runs, full, limit=3)
    print("%d sections, %d mismatches under every rule" % (total, plain))
    failed = plain > 0
    for rule in reference_detail.RULES:
        wants = expectations(runs, {rule: False})
        mismatches, _ = compare(runs, wants, limit=0)
        change = changed(full, wants)
        print("%s switched off: %d records change, %d mismatches" % (rule, change, mismatches))
        if change == 0 or mismatches == 0:
            failed = True
    return 1 if failed else 0


def record_without_texts(record):
    """The window's texts are checked against the numbers, then set aside."""
    if record["status"] == "results":
        for key in ["Ast", "Asb"]:
            text = record.pop(key + "_text")
            value = record[key]
            if not abs(float(text) - value) <= 0.0051 + abs(value) * 1e-15:
                record["bad " + key + "_text"] = text
    return record


if __name__ == "__main__":
    sys.exit(main())
