#pragma once

// Shear design beside the bending: the design shear from the five load
// combinations, the concrete's share and the section's limit (TS500 8.1),
// and the stirrups between and in the confinement zones at the beam's ends
// (TBDY 2018 7.4.4, 7.4.5), each spacing checked against its limits.
//
// Units as the program's: forces in t, strengths in kg/cm2, lengths in cm,
// areas in cm2 (per length cm2/cm); stirrup and bar diameters in mm.

#include <array>

#include "detailing/detail.h"

namespace kesit {

// The shear forces at the section, t. `Vcap` is a design shear worked out
// elsewhere (the capacity shear from the probable moments of both ends).
struct ShearInput {
    double Vg = 0, Vq = 0, Ve = 0, Vw = 0;
    bool hasCapacity = false;
    double Vcap = 0;
};

// What governs a spacing: the strength requirement or one of its limits.
enum class SpacingLimit {
    Required,     // the stirrups the shear needs
    HalfDepth,    // d / 2 between the zones
    QuarterDepth, // d / 4 (between the zones where Vd > 3 Vcr; always in the zones)
    BarDiameter,  // 8 times the smallest longitudinal bar
    Absolute,     // 15 cm in the zones
};

struct ShearDesign {
    ShearInput input;
    std::array<double, 5> Vu{}; // the five combinations, t
    double Vd = 0;              // the largest |Vu|, and at least |Vcap|
    double d = 0;               // D minus the tension bars' centroid (or the cover)
    double fctd = 0;            // kg/cm2
    double fywd = 0;            // of the stirrups, kg/cm2
    double Vcr = 0, Vc = 0, Vmax = 0;
    // In the confinement zones the concrete is not counted where the
    // earthquake makes more than half the seismic combination's shear.
    bool concreteIgnoredInZones = false;
    double VcConfinement = 0;

    // Vd within Vmax (and an effective depth): the required stirrups and
    // the spacings below are worked out; otherwise they are not.
    bool designed = false;
    double AswSMin = 0;                             // cm2/cm
    double AswSRequired = 0;                        // cm2/cm, between the zones
    double AswSRequiredConfinement = 0;             // cm2/cm, in the zones
    double Asw = 0;                                 // all legs of one stirrup, cm2
    double sRequired = 0, sRequiredConfinement = 0; // cm
    int sMiddle = 0, sConfinement = 0;              // cm, rounded down
    SpacingLimit middleGoverns = SpacingLimit::Required;
    SpacingLimit confinementGoverns = SpacingLimit::Required;
    double middleLimit = 0; // d/2 or d/4, cm

    double confinementLength = 0; // 2 D from the column face, cm
    int smallestBar = 0;          // mm; 0 when the section has no bars
    int stirrup = 0;              // mm
    int legs = 0;
    double legSpacing = 0; // between legs across the web, mm

    Warnings warnings;
    bool ok = false;
};

// Limits of the stirrups, TBDY 2018 7.4.4.
constexpr int kMinimumStirrupDiameter = 8;  // mm
constexpr double kLargestLegSpacing = 350;  // mm
constexpr double kLeastStirrupSpacing = 5;  // cm: closer is no longer buildable
constexpr double kLargestZoneSpacing = 15;  // cm
constexpr double kFirstStirrupFromFace = 5; // cm

// Designs the stirrups of a section whose run gave results and whose detail
// is `detail` (its bars set the effective depth and the smallest bar).
ShearDesign DesignShear(const InputValues &in, const ShearInput &shear, const Detail &detail,
                        const DetailOptions &options);

} // namespace kesit
