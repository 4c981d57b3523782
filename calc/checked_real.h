#pragma once

#include <cmath>
#include <cstdint>

#include "calc/calc_fault.h"

namespace kesit {

class Real;

// The value of a formula, or of part of one, together with the first fault
// met while working it out.
//
// Every operation is checked as it is carried out:
//   x / 0 with x != 0                                   division by zero
//   0 / 0, sqrt(negative), any operation giving NaN     invalid operation
//   finite operands, infinite result                    overflow
// Underflow and rounding are not faults. An operation on an infinite operand
// whose result is infinite exactly (inf * 2) is not one either, as in IEEE
// arithmetic; such operands never come from a field.
//
// C++ leaves the order in which the two operands of an operator are worked
// out unspecified (GCC often does the right one first), so a fault is not
// thrown where it happens: it travels with the Term, a fault in the left
// operand taking precedence over one in the right. The fault that reaches
// the store is then the one a strict left-to-right evaluation meets first,
// whatever order the compiler chose. Each operation rounds to double, and
// a * b * c groups as (a * b) * c, so a formula written as it is printed
// evaluates with the printed grouping.
class Term {
  public:
    // Implicit, so that the constants of a formula read as they are printed.
    constexpr Term(double value) : value_(value) {}
    inline Term(Real quantity);

    // The value; throws the fault if there was one.
    double value() const {
        if (fault_ != kNone)
            Raise();
        return value_;
    }

    friend Term operator+(Term lhs, Term rhs) {
        if (lhs.fault_ | rhs.fault_)
            return FirstFault(lhs, rhs);
        return Checked(lhs.value_ + rhs.value_, lhs.value_, rhs.value_);
    }
    friend Term operator-(Term lhs, Term rhs) {
        if (lhs.fault_ | rhs.fault_)
            return FirstFault(lhs, rhs);
        return Checked(lhs.value_ - rhs.value_, lhs.value_, rhs.value_);
    }
    friend Term operator*(Term lhs, Term rhs) {
        if (lhs.fault_ | rhs.fault_)
            return FirstFault(lhs, rhs);
        return Checked(lhs.value_ * rhs.value_, lhs.value_, rhs.value_);
    }
    friend Term operator/(Term lhs, Term rhs) {
        if (lhs.fault_ | rhs.fault_)
            return FirstFault(lhs, rhs);
        if (rhs.value_ == 0)
            return Faulted(lhs.value_ == 0 || std::isnan(lhs.value_) ? FaultKind::InvalidOperation
                                                                     : FaultKind::DivisionByZero);
        return Checked(lhs.value_ / rhs.value_, lhs.value_, rhs.value_);
    }
    // Negation and magnitude are exact and cannot fault.
    friend Term operator-(Term x) {
        x.value_ = -x.value_;
        return x;
    }
    friend Term Abs(Term x) {
        x.value_ = std::fabs(x.value_);
        return x;
    }
    // A negative radicand (or NaN) is an invalid operation; sqrt(-0) is -0.
    friend Term Sqrt(Term x) {
        if (x.fault_ != kNone)
            return x;
        if (!(x.value_ >= 0))
            return Faulted(FaultKind::InvalidOperation);
        return Term(std::sqrt(x.value_));
    }

    // A comparison needs both values: the left operand's fault first.
    friend bool operator==(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ == rhs.value_;
    }
    friend bool operator!=(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ != rhs.value_;
    }
    friend bool operator<(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ < rhs.value_;
    }
    friend bool operator<=(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ <= rhs.value_;
    }
    friend bool operator>(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ > rhs.value_;
    }
    friend bool operator>=(Term lhs, Term rhs) {
        Settle(lhs, rhs);
        return lhs.value_ >= rhs.value_;
    }

  private:
    // 0: no fault; otherwise the FaultKind plus one.
    static constexpr std::uint8_t kNone = 0;

    static Term Faulted(FaultKind kind) {
        Term t(0.0);
        t.fault_ = static_cast<std::uint8_t>(static_cast<int>(kind) + 1);
        return t;
    }
    static Term FirstFault(Term lhs, Term rhs) { return lhs.fault_ != kNone ? lhs : rhs; }
    static Term Checked(double result, double lhs, double rhs) {
        if (std::isfinite(result))
            return Term(result);
        if (std::isnan(result))
            return Faulted(FaultKind::InvalidOperation);
        if (std::isfinite(lhs) && std::isfinite(rhs))
            return Faulted(FaultKind::Overflow);
        return Term(result);
    }
    static void Settle(Term lhs, Term rhs) {
        lhs.value();
        rhs.value();
    }
    [[noreturn]] void Raise() const;

    double value_;
    std::uint8_t fault_ = kNone;
};

// Declared again at namespace scope so that they are found for stored
// quantities (Real) too, not only for Terms.
Term operator+(Term lhs, Term rhs);
Term operator-(Term lhs, Term rhs);
Term operator*(Term lhs, Term rhs);
Term operator/(Term lhs, Term rhs);
Term operator-(Term x);
Term Abs(Term x);
Term Sqrt(Term x);
bool operator==(Term lhs, Term rhs);
bool operator!=(Term lhs, Term rhs);
bool operator<(Term lhs, Term rhs);
bool operator<=(Term lhs, Term rhs);
bool operator>(Term lhs, Term rhs);
bool operator>=(Term lhs, Term rhs);

// A stored quantity of the design state: a 64-bit double that never holds
// a fault. Storing a faulted Term throws its fault, so a run ends at the
// formula of its first failing operation and nothing of that formula is
// stored.
class Real {
  public:
    constexpr Real() = default;

    double value() const { return value_; }

    Real &operator=(Term t) {
        value_ = t.value();
        return *this;
    }

  private:
    double value_ = 0;
};

inline Term::Term(Real quantity) : value_(quantity.value()) {}

} // namespace kesit
