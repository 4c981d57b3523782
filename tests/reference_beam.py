#!/usr/bin/env python3
"""Independent transcription of a beam: the rows of a table that share a
name and whose locations say left support, span and right support, and
the capacity shear worked out from the bars chosen at both supports.

Each row is designed first as a section on its own (reference_detail.py).
At each support the bars' resisting moments with the top in tension and
with the bottom in tension come from the force balance of the bars'
check (reference_detail.check, solved by bisection), Mp = 1.4 Mr; for both
sway directions Ve = Vdy + (Mp,i + Mp,j) / ln, at each end the larger; in
the confinement zones the concrete is not counted when (Mp,i + Mp,j) / ln
exceeds half of Ve. The supports' stirrups are designed for Ve; where the
stirrup chosen for it changes the supports' bars, the moments are worked
out again from the bars as laid out and the stirrups designed for that Ve
with the stirrup and legs kept.

Before that, the bars that run the whole length: at least 2Ø12 top and
bottom, and on top at least a quarter of the larger support's top bars; the
span's top keeps the continuous top bars, every row the bottom ones and
the supports' tops 2Ø12. A row short of them is designed again with those
areas as its faces' least, until nothing changes.

RULES switches a rule off, so that a test can show its comparison
notices it.
"""
import copy

import reference_detail

RULES = {
    "overstrength": True,  # Mp = 1.4 Mr (off: 1.25)
    "both_directions": True,  # Ve from the larger sway direction (off: left hogging only)
    "vc_zero": True,  # Vc = 0 in the zones where (Mp,i + Mp,j) / ln > Ve / 2 (off: never)
    "continuity": True,  # the span's top keeps a quarter of the supports' (off: 2Ø12 only)
    # Vdy the simple beam's shear from the span's statics (off: |Vg + Vq|)
    "statics_vdy": True,
    # no Vg, Vq nor Vdy at an end: no capacity shear (off: Vdy = 0)
    "gravity_shear_missing": True,
    # a Vcap below the computed capacity shear is not taken (off: always)
    "vcap_at_least_computed": True,
    # ln < 4 D: no middle zone; ln < 2.5 D: a deep beam, not checked (off: none)
    "short_spans": True,
}

# Beam warnings that are how the beam was worked out, not why it fails.
NOT_FAILING = {"confinement_zones_overlap", "capacity_shear_below_computed"}

TWO_TWELVES = 2 * reference_detail.bar_area(12)

SIDES = ["left", "right"]


def folded(text):
    """Lower case, Turkish letters to their Latin base, blanks squeezed."""
    table = str.maketrans("İIıŞşÇçĞğÖöÜü", "iiissccggoouu")
    return " ".join(text.translate(table).lower().split())


def place(location_text):
    """("span" | "support", "left" | "right" | None), or None for no location."""
    f = folded(location_text)
    support = "mesnet" in f or "support" in f
    span = "aciklik" in f or "span" in f
    if support == span:
        return None
    if span:
        return ("span", None)
    words = "".join(c if c.isalpha() else " " for c in f).split()
    left = any(w in ("sol", "left") for w in words)
    right = any(w in ("sag", "right") for w in words)
    return ("support", None if left == right else ("left" if left else "right"))


def group(rows):
    """The beams of a table's rows, in the order they close: each a dict of
    slot (0 left, 1 span, 2 right) to the row's index. rows: dicts with
    "name" and "place" (as place() gives; None for a row of no beam)."""
    open_beams, order, closed = {}, [], []

    def close(name):
        closed.append(open_beams.pop(name))

    for i, row in enumerate(rows):
        if not row["name"].strip() or row["place"] is None:
            continue
        kind, side = row["place"]
        beam = open_beams.get(row["name"])
        if kind == "span":
            slot = 1
        elif side is not None:
            slot = 0 if side == "left" else 2
        else:
            slot = 2 if beam is not None and 0 in beam else 0
        if beam is not None and slot in beam:
            close(row["name"])
            beam = None
        if beam is None:
            beam = open_beams[row["name"]] = {}
            order.append(row["name"])
        beam[slot] = i
        if len(beam) == 3:
            close(row["name"])
    # The rest at the end, in the order they were opened: the dict keeps it.
    for name in list(open_beams):
        close(name)
    return closed


