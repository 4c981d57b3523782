#!/usr/bin/env python3
"""Independent transcription of the design detail, for differential testing.

Written from the definitions, apart from the C++ code: the steel per face
from the pass records of reference_design.py (at a span and at a support),
the TS500 minimum steel, bars laid out as built (clear cover, stirrup,
clear spacing, one or two layers), the choice of bars by their check, and
the check itself: the neutral axis from the force balance, found here by
bisection to the last bit (the program solves the same balance in closed
form), the resisting moment and the limits. It builds the same record
kesit-calc writes with --format json, as Python objects, so that the two
can be compared key by key.
"""
import math

import reference_design

MPA_PER_KG_CM2 = 0.0980665
DIAMETERS = [12, 14, 16, 18, 20, 22, 25, 28, 32]
FIELDS = ["Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"]
WARNING_ORDER = ["negative_input", "negative_moment", "no_moment", "cover_too_large",
                 "flange_ignored", "flange_deeper_than_section", "flange_in_tension",
                 "k1_beyond_table", "section_limits", "web_bars_required",
                 "diameter_below_minimum", "negative_design_moment", "negative_steel",
                 "steel_exceeds_concrete", "bars_do_not_fit", "effective_depth_overstated",
                 "capacity_below_moment", "ratio_below_minimum", "ratio_above_limit",
                 "ductility_limit_exceeded", "shear_exceeds_maximum", "capacity_shear_not_given",
                 "stirrup_legs_too_far", "stirrups_too_dense", "stirrup_below_minimum"]


class Layout:
    """How bars are laid out, in mm, and the seismic design class."""

    def __init__(self, clear_cover=25, stirrup=8, aggregate=22, dts="1", diameters=None, legs=2,
                 stirrup_steel=None):
        self.clear_cover = clear_cover
        self.stirrup = stirrup
        self.aggregate = aggregate
        self.dts = dts
        self.diameters = diameters or DIAMETERS
        self.legs = legs
        self.stirrup_steel = stirrup_steel  # kg/cm2; None: the section's Fyd


def rho_min(fcd_kg, fyd_kg):
    """TS500 Eq. 7.3 with stresses in MPa; None unless both are positive."""
    if not (fcd_kg > 0 and fyd_kg > 0):
        return None
    fcd = fcd_kg * MPA_PER_KG_CM2
    fck = 1.5 * fcd
    fctd = 0.35 * math.sqrt(fck) / 1.5
    fyd = fyd_kg * MPA_PER_KG_CM2
    r = 0.8 * fctd / fyd
    return r if math.isfinite(r) else None


def bar_area(d_mm):
    d = d_mm / 10.0
    return math.pi * d * d / 4


def fits(n, d_mm, inside, aggregate):
    """n bars of d_mm and their clear spacings, s = max(d, 25, 4/3 aggregate),
    within the inside width: n d + (n - 1) s <= b_in, tripled to stay in
    whole millimetres."""
    return 3 * n * d_mm + (n - 1) * max(3 * d_mm, 75, 4 * aggregate) <= 3 * inside


def most_in_layer(d_mm, bw, layout):
    """The largest n that fits (at most a million, beyond which no one
    draws a layer)."""
    inside = 10 * bw - 2 * (layout.clear_cover + layout.stirrup)
    low, high = 0, 10 ** 6
    if fits(high, d_mm, inside, layout.aggregate):
        return high
    while high - low > 1:  # fits(low) and not fits(high)
        mid = (low + high) // 2
        if fits(mid, d_mm, inside, layout.aggregate):
            low = mid
        else:
            high = mid
    return low


