// A beam designed with both its supports: the resisting moments of the bars
// chosen at each end, the probable moments, the capacity shear for both
// sway directions and the stirrups of the confinement zones, worked by hand;
// and how a table's rows are gathered into beams and answered in order.
// Units as the program's: kg/cm2 (t/cm2 inside the method), cm, cm2, t*cm,
// t; bar and stirrup sizes in mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "present/section_stream.h"
#include "present/wording.h"
#include "run/beam_stream.h"
#include "run_text.h"

namespace {

using kesit::BeamResult;
using kesit::BeamRow;
using kesit::Location;
using kesit::SteelClass;
using kesit::WarningCode;

// A support or span row of K101 as a table gives it: Fcd 170, Fyd 3650,
// cover 5, 30 x 60, Me 1500 at the supports; Ø10 stirrups with two legs.
struct Beam {
    kesit::RunOptions options;
    // The classes the rows name (none: the strengths above, entered).
    kesit::MaterialClasses materials;
    Beam() {
        options.detailing.layout.stirrup = 10;
        options.detailing.stirrupGiven = true;
        options.detailing.legs = 2;
        options.detailing.legsGiven = true;
    }
    // Vcap, where not negative, is the row's own capacity shear.
    BeamRow Row(std::uint64_t line, Location location, double Mg, double Mq, double Me, double Vg,
                double Vq, double Vcap = -1) const {
        BeamRow row;
        row.line = line;
        row.id = "K101";
        row.location = location;
        const double v[kesit::kFieldCount] = {170, 3650, 5, 30, 60, 0, 0, Mg, Mq, Me, 0};
        kesit::EvaluationOptions evaluation;
        evaluation.detail = &options.detailing;
        evaluation.location = location;
        evaluation.materials = materials;
        if (Vg != 0 || Vq != 0) {
            row.hasShear = true;
            row.shear.Vg = Vg;
            row.shear.Vq = Vq;
            row.shear.hasCapacity = Vcap >= 0;
            row.shear.Vcap = Vcap >= 0 ? Vcap : 0;
            evaluation.hasShear = true;
            evaluation.shear = row.shear;
        }
        row.result = kesit::EvaluateValues(v, evaluation);
        return row;
    }
};

// The worked beam, ln = 5.4 m. Bars chosen (from the sections' own design):
// left support top 3Ø28 = 18.47 cm2 at 4.9 cm, bottom 3Ø20 = 9.42 at 4.5;
// right support top 3Ø32 = 24.13 at 5.1, bottom 2Ø28 = 12.32 at 4.9.
//
// Mr by the force balance, fcd 0.170, fyd 3.65 t/cm2, k1 0.85, Es eps_cu =
// 6 t/cm2, the compression bars elastic (checked), the tension bars
// yielding: 0.85 fcd bw k1 c + As' 6 (c - d')/c = As fyd, a quadratic in c.
//  left, top in tension: d 55.1, d' 4.5: 3.68475 c^2 + (56.549 - 67.425) c
//    - 254.47 = 0, c = 9.916; sigma' = 6 (9.916 - 4.5)/9.916 = 3.277 < 3.65;
//    a = 8.429, Fc = 36.54 t, Fs' = 30.89 t:
//    Mr = 36.54 (55.1 - 4.214) + 30.89 (55.1 - 4.5) = 3422.1 t*cm
//  left, bottom in tension: d 55.5, d' 4.9: 3.68475 c^2 + (110.84 - 34.40) c
//    - 543.10 = 0, c = 5.631; sigma' = 0.779: Mr = 1792.7 t*cm
//  right, top in tension: d 54.9, d' 4.9: c = 11.862, Mr = 4394.0 t*cm
//  right, bottom in tension: d 55.1, d' 5.1: c = 6.795, Mr = 2303.9 t*cm
// Mp = 1.4 Mr: left 4791.0 / 2509.7, right 6151.6 / 3225.4 t*cm.
// Left hogging: 4791.0 + 3225.4 = 8016.4; right hogging: 2509.7 + 6151.6 =
// 8661.3, which governs: (Mp,i + Mp,j)/ln = 8661.3 / 540 = 16.040 t.
// Vdy is the span's shear as a simple beam, from its statics: the frame's
// face shears |Vg + Vq| (15 and 18 t) less the ends' hogging moments' share,
// H = Mg + Mq = 1500 and 2100 t*cm: (Hi - Hj) / ln = -600 / 540 = -1.1111 t,
// V0,i = 15 + 1.1111 = 16.111 t, V0,j = 18 - 1.1111 = 16.889 t.
//  left: Ve = 16.111 + 16.040 = 32.151 t; 16.040 < 32.151 / 2 = 16.076:
//    Vc counted. fctd = 0.35 sqrt(1.5 * 170 * 0.0980665) / 1.5 = 1.1668
//    MPa = 11.898 kg/cm2; Vc = 0.8 * 0.65 * 11.898 * 30 * 55.1 / 1000 =
//    10.227 t; Asw/s = (32151 - 10227) / (3650 * 55.1) = 0.10901 cm2/cm,
//    2Ø10 = 1.5708 cm2: s = 14.41; d/4 = 13.78, 8 Ø20 = 16, 15 cm: Ø10/13.
//  right: Ve = 16.889 + 16.040 = 32.929 t; 16.040 < 16.464: Vc counted,
//    Vc = 0.8 * 0.65 * 11.898 * 30 * 54.9 / 1000 = 10.190 t;
//    Asw/s = (32929 - 10190) / (3650 * 54.9) = 0.11347, s = 13.84;
//    d/4 = 13.73: Ø10/13.
//  Vmax: TS500 0.22 * 170 * 30 * 55.1 = 61.82 t, TBDY 0.85 sqrt(25.007) *
//    300 * 551 / 9806.65 = 71.65 t: 61.82, above both Ve.
TEST(Beam, worked_three_rows_both_directions_and_the_zone_stirrups) {
    const Beam b;
    BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 10, 5);
    BeamRow span = b.Row(3, Location::Span, 1200, 600, 0, 0, 0);
    BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6);
    left.hasClearSpan = true;
    left.clearSpan = 540;
    // Before the beam, each support alone lacks its capacity shear.
    EXPECT_TRUE(left.result.warnings.Has(WarningCode::CapacityShearNotGiven));
    const BeamResult beam = kesit::DesignBeam("K101", &left, &span, &right, b.options);
    ASSERT_TRUE(beam.hasCapacity);
    const auto &l = beam.ends[0], &r = beam.ends[1];
    EXPECT_NEAR(l.moments.MrTop, 3422.1, 0.1);
    EXPECT_NEAR(l.moments.MrBottom, 1792.7, 0.1);
    EXPECT_NEAR(r.moments.MrTop, 4394.0, 0.1);
    EXPECT_NEAR(r.moments.MrBottom, 2303.9, 0.1);
    EXPECT_DOUBLE_EQ(l.moments.MpTop, 1.4 * l.moments.MrTop);
    EXPECT_DOUBLE_EQ(r.moments.MpBottom, 1.4 * r.moments.MrBottom);
    EXPECT_NEAR(beam.capacity.sumOfMoments[0], 8016.4, 0.2);
    EXPECT_NEAR(beam.capacity.sumOfMoments[1], 8661.3, 0.2);
    EXPECT_EQ(beam.capacity.governs, kesit::Sway::HoggingRight);
    EXPECT_NEAR(l.Vdy, 16.111, 0.001);
    EXPECT_NEAR(r.Vdy, 16.889, 0.001);
    EXPECT_FALSE(l.VdyGiven);
    EXPECT_DOUBLE_EQ(l.frameShear, 15);
    EXPECT_DOUBLE_EQ(r.hogging, 2100);
    EXPECT_NEAR(l.Ve, 32.151, 0.001);
    EXPECT_NEAR(r.Ve, 32.929, 0.001);
    EXPECT_FALSE(l.concreteIgnored);
    EXPECT_FALSE(r.concreteIgnored);
    EXPECT_NEAR(l.stirrups.VcConfinement, 10.227, 0.001);
    EXPECT_NEAR(r.stirrups.VcConfinement, 10.190, 0.001);
    EXPECT_NEAR(l.stirrups.AswSRequiredConfinement, 0.10901, 1e-5);
    EXPECT_NEAR(r.stirrups.AswSRequiredConfinement, 0.11347, 1e-5);
    EXPECT_EQ(l.stirrups.sConfinement, 13);
    EXPECT_EQ(r.stirrups.sConfinement, 13);
    EXPECT_NEAR(l.stirrups.Vmax, 61.82, 0.01);
    EXPECT_DOUBLE_EQ(beam.zoneLength, 120);
    EXPECT_TRUE(beam.ok);
    EXPECT_TRUE(beam.warnings.Empty());
    EXPECT_TRUE(kesit::BeamFailures(beam).empty());
    EXPECT_FALSE(beam.zonesOverlap);
    // The supports' own answers now carry the stirrups for Ve.
    EXPECT_FALSE(left.result.warnings.Has(WarningCode::CapacityShearNotGiven));
    EXPECT_DOUBLE_EQ(left.result.shear.Vd, l.Ve);

    // Continuity: a quarter of the larger support's top, 3Ø32 / 4 = 24.13 /
    // 4 = 6.03 cm2 (exactly 3Ø16), runs the whole length. The span's top,
    // 2Ø12 = 2.26 on its own, is raised to the least arrangement of that
    // area: 3Ø16 (3 x 16^2 = 768 against 4Ø14 784, 2Ø20 800, 6Ø12 864), and
    // the span is checked again with it. The bottoms all exceed 2Ø12.
    ASSERT_TRUE(beam.hasContinuity);
    EXPECT_NEAR(beam.continuity.topArea, 6.032, 0.001);
    EXPECT_NEAR(beam.continuity.bottomArea, 2.262, 0.001);
    ASSERT_EQ(beam.continuity.raisedCount, 1);
    const auto &raised = beam.continuity.raised[0];
    EXPECT_EQ(raised.line, 3u);
    EXPECT_EQ(raised.face, kesit::FaceSide::Top);
    EXPECT_EQ(raised.before.count, 2);
    EXPECT_EQ(raised.before.diameter, 12);
    EXPECT_EQ(span.result.detail.top.bars.count, 3);
    EXPECT_EQ(span.result.detail.top.bars.diameter, 16);
    EXPECT_EQ(beam.continuity.top.diameter, 16);
    EXPECT_TRUE(kesit::ChecksHold(span.result.detail));

    // Between the zones the probable moments' shear acts along the span:
    // left, as in its zones, 0.10901: s = 14.41, Ø10/14 (d/2 = 27.55; Vd
    // below 3 Vcr = 38.35); right 0.11347: Ø10/13, the denser, for the whole
    // middle zone.
    EXPECT_EQ(l.stirrups.sMiddle, 14);
    ASSERT_TRUE(beam.hasMiddleStirrups);
    EXPECT_EQ(beam.middle.sMiddle, 13);
    EXPECT_EQ(beam.middle.stirrup, 10);
}

