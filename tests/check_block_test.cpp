// A check registered by a test, as a new check would be registered in the
// program: its input read from a table's column by its name and unit, its
// report in JSON, in the detail for a person and in the calculation sheet's
// rows, its verdict in the table's check column, the sheet's summary and
// the section's; no writer knows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "detailing/bending_check.h"
#include "detailing/shear_check.h"
#include "input/input_file.h"
#include "input/section_reader.h"
#include "present/section_output.h"
#include "present/section_stream.h"
#include "present/sheet_content.h"
#include "present/wording.h"
#include "run/section_result.h"
#include "run_text.h"
#include "table_rows.h"
#include "toy_check.h"

namespace {

using kesit::CheckBlock;
using kesit::CheckOutcome;
using kesit::CheckSubject;
using kesit::CheckVerdict;
using kesit::testing::WithToy;

using Row = kesit::testing::TableRow;

// Reads a table and evaluates its rows with the detail, as kesit-calc does,
// put to `checks`.
std::vector<Row> Evaluate(std::string bytes, const kesit::CheckSet &checks) {
    kesit::ReaderOptions options;
    options.checks = &checks;
    kesit::RunOptions run;
    run.checks = &checks;
    return kesit::testing::EvaluateTable(std::move(bytes), options, run, true);
}

// 30 x 60 cm, as the README's first section; spans of 6 m (L/D = 600 / 60
// = 10, within 16), 12 m (1200 / 60 = 20, beyond it) and none.
const char kTable[] = "Kiris;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Vg;Vq;L (m)\n"
                      "K1;130;3650;3;30;60;1500;800;10;5;6\n"
                      "K2;130;3650;3;30;60;1500;800;;;12\n"
                      "K3;130;3650;3;30;60;1500;800;;;\n"
                      "K4;130;3650;3;30;60;1500;800;;;0\n";

std::string Json(const Row &row) {
    std::string out;
    kesit::WriteJson(out, row.result, {2, {}, false});
    return out;
}

std::string Detail(const Row &row, kesit::Language language = kesit::Language::English) {
    std::string out;
    kesit::WriteDetailText(out, row.result, {2, {}, false}, language);
    return out;
}

TEST(CheckBlock, a_registered_check_is_read_reported_and_judged) {
    const std::vector<Row> rows = Evaluate(kTable, WithToy());
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].kind, kesit::RecordKind::Section) << rows[i].error;

    // Its quantities under its name, after the program's checks, the span
    // converted from m to cm.
    const std::string holds = Json(rows[1]);
    EXPECT_NE(holds.find(R"("span_depth":{"L":600,"L_over_D":10,"limit":16,"ok":true},"warnings")"),
              std::string::npos)
        << holds;
    EXPECT_LT(holds.find(R"("shear":{)"), holds.find(R"("span_depth":)")) << holds;
    const std::string fails = Json(rows[2]);
    EXPECT_NE(fails.find(R"("span_depth":{"L":1200,"L_over_D":20,"limit":16,"ok":false})"),
              std::string::npos)
        << fails;
    // A row without the span: the check does not apply.
    EXPECT_NE(Json(rows[3]).find(R"("span_depth":null,"warnings")"), std::string::npos)
        << Json(rows[3]);

    // For a person: its name, its verdict and its report.
    const std::string detail = Detail(rows[2]);
    EXPECT_NE(detail.find("  span_depth: fails (span_depth)\n"
                          "    L 1200 cm, L_over_D 20, limit 16, ok no\n"),
              std::string::npos)
        << detail;
    // Given a span of 0, it applies and checks nothing: said so, never
    // that it holds.
    EXPECT_NE(Detail(rows[4]).find("  span_depth: not checked\n"), std::string::npos)
        << Detail(rows[4]);
    EXPECT_NE(Detail(rows[1], kesit::Language::Turkish).find("  span_depth: UYGUN\n"),
              std::string::npos);
    EXPECT_EQ(Detail(rows[3]).find("span_depth"), std::string::npos) << Detail(rows[3]);
    std::string summary;
    kesit::WriteDetailSummary(summary, rows[2].result, kesit::Language::Turkish);
    EXPECT_NE(summary.find("span_depth: YETERSİZ\n"), std::string::npos) << summary;

    // On the calculation sheet: a part of its own with its rows, and the
    // summary's verdict.
    kesit::SheetSection section;
    section.line = 3;
    section.result = rows[2].result;
    const kesit::SectionSheet sheet = kesit::SectionSheetOf(section, kesit::SheetStyle());
    const kesit::SheetPart *part = sheet.Find(kesit::SheetPart::Kind::Check);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->heading, "span_depth");
    ASSERT_EQ(part->rows.size(), 5u);
    const struct {
        const char *label, *value, *unit;
    } expected[] = {{"L", "1.200", "cm"},
                    {"L_over_D", "20", ""},
                    {"limit", "16", ""},
                    {"ok", "hayır", ""},
                    {"span_depth:", "YETERSİZ (span_depth)", ""}};
    for (std::size_t i = 0; i < part->rows.size(); ++i) {
        EXPECT_EQ(part->rows[i].label, expected[i].label) << i;
        EXPECT_EQ(part->rows[i].value, expected[i].value) << i;
        EXPECT_EQ(part->rows[i].unit, expected[i].unit) << i;
    }
    EXPECT_EQ(part->rows.back().kind, kesit::SheetRow::Kind::Verdict);
    EXPECT_EQ(part->rows.back().verdict, kesit::SheetVerdict::Fails);
    EXPECT_EQ(kesit::SummaryRowOf(section, kesit::SheetStyle()).cells.back(), "YETERSİZ");
    section.result = rows[3].result;
    EXPECT_EQ(
        kesit::SectionSheetOf(section, kesit::SheetStyle()).Find(kesit::SheetPart::Kind::Check),
        nullptr);

    // Its verdict: in the check column and the section's, beside the others'.
    bool checked = false;
    EXPECT_EQ(kesit::FailedChecks(rows[1].result, checked), "");
    EXPECT_TRUE(kesit::SectionHolds(rows[1].result, checked));
    EXPECT_EQ(kesit::FailedChecks(rows[2].result, checked), "span_depth");
    EXPECT_TRUE(checked);
    EXPECT_FALSE(kesit::SectionHolds(rows[2].result, checked));
    EXPECT_TRUE(kesit::SectionHolds(rows[3].result, checked));
}

