#include "calc/design_state.h"

namespace kesit {

thread_local DesignState State;
thread_local RunRecord Passes;

namespace {

// Copies the section routine's record out as the pass just designed, with
// the moment it designed for and the steel it left. A singly reinforced
// pass designed no compression steel, whatever Asb still holds.
PassRecord FinishedPass() {
    PassRecord pass = Passes.current;
    pass.Md = State.Md.value();
    pass.Ast = State.Ast.value();
    pass.Asb = pass.reinforcement == Reinforcement::Doubly ? State.Asb.value() : 0;
    return pass;
}

} // namespace

PassRecord DesignAnotherPass(double Md, bool tee) {
    State.Md = Md;
    if (tee)
        DesignTSection();
    else
        DesignRectangular();
    return FinishedPass();
}

namespace {

// The run, with K1 from the band table of Fcd, or the caller's where
// `givenK1` points to one.
RunOutcome Run(const double *givenK1, double Fcd, double Fyd, double Cover, double Bw, double D,
               double Bt, double Dt, double Mg, double Mq, double Me, double Mw) {
    DesignState &S = State;
    Passes.positiveDone = false;
    Passes.reversalRan = false;
    S.Ast = 0;
    S.Asb = 0;
    S.Fcd = Fcd;
    S.Fyd = Fyd;
    S.Cover = Cover;
    S.Bw = Bw;
    S.D = D;
    S.Bt = Bt;
    S.Dt = Dt;
    S.Mg = Mg;
    S.Mq = Mq;
    S.Me = Me;
    S.Mw = Mw;

    // Only exact zeros are refused; negative values are computed through.
    if (S.Fcd == 0 || S.Fyd == 0 || S.Bw == 0 || S.D == 0)
        return RunOutcome::DataError;

    // Stress-block depth factor: the caller's (a concrete class's), else by
    // concrete strength (kg/cm2), each limit belonging to the band below it.
    if (givenK1)
        S.K1 = *givenK1;
    else if (S.Fcd <= 170)
        S.K1 = 0.85;
    else if (S.Fcd <= 200)
        S.K1 = 0.82;
    else if (S.Fcd <= 230)
        S.K1 = 0.79;
    else if (S.Fcd <= 270)
        S.K1 = 0.76;
    else if (S.Fcd <= 300)
        S.K1 = 0.73;
    else
        // 300 to 330, and by this program's rule every stronger concrete too:
        // the lowest band. The table stops at 330, and leaving K1 as an
        // earlier run set it would make a result depend on the history of
        // the session (or, before any run, design with K1 = 0).
        S.K1 = 0.70;

    // Balanced ratio with both strengths still in kg/cm2 (Es * eps_cu = 6000).
    S.RhoB = 0.85 * S.K1 * (S.Fcd / S.Fyd) * (6000 / (6000 + S.Fyd));
    S.RhoMax = 0.85 * S.RhoB;

    // From here on, strengths in t/cm2.
    S.Fcd = S.Fcd / 1000;
    S.Fyd = S.Fyd / 1000;

    S.Mu1 = 1.4 * S.Mg + 1.6 * S.Mq;
    S.Mu2 = S.Mg + 1.3 * S.Mq + 1.3 * S.Mw;
    S.Mu3 = S.Mg + S.Mq + S.Me;
    S.Mu4 = 0.9 * S.Mg - 1.3 * S.Mw;
    S.Mu5 = 0.9 * S.Mg - S.Me;

    // Largest positive combination; not clamped, it may be zero or negative.
    S.Md = S.Mu1;
    if (!(S.Md >= S.Mu2))
        S.Md = S.Mu2;
    if (!(S.Md >= S.Mu3))
        S.Md = S.Mu3;

    // Reversal: the smaller of the two combinations, if it is negative.
    S.Mneg = S.Mu4 < S.Mu5 ? S.Mu4 : S.Mu5;
    if (S.Mneg > 0)
        S.Mneg = 0;

    S.Deff = S.D - S.Cover;

    const bool flanged = S.Bt - S.Bw > 0 && S.Dt > 0;
    if (flanged)
        DesignTSection();
    else
        DesignRectangular();
    S.AstPos = S.Ast;
    S.AsbPos = S.Asb;
    Passes.positive = FinishedPass();
    Passes.positiveDone = true;

    // Under a reversed moment the flange is in tension: the web alone, as a
    // rectangle of width Bw, takes the compression.
    if (S.Mneg < 0) {
        S.Md = Abs(S.Mneg);
        DesignRectangular();
        Passes.reversal = FinishedPass();
        Passes.reversalRan = true;
    }

    if (S.AstPos > S.Ast)
        S.Ast = S.AstPos;
    if (S.AsbPos > S.Asb)
        S.Asb = S.AsbPos;
    return RunOutcome::Results;
}

} // namespace

RunOutcome RunDesign(double Fcd, double Fyd, double Cover, double Bw, double D, double Bt,
                     double Dt, double Mg, double Mq, double Me, double Mw) {
    return Run(nullptr, Fcd, Fyd, Cover, Bw, D, Bt, Dt, Mg, Mq, Me, Mw);
}

RunOutcome RunDesignWithK1(double K1, double Fcd, double Fyd, double Cover, double Bw, double D,
                           double Bt, double Dt, double Mg, double Mq, double Me, double Mw) {
    return Run(&K1, Fcd, Fyd, Cover, Bw, D, Bt, Dt, Mg, Mq, Me, Mw);
}

} // namespace kesit
