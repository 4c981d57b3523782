// Material classes instead of design strengths: the design strength each
// class gives, how a class is written, and how a table's class columns,
// its strength columns and the command line's classes meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/material_class.h"
#include "input/section_reader.h"
#include "options/options.h"
#include "run/section_result.h"
#include "table_rows.h"

namespace {

using kesit::ConcreteClass;
using kesit::SteelClass;

// By hand: fck / 1.5 in MPa, then over 0.0980665 MPa per kg/cm2
// (1 / 0.0980665 = 10.197162...). C30: 30 / 1.5 = 20 MPa = 203.9432426 kg/cm2;
// B420C: 420 / 1.15 = 365.2173913 MPa = 3724.1809517 kg/cm2 (a figure of
// 3724.2075 would come from 0.098066, the constant cut short).
TEST(MaterialClass, DesignStrengthsFromTheCharacteristicOnes) {
    const struct {
        ConcreteClass concrete;
        const char *name;
        double fck, Fcd;
    } concretes[] = {
        {ConcreteClass::C16, "C16/20", 16, 108.76972938}, // 10.6667 MPa
        {ConcreteClass::C20, "C20/25", 20, 135.96216173}, // 13.3333 MPa
        {ConcreteClass::C25, "C25/30", 25, 169.95270216}, // 16.6667 MPa
        {ConcreteClass::C30, "C30/37", 30, 203.94324260}, // 20 MPa
        {ConcreteClass::C35, "C35/45", 35, 237.93378303}, // 23.3333 MPa
        {ConcreteClass::C50, "C50/60", 50, 339.90540433}, // 33.3333 MPa
    };
    for (const auto &c : concretes) {
        EXPECT_EQ(kesit::ClassName(c.concrete), c.name);
        EXPECT_EQ(kesit::CharacteristicStrength(c.concrete), c.fck) << c.name;
        EXPECT_NEAR(kesit::DesignStrength(c.concrete), c.Fcd, 1e-8) << c.name;
    }
    const struct {
        SteelClass steel;
        const char *name;
        double fyk, Fyd;
    } steels[] = {
        {SteelClass::S220, "S220", 220, 1950.76145091},   // 191.3043 MPa
        {SteelClass::S420, "S420", 420, 3724.18095175},   // 365.2174 MPa
        {SteelClass::B420C, "B420C", 420, 3724.18095175}, // 365.2174 MPa
        {SteelClass::B500C, "B500C", 500, 4433.54875208}, // 434.7826 MPa
    };
    for (const auto &c : steels) {
        EXPECT_EQ(kesit::ClassName(c.steel), c.name);
        EXPECT_EQ(kesit::CharacteristicStrength(c.steel), c.fyk) << c.name;
        EXPECT_NEAR(kesit::DesignStrength(c.steel), c.Fyd, 1e-7) << c.name;
    }
}

TEST(MaterialClass, WrittenAsEngineersWriteThem) {
    const struct {
        const char *text;
        bool concrete; // a concrete class, else a steel
        bool read;
        int index; // the class read
    } cases[] = {
        {"C30", true, true, static_cast<int>(ConcreteClass::C30)},
        {"c30/37", true, true, static_cast<int>(ConcreteClass::C30)},
        {" C18/22 ", true, true, static_cast<int>(ConcreteClass::C18)},
        {"C30/35", true, false, 0}, // not C30's cube strength
        {"C31", true, false, 0},
        {"C55", true, false, 0},
        {"30", true, false, 0},
        {"", true, false, 0},
        {"B420C", false, true, static_cast<int>(SteelClass::B420C)},
        {"b500c", false, true, static_cast<int>(SteelClass::B500C)},
        {"S220", false, true, static_cast<int>(SteelClass::S220)},
        {"B420", false, false, 0},
        {"S500", false, false, 0},
    };
    for (const auto &c : cases) {
        std::string problem;
        if (c.concrete) {
            ConcreteClass got = ConcreteClass::None;
            EXPECT_EQ(kesit::ParseConcreteClass(c.text, got, problem), c.read) << c.text;
            EXPECT_EQ(static_cast<int>(got), c.index) << c.text;
        } else {
            SteelClass got = SteelClass::None;
            EXPECT_EQ(kesit::ParseSteelClass(c.text, got, problem), c.read) << c.text;
            EXPECT_EQ(static_cast<int>(got), c.index) << c.text;
        }
        if (!c.read) {
            EXPECT_NE(problem.find(std::string("\"") + c.text + "\""), std::string::npos)
                << problem;
        }
    }
}

using Row = kesit::testing::TableRow;

// Reads a table and evaluates its rows as kesit-calc does, with the command
// line's classes `byOption`.
std::vector<Row> Evaluate(std::string bytes, kesit::MaterialClasses byOption = {}) {
    kesit::ReaderOptions options;
    options.byOption = byOption;
    kesit::RunOptions run;
    run.materials = byOption;
    return kesit::testing::EvaluateTable(std::move(bytes), options, run, false);
}

TEST(MaterialClass, TableColumnsAndTheCommandLine) {
    using Kind = kesit::RecordKind;
    const double c30 = 203.94324259558564, b420c = 3724.1809517454776;
    // Each row names its classes, or gives its strengths; a row may mix.
    std::vector<Row> rows = Evaluate("id;beton;\xC3\xA7"
                                     "elik;Fcd;Fyd;Cover;Bw;D;Mg;Mq\n"
                                     "K1;C30;B420C;;;3;30;60;1500;800\n"
                                     "K2;;;130;3650;3;30;60;1500;800\n"
                                     "K3;C30/37;;;3650;3;30;60;1500;800\n"
                                     "K4;C30;;130;3650;3;30;60;1500;800\n"
                                     "K5;C31;B420C;;;3;30;60;1500;800\n"
                                     "K6;;;;3650;3;30;60;1500;800\n");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].kind, Kind::Header);
    ASSERT_EQ(rows[1].kind, Kind::Section) << rows[1].error;
    EXPECT_EQ(rows[1].result.inputs.Fcd, c30);
    EXPECT_EQ(rows[1].result.inputs.Fyd, b420c);
    EXPECT_EQ(rows[1].result.materials.concrete, ConcreteClass::C30);
    EXPECT_EQ(rows[1].result.materials.steel, SteelClass::B420C);
    ASSERT_EQ(rows[2].kind, Kind::Section) << rows[2].error;
    EXPECT_EQ(rows[2].result.inputs.Fcd, 130);
    EXPECT_FALSE(rows[2].result.materials.Any());
    ASSERT_EQ(rows[3].kind, Kind::Section) << rows[3].error;
    EXPECT_EQ(rows[3].result.inputs.Fcd, c30);
    EXPECT_EQ(rows[3].result.inputs.Fyd, 3650);
    EXPECT_EQ(rows[3].result.materials.steel, SteelClass::None);
    // A class and a strength both: neither is taken, both are named.
    EXPECT_EQ(rows[4].kind, Kind::Malformed);
    EXPECT_EQ(rows[4].error, "error: line 5 (K4): Fcd and beton: both given (\"130\" and \"C30\"); "
                             "give the design strength or the class");
    EXPECT_EQ(rows[5].kind, Kind::Malformed);
    EXPECT_NE(rows[5].error.find("line 6 (K5): beton: \"C31\" is not a concrete class"),
              std::string::npos)
        << rows[5].error;
    EXPECT_EQ(rows[6].kind, Kind::Malformed);
    EXPECT_NE(rows[6].error.find("Fcd: the cell is empty, and so is the class's"),
              std::string::npos)
        << rows[6].error;

    // Classes alone make a header; a missing class is said.
    rows =
        Evaluate("concrete;steel;b;h;Mg;Mq;cover\nC25;S420;25;50;1000;500;4\n;S420;25;50;1;1;4\n");
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[1].kind, Kind::Section) << rows[1].error;
    EXPECT_NEAR(rows[1].result.inputs.Fcd, 169.95270216, 1e-8);
    EXPECT_EQ(rows[2].kind, Kind::Malformed);
    EXPECT_NE(rows[2].error.find("concrete: the cell is empty; name the class"), std::string::npos)
        << rows[2].error;
    // Neither a strength nor a class column: no header.
    rows = Evaluate("Fyd;b;h;Mg;Mq;cover\n3650;25;50;1000;500;4\n");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].kind, Kind::HeaderError);

    // The command line's class replaces every row's, its unit's
    // conversion and all: the strength in MPa is not read.
    kesit::MaterialClasses option;
    option.concrete = ConcreteClass::C30;
    rows = Evaluate("Fcd (MPa);beton;Fyd;Cover;Bw;D;Mg;Mq\n25;;3650;3;30;60;1500;800\n"
                    ";C20;3650;3;30;60;1500;800\n;xx;3650;3;30;60;1500;800\n",
                    option);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].kind, Kind::Section) << rows[i].error;
        EXPECT_EQ(rows[i].result.inputs.Fcd, c30) << i;
        EXPECT_EQ(rows[i].result.materials.concrete, ConcreteClass::C30) << i;
    }
    // And what it did is said.
    kesit::RunOptions run;
    run.materials = option;
    kesit::HeaderLayout layout;
    std::string error;
    ASSERT_TRUE(
        kesit::ReadHeader({"Fcd (MPa)", "beton", "Fyd (kg/cm2)", "Cover", "Bw", "D", "Mg", "Mq"},
                          layout, error, option))
        << error;
    EXPECT_EQ(kesit::MaterialOptionNote(run, layout),
              "--concrete C30/37 is taken for every row; the table's columns Fcd (MPa) and beton "
              "not read");
    ASSERT_TRUE(kesit::ReadHeader({"Fcd", "Fyd", "Cover", "Bw", "D", "Mg", "Mq"}, layout, error));
    run.materials = {};
    EXPECT_EQ(kesit::MaterialOptionNote(run, layout), "");
}

