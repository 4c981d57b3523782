#pragma once

// The code limits and material values the detail and the checks rest on:
// the concrete's tensile strength, the minimum and largest steel ratios,
// the smallest bar, the least clear cover, and what the seismic design
// class asks of a support. Units as the program's: kg/cm2 (MPa where a
// formula is written in it).

namespace kesit {

// Seismic design class (TBDY 2018); it sets the bottom steel a support
// must keep.
enum class SeismicClass { Dts1, Dts1a, Dts2, Dts2a, Dts3, Dts3a, Dts4, Dts4a };

constexpr double kPi = 3.141592653589793;
// 1 kg/cm2 in MPa (standard gravity).
constexpr double kMegapascalPerKgCm2 = 0.0980665;

// The concrete's design tensile strength in MPa from its design
// compressive strength in kg/cm2: fctd = 0.35 sqrt(fck) / 1.5, fck =
// 1.5 fcd.
double DesignTensileStrength(double FcdKgCm2);

// TS500 Eq. 7.3: rho_min = 0.8 fctd / fyd, fctd as above, in MPa from
// kg/cm2. False when a strength is not positive.
bool MinimumSteelRatio(double FcdKgCm2, double FydKgCm2, double &rhoMin);

// Largest tension steel ratio of a beam face, TBDY 2018 7.4.2.2 (written
// for supports; applied at spans too, on the safe side).
constexpr double kMaxTensionRatio = 0.02;
// Smallest bar diameter of a beam's longitudinal steel, TBDY 2018 7.4.2.4.
constexpr int kMinimumBarDiameter = 12;

// The least share of the top's bars that the bottom of a support keeps.
double SupportBottomShare(SeismicClass dts);

// TBDY 2018 7.2.5: a member that resists earthquake takes concrete of C25
// at least and steel B420C or B500C. Where the design strengths are
// entered, not the classes: Fcd at least C25's, 25 / 1.5 MPa in kg/cm2
// (169.95...), and Fyd at least 3000 kg/cm2 (B420C's 3724, or 3650 as
// practice rounds it, are admitted; S220's 1913 is not).
constexpr double kSeismicLeastFck = 25;   // MPa
double SeismicLeastFcd();                 // kg/cm2
constexpr double kSeismicLeastFyd = 3000; // kg/cm2

// TS500: at least 25 mm of clear cover in beams.
constexpr int kLeastClearCover = 25; // mm

} // namespace kesit
