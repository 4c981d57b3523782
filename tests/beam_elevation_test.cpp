// A beam's elevation as data: the zones from each column face with their
// stirrups, the bars' extents and labels, the dimensions and the scale, for
// a small beam worked out by hand; and what is left out when the beam does
// not give it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/beam_elevation.h"

namespace {

using kesit::BarRole;
using kesit::BeamElevation;
using kesit::ZoneKind;

kesit::BarArrangement Bars(int count, int diameter) {
    kesit::BarArrangement bars;
    bars.count = count;
    bars.diameter = diameter;
    bars.firstLayer = count;
    return bars;
}

// A row as its sheet holds it: 30 x 50, cover 4, with its faces' bars.
kesit::SectionResult Row(kesit::BarArrangement top, kesit::BarArrangement bottom) {
    kesit::SectionResult row;
    row.status = kesit::SectionStatus::Results;
    row.inputsRead = true;
    row.inputs.Bw = 30;
    row.inputs.D = 50;
    row.inputs.Cover = 4;
    row.hasDetail = true;
    row.detail.hasFaces = true;
    row.detail.top.hasBars = true;
    row.detail.top.bars = top;
    row.detail.bottom.hasBars = true;
    row.detail.bottom.bars = bottom;
    return row;
}

kesit::ShearDesign Stirrups(int stirrup, int legs, int zones, int middle) {
    kesit::ShearDesign s;
    s.designed = true;
    s.ok = true;
    s.stirrup = stirrup;
    s.legs = legs;
    s.sConfinement = zones;
    s.sMiddle = middle;
    return s;
}

// ln 400, zones 2h = 100; the left zone Ø8/10, the right Ø10/12 with four
// legs; the span's own middle Ø8/20.
struct SmallBeam {
    kesit::SectionResult left = Row(Bars(4, 16), Bars(2, 16));
    kesit::SectionResult span = Row(Bars(2, 12), Bars(3, 16));
    kesit::SectionResult right = Row(Bars(3, 20), Bars(2, 16));
    kesit::BeamResult beam;
    SmallBeam() {
        beam.name = "K101";
        beam.hasClearSpan = true;
        beam.ln = 400;
        beam.zoneLength = 100;
        for (auto &end : beam.ends)
            end.present = true;
        beam.ends[0].hasStirrups = true;
        beam.ends[0].stirrups = Stirrups(8, 2, 10, 21);
        beam.ends[1].hasStirrups = true;
        beam.ends[1].stirrups = Stirrups(10, 4, 12, 24);
        span.hasShear = true;
        span.shear = Stirrups(8, 2, 9, 20);
    }
    BeamElevation Drawn(bool withSpan = true, double width = 17, double height = 5) const {
        return kesit::MakeBeamElevation(beam, {&left, withSpan ? &span : nullptr, &right}, width,
                                        height, kesit::Language::Turkish);
    }
};

const kesit::ElevationBar *Bar(const BeamElevation &g, BarRole role) {
    for (const auto &bar : g.bars)
        if (bar.role == role)
            return &bar;
    return nullptr;
}

const kesit::StirrupZone *Zone(const BeamElevation &g, ZoneKind kind) {
    for (const auto &zone : g.zones)
        if (zone.kind == kind)
            return &zone;
    return nullptr;
}

TEST(BeamElevation, small_beam_by_hand) {
    const SmallBeam small;
    const BeamElevation g = small.Drawn();
    ASSERT_TRUE(g.drawable);
    // The extent: 30 cm stubs beyond each face, half the depth above and
    // below the beam.
    EXPECT_EQ(g.left, -30);
    EXPECT_EQ(g.right, 430);
    EXPECT_EQ(g.top, -25);
    EXPECT_EQ(g.bottom, 75);
    // 460 x 100 cm in 17 x 5 cm of paper: 1:25 needs 18.4 cm, 1:50 9.2.
    EXPECT_EQ(g.ratio, 50);

    // The bars run 5 cm short of the stubs' far faces; the support's top
    // bars max(ln / 4, 2h) = 100 from the face, 50 / 8 beneath the
    // continuous ones; the bottom at the cover from the bottom face.
    const auto *top = Bar(g, BarRole::TopContinuous);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->label, "2Ø12");
    EXPECT_EQ(top->from, -25);
    EXPECT_EQ(top->to, 425);
    EXPECT_EQ(top->y, 4);
    const auto *left = Bar(g, BarRole::TopSupportLeft);
    const auto *right = Bar(g, BarRole::TopSupportRight);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->label, "4Ø16");
    EXPECT_EQ(left->from, -25);
    EXPECT_EQ(left->to, 100);
    EXPECT_EQ(left->y, 10.25);
    EXPECT_EQ(right->label, "3Ø20");
    EXPECT_EQ(right->from, 300);
    EXPECT_EQ(right->to, 425);
    const auto *bottom = Bar(g, BarRole::Bottom);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->label, "3Ø16");
    EXPECT_EQ(bottom->y, 46);

    // The left zone's first stirrup 5 cm from the face, then every 10 up
    // to 100: 10 stirrups; the right's from 395 every 12 down to 311: 8;
    // the middle's every 20 from 120 to 280: 9.
    const auto *zl = Zone(g, ZoneKind::LeftConfinement);
    const auto *zm = Zone(g, ZoneKind::Middle);
    const auto *zr = Zone(g, ZoneKind::RightConfinement);
    ASSERT_TRUE(zl && zm && zr);
    EXPECT_EQ(zl->from, 0);
    EXPECT_EQ(zl->to, 100);
    EXPECT_EQ(zl->label, "Ø8/10");
    ASSERT_EQ(zl->at.size(), 10u);
    EXPECT_EQ(zl->at.front(), 5);
    EXPECT_EQ(zl->at.back(), 95);
    EXPECT_EQ(zr->from, 300);
    EXPECT_EQ(zr->label, "Ø10/12, 4 kollu");
    ASSERT_EQ(zr->at.size(), 8u);
    EXPECT_EQ(zr->at.front(), 311);
    EXPECT_EQ(zr->at.back(), 395);
    EXPECT_EQ(zm->from, 100);
    EXPECT_EQ(zm->to, 300);
    EXPECT_EQ(zm->label, "Ø8/20");
    ASSERT_EQ(zm->at.size(), 9u);
    EXPECT_EQ(zm->at.front(), 120);
    EXPECT_EQ(zm->at.back(), 280);

    std::vector<std::string> below, above;
    for (const auto &d : g.dimensions)
        (d.above ? above : below).push_back(d.text);
    EXPECT_EQ(below, (std::vector<std::string>{"100", "200", "100", "ln = 400"}));
    EXPECT_EQ(above, (std::vector<std::string>{"100", "100"}));
}

