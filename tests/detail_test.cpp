// The design detail on worked sections. Answers are those the method gives
// for these sections; the steel per face, the minimum steel, the ratios and
// the bar choices are worked out by hand from them (each row says how).
// Fcd 130, Fyd 3650, Cover 3 unless the fields say otherwise.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/section_result.h"
#include "present/wording.h"

namespace {

using kesit::Face;
using kesit::SectionStatus;
using kesit::WarningCode;

// "6Ø22", or "" for no arrangement.
std::string Bars(const Face &face) {
    if (!face.hasBars)
        return "";
    return std::to_string(face.bars.count) + "\u00D8" + std::to_string(face.bars.diameter);
}

std::string Alternatives(const Face &face) {
    std::string text;
    for (int i = 0; i < face.alternativeCount; ++i)
        text += (i ? " " : "") + std::to_string(face.alternatives[i].count) + "\u00D8" +
                std::to_string(face.alternatives[i].diameter);
    return text;
}

struct Row {
    const char *name;
    std::vector<const char *> fields;
    SectionStatus status;
    const char *positive;   // "rectangle singly", "t_doubly doubly yields" ...; "" if none
    bool reversal;          // a reversal pass ran
    double bottomProvide;   // < 0: not checked
    const char *bottomBars; // "6Ø22", "" none, nullptr not checked
    const char *bottomAlts; // nullptr: not checked
    double topProvide;      // < 0: not checked
    const char *topBars;    // as for the bottom
    std::vector<WarningCode> warnings;
    std::vector<int> diameters = {};
};

void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }

std::string PassText(const kesit::PassRecord &pass) {
    std::string text(kesit::SectionCaseName(pass.section));
    if (pass.reinforcement == kesit::Reinforcement::Singly)
        return text + " singly";
    return text + (pass.compressionYields ? " doubly yields" : " doubly below_yield");
}

class DetailTable : public testing::TestWithParam<Row> {};