TEST(MaterialClass, ArgumentsTakeTheOptionsClass) {
    kesit::CommandLine line;
    std::string problem;
    const std::vector<kesit::Option> accepted = {kesit::Option::Concrete, kesit::Option::Steel};
    ASSERT_TRUE(kesit::ParseCommandLine({"kesit-calc", "--concrete", "C25/30", "--steel=B500C"},
                                        accepted, line, problem))
        << problem;
    // The eleven fields' Fcd and Fyd are not read: a dash is no fault.
    const std::string_view fields[kesit::kFieldCount] = {"-", "x",    "3",   "30", "60", "0",
                                                         "0", "1500", "800", "0",  "0"};
    const kesit::SectionResult r =
        kesit::EvaluateSection(fields, kesit::EvaluationFor(line.run, false, nullptr, nullptr));
    ASSERT_EQ(r.status, kesit::SectionStatus::Results);
    EXPECT_NEAR(r.inputs.Fcd, 169.95270216, 1e-8);
    EXPECT_NEAR(r.inputs.Fyd, 4433.54875208, 1e-7);
    // Without the options the same fields are the window's: not numbers.
    EXPECT_NE(kesit::EvaluateSection(fields, {}).status, kesit::SectionStatus::Results);
    EXPECT_FALSE(
        kesit::ParseCommandLine({"kesit-calc", "--steel", "B420"}, accepted, line, problem));
    EXPECT_EQ(problem, "--steel \"B420\" is not a steel class (S220, S420, B420C or B500C)");
}

} // namespace
