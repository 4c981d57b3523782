#pragma once

// Shear design beside the bending: the design shear from the five load
// combinations, the concrete's share and the section's limits (TS500 8.1,
// and TBDY 2018's for a section that resists earthquake), and the stirrups
// between and in the confinement zones at the beam's ends (TBDY 2018
// 7.4.4, 7.4.5), each spacing checked against its limits; the stirrup's
// diameter and legs chosen where the engineer did not fix them.
//
// Units as the program's: forces in t, strengths in kg/cm2, lengths in cm,
// areas in cm2 (per length cm2/cm); stirrup and bar diameters in mm.

#include <array>
#include <memory>

#include "detailing/detail.h"

namespace kesit {

// The shear forces at the section, t. `Vcap` is a design shear worked out
// elsewhere (the capacity shear from the probable moments of both ends).
struct ShearInput {
    double Vg = 0, Vq = 0, Ve = 0, Vw = 0;
    // Vg or Vq was given (a table's row may give the earthquake's alone):
    // without them a beam end's share of the vertical loads is unknown.
    bool gravityGiven = true;
    bool hasCapacity = false;
    double Vcap = 0;
    // Vcap is a beam's capacity shear worked out here from its ends' bars:
    // its earthquake part is the probable moments' shear (Mp,i + Mp,j) / ln.
    bool fromBeam = false;
    double momentShear = 0;
};

// Whether a section resists earthquake: an earthquake moment Me, or with
// shear forces an earthquake shear Ve or a capacity shear Vcap (a beam's
// worked out from its ends' bars among them). Null: no shear forces.
bool ResistsEarthquake(const InputValues &in, const ShearInput *shear);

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
    // The five combinations, t, each as large as the earthquake and the
    // wind make it: they act both ways, whatever the sign of the gravity
    // loads' shear, so each combination adds their magnitudes to the
    // magnitude of the gravity part.
    std::array<double, 5> Vu{};
    double Vd = 0;   // the largest Vu, and at least |Vcap|
    double d = 0;    // D minus the tension bars' centroid (or the cover)
    // What d is D less of: the tension bars' centroid (depthFromBars) or
    // the cover, cm.
    double depthOffset = 0;
    bool depthFromBars = false;
    // The concrete's characteristic strength back from the design
    // strength, fck = 1.5 fcd (gamma_mc = 1.5), and the design tensile
    // strength fctd = 0.35 sqrt(fck) / 1.5 it gives, both in MPa as they
    // are evaluated; fctd again in kg/cm2.
    double fck = 0;
    double fctdMegapascal = 0;
    double fctd = 0; // kg/cm2
    double fywd = 0; // of the stirrups, kg/cm2
    double Vcr = 0, Vc = 0;
    // The upper limit of the design shear: TS500's 0.22 fcd bw d and, for a
    // section that resists earthquake (Me, Ve or Vcap given), TBDY 2018's
    // 0.85 sqrt(fck) bw d; Vmax the smaller.
    double Vmax = 0, VmaxTS500 = 0;
    bool seismic = false;
    double VmaxTBDY = 0;      // when seismic
    bool tbdyGoverns = false; // Vmax is TBDY's
    // The earthquake's part of the design shear: with Vcap, what it adds to
    // the gravity loads' shear (at least |Ve|); else |Ve| (known when Ve != 0).
    bool hasEarthquakeShear = false;
    double earthquakeShear = 0;
    // In the confinement zones the concrete is not counted where the
    // earthquake makes more than half the design shear.
    bool concreteIgnoredInZones = false;
    double VcConfinement = 0;