TEST_P(DetailTable, FacesBarsAndWarnings) {
    const Row &row = GetParam();
    ASSERT_EQ(row.fields.size(), kesit::kFieldCount);
    std::string_view fields[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
        fields[i] = row.fields[i];
    kesit::BarOptions bars;
    if (!row.diameters.empty())
        bars.diameters = row.diameters;
    const kesit::SectionResult result =
        kesit::EvaluateSection(fields, {kesit::FieldReading::Typed, nullptr, &bars});

    ASSERT_EQ(result.status, row.status) << kesit::Message(result);
    EXPECT_EQ(result.warnings.List(), row.warnings);
    if (row.status != SectionStatus::Results)
        return;
    const kesit::Detail &d = result.detail;
    EXPECT_EQ(PassText(d.positive), row.positive);
    EXPECT_EQ(d.reversalRan, row.reversal);
    if (row.bottomProvide >= 0) {
        ASSERT_TRUE(d.hasFaces);
        EXPECT_NEAR(d.bottom.provide, row.bottomProvide, 0.005);
    }
    if (row.topProvide >= 0) {
        ASSERT_TRUE(d.hasFaces);
        EXPECT_NEAR(d.top.provide, row.topProvide, 0.005);
    }
    if (row.bottomBars) {
        EXPECT_EQ(Bars(d.bottom), row.bottomBars);
    }
    if (row.bottomAlts) {
        EXPECT_EQ(Alternatives(d.bottom), row.bottomAlts);
    }
    if (row.topBars) {
        EXPECT_EQ(Bars(d.top), row.topBars);
    }
}

using W = WarningCode;
const SectionStatus R = SectionStatus::Results;

INSTANTIATE_TEST_SUITE_P(
    WorkedSections, DetailTable,
    testing::Values(
        // Ast 20.18 on 30 x 60. As_min = 0.0022805 * 30 * 57 = 3.90 < 20.18.
        // Web 30 - 2 * 3 = 24 cm: 6 of 22 mm (3.80 each, 22.81) at 47 mm
        // pitch need 235 mm; then 3 of 32 (24.13), 5 of 25 (24.54). The
        // compression face needs nothing: two of the smallest bars.
        Row{"singly_reinforced",
            {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"},
            R,
            "rectangle singly",
            false,
            20.18,
            "6\u00D822",
            "3\u00D832 5\u00D825",
            0,
            "2\u00D812",
            {}},
        // 79.31 / 56.05. Kc = (3.65 / 0.13) * 0.0136 = 0.382 >= Klim =
        // 5.1 * 0.85 * 3 / 57 / 2.35 = 0.097: the compression steel yields.
        // 79.31 / (30 * 57) = 4.6 % > 2 %; at most four 32 mm bars (32.2
        // cm2) fit in 24 cm.
        Row{"doubly_compression_steel_yields",
            {"130", "3650", "3", "30", "60", "0", "0", "6000", "4000", "0", "0"},
            R,
            "rectangle doubly yields",
            false,
            79.31,
            "",
            "",
            56.05,
            "",
            {W::RatioAboveLimit, W::BarsDoNotFit}},
        // Cover 8 on D 40: Klim = 5.1 * 0.85 * 8 / 32 / 2.35 = 0.461 > Kc =
        // 0.382: below yield.
        Row{"doubly_compression_steel_below_yield",
            {"130", "3650", "8", "30", "40", "0", "0", "4000", "2000", "0", "0"},
            R,
            "rectangle doubly below_yield",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::RatioAboveLimit, W::BarsDoNotFit}},
        // 35.34 on a 30 cm web: 2.07 % > 2 %; five 32 mm bars need 256 mm.
        Row{"t_section_compression_in_flange",
            {"130", "3650", "3", "30", "60", "100", "12", "3000", "1500", "0", "0"},
            R,
            "t_flange singly",
            false,
            35.34,
            "",
            "",
            0,
            "2\u00D812",
            {W::RatioAboveLimit, W::BarsDoNotFit}},
        // 15.42 on a 20 cm web (140 mm between the outer centres): 2 of 32
        // (16.08, 64 mm pitch) or 3 of 28 (18.47, 112 mm); 4 of 25 need
        // 150 mm.
        Row{"t_section_overhangs_with_web",
            {"130", "3650", "3", "20", "60", "40", "8", "2000", "0", "0", "0"},
            R,
            "t_web singly",
            false,
            15.42,
            "2\u00D832",
            "3\u00D828",
            0,
            "2\u00D812",
            {}},
        // 68.82 / 45.57; yields as in the rectangle (same Kc and Klim).
        Row{"t_section_doubly",
            {"130", "3650", "3", "30", "60", "60", "8", "6000", "3000", "0", "0"},
            R,
            "t_doubly doubly yields",
            false,
            68.82,
            "",
            nullptr,
            45.57,
            "",
            {W::RatioAboveLimit, W::BarsDoNotFit}},
        // 19.17 / 0.00 merged, but the reversal of 1600 needs 7.10 at the
        // top. Fck = 1.5 * 24.517 MPa, fctd = 0.35 * sqrt(36.77) / 1.5 =
        // 1.415, rho_min = 0.8 * 1.415 / 411.88 = 0.002748, As_min = 4.62.
        // Top: 2 of 22 (7.60), then 3 of 18 (7.63) and 5 of 14 (7.70).
        Row{"reversal_puts_steel_on_top",
            {"250", "4200", "4", "30", "60", "0", "0", "1000", "500", "2500", "0"},
            R,
            "rectangle singly",
            true,
            19.17,
            nullptr,
            nullptr,
            7.10,
            "2\u00D822",
            {}},
        // Me 1400 reverses the moment by only 50 t*cm (Mu5 = 1350 - 1400):
        // the top face is in tension and takes As_min 3.90, 2 of 16.
        Row{"minimum_steel_on_the_reversal_face",
            {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "1400", "0"},
            R,
            "rectangle singly",
            true,
            -1,
            nullptr,
            nullptr,
            3.90,
            "2\u00D816",
            {}},
        // Md 140 needs 0.68: As_min 3.90 governs. 2 of 16 (4.02), 4 of 12
        // (4.52), 3 of 14 (4.62).
        Row{"minimum_steel_governs",
            {"130", "3650", "3", "30", "60", "0", "0", "100", "0", "0", "0"},
            R,
            "rectangle singly",
            false,
            3.90,
            "2\u00D816",
            "4\u00D812 3\u00D814",
            0,
            "2\u00D812",
            {}},
        // An 8 cm web leaves 20 mm between the outer centres: not even two
        // 12 mm bars (37 mm pitch). As_min = 0.0022805 * 8 * 57 = 1.04.
        Row{"bars_do_not_fit_a_narrow_web",
            {"130", "3650", "3", "8", "60", "0", "0", "100", "0", "0", "0"},
            R,
            "rectangle singly",
            false,
            1.04,
            "",
            "",
            0,
            "",
            {W::BarsDoNotFit}},
        // Only 12 mm bars: 20.18 / 1.131 needs 18 of them, 629 mm wide.
        Row{"bars_do_not_fit_one_diameter",
            {"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"},
            R,
            "rectangle singly",
            false,
            20.18,
            "",
            "",
            0,
            "2\u00D812",
            {W::BarsDoNotFit},
            {12}},
        Row{"negative_input",
            {"130", "3650", "-1", "30", "60", "0", "0", "1500", "800", "0", "0"},
            R,
            "rectangle singly",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::NegativeInput}},
        // Md = -1000 gives negative steel at the bottom, which is not in
        // tension; the reversal of 900 puts 4.52 at the top.
        Row{"negative_moment",
            {"130", "3650", "3", "30", "60", "0", "0", "-1000", "0", "0", "0"},
            R,
            "rectangle singly",
            true,
            0,
            "2\u00D812",
            nullptr,
            4.52,
            nullptr,
            {W::NegativeMoment}},
        // Md = -1400 and no reversal (Mu4 = 400, Mu5 = 100): the answer is
        // negative steel, and there are no faces.
        Row{"negative_steel",
            {"130", "3650", "3", "30", "60", "0", "0", "-1000", "0", "-1000", "-1000"},
            R,
            "rectangle singly",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::NegativeMoment, W::NegativeSteel}},
        // Bt = Bw: designed as the 30 x 60 rectangle.
        Row{"flange_ignored",
            {"130", "3650", "3", "30", "60", "30", "10", "1500", "800", "0", "0"},
            R,
            "rectangle singly",
            false,
            20.18,
            "6\u00D822",
            nullptr,
            -1,
            nullptr,
            {W::FlangeIgnored}},
        Row{"flange_deeper_than_section",
            {"130", "3650", "3", "30", "60", "100", "70", "1500", "800", "0", "0"},
            R,
            "t_flange singly",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::FlangeDeeperThanSection}},
        Row{"k1_beyond_table",
            {"350", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"},
            R,
            "rectangle singly",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::K1BeyondTable}},
        // 10 x 20 under 70,000 t*cm: far more steel than the 200 cm2 of
        // concrete.
        Row{"steel_exceeds_concrete",
            {"130", "3650", "3", "10", "20", "0", "0", "50000", "0", "0", "0"},
            R,
            "rectangle doubly yields",
            false,
            -1,
            "",
            nullptr,
            -1,
            "",
            {W::SteelExceedsConcrete, W::RatioAboveLimit, W::BarsDoNotFit}},
        Row{"no_moment_explains_the_fault",
            {"130", "3650", "3", "30", "60", "0", "0", "0", "0", "0", "0"},
            SectionStatus::Fault,
            "",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::NoMoment}},
        Row{"cover_too_large",
            {"130", "3650", "30", "30", "60", "0", "0", "6000", "4000", "0", "0"},
            SectionStatus::Fault,
            "",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::CoverTooLarge}},
        // The start-up values: no depth, so no word about the cover.
        Row{"data_error_at_start_up",
            {"130", "3650", "3", "0", "0", "0", "0", "0", "0", "0", "0"},
            SectionStatus::DataError,
            "",
            false,
            -1,
            nullptr,
            nullptr,
            -1,
            nullptr,
            {W::NoMoment}}),
    [](const testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

TEST(MinimumSteel, TypicalMaterialsByHand) {
    // fcd = 130 * 0.0980665 = 12.749 MPa, fck = 19.123, fctd = 0.35 *
    // 4.3730 / 1.5 = 1.02036, fyd = 357.94: rho_min = 0.0022805.
    double rho = 0;
    ASSERT_TRUE(kesit::MinimumSteelRatio(130, 3650, rho));
    EXPECT_NEAR(rho, 0.0022805, 5e-8);
    EXPECT_FALSE(kesit::MinimumSteelRatio(-130, 3650, rho));
    EXPECT_FALSE(kesit::MinimumSteelRatio(130, 0, rho));
}

TEST(BarArrangement, FitsExactlyAtTheLimit) {
    // Three 20 mm bars at 45 mm pitch need 90 mm: a 15 cm web with 3 cm
    // cover has exactly that.
    kesit::BarArrangement bars;
    ASSERT_TRUE(kesit::ArrangeBars(9.0, 20, 15, 3, bars));
    EXPECT_EQ(bars.count, 3);
    EXPECT_NEAR(bars.area, 9.4248, 1e-4);
    EXPECT_FALSE(kesit::ArrangeBars(9.5, 20, 15, 3, bars)); // four bars: 135 mm
    // An astronomically large area is no arrangement, and does not hang.
    EXPECT_FALSE(kesit::ArrangeBars(1e300, 12, 1e12, 3, bars));
}

} // namespace
