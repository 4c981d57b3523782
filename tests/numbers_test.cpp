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
