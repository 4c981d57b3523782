/*
 * Works out seismic and minimum-steel limits, taking strengths in kg/cm2 and converting to MPa for
 * the formulas.
 */
#include "detailing/code_limits.h"

#include <cmath>

namespace kesit {

double SupportBottomShare(SeismicClass dts) {
    switch (dts) {
    case SeismicClass::Dts3:
    case SeismicClass::Dts3a:
    case SeismicClass::Dts4:
    case SeismicClass::Dts4a:
        return 0.3;
    default:
        return 0.5;
    }
}

double SeismicLeastFcd() {
    // gamma_mc = 1.5: divided in MPa first, then converted.
    return kSeismicLeastFck / 1.5 / kMegapascalPerKgCm2;
}

double DesignTensileStrength(double FcdKgCm2) {
    const double fcd = FcdKgCm2 * kMegapascalPerKgCm2;
    const double fck = 1.5 * fcd; // gamma_mc = 1.5
    return 0.35 * std::sqrt(fck) / 1.5;
}

bool MinimumSteelRatio(double FcdKgCm2, double FydKgCm2, double &rhoMin) {
    // Written as a negation so that NaN is refused too; rhoMin is then left untouched.
    if (!(FcdKgCm2 > 0 && FydKgCm2 > 0))
        return false;
    // For Fcd 170 and Fyd 3650, fctd is about 1.167 MPa, fyd 357.9 MPa and rhoMin 0.0026.
    const double fctd = DesignTensileStrength(FcdKgCm2);
    const double fyd = FydKgCm2 * kMegapascalPerKgCm2;
    rhoMin = 0.8 * fctd / fyd;
    return std::isfinite(rhoMin);
}

} // namespace kesit
