#pragma once

// The check of bars as chosen under one pass's moment: the neutral axis
// from the force balance, the resisting moment, the strain and the ratio
// limits. Strengths in t/cm2, lengths in cm, moments in t*cm.

#include "calc/section_input.h"
#include "detailing/bar_layout.h"

namespace kesit {

// Which face the steel of a pass is on.
enum class FaceSide { Bottom, Top };
enum class PassMoment { Positive, Reversal };

// The check of the chosen bars under the moment of one pass: the neutral
// axis from the force balance, the resisting moment, and the limits.
struct PassCheck {
    PassMoment moment = PassMoment::Positive;
    FaceSide tensionFace = FaceSide::Bottom;
    int combination = 0;    // 1..5: the Mu that gives M
    double M = 0;           // the face's governing moment, t*cm
    double As = 0;          // tension face's bars, cm2
    double AsPrime = 0;     // compression face's bars (0 without), cm2
    bool hasBars = false;   // the tension face has bars: the rest is worked out
    double d = 0;           // D - centroid of the tension bars, cm
    bool hasDPrime = false; // the compression face has bars
    double dPrime = 0;      // centroid of the compression bars from their face, cm
    double c = 0;           // neutral-axis depth, cm
    double cLimit = 0;      // 0.85 * 6 d / (6 + fyd): the ductility limit of c
    double Mr = 0;          // resisting moment, t*cm
    double utilisation = 0; // M / Mr
    double epsS = 0;        // tension steel strain
    double rho = 0, rhoPrime = 0;
    bool capacityOk = false, rhoMinOk = false, rhoMaxOk = false, ductilityOk = false;
    bool ok = false;
};

// The section as the check of a pass sees it, strengths in t/cm2.
struct CheckedSection {
    double fcd = 0, fyd = 0, K1 = 0, Bw = 0, D = 0;
    bool tee = false; // the compression zone is the flange (the positive pass of a T span)
    double Bt = 0, Dt = 0;
    bool hasRhoMin = false;
    double rhoMin = 0;
};

// The check of given bars under a moment M: the tension bars at D minus
// their centroid, the compression bars (null: none) at their centroid.
PassCheck CheckBars(PassMoment moment, FaceSide tensionFace, double M,
                    const BarArrangement *tension, const BarArrangement *compression,
                    const CheckedSection &section);

// The face in tension under a pass's moment: at a span the positive moment
// stretches the bottom, at a support the top; the reversal the other one.
FaceSide TensionFace(PassMoment moment, Location location);

} // namespace kesit
