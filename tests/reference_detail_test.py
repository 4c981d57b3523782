#!/usr/bin/env python3
"""The transcription of the detail (reference_detail.py) on sections worked
by hand: every combination per face, the tolerance on areas, the shear
limits, the earthquake's share, the stirrups chosen, the clear cover.

Units as the program's: kg/cm2 (t/cm2 inside the method), cm, t.cm, t; bar
and stirrup sizes in mm. The expected values are worked below in the
comments and in the tests' own arithmetic, never taken from the
transcription."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_design  # noqa: E402
import reference_detail  # noqa: E402

MPA = 0.0980665  # MPa per kg/cm2


def singly_steel(M, fcd, fyd, b, d):
    """The tension steel of a singly reinforced rectangle in closed form
    (t, cm): M = As fyd (d - a/2), a = As fyd / (0.85 fcd b), so
    k As^2 - fyd d As + M = 0 with k = fyd^2 / (2 0.85 fcd b)."""
    k = fyd * fyd / (2 * 0.85 * fcd * b)
    return (fyd * d - math.sqrt((fyd * d) ** 2 - 4 * k * M)) / (2 * k)


def within_iteration(As, M, fyd, d):
    """The method stops when |Mr - Md| < 1 t.cm: As within about
    1 / (fyd 0.8 d) of the closed form."""
    return abs(As - singly_steel(M, 0.25, fyd, 30, d)) < 1 / (fyd * 0.8 * d)


def area(d_mm):
    return math.pi * (d_mm / 10) ** 2 / 4


class Section:
    """A section run through the transcription, on a fresh design state,
    with the rules as given (switched-off ones listed)."""

    def __init__(self, values, location="span", layout=None, shear=None, off=()):
        reference_detail.detail.state = reference_design.State()
        saved = dict(reference_detail.RULES)
        reference_detail.RULES.update({rule: False for rule in off})
        try:
            self.record = reference_detail.detail([float(x) for x in values.split()], location,
                                                  layout, shear)
        finally:
            reference_detail.RULES.update(saved)
        self.warnings = self.record["warnings"]

    def __getitem__(self, key):
        return self.record[key]


def forces(vg, vq, ve, vw, vcap=None):
    return {"Vg": vg, "Vq": vq, "Ve": ve, "Vw": vw, "Vcap": vcap}


class EveryCombinationPerFace(unittest.TestCase):
    def test_span_top_governed_by_mu1_beyond_the_reversal(self):
        # 250 3650 4 30 60 0 0 300 -2000 2000 0 at a span:
        #   Mu1 = 1.4 x 300 + 1.6 x (-2000) = 420 - 3200 = -2780
        #   Mu2 = 300 + 1.3 x (-2000)       = -2300
        #   Mu3 = 300 - 2000 + 2000         = 300   (Md)
        #   Mu4 = 0.9 x 300                 = 270
        #   Mu5 = 270 - 2000                = -1730 (Mneg, the reversal)
        # The top is stretched hardest by Mu1: 2780 > 1730, an envelope pass
        # on the 30 x 60 web, Deff 56, fcd 0.25, fyd 3.65 t/cm2:
        #   k = 3.65^2 / (2 x 0.85 x 0.25 x 30) = 1.044902
        #   As = (204.4 - sqrt(204.4^2 - 4 x 1.044902 x 2780)) / (2 x 1.044902)
        #      = (204.4 - 173.6665) / 2.089804 = 14.706 cm2
        # (14.70 in the rules' worked line is this value cut to two decimals;
        # rounded it is 14.71). Before the envelope the top took the
        # reversal's 1730 t.cm: (204.4 - 185.872) / 2.089804 = 8.866 cm2,
        # provided as 6Ø14 = 9.24 cm2.
        s = Section("250 3650 4 30 60 0 0 300 -2000 2000 0")
        self.assertEqual(s["Mu"], [-2780, -2300, 300, 270, -1730])
        self.assertAlmostEqual(singly_steel(2780, 0.25, 3.65, 30, 56), 14.7064, places=4)
        top = s["faces"]["top"]
        self.assertTrue(within_iteration(top["required"], 2780, 3.65, 56), top["required"])
        self.assertEqual("%.2f" % top["required"], "14.71")
        envelope = s["passes"][2]
        self.assertEqual([envelope[k] for k in ["moment", "face", "combination", "Md", "section"]],
                         ["envelope", "top", "Mu1", 2780, "rectangle"])
        self.assertEqual([(p["moment"], p["face"], p["combination"]) for p in s["passes"][:2]],
                         [("positive", "bottom", "Mu3"), ("reversal", "top", "Mu5")])
        self.assertEqual(list(envelope), reference_detail.PASS_KEYS)
        # The top's bars are checked against 2780, by Mu1; the bottom's
        # against Md = 300, by Mu3.
        checks = {c["tension_face"]: c for c in s["checks"]}
        self.assertEqual((checks["top"]["Md"], checks["top"]["combination"]), (2780, "Mu1"))
        self.assertEqual((checks["bottom"]["Md"], checks["bottom"]["combination"]), (300, "Mu3"))
        self.assertGreaterEqual(top["bars"]["area"], top["required"])
        self.assertTrue(checks["top"]["ok"] and checks["top"]["Mr"] >= 2780)
        self.assertIn("combination_beyond_method", s.warnings)
        # The method's own answer is untouched: Ast is the reversal's.
        self.assertTrue(within_iteration(s["Ast"], 1730, 3.65, 56), s["Ast"])

        before = Section("250 3650 4 30 60 0 0 300 -2000 2000 0", off=["envelope"])
        top = before["faces"]["top"]
        self.assertTrue(within_iteration(top["required"], 1730, 3.65, 56), top["required"])
        self.assertEqual((top["bars"]["count"], top["bars"]["diameter"]), (6, 14))
        self.assertEqual(before["checks"][1]["Md"], 1730)
        self.assertNotIn("combination_beyond_method", before.warnings)

    def test_negative_earthquake_moment_governs_the_bottom_and_reverses_the_top(self):
        # 250 3650 4 30 60 0 0 1500 800 -4000 0 at a span:
        #   Mu1 = 2100 + 1280 = 3380 (Md), Mu2 = 1500 + 1040 = 2540,
        #   Mu3 = 1500 + 800 - 4000 = -1700, Mu4 = 1350,
        #   Mu5 = 0.9 x 1500 + 4000 = 5350; Mneg = 0 (Mu4, Mu5 > 0).
        # Bottom: 5350 > 3380, an envelope pass:
        #   As = (204.4 - sqrt(204.4^2 - 4 x 1.044902 x 5350)) / 2.089804 = 31.127
        # Top: no reversal ran, Mu3 stretches it by 1700:
        #   As = (204.4 - sqrt(41779.36 - 7105.33)) / 2.089804 = 8.704
        # The positive face's pass first.
        s = Section("250 3650 4 30 60 0 0 1500 800 -4000 0")
        self.assertEqual(s["Mu"], [3380, 2540, -1700, 1350, 5350])
        self.assertEqual([(p["moment"], p["face"], p["combination"], p["Md"]) for p in s["passes"]],
                         [("positive", "bottom", "Mu1", 3380), ("envelope", "bottom", "Mu5", 5350),
                          ("envelope", "top", "Mu3", 1700)])
        faces = s["faces"]
        self.assertTrue(within_iteration(faces["bottom"]["required"], 5350, 3.65, 56))
        self.assertTrue(within_iteration(faces["top"]["required"], 1700, 3.65, 56))
        self.assertTrue(faces["top"]["in_tension"] and faces["bottom"]["in_tension"])
        self.assertEqual([(c["tension_face"], c["moment"], c["Md"], c["combination"])
                          for c in s["checks"]],
                         [("bottom", "positive", 5350, "Mu5"), ("top", "reversal", 1700, "Mu3")])
        # Before: the top was not in tension and had no check.
        before = Section("250 3650 4 30 60 0 0 1500 800 -4000 0", off=["envelope"])
        self.assertFalse(before["faces"]["top"]["in_tension"])
        self.assertEqual(len(before["checks"]), 1)

    def test_no_extra_pass_where_the_method_covers_every_combination(self):
        # 250 4200 4 30 60 0 0 1000 500 2500 0: Mu = 2200, 1650, 4000, 900,
        # -1600; the bottom's largest is Md = 4000, the top's only one Mu5 =
        # the reversal's 1600.
        s = Section("250 4200 4 30 60 0 0 1000 500 2500 0")
        self.assertEqual([p["moment"] for p in s["passes"]], ["positive", "reversal"])
        self.assertNotIn("combination_beyond_method", s.warnings)

    def test_ties_and_a_section_entered_the_wrong_way_round(self):
        # Mg = -1000 alone at a span: Mu1 = -1400, Mu2 = Mu3 = -1000 (Md,
        # Mu2 first on the tie), Mu4 = Mu5 = -900 (Mneg, Mu4 on the tie).
        # Md < 0: no faces and no extra pass, whatever the top's 1400.
        s = Section("130 3650 3 30 60 0 0 -1000 0 0 0")
        self.assertEqual([(p["face"], p["combination"]) for p in s["passes"]],
                         [("bottom", "Mu2"), ("top", "Mu4")])
        self.assertIsNone(s["faces"])
        self.assertIn("negative_design_moment", s.warnings)
        self.assertNotIn("combination_beyond_method", s.warnings)

    def test_an_extra_pass_that_faults_leaves_no_faces(self):
        # Cover 35 on D 60: the bars' centroid 10 cm beyond the compression
        # steel's. The method's pass, Md = Mu1 = 700, is singly reinforced
        # (the web takes about 0.0234 x 30 x 25 = 17.5 cm2, Mr = 17.5 x 3.65
        # x (25 - 10.04 / 2) = 1276 t.cm); Mu5 = 450 + 2000 = 2450 needs
        # compression steel, whose iteration on Deff - Cover < 0 ends in a
        # fault. The section keeps the method's answer, without faces.
        s = Section("250 3650 35 30 60 0 0 500 0 -2000 0")
        self.assertEqual(s["status"], "results")
        self.assertEqual([p["moment"] for p in s["passes"]], ["positive"])
        self.assertEqual(s["passes"][0]["reinforcement"], "singly")
        self.assertIsNone(s["faces"])
        self.assertIsNone(s["checks"])
        self.assertIn("combination_beyond_method", s.warnings)
        self.assertNotIn("negative_steel", s.warnings)

    def test_an_extra_pass_with_negative_steel_leaves_no_faces(self):
        # Fyd 100 kg/cm2, cover 35 on D 60, Me = -8000, Mw = 1000:
        #   Mu = 0, 1300 (Md), -8000, -1300 (Mneg), 8000.
        # Both faces see 8000 t.cm, far beyond the web's singly reinforced
        # capacity with such steel; the compression steel dM / ((Deff -
        # Cover) fyd), Deff - Cover = -10 cm, comes out negative. Both extra
        # passes run (negative steel is an answer, not a fault).
        s = Section("250 100 35 30 60 0 0 0 0 -8000 1000")
        self.assertEqual(s["Mu"], [0, 1300, -8000, -1300, 8000])
        self.assertEqual([(p["moment"], p["face"], p["combination"], p["Md"])
                          for p in s["passes"][2:]],
                         [("envelope", "bottom", "Mu5", 8000), ("envelope", "top", "Mu3", 8000)])
        self.assertLess(s["passes"][2]["Asb"], 0)
        self.assertTrue(all(p[k] >= 0 for p in s["passes"][:2] for k in ["Ast", "Asb"]))
        self.assertIsNone(s["faces"])
        self.assertTrue({"negative_steel", "combination_beyond_method"} <= set(s.warnings))

    def test_the_design_state_is_left_as_the_run_left_it(self):
        # The window and the plain answer must not see the extra passes.
        values = [250.0, 3650, 4, 30, 60, 100, 12, 1500, 800, 0, -2500]
        plain = reference_design.State()
        reference_design.run(plain, list(values))
        s = Section(" ".join(map(str, values)))
        self.assertIn("envelope", [p["moment"] for p in s["passes"]])
        self.assertEqual(reference_detail.detail.state.__dict__, plain.__dict__)


class AreasWithATolerance(unittest.TestCase):
    def test_support_under_dts3_takes_three_bars_for_a_third_of_ten(self):
        # Support, DTS 3, Ø22 only: Mu1 = 1.4 x 3300 + 1.6 x 1000 = 6220
        # t.cm needs 36.06 cm2 on top: 10Ø22 = 10 x 3.80133 = 38.0133 (7 + 3
        # in a 40 cm web). The bottom keeps 0.3 x 38.0133 = 11.404 = 3Ø22
        # exactly; in doubles the product rounds 1.8e-15 above 3 x 3.80133,
        # and an exact comparison asked for a fourth bar.
        a22 = area(22)
        self.assertGreater(0.3 * (10 * a22), 3 * a22)
        layout = reference_detail.Layout(dts="3", diameters=[22])
        s = Section("250 3650 5 40 60 0 0 3300 1000 0 0", "support", layout)
        top, bottom = s["faces"]["top"]["bars"], s["faces"]["bottom"]["bars"]
        self.assertEqual((top["count"], top["layers"]), (10, [7, 3]))
        self.assertEqual(bottom["count"], 3)
        exact = Section("250 3650 5 40 60 0 0 3300 1000 0 0", "support", layout, off=["tolerance"])
        self.assertEqual(exact["faces"]["bottom"]["bars"]["count"], 4)

    def test_arrangement_is_the_fewest_bars_that_reach_the_area(self):
        # 5 x Ø20 = 15.708 cm2: 15.70 and 15.708 take five, 15.71 six; two at
        # least for nothing.
        layout = reference_detail.Layout(stirrup=8)
        a5 = 5 * area(20)
        for provide, count in [(15.70, 5), (a5, 5), (a5 * (1 + 5e-10), 5), (15.71, 6), (0.0, 2),
                               (1.0, 2)]:
            self.assertEqual(reference_detail.arrangement(provide, 20, 100, layout)["count"], count,
                             provide)


class ShearLimitsAndTheEarthquakeShare(unittest.TestCase):
    def test_tbdy_limit_governs_strong_concrete(self):
        # Support, Ø12 with 4 legs given, Vg 20, Vq 10, Ve 60, Vcap 126 t;
        # 272 3650 4 40 60, Mg 2000, Mq 1000, Me 3000: the top takes Ø28 in
        # one layer, centroid 2.5 + 1.2 + 1.4 = 5.1 cm, d = 54.9 cm.
        #   Vu = 44, 33, 90, 18, -42; Vd = max(90, |Vcap| 126) = 126 t
        #   TS500: 0.22 x 272 x 40 x 54.9 / 1000 = 131.41 t
        #   TBDY:  fck = 1.5 x 272 x 0.0980665 = 40.011 MPa, sqrt 6.3254;
        #          0.85 x 6.3254 x 400 mm x 549 mm = 1 180 700 N = 120.40 t
        # Vd 126 > 120.4: the section is too small, although TS500 took it.
        # E = max(126 - 30, 60) = 96 > 63: no concrete in the zones.
        layout = reference_detail.Layout(stirrup=12, legs=4)
        line = "272 3650 4 40 60 0 0 2000 1000 3000 0"
        s = Section(line, "support", layout, forces(20, 10, 60, 0, 126))
        shear = s["shear"]
        self.assertEqual(s["faces"]["top"]["bars"]["diameter"], 28)
        self.assertEqual(shear["d"], 54.9)
        self.assertAlmostEqual(shear["Vmax_TS500"], 131.40864, places=9)
        fck = 1.5 * 272 * MPA
        self.assertAlmostEqual(shear["Vmax_TBDY"], 0.85 * math.sqrt(fck) * 400 * 549 / 9806.65,
                               places=9)
        self.assertEqual("%.1f" % shear["Vmax_TBDY"], "120.4")
        self.assertEqual((shear["Vmax"], shear["Vmax_limit"]), (shear["Vmax_TBDY"], "TBDY"))
        self.assertEqual((shear["earthquake_shear"], shear["Vc_confinement"]), (96, 0))
        self.assertIn("shear_exceeds_maximum", s.warnings)
        self.assertFalse(shear["ok"])
        self.assertIsNone(shear["s_middle"])
        self.assertFalse(shear["stirrup_chosen"])
        # TS500's limit alone would have designed it.
        ts500 = Section(line, "support", layout, forces(20, 10, 60, 0, 126), off=["tbdy_limit"])
        self.assertEqual(ts500["shear"]["Vmax_limit"], "TS500")
        self.assertNotIn("shear_exceeds_maximum", ts500.warnings)
        # Without earthquake, moment or capacity shear the section is not
        # seismic: TS500's limit, no TBDY value.
        calm = Section("272 3650 4 40 60 0 0 2000 1000 0 0", "support", layout,
                       forces(20, 10, 0, 0))
        self.assertEqual((calm["shear"]["Vmax_limit"], calm["shear"]["Vmax_TBDY"]), ("TS500", None))
        self.assertIsNone(calm["shear"]["earthquake_shear"])

    def test_weaker_concrete_keeps_ts500s_limit(self):
        # Fcd 200: TBDY 0.85 sqrt(29.42) = 4.61 MPa against TS500 0.22 x 19.61
        # = 4.31 MPa: TS500's is the lower, and governs a seismic section.
        s = Section("200 3650 4 30 60 0 0 1000 500 2500 0", shear=forces(6, 3, 0, 0, 10))
        self.assertEqual(s["shear"]["Vmax_limit"], "TS500")
        self.assertGreater(s["shear"]["Vmax_TBDY"], s["shear"]["Vmax_TS500"])

    def test_capacity_shear_decides_the_earthquakes_share(self):
        # Vg 6, Vq 3: Vu1 = 8.4 + 4.8 = 13.2 t.
        # Vcap 27: Vd 27, E = max(27 - 9, 0) = 18 > 13.5: Vc = 0 in the zones.
        # Vcap 17: Vd 17, E = 8 <= 8.5: the concrete counts.
        line = "250 3650 4 30 60 0 0 1000 500 2500 0"
        high = Section(line, shear=forces(6, 3, 0, 0, 27))["shear"]
        self.assertEqual((high["Vd"], high["earthquake_shear"], high["Vc_confinement"]),
                         (27, 18, 0))
        low = Section(line, shear=forces(6, 3, 0, 0, 17))["shear"]
        self.assertEqual((low["Vd"], low["earthquake_shear"]), (17, 8))
        self.assertEqual(low["Vc_confinement"], low["Vc"])
        self.assertGreater(low["Vc"], 0)
        # Without the rule only Ve, here 0, took the concrete away.
        before = Section(line, shear=forces(6, 3, 0, 0, 27), off=["earthquake_share"])["shear"]
        self.assertEqual(before["Vc_confinement"], before["Vc"])

    def test_an_earthquake_moment_asks_for_the_capacity_shear(self):
        # Me = 2500 with no earthquake shear: the capacity shear is still
        # the design shear in the zones. Without Me, or with Vcap, no warning.
        line = "250 3650 4 30 60 0 0 1000 500 %s 0"
        for me, vcap, off, warned in [(2500, None, [], True), (0, None, [], False),
                                      (2500, 9, [], False),
                                      (2500, None, ["capacity_not_given"], False)]:
            s = Section(line % me, shear=forces(6, 3, 0, 0, vcap), off=off)
            self.assertEqual("capacity_shear_not_given" in s.warnings, warned, (me, vcap, off))
            self.assertEqual(s["shear"]["ok"], not warned)


class StirrupsChosen(unittest.TestCase):
    # 250 3650 4 30 60, Mg 4000, Mq 2000 at a span; not seismic. The bottom
    # takes 7Ø32 in two layers (4 + 3), d about 52 cm:
    # fctd = 0.35 sqrt(1.5 x 250 x 0.0980665) / 1.5 = 14.43 kg/cm2,
    # Vcr = 0.65 x 14.43 x 30 x 52 / 1000 = 14.6 t, Vc = 11.7 t,
    # Vmax = 0.22 x 250 x 30 x 52 / 1000 = 85.8 t.
    line = "250 3650 4 30 60 0 0 4000 2000 0 0"

    def need(self, shear):
        """Asw/s required between the zones, (Vd - Vc) / (fywd d), cm2/cm."""
        return (shear["Vd"] - shear["Vc"]) * 1000 / (3650 * shear["d"])

    def test_thicker_stirrups_before_more_legs(self):
        # Vd = 1.4 x 30 + 1.6 x 11.25 = 60 t: Asw/s = 48.3 / (3650 x 52)
        # = 0.254 cm2/cm. Ø8, 2 legs (1.005 cm2): s = 3.96 cm, too dense;
        # Ø10, 2 legs (1.571 cm2): s = 6.2 cm: chosen.
        s = Section(self.line, shear=forces(30, 11.25, 0, 0))
        shear = s["shear"]
        self.assertEqual((shear["stirrup"], shear["legs"], shear["stirrup_chosen"]), (10, 2, True))
        self.assertEqual(s["layout"]["stirrup"], 10)
        self.assertGreaterEqual(shear["s_middle"], 5)
        self.assertLess(2 * area(8) / self.need(shear), 5)
        self.assertNotIn("stirrups_too_dense", s.warnings)
        # The bars inside Ø10: the first layer 25 + 10 + Ø/2 from the face,
        # the second Ø + max(Ø, 25) above it.
        bars = s["faces"]["bottom"]["bars"]
        phi = bars["diameter"]
        y1 = 25 + 10 + phi / 2
        y2 = y1 + phi + max(phi, 25)
        layers = bars["layers"] + [0]
        self.assertAlmostEqual(bars["centroid"],
                               (layers[0] * y1 + layers[1] * y2) / bars["count"] / 10, places=12)
        # Not chosen (Ø8, two legs, as before): too dense.
        fixed = Section(self.line, shear=forces(30, 11.25, 0, 0), off=["stirrup_choice"])
        self.assertEqual((fixed["shear"]["stirrup"], fixed["shear"]["legs"]), (8, 2))
        self.assertIn("stirrups_too_dense", fixed.warnings)

    def test_legs_outer_diameter_inner(self):
        # Vd = 1.4 x 40 + 1.6 x 15 = 80 t: Asw/s = 68.3 / (3650 x 52) = 0.360.
        # Ø10 x 2 (1.571): 4.4 cm; Ø12 x 2 (2.262): 6.3 cm, chosen before
        # Ø8 x 3 (1.508: 4.2 cm) and Ø8 x 4 (2.011: 5.6 cm), a candidate:
        # the first layer holds four bars.
        s = Section(self.line, shear=forces(40, 15, 0, 0))
        shear = s["shear"]
        self.assertEqual(s["faces"]["bottom"]["bars"]["layers"][0], 4)
        self.assertEqual((shear["stirrup"], shear["legs"]), (12, 2))
        self.assertGreaterEqual(4 * area(8) / self.need(shear), 5)

    def test_given_legs_or_diameter_are_kept(self):
        # Legs 3 given: Ø8 x 3 = 1.508 cm2 at Vd 60: 5.9 cm, chosen.
        shear = Section(self.line, layout=reference_detail.Layout(legs=3),
                        shear=forces(30, 11.25, 0, 0))["shear"]
        self.assertEqual((shear["stirrup"], shear["legs"], shear["stirrup_chosen"]), (8, 3, True))
        # Ø8 given: 2 legs too dense, 3 legs (5.9 cm) chosen, if the bottom's
        # first layer has three bars for them.
        s = Section(self.line, layout=reference_detail.Layout(stirrup=8),
                    shear=forces(30, 11.25, 0, 0))
        self.assertGreaterEqual(s["faces"]["bottom"]["bars"]["layers"][0], 3)
        self.assertEqual((s["shear"]["stirrup"], s["shear"]["legs"]), (8, 3))
        # Both given: nothing chosen, too dense as it is.
        both = Section(self.line, layout=reference_detail.Layout(stirrup=8, legs=2),
                       shear=forces(30, 11.25, 0, 0))
        self.assertFalse(both["shear"]["stirrup_chosen"])
        self.assertIn("stirrups_too_dense", both.warnings)

    def test_a_section_too_small_keeps_the_first_candidate(self):
        # Vd = 1.4 x 60 + 1.6 x 25 = 124 t > 85.8 t whatever the stirrups.
        s = Section(self.line, shear=forces(60, 25, 0, 0))
        self.assertEqual((s["shear"]["stirrup"], s["shear"]["legs"]), (8, 2))
        self.assertIn("shear_exceeds_maximum", s.warnings)

    def test_a_wide_web_starts_with_the_legs_350_mm_apart(self):
        # Bw 90: (900 - 2 x 25 - 8) / (L - 1) <= 350 mm: 842 / 2 = 421 too
        # far, 842 / 3 = 281: four legs at least.
        self.assertEqual(reference_detail.least_legs(90, 25, 8), 4)
        self.assertEqual(reference_detail.least_legs(30, 25, 8), 2)
        self.assertEqual(reference_detail.least_legs(1e6, 25, 8), math.ceil(9999942 / 350) + 1)
        shear = Section("250 3650 4 90 60 0 0 6000 3000 0 0", shear=forces(20, 10, 0, 0))["shear"]
        self.assertEqual((shear["stirrup"], shear["legs"]), (8, 4))
        self.assertLessEqual(shear["leg_spacing"], 350)

    def test_never_more_than_twelve_legs(self):
        # Bw 500 cm: (5000 - 2 x 25 - 8) / (L - 1) <= 350 mm needs
        # L - 1 >= 4942 / 350 = 14.1: 16 legs, beyond the twelve a stirrup
        # may have. Twelve alone are tried for each diameter, 4942 / 11 =
        # 449.3 mm apart for Ø8, (5000 - 50 - 12) / 11 = 448.9 mm for Ø12:
        # too far each, so the last tried (Ø12, twelve legs) is kept and
        # stirrup_legs_too_far says why. Vd = 1.4 x 20 + 1.6 x 10 = 44 t,
        # far below Vmax = 0.22 x 250 x 500 x 55 / 1000 = 1512 t.
        self.assertEqual(reference_detail.least_legs(500, 25, 8), 16)
        s = Section("250 3650 4 500 60 0 0 6000 3000 0 0", shear=forces(20, 10, 0, 0))
        shear = s["shear"]
        self.assertEqual((shear["stirrup"], shear["legs"], shear["stirrup_chosen"]), (12, 12, True))
        self.assertAlmostEqual(shear["leg_spacing"], 4938 / 11, places=9)
        self.assertIn("stirrup_legs_too_far", s.warnings)
        self.assertFalse(shear["ok"])
        # Bw 200 cm with Ø8 given: (2000 - 58) / (L - 1) <= 350 gives L = 7
        # (323.7 mm); the bottom's 37Ø18 lie in one layer, more than twelve.
        # Vd = 1.4 x 160 + 1.6 x 80 = 352 t; d = 60 - (25 + 8 + 9) / 10 =
        # 55.8 cm, Vc = 0.8 x 0.65 x 14.43 x 200 x 55.8 / 1000 = 83.7 t:
        # Asw/s = (352 - 83.7) x 1000 / (3650 x 55.8) = 1.317 cm2/cm.
        # Ø8 x 12 (6.032 cm2): 4.58 cm, too dense; x 13 (6.535): 4.96 cm,
        # too dense; x 14 (7.037): 5.34 cm would do, but twelve is the most.
        fixed = reference_detail.Layout(stirrup=8)
        line = "250 3650 4 200 60 0 0 8000 4000 0 0"
        self.assertEqual(reference_detail.least_legs(200, 25, 8), 7)
        s = Section(line, layout=fixed, shear=forces(160, 80, 0, 0))
        self.assertEqual(s["faces"]["bottom"]["bars"]["layers"], [37])
        need = (352 - s["shear"]["Vc"]) * 1000 / (3650 * 55.8)
        self.assertAlmostEqual(need, 1.317, places=3)
        self.assertEqual((s["shear"]["legs"], s["shear"]["s_middle"]), (12, 4))
        self.assertLess(12 * area(8) / need, 5)
        self.assertGreaterEqual(14 * area(8) / need, 5)
        self.assertIn("stirrups_too_dense", s.warnings)
        self.assertNotIn("stirrup_legs_too_far", s.warnings)

    def test_without_shear_nothing_is_chosen(self):
        s = Section(self.line)
        self.assertIsNone(s["shear"])
        self.assertEqual(s["layout"]["stirrup"], 8)


class ClearCover(unittest.TestCase):
    def test_below_25_mm_is_warned_with_every_answer(self):
        low = reference_detail.Layout(clear_cover=20)
        self.assertIn("clear_cover_below_minimum",
                      Section("250 3650 4 30 60 0 0 1000 500 2500 0", layout=low).warnings)
        self.assertIn("clear_cover_below_minimum",
                      Section("0 3650 4 30 60 0 0 1000 500 2500 0", layout=low).warnings)
        self.assertNotIn("clear_cover_below_minimum",
                         Section("250 3650 4 30 60 0 0 1000 500 2500 0",
                                 layout=reference_detail.Layout(clear_cover=25)).warnings)


class MomentSigns(unittest.TestCase):
    # A support exported by an analysis program, in kN.m: Mg = -72.9,
    # Mq = -19.44, Me = 160; C30 (Fcd = 30 / 1.5 MPa = 203.94 kg/cm2),
    # B420C (Fyd = 420 / 1.15 MPa = 3724.18 kg/cm2), 30 x 60, cover 5.
    KNM = 10 / 0.980665  # t.cm per kN.m (10.1972)
    FCD = 30 / 1.5 / MPA
    FYD = 420 / 1.15 / MPA

    def values(self, mg, mq, me, mw=0.0):
        return [self.FCD, self.FYD, 5.0, 30.0, 60.0, 0.0, 0.0, mg * self.KNM, mq * self.KNM,
                me * self.KNM, mw * self.KNM]

    def design(self, values, location, signs):
        reference_detail.detail.state = reference_design.State()
        return reference_detail.detail(values, location, None, None, signs=signs)

    def test_a_supports_signed_moments_are_designed_as_their_magnitudes(self):
        # Under analysis the support takes -Mg = 743.37 and -Mq = 198.23
        # t.cm; the top in tension under Mu3 = 743.37 + 198.23 + 1631.55 =
        # 2573.15 t.cm, d = 55 cm: As = 13.80 cm2 singly reinforced, 3Ø25.
        signed = self.design(self.values(-72.9, -19.44, 160), "support", "analysis")
        given = self.design(self.values(72.9, 19.44, 160), "support", "magnitudes")
        mu3 = (72.9 + 19.44 + 160) * self.KNM
        self.assertAlmostEqual(signed["Md"], mu3, places=9)
        self.assertTrue(within_steel(signed["Ast"], mu3, self.FCD / 1000, self.FYD / 1000))
        self.assertEqual(round(signed["Ast"], 2), 13.80)
        top = signed["faces"]["top"]["bars"]
        self.assertEqual((top["count"], top["diameter"]), (3, 25))
        self.assertEqual(signed, given)
        self.assertNotIn("negative_moment", signed["warnings"])

    def test_read_as_given_the_hogging_is_designed_as_sagging(self):
        # With the signs as given (the rule off), Mu3 = -743.37 - 198.23 +
        # 1631.55 = 689.95 t.cm and Mu5 = 0.9 (-743.37) - 1631.55 = -2300.58:
        # the top takes the reversal's steel, not Mu3's 13.80 cm2.
        saved = dict(reference_detail.RULES)
        reference_detail.RULES["moment_signs"] = False
        try:
            asis = self.design(self.values(-72.9, -19.44, 160), "support", "analysis")
        finally:
            reference_detail.RULES.update(saved)
        self.assertNotEqual(round(asis["Ast"], 2), 13.80)
        self.assertIn("negative_moment", asis["warnings"])

    def test_refused_under_magnitudes_naming_both_readings(self):
        v = self.values(-72.9, -19.44, 160)
        texts = ["C30", "B420C", "5", "30", "60", "", "", "-72,9", "-19,44", "160", ""]
        self.assertEqual(reference_detail.sign_refusal(texts, v, "support", "magnitudes"),
                         "Mg -72,9 and Mq -19,44 at a support: support moments are magnitudes "
                         "of the hogging moment; give 72,9 and 19,44, or --moment-signs "
                         "analysis")
        texts[7] = "72,9"
        v[7] = 72.9 * self.KNM
        self.assertEqual(reference_detail.sign_refusal(texts, v, "support", "magnitudes"),
                         "Mq -19,44 at a support: support moments are magnitudes of the "
                         "hogging moment; give 19,44, or --moment-signs analysis")
        # Nothing refused at a span, under analysis, or with magnitudes.
        signed = self.values(-72.9, -19.44, 160)
        self.assertIsNone(reference_detail.sign_refusal(texts, signed, "span", "magnitudes"))
        self.assertIsNone(reference_detail.sign_refusal(texts, signed, "support", "analysis"))
        self.assertIsNone(reference_detail.sign_refusal(
            texts, self.values(72.9, 19.44, -160), "support", "magnitudes"))

    def test_a_spans_negative_moment_and_the_magnitudes_of_me_and_mw(self):
        # At a span under analysis Mg acts as given: -1000 t.cm is what it
        # is under magnitudes. Me and Mw are their absolute values.
        span = [130.0, 3650.0, 3.0, 30.0, 60.0, 0.0, 0.0, -1000.0, 0.0, -500.0, -300.0]
        self.assertEqual(reference_detail.moments_for_design(span, "span", "analysis"),
                         [130.0, 3650.0, 3.0, 30.0, 60.0, 0.0, 0.0, -1000.0, 0.0, 500.0, 300.0])
        self.assertEqual(reference_detail.moments_for_design(span, "span", "magnitudes"), span)
        support = reference_detail.moments_for_design(span, "support", "analysis")
        self.assertEqual(support[7:], [1000.0, 0.0, 500.0, 300.0])
        self.assertEqual(math.copysign(1, support[8]), 1)  # 0 - 0 is +0, never -0
        a = self.design(span, "span", "analysis")
        b = self.design(span[:9] + [500.0, 300.0], "span", "magnitudes")
        self.assertEqual(a, b)
        self.assertNotEqual(self.design(span, "span", "magnitudes")["Mu"], a["Mu"])


def within_steel(As, M, fcd, fyd):
    """As within the method's iteration (|Mr - Md| < 1 t.cm) of the closed
    form for a 30 x 55 rectangle."""
    k = fyd * fyd / (2 * 0.85 * fcd * 30)
    closed = (fyd * 55 - math.sqrt((fyd * 55) ** 2 - 4 * k * M)) / (2 * k)
    return abs(As - closed) < 1 / (fyd * 0.8 * 55)



def values(line):
    return [float(x) for x in line.split()]


class MaterialClasses(unittest.TestCase):
    # TS500: K1 = 0.85 up to fck 25 MPa, 0.03 less per 5 MPa above it.
    def test_k1_of_a_class_is_ts500s_not_the_band_of_its_fcd(self):
        for name, k1 in [("C16/20", 0.85), ("C18/22", 0.85), ("C20/25", 0.85),
                         ("C25/30", 0.85), ("C30/37", 0.82), ("C35/45", 0.79),
                         ("C40/50", 0.76), ("C45/55", 0.73), ("C50/60", 0.70)]:
            reference_detail.detail.state = reference_design.State()
            r = reference_detail.detail(values("0 3650 5 30 60 0 0 1500 800 0 0"),
                                        concrete=name)
            self.assertEqual(r["K1"], k1, name)
            self.assertEqual(r["K1_source"], "class", name)
            # C50: Fcd = 50 / 1.5 / 0.0980665 = 339.91 > 330, no band needed.
            self.assertNotIn("k1_beyond_table", r["warnings"], name)
        # C30's 30 / 1.5 MPa = 203.9432 kg/cm2 entered: the band 200 to 230.
        r = reference_detail.detail(values("203.94324259558564 3650 5 30 60 0 0 1500 800 0 0"))
        self.assertEqual((r["K1"], r["K1_source"]), (0.79, "design_strength"))
        self.assertEqual(r["input"]["Fcd"], 30 / 1.5 / MPA)

    # TBDY 2018 7.2.5 under earthquake: C25 (169.9527 kg/cm2 entered) and
    # B420C or B500C (3000 kg/cm2 entered) at least.
    def test_materials_below_the_seismic_minimum_under_earthquake(self):
        line = "%s %s 5 30 60 0 0 600 300 %s 0"
        quake = {"Vg": 10.0, "Vq": 5.0, "Ve": 4.0, "Vw": 0.0, "Vcap": None}
        capacity = {"Vg": 10.0, "Vq": 5.0, "Ve": 0.0, "Vw": 0.0, "Vcap": 20.0}
        gravity = {"Vg": 10.0, "Vq": 5.0, "Ve": 0.0, "Vw": 0.0, "Vcap": None}
        for what, fcd, fyd, me, shear, concrete, steel, warned in [
                ("C20 with Me", 0, 0, 500, None, "C20/25", "B420C", True),
                ("S420 with Me", 0, 0, 500, None, "C25/30", "S420", True),
                ("Fcd 160 with Me", 160, 3650, 500, None, None, None, True),
                ("Fcd 169.95 with Me", 169.95, 3650, 500, None, None, None, True),
                ("Fyd 2999 with Me", 170, 2999, 500, None, None, None, True),
                ("C20 with Ve", 0, 0, 0, quake, "C20/25", "B420C", True),
                ("C20 with Vcap", 0, 0, 0, capacity, "C20/25", "B420C", True),
                ("C25 and B420C with Me", 0, 0, 500, None, "C25/30", "B420C", False),
                ("Fcd 170 and Fyd 3000 with Me", 170, 3000, 500, None, None, None, False),
                ("C20 and S220 without earthquake", 0, 0, 0, None, "C20/25", "S220", False),
                ("C20 with gravity shears", 0, 0, 0, gravity, "C20/25", "S420", False)]:
            r = reference_detail.detail(values(line % (fcd, fyd, me)), shear=shear,
                                        concrete=concrete, steel=steel)
            self.assertEqual("material_below_seismic_minimum" in r["warnings"], warned, what)


if __name__ == "__main__":
    unittest.main()
