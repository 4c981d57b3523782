#pragma once

// The drawing of a section as plain geometry, in cm: the outline, the
// stirrup, the bars as circles where they are laid out (inside the clear
// cover and the stirrup, in one layer or two), labels and dimension lines,
// and which face is in tension. What is drawn is decided here; the report
// only maps it to the page, so tests can check the drawing as data.
//
// Coordinates: x to the right from the left edge of the widest part (the
// flange of a T), y down from the top face.

#include <string>
#include <vector>

#include "detailing/detail.h"
#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

struct Point {
    double x = 0, y = 0;
};

struct BarCircle {
    Point centre;
    double diameter = 0; // cm
    FaceSide face = FaceSide::Bottom;
    int layer = 1; // 1 next to the face, 2 above it
};

// A rectangle: the stirrup's outer and inner edges.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

enum class LabelPlace { Above, Below };

struct DrawingLabel {
    std::string text; // "6Ø22", "6Ø22 (4+2)", or a mark for a face without bars
    Point at;         // the middle of the face it belongs to
    LabelPlace place = LabelPlace::Below;
    bool warning = false; // a face whose bars do not fit
    // "çekme" beside the face the positive moment stretches, "ters momentte
    // çekme" beside the one the reversal does; empty otherwise.
    std::string mark;
};

// A dimension line between two points of the outline, drawn `offset` cm
// away from it (negative: to the left or above).
struct Dimension {
    Point from, to;
    std::string text; // "Bw = 30"
    bool vertical = false;
    double offset = 0;
};

// Where a flange too wide to draw whole is cut: a break line across it,
// from its top face to its underside.
struct BreakLine {
    double x = 0;
    double top = 0, bottom = 0;
};

struct SectionGeometry {
    bool drawable = false; // false: no outline (a dimension not positive, Dt >= D ...)
    bool tee = false;      // a flange is drawn
    // A flange's overhangs longer than the web is wide are drawn that long,
    // cut by a break line; its dimension still gives the whole width.
    bool flangeShortened = false;
    std::vector<BreakLine> breaks;
    std::vector<Point> outline; // closed polygon, corners in order
    double width = 0, height = 0;
    // The web's bottom face, from x to x: the whole width of a rectangle.
    double webLeft = 0, webRight = 0;
    bool hasStirrup = false;
    Box stirrupOuter, stirrupInner; // the stirrup's thickness lies between them
    // With a shear design: the legs inside the outer two (x of their
    // centres) and the stirrups as drawings give them.
    std::vector<double> innerLegs;
    double legWidth = 0; // cm
    std::string stirrupText;
    bool hasTensionFace = false;
    FaceSide tensionFace = FaceSide::Bottom; // the face the positive moment stretches
    bool reversalTension = false;            // the other face is in tension under the reversal
    std::vector<BarCircle> bars;
    std::vector<DrawingLabel> labels;
    std::vector<Dimension> dimensions;
};

// The drawing of the section `in` with the bars of `detail` (null: the
// outline alone, as for a run that gave no results), labelled in `language`;
// with `shear`, its stirrups' legs and spacing too.
SectionGeometry MakeSectionGeometry(const InputValues &in, const Detail *detail, Language language,
                                    const ShearDesign *shear = nullptr,
                                    const NumberStyle &numbers = NumberStyle());

} // namespace kesit
