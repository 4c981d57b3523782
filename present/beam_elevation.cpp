#include "present/beam_elevation.h"

#include <algorithm>
#include <cmath>

namespace kesit {

namespace {

// The bars of a row's face, where its detail chose them.
const BarArrangement *BarsOf(const SectionResult *row, FaceSide side) {
    if (!row || row->status != SectionStatus::Results || !row->hasDetail || !row->detail.hasFaces)
        return nullptr;
    const Face &face = row->detail.FaceOn(side);
    return face.hasBars ? &face.bars : nullptr;
}

// A stirrup design that gives stirrups: its spacing of the zones or the
// middle, as a zone draws it.
struct Stirrups {
    const ShearDesign *design = nullptr;
    int spacing = 0;
};

StirrupZone Zone(ZoneKind kind, double from, double to, const Stirrups &s, Language language) {
    StirrupZone zone;
    zone.kind = kind;
    zone.from = from;
    zone.to = to;
    if (!s.design || !s.design->designed || s.spacing <= 0) {
        zone.label = std::string(Words(Phrase::NoStirrups, language));
        return zone;
    }
    zone.hasStirrups = true;
    zone.spacing = s.spacing;
    zone.label = ZoneStirrupsText(s.design->stirrup, s.spacing, s.design->legs, language);
    // From the column face (the first stirrup close to it) towards the
    // middle; the middle's from the end of the left zone.
    const double spacing = s.spacing;
    if ((to - from) / spacing > static_cast<double>(kMostStirrupsDrawn))
        return zone;
    constexpr double kSlack = 1e-9; // a stirrup exactly at the zone's end is in it
    switch (kind) {
    case ZoneKind::LeftConfinement:
        for (double x = from + kFirstStirrup; x <= to + kSlack; x += spacing)
            zone.at.push_back(x);
        break;
    case ZoneKind::RightConfinement:
        for (double x = to - kFirstStirrup; x >= from - kSlack; x -= spacing)
            zone.at.push_back(x);
        std::reverse(zone.at.begin(), zone.at.end());
        break;
    case ZoneKind::Middle:
        for (double x = from + spacing; x < to - kSlack; x += spacing)
            zone.at.push_back(x);
        break;
    }
    return zone;
}

} // namespace

double DrawingScale(double fit) {
    constexpr double kScales[] = {1, 2, 2.5, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    for (double candidate : kScales)
        if (1 / candidate <= fit)
            return candidate;
    return kScales[std::size(kScales) - 1];
}

BeamElevation MakeBeamElevation(const BeamResult &beam, const BeamSections &rows, double width,
                                double height, Language language, const NumberStyle &numbers) {
    BeamElevation g;
    const SectionResult *left = rows[0], *span = rows[1], *right = rows[2];
    const auto read = [](const SectionResult *row) { return row && row->inputsRead; };
    if (!read(left) || !read(right) || !beam.hasClearSpan || !(beam.ln > 0) ||
        !std::isfinite(beam.ln))
        return g;
    g.depth = std::max(left->inputs.D, right->inputs.D);
    if (read(span))
        g.depth = std::max(g.depth, span->inputs.D);
    if (!(g.depth > 0) || !std::isfinite(g.depth))
        return g;
    g.drawable = true;
    g.ln = beam.ln;
    g.zoneLength = beam.zoneLength;
    g.left = -kColumnStubWidth;
    g.right = g.ln + kColumnStubWidth;
    g.top = -kColumnStubReach * g.depth;
    g.bottom = (1 + kColumnStubReach) * g.depth;
    g.stubLeft = {g.left, 0};
    g.stubRight = {g.ln, g.right};
    g.ratio = DrawingScale(std::min(width / (g.right - g.left), height / (g.bottom - g.top)));

    // The bars run into the columns, short of their far faces.
    constexpr double kAnchorInset = 5;
    const double start = g.left + kAnchorInset, end = g.right - kAnchorInset;
    const double cover = std::clamp(left->inputs.Cover, 0.0, g.depth / 4);
    const auto text = [&](double value) { return StyledValue(value, numbers); };
    // The continuous top bars: the beam's own where worked out, else the
    // span's top bars.
    const BarArrangement *top =
        beam.hasContinuity ? &beam.continuity.top : BarsOf(span, FaceSide::Top);
    if (top && top->count > 0)
        g.bars.push_back({BarRole::TopContinuous, start, end, cover, BarsLabel(*top)});
    // Each support's top bars over its region, beneath the continuous ones.
    const double reach = std::min(std::max(kSupportBarShare * g.ln, g.zoneLength), g.ln / 2);
    const double supportLine = cover + g.depth / 8;
    if (const BarArrangement *bars = BarsOf(left, FaceSide::Top))
        g.bars.push_back({BarRole::TopSupportLeft, start, reach, supportLine, BarsLabel(*bars)});
    if (const BarArrangement *bars = BarsOf(right, FaceSide::Top))
        g.bars.push_back(
            {BarRole::TopSupportRight, g.ln - reach, end, supportLine, BarsLabel(*bars)});
    // The bottom bars: the span's, else the beam's continuous ones, else
    // the left support's.
    const BarArrangement *bottom = BarsOf(span, FaceSide::Bottom);
    if (!bottom && beam.hasContinuity && beam.continuity.bottom.count > 0)
        bottom = &beam.continuity.bottom;
    if (!bottom)
        bottom = BarsOf(left, FaceSide::Bottom);
    if (bottom)
        g.bars.push_back({BarRole::Bottom, start, end, g.depth - cover, BarsLabel(*bottom)});

    // The zones from each face, never overlapping; between them the middle.
    const double zone = std::min(g.zoneLength, g.ln / 2);
    const auto endStirrups = [&](std::size_t e, const SectionResult *row) {
        const BeamEndResult &end = beam.ends[e];
        if (end.hasStirrups)
            return Stirrups{&end.stirrups, end.stirrups.sConfinement};
        if (row->hasShear)
            return Stirrups{&row->shear, row->shear.sConfinement};
        return Stirrups{};
    };
    Stirrups middle;
    if (beam.hasMiddleStirrups)
        middle = {&beam.middle, beam.middle.sMiddle};
    else if (span && span->hasShear)
        middle = {&span->shear, span->shear.sMiddle};
    g.zones.push_back(Zone(ZoneKind::LeftConfinement, 0, zone, endStirrups(0, left), language));
    if (g.ln - 2 * zone > 0)
        g.zones.push_back(Zone(ZoneKind::Middle, zone, g.ln - zone, middle, language));
    g.zones.push_back(
        Zone(ZoneKind::RightConfinement, g.ln - zone, g.ln, endStirrups(1, right), language));

    // Beneath: the zones, then ln; above: how far the support bars reach.
    for (const StirrupZone &z : g.zones)
        g.dimensions.push_back({z.from, z.to, false, 0, text(z.to - z.from)});
    g.dimensions.push_back({0, g.ln, false, 1, "ln = " + text(g.ln)});
    for (const ElevationBar &bar : g.bars) {
        if (bar.role == BarRole::TopSupportLeft)
            g.dimensions.push_back({0, bar.to, true, 0, text(bar.to)});
        else if (bar.role == BarRole::TopSupportRight)
            g.dimensions.push_back({bar.from, g.ln, true, 0, text(g.ln - bar.from)});
    }
    return g;
}

} // namespace kesit