// The same beam over a clear span of 1.6 m (not deep: 2.5 D = 1.5 m; but
// under 4 D = 2.4 m its zones overlap): (Mp,i + Mp,j)/ln = 8661.3 / 160 =
// 54.13 t; (Hi - Hj) / ln = -600 / 160 = -3.75 t, Vdy,i = 15 + 3.75 =
// 18.75 t: Ve = 72.88 t, far beyond Vmax = 61.82 t: the web would crush, and
// the beam says so, by name.
TEST(Beam, capacity_shear_beyond_the_limit_says_no) {
    const Beam b;
    BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 10, 5);
    BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6);
    right.hasClearSpan = true;
    right.clearSpan = 160;
    const BeamResult beam = kesit::DesignBeam("K101", &left, nullptr, &right, b.options);
    ASSERT_TRUE(beam.hasCapacity);
    EXPECT_NEAR(beam.ends[0].Ve, 18.75 + 8661.3 / 160, 0.01);
    EXPECT_TRUE(beam.warnings.Has(WarningCode::CapacityShearExceedsLimit));
    EXPECT_TRUE(beam.zonesOverlap);
    EXPECT_FALSE(beam.ends[0].stirrups.designed);
    EXPECT_FALSE(beam.ok);
    const std::vector<std::string> fails = kesit::BeamFailures(beam);
    EXPECT_NE(std::find(fails.begin(), fails.end(), "capacity_shear_exceeds_limit"), fails.end());
}

