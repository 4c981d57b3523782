#!/usr/bin/env python3
"""Independent transcription of the design detail, for differential testing.

Written from the definitions, apart from the C++ code: the steel per face
from the pass records of reference_design.py (at a span and at a support),
every combination checked face by face (the envelope: extra passes where a
combination the method leaves aside governs a face), the TS500 minimum
steel, bars laid out as built (clear cover, stirrup, clear spacing, one or
two layers, areas compared with a relative tolerance of 1e-9), the choice
of bars by their check, and the check itself: the neutral axis from the
force balance, found here by bisection to the last bit (the program solves
the same balance in closed form), the resisting moment and the limits.
Then the shear: TS500's limit and, for a seismic section, TBDY's; the
earthquake's share of the design shear; the stirrups chosen where the
diameter or the legs are not given. It builds the same record kesit-calc
writes with --format json, as Python objects, so that the two can be
compared key by key.

RULES switches each rule of the envelope and shear change off (back to
what the program did before it), so that a test can show that its
comparison notices each one.

    python3 reference_detail.py --self-check
runs the hand-worked cases of reference_detail_test.py.
"""
import copy
import heapq
import math
import sys

import reference_design

# True: the rule holds. A test flips one to False to show that the
# comparison notices it.
RULES = {
    "envelope": True,  # every combination checked per face, extra passes
    "tolerance": True,  # areas reach a requirement within 1e-9 of it
    "tbdy_limit": True,  # a seismic section's shear limit 0.85 sqrt(fck) bw d
    "earthquake_share": True,  # with Vcap: E = max(|Vcap| - |Vg + Vq|, |Ve|)
    "capacity_not_given": True,  # a seismic moment without Vcap warns too
    "stirrup_choice": True,  # stirrups chosen when diameter or legs not given
    "clear_cover": True,  # clear cover below 25 mm warned
    # Each shear combination adds |VE| and |Vw| to the gravity part's
    # magnitude (off: the combinations with the forces' signs, as given)
    "shears_both_ways": True,
    # --moment-signs: under magnitudes a support's negative Mg or Mq refused;
    # under analysis a support's -Mg and -Mq designed, |Me| and |Mw|
    # everywhere. Off: the moments designed as given, nothing refused.
    "moment_signs": True,
    "k1_of_class": True,  # a concrete class's K1 is TS500's for its fck, not Fcd's band
    "seismic_materials": True,  # earthquake: concrete C25 at least, steel B420C or B500C
}

MPA_PER_KG_CM2 = 0.0980665
# TS500's concrete classes by their names as the program writes them, and
# their cylinder strength fck (MPa); the steels with fyk (MPa) and whether
# they are of ductility class C.
CONCRETE = {"C16/20": 16, "C18/22": 18, "C20/25": 20, "C25/30": 25, "C30/37": 30, "C35/45": 35,
            "C40/50": 40, "C45/55": 45, "C50/60": 50}
STEEL = {"S220": (220, False), "S420": (420, False), "B420C": (420, True), "B500C": (500, True)}


def class_strength(characteristic, factor):
    """A class's design strength in kg/cm2: fk / gamma in MPa, then
    converted."""
    return characteristic / factor / MPA_PER_KG_CM2