    // Vd within Vmax (and an effective depth): the required stirrups and
    // the spacings below are worked out; otherwise they are not.
    bool withinMaximum = false; // Vd <= Vmax
    bool designed = false;
    // Vd > Vcr: the stirrups carry Vd - Vc; else the least stirrups serve.
    bool beyondConcrete = false;
    double AswSMin = 0;                 // cm2/cm
    double AswSRequired = 0;            // cm2/cm, between the zones
    double AswSRequiredConfinement = 0; // cm2/cm, in the zones
    // What the strength asks before the least stirrups: (Vd - Vc) / (fywd
    // d) where Vd > Vcr, and Vd / (fywd d) in zones without the concrete;
    // 0 where that formula does not apply.
    double AswSStrength = 0, AswSStrengthConfinement = 0; // cm2/cm
    double Asw = 0;                                       // all legs of one stirrup, cm2
    double sRequired = 0, sRequiredConfinement = 0;       // cm
    int sMiddle = 0, sConfinement = 0;                    // cm, rounded down
    SpacingLimit middleGoverns = SpacingLimit::Required;
    SpacingLimit confinementGoverns = SpacingLimit::Required;
    double middleLimit = 0;     // d/2 or d/4, cm
    bool highShear = false;     // Vd > 3 Vcr: d/4 between the zones too
    double barSpacingLimit = 0; // 8 times the smallest bar, cm (with bars)

    double confinementLength = 0; // 2 D from the column face, cm
    int smallestBar = 0;          // mm; 0 when the section has no bars
    int stirrup = 0;              // mm
    int legs = 0;
    bool stirrupChosen = false; // the program chose the diameter or the legs
    double legSpacing = 0;      // between legs across the web, mm

    Warnings warnings;
    bool ok = false;
};

// Limits of the stirrups, TBDY 2018 7.4.4.
constexpr int kMinimumStirrupDiameter = 8;  // mm
constexpr double kLargestLegSpacing = 350;  // mm
constexpr double kLeastStirrupSpacing = 5;  // cm: closer is no longer buildable
constexpr double kLargestZoneSpacing = 15;  // cm
constexpr double kFirstStirrupFromFace = 5; // cm
constexpr int kMostLegs = 12;               // legs across a web, as --legs admits

// Designs the stirrups of a section whose run gave results and whose detail
// is `detail` (its bars set the effective depth and the smallest bar).
// The stirrup (options.layout.stirrup) and legs (options.legs) as given.
ShearDesign DesignShear(const InputValues &in, const ShearInput &shear, const Detail &detail,
                        const DetailOptions &options);

// The fewest legs (at least two) whose spacing across the web, (10 Bw -
// 2 clear cover - stirrup) / (legs - 1) mm, is at most 350 mm; any number
// beyond kMostLegs is returned as kMostLegs + 1.
int LeastLegs(double Bw, int clearCover, int stirrup);

// The detail and the stirrups of a section whose run just gave results.
// Where the options do not fix the stirrup's diameter or its legs, they
// are chosen: legs from the least that are 350 mm apart up to the bars in
// the positive face's first layer (twelve at most), Ø8, Ø10, Ø12 for each
// number of legs, the bars laid out inside each stirrup tried; the first
// designed with both spacings at least 5 cm and the legs close enough.
struct SectionWithShear {
    Detail detail;
    ShearDesign shear;
};

// What describing runs keeps from one section to the next, owned by
// whoever runs the sections: the layer capacities of the webs met lately,
// and the stirrups tried for the last few sections with the bars laid out
// inside each (a beam's support designed again for the capacity shear has
// the same values and options: only the stirrups change).
class DetailCache {
  public:
    DetailCache();
    ~DetailCache();
    DetailCache(const DetailCache &) = delete;
    DetailCache &operator=(const DetailCache &) = delete;

    LayerCapacities &Capacities();
    struct Kept; // the trials, in shear.cpp
    Kept &Held() { return *kept_; }

  private:
    std::unique_ptr<Kept> kept_;
};

// Without a cache, the trials and capacities are worked out afresh.
SectionWithShear DescribeRunWithShear(const InputValues &in, Location location,
                                      const ShearInput &shear, const DetailOptions &options,
                                      DetailCache *cache = nullptr);

} // namespace kesit
