// Every combination checked on the face it stretches, the shear limits of
// TS500 and TBDY 2018, the earthquake's share of a capacity shear, the
// stirrups chosen, the clear cover and the tolerance on areas: the command
// lines an engineering audit worked by hand, each with a case where the
// verdict says no. Units as the program's: kg/cm2 (t/cm2 inside the method),
// cm, cm2, t*cm, t; bar and stirrup sizes in mm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/design_state.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace {

using kesit::Location;
using kesit::WarningCode;

struct Given {
    kesit::DetailOptions options;
    Location location = Location::Span;
    bool hasShear = false;
    kesit::ShearInput shear;

    Given &At(Location where) { return location = where, *this; }
    Given &Stirrup(int diameter) {
        options.layout.stirrup = diameter;
        options.stirrupGiven = true;
        return *this;
    }
    Given &Legs(int legs) {
        options.legs = legs;
        options.legsGiven = true;
        return *this;
    }
    Given &ClearCover(int mm) { return options.layout.clearCover = mm, *this; }
    Given &Shear(double Vg, double Vq, double Ve, double Vw) {
        hasShear = true;
        shear = {Vg, Vq, Ve, Vw, false, 0};
        return *this;
    }
    Given &Capacity(double Vcap) {
        shear.hasCapacity = true;
        shear.Vcap = Vcap;
        return *this;
    }
    kesit::SectionResult Of(const std::vector<const char *> &values) const {
        std::string_view fields[kesit::kFieldCount];
        for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
            fields[i] = values[i];
        kesit::EvaluationOptions evaluation;
        evaluation.detail = &options;
        evaluation.location = location;
        evaluation.hasShear = hasShear;
        evaluation.shear = shear;
        return kesit::EvaluateSection(fields, evaluation);
    }
};

// The tension steel of a singly reinforced rectangle in closed form (t,
// cm): M = As fyd (d - a/2), a = As fyd / (0.85 fcd b).
double SinglySteel(double M, double fcd, double fyd, double b, double d) {
    const double k = fyd * fyd / (2 * 0.85 * fcd * b);
    return (fyd * d - std::sqrt(fyd * d * fyd * d - 4 * k * M)) / (2 * k);
}

// The method stops when |Mr - Md| < 1 t*cm: its steel is within about
// 1 / (fyd 0.8 d) of the closed form.
void ExpectDesigned(double As, double M, double d) {
    EXPECT_NEAR(As, SinglySteel(M, 0.25, 3.65, 30, d), 1 / (3.65 * 0.8 * d)) << "M " << M;
}

bool Has(const kesit::SectionResult &r, WarningCode code) { return r.warnings.Has(code); }

