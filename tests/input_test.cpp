// Reading spreadsheet rows: RFC 4180 quoting (also over lines), text in
// UTF-16, header names folded as a Turkish engineer writes them, and units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/column_header.h"
#include "input/csv_line.h"
#include "input/section_reader.h"
#include "input/spreadsheet_number.h"
#include "options/options.h"
#include "run/section_result.h"

namespace {

using kesit::SplitStatus;

TEST(CsvLine, QuotingAsRfc4180) {
    const struct {
        const char *line;
        char delimiter;
        std::vector<std::string> fields;
        SplitStatus status;
    } rows[] = {
        {"a;b;c", ';', {"a", "b", "c"}, SplitStatus::Ok},
        {"\"a;b\";\"say \"\"hi\"\"\";", ';', {"a;b", "say \"hi\"", ""}, SplitStatus::Ok},
        {"5\";x", ';', {"5\"", "x"}, SplitStatus::Ok}, // a quote inside a field
        {"\"open;field", ';', {"open;field"}, SplitStatus::OpenQuote},
        {"", ',', {""}, SplitStatus::Ok},
        {"\t\t", '\t', {"", "", ""}, SplitStatus::Ok},
        {"\"\"", ',', {""}, SplitStatus::Ok},
        {"\"a\"b,c", ',', {"ab", "c"}, SplitStatus::Ok},
    };
    std::vector<std::string> fields{"left", "over", "from", "before", "x"};
    for (const auto &row : rows) {
        EXPECT_EQ(kesit::SplitCsvLine(row.line, row.delimiter, fields), row.status) << row.line;
        EXPECT_EQ(fields, row.fields) << row.line;
    }
}

// Line breaks inside quotes: the scanner says a record goes on at every line
// break inside it and ends where SplitCsvLine's quoting ends.
TEST(CsvLine, RecordsOverLinesFollowTheQuotes) {
    const struct {
        const char *record; // every '\n' in it lies inside quotes
        std::vector<std::string> fields;
    } rows[] = {
        {"a;\"b\nc\";d", {"a", "b\nc", "d"}},   {"\"K\r\n1\";2\r", {"K\r\n1", "2\r"}},
        {"\"say \"\"\n\"\"\"", {"say \"\n\""}}, // a doubled quote before the break
        {"\"\n\n\";x", {"\n\n", "x"}},          // empty lines inside
        {"5\";\"a\nb\"", {"5\"", "a\nb"}},      // a quote inside a field is text
        {"\"a\"b;\"c\nd\"", {"ab", "c\nd"}},    // text after a closing quote
    };
    for (const auto &row : rows) {
        kesit::CsvQuoteScanner scanner(';');
        for (const char *p = row.record; *p; ++p) {
            if (*p == '\n') {
                EXPECT_TRUE(scanner.InQuotes()) << row.record;
            }
            scanner.Feed(*p);
        }
        EXPECT_FALSE(scanner.InQuotes()) << row.record;
        std::vector<std::string> fields;
        EXPECT_EQ(kesit::SplitCsvLine(row.record, ';', fields), SplitStatus::Ok) << row.record;
        EXPECT_EQ(fields, row.fields) << row.record;
    }
    // Lines that leave a field open, and lines that do not.
    for (const auto &[line, open] : std::vector<std::pair<std::string, bool>>{{"\"a;b", true},
                                                                              {"x;\"a\"\"", true},
                                                                              {"\"a\"\"\"", false},
                                                                              {"a\"b", false},
                                                                              {"\"\"", false},
                                                                              {"x;\"", true}}) {
        kesit::CsvQuoteScanner scanner(';');
        for (char ch : line)
            scanner.Feed(ch);
        EXPECT_EQ(scanner.InQuotes(), open) << line;
    }
}

TEST(CsvLine, WrittenFieldsReadBack) {
    for (const char *field : {"plain", "a;b", "say \"hi\"", "", "cr\rin", "Kiri\xC5\x9F"}) {
        std::string line;
        kesit::AppendCsvField(line, field, ';');
        line += ";next";
        std::vector<std::string> fields;
        ASSERT_EQ(kesit::SplitCsvLine(line, ';', fields), SplitStatus::Ok);
        EXPECT_EQ(fields, (std::vector<std::string>{field, "next"})) << line;
    }
}

TEST(ColumnHeader, NamesFoldedWithTheirUnits) {
    const struct {
        const char *field, *name, *unit;
    } rows[] = {
        {" Fcd (kg/cm2)", "fcd", "kg/cm2"},
        {" Pas Pay\xC4\xB1 (cm)", "pas payi", "cm"},
        {"PAS  PAYI", "pas payi", ""},
        {"K\xC4\xB0R\xC4\xB0\xC5\x9E", "kiris", ""}, // KİRİŞ
        {"Mg [tcm]", "mg", "tcm"},
        {"Mg (kN\xC2\xB7m)", "mg", "kN\xC2\xB7m"},
        {"\tbw\t", "bw", ""},
    };
    for (const auto &row : rows) {
        std::string unit;
        EXPECT_EQ(kesit::FoldedName(row.field, &unit), row.name) << row.field;
        EXPECT_EQ(unit, row.unit) << row.field;
    }
}

TEST(ColumnHeader, UnitsConvertToTheProgramsUnits) {
    kesit::HeaderLayout layout;
    std::string error;
    std::vector<std::string> fields;
    kesit::SplitCsvLine("Fcd (N/mm\xC2\xB2);Fyd (KGF/CM2);Cover [mm];Bw (m);D (cm);"
                        "Mg (t\xC2\xB7m);Mq (kN*m);Me (TCM)",
                        ';', fields);
    ASSERT_TRUE(kesit::ReadHeader(fields, layout, error)) << error;
    EXPECT_TRUE(layout.converts);
    const auto &c = layout.conversions;
    EXPECT_EQ(c[0].divide, 0.0980665); // MPa
    EXPECT_TRUE(c[1].IsIdentity());
    EXPECT_EQ(c[2].divide, 10);    // mm
    EXPECT_EQ(c[3].multiply, 100); // m
    EXPECT_TRUE(c[4].IsIdentity());
    EXPECT_EQ(c[7].multiply, 100); // t*m
    EXPECT_EQ(c[8].multiply, 100); // kN*m = 100 / 9.80665 t*cm
    EXPECT_EQ(c[8].divide, 9.80665);
    EXPECT_TRUE(c[9].IsIdentity());
    EXPECT_EQ(layout.column[5], -1); // Bt, Dt and Mw may be missing
    EXPECT_EQ(layout.column[10], -1);
}

// Columns of one kind (strengths, the section's lengths, moments, shears)
// all carry a unit other than the program's, or none: a column left bare
// beside kN·m ones would be read in t·cm. A column in the program's own
// unit (t, kg/cm2) reads the same either way, and a span (ln) is written in
// metres beside centimetres. One column names the beam; a row number
// beside it is a note.
TEST(ColumnHeader, OneKindOneWayOfUnitsAndOneNameColumn) {
    const std::string sizes = "Fcd;Fyd;Cover;Bw;D;";
    struct Row {
        std::string header;
        std::string error; // empty: read, with its name column
        int nameColumn;
    } rows[] = {
        {"Kiri\xC5\x9F;" + sizes + "Mg (kNm);Mq (kNm);Me",
         "column Me has no unit, while Mg and Mq are in kNm; give every moment column its unit, "
         "or none",
         -1},
        {"Kiri\xC5\x9F;Fcd (MPa);Fyd;Cover;Bw;D;Mg;Mq",
         "column Fyd has no unit, while Fcd is in MPa; give every strength column its unit, or "
         "none",
         -1},
        {"Kiri\xC5\x9F;Fcd;Fyd;Cover;Bw (mm);D (m);Mg;Mq",
         "column Cover has no unit, while Bw and D are in mm and m; give every length column its "
         "unit, or none",
         -1},
        {"Kiri\xC5\x9F;" + sizes + "Mg;Mq;Vg;Vq (kN)",
         "column Vg has no unit, while Vq is in kN; give every shear column its unit, or none", -1},
        {"Kiri\xC5\x9F;" + sizes + "Mg;Mq;Vg;Vq;Vdy (kN)",
         "column Vg has no unit, while Vdy is in kN; give every shear column its unit, or none",
         -1},
        {"Kiri\xC5\x9F;" + sizes + "Mg;Mq;Vg;Vq;Ve (t)", "", 0},
        {"Kiri\xC5\x9F;Fcd (MPa);Fyd (kg/cm2);Cover;Bw;D;Mg;Mq;ln (m)", "", 0},
        {"No;Kiri\xC5\x9F Ad\xC4\xB1;" + sizes + "Mg;Mq", "", 1},
        {"S\xC4\xB1ra No;Kiri\xC5\x9F;" + sizes + "Mg;Mq", "", 1},
        {"Kiri\xC5\x9F;S\xC4\xB1ra;" + sizes + "Mg;Mq", "", 0},
        {"No;" + sizes + "Mg;Mq", "", 0},
        {"Kiri\xC5\x9F;Aks;" + sizes + "Mg;Mq",
         "columns Kiri\xC5\x9F and Aks both name the beam; keep one (a row number, No, "
         "S\xC4\xB1ra or S\xC4\xB1ra No, may stand beside it)",
         -1},
    };
    for (const Row &row : rows) {
        std::vector<std::string> fields;
        kesit::SplitCsvLine(row.header, ';', fields);
        kesit::HeaderLayout layout;
        std::string error;
        const bool read = kesit::ReadHeader(fields, layout, error);
        EXPECT_EQ(read, row.error.empty()) << row.header << ": " << error;
        EXPECT_EQ(error, row.error) << row.header;
        if (read) {
            EXPECT_EQ(layout.nameColumn, row.nameColumn) << row.header;
        }
    }
}

TEST(ColumnHeader, HeaderOrNot) {
    EXPECT_EQ(kesit::DelimiterOf("Kiri\xC5\x9F\tFcd\tFyd", 0), '\t');
    EXPECT_EQ(kesit::DelimiterOf("\"Aks\",Mg,Mq", 0), ',');
    EXPECT_EQ(kesit::DelimiterOf("Fcd;Fyd", ','), ','); // forced
    const struct {
        const char *line;
        kesit::HeaderFit fit;
    } rows[] = {
        {"Kiri\xC5\x9F;Fcd;Fyd;Cover;Bw;D;Mg;Mq", kesit::HeaderFit::Header},
        // The aliases engineers write: b and h for Bw and D.
        {"Kiri\xC5\x9F Ad\xC4\xB1;fcd;fyd;pas;b;h;mg;mq", kesit::HeaderFit::Header},
        {"Fcd;Fyd;Mg", kesit::HeaderFit::NamesSome},
        {"Proje: Okul binas\xC4\xB1 A blok", kesit::HeaderFit::NamesNothing},
        {"130;3650;3;30;60;0;0;1500;800;0;0", kesit::HeaderFit::NamesNothing},
    };
    for (const auto &row : rows) {
        std::vector<std::string> fields;
        kesit::SplitCsvLine(row.line, ';', fields);
        EXPECT_EQ(kesit::FitAsHeader(fields), row.fit) << row.line;
    }
}

TEST(ColumnHeader, AliasesUnitsAndResultColumns) {
    // "Kiriş No", b, h, bf, hf; moments in t.m and kN.m, strengths in
    // tf/cm2; the program's own result columns are not data.
    std::vector<std::string> fields;
    kesit::SplitCsvLine("Kiri\xC5\x9F No;Fcd (tf/cm2);Fyd (kgf/cm\xC2\xB2);Cover;b;h;bf;hf;"
                        "Mg (t.m);Mq (kN.m);Me (tf\xC2\xB7m);Ast (cm2);status",
                        ';', fields);
    kesit::HeaderLayout layout;
    std::string error;
    ASSERT_TRUE(kesit::ReadHeader(fields, layout, error)) << error;
    EXPECT_EQ(layout.nameColumn, 0);
    EXPECT_EQ(layout.column[3], 4);                   // b
    EXPECT_EQ(layout.column[4], 5);                   // h
    EXPECT_EQ(layout.column[5], 6);                   // bf
    EXPECT_EQ(layout.column[6], 7);                   // hf
    EXPECT_EQ(layout.conversions[0].multiply, 1000);  // 1 t/cm2 = 1000 kg/cm2
    EXPECT_EQ(layout.conversions[7].multiply, 100);   // t.m
    EXPECT_EQ(layout.conversions[8].divide, 9.80665); // kN.m
    EXPECT_EQ(layout.conversions[9].multiply, 100);   // tf.m
    // Result heads that are not the program's block (Asb and message
    // missing) are the table's own columns, kept as notes.
    EXPECT_EQ(layout.resultColumn[0], -1);
    EXPECT_EQ(layout.resultColumn[2], -1);
    // A block as the program writes it (with the detail and stirrups),
    // right of the data, is its own.
    const std::vector<std::string> data = fields;
    fields.insert(fields.end(),
                  {"Ast (cm2)", "Asb (cm2)", "status", "message", "bottom (cm2)", "top (cm2)",
                   "bottom bars", "top bars", "stirrups", "utilisation", "check", "warnings"});
    ASSERT_TRUE(kesit::ReadHeader(fields, layout, error)) << error;
    for (std::size_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(layout.resultColumn[k], static_cast<int>(13 + k)) << k;
    using R = kesit::ResultColumn;
    EXPECT_EQ(layout.resultColumn[static_cast<std::size_t>(R::Ve)], -1);
    EXPECT_EQ(layout.resultColumn[static_cast<std::size_t>(R::Warnings)], 24);
    // Not a block the program writes: part of one, or one with a head of
    // the table's own right of it. Every head is then the table's.
    const std::vector<std::vector<std::string>> notBlocks = {
        {"Ast (cm2)", "Asb (cm2)", "status"},
        {"Ast (cm2)", "Asb (cm2)", "status", "message", "Ve (t)"},
        {"Ast (cm2)", "Asb (cm2)", "status", "message", "Not"},
        {"Asb (cm2)", "Ast (cm2)", "status", "message"},
        {"Ast (cm2)", "Asb (cm2)", "status", "message", "stirrups", "check", "warnings"},
    };
    for (const auto &heads : notBlocks) {
        fields = data;
        fields.insert(fields.end(), heads.begin(), heads.end());
        ASSERT_TRUE(kesit::ReadHeader(fields, layout, error)) << error;
        for (int at : layout.resultColumn)
            EXPECT_EQ(at, -1) << heads.size();
    }
    // After the plain block, a user's Ve (t) is the earthquake's shear.
    EXPECT_EQ(layout.checkColumn[2], -1);
    fields = data;
    fields.insert(fields.end(), {"Ast (cm2)", "Asb (cm2)", "status", "message", "Ve (t)"});
    ASSERT_TRUE(kesit::ReadHeader(fields, layout, error)) << error;
    EXPECT_EQ(layout.checkColumn[2], 17); // Ve, the shear check's third input
}

} // namespace

// The command line of both programs, from the one table of options.
namespace {

struct Parsed {
    bool ok;
    kesit::CommandLine line;
    std::string problem;
};

Parsed Parse(std::vector<std::string_view> arguments, const std::vector<kesit::Option> &accepted) {
    Parsed p;
    p.ok = kesit::ParseCommandLine(arguments, accepted, p.line, p.problem);
    return p;
}

const std::vector<kesit::Option> kCalc = {kesit::Option::Format, kesit::Option::Detail,
                                          kesit::Option::Diameters, kesit::Option::Help};
const std::vector<kesit::Option> kReport = {kesit::Option::SheetOutput, kesit::Option::Diameters,
                                            kesit::Option::Help};

} // namespace

TEST(CommandLine, OptionsComeBeforeTheNumbers) {
    Parsed p = Parse(
        {"kesit-calc", "--format", "json", "--detail", "--diameters=16,12", "130", "3650", "-3"},
        kCalc);
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_EQ(p.line.run.format, kesit::OutputFormat::Json);
    EXPECT_TRUE(p.line.run.detail);
    EXPECT_EQ(p.line.run.detailing.diameters, (std::vector<int>{12, 16}));
    // The first number ends the options, so a negative one after it is a number.
    EXPECT_EQ(p.line.operands, (std::vector<std::string_view>{"130", "3650", "-3"}));

    p = Parse({"kesit-calc", "--", "-130", "--detail"}, kCalc);
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_EQ(p.line.operands, (std::vector<std::string_view>{"-130", "--detail"}));
    EXPECT_FALSE(p.line.run.detail);

    p = Parse({"kesit-report", "-osheet.pdf", "--diameters", "20"}, kReport);
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_EQ(p.line.output, "sheet.pdf");
    p = Parse({"kesit-report", "-o", "b.pdf"}, kReport);
    EXPECT_EQ(p.line.output, "b.pdf");

    // --help answers at once, whatever follows.
    p = Parse({"kesit-calc", "-h", "--no-such-option"}, kCalc);
    EXPECT_TRUE(p.ok && p.line.help);
}

TEST(CommandLine, ProblemsNameTheOptionAsTyped) {
    const struct {
        std::vector<std::string_view> arguments;
        const std::vector<kesit::Option> &accepted;
        const char *problem;
    } rows[] = {
        {{"kesit-calc", "-130", "3650"},
         kCalc,
         "unknown option '-130'; put -- before a negative first number"},
        {{"kesit-calc", "--no-such-option"}, kCalc, "unknown option '--no-such-option'"},
        {{"kesit-calc", "-o", "x.pdf"}, kCalc, "unknown option '-o'"},
        {{"kesit-report", "--format", "json"}, kReport, "unknown option '--format'"},
        {{"kesit-calc", "--format"}, kCalc, "option '--format' needs a value"},
        {{"kesit-calc", "--detail=yes"}, kCalc, "option '--detail' takes no value"},
        {{"kesit-calc", "--format", "xml"}, kCalc, "unknown format 'xml' (plain, json or csv)"},
        {{"kesit-calc", "--diameters", "1.2"},
         kCalc,
         "bar diameter '1.2' is not a whole number of mm from 6 to 50"},
        {{"kesit-report", "-o"}, kReport, "option '-o' needs a value"},
    };
    for (const auto &row : rows) {
        const Parsed p = Parse(row.arguments, row.accepted);
        EXPECT_FALSE(p.ok) << row.problem;
        EXPECT_EQ(p.problem, row.problem);
    }
}

TEST(CommandLine, HelpListsEachAcceptedOptionWithin79Columns) {
    const std::string help = kesit::OptionsHelp(kReport);
    EXPECT_NE(help.find("  -o, --output FILE   the PDF to write"), std::string::npos) << help;
    EXPECT_NE(help.find("  --diameters LIST    bar diameters"), std::string::npos) << help;
    EXPECT_EQ(help.find("--format"), std::string::npos) << help;
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// Numbers in spreadsheet cells, read strictly: each row a cell's text, the
// file's decimal mark, and what it is.
TEST(SpreadsheetNumber, ReadOneWayOrRefused) {
    using kesit::DecimalMark;
    const DecimalMark comma = DecimalMark::Comma, period = DecimalMark::Period,
                      either = DecimalMark::Either;
    const struct {
        const char *text;
        DecimalMark mark;
        bool number;
        double value;
        bool periodsGroup = false; // a cell before it grouped thousands with periods
    } rows[] = {
        // A file of decimal commas (separated by ';'): a period between
        // groups of three separates thousands, where the cell shows it
        // (with a decimal comma, or several periods) or a cell before it
        // did; one period before three digits alone could be either.
        {"-1.175", comma, true, -1175, true},
        {"-1.175", comma, false, 0}, // -1175 or -1,175
        {"69.250", comma, false, 0}, // 69250 or 69,25
        {"69.250", comma, true, 69250, true},
        {"1.234,56", comma, true, 1234.56},
        {"1.175.000", comma, true, 1175000},
        {"1500,0", comma, true, 1500},
        {"2,5", comma, true, 2.5},
        {",5", comma, true, 0.5},
        {"1,5E+03", comma, true, 1500},
        {" 12 ", comma, true, 12},
        // ... and a period that cannot separate thousands is refused: one
        // decimal mark for the whole file, even after a cell grouped.
        {"0.125", comma, false, 0},
        {"3.5", comma, false, 0},
        {"69.25", comma, false, 0},
        {"69.25", comma, false, 0, true},
        {"12.3456", comma, false, 0},
        {"1.5E+03", comma, false, 0},
        {"1.23,5", comma, false, 0},
        {"1,2,3", comma, false, 0},
        // A file of decimal points (separated by ','), the other way round.
        {"1,175", period, true, 1175},
        {"1,234.56", period, true, 1234.56},
        {"1.175", period, true, 1.175},
        {"1.234,56", period, false, 0},
        // A tab-separated paste: whichever a cell shows unambiguously.
        {"1.234,56", either, true, 1234.56},
        {"1,234.56", either, true, 1234.56},
        {"2,5", either, true, 2.5},
        {"12.3456", either, true, 12.3456},
        {"1.175", either, false, 0}, // 1175 or 1.175
        {"1,175", either, false, 0},
        {"1.175.000", either, true, 1175000},
        // Typos are refused, never read as the digits before them.
        {"15OO", comma, false, 0},
        {"13O", comma, false, 0},
        {"2,5cm", comma, false, 0},
        {"1.5x", comma, false, 0},
        {"1e", comma, false, 0},
        {"--3", comma, false, 0},
        {"1 234", comma, false, 0},
        {"1e400", comma, false, 0}, // beyond the range of numbers
        {"1e-400", comma, true, 0}, // below it: 0
        {"0,5e400", comma, false, 0},
        // The edges of a plain cell: a bare mark, a trailing one, a sign.
        {",", comma, false, 0},
        {"-", comma, false, 0},
        {"1,", comma, true, 1},
        {"+7", comma, true, 7},
        {"-,5", comma, true, -0.5},
        {"7,5", period, true, 7.5}, // a lone comma that cannot separate thousands
    };
    for (const auto &row : rows) {
        const kesit::NumberReading reading =
            kesit::ReadSpreadsheetNumber(row.text, row.mark, row.periodsGroup);
        EXPECT_EQ(reading.kind == kesit::NumberReading::Number, row.number) << row.text;
        if (row.number) {
            EXPECT_EQ(reading.value, row.value) << row.text;
        } else {
            EXPECT_FALSE(reading.problem.empty()) << row.text;
        }
    }
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("  ", comma).kind, kesit::NumberReading::Empty);
    // A NUL byte is no decimal mark, with any mark.
    for (DecimalMark mark : {comma, period, either})
        EXPECT_EQ(kesit::ReadSpreadsheetNumber(std::string("12\0", 3), mark).kind,
                  kesit::NumberReading::NotANumber);
    // Digits beyond what a double holds: refused above the range, 0 below.
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("1" + std::string(400, '0'), comma).kind,
              kesit::NumberReading::NotANumber);
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("0," + std::string(400, '0') + "1", comma).value, 0);
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("1.175", either).problem,
              "could be 1175 or 1.175; give the file's decimal mark with --decimal-mark");
    // The reason as a code: what a caller decides on, never the words.
    const struct {
        const char *text;
        kesit::NumberReading::Problem reason;
    } reasons[] = {
        {"1.175", kesit::NumberReading::Ambiguous}, {"1,175", kesit::NumberReading::Ambiguous},
        {"abc", kesit::NumberReading::Unreadable},  {"1e999", kesit::NumberReading::OutOfRange},
        {"3.5", kesit::NumberReading::NoProblem},
    };
    for (const auto &row : reasons)
        EXPECT_EQ(kesit::ReadSpreadsheetNumber(row.text, either).reason, row.reason) << row.text;
    // In a file of decimal commas: a period that cannot group, one that
    // could either way, and a cell that shows the periods grouping (which
    // the reader keeps for the cells after it).
    const struct {
        const char *text;
        kesit::NumberReading::Problem reason;
        bool grouped;
    } commaFile[] = {
        {"69.25", kesit::NumberReading::PointInCommaFile, false},
        {"0.125", kesit::NumberReading::PointInCommaFile, false},
        {"69.250", kesit::NumberReading::Ambiguous, false},
        {"1.234,50", kesit::NumberReading::NoProblem, true},
        {"1.175.000", kesit::NumberReading::NoProblem, true},
        {"69,25", kesit::NumberReading::NoProblem, false},
    };
    for (const auto &row : commaFile) {
        const kesit::NumberReading reading = kesit::ReadSpreadsheetNumber(row.text, comma);
        EXPECT_EQ(reading.reason, row.reason) << row.text;
        EXPECT_EQ(reading.grouped, row.grouped) << row.text;
    }
    // Both readings said, in the file's own decimal comma.
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("69.25", comma).problem,
              "has a decimal point in a file read with decimal commas: 69,25 with the point "
              "for a comma, or 6925 with it a thousands separator out of place; write 69,25, or "
              "give --decimal-mark . where every number of the file has a point");
    EXPECT_EQ(kesit::ReadSpreadsheetNumber("69.250", comma).problem,
              "could be 69250 or 69,250: the file is read with decimal commas, and no cell of it "
              "before this one groups thousands with a period (1.234,50); write 69250 or "
              "69,250");
}

