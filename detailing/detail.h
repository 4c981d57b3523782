#pragma once

// Design detail after a run: the steel per face, the TS500 minimum steel,
// the TBDY 2018 ratio limit, bar arrangements and warnings. Reads the
// design state and the pass records; never changes them.
//
// Units as the program's: kg/cm2, cm, cm2, t*cm; bar diameters in mm.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pass_record.h"

namespace kesit {

// The eleven values of a section as the run took them (strengths in kg/cm2).
struct InputValues {
    double Fcd = 0, Fyd = 0, Cover = 0, Bw = 0, D = 0, Bt = 0, Dt = 0;
    double Mg = 0, Mq = 0, Me = 0, Mw = 0;
};

// What may be wrong with a section, in the order they are reported.
enum class WarningCode {
    NegativeInput,
    NegativeMoment,
    NoMoment,
    CoverTooLarge,
    FlangeIgnored,
    FlangeDeeperThanSection,
    K1BeyondTable,
    NegativeSteel,
    SteelExceedsConcrete,
    RatioAboveLimit,
    BarsDoNotFit,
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

// Whether the run designs the section as a T: a flange wider than the web,
// with a thickness.
bool IsFlanged(const InputValues &in);

// Warnings that the eleven values alone raise, whatever the run's outcome.
Warnings InputWarnings(const InputValues &in);

// Bar diameters (mm) to choose from. TBDY 2018 7.4.2.2: beam bars are at
// least 12 mm.
struct BarOptions {
    std::vector<int> diameters{12, 14, 16, 18, 20, 22, 25, 28, 32};
};

// n bars of one diameter in one layer.
struct BarArrangement {
    int count = 0;
    int diameter = 0; // mm
    double area = 0;  // cm2
};

struct Face {
    double required = 0; // steel the passes put on this face
    bool inTension = false;
    double provide = 0; // required, raised to As_min on a face in tension
    double rho = 0;     // provide / (Bw * Deff)
    bool hasBars = false;
    BarArrangement bars;
    int alternativeCount = 0; // up to two, next by area
    std::array<BarArrangement, 2> alternatives{};
};

struct Detail {
    // From the run (strengths in the run's t/cm2 are not repeated here).
    double K1 = 0, RhoB = 0, RhoMax = 0, Deff = 0;
    std::array<double, 5> Mu{};
    double Md = 0; // the governing positive moment
    double Mneg = 0;
    PassRecord positive;
    bool reversalRan = false;
    PassRecord reversal;
    double Ast = 0, Asb = 0; // the program's answer

    bool hasRhoMin = false;
    double rhoMin = 0;
    bool hasAsMin = false;
    double AsMin = 0;
    bool hasFaces = false;
    Face bottom, top;

    Warnings warnings; // the input's and the results'
};

// TS500 Eq. 7.3: rho_min = 0.8 fctd / fyd, fctd = 0.35 sqrt(fck) / 1.5,
// fck = 1.5 fcd, in MPa from kg/cm2. False when a strength is not positive.
bool MinimumSteelRatio(double FcdKgCm2, double FydKgCm2, double &rhoMin);

// The least-area arrangement of one diameter for `area` in a web of width
// Bw with the given cover (to the bar centres); false if none fits.
bool ArrangeBars(double area, int diameter, double Bw, double Cover, BarArrangement &out);

// Describes the run just finished with results, from the design state and
// the pass records. `in` are the values the run was given.
Detail DescribeRun(const InputValues &in, const BarOptions &bars);

// Largest tension steel ratio of a beam face, TBDY 2018 7.4.2.4.
constexpr double kMaxTensionRatio = 0.02;

} // namespace kesit