def moments(record):
    """Mr and Mp of a support's bars both ways, or None without a balance."""
    faces = record.get("faces")
    if record["status"] != "results" or not faces or not faces["top"]["bars"] or \
            not faces["bottom"]["bars"]:
        return None
    v = record["input"]
    sec = {"fcd": v["Fcd"] / 1000, "fyd": v["Fyd"] / 1000, "K1": record["K1"], "Bw": v["Bw"],
           "D": v["D"], "Bt": v["Bt"], "Dt": v["Dt"], "rho_min": record["rho_min"], "tee": False}
    top = reference_detail.check("positive", "top", 0.0, faces["top"]["bars"],
                                 faces["bottom"]["bars"], sec)
    bottom = reference_detail.check("reversal", "bottom", 0.0, faces["bottom"]["bars"],
                                    faces["top"]["bars"], sec)
    if top["Mr"] is None or bottom["Mr"] is None:
        return None
    factor = 1.4 if RULES["overstrength"] else 1.25
    return {"Mr_top": top["Mr"], "Mr_bottom": bottom["Mr"], "Mp_top": factor * top["Mr"],
            "Mp_bottom": factor * bottom["Mr"]}


def capacity(m, vdy, ln):
    sums = [m[0]["Mp_top"] + m[1]["Mp_bottom"], m[0]["Mp_bottom"] + m[1]["Mp_top"]]
    governs = 1 if RULES["both_directions"] and sums[1] > sums[0] else 0
    share = sums[governs] / ln
    ve = [vdy[e] + share for e in range(2)]
    vc_zero = [RULES["vc_zero"] and share > 0.5 * ve[e] for e in range(2)]
    return sums, governs, share, ve, vc_zero


def face_bars(record, face):
    if record is None or record.get("status") != "results" or not record.get("faces"):
        return None
    return record["faces"][face]["bars"]


def short_name(bars):
    return {"count": bars["count"], "diameter": bars["diameter"]} if bars else \
        {"count": 0, "diameter": 0}


def continuity(rows, records, layout):
    """The continuous areas (top, bottom) or None, the least areas per row
    and the raised faces; rows short of them are designed again in records."""
    least = [{"bottom": 0.0, "top": 0.0} for _ in range(3)]
    raised = []

    def areas():
        tops = [face_bars(records[i], "top") for i in (0, 2)]
        if None in tops:
            return None
        quarter = max(t["area"] for t in tops) / 4 if RULES["continuity"] else 0.0
        return max(TWO_TWELVES, quarter), TWO_TWELVES

    for _ in range(4):
        found = areas()
        if found is None:
            return None, least, raised
        top, bottom = found
        changed = False
        for k in range(3):
            if rows[k] is None:
                continue
            want = {"bottom": bottom, "top": top if k == 1 else TWO_TWELVES}
            had = {f: face_bars(records[k], f) for f in ("bottom", "top")}
            if not any(had[f] is not None and not reference_detail.reaches(had[f]["area"], want[f])
                       for f in had):
                continue
            changed = True
            for f in want:
                least[k][f] = max(least[k][f], want[f])
            lay = copy.copy(layout)
            lay.least = dict(least[k])
            records[k] = reference_detail.detail(rows[k]["values"], "span" if k == 1 else "support",
                                                 lay, rows[k]["shear"] and dict(rows[k]["shear"]),
                                                 concrete=rows[k].get("concrete"))
            for f in ("bottom", "top"):
                now = face_bars(records[k], f)
                if now is None or now == had[f]:
                    continue
                entry = next((r for r in raised if r["line"] == rows[k]["line"] and r["face"] == f),
                             None)
                if entry is None:
                    entry = {"line": rows[k]["line"], "face": f, "from": short_name(had[f])}
                    raised.append(entry)
                entry["to"] = short_name(now)
        if not changed:
            return found, least, raised
    return areas(), least, raised