// Short and deep beams, D = 60: at ln 2.0 m (< 4 D = 2.4 m) the zones of
// 2 D = 1.2 m from each face overlap: their stirrups run the whole span,
// there is no middle zone, and the beam may still hold; at ln 1.4 m (< 2.5 D
// = 1.5 m) the beam is deep, which the method does not cover: nothing is
// checked and it never holds. At 2.4 m exactly the zones just meet.
TEST(Beam, short_spans_overlap_their_zones_and_deep_beams_are_not_checked) {
    struct Case {
        const char *what;
        double ln;
        bool overlap, deep, capacity;
    };
    const Case cases[] = {
        {"zones_meet", 240, false, false, true},
        {"zones_overlap", 200, true, false, true},
        {"just_not_deep", 150, true, false, true},
        {"deep", 140, false, true, false},
    };
    for (const Case &c : cases) {
        const Beam b;
        BeamRow left = b.Row(2, Location::Support, 1000, 500, 0, 10, 5);
        BeamRow span = b.Row(3, Location::Span, 300, 150, 0, 2, 1);
        BeamRow right = b.Row(4, Location::Support, 1400, 700, 0, 12, 6);
        span.hasClearSpan = true;
        span.clearSpan = c.ln;
        const BeamResult beam = kesit::DesignBeam("K101", &left, &span, &right, b.options);
        EXPECT_EQ(beam.zonesOverlap, c.overlap) << c.what;
        EXPECT_EQ(beam.warnings.Has(WarningCode::ConfinementZonesOverlap), c.overlap) << c.what;
        EXPECT_EQ(beam.deep, c.deep) << c.what;
        EXPECT_EQ(beam.warnings.Has(WarningCode::DeepBeam), c.deep) << c.what;
        EXPECT_EQ(beam.hasCapacity, c.capacity) << c.what;
        EXPECT_EQ(beam.hasMiddleStirrups, c.capacity && !c.overlap) << c.what;
        const std::vector<std::string> fails = kesit::BeamFailures(beam);
        if (c.deep) {
            EXPECT_FALSE(beam.ok) << c.what;
            EXPECT_NE(std::find(fails.begin(), fails.end(), "deep_beam"), fails.end()) << c.what;
        }
        // Overlapping zones are how the beam is built, not a failure.
        EXPECT_EQ(std::find(fails.begin(), fails.end(), "confinement_zones_overlap"), fails.end())
            << c.what;
        EXPECT_EQ(beam.ok, fails.empty()) << c.what;
    }
}