def arrangement(provide, d_mm, bw, layout):
    """The fewest bars (n >= 2) with n * area >= provide, in one layer when
    they fit, else n2 = max(2, n - m) in a second and n - n2 in the first
    (valid when n1 >= n2 >= 2)."""
    area = bar_area(d_mm)
    if provide / area > 2e6:
        return None
    n = max(2, math.floor(provide / area))
    while n * area < provide:
        n += 1
    m = most_in_layer(d_mm, bw, layout)
    if m < 2:
        return None
    if n <= m:
        n1, n2 = n, 0
    else:
        n2 = max(2, n - m)
        n1 = n - n2
        if not (n1 >= n2 >= 2):
            return None
    y1 = layout.clear_cover + layout.stirrup + d_mm / 2.0
    if n2 == 0:
        centroid = y1 / 10
    else:
        y2 = y1 + d_mm + max(d_mm, 25)
        centroid = ((n1 * y1 + n2 * y2) / n) / 10
    return {"count": n, "diameter": d_mm, "area": n * area,
            "layers": [n1] + ([n2] if n2 else []), "centroid": centroid}


def ordered(provide, bw, layout):
    """A face's arrangements: fewer layers, less steel, fewer bars."""
    if provide == 0:
        two = arrangement(0.0, min(layout.diameters), bw, layout)
        return [two] if two and len(two["layers"]) == 1 else []
    found = [a for a in (arrangement(provide, d, bw, layout) for d in layout.diameters) if a]
    found.sort(key=lambda a: (len(a["layers"]), a["count"] * a["diameter"] ** 2, a["count"]))
    return found


def check(moment, face, M, tension, compression, sec):
    """The chosen bars under one pass's moment."""
    As = tension["area"] if tension else 0.0
    Asp = compression["area"] if compression else 0.0
    dp = compression["centroid"] if compression else None
    out = {"moment": moment, "tension_face": face, "Md": M, "As": As, "As_prime": Asp,
           "d": None, "d_prime": dp, "c": None, "c_limit": None, "Mr": None,
           "utilisation": None, "eps_s": None, "rho": None, "rho_prime": None,
           "capacity_ok": False, "rho_min_ok": False, "rho_max_ok": False,
           "ductility_ok": False, "ok": False}
    if tension is None:
        return out
    d = sec["D"] - tension["centroid"]
    out["d"] = d
    fcd, fyd, k1, bw = sec["fcd"], sec["fyd"], sec["K1"], sec["Bw"]
    if not (d > 0 and fcd > 0 and fyd > 0 and k1 > 0 and bw > 0 and As > 0):
        return out
    dp = dp if dp is not None else 0.0

    def concrete(c):
        a = k1 * c
        if not sec["tee"] or a <= sec["Dt"]:
            return 0.85 * fcd * (sec["Bt"] if sec["tee"] else bw) * a, a / 2
        flange = sec["Bt"] * sec["Dt"]
        web = bw * (a - sec["Dt"])
        return (0.85 * fcd * (flange + web),
                (flange * sec["Dt"] / 2 + web * (sec["Dt"] + (a - sec["Dt"]) / 2)) / (flange + web))

    def stress(ratio):
        return min(max(6 * ratio, -fyd), fyd)

    def balance(c):
        return concrete(c)[0] + Asp * stress((c - dp) / c) - As * stress((d - c) / c)

    low, high = 0.0, d
    while balance(high) < 0:
        high *= 2
    while True:
        mid = (low + high) / 2
        if mid <= low or mid >= high:
            break
        if balance(mid) < 0:
            low = mid
        else:
            high = mid
    c = high
    force, centroid = concrete(c)
    mr = force * (d - centroid) + Asp * stress((c - dp) / c) * (d - dp)
    c_limit = 0.85 * 6 * d / (6 + fyd)
    rho = As / (bw * d)
    out.update(c=c, c_limit=c_limit, Mr=mr, utilisation=M / mr, eps_s=0.003 * (d - c) / c,
               rho=rho, rho_prime=Asp / (bw * d))
    out["capacity_ok"] = mr >= M
    out["rho_min_ok"] = sec["rho_min"] is not None and rho >= sec["rho_min"]
    out["rho_max_ok"] = rho <= 0.02
    out["ductility_ok"] = c <= c_limit
    out["ok"] = all(out[k] for k in ["capacity_ok", "rho_min_ok", "rho_max_ok", "ductility_ok"])
    return out


