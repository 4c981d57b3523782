/*
 * Maps the kind of fault that ended a run to its message. The texts are string literals, so the
 * returned pointer outlives the exception.
 */
#include "calc/calc_fault.h"

namespace kesit {

const char *CalcFault::what() const noexcept {
    switch (kind_) {
    case FaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FaultKind::DivisionByZero:
        return "Floating point division by zero";
    case FaultKind::Overflow:
        return "Floating point overflow";
    case FaultKind::NotConverged:
        return "Calculation did not converge";
    }
    // Reached only for a value outside the enumeration.
    return "Invalid floating point operation";
}

} // namespace kesit
