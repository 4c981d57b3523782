#include "calc/design_state.h"
#include "calc/section_common.h"

namespace kesit {

namespace {

// Singly reinforced: correct the steel ratio by demanded over resisting
// moment until the resisting moment is within 1 t*cm of Md.
void DesignSinglyReinforced() {
    DesignState &S = State;
    Passes.current.reinforcement = Reinforcement::Singly;
    S.Rho = 0.0005;
    for (int pass = 1;; ++pass) {
        Passes.current.iterations = pass;
        S.a = (S.Rho * S.Bw * S.Deff * S.Fyd) / (0.85 * S.Fcd * S.Bw);
        S.Mr = S.Rho * S.Bw * S.Deff * S.Fyd * (S.Deff - 0.5 * S.a);
        S.Ratio = S.Md / S.Mr;
        S.Rho = S.Rho * S.Ratio;
        // The test uses this pass's Mr, from Rho before its correction.
        if (Abs(S.Mr - S.Md) < 1)
            break;
        CheckPassBound(pass);
    }
    // Ast from the corrected ratio.
    S.Ast = S.Rho * S.Bw * S.Deff;
}

// Doubly reinforced: the tension steel at RhoMax carries Mr; extra tension
// steel As2 and an equal compression steel carry the rest, dM. If the
// compression steel does not yield, its area is corrected once through the
// neutral-axis quadratic.
void DesignDoublyReinforced() {
    DesignState &S = State;
    S.As1 = S.AsMax;
    S.dM = S.Md - S.Mr;
    S.As2 = S.dM / ((S.Deff - S.Cover) * S.Fyd);
    S.Ast = S.As1 + S.As2;
    S.Rho = S.Ast / (S.Bw * S.Deff);
    // Asb before RhoC here and Asb first in the loop; the T routine has them
    // the other way round. Each keeps its method's order, which decides the
    // fault a run reports first: do not make them alike.
    S.Asb = S.As2;
    S.RhoC = S.As2 / (S.Bw * S.Deff);

    Passes.current.reinforcement = Reinforcement::Doubly;
    for (int pass = 1;; ++pass) {
        Passes.current.iterations = pass;
        S.Asb = S.RhoC * S.Bw * S.Deff;
        S.Kc = (S.Fyd / S.Fcd) * (S.Rho - S.RhoC);
        S.Klim = 5.1 * S.K1 * S.Cover / S.Deff / (6 - S.Fyd);
        S.Mc = S.Asb * S.Fyd * (S.Deff - S.Cover);
        const bool yields = S.Kc >= S.Klim;
        Passes.current.compressionYields = yields;
        if (!yields) {
            // Compression steel below yield: find the neutral axis from the
            // force balance with the steel stress following its strain.
            S.CoefB = 6 * S.Asb - S.Ast * S.Fyd;
            S.CoefC = -6 * S.Asb * S.Cover;
            S.CoefA = 0.85 * S.Fcd * S.Bw * S.K1;
            S.Disc = Sqrt(S.CoefB * S.CoefB - 4 * S.CoefA * S.CoefC);
            S.c = (-S.CoefB + S.Disc) / (2 * S.CoefA);
            S.a = S.K1 * S.c;
            if (S.a >= S.Cover) {
                CompressionSteelStress();
                S.Mr2 = 0.85 * S.Fcd * S.Bw * S.a * (S.Deff - 0.5 * S.a) +
                        S.Asb * S.SigC * (S.Deff - S.Cover);
                CorrectCompressionSteel();
                return;
            }
            // Stress block above the compression steel: more compression
            // steel, and try again.
            S.RhoC = S.RhoC + 0.0001;
        }
        if (Abs(S.Mc - S.dM) < 1)
            break;
        CheckPassBound(pass);
    }
}

} // namespace

void DesignRectangular() {
    DesignState &S = State;
    Passes.current.section = SectionCase::Rectangle;
    S.AsMax = S.Bw * S.Deff * S.RhoMax;
    S.a = S.AsMax * S.Fyd / (0.85 * S.Fcd * S.Bw);
    S.Mr = S.AsMax * S.Fyd * (S.Deff - 0.5 * S.a);
    if (S.Mr >= S.Md)
        DesignSinglyReinforced();
    else
        DesignDoublyReinforced();
}

} // namespace kesit
