/*
 * Throws the fault a Term carries: code 2 gives kind 1, DivisionByZero.
 */
#include "calc/checked_real.h"

namespace kesit {

void Term::Raise() const { throw CalcFault(static_cast<FaultKind>(fault_ - 1)); }

} // namespace kesit
