// What a material class changes beyond its design strength: TS500's K1 of
// the class rather than the method's band of the design strength, and said
// where it came from; and the materials a member that resists earthquake
// may take (TBDY 2018 7.2.5), which refuse the section whatever its checks
// find. Values worked by hand in the comments; units as the program's
// (kg/cm2, cm, t*cm, t).
#include <gtest/gtest.h>

#include <string>

#include "calc/design_state.h"
#include "input/material_class.h"
#include "present/section_output.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace {

using kesit::ConcreteClass;
using kesit::SteelClass;
using kesit::WarningCode;

// The typical beam, 30 x 60, cover 5, Mg 1500, Mq 800 (or the moments
// given), with Me and the classes given; Fcd and Fyd as entered where no
// class is named.
kesit::SectionResult Evaluate(kesit::MaterialClasses classes, double Fcd, double Fyd, double Me,
                              const kesit::ShearInput *shear = nullptr, double Mg = 1500,
                              double Mq = 800) {
    static const kesit::DetailOptions detailing;
    kesit::EvaluationOptions options;
    options.detail = &detailing;
    options.materials = classes;
    if (shear) {
        options.hasShear = true;
        options.shear = *shear;
    }
    const double v[kesit::kFieldCount] = {Fcd, Fyd, 5, 30, 60, 0, 0, Mg, Mq, Me, 0};
    return kesit::EvaluateValues(v, options);
}

// TS500: K1 = 0.85 up to fck 25 MPa, then 0.03 less for each 5 MPa:
// C30 0.85 - 0.03 = 0.82, C35 0.79, C40 0.76, C45 0.73, C50 0.85 - 5 x 0.03
// = 0.70. The bands of the design strength would give C30 (203.94 kg/cm2,
// 200 to 230) 0.79, C35 (237.93) 0.76, C40 (271.92) 0.73, C45 (305.91)
// 0.70 and C50 (339.91, beyond 330) 0.70 with k1_beyond_table.
TEST(MaterialRules, K1OfAConcreteClassIsTs500sForItsFck) {
    const struct {
        ConcreteClass concrete;
        double K1;
    } cases[] = {
        {ConcreteClass::C16, 0.85}, {ConcreteClass::C18, 0.85}, {ConcreteClass::C20, 0.85},
        {ConcreteClass::C25, 0.85}, {ConcreteClass::C30, 0.82}, {ConcreteClass::C35, 0.79},
        {ConcreteClass::C40, 0.76}, {ConcreteClass::C45, 0.73}, {ConcreteClass::C50, 0.70},
    };
    for (const auto &c : cases) {
        const std::string name(kesit::ClassName(c.concrete));
        EXPECT_EQ(kesit::StressBlockFactor(c.concrete), c.K1) << name;
        kesit::MaterialClasses classes;
        classes.concrete = c.concrete;
        const kesit::SectionResult r = Evaluate(classes, 0, 3650, 0);
        ASSERT_EQ(r.status, kesit::SectionStatus::Results) << name;
        EXPECT_TRUE(r.K1OfClass()) << name;
        EXPECT_EQ(r.detail.K1, c.K1) << name;
        // C50's Fcd is 50 / 1.5 / 0.0980665 = 339.91 kg/cm2, above the
        // bands' 330: its K1 is the class's, no band is beyond.
        EXPECT_FALSE(r.warnings.Has(WarningCode::K1BeyondTable)) << name;
    }
}

