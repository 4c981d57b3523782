// The stirrups of worked sections, against values derived by hand.
//
// The base section is C25 (fcd = 25 / 1.5 MPa), bw = 25 cm, D = 50 cm with
// its tension bars' centroid 4 cm from the face (d = 46 cm, bars Ø16),
// stirrups Ø8 with two legs of S420 steel (fywd = 365.2 MPa), at a span.
// By hand, in N and mm:
//   fctd = 0.35 sqrt(25) / 1.5 = 1.16667 MPa
//   Vcr  = 0.65 fctd bw d = 0.65 * 1.16667 * 250 * 460 = 87 208 N
//   Vc   = 0.8 Vcr = 69 767 N;  3 Vcr = 261 625 N
//   Vmax = 0.22 fcd bw d = 0.22 * 16.6667 * 250 * 460 = 421 667 N
//   Asw  = 2 pi 8^2 / 4 = 100.53 mm2
//   Asw/s minimum = 0.3 fctd bw / fywd = 0.23960 mm2/mm, s = 419.6 mm
// 1 t = 9806.65 N; 1 kg/cm2 = 0.0980665 MPa; Asw/s in cm2/cm is a tenth of
// mm2/mm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detailing/shear.h"
#include "present/wording.h"

namespace {

using kesit::ShearDesign;
using kesit::SpacingLimit;

constexpr double kNewtonsPerTonne = 9806.65;
constexpr double kMegapascalPerKgCm2 = 0.0980665;

double Tonnes(double newtons) { return newtons / kNewtonsPerTonne; }

struct Section {
    double Bw = 25, D = 50, Cover = 4;
    kesit::Location location = kesit::Location::Span;
    int tensionBar = 16;        // mm; 0: no bars (no faces)
    double tensionCentroid = 4; // cm from the tension face
    int otherBar = 16;          // mm
    int stirrup = 8, legs = 2;  // mm
    double stirrupSteel = 0;    // kg/cm2; 0: Fyd
};

kesit::BarArrangement Bars(int diameter, double centroid) {
    kesit::BarArrangement bars;
    bars.count = 3;
    bars.firstLayer = 3;
    bars.diameter = diameter;
    bars.area = 3 * kesit::BarArea(diameter);
    bars.centroid = centroid;
    return bars;
}

ShearDesign Design(const Section &s, const kesit::ShearInput &forces) {
    kesit::InputValues in;
    in.Fcd = 25 / 1.5 / kMegapascalPerKgCm2;
    in.Fyd = 365.2 / kMegapascalPerKgCm2;
    in.Cover = s.Cover;
    in.Bw = s.Bw;
    in.D = s.D;
    kesit::Detail detail;
    detail.location = s.location;
    detail.hasFaces = s.tensionBar > 0;
    const bool span = s.location == kesit::Location::Span;
    kesit::Face &tension = span ? detail.bottom : detail.top;
    kesit::Face &other = span ? detail.top : detail.bottom;
    tension.hasBars = other.hasBars = detail.hasFaces;
    tension.bars = Bars(s.tensionBar, s.tensionCentroid);
    other.bars = Bars(s.otherBar, 4);
    kesit::DetailOptions options;
    options.layout.stirrup = s.stirrup;
    options.legs = s.legs;
    options.stirrupSteel = s.stirrupSteel;
    return kesit::DesignShear(in, forces, detail, options);
}

kesit::ShearInput Capacity(double newtons) {
    kesit::ShearInput forces;
    forces.hasCapacity = true;
    forces.Vcap = Tonnes(newtons);
    return forces;
}

std::string Codes(const kesit::Warnings &warnings) {
    std::string text;
    for (kesit::WarningCode code : warnings.List())
        text += (text.empty() ? "" : " ") + std::string(kesit::WarningCodeName(code));
    return text;
}

// The worked example: Vd = 150 kN as the capacity shear, without gravity
// shears: all of it is the earthquake's (E = 150 kN > Vd / 2), so the zones
// take no concrete. TBDY's limit 0.85 sqrt(25) 250 460 = 488 750 N is above
// TS500's, which governs.
TEST(Shear, WorkedExampleByHand) {
    const ShearDesign s = Design({}, Capacity(150000));
    EXPECT_NEAR(s.d, 46, 1e-12);
    // What the sheet shows d to be: D less the bars' centroid, 50 - 4.
    EXPECT_TRUE(s.depthFromBars);
    EXPECT_EQ(s.depthOffset, 4);
    // In MPa as evaluated: fck = 1.5 fcd = 25, fctd = 0.35 sqrt(25) / 1.5 =
    // 1.166667, and in kg/cm2 1.166667 / 0.0980665 = 11.8967.
    EXPECT_NEAR(s.fck, 25, 1e-12);
    EXPECT_NEAR(s.fctdMegapascal, 1.166667, 1e-6);
    EXPECT_NEAR(s.fctd, 11.8967, 1e-4);
    EXPECT_NEAR(s.fctd * kMegapascalPerKgCm2, 1.166667, 1e-6);
    EXPECT_NEAR(s.Vcr * kNewtonsPerTonne, 87208.3, 0.1);
    EXPECT_NEAR(s.Vc * kNewtonsPerTonne, 69766.7, 0.1);
    EXPECT_NEAR(s.Vmax * kNewtonsPerTonne, 421666.7, 0.1);
    ASSERT_TRUE(s.designed);
    // (150 000 - 69 767) / (365.2 * 460) = 0.47760 mm2/mm; s = 100.53 / 0.47760.
    EXPECT_NEAR(s.AswSRequired * 10, 0.477602, 1e-6);
    EXPECT_NEAR(s.AswSStrength * 10, 0.477602, 1e-6); // above the least: it is required
    EXPECT_NEAR(s.AswSMin * 10, 0.239595, 1e-6);
    EXPECT_NEAR(s.Asw, 1.005310, 1e-6);
    EXPECT_NEAR(s.sRequired, 21.0491, 1e-4);
    EXPECT_EQ(s.sMiddle, 21); // d/2 = 23 does not govern
    EXPECT_EQ(s.middleGoverns, SpacingLimit::Required);
    EXPECT_TRUE(s.concreteIgnoredInZones);
    EXPECT_NEAR(s.earthquakeShear * kNewtonsPerTonne, 150000, 1e-6);
    EXPECT_NEAR(s.VmaxTBDY * kNewtonsPerTonne, 488750, 0.1);
    EXPECT_FALSE(s.tbdyGoverns);
    // In the zones 150 000 / (365.2 * 460) = 0.892899 mm2/mm, s = 112.589 mm:
    // min(11.26, d/4 = 11.5, 8 * 1.6 = 12.8, 15).
    EXPECT_NEAR(s.AswSStrengthConfinement * 10, 0.892899, 1e-6);
    EXPECT_NEAR(s.AswSRequiredConfinement * 10, 0.892899, 1e-6);
    EXPECT_NEAR(s.sRequiredConfinement, 11.2589, 1e-4);
    EXPECT_EQ(s.sConfinement, 11);
    EXPECT_EQ(s.confinementGoverns, SpacingLimit::Required);
    EXPECT_EQ(s.confinementLength, 100);
    EXPECT_EQ(s.legSpacing, 250 - 50 - 8);
    EXPECT_TRUE(s.ok) << Codes(s.warnings);
    EXPECT_EQ(kesit::StirrupsText(s, kesit::Language::Turkish), "\u00D88/11 2h=100, \u00D88/21");
}

// An analysis gives the gravity shears with their sign; the earthquake acts
// both ways. Vg -10, Vq -5, VE 20: Vu3 = |-10 - 5| + 20 = 35 t, whatever the
// signs; signed the old way |0.9 * -10 - 20| = 29 would have governed.
TEST(Shear, SignedAndUnsignedShearsGiveTheSameDesignShear) {
    const double signs[][4] = {
        {-10, -5, 20, 0}, {10, 5, 20, 0}, {10, 5, -20, 0}, {-10, -5, -20, 0}};
    for (const auto &f : signs) {
        kesit::ShearInput forces;
        forces.Vg = f[0];
        forces.Vq = f[1];
        forces.Ve = f[2];
        forces.Vw = f[3];
        const ShearDesign s = Design({}, forces);
        EXPECT_NEAR(s.Vd, 35, 1e-12) << f[0] << " " << f[2];
        EXPECT_NEAR(s.Vu[4], 0.9 * 10 + 20, 1e-12);
    }
}

// Vd just beyond Vcr: the strength asks for less than the least stirrups,
// and the design keeps both for the sheet to show. Vcap = 90 000 N:
// (90 000 - 69 766.7) / (365.2 * 460) = 0.120443 mm2/mm below the least
// 0.239595; in the zones, no concrete (E = Vd), 90 000 / 167 992 = 0.535740.
// Without a shear beyond Vcr, or with the zones counting the concrete,
// there is no strength's Asw/s: 0.
TEST(Shear, StrengthsAswSKeptBesideTheLeast) {
    const ShearDesign s = Design({}, Capacity(90000));
    ASSERT_TRUE(s.designed && s.beyondConcrete);
    EXPECT_NEAR(s.AswSStrength * 10, 0.120443, 1e-6);
    EXPECT_NEAR(s.AswSRequired * 10, 0.239595, 1e-6);
    EXPECT_NEAR(s.AswSStrengthConfinement * 10, 0.535740, 1e-6);
    EXPECT_NEAR(s.AswSRequiredConfinement * 10, 0.535740, 1e-6);
    kesit::ShearInput gravity;
    gravity.Vg = 2;
    const ShearDesign low = Design({}, gravity);
    ASSERT_TRUE(low.designed && !low.beyondConcrete && !low.concreteIgnoredInZones);
    EXPECT_EQ(low.AswSStrength, 0);
    EXPECT_EQ(low.AswSStrengthConfinement, 0);
    EXPECT_NEAR(low.AswSRequired * 10, 0.239595, 1e-6);
    // Without bars d is D less the cover.
    Section bare;
    bare.tensionBar = 0;
    const ShearDesign noBars = Design(bare, gravity);
    EXPECT_FALSE(noBars.depthFromBars);
    EXPECT_EQ(noBars.depthOffset, 4);
    EXPECT_NEAR(noBars.d, 46, 1e-12);
}

TEST(Shear, CombinationsAsTheMoments) {
    kesit::ShearInput forces;
    forces.Vg = 10;
    forces.Vq = 5;
    forces.Ve = 3;
    forces.Vw = 2;
    const ShearDesign s = Design({}, forces);
    // The earthquake and the wind act either way, so each adds its
    // magnitude: 1.4*10 + 1.6*5; 10 + 1.3*5 + 1.3*2; 10 + 5 + 3;
    // 0.9*10 + 1.3*2; 0.9*10 + 3.
    const double expected[] = {22, 19.1, 18, 11.6, 12};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(s.Vu[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(s.Vd, 22, 1e-12);
    // The earthquake is in, and no capacity shear: the zones are not verified.
    EXPECT_EQ(Codes(s.warnings), "capacity_shear_not_given");
    EXPECT_FALSE(s.ok);
    // A capacity shear below the combinations does not lower Vd.
    forces.hasCapacity = true;
    forces.Vcap = -20;
    EXPECT_NEAR(Design({}, forces).Vd, 22, 1e-12);
    forces.Vcap = -30;
    EXPECT_NEAR(Design({}, forces).Vd, 30, 1e-12);
    EXPECT_TRUE(Design({}, forces).ok);
}

// Each branch of the design, and each limit that can govern a spacing.
TEST(Shear, BranchesAndLimits) {
    struct Row {
        const char *what;
        Section section;
        kesit::ShearInput forces;
        bool designed;
        int middle, zone;
        SpacingLimit middleGoverns, zoneGoverns;
        const char *warnings;
    };
    Section deep60;
    deep60.D = 60; // d = 56: d/4 = 14 above 8 * 1.2 = 9.6 of Ø12 bars
    deep60.otherBar = 12;
    Section deep80;
    deep80.D = 80; // d = 76: d/4 = 19, 8 * 2.5 = 20 of Ø25 bars: 15 cm governs
    deep80.tensionBar = deep80.otherBar = 25;
    Section wide;
    wide.Bw = 80; // legs (800 - 50 - 8) / 1 = 742 mm apart
    Section wideThree = wide;
    wideThree.legs = 3; // 371 mm
    Section wideFour = wide;
    wideFour.legs = 4; // 247 mm
    Section thin;
    thin.stirrup = 6;
    Section support;
    support.location = kesit::Location::Support;
    support.tensionCentroid = 5; // d = 45 from the top bars
    support.otherBar = 12;
    Section noBars;
    noBars.tensionBar = 0;     // d = D - Cover = 46, no bar limit
    kesit::ShearInput seismic; // Vu3 = 9, |Ve| = 6 > 4.5: no concrete in the zones
    seismic.Vg = 2;
    seismic.Vq = 1;
    seismic.Ve = 6;
    seismic.hasCapacity = true;
    seismic.Vcap = 12;
    const Row rows[] = {
        // Vd <= Vcr: the minimum, 419.6 mm; d/2 = 23 governs between the zones.
        {"Vd below Vcr", Section(), Capacity(80000), true, 23, 11, SpacingLimit::HalfDepth,
         SpacingLimit::QuarterDepth, ""},
        // Vd > 3 Vcr: (300 000 - 69 767) / 167 992 = 1.37050 mm2/mm, s = 73.4 mm;
        // d/4 = 11.5 between the zones. In them, all of Vcap the earthquake's:
        // 300 000 / 167 992 = 1.78580 mm2/mm, s = 56.3 mm.
        {"Vd above 3 Vcr", Section(), Capacity(300000), true, 7, 5, SpacingLimit::Required,
         SpacingLimit::Required, ""},
        {"Vd above Vmax", Section(), Capacity(450000), false, 0, 0, SpacingLimit::Required,
         SpacingLimit::Required, "shear_exceeds_maximum"},
        // 12 t = 117 680 N: between the zones (117 680 - 69 767) / 167 992 =
        // 0.28521, s = 352 mm > d/2; in the zones 117 680 / 167 992 = 0.70051,
        // s = 143.5 mm, above d/4.
        {"no concrete in the zones", Section(), seismic, true, 23, 11, SpacingLimit::HalfDepth,
         SpacingLimit::QuarterDepth, ""},
        {"zone by the smallest bar", deep60, Capacity(80000), true, 28, 9, SpacingLimit::HalfDepth,
         SpacingLimit::BarDiameter, ""},
        {"zone by 15 cm", deep80, Capacity(80000), true, 38, 15, SpacingLimit::HalfDepth,
         SpacingLimit::Absolute, ""},
        // (420 000 - 69 767) / 167 992 = 2.08482, s = 48.2 mm.
        {"too dense", Section(), Capacity(420000), true, 4, 4, SpacingLimit::Required,
         SpacingLimit::Required, "stirrups_too_dense"},
        // bw = 80: Vcr = 279 067 N, the minimum 0.76670 mm2/mm: s = 131 mm with
        // two legs, 197 mm with three, 262 mm with four.
        {"legs too far", wide, Capacity(80000), true, 13, 11, SpacingLimit::Required,
         SpacingLimit::QuarterDepth, "stirrup_legs_too_far"},
        {"three legs still too far", wideThree, Capacity(80000), true, 19, 11,
         SpacingLimit::Required, SpacingLimit::QuarterDepth, "stirrup_legs_too_far"},
        {"four legs", wideFour, Capacity(80000), true, 23, 11, SpacingLimit::HalfDepth,
         SpacingLimit::QuarterDepth, ""},
        {"stirrup below 8 mm", thin, Capacity(80000), true, 23, 11, SpacingLimit::HalfDepth,
         SpacingLimit::QuarterDepth, "stirrup_below_minimum"},
        // d = 45: d/2 = 22.5, d/4 = 11.25; 8 * 1.2 = 9.6 of the bottom's Ø12.
        {"support: the top bars' depth", support, Capacity(80000), true, 22, 9,
         SpacingLimit::HalfDepth, SpacingLimit::BarDiameter, ""},
        {"no bars: D - cover", noBars, Capacity(80000), true, 23, 11, SpacingLimit::HalfDepth,
         SpacingLimit::QuarterDepth, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const ShearDesign s = Design(row.section, row.forces);
        EXPECT_EQ(s.designed, row.designed);
        EXPECT_EQ(Codes(s.warnings), row.warnings);
        EXPECT_EQ(s.ok, row.designed && std::string(row.warnings).empty());
        if (!row.designed)
            continue;
        EXPECT_EQ(s.sMiddle, row.middle);
        EXPECT_EQ(s.sConfinement, row.zone);
        EXPECT_EQ(s.middleGoverns, row.middleGoverns);
        EXPECT_EQ(s.confinementGoverns, row.zoneGoverns);
    }
}

TEST(Shear, ConcreteLeftOutOfTheZonesOnlyWhereTheEarthquakeDominates) {
    kesit::ShearInput forces;
    forces.Vg = 2;
    forces.Vq = 1;
    forces.Ve = 6;
    forces.hasCapacity = true;
    forces.Vcap = 12;
    ShearDesign s = Design({}, forces);
    EXPECT_TRUE(s.concreteIgnoredInZones);
    EXPECT_EQ(s.VcConfinement, 0);
    EXPECT_NEAR(s.AswSRequiredConfinement * 10, 0.700508, 1e-6);
    EXPECT_NEAR(s.AswSRequired * 10, 0.285211, 1e-6);
    // With Vcap the earthquake's share is what Vcap adds to Vg + Vq:
    // Ve = 3, Vcap = 12: E = max(12 - 3, 3) = 9 > 6, still none.
    forces.Ve = 3;
    s = Design({}, forces);
    EXPECT_EQ(s.earthquakeShear, 9);
    EXPECT_TRUE(s.concreteIgnoredInZones);
    // Vcap = 6: Vd = max(4.4, 6) = 6, E = max(6 - 3, 3) = 3, exactly half:
    // the concrete counts.
    forces.Vcap = 6;
    s = Design({}, forces);
    EXPECT_EQ(s.Vd, 6);
    EXPECT_EQ(s.earthquakeShear, 3);
    EXPECT_FALSE(s.concreteIgnoredInZones);
    EXPECT_EQ(s.VcConfinement, s.Vc);
    EXPECT_EQ(s.AswSRequiredConfinement, s.AswSRequired);
    // Without Vcap: Ve = 3 is exactly half of Vg + Vq + Ve: the concrete
    // counts; Ve = 3.5 is more than half of 6.5.
    forces.hasCapacity = false;
    s = Design({}, forces);
    EXPECT_FALSE(s.concreteIgnoredInZones);
    forces.Ve = 3.5;
    EXPECT_TRUE(Design({}, forces).concreteIgnoredInZones);
}

TEST(Shear, StirrupSteelAndLegsChangeWhatIsRequired) {
    Section section;
    section.stirrupSteel = 2000; // kg/cm2 = 196.13 MPa
    section.legs = 4;
    const ShearDesign s = Design(section, Capacity(150000));
    EXPECT_EQ(s.fywd, 2000);
    // (150 000 - 69 767) / (196.133 * 460) = 0.88929 mm2/mm; Asw = 201.06 mm2.
    EXPECT_NEAR(s.AswSRequired * 10, 0.889296, 1e-6);
    EXPECT_NEAR(s.Asw, 2.010619, 1e-6);
    EXPECT_NEAR(s.sRequired, 22.6091, 1e-4);
    EXPECT_EQ(kesit::StirrupsText(s, kesit::Language::Turkish),
              "\u00D88/11 2h=100, \u00D88/22, 4 kollu");
}

} // namespace
