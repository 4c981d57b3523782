// The drawing of a section as data: the outline, and the bars as circles
// to scale at the cover distance from the faces, evenly spaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/section_geometry.h"
#include "present/section_svg.h"
#include "run/section_result.h"

namespace {

using kesit::FaceSide;
using kesit::Point;
using kesit::SectionGeometry;

SectionGeometry Drawn(const std::vector<const char *> &fields, kesit::SectionResult *keep) {
    std::string_view texts[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
        texts[i] = fields[i];
    const kesit::DetailOptions options;
    *keep = kesit::EvaluateSection(texts, {kesit::FieldReading::Typed, nullptr, &options});
    return kesit::MakeSectionGeometry(keep->inputs, &keep->detail, kesit::Language::Turkish);
}

// Ray casting: whether p is inside the closed polygon.
bool Inside(const std::vector<Point> &polygon, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<kesit::BarCircle> Face(const SectionGeometry &g, FaceSide side) {
    std::vector<kesit::BarCircle> bars;
    for (const auto &bar : g.bars)
        if (bar.face == side)
            bars.push_back(bar);
    return bars;
}

TEST(SectionGeometry, RectangleWithItsBars) {
    // 30 x 60: 3 bars of 32 mm at the bottom, their centres 25 + 8 + 16 =
    // 49 mm inside the faces, so at y = 55.1 and x from 4.9 to 25.1 in two
    // equal gaps; 2 of 12 mm at the top, 39 mm inside: x = 3.9 and 26.1,
    // y = 3.9. The stirrup runs 2.5 cm (clear cover) inside the outline,
    // 0.8 cm thick.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"}, &result);
    ASSERT_TRUE(g.drawable);
    EXPECT_FALSE(g.tee);
    ASSERT_EQ(g.outline.size(), 4u);
    EXPECT_EQ(g.width, 30);
    EXPECT_EQ(g.webLeft, 0); // a rectangle's bottom face is its whole width
    EXPECT_EQ(g.webRight, 30);
    EXPECT_EQ(g.height, 60);

    const auto bottom = Face(g, FaceSide::Bottom);
    ASSERT_EQ(bottom.size(), 3u);
    const double xs[] = {4.9, 15.0, 25.1};
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        EXPECT_DOUBLE_EQ(bottom[i].diameter, 3.2);
        EXPECT_NEAR(bottom[i].centre.y, 55.1, 1e-12);
        EXPECT_NEAR(bottom[i].centre.x, xs[i], 1e-12);
        EXPECT_EQ(bottom[i].layer, 1);
        EXPECT_TRUE(Inside(g.outline, bottom[i].centre));
    }
    const auto top = Face(g, FaceSide::Top);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_DOUBLE_EQ(top[0].diameter, 1.2);
    EXPECT_NEAR(top[0].centre.x, 3.9, 1e-12);
    EXPECT_NEAR(top[1].centre.x, 26.1, 1e-12);
    EXPECT_NEAR(top[0].centre.y, 3.9, 1e-12);

    ASSERT_TRUE(g.hasStirrup);
    EXPECT_DOUBLE_EQ(g.stirrupOuter.left, 2.5);
    EXPECT_DOUBLE_EQ(g.stirrupOuter.bottom, 57.5);
    EXPECT_NEAR(g.stirrupInner.right, 26.7, 1e-12);
    EXPECT_NEAR(g.stirrupInner.top, 3.3, 1e-12);
    ASSERT_TRUE(g.hasTensionFace);
    EXPECT_EQ(g.tensionFace, FaceSide::Bottom);

    ASSERT_EQ(g.labels.size(), 2u);
    EXPECT_EQ(g.labels[0].text, "3\u00D832");
    EXPECT_EQ(g.labels[0].mark, "\u00E7ekme"); // the bottom is in tension
    EXPECT_EQ(g.labels[0].place, kesit::LabelPlace::Below);
    EXPECT_EQ(g.labels[1].text, "2\u00D812");
    EXPECT_EQ(g.labels[1].mark, "");
    EXPECT_EQ(g.labels[1].place, kesit::LabelPlace::Above);
    ASSERT_EQ(g.dimensions.size(), 2u);
    EXPECT_EQ(g.dimensions[0].text, "Bw = 30 cm");
    EXPECT_EQ(g.dimensions[1].text, "D = 60 cm");
}

TEST(SectionGeometry, TSectionWithItsBarsInTheWeb) {
    // Web 20 under a 40 x 8 flange: the web runs from x = 10 to 30. The
    // bottom takes 2 bars of 32 mm, 4.9 cm inside the web's sides: x = 14.9
    // and 25.1; the top 2 of 12 mm at x = 13.9 and 26.1.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "20", "60", "40", "8", "2000", "0", "0", "0"}, &result);
    ASSERT_TRUE(g.drawable);
    EXPECT_TRUE(g.tee);
    ASSERT_EQ(g.outline.size(), 8u);
    EXPECT_EQ(g.width, 40);
    EXPECT_EQ(g.webLeft, 10); // the bottom face is the web's
    EXPECT_EQ(g.webRight, 30);
    EXPECT_FALSE(Inside(g.outline, {5, 30})); // beside the web, under the flange
    EXPECT_TRUE(Inside(g.outline, {5, 4}));   // in the flange overhang

    const auto bottom = Face(g, FaceSide::Bottom);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_DOUBLE_EQ(bottom[0].diameter, 3.2);
    EXPECT_NEAR(bottom[0].centre.x, 14.9, 1e-12);
    EXPECT_NEAR(bottom[1].centre.x, 25.1, 1e-12);
    EXPECT_NEAR(bottom[0].centre.y, 55.1, 1e-12);
    const auto top = Face(g, FaceSide::Top);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_NEAR(top[0].centre.x, 13.9, 1e-12);
    EXPECT_NEAR(top[1].centre.y, 3.9, 1e-12);
    for (const auto &bar : g.bars)
        EXPECT_TRUE(Inside(g.outline, bar.centre));
    EXPECT_DOUBLE_EQ(g.stirrupOuter.left, 12.5); // 10 + 2.5
    ASSERT_EQ(g.dimensions.size(), 4u);
    EXPECT_EQ(g.dimensions[2].text, "Bt = 40 cm");
    EXPECT_EQ(g.dimensions[3].text, "Dt = 8 cm");
    EXPECT_FALSE(g.flangeShortened); // overhangs of 10 cm on a 20 cm web
}

TEST(SectionGeometry, WideFlangeCutSoTheWebStaysVisible) {
    // Bt 150 on a 30 cm web: overhangs of 60 cm are drawn 30 cm long (the
    // web's width), cut by break lines min(30 / 3, 30 / 6) = 5 cm inside
    // their ends; the web and its bars where they are in the drawn flange;
    // the dimension keeps the whole width, in the sheet's numbers.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "150", "12,5", "3000", "1500", "0", "0"}, &result);
    ASSERT_TRUE(g.drawable);
    EXPECT_TRUE(g.flangeShortened);
    EXPECT_EQ(g.width, 90);
    EXPECT_EQ(g.webLeft, 30);
    EXPECT_EQ(g.webRight, 60);
    ASSERT_EQ(g.breaks.size(), 2u);
    EXPECT_EQ(g.breaks[0].x, 5);
    EXPECT_EQ(g.breaks[1].x, 85);
    EXPECT_EQ(g.breaks[0].bottom, 12.5);
    EXPECT_DOUBLE_EQ(g.stirrupOuter.left, 32.5); // 30 + 2.5
    for (const auto &bar : g.bars) {
        EXPECT_GT(bar.centre.x, 30);
        EXPECT_LT(bar.centre.x, 60);
    }
    EXPECT_EQ(g.dimensions[2].text, "Bt = 150 cm");
    EXPECT_EQ(g.dimensions[3].text, "Dt = 12,5 cm");
}

TEST(SectionGeometry, TwoLayersAndAFaceWithoutBars) {
    // 79.31 cm2 at the bottom of a 30 cm web fits no arrangement: no bars,
    // the face marked. The top's 7 of 32 lie as 4 + 3: the first layer 4.9
    // cm from the top face, the second 4.9 + 3.2 + 3.2 = 11.3 cm, both
    // spread from x = 4.9 to 25.1.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "0", "0", "6000", "4000", "0", "0"}, &result);
    EXPECT_TRUE(Face(g, FaceSide::Bottom).empty());
    ASSERT_EQ(g.labels.size(), 2u);
    EXPECT_TRUE(g.labels[0].warning);
    const auto top = Face(g, FaceSide::Top);
    ASSERT_EQ(top.size(), 7u);
    int second = 0;
    for (const auto &bar : top) {
        if (bar.layer == 2) {
            ++second;
            EXPECT_NEAR(bar.centre.y, 11.3, 1e-12);
        } else {
            EXPECT_NEAR(bar.centre.y, 4.9, 1e-12);
        }
        EXPECT_GE(bar.centre.x, 4.9 - 1e-12);
        EXPECT_LE(bar.centre.x, 25.1 + 1e-12);
    }
    EXPECT_EQ(second, 3);
    EXPECT_EQ(g.labels[1].text, "7\u00D832 (4+3)");
}

TEST(SectionGeometry, SupportMarksTheTopFace) {
    // At a support the positive moment stretches the top: the flange is
    // drawn where it is, and the top face is marked.
    const kesit::DetailOptions options;
    std::string_view texts[kesit::kFieldCount] = {"130", "3650", "3",    "30", "60", "100",
                                                  "12",  "3000", "1500", "0",  "0"};
    const kesit::SectionResult result = kesit::EvaluateSection(
        texts, {kesit::FieldReading::Typed, nullptr, &options, kesit::Location::Support});
    const SectionGeometry g =
        kesit::MakeSectionGeometry(result.inputs, &result.detail, kesit::Language::Turkish);
    EXPECT_TRUE(g.tee);
    ASSERT_TRUE(g.hasTensionFace);
    EXPECT_EQ(g.tensionFace, FaceSide::Top);
    ASSERT_EQ(g.labels.size(), 2u);
    EXPECT_EQ(g.labels[1].mark, "\u00E7ekme");
    EXPECT_EQ(g.labels[0].mark, "");
}

TEST(SectionGeometry, NothingToDrawWithoutAShape) {
    const kesit::InputValues flat{130, 3650, 3, 30, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(kesit::MakeSectionGeometry(flat, nullptr, kesit::Language::Turkish).drawable);
    const kesit::InputValues deepFlange{130, 3650, 3, 30, 60, 100, 70, 0, 0, 0, 0};
    EXPECT_FALSE(
        kesit::MakeSectionGeometry(deepFlange, nullptr, kesit::Language::Turkish).drawable);
    const kesit::InputValues outlineOnly{130, 3650, 3, 30, 60, 0, 0, 0, 0, 0, 0};
    const SectionGeometry g =
        kesit::MakeSectionGeometry(outlineOnly, nullptr, kesit::Language::Turkish);
    EXPECT_TRUE(g.drawable);
    EXPECT_TRUE(g.bars.empty());
}

} // namespace

// The page's picture: the drawing's own outline, one circle per bar at its
// centre with its radius, the labels escaped, and a line instead of a
// picture when nothing can be drawn.
TEST(SectionSvg, DrawsTheGeometry) {
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"}, &result);
    const std::string svg = kesit::SectionSvg(g, kesit::Language::Turkish);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    // 30 x 60 by hand: corners (0,0) (30,0) (30,60) (0,60) in some order.
    for (const char *corner : {"0,0", "30,0", "30,60", "0,60"})
        EXPECT_NE(svg.find(corner), std::string::npos) << corner;
    // 3Ø32 at the bottom (y 55.1, r 1.6) and 2Ø12 at the top (y 3.9, r 0.6).
    std::size_t circles = 0;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos;
         at = svg.find("<circle", at + 1))
        ++circles;
    EXPECT_EQ(circles, 5u);
    EXPECT_NE(svg.find("cx=\"4.9\" cy=\"55.1\" r=\"1.6\""), std::string::npos);
    EXPECT_NE(svg.find("cx=\"26.1\" cy=\"3.9\" r=\"0.6\""), std::string::npos);
    EXPECT_NE(svg.find(">3Ø32"), std::string::npos);
    EXPECT_NE(svg.find("class=\"tension\""), std::string::npos);

    SectionGeometry marked = g;
    marked.labels.front().text = "a<b & \"c\"";
    const std::string escaped = kesit::SectionSvg(marked, kesit::Language::Turkish);
    EXPECT_NE(escaped.find("a&lt;b &amp; &quot;c&quot;"), std::string::npos);
    EXPECT_EQ(escaped.find("a<b"), std::string::npos);

    const kesit::InputValues flat{130, 3650, 3, 30, 0, 0, 0, 0, 0, 0, 0};
    const std::string none =
        kesit::SectionSvg(kesit::MakeSectionGeometry(flat, nullptr, kesit::Language::Turkish),
                          kesit::Language::English);
    EXPECT_NE(none.find("cannot be drawn"), std::string::npos);
    EXPECT_EQ(none.find("<polygon"), std::string::npos);
}
