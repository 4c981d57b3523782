#pragma once

// The calculation: the one design state, the design run and the two section
// routines. Lengths in cm, areas in cm2, moments in t*cm, strengths in kg/cm2
// as entered and in t/cm2 inside the section routines.

#include "calc/calc_fault.h"
#include "calc/checked_real.h"
#include "calc/pass_record.h"

namespace kesit {

// Every quantity of a reinforcement calculation. The run and the section
// routines talk to each other only through this record.
struct DesignState {
    // Inputs, as read from the fields.
    Real Fcd;   // concrete design strength, kg/cm2 then t/cm2
    Real Fyd;   // steel design yield strength, kg/cm2 then t/cm2
    Real Cover; // cover; also the depth of the compression steel
    Real Bw;    // web width
    Real D;     // overall depth
    Real Bt;    // flange width
    Real Dt;    // flange thickness
    Real Mg;    // dead-load moment
    Real Mq;    // live-load moment
    Real Me;    // earthquake moment
    Real Mw;    // wind moment

    // Derived by the run.
    Real K1;             // stress-block depth factor
    Real RhoB;           // balanced tension ratio
    Real RhoMax;         // 0.85 * RhoB, the singly reinforced limit
    Real Deff;           // effective depth D - Cover
    Real Mu1, Mu2, Mu3;  // combinations for the positive moment
    Real Mu4, Mu5;       // combinations that may reverse it
    Real Md;             // moment the section routine designs for
    Real Mneg;           // governing reversal moment, never positive
    Real AstPos, AsbPos; // results of the positive pass

    // Working values of the section routines.
    Real AsMax;               // tension steel at RhoMax
    Real a;                   // stress-block depth
    Real c;                   // neutral-axis depth
    Real Mr;                  // resisting moment
    Real Rho;                 // tension steel ratio
    Real Ratio;               // iteration correction, demanded / resisting
    Real dM;                  // moment left for the compression-steel couple
    Real As1, As2;            // steel balancing the concrete, and the extra steel for dM
    Real RhoC;                // compression steel ratio
    Real Kc, Klim;            // compression-steel yield test and its limit
    Real Mc;                  // moment of the compression-steel couple
    Real CoefA, CoefB, CoefC; // neutral-axis quadratic CoefA*c^2 + CoefB*c + CoefC = 0
    Real Disc;                // square root of its discriminant
    Real SigC;                // compression steel stress, t/cm2
    Real Mr2;                 // resisting moment of the trial doubly reinforced section
    Real Mf;                  // flange moment (then: the overhangs' couple)
    Real AsF;                 // steel balancing the flange overhangs
    Real Mweb;                // moment carried by the web
    Real MwebReq;             // moment the web must carry
    Real RhoW;                // web steel ratio
    Real Ybar;                // centroid depth of a T-shaped compression zone
    Real z;                   // lever arm

    // Results.
    Real Ast; // tension reinforcement
    Real Asb; // compression reinforcement
};

// The one design state of the program (of each thread that designs: a run
// on several threads designs one section per thread at a time). Every
// quantity is 0 at start; a run resets only Ast and Asb, and overwrites
// everything else it reads before reading it (K1 included: every run that
// passes the zero check sets it).
extern thread_local DesignState State;

enum class RunOutcome {
    DataError, // Fcd, Fyd, Bw or D is zero: nothing was designed
    Results,   // State.Ast and State.Asb hold the reinforcement
};

// Upper bound on the passes of every design iteration. Ordinary sections
// settle within about ten; a moment so large that 1 t*cm is below the
// resolution of a double may never satisfy the stop test.
constexpr int kMaxPasses = 10000;

// One complete calculation: zero check, material coefficients, load
// combinations, the positive pass and the reversal pass, merged.
// Throws CalcFault at the first failing operation; what was stored before it
// stays stored.
RunOutcome RunDesign(double Fcd, double Fyd, double Cover, double Bw, double D, double Bt,
                     double Dt, double Mg, double Mq, double Me, double Mw);

// The same run with the stress-block depth factor K1 fixed by the caller
// (a concrete class's, where the class is named) instead of taken from the
// band table of Fcd; every other step as RunDesign's, in the same order. A
// data error stops before K1 is set, as it does there.
RunOutcome RunDesignWithK1(double K1, double Fcd, double Fyd, double Cover, double Bw, double D,
                           double Bt, double Dt, double Mg, double Mq, double Me, double Mw);

// One more pass of the method's own routine on the state as a run left it
// (strengths in t/cm2, K1, RhoMax, Deff, Cover and the section the run's):
// Md is set, then the T-section routine designs it when `tee`, else the
// rectangle. Returns its record as the run records its passes. The caller
// keeps the state and the run's record and puts them back; throws
// CalcFault as the run would.
PassRecord DesignAnotherPass(double Md, bool tee);

// Rectangle Bw x Deff for Md: singly reinforced by iteration on the steel
// ratio, or doubly reinforced with a check on the compression steel.
void DesignRectangular();

// Flanged section for Md: compression in the flange alone, overhangs with the
// web, or doubly reinforced with the overhangs in the compression zone.
void DesignTSection();

} // namespace kesit