// -- 250 3650 4 30 60 0 0 300 -2000 2000 0 at a span:
//   Mu1 = 1.4 x 300 + 1.6 x (-2000) = -2780, Mu2 = 300 - 2600 = -2300,
//   Mu3 = 300 (Md), Mu4 = 270, Mu5 = 270 - 2000 = -1730 (Mneg).
// The top is stretched hardest by Mu1: an extra pass on the 30 x 60 web,
// Deff 56, fcd 0.25, fyd 3.65 t/cm2: k = 3.65^2 / (2 x 0.85 x 0.25 x 30)
// = 1.044902, As = (204.4 - sqrt(204.4^2 - 4 k 2780)) / (2 k) = 14.706 cm2
// (14.70 cut to two decimals). The reversal's 1730 needed 8.866 cm2, for
// which 6Ø14 = 9.24 cm2 were chosen.
TEST(Envelope, SpanTopGovernedByMu1) {
    const kesit::SectionResult r =
        Given().Of({"250", "3650", "4", "30", "60", "0", "0", "300", "-2000", "2000", "0"});
    ASSERT_EQ(r.status, kesit::SectionStatus::Results);
    const kesit::Detail &d = r.detail;
    EXPECT_NEAR(SinglySteel(2780, 0.25, 3.65, 30, 56), 14.706, 5e-4);
    ASSERT_TRUE(d.hasFaces);
    ExpectDesigned(d.top.required, 2780, 56);
    EXPECT_EQ(d.top.combination, 1);
    EXPECT_EQ(d.top.governing, 2780);
    ASSERT_EQ(d.envelopeCount, 1);
    EXPECT_EQ(d.envelope[0].face, kesit::FaceSide::Top);
    EXPECT_EQ(d.envelope[0].combination, 1);
    EXPECT_TRUE(Has(r, WarningCode::CombinationBeyondMethod));
    // The method's answer is its own: Ast is the reversal's 1730.
    ExpectDesigned(r.Ast, 1730, 56);
    EXPECT_EQ(r.Ast, kesit::State.Ast.value());
    EXPECT_EQ(kesit::State.Md.value(), 1730); // the reversal pass left it so
    // The top's check is against 2780, named Mu1, and holds with the bars
    // chosen for it; the bottom's against Md = 300, Mu3.
    ASSERT_EQ(d.checkCount, 2);
    const kesit::PassCheck &top = d.checks[1];
    EXPECT_EQ(top.tensionFace, kesit::FaceSide::Top);
    EXPECT_EQ(top.M, 2780);
    EXPECT_EQ(kesit::CombinationName(top.combination), "Mu1");
    EXPECT_TRUE(top.ok);
    EXPECT_GE(d.top.bars.area, d.top.required);
    EXPECT_EQ(kesit::CombinationName(d.checks[0].combination), "Mu3");
    EXPECT_EQ(d.checks[0].M, 300);
    // The 6Ø14 chosen before fail under Mu1: Mr < 2780.
    kesit::BarArrangement before;
    ASSERT_TRUE(kesit::ArrangeBars(8.866, 14, 30, d.layout, before));
    EXPECT_EQ(before.count, 6);
    kesit::CheckedSection web;
    web.fcd = 0.25;
    web.fyd = 3.65;
    web.K1 = d.K1;
    web.Bw = 30;
    web.D = 60;
    web.hasRhoMin = d.hasRhoMin;
    web.rhoMin = d.rhoMin;
    const kesit::PassCheck old = kesit::CheckBars(kesit::PassMoment::Reversal, kesit::FaceSide::Top,
                                                  2780, &before, &d.bottom.bars, web);
    EXPECT_FALSE(old.capacityOk);
    EXPECT_FALSE(old.ok);
    // Under the reversal's 1730 they held: the envelope changed the verdict.
    EXPECT_TRUE(kesit::CheckBars(kesit::PassMoment::Reversal, kesit::FaceSide::Top, 1730, &before,
                                 &d.bottom.bars, web)
                    .capacityOk);
}