def choose(face, candidates, load, other, sec):
    """A face a pass stretches takes the first arrangement whose check holds
    (and the next two that hold), else the first three; any other face the
    first three."""
    holding = []
    if load and face["provide"] != 0:
        holding = [a for a in candidates
                   if check(load[0], load[1], load[2], a, other, sec)["ok"]][:3]
    chosen = holding or candidates[:3]
    face["bars"] = chosen[0] if chosen else None
    face["alternatives"] = chosen[1:]


def input_warnings(v, location, layout):
    w = set()
    if any(v[k] < 0 for k in ["Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt"]):
        w.add("negative_input")
    if any(v[k] < 0 for k in ["Mg", "Mq", "Me", "Mw"]):
        w.add("negative_moment")
    if all(v[k] == 0 for k in ["Mg", "Mq", "Me", "Mw"]):
        w.add("no_moment")
    if v["D"] > 0 and v["Cover"] >= v["D"] / 2:
        w.add("cover_too_large")
    flanged = v["Bt"] - v["Bw"] > 0 and v["Dt"] > 0
    if (v["Bt"] != 0 or v["Dt"] != 0) and not flanged:
        w.add("flange_ignored")
    if flanged and v["Dt"] >= v["D"]:
        w.add("flange_deeper_than_section")
    if flanged and location == "support":
        w.add("flange_in_tension")
    if v["Fcd"] > 330:
        w.add("k1_beyond_table")
    if v["Bw"] > 0 and v["D"] > 0 and (v["Bw"] < 25 or v["D"] < 30 or v["D"] > 3.5 * v["Bw"] or
                                       (flanged and v["D"] < 3 * v["Dt"])):
        w.add("section_limits")
    if v["D"] > 60:
        w.add("web_bars_required")
    if any(d < 12 for d in layout.diameters):
        w.add("diameter_below_minimum")
    return w


def shear_design(v, shear, faces, location, layout, warnings):
    """The stirrups, from the shear forces (t) of `shear` (Vcap None when
    not given): TS500's cracking shear and limit, TBDY's confinement zones.
    Adds its warnings to `warnings`; returns the "shear" record."""
    vg, vq, ve, vw, vcap = (shear[k] for k in ["Vg", "Vq", "Ve", "Vw", "Vcap"])
    vu = [1.4 * vg + 1.6 * vq, vg + 1.3 * vq + 1.3 * vw, vg + vq + ve, 0.9 * vg - 1.3 * vw,
          0.9 * vg - ve]
    vd = max(abs(x) for x in vu)
    if vcap is not None:
        vd = max(vd, abs(vcap))
    face = "bottom" if location == "span" else "top"
    if faces is not None and faces[face]["bars"] is not None:
        d = v["D"] - faces[face]["bars"]["centroid"]
    else:
        d = v["D"] - v["Cover"]
    diameters = [f["bars"]["diameter"] for f in (faces or {}).values() if f["bars"] is not None]
    smallest = min(diameters) if diameters else None
    fck = 1.5 * (v["Fcd"] * MPA_PER_KG_CM2)
    fctd = 0.35 * math.sqrt(fck) / 1.5 / MPA_PER_KG_CM2 if fck >= 0 else float("nan")
    fywd = layout.stirrup_steel if layout.stirrup_steel else v["Fyd"]
    vcr = 0.65 * fctd * v["Bw"] * d / 1000
    vc = 0.8 * vcr
    vmax = 0.22 * v["Fcd"] * v["Bw"] * d / 1000
    seismic = abs(ve) > 0.5 * abs(vg + vq + ve)
    st = layout.stirrup
    leg = st / 10.0
    asw = layout.legs * (math.pi * leg * leg / 4)
    leg_spacing = (10 * v["Bw"] - 2 * layout.clear_cover - st) / (layout.legs - 1)
    out = {"input": {"Vg": vg, "Vq": vq, "Ve": ve, "Vw": vw, "Vcap": vcap}, "Vu": vu, "Vd": vd,
           "d": d, "fctd": fctd, "fywd": fywd, "Vcr": vcr, "Vc": vc,
           "Vc_confinement": 0.0 if seismic else vc, "Vmax": vmax, "Asw_s_required": None,
           "Asw_s_required_confinement": None, "Asw_s_min": None, "Asw": asw,
           "s_required": None, "s_required_confinement": None, "s_middle": None,
           "s_confinement": None, "confinement_length": 2 * v["D"], "smallest_bar": smallest,
           "stirrup": st, "legs": layout.legs, "leg_spacing": leg_spacing}
    own = set()
    materials = v["Fcd"] > 0 and v["Bw"] > 0 and fywd > 0
    designed = materials and d > 0 and vd <= vmax
    if materials and not designed:
        own.add("shear_exceeds_maximum")
    elif designed:
        minimum = 0.3 * fctd * v["Bw"] / fywd
        need = max((vd - vc) * 1000 / (fywd * d), minimum) if vd > vcr else minimum
        need_zone = max(minimum, vd * 1000 / (fywd * d)) if seismic else need
        s_need, s_zone_need = asw / need, asw / need_zone
        middle = min(s_need, d / 4 if vd > 3 * vcr else d / 2)
        zone = min([s_zone_need, d / 4, 15] + ([8 * smallest / 10.0] if smallest else []))
        s_middle = int(min(math.floor(middle), 1e6))
        s_zone = int(min(math.floor(zone), 1e6))
        out.update({"Asw_s_required": need, "Asw_s_required_confinement": need_zone,
                    "Asw_s_min": minimum, "s_required": s_need,
                    "s_required_confinement": s_zone_need, "s_middle": s_middle,
                    "s_confinement": s_zone})
        if s_middle < 5 or s_zone < 5:
            own.add("stirrups_too_dense")
    if ve != 0 and vcap is None:
        own.add("capacity_shear_not_given")
    if leg_spacing > 350:
        own.add("stirrup_legs_too_far")
    if st < 8:
        own.add("stirrup_below_minimum")
    out["ok"] = designed and not own
    warnings |= own
    # JSON has no NaN or infinity: such a number is written null.
    for key, value in out.items():
        if isinstance(value, float) and not math.isfinite(value):
            out[key] = None
    out["Vu"] = [x if math.isfinite(x) else None for x in vu]
    return out