// Without ln, or with one support, no capacity shear: the supports stay as
// designed alone (capacity_shear_not_given), and the beam says why.
TEST(Beam, without_clear_span_or_second_support_the_supports_stay_as_today) {
    const Beam b;
    BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 10, 5);
    BeamRow span = b.Row(3, Location::Span, 1200, 600, 0, 0, 0);
    BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6);
    const BeamResult missing = kesit::DesignBeam("K101", &left, &span, &right, b.options);
    EXPECT_FALSE(missing.hasCapacity);
    EXPECT_TRUE(missing.warnings.Has(WarningCode::ClearSpanMissing));
    EXPECT_TRUE(left.result.warnings.Has(WarningCode::CapacityShearNotGiven));
    EXPECT_FALSE(missing.ok);
    span.hasClearSpan = true;
    span.clearSpan = 540;
    const BeamResult one = kesit::DesignBeam("K101", &left, &span, nullptr, b.options);
    EXPECT_TRUE(one.warnings.Has(WarningCode::BeamIncomplete));
    EXPECT_FALSE(one.hasCapacity);
    EXPECT_TRUE(left.result.warnings.Has(WarningCode::CapacityShearNotGiven));
}

// A Vcap the engineer gave on a support row stands for that end where it
// is not below the capacity shear its bars give: the right end's computed
// Ve is 32.929 t (the worked beam above). Vcap 40 is taken; Vcap 25 is not:
// the end is designed for 32.929 t and the beam says so. The left end keeps
// its computed 32.151 t either way.
TEST(Beam, a_given_vcap_stands_only_above_the_computed_one) {
    struct Case {
        const char *what;
        double Vcap;
        bool taken;
        double Ve;
    };
    const Case cases[] = {{"above", 40, true, 40}, {"below", 25, false, 32.929}};
    for (const Case &c : cases) {
        const Beam b;
        BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 10, 5);
        BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6, c.Vcap);
        right.hasClearSpan = true;
        right.clearSpan = 540;
        const BeamResult beam = kesit::DesignBeam("K101", &left, nullptr, &right, b.options);
        ASSERT_TRUE(beam.hasCapacity) << c.what;
        const kesit::BeamEndResult &end = beam.ends[1];
        EXPECT_TRUE(end.VcapGiven) << c.what;
        EXPECT_DOUBLE_EQ(end.Vcap, c.Vcap) << c.what;
        EXPECT_EQ(end.VeGiven, c.taken) << c.what;
        EXPECT_EQ(end.VcapBelow, !c.taken) << c.what;
        EXPECT_EQ(beam.warnings.Has(WarningCode::CapacityShearBelowComputed), !c.taken) << c.what;
        EXPECT_NEAR(end.Ve, c.Ve, 0.001) << c.what;
        EXPECT_NEAR(end.stirrups.Vd, c.Ve, 0.001) << c.what;
        EXPECT_FALSE(beam.ends[0].VeGiven) << c.what;
        EXPECT_NEAR(beam.ends[0].Ve, 32.151, 0.001) << c.what;
    }
}