// -- 250 3650 4 30 60 0 0 1500 800 -4000 0 at a span: Mu1 = 3380 (Md),
// Mu2 = 2540, Mu3 = -1700, Mu4 = 1350, Mu5 = 0.9 x 1500 + 4000 = 5350:
// the bottom is governed by Mu5 (As = (204.4 - sqrt(41779.36 - 4 k 5350))
// / 2k = 31.127 cm2), the top, which no reversal designed, by Mu3's 1700
// (8.704 cm2). Where the method covers every combination (Mg 1000, Mq 500,
// Me 2500: Mu = 2200, 1650, 4000, 900, -1600) no pass is added.
TEST(Envelope, Mu5GovernsTheBottom) {
    const kesit::SectionResult r =
        Given().Of({"250", "3650", "4", "30", "60", "0", "0", "1500", "800", "-4000", "0"});
    const kesit::Detail &d = r.detail;
    ASSERT_TRUE(d.hasFaces);
    EXPECT_EQ(d.Md, 3380);
    EXPECT_EQ(d.bottom.combination, 5);
    ExpectDesigned(d.bottom.required, 5350, 56);
    EXPECT_NEAR(SinglySteel(5350, 0.25, 3.65, 30, 56), 31.127, 5e-4);
    ExpectDesigned(d.top.required, 1700, 56);
    EXPECT_TRUE(d.top.inTension);
    ASSERT_EQ(d.envelopeCount, 2);
    EXPECT_EQ(d.envelope[0].face, kesit::FaceSide::Bottom); // the positive face's first
    EXPECT_EQ(d.envelope[1].combination, 3);
    ASSERT_EQ(d.checkCount, 2);
    EXPECT_EQ(d.checks[0].M, 5350);
    EXPECT_EQ(d.checks[0].combination, 5);
    EXPECT_EQ(d.checks[1].M, 1700);
    ExpectDesigned(r.Ast, 3380, 56); // the method's answer

    const kesit::SectionResult covered =
        Given().Of({"250", "4200", "4", "30", "60", "0", "0", "1000", "500", "2500", "0"});
    EXPECT_EQ(covered.detail.envelopeCount, 0);
    EXPECT_FALSE(Has(covered, WarningCode::CombinationBeyondMethod));
    EXPECT_EQ(covered.detail.checks[1].combination, 5);
}

// --location support --stirrup 12 --legs 4 --shear 20,10,60,0,126
// 272 3650 4 40 60 0 0 2000 1000 3000 0: the top's 6Ø28 lie 25 + 12 + 14 =
// 51 mm from the face, d = 54.9 cm.
//   TS500: 0.22 x 272 x 40 x 54.9 / 1000 = 131.41 t
//   TBDY:  fck = 1.5 x 272 x 0.0980665 = 40.011 MPa; 0.85 x 6.3254 x 400 x
//          549 N = 1 180 703 N = 120.40 t, which governs.
// Vd = 126 t > 120.4 t: shear_exceeds_maximum. The same section without the
// earthquake (Me 0, Ve 0, no Vcap; Vg 90 t: Vd = 1.4 x 90 = 126 t) is not
// seismic; its top takes 3Ø32 at 25 + 12 + 16 = 53 mm, d = 54.7 cm, and
// TS500's 0.22 x 272 x 40 x 54.7 / 1000 = 130.93 t takes the 126 t.
TEST(ShearLimits, TbdyGovernsStrongConcrete) {
    Given run = Given().At(Location::Support).Stirrup(12).Legs(4);
    run.Shear(20, 10, 60, 0).Capacity(126);
    const kesit::SectionResult r =
        run.Of({"272", "3650", "4", "40", "60", "0", "0", "2000", "1000", "3000", "0"});
    const kesit::ShearDesign &s = r.shear;
    EXPECT_NEAR(s.d, 54.9, 1e-12);
    EXPECT_NEAR(s.VmaxTS500, 131.41, 0.005);
    EXPECT_NEAR(s.VmaxTBDY, 120.40, 0.005);
    EXPECT_TRUE(s.seismic);
    EXPECT_TRUE(s.tbdyGoverns);
    EXPECT_EQ(s.Vmax, s.VmaxTBDY);
    EXPECT_EQ(s.Vd, 126);
    EXPECT_FALSE(s.designed);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(Has(r, WarningCode::ShearExceedsMaximum));

    Given quiet = Given().At(Location::Support).Stirrup(12).Legs(4);
    quiet.Shear(90, 0, 0, 0);
    const kesit::SectionResult q =
        quiet.Of({"272", "3650", "4", "40", "60", "0", "0", "2000", "1000", "0", "0"});
    EXPECT_FALSE(q.shear.seismic);
    EXPECT_FALSE(q.shear.tbdyGoverns);
    EXPECT_NEAR(q.shear.Vd, 126, 1e-12);
    EXPECT_NEAR(q.shear.d, 54.7, 1e-12);
    EXPECT_NEAR(q.shear.Vmax, 130.93, 0.005);
    EXPECT_TRUE(q.shear.designed);
    EXPECT_FALSE(Has(q, WarningCode::ShearExceedsMaximum));
}

