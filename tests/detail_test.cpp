// The design detail on worked sections: steel per face, bars laid out as
// built, and the check of the bars chosen. Fcd 130, Fyd 3650, Cover 3 and
// the default layout (clear cover 25 mm, stirrup 8 mm, aggregate 22 mm)
// unless a row says otherwise.
//
// How the bars are worked out by hand: inside the stirrups a 30 cm web
// leaves b_in = 300 - 2 (25 + 8) = 234 mm; n bars of d fit in a layer when
// 3 n d + (n - 1) max(3 d, 75, 4 * 22) <= 3 b_in = 702, which allows 6 of
// 12 and 14 mm, 5 of 16 to 22 mm and 4 of 25 to 32 mm. A face needs the
// fewest bars of each diameter that give its steel; those that do not fit
// go in two layers (at least two in the second, no more than in the first).
// Bars are offered one layer first, then by area. The first layer's
// centroid is 25 + 8 + d / 2 mm from the face. Capacities (c, Mr) of bars
// chosen are those of the independent transcription in reference_detail.py,
// which solves the force balance by bisection; the examples were
// also worked by hand (see the capacity tests below).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "present/section_output.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace {

using kesit::Face;
using kesit::Location;
using kesit::SectionStatus;
using kesit::WarningCode;

// "6Ø22 (4+2)", or "" for no arrangement.
std::string Bars(const kesit::BarArrangement &bars) {
    std::string text = std::to_string(bars.count) + "\u00D8" + std::to_string(bars.diameter);
    if (bars.secondLayer > 0)
        text +=
            " (" + std::to_string(bars.firstLayer) + "+" + std::to_string(bars.secondLayer) + ")";
    return text;
}

std::string Bars(const Face &face) { return face.hasBars ? Bars(face.bars) : ""; }

std::string Alternatives(const Face &face) {
    std::string text;
    for (int i = 0; i < face.alternativeCount; ++i)
        text += (i ? ", " : "") + Bars(face.alternatives[static_cast<std::size_t>(i)]);
    return text;
}

// "positive bottom ok", "reversal top fails rho_max ductility".
std::string Checks(const kesit::Detail &d) {
    std::string text;
    for (int i = 0; i < d.checkCount; ++i) {
        const kesit::PassCheck &c = d.checks[static_cast<std::size_t>(i)];
        text += (i ? "; " : "") + std::string(kesit::PassMomentName(c.moment)) + " " +
                std::string(kesit::FaceName(c.tensionFace)) +
                (c.ok ? " ok" : " fails " + kesit::FailedLimits(c, " "));
    }
    return text;
}

std::string PassText(const kesit::PassRecord &pass) {
    std::string text(kesit::SectionCaseName(pass.section));
    if (pass.reinforcement == kesit::Reinforcement::Singly)
        return text + " singly";
    return text + (pass.compressionYields ? " doubly yields" : " doubly below_yield");
}

struct FaceExpected {
    double provide = -1;           // < 0: not checked
    const char *bars = nullptr;    // "" none; nullptr not checked
    const char *options = nullptr; // the alternatives; nullptr not checked
};

// A worked section, named after its situation, with what is expected of it.
struct Row {
    std::string name;
    std::vector<const char *> fields;
    Location location = Location::Span;
    kesit::DetailOptions options;
    SectionStatus status = SectionStatus::Results;
    const char *positive = nullptr; // "rectangle singly"; nullptr not checked
    bool reversal = false;
    FaceExpected bottom, top;
    const char *checks = nullptr; // as Checks() writes them; nullptr not checked
    double supportShare = -1;     // bottom over top at a support; < 0: none
    std::vector<WarningCode> warnings;

