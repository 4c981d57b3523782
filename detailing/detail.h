#pragma once

// Design detail after a run: the steel per face, the TS500 minimum steel,
// bars laid out as built (clear cover, stirrup, spacing, one or two
// layers), and the check of the chosen bars against the moment and the
// code limits, per pass. Reads the design state and the pass records;
// never changes them.
//
// Units as the program's: kg/cm2, cm, cm2, t*cm; bar diameters and the
// layout's dimensions in mm.

#include <array>
#include <cstdint>
#include <vector>

#include "calc/pass_record.h"

namespace kesit {

// The eleven values of a section as entered (strengths in kg/cm2).
struct InputValues {
    double Fcd = 0, Fyd = 0, Cover = 0, Bw = 0, D = 0, Bt = 0, Dt = 0;
    double Mg = 0, Mq = 0, Me = 0, Mw = 0;
};

// Where along the beam the section is. At a span the positive moment puts
// the bottom in tension; at a support the moments are entered as the
// magnitudes of the hogging moment, and the positive pass puts the top in
// tension.
enum class Location { Span, Support };

// Seismic design class (TBDY 2018); it sets the bottom steel a support
// must keep.
enum class SeismicClass { Dts1, Dts1a, Dts2, Dts2a, Dts3, Dts3a, Dts4, Dts4a };

// What may be wrong with a section, in the order they are reported.
enum class WarningCode {
    NegativeInput,
    NegativeMoment,
    NoMoment,
    CoverTooLarge,
    FlangeIgnored,
    FlangeDeeperThanSection,
    FlangeInTension,
    K1BeyondTable,
    SectionLimits,
    WebBarsRequired,
    DiameterBelowMinimum,
    ClearCoverBelowMinimum,
    NegativeDesignMoment,
    NegativeSteel,
    CombinationBeyondMethod,
    SteelExceedsConcrete,
    BarsDoNotFit,
    EffectiveDepthOverstated,
    CapacityBelowMoment,
    RatioBelowMinimum,
    RatioAboveLimit,
    DuctilityLimitExceeded,
    ShearExceedsMaximum,
    CapacityShearNotGiven,
    StirrupLegsTooFar,
    StirrupsTooDense,
    StirrupBelowMinimum,
    // A beam's, after its rows' own.
    BeamIncomplete,
    ClearSpanMissing,
    CapacityShearExceedsLimit,
    Count // not a warning: the number of codes, which every table of words is sized to
};
constexpr int kWarningCount = static_cast<int>(WarningCode::Count);

// A set of warnings; iterating it gives them in the order above.
class Warnings {
  public:
    void Add(WarningCode code) { bits_ |= Bit(code); }
    bool Has(WarningCode code) const { return (bits_ & Bit(code)) != 0; }
    bool Empty() const { return bits_ == 0; }
    void Merge(Warnings other) { bits_ |= other.bits_; }
    std::vector<WarningCode> List() const;

  private:
    static_assert(kWarningCount <= 32, "one bit per code");
    static std::uint32_t Bit(WarningCode code) { return 1u << static_cast<int>(code); }
    std::uint32_t bits_ = 0;
};

// Whether the values describe a flange: wider than the web, with a
// thickness.
bool IsFlanged(const InputValues &in);

// Whether the run designs the section as a T: a flange at a span. At a
// support the flange lies on the tension side and the web is designed as
// a rectangle.
bool DesignedAsTee(const InputValues &in, Location location);

// How bars are laid out as built: what the drawings assume, and what the
// engineer states on the sheet.
struct BarLayout {
    int clearCover = 25; // clear concrete cover to the stirrup, mm
    int stirrup = 8;     // stirrup diameter, mm
    int aggregate = 22;  // largest aggregate size, mm
};

// How the detail is worked out: the bar diameters to choose from, the
// layout, and the seismic design class.
struct DetailOptions {
    // mm; the command line admits 6 to 50, each once, in increasing order.
    std::vector<int> diameters{12, 14, 16, 18, 20, 22, 25, 28, 32};
    BarLayout layout; // its stirrup is the shear design's too
    SeismicClass dts = SeismicClass::Dts1;
    int legs = 2;            // stirrup legs across the web
    double stirrupSteel = 0; // fywd of the stirrups, kg/cm2; 0: the section's Fyd
    // Whether the engineer fixed the stirrup's diameter (layout.stirrup) and
    // its legs; with shear forces the program chooses what is not fixed.
    bool stirrupGiven = false;
    bool legsGiven = false;
    // The least area each face keeps, cm2, bottom then top: a beam's
    // continuous bars at the sections they run through.
    std::array<double, 2> leastArea{};
    // A field added here is compared in SameDetailOptions too: the shear
    // design reuses bars laid out for options that compare the same.
};

// Whether two sets of options lay bars out the same, bit for bit.
bool SameDetailOptions(const DetailOptions &a, const DetailOptions &b);

// TS500: at least 25 mm of clear cover in beams.
constexpr int kLeastClearCover = 25; // mm

// A provided area reaches a required one within a relative 1e-9: a count
// of bars whose area is the requirement exactly (three bars for 0.3 of
// ten) must not miss it by the last bit of a product.
inline bool Reaches(double provided, double required) {
    return provided >= required - 1e-9 * required;
}

// Warnings that the values and the options alone raise, whatever the
// run's outcome.
Warnings InputWarnings(const InputValues &in, Location location, const DetailOptions &options);

// n bars of one diameter, in one layer or two.
struct BarArrangement {
    int count = 0;
    int diameter = 0;    // mm
    double area = 0;     // cm2
    int firstLayer = 0;  // bars in the layer next to the face
    int secondLayer = 0; // bars in the layer above it; 0 for one layer
    double centroid = 0; // of the bars, from the face, cm
    int Layers() const { return secondLayer > 0 ? 2 : 1; }
};

// The most bars of `diameter` that fit in one layer across a web of width
// Bw (cm) with the layout's clear cover, stirrup and aggregate.
int MostBarsInALayer(int diameter, double Bw, const BarLayout &layout);

// The fewest bars of `diameter` (at least two) that give `area`, laid out
// in one layer if they fit, else in two; false if they do not fit.
bool ArrangeBars(double area, int diameter, double Bw, const BarLayout &layout,
                 BarArrangement &out);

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

struct Face {
    double required = 0; // steel the passes put on this face
    // Some combination stretches this face: the largest such |Mu| and the
    // first combination (1..5) that gives it.
    bool inTension = false;
    double governing = 0;
    int combination = 0;
    double provide = 0; // required, raised to As_min on a face in tension (and at a
                        // support the bottom to its share of the top's bars)
    double rho = 0;     // provide / (Bw * Deff)
    bool hasBars = false;
    BarArrangement bars;
    int alternativeCount = 0; // up to two
    std::array<BarArrangement, 2> alternatives{};
};

struct Detail {
    Location location = Location::Span;
    BarLayout layout; // as the bars were laid out
    SeismicClass dts = SeismicClass::Dts1;

