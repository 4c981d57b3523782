// Reading spreadsheet rows: RFC 4180 quoting line by line, header names
// folded as a Turkish engineer writes them, and units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "column_header.h"
#include "csv_line.h"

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
    ASSERT_TRUE(kesit::ReadHeader("Fcd (N/mm\xC2\xB2);Fyd (KGF/CM2);Cover [mm];Bw (m);D;"
                                  "Mg (t\xC2\xB7m);Mq (kN*m);Me (TCM)",
                                  ';', layout, error))
        << error;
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

TEST(ColumnHeader, HeaderOrNot) {
    char delimiter = 0;
    EXPECT_TRUE(kesit::LooksLikeHeader("Kiri\xC5\x9F\tFcd\tFyd", 0, delimiter));
    EXPECT_EQ(delimiter, '\t');
    EXPECT_TRUE(kesit::LooksLikeHeader("\"Aks\",Mg,Mq", 0, delimiter));
    EXPECT_EQ(delimiter, ',');
    EXPECT_FALSE(kesit::LooksLikeHeader("130;3650;3;30;60;0;0;1500;800;0;0", 0, delimiter));
    EXPECT_FALSE(kesit::LooksLikeHeader("Fcd;Fyd", ',', delimiter)); // one field "Fcd;Fyd"
}

} // namespace