    Row &At(Location where) { return location = where, *this; }
    Row &Diameters(std::vector<int> list) { return options.diameters = std::move(list), *this; }
    Row &Seismic(kesit::SeismicClass dts) { return options.dts = dts, *this; }
    Row &Outcome(SectionStatus s) { return status = s, *this; }
    Row &Positive(const char *text, bool withReversal = false) {
        positive = text;
        reversal = withReversal;
        return *this;
    }
    Row &Bottom(double provide, const char *bars, const char *alternatives = nullptr) {
        return bottom = {provide, bars, alternatives}, *this;
    }
    Row &Top(double provide, const char *bars, const char *alternatives = nullptr) {
        return top = {provide, bars, alternatives}, *this;
    }
    Row &Checked(const char *text) { return checks = text, *this; }
    Row &Share(double share) { return supportShare = share, *this; }
    Row &Warn(std::vector<WarningCode> codes) { return warnings = std::move(codes), *this; }
};

Row Section(const char *name, std::vector<const char *> fields) {
    Row row;
    row.name = name;
    row.fields = std::move(fields);
    return row;
}

void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }

void ExpectFace(const Face &face, const FaceExpected &want, const char *which) {
    if (want.provide >= 0) {
        EXPECT_NEAR(face.provide, want.provide, 0.005) << which;
    }
    if (want.bars) {
        EXPECT_EQ(Bars(face), want.bars) << which;
    }
    if (want.options) {
        EXPECT_EQ(Alternatives(face), want.options) << which;
    }
}

class DetailTable : public testing::TestWithParam<Row> {};

