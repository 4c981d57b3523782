#!/usr/bin/env python3
"""kesit-calc --format json on generated buildings against the independent
transcription of the beam (reference_beam.py): random names (Turkish
letters among them), the three rows of a beam next to each other or
scattered over the file, supports named with their side or as "mesnet"
alone, the span row or a support sometimes missing, ln given on one row,
on two that agree or on none (in cm or m), Vdy and Vcap on some rows.
Every answer is compared key by key: the rows (the supports' designed for
the capacity shear) and each beam's object after its last row.

usage: beam_differential_test.py KESIT_CALC [BUILDINGS] [--mutations]

  --mutations  each rule of reference_beam.RULES switched off in turn must
               give mismatches.
"""
import copy
import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_beam  # noqa: E402
import reference_detail  # noqa: E402
from detail_differential_test import FAULT_MESSAGES  # noqa: E402


def same(a, b, path="record"):
    """Equal structure, strings and booleans; numbers to 1e-9 (relative):
    Mr is solved by bisection here and in closed form by the program, and
    the capacity shear and the stirrups follow from it."""
    if isinstance(a, bool) or isinstance(b, bool):
        return [] if a is b else ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        if abs(a - b) <= 1e-9 * max(abs(a), abs(b)):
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

LEFT = ["sol mesnet", "Sol Mesnet", "SOL MESNET", "left support", "Left Support"]
RIGHT = ["sağ mesnet", "SAĞ MESNET", "Sağ mesnet", "right support"]
SPAN = ["açıklık", "Açıklık", "AÇIKLIK", "span"]
NAMES = ["K", "Kiriş ", "KİRİŞ-", "B", "k"]
HEADER = ["Kiriş", "Konum", "Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw",
          "Vg", "Vq", "Vcap", "Vdy"]


def section(rng, where):
    """A section's eleven values; supports hog, spans sag."""
    fcd = rng.choice([130.0, 170.0, 200.0, 250.0])
    fyd = rng.choice([3650.0, 4200.0])
    bw = rng.choice([25.0, 30.0, 35.0, 40.0])
    d = rng.choice([40.0, 50.0, 60.0, 70.0])
    cover = rng.choice([4.0, 5.0, 6.0])
    scale = bw * d * d / 90000.0
    mg = round(rng.uniform(300, 3000) * scale, 1)
    mq = round(rng.uniform(0, 0.6) * mg, 1)
    me = round(rng.uniform(0, 2.5) * mg, 1) if where == "support" and rng.random() < 0.8 else 0.0
    bt, dt = (rng.choice([80.0, 120.0]), 12.0) if rng.random() < 0.2 else (0.0, 0.0)
    return [fcd, fyd, cover, bw, d, bt, dt, mg, mq, me, 0.0]


def building(rng, count):
    """Rows of `count` beams (dicts) and the text of their table."""
    metres = rng.random() < 0.5
    # Some buildings name their concrete by class, C20 (below what an
    # earthquake-resisting beam may take) among them: K1 is then TS500's.
    classes = rng.random() < 0.4
    rows, beams = [], []
    for b in range(count):
        name = rng.choice(NAMES) + str(rng.randint(1, 3 * count))
        # Short spans too: under 4 D the zones overlap, under 2.5 D the beam
        # is deep.
        ln = float(rng.choice([120, 160, 200, 300, 420, 540, 600, 720]))
        unstated = rng.random() < 0.2
        parts = []
        if rng.random() < 0.93:
            parts.append(("support", "mesnet" if unstated else rng.choice(LEFT)))
        if rng.random() < 0.8:
            parts.append(("span", rng.choice(SPAN)))
        if rng.random() < 0.9:
            parts.append(("support", "Mesnet" if unstated else rng.choice(RIGHT)))
        if not unstated:
            rng.shuffle(parts)
        on = set()
        draw = rng.random()
        if draw < 0.8:
            on = {rng.randrange(len(parts))} if parts else set()
        elif draw < 0.9:
            on = set(range(len(parts)))
        beam = []
        for i, (where, text) in enumerate(parts):
            values = section(rng, where)
            shear = None
            if where == "support" and rng.random() < 0.85:
                vg = round(rng.uniform(2, 25), 2)
                shear = {"Vg": vg, "Vq": round(rng.uniform(0, 0.6) * vg, 2), "Ve": 0.0,
                         "Vw": 0.0, "Vcap": None}
                if rng.random() < 0.08:
                    shear["Vcap"] = round(rng.uniform(10, 90), 2)
                # As an analysis signs them: negative at a face now and then.
                if rng.random() < 0.3:
                    shear["Vg"], shear["Vq"] = -shear["Vg"], -shear["Vq"]
            vdy = round(rng.uniform(2, 30), 2) if where == "support" and rng.random() < 0.15 \
                else None
            concrete = rng.choice(["C20/25", "C25/30", "C30/37", "C35/45", "C45/55"]) \
                if classes else None
            beam.append({"name": name, "where": where, "text": text, "values": values,
                         "shear": shear, "vdy": vdy, "concrete": concrete,
                         "ln": (ln / 100 if metres else ln) if i in on else None})
        beams.append(beam)
    if rng.random() < 0.5:
        rows = [r for beam in beams for r in beam]  # next to each other
    else:
        rows = [r for beam in beams for r in beam]
        rng.shuffle(rows)
    for n, r in enumerate(rows):
        r["line"] = n + 2
        # A length given in m is converted as kesit-calc converts it.
        r["ln_cm"] = None if r["ln"] is None else (r["ln"] * 100 / 1 if metres else r["ln"])
    return rows, table_text(rows, metres)