TEST(CheckBlock, its_input_is_refused_where_it_cannot_be_read) {
    const std::vector<Row> rows = Evaluate("Fcd;Fyd;Cover;Bw;D;Mg;Mq;L (m)\n"
                                           "130;3650;3;30;60;1500;800;6 m\n"
                                           "130;3650;3;30;60;1500;800;1e307\n",
                                           WithToy());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].kind, kesit::RecordKind::Malformed);
    EXPECT_NE(rows[1].error.find("L: \"6 m\""), std::string::npos) << rows[1].error;
    // 1e307 m is beyond the numbers a double holds once in cm.
    EXPECT_EQ(rows[2].kind, kesit::RecordKind::Malformed);
    EXPECT_NE(rows[2].error.find("L: \"1e307\" is out of range"), std::string::npos)
        << rows[2].error;
    // Without the check, the column is a note of the row's own.
    const std::vector<Row> plain = Evaluate("Fcd;Fyd;Cover;Bw;D;Mg;Mq;L (m)\n"
                                            "130;3650;3;30;60;1500;800;6 m\n",
                                            kesit::BuiltInChecks());
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1].kind, kesit::RecordKind::Section) << plain[1].error;
}

// A check whose input is named as one of the program's columns, or not
// folded.
class Named final : public CheckBlock {
  public:
    explicit Named(std::string_view alias) : alias_(alias) {}
    std::string_view Name() const override { return "named"; }
    std::vector<kesit::CheckInput> Inputs() const override {
        return {{"X", {alias_}, kesit::Quantity::Length}};
    }
    CheckVerdict Verdict(const CheckSubject &, const CheckOutcome *) const override { return {}; }
    void Report(const CheckSubject &, const CheckOutcome *, kesit::QuantitySink &) const override {}

  private:
    std::string_view alias_;
};

TEST(CheckBlock, its_names_never_take_the_programs_columns) {
    // "bw" stays the web's width: the check's input is not given.
    const Named bw("bw");
    kesit::CheckSet checks;
    checks.Register(bw);
    const std::vector<Row> rows = Evaluate("Fcd;Fyd;Cover;Bw;D;Mg;Mq\n"
                                           "130;3650;3;30;60;1500;800\n",
                                           checks);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].kind, kesit::RecordKind::Section) << rows[1].error;
    EXPECT_EQ(rows[1].result.inputs.Bw, 30);
    ASSERT_TRUE(rows[1].result.findings);
    EXPECT_FALSE(rows[1].result.findings->inputs.Given(0));
    // A name a folded header never has is refused when registered.
    const Named upper("Span");
    kesit::CheckSet refused;
    EXPECT_THROW(refused.Register(upper), std::invalid_argument);
}

// kesit-calc's run over a table's text with the detail, put to `checks`.
std::string CalcRun(const std::string &table, const kesit::CheckSet &checks,
                    kesit::OutputFormat format) {
    kesit::RunOptions options;
    options.format = format;
    options.detail = true;
    options.checks = &checks;
    return kesit::testing::RunText(table, options);
}