// A text table read record by record: quoted fields over several lines (a
// record is numbered by its first line), and UTF-16 text read as UTF-8.
namespace {

std::string Utf16(const std::u16string &text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

struct ReadRecord {
    kesit::RecordKind kind;
    std::uint64_t line;
    std::string first; // the first field
};

std::vector<ReadRecord> ReadAll(std::string bytes) {
    kesit::InputSource source;
    std::string error;
    EXPECT_TRUE(kesit::InputFromBytes(std::move(bytes), source, error)) << error;
    kesit::SectionReader reader(source, kesit::ReaderOptions());
    std::vector<ReadRecord> records;
    kesit::InputRecord record;
    while (reader.Next(record))
        records.push_back(
            {record.kind, record.line, record.fields.empty() ? "" : record.fields[0]});
    return records;
}

} // namespace

TEST(SectionReader, RecordsOverLinesAndUtf16) {
    using Kind = kesit::RecordKind;
    const std::string head = "Kiri\xC5\x9F;Fcd;Fyd;Cover;Bw;D;Mg;Mq\n";
    const std::string beam = ";130;3650;3;30;60;1500;800\n";
    std::u16string wide = u"Kiri\u015F;Fcd;Fyd;Cover;Bw;D;Mg;Mq\r\nK\U0001D7D9";
    wide += char16_t(0xD800); // a lone surrogate
    wide += u";130;3650;3;30;60;1500;800\r\n";
    const struct {
        const char *name;
        std::string bytes;
        std::vector<ReadRecord> records;
    } cases[] = {
        {"line_break_in_a_name",
         head + "\"K\n1\"" + beam + "K2" + beam,
         {{Kind::Header, 1, "Kiri\xC5\x9F"}, {Kind::Section, 2, "K\n1"}, {Kind::Section, 4, "K2"}}},
        {"crlf_and_a_doubled_quote_at_the_break",
         head + "\"K \"\"\r\n1\"" + beam + "K2" + beam,
         {{Kind::Header, 1, "Kiri\xC5\x9F"},
          {Kind::Section, 2, "K \"\r\n1"},
          {Kind::Section, 4, "K2"}}},
        {"quote_never_closed",
         head + "K1" + beam + "\"K2" + beam + "K3" + beam,
         {{Kind::Header, 1, "Kiri\xC5\x9F"},
          {Kind::Section, 2, "K1"},
          {Kind::Malformed, 3, "K2;130;3650;3;30;60;1500;800\nK3;130;3650;3;30;60;1500;800"}}},
        {"utf16_little_endian",
         Utf16(wide, true),
         {{Kind::Header, 1, "Kiri\xC5\x9F"}, {Kind::Section, 2, "K\xF0\x9D\x9F\x99\xEF\xBF\xBD"}}},
        {"utf16_big_endian",
         Utf16(wide, false),
         {{Kind::Header, 1, "Kiri\xC5\x9F"}, {Kind::Section, 2, "K\xF0\x9D\x9F\x99\xEF\xBF\xBD"}}},
    };
    for (const auto &c : cases) {
        const std::vector<ReadRecord> got = ReadAll(c.bytes);
        ASSERT_EQ(got.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.records[i].kind) << c.name << " record " << i;
            EXPECT_EQ(got[i].line, c.records[i].line) << c.name << " record " << i;
            EXPECT_EQ(got[i].first, c.records[i].first) << c.name << " record " << i;
        }
    }
}