// A beam with ln but no gravity shears at an end (neither Vg, Vq nor Vdy):
// its share of the vertical loads is unknown, so no capacity shear is
// worked out and the beam never holds. With Vdy alone at that end it is.
TEST(Beam, no_gravity_shear_no_capacity_shear) {
    const Beam b;
    BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 0, 0);
    BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6);
    right.hasClearSpan = true;
    right.clearSpan = 540;
    const BeamResult missing = kesit::DesignBeam("K101", &left, nullptr, &right, b.options);
    EXPECT_FALSE(missing.hasCapacity);
    EXPECT_TRUE(missing.warnings.Has(WarningCode::GravityShearMissing));
    EXPECT_FALSE(missing.ok);
    const std::vector<std::string> fails = kesit::BeamFailures(missing);
    EXPECT_NE(std::find(fails.begin(), fails.end(), "gravity_shear_missing"), fails.end());
    left.hasGravityShear = true;
    left.gravityShear = 15;
    const BeamResult given = kesit::DesignBeam("K101", &left, nullptr, &right, b.options);
    EXPECT_TRUE(given.hasCapacity);
    EXPECT_FALSE(given.warnings.Has(WarningCode::GravityShearMissing));
    EXPECT_TRUE(given.ends[0].VdyGiven);
    EXPECT_DOUBLE_EQ(given.ends[0].Vdy, 15);
}

