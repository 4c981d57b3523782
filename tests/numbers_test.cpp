// Numbers as a page for a person writes them: Turkish typesetting (decimal
// comma, dots between thousands, the percent sign first) or decimal points
// with thin spaces, and a true minus sign.
#include <gtest/gtest.h>

#include <string>

#include "present/numbers.h"

namespace {

TEST(StyledNumbers, TurkishAndPointStyles) {
    const kesit::NumberStyle comma{','}, point{'.'};
    const struct {
        double value;
        int decimals; // -1: the shortest text, as an input is shown
        kesit::NumberStyle style;
        const char *text;
    } rows[] = {
        {3380, 2, comma, "3.380,00"},
        {1234567.891, 2, comma, "1.234.567,89"},
        {999.5, 1, comma, "999,5"},
        {-42.3, -1, comma, "\u221242,3"},
        {-431.33995809, 2, comma, "\u2212431,34"},
        {20, -1, comma, "20"},
        {0.0005, 4, comma, "0,0005"},
        {-1000, -1, comma, "\u22121.000"},
        {3380, 2, point, "3\u2009380.00"},
        {20.18, 2, point, "20.18"},
        {1e40, -1, comma, "1e+40"},
    };
    for (const auto &row : rows) {
        const std::string text = row.decimals < 0
                                     ? kesit::StyledValue(row.value, row.style)
                                     : kesit::StyledFixed(row.value, row.decimals, row.style);
        EXPECT_EQ(text, row.text) << row.value;
    }
    EXPECT_EQ(kesit::StyledPercent(1.18, 2, comma), "%1,18");
    EXPECT_EQ(kesit::StyledPercent(1.18, 2, point), "1.18 %");
    // The program's answer as the window rounds it, then styled.
    EXPECT_EQ(kesit::Styled(kesit::ResultText(20.1781), comma), "20,18");
}

} // namespace

// The suffix follows the last word read aloud: the decimals as a number of
// their own ("0,50" is sıfır virgül elli), the whole part when they are 0.
TEST(TurkishSuffix, ByTheLastPronouncedWord) {
    const struct {
        const char *number, *expected;
    } rows[] = {
        {"0,50", "0,50'si"},
        {"0,52", "0,52'si"},
        {"0,53", "0,53'\u00FC"},
        {"0,54", "0,54'\u00FC"},
        {"0,56", "0,56's\u0131"},
        {"0,59", "0,59'u"},
        {"0,60", "0,60'\u0131"},
        {"0,70", "0,70'i"},
        {"0,80", "0,80'i"},
        {"0,90", "0,90'\u0131"},
        {"0,10", "0,10'u"},
        {"0,30", "0,30'u"},
        {"0,40", "0,40'\u0131"},
        {"0,20", "0,20'si"},
        {"0,05", "0,05'i"},
        {"0,51", "0,51'i"},
        {"0,57", "0,57'si"},
        {"0,58", "0,58'i"},
        {"2,00", "2,00'si"},
        {"0,00", "0,00'\u0131"},
        {"100,00", "100,00'\u00FC"},
        {"1.000,00", "1.000,00'i"},
        {"\u221230,00", "\u221230,00'u"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(kesit::WithTurkishSuffix(row.number), row.expected) << row.number;
}

// A decimal point is a '.' between two digits: only those take the mark.
TEST(WithDecimalMark, OnlyPointsBetweenDigits) {
    const struct {
        const char *text, *comma;
    } rows[] = {
        {"Mu1 = 1.4 Mg + 1.6 Mq", "Mu1 = 1,4 Mg + 1,6 Mq"},
        {"12.07", "12,07"},
        {"-0.50", "-0,50"},
        {"1.5e+20", "1,5e+20"},
        {"5. and .5", "5. and .5"},
        {"d = D − pas payı.", "d = D − pas payı."},
        {"", ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(kesit::WithDecimalMark(row.text, ','), row.comma) << row.text;
        EXPECT_EQ(kesit::WithDecimalMark(row.text, '.'), row.text) << row.text;
    }
}
