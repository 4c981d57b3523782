#include "present/section_geometry.h"

#include <algorithm>
#include <cmath>

#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

// One layer of a face's bars, evenly spaced across the web inside the
// stirrup, `depth` cm from the face.
void PlaceLayer(SectionGeometry &g, int count, int diameter, FaceSide side, int layer,
                double webLeft, double Bw, double inset, double y) {
    const double first = webLeft + inset;
    const double last = webLeft + Bw - inset;
    for (int i = 0; i < count; ++i) {
        const double x = count > 1 ? first + (last - first) * i / (count - 1) : (first + last) / 2;
        g.bars.push_back({{x, y}, diameter / 10.0, side, layer});
    }
}

// A face's bars where they are laid out: the first layer inside the clear
// cover and the stirrup, the second one diameter and a clear distance of
// at least one diameter and 25 mm above it.
void PlaceBars(SectionGeometry &g, const BarArrangement &bars, const BarLayout &layout,
               FaceSide side, double webLeft, double Bw, double D) {
    const double first = (layout.clearCover + layout.stirrup + bars.diameter / 2.0) / 10;
    const double second = first + (bars.diameter + std::max(bars.diameter, 25)) / 10.0;
    const auto depth = [&](double fromFace) {
        return side == FaceSide::Bottom ? D - fromFace : fromFace;
    };
    PlaceLayer(g, bars.firstLayer, bars.diameter, side, 1, webLeft, Bw, first, depth(first));
    if (bars.secondLayer > 0)
        PlaceLayer(g, bars.secondLayer, bars.diameter, side, 2, webLeft, Bw, first, depth(second));
}

} // namespace

SectionGeometry MakeSectionGeometry(const InputValues &in, const Detail *detail, Language language,
                                    const ShearDesign *shear, const NumberStyle &numbers) {
    SectionGeometry g;
    const double Bw = in.Bw, D = in.D, Bt = in.Bt, Dt = in.Dt;
    if (!(std::isfinite(Bw) && std::isfinite(D) && std::isfinite(Bt) && std::isfinite(Dt) &&
          Bw > 0 && D > 0))
        return g;
    // A flange is drawn where there is one (at a support too, where it is in
    // tension); a flange as deep as the section has no drawing.
    g.tee = IsFlanged(in);
    if (g.tee && Dt >= D)
        return g;
    g.drawable = true;
    // An overhang longer than the web is wide is drawn that long and cut,
    // so that the web and its bars stay large enough to see.
    const double overhang = g.tee ? (Bt - Bw) / 2 : 0;
    const double drawnOverhang = std::min(overhang, Bw);
    g.flangeShortened = g.tee && drawnOverhang < overhang;
    const double drawnBt = Bw + 2 * drawnOverhang;
    g.width = g.tee ? drawnBt : Bw;
    g.height = D;
    const double webLeft = drawnOverhang;
    g.webLeft = g.tee ? webLeft : 0;
    g.webRight = g.tee ? webLeft + Bw : Bw;
    if (g.tee)
        g.outline = {
            {0, 0},       {drawnBt, 0},  {drawnBt, Dt}, {webLeft + Bw, Dt}, {webLeft + Bw, D},
            {webLeft, D}, {webLeft, Dt}, {0, Dt}};
    else
        g.outline = {{0, 0}, {Bw, 0}, {Bw, D}, {0, D}};
    if (g.flangeShortened) {
        // The break lines a little inside the cut ends.
        const double inset = std::min(drawnOverhang / 3, Bw / 6);
        g.breaks.push_back({inset, 0, Dt});
        g.breaks.push_back({drawnBt - inset, 0, Dt});
    }

    const auto length = [&](const char *name, double value) {
        return std::string(name) + " = " + StyledValue(value, numbers) + " cm";
    };
    g.dimensions.push_back({{webLeft, D}, {webLeft + Bw, D}, length("Bw", Bw), false, 6});
    g.dimensions.push_back({{0, 0}, {0, D}, length("D", D), true, -6});
    if (g.tee) {
        g.dimensions.push_back({{0, 0}, {drawnBt, 0}, length("Bt", Bt), false, -6});
        g.dimensions.push_back({{drawnBt, 0}, {drawnBt, Dt}, length("Dt", Dt), true, 6});
    }

    if (!detail)
        return g;
    // The stirrup around the web, inside the clear cover.
    const double clear = detail->layout.clearCover / 10.0;
    const double stirrup = detail->layout.stirrup / 10.0;
    if (2 * (clear + stirrup) < Bw && 2 * (clear + stirrup) < D) {
        g.hasStirrup = true;
        g.stirrupOuter = {webLeft + clear, clear, webLeft + Bw - clear, D - clear};
        g.stirrupInner = {webLeft + clear + stirrup, clear + stirrup,
                          webLeft + Bw - clear - stirrup, D - clear - stirrup};
        if (shear) {
            // The legs evenly between the outer two, centre to centre.
            const double left = g.stirrupOuter.left + stirrup / 2;
            const double right = g.stirrupOuter.right - stirrup / 2;
            for (int i = 1; i + 1 < shear->legs; ++i)
                g.innerLegs.push_back(left + (right - left) * i / (shear->legs - 1));
            g.legWidth = stirrup;
        }
    }
    if (shear)
        g.stirrupText = StirrupsText(*shear, language);
    if (!detail->hasFaces)
        return g;
    g.hasTensionFace = true;
    g.tensionFace = TensionFace(PassMoment::Positive, detail->location);
    g.reversalTension = detail->reversalRan;
    const struct {
        const Face &face;
        FaceSide side;
        Point labelAt;
        LabelPlace place;
    } faces[] = {
        {detail->bottom, FaceSide::Bottom, {webLeft + Bw / 2, D}, LabelPlace::Below},
        {detail->top, FaceSide::Top, {g.width / 2, 0}, LabelPlace::Above},
    };
    for (const auto &f : faces) {
        std::string mark;
        if (f.side == g.tensionFace)
            mark = Words(Phrase::TensionMark, language);
        else if (g.reversalTension)
            mark = Words(Phrase::ReversalTensionMark, language);
        if (f.face.hasBars) {
            PlaceBars(g, f.face.bars, detail->layout, f.side, webLeft, Bw, D);
            std::string text = BarsName(f.face.bars);
            if (f.face.bars.Layers() > 1)
                text += " " + LayersText(f.face.bars);
            g.labels.push_back({text, f.labelAt, f.place, false, mark});
        } else {
            g.labels.push_back(
                {std::string(Words(Phrase::NoBars, language)), f.labelAt, f.place, true, mark});
        }
    }
    return g;
}

} // namespace kesit