// --shear 6,3,0,0,27 250 3650 4 30 60 0 0 1000 500 2500 0: the bottom's
// 3Ø32 at 25 + 8 + 16 = 49 mm, d = 55.1 cm; Vd = 27 t; fctd = 14.43 kg/cm2,
// Vcr = 0.65 x 14.43 x 30 x 55.1 / 1000 = 15.50 t, Vc = 12.40 t.
// E = max(27 - 9, 0) = 18 t > 13.5 t: no concrete in the zones:
//   Asw/s = 27 000 / (3650 x 55.1) = 0.13425 cm2/cm, s = 1.0053 / 0.13425
//   = 7.49 cm: Ø8/7 (with the concrete it was (27 - 12.40) x 1000 / (3650
//   x 55.1) = 0.07259, s = 13.85, d/4 = 13.78 governing: Ø8/13).
// Vcap 17: E = 8 t, not above 8.5 t: the concrete counts.
TEST(ShearLimits, CapacityShearSetsTheEarthquakesShare) {
    const std::vector<const char *> line = {"250", "3650", "4",   "30",   "60", "0",
                                            "0",   "1000", "500", "2500", "0"};
    Given run;
    run.Shear(6, 3, 0, 0).Capacity(27);
    const kesit::SectionResult r = run.Of(line);
    const kesit::ShearDesign &s = r.shear;
    EXPECT_NEAR(s.d, 55.1, 1e-12);
    EXPECT_EQ(s.earthquakeShear, 18);
    EXPECT_TRUE(s.concreteIgnoredInZones);
    EXPECT_EQ(s.VcConfinement, 0);
    EXPECT_NEAR(s.sRequiredConfinement, 7.488, 5e-4);
    EXPECT_EQ(s.sConfinement, 7);
    EXPECT_EQ(s.sMiddle, 13);
    EXPECT_EQ(kesit::StirrupSpacingText(s.stirrup, s.sConfinement), "\u00D88/7");
    EXPECT_EQ(s.legs, 2);

    run.Capacity(17);
    const kesit::ShearDesign &t = run.Of(line).shear;
    EXPECT_EQ(t.earthquakeShear, 8);
    EXPECT_FALSE(t.concreteIgnoredInZones);
    EXPECT_EQ(t.VcConfinement, t.Vc);
    EXPECT_NEAR(t.Vc, 12.40, 0.005);
}

// --shear 6,3,0,0 with Me = 2500: the section resists earthquake, and the
// zones' design shear is the capacity shear, not given. Without Me nothing
// asks for it.
TEST(ShearLimits, EarthquakeMomentAsksForTheCapacityShear) {
    Given run;
    run.Shear(6, 3, 0, 0);
    const kesit::SectionResult r =
        run.Of({"250", "3650", "4", "30", "60", "0", "0", "1000", "500", "2500", "0"});
    EXPECT_TRUE(Has(r, WarningCode::CapacityShearNotGiven));
    EXPECT_FALSE(r.shear.ok);
    EXPECT_TRUE(r.shear.seismic);
    EXPECT_FALSE(r.shear.hasEarthquakeShear); // Ve = 0, no Vcap
    const kesit::SectionResult q =
        run.Of({"250", "3650", "4", "30", "60", "0", "0", "1000", "500", "0", "0"});
    EXPECT_FALSE(Has(q, WarningCode::CapacityShearNotGiven));
    EXPECT_FALSE(q.shear.seismic);
    EXPECT_TRUE(q.shear.ok);
}