TEST_P(DetailTable, FacesBarsChecksAndWarnings) {
    const Row &row = GetParam();
    ASSERT_EQ(row.fields.size(), kesit::kFieldCount);
    std::string_view fields[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
        fields[i] = row.fields[i];
    const kesit::SectionResult result = kesit::EvaluateSection(
        fields, {kesit::FieldReading::Typed, nullptr, &row.options, row.location});

    ASSERT_EQ(result.status, row.status) << kesit::Message(result);
    EXPECT_EQ(result.warnings.List(), row.warnings);
    if (row.status != SectionStatus::Results)
        return;
    const kesit::Detail &d = result.detail;
    if (row.positive) {
        EXPECT_EQ(PassText(d.positive), row.positive);
        EXPECT_EQ(d.reversalRan, row.reversal);
    }
    if (row.bottom.provide >= 0 || row.top.provide >= 0) {
        ASSERT_TRUE(d.hasFaces);
    }
    ExpectFace(d.bottom, row.bottom, "bottom");
    ExpectFace(d.top, row.top, "top");
    if (row.checks) {
        EXPECT_EQ(Checks(d), row.checks);
    }
    EXPECT_EQ(d.hasSupportRatio, row.supportShare >= 0);
    if (row.supportShare >= 0) {
        EXPECT_NEAR(d.bottomOverTop, row.supportShare, 1e-12);
    }
}

using W = WarningCode;
const SectionStatus Fault = SectionStatus::Fault;

INSTANTIATE_TEST_SUITE_P(
    WorkedSections, DetailTable,
    testing::Values(
        // Ast 20.18. 6 of 22 mm (22.81) need a second layer now, 5 of 25 too;
        // 3 of 32 (24.13) and 4 of 28 (24.63) lie in one, and 3 of 32 come
        // first. Their centroid 25 + 8 + 16 = 49 mm is beyond the 3 cm cover
        // entered. With them d = 55.1: Mr 3859 >= 3380, c/d 0.514 <= 0.528.
        Section("singly_reinforced",
                {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Positive("rectangle singly")
            .Bottom(20.18, "3\u00D832", "4\u00D828, 7\u00D820 (5+2)")
            .Top(0, "2\u00D812", "")
            .Checked("positive bottom ok")
            .Warn({W::EffectiveDepthOverstated}),
        // 79.31 cm2 at the bottom: 10 of 32 would need 6 in a second layer
        // above 4: nothing fits. The top's 56.05 takes 7 of 32 as 4 + 3.
        Section("doubly_compression_steel_yields",
                {"130", "3650", "3", "30", "60", "0", "0", "6000", "4000", "0", "0"})
            .Positive("rectangle doubly yields")
            .Bottom(79.31, "")
            .Top(56.05, "7\u00D832 (4+3)")
            .Checked("positive bottom fails no_bars")
            .Warn({W::BarsDoNotFit, W::EffectiveDepthOverstated}),
        // Cover 8 on D 40: Klim = 5.1 * 0.85 * 8 / 32 / 2.35 = 0.461 > Kc =
        // 0.382: below yield.
        Section("doubly_compression_steel_below_yield",
                {"130", "3650", "8", "30", "40", "0", "0", "4000", "2000", "0", "0"})
            .Positive("rectangle doubly below_yield")
            .Warn({W::BarsDoNotFit}),
        // 35.34 on a 30 cm web: nothing in one layer; 6 of 28 as 4 + 2 (d =
        // 53.43) come first, but the real depth leaves Mr 6448 < 6600 and
        // rho 2.2 %: no arrangement holds, the first is kept and said.
        Section("t_section_compression_in_flange",
                {"130", "3650", "3", "30", "60", "100", "12", "3000", "1500", "0", "0"})
            .Positive("t_flange singly")
            .Bottom(35.34, "6\u00D828 (4+2)", "10\u00D822 (5+5), 8\u00D825 (4+4)")
            .Checked("positive bottom fails capacity rho_max")
            .Warn({W::EffectiveDepthOverstated, W::CapacityBelowMoment, W::RatioAboveLimit}),
        // 15.42 on a 20 cm web (b_in 134 mm, 3 b_in = 402): 2 of 32 (16.08:
        // 192 + 96 = 288) in one layer; Bw 20 < 25 is outside the limits.
        Section("t_section_overhangs_with_web",
                {"130", "3650", "3", "20", "60", "40", "8", "2000", "0", "0", "0"})
            .Positive("t_web singly")
            .Bottom(15.42, "2\u00D832")
            .Checked("positive bottom ok")
            .Warn({W::SectionLimits, W::EffectiveDepthOverstated}),
        Section("t_section_doubly",
                {"130", "3650", "3", "30", "60", "60", "8", "6000", "3000", "0", "0"})
            .Positive("t_doubly doubly yields")
            .Bottom(68.82, "")
            .Top(45.57, "6\u00D832 (4+2)")
            .Warn({W::BarsDoNotFit, W::EffectiveDepthOverstated}),
        // 19.17 / 0.00 merged, but the reversal of 1600 needs 7.10 at the
        // top: 4 of 25 below (one layer), 2 of 22 above; both passes hold.
        Section("reversal_puts_steel_on_top",
                {"250", "4200", "4", "30", "60", "0", "0", "1000", "500", "2500", "0"})
            .Positive("rectangle singly", true)
            .Bottom(19.17, "4\u00D825", "3\u00D832, 4\u00D828")
            .Top(7.10, "2\u00D822", "3\u00D818, 5\u00D814")
            .Checked("positive bottom ok; reversal top ok")
            .Warn({W::EffectiveDepthOverstated}),
        // Me 1400 reverses the moment by only 50 t*cm: the top is in tension
        // and takes As_min 3.90, 2 of 16.
        Section("minimum_steel_on_the_reversal_face",
                {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "1400", "0"})
            .Positive("rectangle singly", true)
            .Top(3.90, "2\u00D816")
            .Checked("positive bottom ok; reversal top ok")
            // Me 1400 with Fcd 130 kg/cm2, below C25's 25 / 1.5 / 0.0980665 =
            // 169.95: concrete an earthquake-resisting member may not take.
            .Warn({W::EffectiveDepthOverstated, W::MaterialBelowSeismicMinimum}),
        // Md 140 needs 0.68: As_min 3.90 governs. 2 of 16 (4.02), 4 of 12
        // (4.52), 3 of 14 (4.62), all in one layer.
        Section("minimum_steel_governs",
                {"130", "3650", "3", "30", "60", "0", "0", "100", "0", "0", "0"})
            .Bottom(3.90, "2\u00D816", "4\u00D812, 3\u00D814")
            .Top(0, "2\u00D812")
            .Checked("positive bottom ok")
            .Warn({W::EffectiveDepthOverstated}),
        // An 8 cm web leaves 80 - 66 = 14 mm inside the stirrups: not even
        // one bar and its neighbour.
        Section("bars_do_not_fit_a_narrow_web",
                {"130", "3650", "3", "8", "60", "0", "0", "100", "0", "0", "0"})
            .Bottom(1.04, "")
            .Top(0, "")
            .Checked("positive bottom fails no_bars")
            .Warn({W::SectionLimits, W::BarsDoNotFit}),
        // Only 12 mm bars: 20.18 / 1.131 needs 18; 6 fit a layer, and 12 in
        // a second above 6 are no arrangement.
        Section("bars_do_not_fit_one_diameter",
                {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Diameters({12})
            .Bottom(20.18, "")
            .Top(0, "2\u00D812")
            .Warn({W::BarsDoNotFit, W::EffectiveDepthOverstated}),
        // Only 22 mm bars: 6 as 4 + 2, centroid (4 * 44 + 2 * 91) / 6 =
        // 59.67 mm, d = 54.03; they hold (Mr 3912).
        Section("two_layers_when_one_will_not_do",
                {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Diameters({22})
            .Bottom(20.18, "6\u00D822 (4+2)", "")
            .Top(0, "2\u00D822")
            .Checked("positive bottom ok")
            .Warn({W::EffectiveDepthOverstated}),
        // A 10 mm bar in the list is said with every answer; 7 of 20 as 5 + 2
        // at the bottom, 2 of 10 at the top.
        Section("diameter_below_minimum",
                {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Diameters({10, 16, 20})
            .Bottom(20.18, "7\u00D820 (5+2)")
            .Top(0, "2\u00D810")
            .Warn({W::DiameterBelowMinimum, W::EffectiveDepthOverstated}),
        // Cover 6 (beyond the bars' 4.0 cm): As_min = 0.0022805 * 25 * 54 =
        // 3.079. With 14 mm bars only, 2 of 14 (3.079) at d = 56 give rho =
        // 0.2199 % < 0.2281 %; with every diameter 3 of 12 hold instead.
        Section("ratio_below_minimum_at_the_real_depth",
                {"130", "3650", "6", "25", "60", "0", "0", "100", "0", "0", "0"})
            .Diameters({14})
            .Bottom(3.08, "2\u00D814")
            .Checked("positive bottom fails rho_min")
            .Warn({W::RatioBelowMinimum}),
        Section("minimum_steel_held_by_another_arrangement",
                {"130", "3650", "6", "25", "60", "0", "0", "100", "0", "0", "0"})
            .Bottom(3.08, "3\u00D812")
            .Checked("positive bottom ok")
            .Warn({}),
        // The case: 19.97 cm2 on 25 x 50 (b_in 184 mm): 3 of 32 in
        // one layer at d = 45.1 reach rho 2.14 % > 2 % and c/d 0.588 > 0.524;
        // no arrangement holds, so the first is kept and the checks say why.
        Section("ratio_and_ductility_exceeded",
                {"170", "3724", "4", "25", "50", "0", "0", "1900", "0", "0", "0"})
            .Positive("rectangle doubly yields")
            .Bottom(19.97, "3\u00D832", "8\u00D818 (4+4), 7\u00D820 (4+3)")
            .Checked("positive bottom fails rho_max ductility")
            .Warn({W::EffectiveDepthOverstated, W::RatioAboveLimit, W::DuctilityLimitExceeded}),
        // A support entered as magnitudes: Md 2200 stretches the top: 2 of 32
        // (16.08); the bottom keeps half of it, 8.04: 4 of 16.
        Section("support_entered_as_magnitudes",
                {"170", "3724", "4", "25", "50", "0", "0", "1000", "500", "0", "0"})
            .At(Location::Support)
            .Positive("rectangle singly")
            .Top(15.55, "2\u00D832", "3\u00D828, 8\u00D816 (4+4)")
            .Bottom(8.04, "4\u00D816")
            .Checked("positive top ok")
            .Share(0.5)
            .Warn({W::EffectiveDepthOverstated}),
        // DTS 3: the bottom keeps 30 %, 0.3 * 16.08 = 4.83: 2 of 18 (5.09).
        Section("support_in_seismic_class_3",
                {"170", "3724", "4", "25", "50", "0", "0", "1000", "500", "0", "0"})
            .At(Location::Support)
            .Seismic(kesit::SeismicClass::Dts3)
            .Bottom(4.83, "2\u00D818")
            .Share(5.089380098815465 / 16.084954386379742)
            .Warn({W::EffectiveDepthOverstated}),
        // The same support entered with the signs of hogging: Md -1500 is
        // negative, so there is no face and no verdict.
        Section("support_entered_negative",
                {"170", "3724", "4", "25", "50", "0", "0", "-1000", "-500", "0", "0"})
            .At(Location::Support)
            .Checked("")
            .Warn({W::NegativeMoment, W::NegativeDesignMoment, W::NegativeSteel}),
        Section("hogging_entered_at_a_span",
                {"170", "3724", "4", "25", "50", "0", "0", "-1000", "-500", "0", "0"})
            .Checked("")
            .Warn({W::NegativeMoment, W::NegativeDesignMoment, W::NegativeSteel}),
        // A T beam at a support: the slab is in tension, the web designed as
        // a 30 x 60 rectangle (doubly reinforced for 6600).
        Section("t_beam_at_a_support",
                {"130", "3650", "3", "30", "60", "100", "12", "3000", "1500", "0", "0"})
            .At(Location::Support)
            .Positive("rectangle doubly yields")
            .Top(37.71, "10\u00D822 (5+5)")
            .Bottom(19.01, "5\u00D822")
            .Checked("positive top fails capacity rho_max")
            .Share(0.5)
            .Warn({W::FlangeInTension, W::EffectiveDepthOverstated, W::CapacityBelowMoment,
                   W::RatioAboveLimit}),
        Section("negative_input",
                {"130", "3650", "-1", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Warn({W::NegativeInput, W::EffectiveDepthOverstated}),
        // Md = -1000 at a span: hogging; the reversal of 900 is no answer.
        Section("negative_moment",
                {"130", "3650", "3", "30", "60", "0", "0", "-1000", "0", "0", "0"})
            .Positive("rectangle singly", true)
            .Warn({W::NegativeMoment, W::NegativeDesignMoment, W::NegativeSteel}),
        Section("negative_steel",
                {"130", "3650", "3", "30", "60", "0", "0", "-1000", "0", "-1000", "-1000"})
            // Me -1000 with Fcd 130 kg/cm2 < 169.95: the seismic materials too.
            .Warn({W::NegativeMoment, W::NegativeDesignMoment, W::NegativeSteel,
                   W::MaterialBelowSeismicMinimum}),
        Section("flange_ignored",
                {"130", "3650", "3", "30", "60", "30", "10", "1500", "800", "0", "0"})
            .Bottom(20.18, "3\u00D832")
            .Warn({W::FlangeIgnored, W::EffectiveDepthOverstated}),
        Section("flange_deeper_than_section",
                {"130", "3650", "3", "30", "60", "100", "70", "1500", "800", "0", "0"})
            .Positive("t_flange singly")
            .Warn({W::FlangeDeeperThanSection, W::SectionLimits, W::EffectiveDepthOverstated}),
        Section("k1_beyond_table",
                {"350", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"})
            .Warn({W::K1BeyondTable, W::EffectiveDepthOverstated}),
        // D 70 > 60: side bars; 70 > 3.5 * 18 = 63 and Bw < 25 too.
        Section("web_bars_and_section_limits",
                {"130", "3650", "5", "18", "70", "0", "0", "500", "0", "0", "0"})
            .Warn({W::SectionLimits, W::WebBarsRequired}),
        // 10 x 20 under 70,000 t*cm: far more steel than the 200 cm2 of
        // concrete.
        Section("steel_exceeds_concrete",
                {"130", "3650", "3", "10", "20", "0", "0", "50000", "0", "0", "0"})
            .Positive("rectangle doubly yields")
            .Bottom(-1, "")
            .Warn({W::SectionLimits, W::SteelExceedsConcrete, W::BarsDoNotFit}),
        Section("no_moment_explains_the_fault",
                {"130", "3650", "3", "30", "60", "0", "0", "0", "0", "0", "0"})
            .Outcome(Fault)
            .Warn({W::NoMoment}),
        Section("cover_too_large",
                {"130", "3650", "30", "30", "60", "0", "0", "6000", "4000", "0", "0"})
            .Outcome(Fault)
            .Warn({W::CoverTooLarge}),
        // The start-up values: no depth, so no word about the cover or the
        // dimensions.
        Section("data_error_at_start_up",
                {"130", "3650", "3", "0", "0", "0", "0", "0", "0", "0", "0"})
            .Outcome(SectionStatus::DataError)
            .Warn({W::NoMoment})),
    [](const testing::TestParamInfo<Row> &info) { return info.param.name; });

TEST(MinimumSteel, TypicalMaterialsByHand) {
    // fcd = 130 * 0.0980665 = 12.749 MPa, fck = 19.123, fctd = 0.35 *
    // 4.3730 / 1.5 = 1.02036, fyd = 357.94: rho_min = 0.0022805.
    double rho = 0;
    ASSERT_TRUE(kesit::MinimumSteelRatio(130, 3650, rho));
    EXPECT_NEAR(rho, 0.0022805, 5e-8);
    EXPECT_FALSE(kesit::MinimumSteelRatio(-130, 3650, rho));
    EXPECT_FALSE(kesit::MinimumSteelRatio(130, 0, rho));
}

TEST(BarLayout, OneLayerUpToTheLastMillimetre) {
    // Bw 29: b_in = 290 - 66 = 224 mm. Four 32 mm bars: 3 * 4 * 32 + 3 *
    // max(96, 75, 88) = 384 + 288 = 672 = 3 * 224, exactly.
    const kesit::BarLayout layout;
    EXPECT_EQ(kesit::MostBarsInALayer(32, 29, layout), 4);
    EXPECT_EQ(kesit::MostBarsInALayer(32, 28.9, layout), 3);
    kesit::BarArrangement bars;
    ASSERT_TRUE(kesit::ArrangeBars(32.0, 32, 29, layout, bars));
    EXPECT_EQ(bars.count, 4);
    EXPECT_EQ(bars.Layers(), 1);
    EXPECT_DOUBLE_EQ(bars.centroid, 4.9); // (25 + 8 + 16) / 10
    // The aggregate sets the spacing once 4/3 of it passes the diameter and
    // 25 mm: with 32 mm aggregate, 4 * 32 = 128 > 96, and 384 + 3 * 128 =
    // 768 > 672.
    kesit::BarLayout coarse;
    coarse.aggregate = 32;
    EXPECT_EQ(kesit::MostBarsInALayer(32, 29, coarse), 3);
}

TEST(BarLayout, TwoLayersAndTheirCentroid) {
    // 6 of 22 in a 30 cm web: 5 fit a layer, so 4 + 2. y1 = 25 + 8 + 11 =
    // 44 mm, y2 = 44 + 22 + max(22, 25) = 91 mm; centroid (4 * 44 + 2 * 91)
    // / 6 = 59.67 mm.
    const kesit::BarLayout layout;
    kesit::BarArrangement bars;
    ASSERT_TRUE(kesit::ArrangeBars(20.18, 22, 30, layout, bars));
    EXPECT_EQ(bars.count, 6);
    EXPECT_EQ(bars.firstLayer, 4);
    EXPECT_EQ(bars.secondLayer, 2);
    EXPECT_NEAR(bars.centroid, 5.966666666666667, 1e-15);
    // Three bars where two fit: one in the first layer, two above it, which
    // no one builds.
    EXPECT_FALSE(kesit::ArrangeBars(3 * 8.04, 32, 20, layout, bars));
    // An astronomically large area is no arrangement, and does not hang.
    EXPECT_FALSE(kesit::ArrangeBars(1e300, 12, 1e12, layout, bars));
}

// The capacity of given bars at the depths the issue gives, worked by hand:
// the force balance 0.85 fcd Bw K1 c + As' fs' = As fs, with the steel
// stresses 6 (strain ratio) t/cm2 within fyd, and Mr about the tension
// steel. E.g. 6 of 22 (22.81 cm2) at d = 57 with 2 of 12 at d' = 3, 130 /
// 3650: with the tension steel yielding and the compression steel not,
// 9.3925 c^2 + (2.2619 * 6 - 22.808 * 3.65) c - 6 * 2.2619 * 3 = 0 gives c =
// 26.61 and Mr = 0.85 * 0.13 * 30 * 0.85 c (57 - 0.85 c / 2) + 2.2619 *
// 6 (c - 3) / c * 54 = 3872.
TEST(PassCheck, CapacityOfGivenBarsByHand) {
    const auto bars = [](int count, int diameter, double centroid) {
        kesit::BarArrangement b;
        b.count = count;
        b.diameter = diameter;
        b.area = count * 3.141592653589793 * (diameter / 10.0) * (diameter / 10.0) / 4;
        b.centroid = centroid;
        return b;
    };
    const auto section = [](double fcd, double fyd, double Bw, double D) {
        kesit::CheckedSection s;
        s.fcd = fcd / 1000;
        s.fyd = fyd / 1000;
        s.K1 = 0.85;
        s.Bw = Bw;
        s.D = D;
        double rho = 0;
        s.hasRhoMin = kesit::MinimumSteelRatio(fcd, fyd, rho);
        s.rhoMin = rho;
        return s;
    };
    const struct {
        const char *name;
        kesit::CheckedSection section;
        kesit::BarArrangement tension, compression;
        double M, c, Mr, cOverD;
        bool ductile, ok;
    } rows[] = {
        {"six_of_22_on_30_by_60", section(130, 3650, 30, 60), bars(6, 22, 3), bars(2, 12, 3), 3380,
         26.61, 3872, 0.467, true, true},
        // c/d 0.576 > 0.85 * 6 / (6 + 3.724) = 0.524: ductility fails.
        {"three_of_32_on_25_by_50", section(170, 3724, 25, 50), bars(3, 32, 4), bars(2, 12, 4),
         2660, 26.52, 3182, 0.576, false, false},
        // As the bars are laid out: d = 45.1, d' = 3.9: Mr 3101.7.
        {"three_of_32_as_built", section(170, 3724, 25, 50), bars(3, 32, 4.9), bars(2, 12, 3.9),
         2660, 26.52, 3101.7, 0.588, false, false},
        // 5 of 12 resist 912 t*cm, far below the 2200 of the support's
        // hogging moment: capacity fails (Md / Mr = 2.41).
        {"five_of_12_under_2200", section(170, 3724, 25, 50), bars(5, 12, 4), bars(2, 12, 4), 2200,
         5.60, 912.3, 0.122, true, false},
    };
    for (const auto &row : rows) {
        const kesit::PassCheck c =
            kesit::CheckBars(kesit::PassMoment::Positive, kesit::FaceSide::Bottom, row.M,
                             &row.tension, &row.compression, row.section);
        ASSERT_TRUE(c.hasBars) << row.name;
        EXPECT_NEAR(c.c, row.c, 0.01) << row.name;
        EXPECT_NEAR(c.Mr, row.Mr, 0.5) << row.name;
        EXPECT_NEAR(c.c / c.d, row.cOverD, 0.001) << row.name;
        EXPECT_EQ(c.ductilityOk, row.ductile) << row.name;
        EXPECT_EQ(c.capacityOk, c.Mr >= row.M) << row.name;
        EXPECT_EQ(c.ok, row.ok) << row.name;
    }
    // No tension bars: nothing resists, and the check fails.
    const kesit::PassCheck none =
        kesit::CheckBars(kesit::PassMoment::Positive, kesit::FaceSide::Bottom, 100, nullptr,
                         nullptr, section(130, 3650, 30, 60));
    EXPECT_FALSE(none.hasBars);
    EXPECT_FALSE(none.ok);
}

} // namespace

// The page's short summary is worded from the wording tables in each
// language, with the language's decimal mark: Md = 1.4 * 1000 + 1.6 * 500 =
// 2200 t*cm and d = 60 - 5 = 55 cm, by hand.
TEST(DetailSummary, WordedInEachLanguage) {
    kesit::DetailOptions detailing;
    kesit::ShearInput shear;
    shear.Vg = 10;
    kesit::EvaluationOptions evaluation;
    evaluation.detail = &detailing;
    evaluation.hasShear = true;
    evaluation.shear = shear;
    const double v[kesit::kFieldCount] = {170, 3650, 5, 30, 60, 0, 0, 1000, 500, 0, 0};
    const kesit::SectionResult result = kesit::EvaluateValues(v, evaluation);
    const struct {
        kesit::Language language;
        std::vector<std::string> starts; // each line's beginning, in order
    } cases[] = {
        {kesit::Language::Turkish,
         {"Açıklık: Md 2.200,00 t·cm, d 55,00 cm", "alt (çekme): gereken ", "üst: gereken ",
          "Kontrol, alt çekmede: UYGUN (M/Mr 0,", "Kesme kontrolü: UYGUN; etriye Ø8/",
          "Uyarı yok."}},
        {kesit::Language::English,
         {"span: Md 2\u2009200.00 t·cm, d 55.00 cm", "bottom (tension): required ",
          "top: required ", "Check, bottom in tension: ok (M/Mr 0.",
          "Shear check: ok; stirrups Ø8/", "none"}},
    };
    for (const auto &c : cases) {
        std::string text;
        kesit::WriteDetailSummary(text, result, c.language);
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1)
            lines.push_back(text.substr(at, end - at));
        ASSERT_EQ(lines.size(), c.starts.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.starts[i], 0), 0u) << lines[i];
    }
}

// What a run keeps from one section to the next changes nothing: sections
// one after another through one cache and one JSON scratch (the same web
// with other options, the same section with other stirrups and continuous
// bars, other webs) give what each gives alone.
TEST(DetailCache, KeptWorkGivesWhatFreshWorkGives) {
    struct Case {
        double Bw, D, Mg;
        int stirrup, legs; // 0: chosen
        double leastTop;   // continuous bars on top, cm2
        int clearCover;    // mm
        std::vector<int> diameters;
    };
    const std::vector<int> all{12, 14, 16, 18, 20, 22, 25, 28, 32};
    const Case cases[] = {
        {30, 60, 1500, 0, 0, 0, 25, all},  {30, 60, 1500, 10, 2, 0, 25, all},
        {30, 60, 1500, 0, 0, 20, 25, all}, {30, 60, 1500, 0, 0, 0, 30, all},
        {30, 60, 1500, 0, 0, 0, 25, {16}}, {25, 50, 900, 0, 3, 0, 25, all},
        {40, 70, 4000, 0, 0, 0, 25, all},  {30, 60, 1500, 0, 0, 0, 25, all},
    };
    kesit::DetailCache cache;
    const auto json = std::make_unique<kesit::JsonScratch>();
    for (const Case &c : cases) {
        kesit::DetailOptions detailing;
        detailing.diameters = c.diameters;
        detailing.layout.clearCover = c.clearCover;
        if (c.stirrup > 0) {
            detailing.layout.stirrup = c.stirrup;
            detailing.stirrupGiven = true;
        }
        if (c.legs > 0) {
            detailing.legs = c.legs;
            detailing.legsGiven = true;
        }
        detailing.leastArea[1] = c.leastTop;
        kesit::ShearInput shear;
        shear.Vg = 12;
        shear.Ve = 8;
        kesit::EvaluationOptions evaluation;
        evaluation.detail = &detailing;
        evaluation.hasShear = true;
        evaluation.shear = shear;
        evaluation.location = kesit::Location::Support;
        const double v[kesit::kFieldCount] = {170, 3650, 5, c.Bw, c.D, 0, 0, c.Mg, 0, c.Mg / 2, 0};
        std::string fresh, kept;
        kesit::WriteJson(fresh, kesit::EvaluateValues(v, evaluation), {1, "", false});
        evaluation.cache = &cache;
        kesit::WriteJson(kept, kesit::EvaluateValues(v, evaluation), {1, "", false}, json.get());
        EXPECT_EQ(kept, fresh) << "Bw " << c.Bw << " stirrup " << c.stirrup << " legs " << c.legs
                               << " least top " << c.leastTop << " cover " << c.clearCover;
    }
}