// kesit-calc over a table's text: its JSON lines.
std::vector<std::string> Answers(const std::string &table, int &status) {
    kesit::RunOptions options;
    options.format = kesit::OutputFormat::Json;
    const std::string all = kesit::testing::RunText(table, options, &status);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        lines.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// What an answer is: "line 3", "beam K101" (with its warnings' codes), or
// "error".
std::string Kind(const std::string &line) {
    if (line.rfind("{\"beam\":", 0) == 0) {
        std::string kind = "beam " + line.substr(9, line.find('"', 9) - 9);
        for (const char *code : {"beam_incomplete", "clear_span_missing", "\"error\""})
            if (line.find(code) != std::string::npos)
                kind += std::string(" ") + code;
        return kind;
    }
    const std::size_t at = line.find("\"line\":") + 7;
    return "line " + line.substr(at, line.find(',', at) - at);
}

// The kinds of a table's answers.
std::vector<std::string> Kinds(const std::vector<std::string> &lines) {
    std::vector<std::string> kinds;
    for (const std::string &line : lines)
        kinds.push_back(Kind(line));
    return kinds;
}

const char *kHeader = "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)\n";

TEST(BeamStream, rows_apart_are_grouped_and_answered_in_input_order) {
    // K101's rows are scattered among K102's and a lone section's; K102 has
    // one support and a span; "mesnet" alone takes the free side.
    const std::string table = std::string(kHeader) +
                              "K101;SAĞ MESNET;170;3650;5;30;60;1400;700;1500;12;6;\n"
                              "K102;mesnet;170;3650;5;30;60;1000;500;0;8;4;5,4\n"
                              "S1;açıklık;170;3650;5;30;60;1000;500;0;;;\n"
                              "K101;Açıklık;170;3650;5;30;60;1200;600;0;;;5,4\n"
                              "K102;span;170;3650;5;30;60;1000;500;0;;;\n"
                              "K101;left support;170;3650;5;30;60;1000;500;1500;10;5;\n";
    int status = -1;
    const std::vector<std::string> got = Answers(table, status);
    const std::vector<std::string> kinds = Kinds(got);
    // Each beam's answer after its last row.
    const std::vector<std::string> want = {"line 2", "line 3",   "line 4",
                                           "line 5", "line 6",   "beam K102 beam_incomplete",
                                           "line 7", "beam K101"};
    EXPECT_EQ(kinds, want);
    EXPECT_EQ(status, 0);
    // K101 is complete: its supports have no capacity_shear_not_given left.
    EXPECT_EQ(got[0].find("capacity_shear_not_given"), std::string::npos);
    EXPECT_NE(got[7].find("\"ln\":540"), std::string::npos);
}

TEST(BeamStream, rows_disagreeing_on_ln_are_refused_naming_both) {
    const std::string table = std::string(kHeader) +
                              "K101;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;5,4\n"
                              "K101;sağ mesnet;170;3650;5;30;60;1400;700;1500;12;6;5,6\n";
    int status = -1;
    const std::vector<std::string> got = Answers(table, status);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[2].find("\"error\":\"error: line 3 (K101): ln 560 cm disagrees with ln 540 "
                          "cm on line 2"),
              std::string::npos)
        << got[2];
    EXPECT_EQ(status, 1);
    // Refused, the supports stay as designed alone.
    EXPECT_NE(got[0].find("capacity_shear_not_given"), std::string::npos);
}

TEST(BeamStream, ln_missing_and_rows_that_form_no_beam) {
    // A name's single row is a section as today; two supports without ln
    // are a beam that says so.
    const std::string table = std::string(kHeader) +
                              "K7;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;\n"
                              "K101;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;\n"
                              "K101;sağ mesnet;170;3650;5;30;60;1400;700;1500;12;6;\n";
    int status = -1;
    const std::vector<std::string> got = Answers(table, status);
    const std::vector<std::string> kinds = Kinds(got);
    const std::vector<std::string> want = {"line 2", "line 3", "line 4",
                                           "beam K101 clear_span_missing"};
    EXPECT_EQ(kinds, want);
    EXPECT_NE(got[1].find("capacity_shear_not_given"), std::string::npos);
}