TEST(BeamElevation, the_beams_own_continuity_and_middle_stirrups_take_precedence) {
    SmallBeam small;
    small.beam.hasContinuity = true;
    small.beam.continuity.top = Bars(2, 16);
    small.beam.continuity.bottom = Bars(2, 14);
    small.beam.hasMiddleStirrups = true;
    small.beam.middle = Stirrups(8, 2, 10, 25);
    const BeamElevation g = small.Drawn();
    EXPECT_EQ(Bar(g, BarRole::TopContinuous)->label, "2Ø16");
    // The span's bottom bars are what lies in the span.
    EXPECT_EQ(Bar(g, BarRole::Bottom)->label, "3Ø16");
    const auto *middle = Zone(g, ZoneKind::Middle);
    EXPECT_EQ(middle->label, "Ø8/25");
    ASSERT_EQ(middle->at.size(), 7u); // 125 ... 275
    // Without a span row, the continuous bottom bars.
    EXPECT_EQ(Bar(small.Drawn(false), BarRole::Bottom)->label, "2Ø14");
}

TEST(BeamElevation, what_the_beam_does_not_give_is_left_out) {
    SmallBeam small;
    // No span row and nothing worked out for the whole beam: no continuous
    // top bars, the bottom from the left support, no middle stirrups.
    {
        const BeamElevation g = small.Drawn(false);
        ASSERT_TRUE(g.drawable);
        EXPECT_EQ(Bar(g, BarRole::TopContinuous), nullptr);
        EXPECT_EQ(Bar(g, BarRole::Bottom)->label, "2Ø16");
        const auto *middle = Zone(g, ZoneKind::Middle);
        ASSERT_NE(middle, nullptr);
        EXPECT_FALSE(middle->hasStirrups);
        EXPECT_TRUE(middle->at.empty());
        EXPECT_EQ(middle->label, "hesaplanmadı");
    }
    // Zones longer than half the span meet in the middle: no middle zone.
    {
        SmallBeam deep;
        deep.beam.zoneLength = 240;
        const BeamElevation g = deep.Drawn();
        EXPECT_EQ(Zone(g, ZoneKind::Middle), nullptr);
        EXPECT_EQ(Zone(g, ZoneKind::LeftConfinement)->to, 200);
        EXPECT_EQ(Zone(g, ZoneKind::RightConfinement)->from, 200);
    }
    // Without ln, or without a support's row, nothing can be drawn.
    {
        SmallBeam noSpan;
        noSpan.beam.hasClearSpan = false;
        EXPECT_FALSE(noSpan.Drawn().drawable);
        EXPECT_FALSE(kesit::MakeBeamElevation(small.beam, {&small.left, &small.span, nullptr}, 17,
                                              5, kesit::Language::Turkish)
                         .drawable);
    }
}

TEST(BeamElevation, the_scale_is_the_largest_standard_one_that_fits) {
    SmallBeam small;
    struct Case {
        double ln, width, height, ratio;
    };
    // Extent (ln + 60) x 100 cm: a long beam in a narrow box goes to 1:100;
    // a short one in a roomy box to 1:20; height can govern.
    for (const Case &c : {Case{400, 17, 5, 50}, Case{1000, 17, 5, 100}, Case{100, 17, 5, 20},
                          Case{400, 17, 1.5, 100}}) {
        small.beam.ln = c.ln;
        const BeamElevation g = small.Drawn(true, c.width, c.height);
        EXPECT_EQ(g.ratio, c.ratio) << "ln " << c.ln << " in " << c.width << " x " << c.height;
        EXPECT_LE((g.right - g.left) / g.ratio, c.width);
        EXPECT_LE((g.bottom - g.top) / g.ratio, c.height);
    }
}

} // namespace
