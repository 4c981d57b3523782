// The checked arithmetic: which fault an operation raises, and that the
// fault reported for a formula is the first one in left-to-right order,
// whatever order the compiler evaluates the operands in.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "calc/checked_real.h"

namespace {

using kesit::CalcFault;
using kesit::FaultKind;
using kesit::Real;
using kesit::Term;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMin = std::numeric_limits<double>::min();

// Stores the formula's value, as the design routines do, and reports the
// fault that the store raised.
std::optional<FaultKind> FaultOf(Term formula) {
    Real stored;
    try {
        stored = formula;
    } catch (const CalcFault &fault) {
        return fault.kind();
    }
    return std::nullopt;
}

TEST(CheckedArithmetic, EachOperationRaisesItsOwnKind) {
    const Term zero = 0, one = 1, max = kMax, inf = kInf;
    EXPECT_EQ(FaultOf(one / zero), FaultKind::DivisionByZero);
    EXPECT_EQ(FaultOf(-one / zero), FaultKind::DivisionByZero);
    EXPECT_EQ(FaultOf(zero / zero), FaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf(kesit::Sqrt(-one)), FaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf(max * 2), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(max + max), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(-max - max), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(max / 0.5), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(inf - inf), FaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf(inf * zero), FaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf(Term(std::nan("")) + one), FaultKind::InvalidOperation);
}

TEST(CheckedArithmetic, UnderflowSignedZeroAndExactInfinityAreNotFaults) {
    const Term tiny = kMin;
    EXPECT_EQ((tiny * 1e-10).value(), kMin * 1e-10); // subnormal
    EXPECT_EQ((tiny * kMin).value(), 0.0);
    EXPECT_EQ(kesit::Sqrt(-0.0).value(), 0.0);
    EXPECT_EQ((Term(kInf) * 2).value(), kInf);
    EXPECT_EQ((Term(0.1) + 0.2).value(), 0.1 + 0.2);
}

TEST(CheckedArithmetic, FormulaReportsItsFirstFaultLeftToRight) {
    const Term max = kMax, zero = 0, one = 1;
    // Both operands of the outer operator fault; the left one was met first.
    EXPECT_EQ(FaultOf(zero / zero + max * 10), FaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf(max * 10 + zero / zero), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(one / zero * (max * 10)), FaultKind::DivisionByZero);
    EXPECT_EQ(FaultOf((max * 10) * (one / zero)), FaultKind::Overflow);
    // Within one chain the earlier operation wins.
    EXPECT_EQ(FaultOf(max * 10 / zero), FaultKind::Overflow);
    EXPECT_EQ(FaultOf(kesit::Sqrt(-one) / zero), FaultKind::InvalidOperation);
}

TEST(CheckedArithmetic, ComparisonRaisesTheLeftFaultFirst) {
    const Term max = kMax, zero = 0;
    try {
        (void)(zero / zero < max * 10);
        FAIL() << "expected a fault";
    } catch (const CalcFault &fault) {
        EXPECT_EQ(fault.kind(), FaultKind::InvalidOperation);
    }
}

TEST(CheckedArithmetic, FailedStoreKeepsThePreviousValue) {
    Real stored;
    stored = Term(2.5);
    EXPECT_THROW(stored = Term(1) / 0, CalcFault);
    EXPECT_EQ(stored.value(), 2.5);
}

TEST(CalcFault, MessagesAreTheProgramsOwn) {
    EXPECT_STREQ(CalcFault(FaultKind::InvalidOperation).what(), "Invalid floating point operation");
    EXPECT_STREQ(CalcFault(FaultKind::DivisionByZero).what(), "Floating point division by zero");
    EXPECT_STREQ(CalcFault(FaultKind::Overflow).what(), "Floating point overflow");
    EXPECT_STREQ(CalcFault(FaultKind::NotConverged).what(), "Calculation did not converge");
}

} // namespace
