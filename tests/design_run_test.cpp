// Whole design runs: one row per engineering situation, checked against the
// reinforcement an engineer reads off the window (two decimals).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/design_state.h"

namespace {

using kesit::FaultKind;
using kesit::RunOutcome;
using kesit::State;

// The defaults describe a 30 x 60 rectangle with no flange (Bt and Dt zero) and no moments, so a
// row names only what differs. Left untouched it is itself a case: all moments zero ends in an
// InvalidOperation fault.
struct Section {
    double Fcd = 130, Fyd = 3650, Cover = 3;
    double Bw = 30, D = 60, Bt = 0, Dt = 0;
    double Mg = 0, Mq = 0, Me = 0, Mw = 0;
};

// Results and DataError are values RunDesign returns, while Fault stands for a CalcFault it
// throws, so the test needs a separate path for it.
enum class Expect { Results, DataError, Fault };

// Rows fill this aggregate by position, so the member order is part of the table's format: a Fault
// row has to write 0, 0 for Ast and Asb to reach the fault kind.
struct RunCase {
    std::string name;
    Section in;
    Expect expect;
    double Ast = 0, Asb = 0; // as shown, to two decimals
    // Read for Expect::Fault rows alone; other rows leave the default, which then means nothing.
    FaultKind fault = FaultKind::InvalidOperation;
};

// Applies the changes in list order to a default Section, so a field listed twice keeps the later
// value. For example {&S::Mg, 1500}, {&S::Mq, 800} leaves every other field at its default, and Md
// becomes 1.4 * 1500 + 1.6 * 800 = 3380 t*cm.
Section With(std::initializer_list<std::pair<double Section::*, double>> changes) {
    Section s;
    for (auto [field, value] : changes)
        s.*field = value;
    return s;
}

// All eleven arguments are doubles, so a swapped pair would still compile; keep them in
// RunDesign's order. The steel areas are read from the global State afterwards.
RunOutcome RunSection(const Section &s) {
    return kesit::RunDesign(s.Fcd, s.Fyd, s.Cover, s.Bw, s.D, s.Bt, s.Dt, s.Mg, s.Mq, s.Me, s.Mw);
}

// Drops the run's outcome: a data error gives nullopt just as a completed run does.
std::optional<FaultKind> FaultOf(const Section &s) {
    try {
        RunSection(s);
    } catch (const kesit::CalcFault &fault) {
        return fault.kind();
    }
    return std::nullopt;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in RunCase's namespace;
// failures then show the row's name instead of raw bytes.
void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class DesignRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(DesignRun, GivesTheExpectedOutcome) {
    const RunCase &c = GetParam();
    switch (c.expect) {
    case Expect::Results:
        // ASSERT rather than EXPECT: after any other outcome, State would not hold this row's
        // results.
        ASSERT_EQ(RunSection(c.in), RunOutcome::Results);
        // Half a unit of the second decimal: 20.178 passes as 20.18.
        EXPECT_NEAR(State.Ast.value(), c.Ast, 0.005);
        EXPECT_NEAR(State.Asb.value(), c.Asb, 0.005);
        break;
    case Expect::DataError:
        ASSERT_EQ(RunSection(c.in), RunOutcome::DataError);
        // Compared exactly, because the areas are reset to zero, not computed, even after an
        // earlier run stored results.
        EXPECT_EQ(State.Ast.value(), 0);
        EXPECT_EQ(State.Asb.value(), 0);
        break;
    case Expect::Fault:
        // An empty optional equals no kind, so a run that throws nothing fails the row.
        EXPECT_EQ(FaultOf(c.in), c.fault);
        break;
    }
}

using S = Section;
// clang-format off
const RunCase kRunCases[] = {
    {"startup_values_data_error", With({{&S::Bw, 0}, {&S::D, 0}}), Expect::DataError},
    {"zero_fyd_data_error", With({{&S::Fyd, 0}, {&S::Mg, 1500}}), Expect::DataError},
    {"all_moments_zero_invalid", S{}, Expect::Fault, 0, 0, FaultKind::InvalidOperation},
    {"typical_singly_reinforced", With({{&S::Mg, 1500}, {&S::Mq, 800}}), Expect::Results, 20.18, 0.00},
    {"doubly_reinforced", With({{&S::Mg, 6000}, {&S::Mq, 4000}}), Expect::Results, 79.31, 56.05},
    {"reversal_on_rectangle", With({{&S::Mg, 1500}, {&S::Mq, 800}, {&S::Me, 4000}}),
     Expect::Results, 36.19, 12.93},
    {"fcd_250_k1_076", With({{&S::Fcd, 250}, {&S::Mg, 1500}, {&S::Mq, 800}}), Expect::Results, 17.85, 0.00},
    {"flange_no_wider_than_web_is_rectangle",
     With({{&S::Bt, 30}, {&S::Dt, 10}, {&S::Mg, 1500}, {&S::Mq, 800}}), Expect::Results, 20.18, 0.00},
    {"t_section_reversal_from_wind",
     With({{&S::Bw, 20}, {&S::D, 40}, {&S::Bt, 150}, {&S::Dt, 12}, {&S::Mg, 500}, {&S::Mw, 3000}}),
     Expect::Results, 36.55, 19.31},
    {"t_section_reversal_from_earthquake",
     With({{&S::Bw, 20}, {&S::D, 40}, {&S::Bt, 150}, {&S::Dt, 12}, {&S::Mg, 500}, {&S::Me, 3900}}),
     Expect::Results, 36.55, 19.31},
    {"negative_moment_not_clamped", With({{&S::Mg, -1000}}), Expect::Results, 4.52, 0.00},
    {"cover_half_depth_division_by_zero",
     With({{&S::Cover, 30}, {&S::Mg, 6000}, {&S::Mq, 4000}}), Expect::Fault, 0, 0,
     FaultKind::DivisionByZero},
    {"t_section_compression_in_flange",
     With({{&S::Bt, 100}, {&S::Dt, 12}, {&S::Mg, 3000}, {&S::Mq, 1500}}), Expect::Results, 35.34, 0.00},
    {"t_section_small_moment_in_flange",
     With({{&S::Bt, 100}, {&S::Dt, 12}, {&S::Mg, 100}}), Expect::Results, 0.67, 0.00},
    {"t_section_overhangs_with_web",
     With({{&S::Bw, 20}, {&S::Bt, 40}, {&S::Dt, 8}, {&S::Mg, 2000}}), Expect::Results, 15.42, 0.00},
    {"t_section_doubly_reinforced",
     With({{&S::Bt, 60}, {&S::Dt, 8}, {&S::Mg, 6000}, {&S::Mq, 3000}}), Expect::Results, 68.82, 45.57},
    {"t_section_doubly_reinforced_deep_compression",
     With({{&S::Bw, 25}, {&S::D, 50}, {&S::Bt, 50}, {&S::Dt, 8}, {&S::Mg, 8000}, {&S::Mq, 5000}}),
     Expect::Results, 120.49, 104.51},
    {"t_section_with_reversal_on_web",
     With({{&S::Bt, 100}, {&S::Dt, 12}, {&S::Mg, 1000}, {&S::Mq, 500}, {&S::Me, 5000}}),
     Expect::Results, 34.73, 1.77},
    {"t_section_all_moments_zero_invalid", With({{&S::Bt, 100}, {&S::Dt, 12}}), Expect::Fault,
     0, 0, FaultKind::InvalidOperation},
    // Fyd -6000 kg/cm2 empties the balanced ratio's denominator 6000 + Fyd.
    {"fyd_minus_6000_division_by_zero", With({{&S::Fyd, -6000}, {&S::Mg, 1500}}), Expect::Fault,
     0, 0, FaultKind::DivisionByZero},
    {"moment_beyond_double_range_overflow", With({{&S::Mg, 1.5e308}}), Expect::Fault, 0, 0,
     FaultKind::Overflow},
    // Md 1.3e20 t*cm: one unit in the last place is far above 1 t*cm, and
    // adding 0.0001 no longer changes RhoC, so the compression-steel loop
    // can never meet its stop test.
    {"astronomical_moment_does_not_converge", With({{&S::Mw, 1e20}}), Expect::Fault, 0, 0,
     FaultKind::NotConverged},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sections, DesignRun, ::testing::ValuesIn(kRunCases),
                         [](const auto &info) { return info.param.name; });

} // namespace
