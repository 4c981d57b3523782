#pragma once

// Design detail after a run: the steel per face, the TS500 minimum steel,
// the bars chosen for each face (bar_layout.h) and their check against the
// moment and the code limits, per pass (bar_check.h). Reads the design
// state and the pass records; never changes them.
//
// Units as the program's: kg/cm2, cm, cm2, t*cm; bar diameters and the
// layout's dimensions in mm.

#include <array>
#include <vector>

#include "calc/pass_record.h"
#include "calc/section_input.h"
#include "detailing/bar_check.h"
#include "detailing/bar_layout.h"
#include "detailing/code_limits.h"
#include "detailing/warnings.h"

namespace kesit {

// Whether the run designs the section as a T: a flange at a span. At a
// support the flange lies on the tension side and the web is designed as
// a rectangle.
bool DesignedAsTee(const InputValues &in, Location location);

// How the moments Mg and Mq are signed. Magnitudes: at a support they are
// the magnitudes of the hogging moment (top in tension), at a span they act
// as given (positive with the bottom in tension). Analysis: as an analysis
// program gives them everywhere, positive with the bottom in tension, so
// that a support's hogging moment is negative. Me and Mw are magnitudes
// under both: the combinations apply them both ways.
enum class MomentSigns { Magnitudes, Analysis };

// The moments as the design takes them: under Analysis a support's Mg and
// Mq change sign (-72.9 becomes the magnitude 72.9), and Me and Mw are
// taken as their absolute values everywhere; under Magnitudes `in` as it
// is. The other values are left as they are.
InputValues MomentsForDesign(const InputValues &in, Location location, MomentSigns signs);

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
    // K1 is the concrete class's (TS500's for its fck), not the band
    // table's of Fcd: no band for Fcd to be beyond.
    bool k1OfClass = false;
    // A field added here is compared in SameDetailOptions too: the shear
    // design reuses bars laid out for options that compare the same.
};

// Whether two sets of options lay bars out the same, bit for bit.
bool SameDetailOptions(const DetailOptions &a, const DetailOptions &b);

// Warnings that the values and the options alone raise, whatever the
// run's outcome.
Warnings InputWarnings(const InputValues &in, Location location, const DetailOptions &options);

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

// What laying bars out keeps from one section to the next: the most bars
// of each diameter in one layer of the webs met lately. A building has a
// handful of web widths, each worked out once, with the layout and the
// diameters they were worked out for. Owned by whoever runs the sections;
// without one they are worked out for every section.
class LayerCapacities {
  public:
    // The command line admits diameters of 6 to 50 mm, each once.
    static constexpr std::size_t kMostDiameters = 45;
    struct Capacity {
        std::array<int, kMostDiameters> most{};
        int count = 0;
    };
    // The capacities of a web of width Bw (cm) under `options`.
    Capacity Of(double Bw, const DetailOptions &options);

  private:
    struct Kept {
        double Bw = 0;
        Capacity capacity;
    };
    std::array<Kept, 8> kept_{};
    int next_ = 0;
    BarLayout layout_;
    std::vector<int> diameters_;
};

// Describes the run just finished with results, from the design state and
// the pass records. `in` are the values as entered.
Detail DescribeRun(const InputValues &in, Location location, const DetailOptions &options,
                   LayerCapacities *kept = nullptr);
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
Detail LayOutBars(const Detail &results, const InputValues &in, const DetailOptions &options,
                  LayerCapacities *kept = nullptr);

} // namespace kesit