    // From the run (strengths in the run's t/cm2 are not repeated here).
    double K1 = 0, RhoB = 0, RhoMax = 0, Deff = 0;
    std::array<double, 5> Mu{};
    double Md = 0; // the governing positive moment
    double Mneg = 0;
    PassRecord positive;
    int positiveCombination = 1; // 1..3: the first of Mu1..Mu3 equal to Md
    bool reversalRan = false;
    PassRecord reversal;
    int reversalCombination = 4; // Mu4, or Mu5 when it is smaller
    // Passes after the method's, for a face whose governing moment the
    // method's two passes did not design: the positive face's first.
    struct EnvelopePass {
        PassRecord record;
        FaceSide face = FaceSide::Bottom; // where its tension steel is
        int combination = 0;              // 1..5
    };
    int envelopeCount = 0;
    std::array<EnvelopePass, 2> envelope{};
    double Ast = 0, Asb = 0; // the program's answer

    bool hasRhoMin = false;
    double rhoMin = 0;
    bool hasAsMin = false;
    double AsMin = 0;
    bool hasFaces = false;
    Face bottom, top;

    // At a support where both faces have bars: the bottom's bars over the
    // top's, against the least share (TBDY 2018 7.4.2.3).
    bool hasSupportRatio = false;
    double supportLimit = 0;
    double bottomOverTop = 0;

    int checkCount = 0; // one per face in tension (with faces), the positive face's first
    std::array<PassCheck, 2> checks{};

    Warnings warnings; // the input's and the results'

    const Face &FaceOn(FaceSide side) const { return side == FaceSide::Bottom ? bottom : top; }
};

// Whether every pass's check holds.
bool ChecksHold(const Detail &detail);
// The largest M / Mr of the checks that had bars to check; false when none.
bool LargestUtilisation(const Detail &detail, double &utilisation);

constexpr double kPi = 3.141592653589793;
// 1 kg/cm2 in MPa (standard gravity).
constexpr double kMegapascalPerKgCm2 = 0.0980665;

// Area of one bar, cm2, from its diameter in mm.
double BarArea(int diameter);

// The concrete's design tensile strength in MPa from its design
// compressive strength in kg/cm2: fctd = 0.35 sqrt(fck) / 1.5, fck =
// 1.5 fcd.
double DesignTensileStrength(double FcdKgCm2);

// TS500 Eq. 7.3: rho_min = 0.8 fctd / fyd, fctd as above, in MPa from
// kg/cm2. False when a strength is not positive.
bool MinimumSteelRatio(double FcdKgCm2, double FydKgCm2, double &rhoMin);

// The face in tension under a pass's moment: at a span the positive moment
// stretches the bottom, at a support the top; the reversal the other one.
FaceSide TensionFace(PassMoment moment, Location location);

// Describes the run just finished with results, from the design state and
// the pass records. `in` are the values as entered.
Detail DescribeRun(const InputValues &in, Location location, const DetailOptions &options);
// The part of it that needs no bars: the passes (with the envelope's extra
// passes, after which the design state is put back exactly as the run left
// it), the steel each face requires and provides, and the warnings that say
// the results are no answer (negative_design_moment, negative_steel,
// combination_beyond_method, steel_exceeds_concrete), without the input's
// warnings, bars or checks. A table flags such results with this when the
// detail is not asked for.
Detail DescribeResults(const InputValues &in, Location location);
// The rest of DescribeRun: the input's warnings, the bars laid out as
// `options` says, their checks.
Detail LayOutBars(const Detail &results, const InputValues &in, const DetailOptions &options);

// Largest tension steel ratio of a beam face, TBDY 2018 7.4.2.2 (written
// for supports; applied at spans too, on the safe side).
constexpr double kMaxTensionRatio = 0.02;
// Smallest bar diameter of a beam's longitudinal steel, TBDY 2018 7.4.2.4.
constexpr int kMinimumBarDiameter = 12;

// The least share of the top's bars that the bottom of a support keeps.
double SupportBottomShare(SeismicClass dts);

} // namespace kesit