// A beam whose span, 12 m over 60 cm, is beyond the toy's limit; its
// sections and the beam hold otherwise (as kesit-calc says of it without
// the toy).
const char kBeam[] = "Kiris;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m);L (m)\n"
                     "K1;sol mesnet;200;3650;5;30;60;800;400;0;8;4;5;\n"
                     "K1;açıklık;200;3650;5;30;60;900;450;0;;;5;12\n"
                     "K1;sağ mesnet;200;3650;5;30;60;800;400;0;8;4;5;\n";

TEST(CheckBlock, kesit_calcs_table_and_the_beam_judge_with_it) {
    using Format = kesit::OutputFormat;
    // The table's check column: the span's row fails the toy alone.
    const std::string table = CalcRun(kBeam, WithToy(), Format::Csv);
    EXPECT_NE(table.find(";ok;\nK1;açıklık;"), std::string::npos) << table;
    EXPECT_NE(table.find(";12;10,59;0,00;results;"), std::string::npos) << table;
    EXPECT_NE(table.find(";span_depth;\nK1;sağ mesnet;"), std::string::npos) << table;
    // The beam holds only where every section does.
    const std::string json = CalcRun(kBeam, WithToy(), Format::Json);
    EXPECT_NE(json.find(R"("beam":"K1")"), std::string::npos) << json;
    // ... and names what fails: the span's toy check.
    EXPECT_NE(json.find(R"("ok":false,"fails":["span_depth"],"warnings":[]})"), std::string::npos)
        << json;
    EXPECT_NE(CalcRun(kBeam, kesit::BuiltInChecks(), Format::Json)
                  .find(R"("ok":true,"fails":[],"warnings":[]})"),
              std::string::npos);
}

// A check that reports through the interface what a program's check
// reports: the JSON writer's own path for the program's checks must write
// what their interface writes.
class Forwarded final : public CheckBlock {
  public:
    explicit Forwarded(const CheckBlock &inner) : inner_(inner) {}
    std::string_view Name() const override { return inner_.Name(); }
    bool Nested() const override { return inner_.Nested(); }
    bool ReadsDetailAlone() const override { return inner_.ReadsDetailAlone(); }
    bool TakesShearForces() const override { return inner_.TakesShearForces(); }
    CheckVerdict Verdict(const CheckSubject &subject, const CheckOutcome *outcome) const override {
        return inner_.Verdict(subject, outcome);
    }
    void Report(const CheckSubject &subject, const CheckOutcome *outcome,
                kesit::QuantitySink &sink) const override {
        inner_.Report(subject, outcome, sink);
    }

  private:
    const CheckBlock &inner_;
};

TEST(CheckBlock, the_programs_checks_write_what_their_interface_reports) {
    const Forwarded bending(kesit::BendingCheck()), shear(kesit::ShearCheck());
    kesit::CheckSet forwarded;
    forwarded.Register(bending);
    forwarded.Register(shear);
    // At a span and a support, singly and doubly reinforced, a tee, with and
    // without stirrups (the forwarded set takes no shear columns: the
    // options' forces stand for them).
    const char *const sections[] = {
        "130;3650;3;30;60;0;0;1500;800;0;0", "130;3650;3;30;60;80;12;6000;4000;0;0",
        "250;4200;4;30;60;0;0;1000;500;2500;0", "130;3650;3;25;40;0;0;9000;5000;0;0",
        "130;3650;3;0;0;0;0;0;0;0;0"};
    for (const kesit::Location location : {kesit::Location::Span, kesit::Location::Support})
        for (const bool shearForces : {false, true})
            for (const char *section : sections) {
                kesit::RunOptions run;
                run.location = location;
                run.hasShear = shearForces;
                run.shear.Vg = 12;
                run.shear.Ve = 6;
                std::string jsons[2];
                for (int i = 0; i < 2; ++i) {
                    run.checks = i == 0 ? nullptr : &forwarded;
                    kesit::InputSource source;
                    std::string error;
                    ASSERT_TRUE(kesit::InputFromBytes(section, source, error)) << error;
                    kesit::SectionReader reader(source, kesit::ReaderOptions());
                    kesit::InputRecord record;
                    ASSERT_TRUE(reader.Next(record));
                    kesit::WriteJson(jsons[i],
                                     kesit::EvaluateRecord(
                                         record, kesit::EvaluationFor(run, true, nullptr, &record)),
                                     {1, {}, false});
                }
                EXPECT_EQ(jsons[0], jsons[1]) << section;
                if (jsons[0].find(R"("status":"results")") != std::string::npos) {
                    EXPECT_NE(jsons[0].find(R"("checks":)"), std::string::npos) << jsons[0];
                }
            }
}

} // namespace