def class_k1(fck):
    """TS500's stress-block depth factor: 0.85 up to fck = 25 MPa, then 0.03
    less for each 5 MPa above (C30 0.82 ... C50 0.70), in hundredths."""
    if fck <= 25:
        return 0.85
    return (85 - 3 * ((fck - 25) // 5)) / 100


def below_seismic_minimum(v, shear, concrete, steel):
    """TBDY 2018 7.2.5: a section that resists earthquake (Me, or an
    earthquake shear Ve, or a capacity shear Vcap) takes concrete of C25 at
    least and steel B420C or B500C. Entered strengths: Fcd below C25's
    25 / 1.5 MPa, Fyd below 3000 kg/cm2."""
    if not RULES["seismic_materials"]:
        return False
    quake = v["Me"] != 0 or (shear is not None and (shear["Ve"] != 0 or
                                                    shear["Vcap"] is not None))
    if not quake:
        return False
    if concrete is not None:
        low_concrete = CONCRETE[concrete] < 25
    else:
        low_concrete = v["Fcd"] < 25 / 1.5 / MPA_PER_KG_CM2
    if steel is not None:
        low_steel = not STEEL[steel][1]
    else:
        low_steel = v["Fyd"] < 3000
    return low_concrete or low_steel
MOST_LEGS = 12  # stirrup legs across a web, as the --legs option admits
DIAMETERS = [12, 14, 16, 18, 20, 22, 25, 28, 32]
FIELDS = ["Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"]
WARNING_ORDER = ["negative_input", "negative_moment", "no_moment", "cover_too_large",
                 "flange_ignored", "flange_deeper_than_section", "flange_in_tension",
                 "k1_beyond_table", "section_limits", "web_bars_required",
                 "diameter_below_minimum", "clear_cover_below_minimum",
                 "negative_design_moment", "negative_steel", "combination_beyond_method",
                 "steel_exceeds_concrete", "bars_do_not_fit", "effective_depth_overstated",
                 "capacity_below_moment", "ratio_below_minimum", "ratio_above_limit",
                 "ductility_limit_exceeded", "shear_exceeds_maximum", "capacity_shear_not_given",
                 "stirrup_legs_too_far", "stirrups_too_dense", "stirrup_below_minimum",
                 "material_below_seismic_minimum",
                 "beam_incomplete", "clear_span_missing", "capacity_shear_exceeds_limit",
                 "gravity_shear_missing", "capacity_shear_below_computed",
                 "confinement_zones_overlap", "deep_beam"]


class Layout:
    """How bars are laid out, in mm, and the seismic design class. The
    stirrup diameter and the legs are None where not given: with shear
    forces the stirrups are then chosen; without, the bars are laid out
    inside Ø8."""

    def __init__(self, clear_cover=25, stirrup=None, aggregate=22, dts="1", diameters=None,
                 legs=None, stirrup_steel=None, least=None):
        self.clear_cover = clear_cover
        self.stirrup = stirrup
        self.aggregate = aggregate
        self.dts = dts
        self.diameters = diameters or DIAMETERS
        self.legs = legs
        self.stirrup_steel = stirrup_steel  # kg/cm2; None: the section's Fyd
        # The least area per face a beam's continuous bars ask, cm2.
        self.least = dict(least) if least else {"bottom": 0.0, "top": 0.0}

    def inside(self, stirrup):
        """This layout with the bars laid out inside the given stirrup."""
        laid = copy.copy(self)
        laid.stirrup = stirrup
        return laid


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


def reaches(provided, required):
    """A provided area reaches a required one within a relative 1e-9: the
    share of a support's top steel, 0.3 x 10 bars, is three bars even
    where the product rounds a bit above them."""
    if not RULES["tolerance"]:
        return provided >= required
    return provided >= required - 1e-9 * required


def arrangement(provide, d_mm, bw, layout):
    """The fewest bars (n >= 2) whose area reaches provide, in one layer when
    they fit, else n2 = max(2, n - m) in a second and n - n2 in the first
    (valid when n1 >= n2 >= 2)."""
    area = bar_area(d_mm)
    if provide / area > 2e6:
        return None
    n = max(2, math.ceil(provide / area))
    while not reaches(n * area, provide):
        n += 1
    while n > 2 and reaches((n - 1) * area, provide):
        n -= 1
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
    out = {"moment": moment, "tension_face": face, "Md": M, "combination": None, "As": As,
           "As_prime": Asp,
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


def input_warnings(v, location, layout, k1_of_class=False):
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
    # The band table stops at 330 kg/cm2; a concrete class has its own K1.
    if v["Fcd"] > 330 and not k1_of_class:
        w.add("k1_beyond_table")
    if v["Bw"] > 0 and v["D"] > 0 and (v["Bw"] < 25 or v["D"] < 30 or v["D"] > 3.5 * v["Bw"] or
                                       (flanged and v["D"] < 3 * v["Dt"])):
        w.add("section_limits")
    if v["D"] > 60:
        w.add("web_bars_required")
    if any(d < 12 for d in layout.diameters):
        w.add("diameter_below_minimum")
    # TS500: at least 25 mm of clear cover in beams.
    if RULES["clear_cover"] and layout.clear_cover < 25:
        w.add("clear_cover_below_minimum")
    return w


def least_legs(bw, clear_cover, stirrup):
    """The fewest legs (at least 2) whose spacing across the web,
    (10 bw - 2 clear cover - stirrup) / (legs - 1) mm, is at most 350 mm.
    Started near the answer, as bars are, so that a very wide web does not
    count its legs one by one."""
    width = 10 * bw - 2 * clear_cover - stirrup

    def close_enough(legs):
        return width / (legs - 1) <= 350

    legs = max(2, math.ceil(width / 350) + 1)
    while not close_enough(legs):
        legs += 1
    while legs > 2 and close_enough(legs - 1):
        legs -= 1
    return legs


def shear_design(v, shear, faces, location, layout, legs):
    """The stirrups of layout.stirrup with `legs` legs, from the shear
    forces (t) of `shear` (Vcap None when not given): TS500's cracking shear
    and limit, TBDY's for a seismic section, TBDY's confinement zones.
    Returns the "shear" record (without stirrup_chosen), its warnings,
    whether the design is made (Vd <= Vmax) and whether it is acceptable:
    made, both spacings at least 5 cm, the legs close enough."""
    vg, vq, ve, vw, vcap = (shear[k] for k in ["Vg", "Vq", "Ve", "Vw", "Vcap"])
    if RULES["shears_both_ways"]:
        # The earthquake and the wind act either way, whatever the sign the
        # analysis gives the gravity loads' shear.
        vu = [abs(1.4 * vg + 1.6 * vq), abs(vg + 1.3 * vq) + 1.3 * abs(vw),
              abs(vg + vq) + abs(ve), abs(0.9 * vg) + 1.3 * abs(vw), abs(0.9 * vg) + abs(ve)]
    else:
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
    root = math.sqrt(fck) if fck >= 0 else float("nan")
    fctd = 0.35 * root / 1.5 / MPA_PER_KG_CM2
    fywd = layout.stirrup_steel if layout.stirrup_steel else v["Fyd"]
    vcr = 0.65 * fctd * v["Bw"] * d / 1000
    vc = 0.8 * vcr
    # The earthquake, the capacity shear or an earthquake moment make the
    # section seismic: TBDY's limit on the shear, in N of MPa and mm, to t.
    seismic = v["Me"] != 0 or ve != 0 or vcap is not None
    vmax_ts500 = 0.22 * v["Fcd"] * v["Bw"] * d / 1000
    vmax_tbdy = 0.85 * root * (10 * v["Bw"]) * (10 * d) / 9806.65 if seismic else None
    tbdy = RULES["tbdy_limit"] and seismic and vmax_tbdy < vmax_ts500
    vmax = vmax_tbdy if tbdy else vmax_ts500
    # The concrete is not counted in the zones where the earthquake gives
    # more than half the design shear: with a capacity shear, what it adds
    # to the gravity loads' shear or the analysis' earthquake shear.
    if vcap is not None:
        earthquake = max(abs(vcap) - abs(vg + vq), abs(ve))
    else:
        earthquake = abs(ve) if ve != 0 else None
    if vcap is not None and RULES["earthquake_share"]:
        no_concrete = earthquake > 0.5 * vd
    elif RULES["shears_both_ways"]:
        no_concrete = abs(ve) > 0.5 * (abs(vg + vq) + abs(ve))
    else:
        no_concrete = abs(ve) > 0.5 * abs(vg + vq + ve)
    # A beam's own capacity shear (reference_beam.py): its earthquake part is
    # the probable moments' shear, against half of Ve.
    if shear.get("moment_shear") is not None:
        earthquake = shear["moment_shear"]
        no_concrete = shear["Vc_zero"]
    st = layout.stirrup
    leg = st / 10.0
    asw = legs * (math.pi * leg * leg / 4)
    leg_spacing = (10 * v["Bw"] - 2 * layout.clear_cover - st) / (legs - 1)
    out = {"input": {"Vg": vg, "Vq": vq, "Ve": ve, "Vw": vw, "Vcap": vcap}, "Vu": vu, "Vd": vd,
           "d": d, "fctd": fctd, "fywd": fywd, "Vcr": vcr, "Vc": vc,
           "Vc_confinement": 0.0 if no_concrete else vc, "Vmax": vmax,
           "Vmax_TS500": vmax_ts500, "Vmax_TBDY": vmax_tbdy,
           "Vmax_limit": "TBDY" if tbdy else "TS500", "earthquake_shear": earthquake,
           "Asw_s_required": None, "Asw_s_required_confinement": None, "Asw_s_min": None,
           "Asw": asw, "s_required": None, "s_required_confinement": None, "s_middle": None,
           "s_confinement": None, "confinement_length": 2 * v["D"], "smallest_bar": smallest,
           "stirrup": st, "legs": legs, "leg_spacing": leg_spacing}
    own = set()
    materials = v["Fcd"] > 0 and v["Bw"] > 0 and fywd > 0
    designed = materials and d > 0 and vd <= vmax
    if materials and not designed:
        own.add("shear_exceeds_maximum")
    elif designed:
        minimum = 0.3 * fctd * v["Bw"] / fywd
        need = max((vd - vc) * 1000 / (fywd * d), minimum) if vd > vcr else minimum
        need_zone = max(minimum, vd * 1000 / (fywd * d)) if no_concrete else need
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
    seismic_moment = v["Me"] != 0 if RULES["capacity_not_given"] else False
    if (ve != 0 or seismic_moment) and vcap is None:
        own.add("capacity_shear_not_given")
    if leg_spacing > 350:
        own.add("stirrup_legs_too_far")
    if st < 8:
        own.add("stirrup_below_minimum")
    out["ok"] = designed and not own
    acceptable = designed and not own & {"stirrups_too_dense", "stirrup_legs_too_far"}
    # JSON has no NaN or infinity: such a number is written null.
    for key, value in out.items():
        if isinstance(value, float) and not math.isfinite(value):
            out[key] = None
    out["Vu"] = [x if math.isfinite(x) else None for x in vu]
    return out, own, designed, acceptable


def governing(mu, tension):
    """A face's governing moment: the largest |Mu_i| among the combinations
    that put it in tension (Mu_i > 0 the positive face, Mu_i < 0 the other),
    with the lowest i reaching it; None when no combination does."""
    found = None
    for i, m in enumerate(mu):
        if (m > 0 if tension == "positive" else m < 0) and (found is None or abs(m) > found[0]):
            found = (abs(m), "Mu%d" % (i + 1))
    return found


def moments_for_design(values, location, signs):
    """The eleven values with the moments as the design takes them.

    "magnitudes" (the default): a support's Mg and Mq are the magnitudes of
    its hogging moment and a span's act as given, so the values are taken
    as they are. "analysis": every moment as an analysis program gives it,
    positive where the bottom is in tension, at supports and spans alike;
    a support's hogging moment is then negative and the design, which
    wants its magnitude there, takes -Mg and -Mq (subtracted from zero, so
    that a zero stays +0). Me and Mw are magnitudes under both, for the
    combinations apply them both ways: under "analysis" their absolute
    values."""
    out = [float(x) for x in values]
    if signs != "analysis" or not RULES["moment_signs"]:
        return out
    if location == "support":
        out[7] = 0.0 - out[7]
        out[8] = 0.0 - out[8]
    out[9] = abs(out[9])
    out[10] = abs(out[10])
    return out


def sign_refusal(texts, values, location, signs):
    """Why a row is not designed under the sign convention, or None.

    Under "magnitudes" a support's Mg and Mq are magnitudes: a negative one
    is a hogging moment signed as an analysis program signs it, which would
    be designed as a sagging one, so the row is refused. The sentence names
    each negative one with its text as the row gives it, then the text
    without its minus sign, and the option that reads the signs instead.
    `texts` are the row's eleven texts, `values` the numbers they read as."""
    if signs != "magnitudes" or location != "support" or not RULES["moment_signs"]:
        return None
    named = [(name, texts[i].strip()) for i, name in ((7, "Mg"), (8, "Mq")) if values[i] < 0]
    if not named:
        return None
    given = " and ".join("%s %s" % pair for pair in named)
    magnitudes = " and ".join(t[1:].strip() if t.startswith("-") else t for _, t in named)
    return (given + " at a support: support moments are magnitudes of the hogging moment; "
            "give " + magnitudes + ", or --moment-signs analysis")


def detail(values, location="span", layout=None, shear=None, concrete=None, steel=None,
           signs="magnitudes"):
    """Runs one section through reference_design's state and returns the
    record kesit-calc --format json writes (without line, id and texts);
    with `shear` ({"Vg", "Vq", "Ve", "Vw", "Vcap"}), its stirrups too.
    layout.stirrup and layout.legs None: not given. `concrete` and `steel`
    name the classes (keys of CONCRETE and STEEL) that give Fcd and Fyd in
    place of values[0] and values[1]. `signs` as moments_for_design; a row
    sign_refusal refuses is not for this."""
    layout = layout or Layout()
    values = moments_for_design(values, location, signs)
    k1 = None
    if concrete is not None:
        values[0] = class_strength(CONCRETE[concrete], 1.5)
        if RULES["k1_of_class"]:
            k1 = class_k1(CONCRETE[concrete])
    if steel is not None:
        values[1] = class_strength(STEEL[steel][0], 1.15)
    record, warnings, plan = method(values, location, layout, k1)
    record["K1_source"] = "class" if concrete is not None and RULES["k1_of_class"] else \
        "design_strength"
    if below_seismic_minimum(record["input"], shear, concrete, steel):
        warnings.add("material_below_seismic_minimum")
    if record["status"] != "results":
        record["warnings"] = [c for c in WARNING_ORDER if c in warnings]
        return record
    v = record["input"]
    given = layout.stirrup is not None and layout.legs is not None
    if shear is None or given or not RULES["stirrup_choice"]:
        # Nothing chosen: the bars inside the stirrup given (Ø8 without one),
        # two legs unless given.
        laid = layout.inside(layout.stirrup if layout.stirrup is not None else 8)
        legs = layout.legs if layout.legs is not None else 2
        out, found = lay_out(record, warnings, plan, laid)
        out["shear"] = None
        if shear is not None:
            out["shear"], own, _, _ = shear_design(v, shear, out["faces"], location, laid, legs)
            out["shear"]["stirrup_chosen"] = False
            found |= own
        out["warnings"] = [c for c in WARNING_ORDER if c in found]
        return out
    # The stirrups chosen: legs ascending, then diameter ascending; for each
    # diameter the bars laid out inside it, the bending detail worked out
    # again with them.
    diameters = [layout.stirrup] if layout.stirrup is not None else [8, 10, 12]
    bent = {d: lay_out(record, warnings, plan, layout.inside(d)) for d in diameters}
    positive_face = "bottom" if location == "span" else "top"

    def legs_for(d):
        if layout.legs is not None:
            return range(layout.legs, layout.legs + 1)
        least = least_legs(v["Bw"], layout.clear_cover, d)
        if least > MOST_LEGS:
            # A web too wide for twelve legs 350 mm apart: twelve alone are
            # tried, and stirrup_legs_too_far says why they do not do.
            return range(MOST_LEGS, MOST_LEGS + 1)
        faces = bent[d][0]["faces"]
        bars = faces[positive_face]["bars"] if faces else None
        # As many legs as there are bars in the first layer for them to hold,
        # twelve at most.
        most = min(MOST_LEGS, max(least, bars["layers"][0])) if bars else least
        return range(least, most + 1)

    def pairs(d):
        return ((n, d) for n in legs_for(d))

    candidates = heapq.merge(*[pairs(d) for d in diameters])
    kept = None
    for number, (legs, d) in enumerate(candidates):
        out, found = bent[d]
        tried = shear_design(v, shear, out["faces"], location, layout.inside(d), legs)
        kept = (out, found, tried)
        # Vd > Vmax for the first candidate: the section is too small
        # whatever the stirrups (the later ones lay the bars inside larger
        # stirrups: less depth, a lower limit), the first is kept. A choice
        # of ours: so is a first candidate not designed for want of
        # materials or depth (Fcd, Bw or fywd not positive, d <= 0), which
        # no later one can be either, rather than the last tried.
        if number == 0 and not tried[2]:
            break
        if tried[3]:
            break
    out, found, (shear_record, own, _, _) = kept
    out = dict(out)
    out["shear"] = dict(shear_record, stirrup_chosen=True)
    found = found | own
    out["warnings"] = [c for c in WARNING_ORDER if c in found]
    return out


def method(values, location, layout, k1=None):
    """The method's run on the persistent design state, then the envelope's
    extra passes (K1 the caller's when given: a concrete class's). Returns
    the record up to the passes (and the warnings so far) and the plan of
    the faces: None when the section has none."""
    v = dict(zip(FIELDS, values))
    s = detail.state
    warnings = input_warnings(v, location, layout, k1 is not None)
    record = {"input": v, "location": location}
    flanged = v["Bt"] - v["Bw"] > 0 and v["Dt"] > 0
    run_values = list(values)
    if location == "support" and flanged:
        run_values[5] = run_values[6] = 0.0  # the web's rectangle
    try:
        outcome = reference_design.run(s, run_values, k1)
    except reference_design.Fault as fault:
        record.update(status="fault", fault=fault.kind)
        return record, warnings, None
    if outcome == "data-error":
        record.update(status="data_error")
        return record, warnings, None

    # The positive pass stretches the bottom at a span, the top at a support.
    stretched, other = ("bottom", "top") if location == "span" else ("top", "bottom")
    mu = [s.Mu1, s.Mu2, s.Mu3, s.Mu4, s.Mu5]
    positive = dict(s.passes[0])
    reversal = dict(s.passes[1]) if len(s.passes) > 1 else None
    # Md is the first of Mu1..Mu3 that reaches it; Mneg is Mu4 unless Mu5
    # is below it.
    positive["face"] = stretched
    positive["combination"] = "Mu%d" % first_equal(mu, positive["Md"])
    if reversal:
        reversal["face"] = other
        reversal["combination"] = "Mu5" if s.Mu5 < s.Mu4 else "Mu4"
    passes = [positive] + ([reversal] if reversal else [])
    record.update(status="results", Ast=s.Ast, Asb=s.Asb, K1=s.K1, RhoB=s.RhoB,
                  RhoMax=s.RhoMax, Deff=s.Deff, Mu=mu, Md=positive["Md"], Mneg=s.Mneg)
    record["rho_min"] = rho_min(v["Fcd"], v["Fyd"])
    if positive["Md"] < 0:
        warnings.add("negative_design_moment")
    steel = [s.Ast, s.Asb] + [p[k] for p in passes for k in ["Ast", "Asb"]]
    negative = any(x < 0 for x in steel)
    if negative:
        warnings.add("negative_steel")
    faces = not (negative or positive["Md"] < 0 or not (v["Bw"] > 0 and s.Deff > 0))

    # The envelope, only where the section has faces to give steel to (a
    # section entered the wrong way round, or with negative steel, has
    # none whatever a further pass would give).
    loads = {}
    if RULES["envelope"]:
        g_pos, g_other = governing(mu, "positive"), governing(mu, "other")
        if g_pos:
            loads[stretched] = ("positive",) + g_pos
        if g_other:
            loads[other] = ("reversal",) + g_other
    else:
        if positive["Md"] > 0:
            loads[stretched] = ("positive", abs(positive["Md"]), positive["combination"])
        if reversal:
            loads[other] = ("reversal", abs(reversal["Md"]), reversal["combination"])
    extra = {}
    if faces and RULES["envelope"]:
        wanted = []
        if g_pos and g_pos[0] > positive["Md"]:
            tee = s.ev("Bt - Bw") > 0 and s.Dt > 0
            wanted.append((stretched, g_pos, tee))
        if g_other and (reversal is None or g_other[0] > abs(s.Mneg)):
            wanted.append((other, g_other, False))
        kept = reference_design.saved(s)
        try:
            for face, (moment, combination), tee in wanted:
                done = reference_design.another_pass(s, moment, tee)
                extra[face] = dict(done, face=face, combination=combination)
                passes.append(extra[face])
        except reference_design.Fault:
            # A pass that faults or does not converge gives nothing to lay
            # out; the passes after it are not tried.
            faces = False
        finally:
            reference_design.restore(s, kept)
        if wanted:
            warnings.add("combination_beyond_method")
        if any(p[k] < 0 for p in extra.values() for k in ["Ast", "Asb"]):
            warnings.add("negative_steel")
            faces = False
    record["passes"] = [{k: p[k] for k in PASS_KEYS} for p in passes]
    if not faces:
        return record, warnings, None

    # Each face requires the largest of what the passes put on it: a pass's
    # tension steel on its own face, its compression steel on the other.
    on = {stretched: [positive["Ast"]], other: [positive["Asb"]]}
    for p in passes[1:]:
        on[p["face"]].append(p["Ast"])
        on[other if p["face"] == stretched else stretched].append(p["Asb"])
    required = {face: max(on[face]) for face in on}
    plan = {"stretched": stretched, "other": other, "required": required, "loads": loads,
            "flanged": flanged, "Deff": s.Deff, "K1": s.K1}
    return record, warnings, plan


PASS_KEYS = ["moment", "face", "combination", "Md", "section", "reinforcement",
             "compression_steel", "iterations", "Ast", "Asb"]


def first_equal(mu, md):
    """Md's place among Mu1..Mu3, the first on ties."""
    for i in range(3):
        if mu[i] == md:
            return i + 1
    raise AssertionError("Md is one of Mu1..Mu3")


def lay_out(record, warnings, plan, layout):
    """The faces, bars and checks of the section in `record` with the bars
    laid out by `layout` (its stirrup a diameter). Returns a new record and
    a new set of warnings."""
    record = dict(record)
    warnings = set(warnings)
    record["layout"] = {"clear_cover": layout.clear_cover, "stirrup": layout.stirrup,
                        "aggregate": layout.aggregate, "dts": layout.dts}
    record.update(As_min=None, faces=None, support_ratio=None, checks=None)
    if plan is None:
        return record, warnings
    v = record["input"]
    stretched, other = plan["stretched"], plan["other"]
    required, loads, flanged, deff = plan["required"], plan["loads"], plan["flanged"], plan["Deff"]
    rmin = record["rho_min"]
    as_min = rmin * v["Bw"] * deff if rmin is not None else None
    record["As_min"] = as_min
    gross = v["Bw"] * v["D"]
    if flanged:
        gross = v["Bw"] * v["D"] + (v["Bt"] - v["Bw"]) * v["Dt"]
    if required["bottom"] + required["top"] > gross:
        warnings.add("steel_exceeds_concrete")
    faces = {}
    for name in ["bottom", "top"]:
        provide = required[name]
        if name in loads and as_min is not None:
            provide = max(required[name], as_min)
        provide = max(provide, layout.least[name])
        faces[name] = {"required": required[name], "in_tension": name in loads,
                       "provide": provide}
    sec = {"fcd": v["Fcd"] / 1000, "fyd": v["Fyd"] / 1000, "K1": plan["K1"], "Bw": v["Bw"],
           "D": v["D"], "Bt": v["Bt"], "Dt": v["Dt"], "rho_min": rmin, "tee": False}
    # The positive face's check takes the T's flange in compression at a
    # flanged span; the other face's the web's rectangle.
    section = {stretched: dict(sec, tee=(record["location"] == "span" and flanged)), other: sec}

    def load(name):
        if name not in loads:
            return None
        moment, M, _ = loads[name]
        return moment, name, M

    first_other = ordered(faces[other]["provide"], v["Bw"], layout)
    choose(faces[stretched], ordered(faces[stretched]["provide"], v["Bw"], layout),
           load(stretched), first_other[0] if first_other else None, section[stretched])
    if record["location"] == "support" and faces[stretched]["bars"]:
        share = 0.3 if layout.dts in ("3", "3a", "4", "4a") else 0.5
        faces[other]["provide"] = max(faces[other]["provide"],
                                      share * faces[stretched]["bars"]["area"])
    choose(faces[other], ordered(faces[other]["provide"], v["Bw"], layout), load(other),
           faces[stretched]["bars"], section[other])
    if record["location"] == "support" and faces[stretched]["bars"] and faces[other]["bars"]:
        record["support_ratio"] = {
            "limit": share,
            "bottom_over_top": faces[other]["bars"]["area"] / faces[stretched]["bars"]["area"]}
    for name in ["bottom", "top"]:
        f = faces[name]
        f["rho"] = f["provide"] / (v["Bw"] * deff)
        if f["bars"] is None:
            warnings.add("bars_do_not_fit")
        elif f["bars"]["centroid"] > v["Cover"]:
            warnings.add("effective_depth_overstated")
        faces[name] = {k: f[k] for k in ["required", "in_tension", "provide", "rho", "bars",
                                         "alternatives"]}
    record["faces"] = faces
    checks = []
    # One check per face in tension, the positive face's first.
    for face, rest in [(stretched, other), (other, stretched)]:
        if face not in loads:
            continue
        moment, M, combination = loads[face]
        c = check(moment, face, M, faces[face]["bars"], faces[rest]["bars"], section[face])
        c["combination"] = combination
        checks.append(c)
        if c["Mr"] is not None:
            for flag, code in [("capacity_ok", "capacity_below_moment"),
                               ("rho_min_ok", "ratio_below_minimum"),
                               ("rho_max_ok", "ratio_above_limit"),
                               ("ductility_ok", "ductility_limit_exceeded")]:
                if not c[flag]:
                    warnings.add(code)
    record["checks"] = checks
    return record, warnings


detail.state = reference_design.State()


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-check"]:
        import unittest
        import reference_detail_test
        suite = unittest.defaultTestLoader.loadTestsFromModule(reference_detail_test)
        sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
    print("usage: reference_detail.py --self-check", file=sys.stderr)
    sys.exit(2)