// C30 named: RhoB = 0.85 K1 (Fcd / Fyd) (6000 / (6000 + Fyd)) with K1 0.82,
// Fcd 203.9432, Fyd 3650: 0.697 x 0.0558749 x 0.6217617 = 0.0242144. The
// same Fcd entered stays in the band 200 to 230: K1 0.79, RhoB 0.85 x 0.79
// x 0.0558749 x 0.6217617 = 0.0233285. Above 330 entered, the lowest band
// and its warning, as before.
TEST(MaterialRules, EnteredStrengthsKeepTheBands) {
    kesit::MaterialClasses c30;
    c30.concrete = ConcreteClass::C30;
    const kesit::SectionResult named = Evaluate(c30, 0, 3650, 0);
    const kesit::SectionResult entered = Evaluate({}, 203.94324259558564, 3650, 0);
    ASSERT_EQ(named.status, kesit::SectionStatus::Results);
    ASSERT_EQ(entered.status, kesit::SectionStatus::Results);
    EXPECT_EQ(named.inputs.Fcd, entered.inputs.Fcd);
    EXPECT_EQ(named.detail.K1, 0.82);
    EXPECT_NEAR(named.detail.RhoB, 0.0242144, 1e-7);
    EXPECT_FALSE(entered.K1OfClass());
    EXPECT_EQ(entered.detail.K1, 0.79);
    EXPECT_NEAR(entered.detail.RhoB, 0.0233285, 1e-7);
    const kesit::SectionResult strong = Evaluate({}, 339.9, 3650, 0);
    EXPECT_EQ(strong.detail.K1, 0.70);
    EXPECT_TRUE(strong.warnings.Has(WarningCode::K1BeyondTable));
}

// The run with K1 given takes it in place of the band and goes on as the
// run does: RhoB from it, RhoMax = 0.85 RhoB; a data error stops before K1.
TEST(MaterialRules, RunWithK1GivenSkipsTheBands) {
    ASSERT_EQ(
        kesit::RunDesignWithK1(0.82, 203.94324259558564, 3650, 5, 30, 60, 0, 0, 1500, 800, 0, 0),
        kesit::RunOutcome::Results);
    EXPECT_EQ(kesit::State.K1.value(), 0.82);
    EXPECT_NEAR(kesit::State.RhoB.value(), 0.0242144, 1e-7);
    EXPECT_EQ(kesit::State.RhoMax.value(), 0.85 * kesit::State.RhoB.value());
    ASSERT_EQ(kesit::RunDesign(203.94324259558564, 3650, 5, 30, 60, 0, 0, 1500, 800, 0, 0),
              kesit::RunOutcome::Results);
    EXPECT_EQ(kesit::State.K1.value(), 0.79);
    ASSERT_EQ(kesit::RunDesignWithK1(0.70, 0, 3650, 5, 30, 60, 0, 0, 1500, 800, 0, 0),
              kesit::RunOutcome::DataError);
    EXPECT_EQ(kesit::State.K1.value(), 0.79) << "a data error stops before K1 is set";
}

// JSON says where K1 came from, beside it; --detail says it in words.
TEST(MaterialRules, WhereK1CameFromIsSaid) {
    kesit::MaterialClasses c30;
    c30.concrete = ConcreteClass::C30;
    std::string named, entered;
    kesit::WriteJson(named, Evaluate(c30, 0, 3650, 0), {});
    kesit::WriteJson(entered, Evaluate({}, 203.94324259558564, 3650, 0), {});
    EXPECT_NE(named.find(R"("K1":0.82,"K1_source":"class",)"), std::string::npos) << named;
    EXPECT_NE(entered.find(R"("K1":0.79,"K1_source":"design_strength",)"), std::string::npos)
        << entered;
    std::string en, tr, band;
    kesit::WriteDetailText(en, Evaluate(c30, 0, 3650, 0), {}, kesit::Language::English);
    kesit::WriteDetailText(tr, Evaluate(c30, 0, 3650, 0), {}, kesit::Language::Turkish);
    kesit::WriteDetailText(band, Evaluate({}, 203.94324259558564, 3650, 0), {},
                           kesit::Language::English);
    EXPECT_NE(en.find("K1 0.82 (TS500 for C30/37), rhoB"), std::string::npos) << en;
    EXPECT_NE(tr.find("K1 0,82 (TS500, C30/37), rhoB"), std::string::npos) << tr;
    EXPECT_NE(band.find("K1 0.79 (band of Fcd), rhoB"), std::string::npos) << band;
}