// A support's moments under each sign convention: under magnitudes (the
// default) a negative Mg or Mq at a support, said by the row or by the
// option, makes the row malformed, naming the line, each negative column
// with its text and the magnitude to give; nothing else is refused.
TEST(SectionReader, RefusesASupportsSignedMomentsUnderMagnitudes) {
    const std::string refusal = ": support moments are magnitudes of the hogging moment; give ";
    const struct {
        const char *name;
        const char *input; // a table's header and one row, or a line
        kesit::Location option;
        kesit::MomentSigns signs;
        const char *error; // empty: read as a section
    } rows[] = {
        {"table support, both negative",
         "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq\nK1;mesnet;250;3650;4;30;60;-72,9;-19,44\n",
         kesit::Location::Span, kesit::MomentSigns::Magnitudes,
         "error: line 2 (K1): Mg -72,9 and Mq -19,44 at a support"},
        {"table support, Mq alone",
         "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq\nK1;Sağ mesnet;250;3650;4;30;60;72,9; -19,44 \n",
         kesit::Location::Span, kesit::MomentSigns::Magnitudes,
         "error: line 2 (K1): Mq -19,44 at a support"},
        {"table row at a span under --location support",
         "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq\nK1;açıklık;250;3650;4;30;60;-72,9;-19,44\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes, ""},
        {"table row without a location under --location support",
         "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq\nK1;;250;3650;4;30;60;-72,5;10\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes,
         "error: line 2 (K1): Mg -72,5 at a support"},
        {"table support under analysis",
         "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq\nK1;mesnet;250;3650;4;30;60;-72,9;-19,44\n",
         kesit::Location::Span, kesit::MomentSigns::Analysis, ""},
        {"line under --location support", "250;3650;4;30;60;0;0;-1000;500;0;0\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes,
         "error: line 1: Mg -1000 at a support"},
        {"line with a comma under --location support", "250;3650;4;30;60;0;0;1000;-0,5;0;0\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes,
         "error: line 1: Mq -0,5 at a support"},
        {"line at a span", "250;3650;4;30;60;0;0;-1000;-500;0;0\n", kesit::Location::Span,
         kesit::MomentSigns::Magnitudes, ""},
        {"negative Me and Mw at a support", "250;3650;4;30;60;0;0;1000;500;-900;-100\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes, ""},
        {"a zero written -0 at a support", "250;3650;4;30;60;0;0;1000;-0;0;0\n",
         kesit::Location::Support, kesit::MomentSigns::Magnitudes, ""},
    };
    const std::string gives[] = {"72,9 and 19,44", "19,44", "", "72,5", "",
                                 "1000",           "0,5",   "", "",     ""};
    std::size_t i = 0;
    for (const auto &row : rows) {
        kesit::InputSource source;
        std::string error;
        ASSERT_TRUE(kesit::InputFromBytes(row.input, source, error)) << error;
        kesit::RunOptions run;
        run.location = row.option;
        run.momentSigns = row.signs;
        kesit::SectionReader reader(source, kesit::ReaderOptionsOf(run));
        kesit::InputRecord record;
        while (reader.Next(record) && record.kind == kesit::RecordKind::Header) {
        }
        if (*row.error) {
            EXPECT_EQ(record.kind, kesit::RecordKind::Malformed) << row.name;
            EXPECT_EQ(record.error,
                      std::string(row.error) + refusal + gives[i] + ", or --moment-signs analysis")
                << row.name;
        } else {
            EXPECT_EQ(record.kind, kesit::RecordKind::Section) << row.name << ": " << record.error;
        }
        ++i;
    }
}

// Under analysis the evaluation takes a support's -Mg and -Mq and |Me|,
// |Mw| everywhere, once; a span's Mg and Mq as given. By hand: a support of
// Mg -1000, Mq -500 designs as Mg 1000, Mq 500; Me -900 as 900.
TEST(Evaluation, TakesTheMomentsAsTheDesignDoesUnderAnalysis) {
    const struct {
        const char *name;
        kesit::Location location;
        double given[4];    // Mg Mq Me Mw as given
        double designed[4]; // as the design takes them
    } rows[] = {
        {"support", kesit::Location::Support, {-1000, -500, -900, -100}, {1000, 500, 900, 100}},
        {"support sagging", kesit::Location::Support, {1000, 0, 900, 0}, {-1000, 0, 900, 0}},
        {"span", kesit::Location::Span, {-1000, -500, -900, -100}, {-1000, -500, 900, 100}},
    };
    for (const auto &row : rows) {
        double values[kesit::kFieldCount] = {250, 3650, 4, 30, 60, 0, 0};
        double magnitudes[kesit::kFieldCount] = {250, 3650, 4, 30, 60, 0, 0};
        for (std::size_t m = 0; m < 4; ++m) {
            values[kesit::kMgField + m] = row.given[m];
            magnitudes[kesit::kMgField + m] = row.designed[m];
        }
        const kesit::DetailOptions detail;
        kesit::EvaluationOptions analysis;
        analysis.location = row.location;
        analysis.momentSigns = kesit::MomentSigns::Analysis;
        analysis.detail = &detail;
        kesit::EvaluationOptions plain = analysis;
        plain.momentSigns = kesit::MomentSigns::Magnitudes;
        const kesit::SectionResult a = kesit::EvaluateValues(values, analysis);
        const kesit::SectionResult b = kesit::EvaluateValues(magnitudes, plain);
        EXPECT_EQ(a.inputs.Mg, row.designed[0]) << row.name;
        EXPECT_EQ(a.inputs.Mq, row.designed[1]) << row.name;
        EXPECT_EQ(a.inputs.Me, row.designed[2]) << row.name;
        EXPECT_EQ(a.inputs.Mw, row.designed[3]) << row.name;
        if (row.designed[1] == 0) {
            EXPECT_FALSE(std::signbit(a.inputs.Mq)) << row.name << ": a zero stays +0";
        }
        EXPECT_EQ(a.status, b.status) << row.name;
        EXPECT_EQ(a.Ast, b.Ast) << row.name;
        EXPECT_EQ(a.Asb, b.Asb) << row.name;
        EXPECT_EQ(a.warnings.List(), b.warnings.List()) << row.name;
    }
}