def table_text(rows, metres):
    """The table of `rows`, tab-separated, with its header."""
    classes = any(r.get("concrete") for r in rows)
    head = HEADER + ["ln (m)" if metres else "ln"] + (["beton"] if classes else [])
    lines = ["\t".join(head)]
    for r in rows:
        s = r["shear"]
        # A class given, Fcd is left empty: the program takes one or the other.
        cells = [r["name"], r["text"]] + ["" if i == 0 and r.get("concrete") else repr(v)
                                          for i, v in enumerate(r["values"])]
        cells += [repr(s[k]) if s and s[k] is not None else "" for k in ["Vg", "Vq", "Vcap"]]
        cells += ["" if r["vdy"] is None else repr(r["vdy"])]
        cells += ["" if r["ln"] is None else repr(r["ln"])]
        if classes:
            # The class written whole or short ("C30/37", "C30").
            cells.append(r["concrete"] if r["line"] % 2 else r["concrete"].split("/")[0])
        lines.append("\t".join(cells))
    return "\n".join(lines) + "\n"


def signed_building(rng, rows, text):
    """The same building as an analysis program exports it, for
    --moment-signs analysis: positive where the bottom is in tension, so
    that the supports' hogging Mg and Mq are negative; Me given negative
    on some rows, as either sign of it is the same magnitude."""
    metres = "ln (m)" in text.split("\n", 1)[0].split("\t")
    signed = copy.deepcopy(rows)
    for r in signed:
        v = r["values"]
        if r["where"] == "support":
            v[7], v[8] = -v[7], -v[8]
        if rng.random() < 0.5:
            v[9] = -v[9]
    return signed, table_text(signed, metres)


def row_record(row, want):
    record = {"line": row["line"], "id": row["name"], "status": want["status"],
              "input": {k: float(v) for k, v in want["input"].items()},
              # Concrete by class on some buildings, steel never.
              "concrete": row.get("concrete"), "steel": None,
              "location": want["location"]}
    if want["status"] == "fault":
        record["message"] = FAULT_MESSAGES[want["fault"]]
    elif want["status"] == "data_error":
        record["message"] = "Datada Hata Var"
    else:
        record["message"] = None
        for key in ["Ast", "Asb", "K1", "K1_source", "RhoB", "RhoMax", "Deff", "Mu", "Md", "Mneg",
                    "passes",
                    "rho_min", "As_min", "layout", "faces", "support_ratio", "checks", "shear"]:
            record[key] = want[key]
    return record, want["warnings"]


def expectations(rows, signs="magnitudes"):
    """The records kesit-calc must write, in order: (record, codes) pairs;
    `signs` as --moment-signs (the rows' moments taken as the design takes
    them, once, before the rows and their beams are designed)."""
    layout = reference_detail.Layout()
    reference_detail.detail.state = reference_detail.reference_design.State()
    records = []
    for r in rows:
        r["values"] = reference_detail.moments_for_design(r["values"], r["where"], signs)
    for r in rows:
        shear = None
        if r["shear"] is not None:
            shear = dict(r["shear"])
        records.append(reference_detail.detail(r["values"], r["where"], layout, shear,
                                               concrete=r.get("concrete")))
    for r in rows:
        r["place"] = reference_beam.place(r["text"])
    after = {}
    for beam in reference_beam.group(rows):
        if len(beam) < 2 or (0 not in beam and 2 not in beam):
            continue  # a row alone is a section; a span without supports no beam
        slots = [beam.get(k) for k in range(3)]
        brows = [None if i is None else dict(rows[i], ln=rows[i]["ln_cm"]) for i in slots]
        recs = {k: records[i] for k, i in enumerate(slots) if i is not None}
        rec_list = [recs.get(0), recs.get(1), recs.get(2)]
        out = reference_beam.beam(rows[max(i for i in slots if i is not None)]["name"], brows,
                                  rec_list, layout)
        for k, i in enumerate(slots):
            if i is not None:
                records[i] = rec_list[k]
        after[max(i for i in slots if i is not None)] = out
    wants = []
    for i, r in enumerate(rows):
        wants.append(("row",) + row_record(r, records[i]))
        if i in after:
            wants.append(("beam", after[i], after[i].get("warnings")))
    return wants