TEST(BeamStream, a_beam_whose_rows_lie_too_far_apart_is_closed_with_what_it_has) {
    // K1's left support, then more open beams than may be held, then K1's
    // span and right support: K1 is closed alone (a row on its own), so the
    // later rows make a second K1 that lacks its left support and says so;
    // every answer still comes, in input order.
    std::string table =
        std::string(kHeader) + "K1;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;5,4\n";
    for (std::size_t i = 0; i < kesit::kMostHeldRows; ++i)
        table += "X" + std::to_string(i) + ";sol mesnet;170;3650;5;30;60;1000;500;0;;;\n";
    table += "K1;açıklık;170;3650;5;30;60;1200;600;0;;;\n"
             "K1;sağ mesnet;170;3650;5;30;60;1400;700;1500;12;6;\n";
    int status = -1;
    const std::vector<std::string> got = Answers(table, status);
    const std::vector<std::string> kinds = Kinds(got);
    const std::size_t rows = kesit::kMostHeldRows + 3;
    ASSERT_EQ(kinds.size(), rows + 1);
    for (std::size_t i = 0; i < rows; ++i)
        ASSERT_EQ(kinds[i], "line " + std::to_string(i + 2));
    EXPECT_EQ(kinds.back(), "beam K1 beam_incomplete");
    // The first K1 row stayed a section on its own.
    EXPECT_NE(got[0].find("capacity_shear_not_given"), std::string::npos);
}

} // namespace

// The worked beam's rows in B420C and in S420 (Fyd 420 / 1.15 / 0.0980665 =
// 3724.18 kg/cm2 either way, so the same bars and stirrups): its supports
// resist earthquake (Me 1500, and the capacity shear the beam works out),
// and TBDY 2018 7.2.5 admits only B420C or B500C there. In S420 every
// check of every row holds, the stirrups for the capacity shear included,
// but the supports are refused for their steel, and so is the beam; the
// span, without earthquake, is not.
TEST(Beam, steel_below_b420c_refuses_a_beam_that_resists_earthquake) {
    for (SteelClass steel : {SteelClass::B420C, SteelClass::S420}) {
        Beam b;
        b.materials.steel = steel;
        BeamRow left = b.Row(2, Location::Support, 1000, 500, 1500, 10, 5);
        BeamRow span = b.Row(3, Location::Span, 1200, 600, 0, 0, 0);
        BeamRow right = b.Row(4, Location::Support, 1400, 700, 1500, 12, 6);
        left.hasClearSpan = true;
        left.clearSpan = 540;
        const BeamResult beam = kesit::DesignBeam("K101", &left, &span, &right, b.options);
        const bool admitted = steel == SteelClass::B420C;
        const std::string what(kesit::ClassName(steel));
        ASSERT_TRUE(beam.hasCapacity) << what;
        EXPECT_EQ(beam.ok, admitted) << what;
        for (const BeamRow *row : {&left, &span, &right}) {
            const kesit::SectionResult &r = row->result;
            const bool support = row->location == Location::Support;
            EXPECT_TRUE(kesit::ChecksHold(r.detail)) << what << " line " << row->line;
            if (r.hasShear) {
                EXPECT_TRUE(r.shear.ok) << what << " line " << row->line;
            }
            bool checked = false;
            EXPECT_EQ(kesit::SectionHolds(r, checked), admitted || !support)
                << what << " line " << row->line;
            EXPECT_EQ(kesit::FailedChecks(r, checked),
                      admitted || !support ? "" : "material_below_seismic_minimum")
                << what << " line " << row->line;
        }
    }
}

