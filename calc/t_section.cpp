#include "calc/design_state.h"
#include "calc/section_common.h"

namespace kesit {

namespace {

// The compression zone lies within the flange: a rectangle of width Bt,
// sized by iteration on the steel ratio.
void DesignCompressionInFlange() {
    DesignState &S = State;
    Passes.current.section = SectionCase::TFlange;
    Passes.current.reinforcement = Reinforcement::Singly;
    S.Rho = 0.0005;
    for (int pass = 1;; ++pass) {
        Passes.current.iterations = pass;
        S.Ast = S.Rho * S.Bw * S.Deff;
        S.a = S.Ast * S.Fyd / (0.85 * S.Fcd * S.Bt);
        S.Mr = S.Ast * S.Fyd * (S.Deff - 0.5 * S.a);
        S.Ratio = S.Md / S.Mr;
        S.Rho = S.Rho * S.Ratio;
        // Unlike the rectangle's loop, a difference of exactly 1 ends this
        // one; Ast stays the one from Rho before its correction.
        if (!(Abs(S.Mr - S.Md) > 1))
            break;
        CheckPassBound(pass);
    }
}

// Overhangs balanced by AsF, the web's share MwebReq found by iteration on
// the web ratio. The correction is applied at the start of each pass, so Ast
// belongs to the last Mweb computed.
void DesignOverhangsWithWeb() {
    DesignState &S = State;
    Passes.current.section = SectionCase::TWeb;
    Passes.current.reinforcement = Reinforcement::Singly;
    S.RhoW = 0.0001;
    S.Ratio = 1;
    S.MwebReq = S.Md - S.Mf;
    for (int pass = 1;; ++pass) {
        Passes.current.iterations = pass;
        S.RhoW = S.RhoW * S.Ratio;
        S.Ast = S.Bw * S.Deff * S.RhoW + S.AsF;
        S.a = S.RhoW * S.Bw * S.Deff * S.Fyd / (0.85 * S.Fcd * S.Bw);
        S.Mweb = S.RhoW * S.Bw * S.Deff * S.Fyd * (S.Deff - 0.5 * S.a);
        S.Rho = S.Ast / (S.Bw * S.Deff);
        S.Ratio = S.MwebReq / S.Mweb;
        if (Abs(S.MwebReq - S.Mweb) < 1)
            break;
        CheckPassBound(pass);
    }
}

// Doubly reinforced with the overhangs in the compression zone: as for the
// rectangle, with the flange force and its lever arm added.
void DesignDoublyReinforcedT() {
    DesignState &S = State;
    Passes.current.section = SectionCase::TDoubly;
    Passes.current.reinforcement = Reinforcement::Doubly;
    if (S.Mf < S.Md) {
        // T-shaped compression zone: web part of depth a plus the overhangs.
        S.a = (S.AsMax * S.Fyd - 0.85 * S.Fcd * (S.Bt - S.Bw) * S.Dt) / (0.85 * S.Fcd * S.Bw);
        S.Ybar = (S.Bw * S.a * S.a * 0.5 + (S.Bt - S.Bw) * S.Dt * S.Dt * 0.5) /
                 (S.a * S.Bw + (S.Bt - S.Bw) * S.Dt);
    } else {
        S.a = S.AsMax * S.Fyd / (0.85 * S.Fcd * S.Bt);
        S.Ybar = S.a / 2;
    }
    S.z = S.Deff - S.Ybar;
    S.Mr = S.AsMax * S.Fyd * S.z;

    S.As1 = S.AsMax;
    S.dM = S.Md - S.Mr;
    S.As2 = S.dM / ((S.Deff - S.Cover) * S.Fyd);
    S.Ast = S.As1 + S.As2;
    S.Rho = S.Ast / (S.Bw * S.Deff);
    // RhoC before Asb here and Kc, Klim before Asb in the loop, unlike the
    // rectangle's routine: each keeps its method's order, which decides the
    // fault a run reports first.
    S.RhoC = S.As2 / (S.Bw * S.Deff);
    S.Asb = S.As2;

    for (int pass = 1;; ++pass) {
        Passes.current.iterations = pass;
        S.Kc = (S.Fyd / S.Fcd) * (S.Rho - S.RhoC);
        S.Klim = 5.1 * S.K1 * S.Cover / S.Deff / (6 - S.Fyd);
        S.Asb = S.RhoC * S.Bw * S.Deff;
        S.Mc = S.Asb * S.Fyd * (S.Deff - S.Cover);
        const bool yields = S.Kc >= S.Klim;
        Passes.current.compressionYields = yields;
        if (!yields) {
            // Compression steel below yield: neutral axis from the force
            // balance, with the overhangs' force in the constant term.
            S.CoefA = 0.85 * S.Bw * S.Fcd * S.K1;
            S.CoefB = 0.85 * S.Fcd * (S.Bt - S.Bw) * S.Dt - S.Ast * S.Fyd + 6 * S.Asb;
            S.CoefC = -6 * S.Asb * S.Cover;
            S.Disc = Sqrt(S.CoefB * S.CoefB - 4 * S.CoefA * S.CoefC);
            S.c = (-S.CoefB + S.Disc) / (2 * S.CoefA);
            S.a = S.K1 * S.c;
            if (S.a >= S.Cover) {
                CompressionSteelStress();
                S.Mr2 = 0.85 * S.Fcd *
                            (S.Bw * S.a * (S.Deff - 0.5 * S.a) +
                             (S.Bt - S.Bw) * S.Dt * (S.Deff - 0.5 * S.Dt)) +
                        S.Asb * S.SigC * (S.Deff - S.Cover);
                CorrectCompressionSteel();
                return;
            }
            S.RhoC = S.RhoC + 0.0001;
        }
        if (Abs(S.Mc - S.dM) < 1)
            break;
        CheckPassBound(pass);
    }
}

} // namespace

void DesignTSection() {
    DesignState &S = State;
    // Moment of the whole flange, fully compressed, about the tension steel.
    S.Mf = 0.85 * S.Fcd * S.Bt * S.Dt * (S.Deff - 0.5 * S.Dt);
    S.AsMax = S.RhoMax * S.Bw * S.Deff;
    if (S.Mf >= S.Md) {
        DesignCompressionInFlange();
        return;
    }

    // The web takes part: overhangs balanced by AsF (at most AsMax), the web
    // by the rest of AsMax.
    S.AsF = (S.Fcd / S.Fyd) * 0.85 * (S.Bt - S.Bw) * S.Dt;
    if (S.AsF > S.AsMax)
        S.AsF = S.AsMax;
    S.Mf = S.AsF * S.Fyd * (S.Deff - 0.5 * S.Dt);
    S.Mweb = 0;
    if (S.AsMax > S.AsF) {
        S.a = (S.AsMax - S.AsF) * S.Fyd / (0.85 * S.Fcd * S.Bw);
        S.Mweb = (S.AsMax - S.AsF) * S.Fyd * (S.Deff - 0.5 * S.a);
    }
    S.Mr = S.Mweb + S.Mf;

    if (S.Mr >= S.Md)
        DesignOverhangsWithWeb();
    else
        DesignDoublyReinforcedT();
}

} // namespace kesit
