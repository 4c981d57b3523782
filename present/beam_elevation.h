#pragma once

// The elevation of a beam (kiriş açılımı) as plain geometry, in cm: the
// beam between the column faces with column stubs at both ends, the bars
// along it (the continuous top bars over the whole length, the supports'
// top bars over the support regions, the bottom bars), the confinement
// zones and the middle zone with their stirrups and labels, and the
// dimensions. What is drawn is decided here, and the scale it is drawn to;
// the report only maps it to the page, so tests check it as data.
//
// Coordinates: x to the right from the left column's face (the right
// column's face at x = ln), y down from the beam's top face.

#include <array>
#include <string>
#include <vector>

#include "detailing/beam.h"
#include "present/numbers.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace kesit {

// The standard scales of drawings, 1:N, and the largest of them at which
// a drawing `fit` times its true size (paper over true length) fits.
double DrawingScale(double fit);

// A column stub drawn at each end of an elevation: its width and how far
// it runs beyond the beam's faces, as a share of the beam's depth. The
// column's size is not an input: the stub only marks the face.
constexpr double kColumnStubWidth = 30; // cm
constexpr double kColumnStubReach = 0.5;
// The support's top bars run this share of ln from each face, as a beam's
// support bars are commonly cut, and never shorter than the zone.
constexpr double kSupportBarShare = 0.25;
// The first stirrup of a confinement zone stands this far from the face.
constexpr double kFirstStirrup = 5; // cm
// An elevation draws at most this many stirrups in a zone; more (a span
// of kilometres) are labelled, not drawn.
constexpr std::size_t kMostStirrupsDrawn = 1000;

// Where a bar runs in the elevation.
enum class BarRole { TopContinuous, TopSupportLeft, TopSupportRight, Bottom };

struct ElevationBar {
    BarRole role = BarRole::TopContinuous;
    double from = 0, to = 0; // x, cm
    double y = 0;            // the bars' line, cm below the top face
    std::string label;       // "2Ø12", "4Ø16 (2+2)"
};

enum class ZoneKind { LeftConfinement, Middle, RightConfinement };

// A stirrup zone: its extent, where its stirrups stand, their label.
struct StirrupZone {
    ZoneKind kind = ZoneKind::Middle;
    double from = 0, to = 0; // x, cm
    bool hasStirrups = false;
    int spacing = 0;        // cm
    std::vector<double> at; // x of each stirrup drawn
    std::string label;      // "Ø8/10", "Ø8/10, 4 kollu"
};

// A dimension along the beam, above it or beneath it; row 0 nearest the
// drawing (the page sets how far apart the rows stand).
struct ElevationDimension {
    double from = 0, to = 0; // x, cm
    bool above = false;
    int row = 0;
    std::string text; // "ln = 540", "120"
};

struct BeamElevation {
    bool drawable = false; // both supports, ln and depth positive
    double ln = 0, depth = 0, zoneLength = 0;
    // The whole drawing's extent: the beam and both stubs.
    double left = 0, right = 0, top = 0, bottom = 0;
    std::array<double, 2> stubLeft{}, stubRight{}; // x from, x to of each stub
    std::vector<ElevationBar> bars;
    std::vector<StirrupZone> zones;
    std::vector<ElevationDimension> dimensions;
    double ratio = 0; // drawn at 1:ratio
};

// The rows of a beam as its sheet has them: left support, span, right
// support (null where the beam has none).
using BeamSections = std::array<const SectionResult *, 3>;

// The elevation of `beam` from its rows' results, at the largest standard
// scale at which its extent fits `width` x `height` cm of paper.
BeamElevation MakeBeamElevation(const BeamResult &beam, const BeamSections &rows, double width,
                                double height, Language language,
                                const NumberStyle &numbers = NumberStyle());

} // namespace kesit
