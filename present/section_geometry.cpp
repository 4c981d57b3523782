#include "present/section_geometry.h"

#include <cmath>

#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

// One face's bars, evenly spaced between the cover distances from the
// web's sides, at the cover distance from the face.
void PlaceBars(SectionGeometry &g, const Face &face, FaceSide side, double webLeft, double Bw,
               double Cover, double y) {
    const BarArrangement &bars = face.bars;
    const double first = webLeft + Cover;
    const double last = webLeft + Bw - Cover;
    for (int i = 0; i < bars.count; ++i) {
        const double x =
            bars.count > 1 ? first + (last - first) * i / (bars.count - 1) : (first + last) / 2;
        g.bars.push_back({{x, y}, bars.diameter / 10.0, side});
    }
}

} // namespace

SectionGeometry MakeSectionGeometry(const InputValues &in, const Detail *detail,
                                    Language language) {
    SectionGeometry g;
    const double Bw = in.Bw, D = in.D, Bt = in.Bt, Dt = in.Dt, Cover = in.Cover;
    if (!(std::isfinite(Bw) && std::isfinite(D) && std::isfinite(Bt) && std::isfinite(Dt) &&
          std::isfinite(Cover) && Bw > 0 && D > 0))
        return g;
    // A flange is drawn when the run designed one; a flange as deep as the
    // section has no drawing.
    g.tee = IsFlanged(in);
    if (g.tee && Dt >= D)
        return g;
    g.drawable = true;
    g.width = g.tee ? Bt : Bw;
    g.height = D;
    const double webLeft = g.tee ? (Bt - Bw) / 2 : 0;
    if (g.tee)
        g.outline = {{0, 0},       {Bt, 0},       {Bt, Dt}, {webLeft + Bw, Dt}, {webLeft + Bw, D},
                     {webLeft, D}, {webLeft, Dt}, {0, Dt}};
    else
        g.outline = {{0, 0}, {Bw, 0}, {Bw, D}, {0, D}};

    g.dimensions.push_back({{webLeft, D}, {webLeft + Bw, D}, "Bw = " + ValueText(Bw), false, 6});
    g.dimensions.push_back({{0, 0}, {0, D}, "D = " + ValueText(D), true, -6});
    if (g.tee) {
        g.dimensions.push_back({{0, 0}, {Bt, 0}, "Bt = " + ValueText(Bt), false, -6});
        g.dimensions.push_back({{Bt, 0}, {Bt, Dt}, "Dt = " + ValueText(Dt), true, 6});
    }

    if (!detail || !detail->hasFaces)
        return g;
    const struct {
        const Face &face;
        FaceSide side;
        double y;
        Point labelAt;
        LabelPlace place;
    } faces[] = {
        {detail->bottom, FaceSide::Bottom, D - Cover, {webLeft + Bw / 2, D}, LabelPlace::Below},
        {detail->top, FaceSide::Top, Cover, {g.width / 2, 0}, LabelPlace::Above},
    };
    for (const auto &f : faces) {
        if (f.face.hasBars) {
            PlaceBars(g, f.face, f.side, webLeft, Bw, Cover, f.y);
            g.labels.push_back({BarsName(f.face.bars), f.labelAt, f.place, false});
        } else {
            g.labels.push_back(
                {std::string(Words(Phrase::NoBars, language)), f.labelAt, f.place, true});
        }
    }
    return g;
}

} // namespace kesit