def carrying(records, top_area, layout):
    """The bars that carry the continuous top: the span's, else the fewest of
    the smallest diameter from Ø12 that lay out in the support's web."""
    span_top = face_bars(records[1], "top")
    if span_top is not None:
        return short_name(span_top)
    lay = layout.inside(layout.stirrup or 8)
    for d in lay.diameters:
        if d >= 12:
            a = reference_detail.arrangement(top_area, d, records[0]["input"]["Bw"], lay)
            if a:
                return short_name(a)
    return {"count": 2, "diameter": 12}


def same_bars(a, b):
    return all(a["faces"][f]["bars"] == b["faces"][f]["bars"] for f in ("bottom", "top"))


def beam(name, rows, records, layout):
    """The beam record kesit-calc writes (warnings as codes) for the rows
    (dicts with line, values, shear, ln, vdy; None where the beam has no
    such row: left, span, right), their records as designed alone; the
    supports' records are replaced by their designs for Ve."""
    out = {"beam": name}
    ends = [rows[0], rows[2]]
    present = [r for r in rows if r is not None]
    given_ln = None
    for r in sorted(present, key=lambda r: r["line"]):
        if r["ln"] is None:
            continue
        if given_ln is None:
            given_ln = r
        elif r["ln"] != given_ln["ln"]:
            return {"beam": name, "error": "error: line %d (%s): ln %s cm disagrees with ln "
                    "%s cm on line %d of the same beam" % (r["line"], name, text(r["ln"]),
                                                           text(given_ln["ln"]), given_ln["line"])}
    end_records = []
    for e, r in enumerate(ends):
        end_records.append({"side": SIDES[e], "line": r["line"] if r else None, "Mr_top": None,
                            "Mr_bottom": None, "Mp_top": None, "Mp_bottom": None, "Vdy": None,
                            "Vdy_given": bool(r and r["vdy"] is not None), "V_frame": None,
                            "H": None, "Ve": None, "Ve_given": False, "Vcap": None,
                            "Vcap_below_computed": False, "Ve_direction": None, "Vc_zero": None,
                            "stirrups": None})
    out.update(ln=None, ends=end_records, sum_of_moments=None, zone_length=None, continuous=None,
               middle_stirrups=None, zones_overlap=False, ok=False, fails=[], warnings=[])
    if ends[0] is None or ends[1] is None:
        return conclude(out, records, {"beam_incomplete"}, False)
    out["zone_length"] = 2 * max(ends[0]["values"][4], ends[1]["values"][4])
    found, least, raised = continuity(rows, records, layout)
    if found is not None:
        out["continuous"] = {
            "top": {"area": found[0], "bars": carrying(records, found[0], layout)},
            "bottom": {"area": found[1], "bars": {"count": 2, "diameter": 12}},
            "raised": raised}
        for i in (0, 2):
            for f, a in zip(("bottom", "top"), (found[1], TWO_TWELVES)):
                least[i][f] = max(least[i][f], a)
    if given_ln is None:
        return conclude(out, records, {"clear_span_missing"}, False)
    ln = given_ln["ln"]
    out["ln"] = ln
    warnings = set()
    depth = out["zone_length"] / 2
    if RULES["short_spans"] and ln < 2.5 * depth:
        return conclude(out, records, {"deep_beam"}, False)
    overlap = RULES["short_spans"] and ln < 4 * depth
    if overlap:
        out["zones_overlap"] = True
        warnings.add("confinement_zones_overlap")
    idx = [0, 2]
    m = [moments(records[i]) for i in idx]
    if None in m:
        return conclude(out, records, warnings | {"beam_incomplete"}, False)
    # The simple beam's shear at each end: the Vdy column, else the frame's
    # face shear |Vg + Vq| less the share of the hogging moments H = Mg + Mq:
    # V0,i = |Vg + Vq|i - (Hi - Hj) / ln, V0,j = |Vg + Vq|j + (Hi - Hj) / ln,
    # at least 0.
    hog = [r["values"][7] + r["values"][8] for r in ends]
    frame = []
    for e, r in enumerate(ends):
        gravity = r["shear"] is not None and (r["shear"].get("Vg_given", True) or
                                              r["shear"].get("Vq_given", True))
        if r["vdy"] is None and not gravity and RULES["gravity_shear_missing"]:
            return conclude(out, records, warnings | {"gravity_shear_missing"}, False)
        frame.append(abs(r["shear"]["Vg"] + r["shear"]["Vq"]) if gravity else 0.0)
    shift = (hog[0] - hog[1]) / ln
    vdy = []
    for e, r in enumerate(ends):
        if r["vdy"] is not None:
            vdy.append(abs(r["vdy"]))
        elif RULES["statics_vdy"]:
            vdy.append(max(frame[e] - shift if e == 0 else frame[e] + shift, 0.0))
        else:
            vdy.append(frame[e])
    vcap = [abs(r["shear"]["Vcap"]) if r["shear"] is not None and r["shear"]["Vcap"] is not None
            else None for r in ends]
    given = [v is not None for v in vcap]
    for e in range(2):
        end_records[e]["Vcap"] = vcap[e]

    def redesign(e, lay, ve_e, share_e, vc_zero_e):
        r = ends[e]
        lay = copy.copy(lay)
        lay.least = dict(least[idx[e]])
        forces = dict(r["shear"] or {"Vg": 0.0, "Vq": 0.0, "Ve": 0.0, "Vw": 0.0},
                      Vcap=ve_e, moment_shear=share_e, Vc_zero=vc_zero_e)
        return reference_detail.detail(r["values"], "support", lay, forces,
                                       concrete=r.get("concrete"))

    # The supports designed for Ve; where the stirrup chosen for it changes
    # their bars, the moments again from the new bars and the stirrups kept.
    # A Vcap below the computed Ve is no longer taken, from then on.
    new, fixed, chosen = [None, None], [None, None], [None, None]
    same = False
    for _ in range(4):
        sums, governs, share, ve, vc_zero = capacity(m, vdy, ln)
        for e in range(2):
            if given[e] and RULES["vcap_at_least_computed"] and vcap[e] < ve[e]:
                given[e] = False
                end_records[e]["Vcap_below_computed"] = True
                warnings.add("capacity_shear_below_computed")
        same = True
        for e in range(2):
            if given[e]:
                continue
            before = new[e] if new[e] is not None else records[idx[e]]
            lay = layout
            if fixed[e] is not None:
                lay = copy.copy(layout)
                lay.stirrup, lay.legs = fixed[e]
            new[e] = redesign(e, lay, ve[e], share, vc_zero[e])
            if fixed[e] is not None:
                new[e]["shear"]["stirrup_chosen"] = chosen[e]
            else:
                chosen[e] = new[e]["shear"]["stirrup_chosen"]
            fixed[e] = (new[e]["shear"]["stirrup"], new[e]["shear"]["legs"])
            same = same and same_bars(new[e], before)
        if same:
            break
        for e in range(2):
            if new[e] is not None and not given[e]:
                m[e] = moments(new[e])
        if None in m:
            return conclude(out, records, warnings | {"beam_incomplete"}, False)
    if not same:
        # Bars that never settle: no Ve of the bars reported.
        return conclude(out, records, warnings | {"beam_incomplete"}, False)
    out["sum_of_moments"] = sums
    ok = True
    for e in range(2):
        if not given[e]:
            records[idx[e]] = new[e]
        rec = records[idx[e]]
        end = end_records[e]
        end.update(m[e])
        end["Vdy"] = vdy[e]
        if ends[e]["vdy"] is None:
            end["V_frame"], end["H"] = frame[e], hog[e]
        end["Ve_given"] = given[e]
        if given[e]:
            end["Ve"] = vcap[e]
            s = rec["shear"]
            end["Vc_zero"] = s["earthquake_shear"] > 0.5 * s["Vd"]
        else:
            end["Ve"] = ve[e]
            end["Ve_direction"] = ["hogging_left", "hogging_right"][governs]
            end["Vc_zero"] = vc_zero[e]
        end["stirrups"] = rec["shear"]
        if rec["shear"] is not None and end["Ve"] > rec["shear"]["Vmax"]:
            warnings.add("capacity_shear_exceeds_limit")
        ok = ok and rec["shear"] is not None and rec["shear"]["ok"]
    # Between the zones: the densest of the supports' stirrups (designed
    # for Ve) and the span's own; none where the zones overlap.
    middle = None
    for row, rec in zip(rows, records):
        s = rec.get("shear") if rec is not None and rec.get("status") == "results" else None
        if s is None or overlap:
            continue

        def density(d):
            return float("inf") if d["s_middle"] == 0 else d["Asw"] / d["s_middle"]
        if middle is None or (middle[1]["s_middle"] is not None and
                              (s["s_middle"] is None or density(s) > density(middle[1]))):
            middle = (row["line"], s)
    out["middle_stirrups"] = middle and {"line": middle[0], "stirrup": middle[1]["stirrup"],
                                         "legs": middle[1]["legs"],
                                         "s_middle": middle[1]["s_middle"]}
    return conclude(out, records, warnings, ok)