def compare(got, wants, where, limit=6):
    mismatches = 0
    if len(got) != len(wants):
        print("%s: %d answers, %d expected" % (where, len(got), len(wants)))
        return 1 + abs(len(got) - len(wants))
    for answer, (kind, want, codes) in zip(got, wants):
        record = json.loads(answer, parse_int=float)
        problems = []
        if kind == "beam":
            if "beam" not in record:
                problems.append("a row where the beam %s was expected" % want["beam"])
            else:
                if "warnings" in record:
                    record["warnings"] = [w["code"] for w in record["warnings"]]
                if "error" in want:
                    problems += [] if "error" in record else ["error expected"]
                else:
                    problems += same(record, want, "beam")
                    # A beam that does not hold names why, and only then.
                    if record.get("ok") != (record.get("fails") == []):
                        problems.append("ok %s with fails %s" % (record.get("ok"),
                                                                 record.get("fails")))
        else:
            said = [w["code"] for w in record.pop("warnings", [])]
            for key in ["Ast", "Asb"]:
                record.pop(key + "_text", None)
            problems += same(record, want)
            if said != codes:
                problems.append("warnings %s != %s" % (said, codes))
        if problems:
            mismatches += 1
            if mismatches <= limit:
                print("%s %s: %s" % (where, record.get("beam", record.get("line")),
                                     "\n  ".join(problems[:6])))
    return mismatches


def main():
    args = sys.argv[1:]
    mutations = "--mutations" in args
    if mutations:
        args.remove("--mutations")
    calc = args[0]
    buildings = int(args[1]) if len(args) > 1 else 12
    runs = []
    beams = kinds = 0
    seen = {}
    for seed in range(buildings):
        rng = random.Random(seed)
        rows, text = building(rng, rng.randint(5, 30))
        done = subprocess.run([calc, "--format", "json", "-"], input=text.encode(),
                              capture_output=True)
        got = done.stdout.decode().splitlines()
        runs.append((seed, rows, got, "magnitudes"))
        # Every other building again with its moments signed as an
        # analysis program signs them.
        if seed % 2 == 0:
            rows, text = signed_building(rng, rows, text)
            done = subprocess.run([calc, "--format", "json", "--moment-signs", "analysis", "-"],
                                  input=text.encode(), capture_output=True)
            runs.append((seed, rows, done.stdout.decode().splitlines(), "analysis"))
    total = 0
    for seed, rows, got, signs in runs:
        wants = expectations(copy.deepcopy(rows), signs)
        total += compare(got, wants, "building %d (%s)" % (seed, signs))
        for kind, want, codes in wants:
            if kind == "beam":
                beams += 1
                for code in codes or ["error" if "error" in want else "none"]:
                    seen[code] = seen.get(code, 0) + 1
                for raised in (want.get("continuous") or {}).get("raised", []):
                    key = "raised " + raised["face"]
                    seen[key] = seen.get(key, 0) + 1
                for end in want.get("ends", []):
                    if end["Vc_zero"] is not None:
                        key = "Vc_zero" if end["Vc_zero"] else "Vc counted"
                        seen[key] = seen.get(key, 0) + 1
                    if end["Ve_direction"]:
                        seen[end["Ve_direction"]] = seen.get(end["Ve_direction"], 0) + 1
                    if end["Ve_given"]:
                        seen["Ve_given"] = seen.get("Ve_given", 0) + 1
                for name in want.get("fails", []):
                    seen["fails " + name] = seen.get("fails " + name, 0) + 1
    print("%d buildings, %d beams, %d mismatches" % (buildings, beams, total))
    print("seen: " + ", ".join("%s %d" % kv for kv in sorted(seen.items())))
    if total:
        return 1
    if not mutations:
        return 0
    failed = 0
    rules = [(reference_beam.RULES, rule) for rule in reference_beam.RULES]
    # The detail's rules that a beam's verdict rests on too: the moments'
    # signs, the shears acting both ways, K1 of a class, the seismic
    # materials.
    for rule in ("moment_signs", "shears_both_ways", "k1_of_class", "seismic_materials"):
        rules.append((reference_detail.RULES, rule))
    for table, rule in rules:
        table[rule] = False
        try:
            found = sum(compare(got, expectations(copy.deepcopy(rows), signs), "", limit=0)
                        for _, rows, got, signs in runs)
        finally:
            table[rule] = True
        print("%s switched off: %d mismatches" % (rule, found))
        failed += found == 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