// TS500: 25 mm of clear cover at least in beams. The per-check flags are
// the bars' own; the warning is the input's, with every answer.
TEST(ClearCover, BelowTwentyFiveMillimetresIsWarned) {
    const std::vector<const char *> line = {"250", "3650", "4",   "30",   "60", "0",
                                            "0",   "1000", "500", "2500", "0"};
    const kesit::SectionResult low = Given().ClearCover(20).Of(line);
    EXPECT_TRUE(Has(low, WarningCode::ClearCoverBelowMinimum));
    EXPECT_TRUE(kesit::ChecksHold(low.detail));
    EXPECT_FALSE(Has(Given().ClearCover(25).Of(line), WarningCode::ClearCoverBelowMinimum));
    const kesit::SectionResult error = Given().ClearCover(20).Of(
        {"0", "3650", "4", "30", "60", "0", "0", "1000", "500", "2500", "0"});
    EXPECT_EQ(error.status, kesit::SectionStatus::DataError);
    EXPECT_TRUE(Has(error, WarningCode::ClearCoverBelowMinimum));
}

// 3Ø22 = 3 x 3.80133 = 11.404 cm2 is exactly 0.3 of 10Ø22; the product
// 0.3 x 38.0133 rounds a bit above three bars' sum, which must still reach
// it. A requirement beyond the tolerance takes a fourth bar.
TEST(AreaTolerance, ABarCountThatEqualsTheRequirementReachesIt) {
    const double bar = kesit::BarArea(22);
    const double ten = 10 * bar;
    kesit::BarArrangement bars;
    kesit::BarLayout layout;
    ASSERT_TRUE(kesit::ArrangeBars(0.3 * ten, 22, 40, layout, bars));
    EXPECT_EQ(bars.count, 3);
    ASSERT_TRUE(kesit::ArrangeBars(3 * bar * (1 + 1e-8), 22, 40, layout, bars));
    EXPECT_EQ(bars.count, 4);
    EXPECT_LT(3 * bar, 0.3 * ten); // by the last bit
    EXPECT_TRUE(kesit::Reaches(3 * bar, 0.3 * ten));
    EXPECT_FALSE(kesit::Reaches(3 * bar, 3 * bar * (1 + 1e-8)));

    // --location support --dts 3 --diameters 22 250 3650 5 40 60 0 0 3300
    // 1000 0 0: Mu1 = 6220 t.cm needs 36.06 cm2 on top, 10Ø22 = 38.01; the
    // bottom keeps 0.3 of it, 11.40 cm2: 3Ø22.
    Given run = Given().At(Location::Support);
    run.options.dts = kesit::SeismicClass::Dts3;
    run.options.diameters = {22};
    const kesit::Detail d =
        run.Of({"250", "3650", "5", "40", "60", "0", "0", "3300", "1000", "0", "0"}).detail;
    ASSERT_TRUE(d.top.hasBars && d.bottom.hasBars);
    EXPECT_EQ(d.top.bars.count, 10);
    EXPECT_EQ(d.bottom.bars.count, 3);
    EXPECT_NEAR(d.bottomOverTop, 0.3, 1e-12);
}