def detail(values, location="span", layout=None, shear=None):
    """Runs one section through reference_design's state and returns the
    record kesit-calc --format json writes (without line, id and texts);
    with `shear` ({"Vg", "Vq", "Ve", "Vw", "Vcap"}), its stirrups too."""
    layout = layout or Layout()
    record = bending(values, location, layout)
    if record["status"] == "results":
        warnings = set(record["warnings"])
        record["shear"] = None
        if shear is not None:
            record["shear"] = shear_design(record["input"], shear, record["faces"], location,
                                           layout, warnings)
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
    return record


def bending(values, location, layout):
    v = dict(zip(FIELDS, values))
    s = detail.state
    warnings = input_warnings(v, location, layout)
    record = {"input": v, "location": location}
    flanged = v["Bt"] - v["Bw"] > 0 and v["Dt"] > 0
    run_values = list(values)
    if location == "support" and flanged:
        run_values[5] = run_values[6] = 0.0  # the web's rectangle
    try:
        outcome = reference_design.run(s, run_values)
    except reference_design.Fault as fault:
        record.update(status="fault", fault=fault.kind)
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record
    if outcome == "data-error":
        record.update(status="data_error")
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record

    passes = s.passes
    positive = passes[0]
    reversal = passes[1] if len(passes) > 1 else None
    record.update(status="results", Ast=s.Ast, Asb=s.Asb, K1=s.K1, RhoB=s.RhoB,
                  RhoMax=s.RhoMax, Deff=s.Deff, Mu=[s.Mu1, s.Mu2, s.Mu3, s.Mu4, s.Mu5],
                  Md=positive["Md"], Mneg=s.Mneg, passes=passes)
    record["layout"] = {"clear_cover": layout.clear_cover, "stirrup": layout.stirrup,
                        "aggregate": layout.aggregate, "dts": layout.dts}
    # The positive pass stretches the bottom at a span, the top at a support.
    stretched, other = ("bottom", "top") if location == "span" else ("top", "bottom")
    required = {stretched: max(positive["Ast"], reversal["Asb"] if reversal else 0.0),
                other: max(positive["Asb"], reversal["Ast"] if reversal else 0.0)}
    tension = {stretched: positive["Md"] > 0, other: reversal is not None}
    if positive["Md"] < 0:
        warnings.add("negative_design_moment")
    steel = [s.Ast, s.Asb] + [p[k] for p in passes for k in ["Ast", "Asb"]]
    negative = any(x < 0 for x in steel)
    if negative:
        warnings.add("negative_steel")
    rmin = rho_min(v["Fcd"], v["Fyd"])
    record["rho_min"] = rmin
    record["As_min"] = None
    record["faces"] = None
    record["support_ratio"] = None
    record["checks"] = None
    if negative or positive["Md"] < 0 or not (v["Bw"] > 0 and s.Deff > 0):
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record

    as_min = rmin * v["Bw"] * s.Deff if rmin is not None else None
    record["As_min"] = as_min
    gross = v["Bw"] * v["D"]
    if flanged:
        gross = v["Bw"] * v["D"] + (v["Bt"] - v["Bw"]) * v["Dt"]
    if required["bottom"] + required["top"] > gross:
        warnings.add("steel_exceeds_concrete")
    faces = {}
    for name in ["bottom", "top"]:
        provide = required[name]
        if tension[name] and as_min is not None:
            provide = max(required[name], as_min)
        faces[name] = {"required": required[name], "in_tension": tension[name],
                       "provide": provide}
    sec = {"fcd": v["Fcd"] / 1000, "fyd": v["Fyd"] / 1000, "K1": s.K1, "Bw": v["Bw"],
           "D": v["D"], "Bt": v["Bt"], "Dt": v["Dt"], "rho_min": rmin, "tee": False}
    positive_sec = dict(sec, tee=(location == "span" and flanged))
    m_pos = abs(positive["Md"])
    m_rev = abs(reversal["Md"]) if reversal else 0.0
    first_other = ordered(faces[other]["provide"], v["Bw"], layout)
    choose(faces[stretched], ordered(faces[stretched]["provide"], v["Bw"], layout),
           ("positive", stretched, m_pos) if tension[stretched] else None,
           first_other[0] if first_other else None, positive_sec)
    if location == "support" and faces[stretched]["bars"]:
        share = 0.3 if layout.dts in ("3", "3a", "4", "4a") else 0.5
        faces[other]["provide"] = max(faces[other]["provide"],
                                      share * faces[stretched]["bars"]["area"])
    choose(faces[other], ordered(faces[other]["provide"], v["Bw"], layout),
           ("reversal", other, m_rev) if tension[other] else None,
           faces[stretched]["bars"], sec)
    if location == "support" and faces[stretched]["bars"] and faces[other]["bars"]:
        record["support_ratio"] = {
            "limit": share,
            "bottom_over_top": faces[other]["bars"]["area"] / faces[stretched]["bars"]["area"]}
    for name in ["bottom", "top"]:
        f = faces[name]
        f["rho"] = f["provide"] / (v["Bw"] * s.Deff)
        if f["bars"] is None:
            warnings.add("bars_do_not_fit")
        elif f["bars"]["centroid"] > v["Cover"]:
            warnings.add("effective_depth_overstated")
        faces[name] = {k: f[k] for k in ["required", "in_tension", "provide", "rho", "bars",
                                         "alternatives"]}
    record["faces"] = faces
    checks = []
    for moment, face, rest, M, section in [("positive", stretched, other, m_pos, positive_sec),
                                           ("reversal", other, stretched, m_rev, sec)]:
        if moment == "reversal" and reversal is None or M == 0:
            continue
        c = check(moment, face, M, faces[face]["bars"], faces[rest]["bars"], section)
        checks.append(c)
        if c["Mr"] is not None:
            for flag, code in [("capacity_ok", "capacity_below_moment"),
                               ("rho_min_ok", "ratio_below_minimum"),
                               ("rho_max_ok", "ratio_above_limit"),
                               ("ductility_ok", "ductility_limit_exceeded")]:
                if not c[flag]:
                    warnings.add(code)
    record["checks"] = checks
    record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
    return record


detail.state = reference_design.State()
