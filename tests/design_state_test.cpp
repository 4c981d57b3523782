// The design state's life across runs, the rectangular routine on a state
// set up by hand, and the program's own rules for strong concrete and for
// iterations that do not settle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "calc/design_state.h"

namespace {

using kesit::CalcFault;
using kesit::FaultKind;
using kesit::RunDesign;
using kesit::RunOutcome;
using kesit::State;

// Must stay the first test of this file: it checks the state as the program
// starts, before any run (CTest runs every test in a process of its own).
TEST(DesignState, EveryQuantityIsZeroBeforeTheFirstRun) {
    static_assert(std::is_trivially_copyable_v<kesit::DesignState>);
    static_assert(sizeof(kesit::DesignState) % sizeof(double) == 0);
    constexpr size_t count = sizeof(kesit::DesignState) / sizeof(double);
    double quantities[count];
    std::memcpy(quantities, &State, sizeof quantities);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(quantities[i], 0.0) << "quantity #" << i;
}

RunOutcome RunTypical(double Fcd, double Bw) {
    return RunDesign(Fcd, 3650, 3, Bw, 60, 0, 0, 1500, 800, 0, 0);
}

TEST(DesignState, DataErrorResetsResultsAndKeepsK1) {
    ASSERT_EQ(RunTypical(250, 30), RunOutcome::Results);
    ASSERT_EQ(State.K1.value(), 0.76);
    ASSERT_GT(State.Ast.value(), 0);

    ASSERT_EQ(RunTypical(130, 0), RunOutcome::DataError);
    EXPECT_EQ(State.Ast.value(), 0);
    EXPECT_EQ(State.Asb.value(), 0);
    EXPECT_EQ(State.K1.value(), 0.76) << "a data error stops before K1 is derived";
    EXPECT_EQ(State.Fcd.value(), 130) << "the inputs are stored before the check";
    EXPECT_EQ(State.Bw.value(), 0);
}

TEST(DesignState, FaultLeavesWhatWasStoredBeforeIt) {
    ASSERT_EQ(RunTypical(250, 30), RunOutcome::Results);
    // All moments zero: the singly reinforced iteration divides 0 by 0 on
    // its second pass, after the run has derived everything else.
    try {
        RunDesign(130, 3650, 3, 30, 60, 0, 0, 0, 0, 0, 0);
        FAIL() << "expected a fault";
    } catch (const CalcFault &fault) {
        EXPECT_EQ(fault.kind(), FaultKind::InvalidOperation);
    }
    EXPECT_EQ(State.K1.value(), 0.85);
    EXPECT_EQ(State.Fcd.value(), 0.13) << "unit step done";
    EXPECT_EQ(State.Deff.value(), 57);
    EXPECT_EQ(State.Rho.value(), 0) << "first pass corrected Rho to 0";
    EXPECT_EQ(State.Ast.value(), 0);
}

// The rectangle on its own, after the run's unit step: Fcd 0.13, Fyd 3.65
// t/cm2, K1 0.85, Bw 30, Cover 3, Deff 57.
class Rectangle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RunTypical(130, 30), RunOutcome::Results); // derives RhoMax, K1, strengths
        State.Asb = 7.5;                                     // marks what the routine leaves alone
    }
    void Design(double Md) {
        State.Md = Md;
        kesit::DesignRectangular();
    }
};

TEST_F(Rectangle, SinglyReinforcedLeavesAsbAsItWas) {
    Design(3380);
    EXPECT_NEAR(State.Ast.value(), 20.178, 0.0005);
    EXPECT_EQ(State.Asb.value(), 7.5);
}

TEST_F(Rectangle, TinyMomentSettlesOnTheSecondPass) {
    Design(0.7);
    EXPECT_NEAR(State.Ast.value(), 0.0034, 0.00005);
    // Second pass: Rho was corrected once from 0.0005, then again.
    EXPECT_LT(std::abs(State.Mr.value() - 0.7), 1);
}