// A beam holds only where each of its rows does: the verdict it takes from
// a row is the one the table's check column words, on sections that hold
// and on sections that fail each way.
TEST(Beam, a_rows_verdict_is_the_check_columns) {
    struct Case {
        const char *what;
        double Bw, D, Mg, Vg;
        int clearCover; // mm
        bool detail;
        bool holds;
    };
    const Case cases[] = {
        {"holds", 30, 60, 1000, 10, 25, true, true},
        {"too much steel for the web (rho_max)", 25, 30, 6000, 0, 25, true, false},
        {"shear beyond the section's limit", 30, 60, 1000, 200, 25, true, false},
        {"clear cover below the least", 30, 60, 1000, 10, 20, true, false},
        {"nothing checked without the detail", 30, 60, 1000, 10, 25, false, false},
    };
    for (const Case &c : cases) {
        kesit::DetailOptions detailing;
        detailing.layout.clearCover = c.clearCover;
        kesit::ShearInput shear;
        shear.Vg = c.Vg;
        kesit::EvaluationOptions evaluation;
        evaluation.detail = c.detail ? &detailing : nullptr;
        evaluation.hasShear = c.Vg != 0;
        evaluation.shear = shear;
        const double v[kesit::kFieldCount] = {170, 3650, 5, c.Bw, c.D, 0, 0, c.Mg, 0, 0, 0};
        const kesit::SectionResult result = kesit::EvaluateValues(v, evaluation);
        bool checked = false, wordsChecked = false;
        const bool holds = kesit::SectionHolds(result, checked);
        EXPECT_EQ(holds && checked, c.holds) << c.what;
        EXPECT_EQ(holds, kesit::FailedChecks(result, wordsChecked).empty()) << c.what;
        EXPECT_EQ(checked, wordsChecked) << c.what;
    }
}

namespace {

// The beam record among a table's answers.
std::string BeamRecord(const std::string &table) {
    int status = 0;
    for (const std::string &line : Answers(table, status))
        if (line.rfind(R"({"beam":)", 0) == 0)
            return line;
    return {};
}

// A beam whose supports carry 5Ø32 on top (40.21 cm2 at d = 52.34 cm:
// rho = 40.21 / (30 * 52.34) = 2.56 % > 2 %) and whose every shear item
// holds: the beam fails for the supports' rho_max, and says so; no warning
// of its own is the reason, so the record names the rows' failure.
TEST(Beam, a_failing_beam_names_its_rows_failures) {
    const std::string record =
        BeamRecord("Kiriş;Konum;Fcd;Fyd;Pas payı;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)\n"
                   "K9;sol mesnet;170;3650;5;30;60;2800;1600;0;10;5;5,4\n"
                   "K9;açıklık;170;3650;5;30;60;1200;600;0;;;5,4\n"
                   "K9;sağ mesnet;170;3650;5;30;60;2800;1600;0;12;6;5,4\n");
    EXPECT_NE(record.find(R"("ok":false,"fails":["rho_max"],"warnings":[])"), std::string::npos)
        << record;
}

// K101 of the docs with a Vdy column of 15 t and a Vcap of 16 t at its left
// support: the bars give Ve = 15 + (Mp,i + Mp,j) / ln = 15 + 16.078 =
// 31.078 t (the probable moments' shear as reference_beam.py works it out
// for these bars), so the engineer's 16 t is not taken: the zone is designed
// for 31.08 t (Vc not counted: 16.08 > 31.08 / 2), Ø8/6, and the beam says so.
TEST(Beam, a_vcap_below_the_bars_capacity_shear_is_not_taken) {
    const std::string record =
        BeamRecord("Kiriş;Konum;Fcd;Fyd;Pas payı;Bw;D;Mg;Mq;Me;Vg;Vq;Vcap;Vdy;ln (m)\n"
                   "K101;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;16;15;5,4\n"
                   "K101;açıklık;170;3650;5;30;60;1200;600;0;;;;;5,4\n"
                   "K101;sağ mesnet;170;3650;5;30;60;1400;700;1500;12;6;;;5,4\n");
    EXPECT_NE(record.find(R"("Vdy":15,"Vdy_given":true,"V_frame":null,"H":null,"Ve":31.0784)"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("Ve_given":false,"Vcap":16,"Vcap_below_computed":true)"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("s_confinement":6,)"), std::string::npos) << record;
    EXPECT_NE(record.find(R"("ok":true,"fails":[],"warnings":[{"code":"capacity_shear_below_)"),
              std::string::npos)
        << record;
}

} // namespace