def row_failures(rec):
    """What a row's checks fail, by the names of a table's check column, and
    whether anything was checked: each bending check's failed limits
    (capacity, rho_min, rho_max, ductility; no_bars without tension bars),
    "cover" where bars were checked under 25 mm of clear cover, "shear"
    where the stirrups do not hold."""
    names, checked = [], False
    if rec is None or rec.get("status") != "results":
        return names, checked
    checks = rec.get("checks") or []
    for c in checks:
        if c["d"] is None:
            names.append("no_bars")
            continue
        for limit in ("capacity", "rho_min", "rho_max", "ductility"):
            if not c[limit + "_ok"]:
                names.append(limit)
    if checks and "clear_cover_below_minimum" in rec.get("warnings", []):
        names.append("cover")
    checked = bool(checks)
    shear = rec.get("shear")
    if shear is not None:
        checked = True
        if not shear["ok"]:
            names.append("shear")
    # A row that resists earthquake in materials TBDY 2018 7.2.5 does not
    # admit is refused, whatever its checks find; named after them.
    if reference_detail.RULES["seismic_materials"] and \
            "material_below_seismic_minimum" in rec.get("warnings", []):
        names.append("material_below_seismic_minimum")
        checked = True
    return names, checked


def conclude(out, records, warnings, ok):
    """The beam's verdict and what fails it: each row's failures (and
    not_checked for a row with nothing checked), then the failing beam
    warnings; it holds only where that list is empty."""
    fails = []
    for rec in records:
        if rec is None:
            continue
        names, checked = row_failures(rec)
        if not checked:
            names.append("not_checked")
        for n in names:
            if n not in fails:
                fails.append(n)
    codes = [c for c in reference_detail.WARNING_ORDER if c in warnings]
    out["warnings"] = codes
    out["fails"] = fails + [c for c in codes if c not in NOT_FAILING]
    out["ok"] = ok and not out["fails"]
    return out


def text(value):
    """A length as the messages write it: a whole number without decimals."""
    return str(int(value)) if value == int(value) else repr(value)
