// The drawing of a section as data: the outline, and the bars as circles
// to scale at the cover distance from the faces, evenly spaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/section_result.h"
#include "present/section_geometry.h"

namespace {

using kesit::FaceSide;
using kesit::Point;
using kesit::SectionGeometry;

SectionGeometry Drawn(const std::vector<const char *> &fields, kesit::SectionResult *keep) {
    std::string_view texts[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
        texts[i] = fields[i];
    const kesit::BarOptions bars;
    *keep = kesit::EvaluateSection(texts, {kesit::FieldReading::Typed, nullptr, &bars});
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
    // 30 x 60, cover 3: 6 bars of 22 mm at the bottom and 2 of 12 mm at the
    // top, their centres 3 cm from the faces, between x = 3 and x = 27.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"}, &result);
    ASSERT_TRUE(g.drawable);
    EXPECT_FALSE(g.tee);
    ASSERT_EQ(g.outline.size(), 4u);
    EXPECT_EQ(g.width, 30);
    EXPECT_EQ(g.height, 60);

    const auto bottom = Face(g, FaceSide::Bottom);
    ASSERT_EQ(bottom.size(), 6u);
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        EXPECT_DOUBLE_EQ(bottom[i].diameter, 2.2);
        EXPECT_DOUBLE_EQ(bottom[i].centre.y, 57);            // 3 cm above the bottom face
        EXPECT_NEAR(bottom[i].centre.x, 3 + 4.8 * i, 1e-12); // 24 cm in 5 equal gaps
        EXPECT_TRUE(Inside(g.outline, bottom[i].centre));
    }
    const auto top = Face(g, FaceSide::Top);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_DOUBLE_EQ(top[0].diameter, 1.2);
    EXPECT_DOUBLE_EQ(top[0].centre.x, 3);
    EXPECT_DOUBLE_EQ(top[1].centre.x, 27);
    EXPECT_DOUBLE_EQ(top[0].centre.y, 3);

    ASSERT_EQ(g.labels.size(), 2u);
    EXPECT_EQ(g.labels[0].text, "6\u00D822");
    EXPECT_EQ(g.labels[0].place, kesit::LabelPlace::Below);
    EXPECT_EQ(g.labels[1].text, "2\u00D812");
    EXPECT_EQ(g.labels[1].place, kesit::LabelPlace::Above);
    ASSERT_EQ(g.dimensions.size(), 2u);
    EXPECT_EQ(g.dimensions[0].text, "Bw = 30");
    EXPECT_EQ(g.dimensions[1].text, "D = 60");
}

TEST(SectionGeometry, TSectionWithItsBarsInTheWeb) {
    // Web 20 under a 40 x 8 flange: the web runs from x = 10 to 30. The
    // bottom takes 2 bars of 32 mm (hand choice for 15.42 cm2), at x = 13
    // and 27; the top 2 of 12 mm, also at the cover from the web's sides.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "20", "60", "40", "8", "2000", "0", "0", "0"}, &result);
    ASSERT_TRUE(g.drawable);
    EXPECT_TRUE(g.tee);
    ASSERT_EQ(g.outline.size(), 8u);
    EXPECT_EQ(g.width, 40);
    EXPECT_FALSE(Inside(g.outline, {5, 30})); // beside the web, under the flange
    EXPECT_TRUE(Inside(g.outline, {5, 4}));   // in the flange overhang

    const auto bottom = Face(g, FaceSide::Bottom);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_DOUBLE_EQ(bottom[0].diameter, 3.2);
    EXPECT_DOUBLE_EQ(bottom[0].centre.x, 13);
    EXPECT_DOUBLE_EQ(bottom[1].centre.x, 27);
    EXPECT_DOUBLE_EQ(bottom[0].centre.y, 57);
    const auto top = Face(g, FaceSide::Top);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_DOUBLE_EQ(top[0].centre.x, 13);
    EXPECT_DOUBLE_EQ(top[1].centre.y, 3);
    for (const auto &bar : g.bars)
        EXPECT_TRUE(Inside(g.outline, bar.centre));
    ASSERT_EQ(g.dimensions.size(), 4u);
    EXPECT_EQ(g.dimensions[2].text, "Bt = 40");
    EXPECT_EQ(g.dimensions[3].text, "Dt = 8");
}

TEST(SectionGeometry, FaceWithoutArrangementIsMarked) {
    // 35.34 cm2 on a 30 cm web fits in no single layer: no bars drawn at
    // the bottom, and the face is marked.
    kesit::SectionResult result;
    const SectionGeometry g =
        Drawn({"130", "3650", "3", "30", "60", "100", "12", "3000", "1500", "0", "0"}, &result);
    EXPECT_TRUE(Face(g, FaceSide::Bottom).empty());
    ASSERT_FALSE(g.labels.empty());
    EXPECT_TRUE(g.labels[0].warning);
    EXPECT_EQ(Face(g, FaceSide::Top).size(), 2u);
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