TEST_F(Rectangle, DoublyReinforcedAddsEqualCompressionSteel) {
    Design(14800);
    EXPECT_NEAR(State.Ast.value(), 79.31, 0.005);
    EXPECT_NEAR(State.Asb.value(), 56.05, 0.005);
    EXPECT_EQ(State.Ast.value(), State.AsMax.value() + State.As2.value());
}

TEST_F(Rectangle, ZeroMomentIsInvalid) {
    try {
        Design(0);
        FAIL() << "expected a fault";
    } catch (const CalcFault &fault) {
        EXPECT_EQ(fault.kind(), FaultKind::InvalidOperation);
    }
}

// Above 330 kg/cm2 the stress-block factor is the table's lowest band, 0.70,
// whatever ran before: the first run of a session and a run after an
// ordinary one give the same, singly reinforced, section.
TEST(StrongConcrete, UsesTheLowestBandWhateverRanBefore) {
    ASSERT_EQ(RunTypical(350, 30), RunOutcome::Results);
    EXPECT_EQ(State.K1.value(), 0.70);
    const double firstAst = State.Ast.value(), firstAsb = State.Asb.value();
    EXPECT_EQ(firstAsb, 0) << "an ordinary moment needs no compression steel";

    ASSERT_EQ(RunTypical(130, 30), RunOutcome::Results);
    ASSERT_EQ(State.K1.value(), 0.85);
    ASSERT_EQ(RunTypical(350, 30), RunOutcome::Results);
    EXPECT_EQ(State.K1.value(), 0.70);
    EXPECT_EQ(State.Ast.value(), firstAst);
    EXPECT_EQ(State.Asb.value(), firstAsb);

    // Same factor as the band above 300 up to 330: only RhoB's strength
    // ratio differs, and this section is far from it.
    ASSERT_EQ(RunTypical(330, 30), RunOutcome::Results);
    EXPECT_EQ(State.K1.value(), 0.70);
}

TEST(StrongConcrete, BandLimitsBelongToTheBandBelow) {
    const struct {
        double Fcd, K1;
    } bands[] = {{-50, 0.85}, {170, 0.85}, {170.5, 0.82}, {200, 0.82}, {230, 0.79},
                 {270, 0.76}, {300, 0.73}, {300.1, 0.70}, {330, 0.70}, {1000, 0.70}};
    for (const auto &band : bands) {
        RunTypical(band.Fcd, 30);
        EXPECT_EQ(State.K1.value(), band.K1) << "Fcd " << band.Fcd;
    }
}

// Every iteration reaches its bound instead of spinning forever. Each row
// drives one loop with a moment so large that 1 t*cm is below the
// resolution of a double (the section is scaled up with it where the loop
// needs a large capacity).
TEST(PassBound, EveryIterationEndsWithNotConverged) {
    const struct {
        const char *loop;
        double Bw, Bt, Dt, Mg, Mq, Mw;
    } cases[] = {
        {"rectangle, singly reinforced", 1e14, 0, 0, 7e15, 0, 0},
        {"rectangle, compression steel", 30, 0, 0, 0, 0, 1e20},
        {"T section, compression in flange", 1e14, 1.5e14, 50, 0, 1e16, 0},
        {"T section, overhangs with web", 1e14, 1.2e14, 0.5, 0, 5e15, 0},
        {"T section, compression steel", 1000, 1500, 8, 0, 1e16, 0},
    };
    for (const auto &c : cases) {
        try {
            RunDesign(130, 3650, 3, c.Bw, 60, c.Bt, c.Dt, c.Mg, c.Mq, 0, c.Mw);
            ADD_FAILURE() << c.loop << ": expected the pass bound";
        } catch (const CalcFault &fault) {
            EXPECT_EQ(fault.kind(), FaultKind::NotConverged) << c.loop;
            EXPECT_STREQ(fault.what(), "Calculation did not converge");
        }
    }
}

} // namespace