// TBDY 2018 7.2.5: a section that resists earthquake (Me, or Ve, or Vcap)
// takes concrete of C25 at least (entered: Fcd at least 25 / 1.5 MPa =
// 169.9527 kg/cm2) and steel B420C or B500C (entered: Fyd at least 3000;
// B420C's 3724.18 and the 3650 of practice pass). Mg 600, Mq 300, Me 500
// (Md = Mu3 = 1400 t*cm, or Mu1 = 1320 without Me), light enough for each
// case's own checks to hold, S220's 1913 kg/cm2 included: the bars, and
// the stirrups for Vg 10, Vq 5 and the earthquake's 4 t or Vcap 20 t. Only
// the section's verdict changes.
TEST(MaterialRules, BelowTheSeismicMinimumTheSectionIsRefused) {
    kesit::ShearInput quake;
    quake.Vg = 10;
    quake.Vq = 5;
    quake.Ve = 4;
    kesit::ShearInput capacity;
    capacity.Vg = 10;
    capacity.Vq = 5;
    capacity.hasCapacity = true;
    capacity.Vcap = 20;
    kesit::ShearInput gravity;
    gravity.Vg = 10;
    gravity.Vq = 5;
    const struct {
        const char *what;
        ConcreteClass concrete;
        SteelClass steel;
        double Fcd, Fyd, Me;
        const kesit::ShearInput *shear;
        bool concreteBelow, steelBelow;
        const char *column; // the check column: what fails, or "" for ok
    } cases[] = {
        {"C20 with Me", ConcreteClass::C20, SteelClass::B420C, 0, 0, 500, nullptr, true, false,
         "material_below_seismic_minimum"},
        {"S420 with Me", ConcreteClass::C25, SteelClass::S420, 0, 0, 500, nullptr, false, true,
         "material_below_seismic_minimum"},
        {"S220 with Me", ConcreteClass::C30, SteelClass::S220, 0, 0, 500, nullptr, false, true,
         "material_below_seismic_minimum"},
        {"C16 and S220 with Me", ConcreteClass::C16, SteelClass::S220, 0, 0, 500, nullptr, true,
         true, "material_below_seismic_minimum"},
        {"Fcd 160 entered with Me", ConcreteClass::None, SteelClass::None, 160, 3650, 500, nullptr,
         true, false, "material_below_seismic_minimum"},
        {"Fcd 169.95 entered, just below C25's 169.9527", ConcreteClass::None, SteelClass::None,
         169.95, 3650, 500, nullptr, true, false, "material_below_seismic_minimum"},
        {"Fyd 2999 entered with Me", ConcreteClass::None, SteelClass::None, 170, 2999, 500, nullptr,
         false, true, "material_below_seismic_minimum"},
        // An earthquake shear without Vcap leaves the zones unverified: the
        // stirrups fail on their own (capacity_shear_not_given) as well.
        {"C20 with an earthquake shear", ConcreteClass::C20, SteelClass::B420C, 0, 0, 0, &quake,
         true, false, "shear material_below_seismic_minimum"},
        {"C20 with a capacity shear", ConcreteClass::C20, SteelClass::B420C, 0, 0, 0, &capacity,
         true, false, "material_below_seismic_minimum"},
        // Admitted.
        {"C25 and B420C with Me", ConcreteClass::C25, SteelClass::B420C, 0, 0, 500, nullptr, false,
         false, ""},
        {"B500C with Me", ConcreteClass::C30, SteelClass::B500C, 0, 0, 500, nullptr, false, false,
         ""},
        {"Fcd 170 and Fyd 3000 entered with Me", ConcreteClass::None, SteelClass::None, 170, 3000,
         500, nullptr, false, false, ""},
        {"Fyd 3650 entered with Me", ConcreteClass::None, SteelClass::None, 250, 3650, 500, nullptr,
         false, false, ""},
        // No earthquake: nothing is asked of the materials.
        {"C20 without earthquake", ConcreteClass::C20, SteelClass::S220, 0, 0, 0, nullptr, false,
         false, ""},
        {"C20 with gravity shears alone", ConcreteClass::C20, SteelClass::S420, 0, 0, 0, &gravity,
         false, false, ""},
    };
    for (const auto &c : cases) {
        const kesit::SectionResult r =
            Evaluate({c.concrete, c.steel}, c.Fcd, c.Fyd, c.Me, c.shear, 600, 300);
        ASSERT_EQ(r.status, kesit::SectionStatus::Results) << c.what;
        const bool refused = c.concreteBelow || c.steelBelow;
        EXPECT_EQ(r.concreteBelowSeismicMinimum, c.concreteBelow) << c.what;
        EXPECT_EQ(r.steelBelowSeismicMinimum, c.steelBelow) << c.what;
        EXPECT_EQ(r.warnings.Has(WarningCode::MaterialBelowSeismicMinimum), refused) << c.what;
        // Each check keeps its own verdict: the bars hold, and so do the
        // stirrups where there are any (but for the earthquake shear
        // without Vcap).
        ASSERT_GT(r.detail.checkCount, 0) << c.what;
        EXPECT_TRUE(kesit::ChecksHold(r.detail)) << c.what;
        if (c.shear) {
            ASSERT_TRUE(r.hasShear) << c.what;
            EXPECT_EQ(r.shear.ok, c.shear != &quake) << c.what;
        }
        // The section's verdict, and what the check column says.
        bool checked = false, wordsChecked = false;
        EXPECT_EQ(kesit::SectionHolds(r, checked), std::string(c.column).empty()) << c.what;
        EXPECT_TRUE(checked) << c.what;
        EXPECT_EQ(kesit::FailedChecks(r, wordsChecked), c.column) << c.what;
        EXPECT_TRUE(wordsChecked) << c.what;
    }
}

