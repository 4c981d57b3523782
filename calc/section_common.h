#pragma once

// Pieces shared by the rectangular and the T-section routines.

#include "calc/design_state.h"

namespace kesit {

// Called after a pass whose stop test failed; ends the run when the
// iteration has used up its passes.
inline void CheckPassBound(int pass) {
    if (pass >= kMaxPasses)
        throw CalcFault(FaultKind::NotConverged);
}

// Compression steel that does not yield: its stress follows the strain at
// the cover depth, from the neutral axis c (steel modulus folded into the
// constant 6 t/cm2), within +-Fyd.
inline void CompressionSteelStress() {
    DesignState &S = State;
    S.SigC = (S.c - S.Cover) * 6 / S.c;
    if (S.SigC > S.Fyd)
        S.SigC = S.Fyd;
    if (-S.Fyd > S.SigC)
        S.SigC = -S.Fyd;
}

// Resize the compression steel so that its couple at stress SigC makes up
// the difference between the trial section's moment Mr2 and Mr.
inline void CorrectCompressionSteel() {
    DesignState &S = State;
    S.Mc = Abs(S.Mr2 - S.Mr);
    S.Asb = S.Mc / ((S.Deff - S.Cover) * S.SigC);
    S.RhoC = S.Asb / (S.Bw * S.Deff);
}

} // namespace kesit
