#pragma once

// A beam as a checking engineer signs it: both supports (and the span)
// together. From the bars chosen at each support, the resisting moments
// with either face in tension, the probable moments (TBDY 2018 7.4.5.1),
// and the capacity shear for both sway directions, which the stirrups of
// the confinement zones are designed for.
//
// Units as the program's: t, t*cm, cm; strengths in kg/cm2.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "detailing/detail.h"
#include "detailing/shear.h"

namespace kesit {

// The ends of a beam, in the order they are reported.
enum class BeamEnd { Left, Right };
constexpr std::size_t kBeamEnds = 2;

// Which support a row's location names: the left or the right one, or a
// support without a side (taken from the order of a name's rows).
enum class SupportSide { Unstated, Left, Right };

// Probable moment over the resisting moment, TBDY 2018 7.4.5.1.
constexpr double kOverstrength = 1.4;

// The resisting moments of a support's bars as chosen: with the top in
// tension (the bottom bars in compression) and with the bottom in tension,
// from the force balance of the bars' check; the probable moments 1.4 Mr.
struct EndMoments {
    bool known = false; // both faces have bars and the materials give a balance
    PassCheck top, bottom;
    double MrTop = 0, MrBottom = 0, MpTop = 0, MpBottom = 0;
};

// The moments of a support whose detail has faces (the section's web, as
// the support's checks take it).
EndMoments ProbableMoments(const Detail &detail, const InputValues &in);

// The sway directions: the left end hogs (its top in tension) and the
// right sags, or the other way round.
enum class Sway { HoggingLeft, HoggingRight };

// The capacity shear of a beam from its ends' probable moments, the
// vertical loads' shear at each face (Vdy) and the clear span: Ve = Vdy +
// (Mp,i + Mp,j) / ln for both directions, at each end the larger. The
// directions add the same moments at both ends, so one governs both (the
// left-hogging one on a tie).
struct CapacityShear {
    std::array<double, 2> sumOfMoments{}; // Mp,i + Mp,j per direction, t*cm
    Sway governs = Sway::HoggingLeft;
    double momentShear = 0; // the governing sum over ln, t
    // Each direction's sum over ln, and the Ve it gives at each end, t: a
    // sheet shows both directions worked out.
    std::array<double, 2> directionShear{};
    std::array<std::array<double, kBeamEnds>, 2> directionVe{};
    std::array<double, kBeamEnds> Ve{};
    // The concrete is not counted in an end's zones when the moments' shear
    // exceeds half its Ve.
    std::array<bool, kBeamEnds> concreteIgnored{};
};
CapacityShear CapacityShearOf(const std::array<EndMoments, kBeamEnds> &ends,
                              const std::array<double, kBeamEnds> &Vdy, double ln);

// A support row's shear forces with the beam's capacity shear: the row's
// own forces, Vcap the end's Ve, its earthquake part the moments' shear.
ShearInput WithCapacityShear(const ShearInput &row, double Ve, double momentShear);

// One end of a beam as reported: its support's row, its moments, the
// capacity shear and the stirrups of its confinement zones.
struct BeamEndResult {
    bool present = false;   // the beam has this support's row
    std::uint64_t line = 0; // the row's line
    EndMoments moments;
    // The vertical loads' shear of the span as a simple beam at this end,
    // which the capacity shear is defined with: the engineer's (the Vdy
    // column), else from the span's statics, the frame's face shear
    // |Vg + Vq| less the share of the ends' hogging moments H = Mg + Mq:
    // V0,i = |Vg + Vq|i - (Hi - Hj) / ln, V0,j = |Vg + Vq|j + (Hi - Hj) / ln
    // (exact for any load along the span), never below 0.
    double Vdy = 0;
    bool VdyGiven = false; // from the Vdy column
    double frameShear = 0; // |Vg + Vq| at the face, t (without the column)
    double hogging = 0;    // H = Mg + Mq at the face, t*cm
    // The statics gave less than 0, taken as 0: the face shear and the
    // moments do not come from one load case along the span.
    bool VdyRaisedToZero = false;
    double Ve = 0;
    bool VeGiven = false; // the row's Vcap taken, over the computed one
    // The row gave a Vcap; below the computed capacity shear it is not
    // taken, and the end is designed for the computed one.
    bool VcapGiven = false;
    double Vcap = 0; // |Vcap| as given, t
    bool VcapBelow = false;
    bool concreteIgnored = false;
    bool hasStirrups = false;
    ShearDesign stirrups;
    // Ve within the section's limit Vmax, and its stirrups hold for it.
    bool VeWithinMaximum = false;
    bool holds = false;
};

// The bars that run the whole length of a beam, top and bottom: at least
// 2Ø12 (TBDY 2018 7.4.2.4), and on top at least a quarter of the larger
// support's top bars, so that some hogging strength remains anywhere along
// the span whatever the moments' real distribution. The span's top bars
// are the continuous top bars; every section keeps the bottom ones.
struct Continuity {
    double topArea = 0, bottomArea = 0; // cm2
    // The bars that carry them: the span row's top bars (where the beam has
    // one with bars; else the supports' continuous bars are 2Ø12 and their
    // quarter, laid out in the smallest diameter of at least Ø12) and 2Ø12.
    BarArrangement top, bottom;
    // A face whose bars were raised to the continuous ones: the row's line,
    // the face, the bars it had; the row was then designed and checked again.
    struct Raised {
        std::uint64_t line = 0;
        FaceSide face = FaceSide::Top;
        BarArrangement before, after;
    };
    std::array<Raised, 6> raised{}; // three rows, two faces
    int raisedCount = 0;
};

// Rows of one beam that give different clear spans: no beam is worked out.
struct ClearSpanConflict {
    std::uint64_t line = 0;      // the row that disagrees
    double ln = 0;               // its clear span, cm
    std::uint64_t givenLine = 0; // the first row that gives one
    double givenLn = 0;          // that row's, cm
};

// A beam: the rows that share a name, both supports and the span.
struct BeamResult {
    std::string name;
    bool conflicting = false; // rows that disagree: no beam is worked out
    ClearSpanConflict conflict;
    bool hasClearSpan = false;
    double ln = 0; // cm
    // ln < 4 D of the deeper support: the confinement zones (2 D from each
    // face) overlap, their stirrups run the whole span and there is no
    // middle zone. ln < 2.5 D: a deep beam, which this method does not
    // cover; nothing of it is checked.
    bool zonesOverlap = false;
    bool deep = false;
    bool hasCapacity = false; // the capacity shear was worked out
    CapacityShear capacity;   // when hasCapacity
    std::array<BeamEndResult, kBeamEnds> ends;
    double zoneLength = 0; // 2 D of the deeper support, cm
    // The stirrups between the confinement zones: the span row's own, or,
    // where the span has no shear forces (or no row), designed for the
    // larger end's Vdy.
    bool hasMiddleStirrups = false;
    std::uint64_t middleLine = 0; // the row whose design it is
    ShearDesign middle;
    bool hasContinuity = false; // both supports' bars known
    Continuity continuity;
    bool ok = false;
    Warnings warnings;
    // What its rows fail, by the stable names of their checks' failures,
    // each once, in the rows' order (left, span, right); a row with nothing
    // checked adds kNotCheckedName. With the failing warnings above, what
    // makes `ok` false: a beam that does not hold always names why.
    std::vector<std::string> rowFailures;
};

// A row of a beam that nothing was checked on (no bars checked, no
// stirrups): the beam cannot be said to hold.
inline constexpr std::string_view kNotCheckedName = "not_checked";

// The clear span below which the confinement zones overlap, and below
// which the beam is deep, in depths of the beam.
constexpr double kOverlappingZonesSpan = 4;
constexpr double kDeepBeamSpan = 2.5;

// Whether a beam warning makes the beam fail: all but those that say how
// the beam was worked out (overlapping zones, a Vcap not taken).
bool FailsBeam(WarningCode code);

} // namespace kesit