// Without the detail nothing is checked, the materials neither: a plain
// answer says no verdict, as before.
TEST(MaterialRules, WithoutTheDetailNoVerdict) {
    kesit::EvaluationOptions options;
    options.materials.concrete = ConcreteClass::C20;
    const double v[kesit::kFieldCount] = {0, 3650, 5, 30, 60, 0, 0, 600, 300, 500, 0};
    const kesit::SectionResult r = kesit::EvaluateValues(v, options);
    ASSERT_EQ(r.status, kesit::SectionStatus::Results);
    EXPECT_FALSE(r.warnings.Has(WarningCode::MaterialBelowSeismicMinimum));
    EXPECT_FALSE(kesit::MaterialsRefused(r));
    bool checked = true;
    EXPECT_TRUE(kesit::SectionHolds(r, checked));
    EXPECT_FALSE(checked);
}

// What is refused is named: the class, or the strength as entered.
TEST(MaterialRules, TheRefusedMaterialIsNamed) {
    const kesit::SectionResult classes =
        Evaluate({ConcreteClass::C20, SteelClass::S420}, 0, 0, 1000);
    EXPECT_EQ(kesit::SeismicMaterialsText(classes, kesit::Language::English),
              "concrete C20/25 below C25; steel S420 below B420C");
    const kesit::SectionResult entered = Evaluate({}, 160, 2800, 1000);
    EXPECT_EQ(kesit::SeismicMaterialsText(entered, kesit::Language::Turkish),
              "beton Fcd 160,00 kg/cm2 C25'ten düşük; çelik Fyd 2.800,00 kg/cm2 B420C'den düşük");
    std::string text;
    kesit::WriteDetailText(text, classes, {}, kesit::Language::English);
    EXPECT_NE(text.find("  refused for earthquake (TBDY 2018 7.2.5): concrete C20/25 below C25;"),
              std::string::npos)
        << text;
    // The page's summary too.
    std::string summary;
    kesit::WriteDetailSummary(summary, entered, kesit::Language::Turkish);
    EXPECT_NE(summary.find("deprem için kabul edilmez (TBDY 2018 7.2.5): beton Fcd 160,00 kg/cm2 "
                           "C25'ten düşük; çelik Fyd 2.800,00 kg/cm2 B420C'den düşük\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(kesit::SeismicMaterialsText(Evaluate({ConcreteClass::C20, SteelClass::S420}, 0, 0, 0),
                                          kesit::Language::English),
              "");
}

} // namespace
