#pragma once

#include <exception>

namespace kesit {

// What ended a run part-way. The first three are the floating-point faults;
// the fourth is the program's own bound on the design iterations.
enum class FaultKind {
    InvalidOperation, // 0 / 0, square root of a negative number
    DivisionByZero,   // a non-zero value divided by zero
    Overflow,         // a finite operation with a result beyond the double range
    NotConverged,     // an iteration reached its pass bound without settling
};

// Raised at the first failing operation of a run (or of reading a field) and
// caught only by the front end that started the calculation.
class CalcFault : public std::exception {
  public:
    explicit CalcFault(FaultKind kind) noexcept : kind_(kind) {}

    FaultKind kind() const noexcept { return kind_; }

    // The fault's message, without a closing period.
    const char *what() const noexcept override;

  private:
    FaultKind kind_;
};

} // namespace kesit