// 250 3650 4 30 60 0 0 4000 2000 0 0, not seismic; the bottom's bars need
// about d = 52 cm, Vc = 11.7 t (see reference_detail_test.py).
//   Vd = 1.4 x 30 + 1.6 x 11.25 = 60 t: Asw/s = 48.3 / (3650 x 52) =
//   0.254 cm2/cm; Ø8 two legs (1.005 cm2): 3.96 cm, too dense; Ø10 two legs
//   (1.571 cm2): 6.2 cm, chosen.
//   Vd = 80 t: Asw/s = 0.360; Ø10 x 2: 4.4 cm; Ø12 x 2 (2.262): 6.3 cm,
//   chosen before Ø8 with more legs.
// Both given (Ø8, two legs): nothing chosen, too dense as it is.
TEST(Stirrups, LargerStirrupsBeforeMoreLegs) {
    const std::vector<const char *> line = {"250", "3650", "4",    "30", "60", "0",
                                            "0",   "4000", "2000", "0",  "0"};
    Given run;
    run.Shear(30, 11.25, 0, 0);
    const kesit::SectionResult r = run.Of(line);
    EXPECT_EQ(r.shear.stirrup, 10);
    EXPECT_EQ(r.shear.legs, 2);
    EXPECT_TRUE(r.shear.stirrupChosen);
    EXPECT_EQ(r.detail.layout.stirrup, 10); // the bars laid out inside Ø10
    EXPECT_GE(r.shear.sMiddle, 5);
    EXPECT_LT(2 * kesit::BarArea(8) / r.shear.AswSRequired, 5);
    EXPECT_FALSE(Has(r, WarningCode::StirrupsTooDense));

    run.Shear(40, 15, 0, 0);
    const kesit::SectionResult more = run.Of(line);
    EXPECT_EQ(more.shear.stirrup, 12);
    EXPECT_EQ(more.shear.legs, 2);

    Given fixed = Given().Stirrup(8).Legs(2);
    fixed.Shear(30, 11.25, 0, 0);
    const kesit::SectionResult dense = fixed.Of(line);
    EXPECT_FALSE(dense.shear.stirrupChosen);
    EXPECT_EQ(dense.shear.stirrup, 8);
    EXPECT_TRUE(Has(dense, WarningCode::StirrupsTooDense));
    EXPECT_FALSE(dense.shear.ok);
}

// Twelve legs at most. Bw 500 cm: (5000 - 50 - 8) / (L - 1) <= 350 mm needs
// 16 legs: twelve alone are tried, 449 mm apart, and the warning says why.
// Bw 200 with Ø8 given: seven legs at least ((2000 - 58) / 6 = 323.7 mm),
// 37Ø18 in the bottom's layer; Vd = 1.4 x 160 + 1.6 x 80 = 352 t needs
// Asw/s = (352 - 83.7) x 1000 / (3650 x 55.8) = 1.317 cm2/cm: twelve legs
// (6.032 cm2) give 4.58 cm, too dense, where fourteen (5.34 cm) would do.
TEST(Stirrups, NeverMoreThanTwelveLegs) {
    EXPECT_EQ(kesit::LeastLegs(500, 25, 8), 13); // beyond twelve
    EXPECT_EQ(kesit::LeastLegs(200, 25, 8), 7);
    EXPECT_EQ(kesit::LeastLegs(90, 25, 8), 4); // 842 / 3 = 281 mm
    EXPECT_EQ(kesit::LeastLegs(30, 25, 8), 2);
    Given wide;
    wide.Shear(20, 10, 0, 0);
    const kesit::SectionResult r =
        wide.Of({"250", "3650", "4", "500", "60", "0", "0", "6000", "3000", "0", "0"});
    EXPECT_EQ(r.shear.legs, 12);
    EXPECT_EQ(r.shear.stirrup, 12); // the last tried
    EXPECT_NEAR(r.shear.legSpacing, 4938.0 / 11, 1e-9);
    EXPECT_TRUE(Has(r, WarningCode::StirrupLegsTooFar));

    Given eight = Given().Stirrup(8);
    eight.Shear(160, 80, 0, 0);
    const kesit::SectionResult dense =
        eight.Of({"250", "3650", "4", "200", "60", "0", "0", "8000", "4000", "0", "0"});
    EXPECT_EQ(dense.detail.bottom.bars.firstLayer, 37);
    EXPECT_NEAR(dense.shear.AswSRequired, 1.317, 5e-4);
    EXPECT_EQ(dense.shear.legs, 12);
    EXPECT_EQ(dense.shear.sMiddle, 4);
    EXPECT_TRUE(Has(dense, WarningCode::StirrupsTooDense));
    EXPECT_FALSE(Has(dense, WarningCode::StirrupLegsTooFar));
}

} // namespace
