// Field texts to values and results to texts, as the window shows them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calc_fault.h"
#include "calc/field_text.h"

namespace {

using kesit::CalcFault;
using kesit::FaultKind;
using kesit::FieldText;
using kesit::FormatResult;
using kesit::ReadFieldValue;

struct ReadCase {
    std::string text;
    double value;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

// A test name that says what is read or shown: "12.5" gives "12p5", "-3a"
// "minus3a"; a long text gives its start and its length.
std::string Spelled(const std::string &text) {
    std::string name;
    for (char ch : text) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
        else if (ch == '.')
            name += 'p';
        else if (ch == '-')
            name += "minus";
        else if (ch == '+')
            name += "plus";
        else if (ch == ' ')
            name += "_space_";
        else if (ch == '\t')
            name += "_tab_";
        else if (ch == ',')
            name += "_comma_";
        else
            name += '_';
    }
    if (name.empty())
        return "empty";
    if (name.size() > 32)
        return name.substr(0, 12) + "_and_more_" + std::to_string(text.size()) + "_characters";
    return name;
}

std::string ReadCaseName(const ::testing::TestParamInfo<ReadCase> &info) {
    return "text_" + Spelled(info.param.text) + "_" + std::to_string(info.index);
}

class Reader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reader, ReadsTheValueAnEngineerTyped) {
    const ReadCase &c = GetParam();
    const double got = ReadFieldValue(c.text);
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
}

const std::string k150Digits = std::string(50, '1') + std::string(100, '2');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Reader, ::testing::Values(
    ReadCase{"12.5", 12.5}, ReadCase{"-3", -3}, ReadCase{"2e3", 2000}, ReadCase{"+7", 7},
    ReadCase{"", 0}, ReadCase{"-", 0}, ReadCase{"+", 0}, ReadCase{"   ", 0}, ReadCase{"abc", 0},
    ReadCase{".5", 0.5}, ReadCase{"5.", 5}, ReadCase{"2.5E-1", 0.25}, ReadCase{"1e+2", 100},
    // Early stops: the digits read so far, without scaling, exponent or sign.
    ReadCase{"12a", 12}, ReadCase{"1.5x", 15}, ReadCase{"-3a", 3}, ReadCase{"1.25e", 125},
    ReadCase{"1e5x", 1}, ReadCase{"1e+", 1}, ReadCase{"1 5", 1}, ReadCase{"7,5", 7},
    ReadCase{"1.2.3", 12}, ReadCase{"\t5", 0}, ReadCase{"5\t", 5},
    ReadCase{"  7.5  ", 7.5},
    // Correctly rounded scaling, not digit-by-digit arithmetic.
    ReadCase{"0.3", 0.3}, ReadCase{"0.1", 0.1}, ReadCase{"3650", 3650},
    ReadCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
    ReadCase{"12345678901234567", 12345678901234567.0},
    ReadCase{"0.30000000000000004", 0.30000000000000004},
    ReadCase{"123456789012345678901234567890", 123456789012345678901234567890.0},
    // Zero mantissa and underflow: no fault.
    ReadCase{"0e400", 0}, ReadCase{"-0", -0.0}, ReadCase{"1e-400", 0},
    ReadCase{"4.9e-324", 4.9e-324}, ReadCase{"1e-" + std::string(98, '9'), 0},
    // The first 100 characters only.
    ReadCase{k150Digits, std::stod(k150Digits.substr(0, 100))}), ReadCaseName);
// clang-format on

// Well-formed texts of up to 17 significant digits must give the double
// nearest the decimal value: compared with the C library's strtod, which
// rounds correctly, over texts spread across the whole range.
TEST(Reader, WellFormedTextsReadAsTheNearestDouble) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 17);
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 640) - 330);
        const double want = std::strtod(text.c_str(), nullptr);
        if (std::isinf(want))
            continue;
        ASSERT_EQ(ReadFieldValue(text), want) << '"' << text << '"';
    }
}

TEST(Reader, ValuesBeyondTheDoubleRangeOverflow) {
    // 98 exponent digits saturate instead of overflowing an integer.
    const std::vector<std::string> texts = {"1e400", "-1e400", "1.8e308",
                                            "1e" + std::string(98, '9')};
    for (const std::string &text : texts) {
        try {
            ReadFieldValue(text);
            ADD_FAILURE() << '"' << text << "\" read without a fault";
        } catch (const CalcFault &fault) {
            EXPECT_EQ(fault.kind(), FaultKind::Overflow) << text;
        }
    }
}

TEST(FieldText, ConvertsToTheTurkishCodePage) {
    // Turkish letters have their own byte; a check mark has none.
    EXPECT_EQ(FieldText("Pas Payı").text(), "Pas Pay\xFD");
    EXPECT_EQ(FieldText("ğş€").text(), "\xF0\xFE\x80");
    EXPECT_EQ(FieldText("1\xE2\x9C\x93"
                        "2")
                  .text(),
              "1?2");
    // Each byte of invalid UTF-8 is one "?".
    EXPECT_EQ(FieldText("1\xFF\xC3"
                        "2")
                  .text(),
              "1??2");
    EXPECT_EQ(FieldText("9\xE2\x82").text(), "9??");
}

TEST(FieldText, KeepsTheFirstHundredCharactersAfterConversion) {
    std::string turkish;
    for (int i = 0; i < 150; ++i)
        turkish += "ı"; // two bytes in UTF-8, one in the code page
    EXPECT_EQ(FieldText(turkish).text(), std::string(100, '\xFD'));
    EXPECT_EQ(FieldText(std::string(150, '7')).size(), 100u);
}

// Found by fuzzing: with the 100 characters written, iconv reported the
// refused sequence that followed instead of a full buffer, and one more "?"
// went past the end of the text.
TEST(FieldText, RefusedSequenceAfterAFullTextIsNotWritten) {
    for (const char *tail : {"\xFF", "\xC4\xA4", "\xE2\x9C\x93", "\xFF\xFF\xFF"}) {
        const FieldText text(std::string(100, '1') + tail + "23");
        EXPECT_EQ(text.text(), std::string(100, '1'));
    }
    const FieldText text(std::string(99, '1') + "\xFF\xFF");
    EXPECT_EQ(text.text(), std::string(99, '1') + "?");
}

TEST(FieldText, TrimsOnlySpaces) {
    EXPECT_EQ(TrimSpaces(FieldText("  7.5  ")).text(), "7.5");
    EXPECT_EQ(TrimSpaces(FieldText(" \t7 ")).text(), "\t7");
    EXPECT_EQ(TrimSpaces(FieldText("    ")).text(), "");
}

struct FormatCase {
    double value;
    std::string text;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.value; }

class Formatter : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatter, ShowsTwoDecimalsRightAligned) {
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().text) << GetParam().value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, Formatter, ::testing::Values(
    FormatCase{20.1781, "  20.18"}, FormatCase{0, "   0.00"}, FormatCase{1234.5, "1234.50"},
    FormatCase{12345.678, "12345.68"}, FormatCase{-0.001, "  -0.00"}, FormatCase{-12.5, " -12.50"},
    // Half up on the stored value's decimal expansion.
    FormatCase{2.675, "   2.67"}, FormatCase{0.125, "   0.13"}, FormatCase{1.005, "   1.00"},
    FormatCase{999.995, "1000.00"}, FormatCase{99999.999, "100000.00"},
    FormatCase{9.995, "   9.99"}, FormatCase{9.9951, "  10.00"}, FormatCase{-9.9951, " -10.00"},
    // 18 significant digits above 10: the digits beyond are zeros.
    FormatCase{1e20, "100000000000000000000.00"},
    FormatCase{123456789012345678901.0, "123456789012345684000.00"},
    // From 10^36 on, exponent notation.
    FormatCase{1e36, "1.00E+36"}, FormatCase{-1.5e40, "-1.50E+40"},
    FormatCase{9.996e99, "1.00E+100"}, FormatCase{9.99e35, "998999999999999954000000000000000000.00"}),
    [](const ::testing::TestParamInfo<FormatCase> &info) {
        std::ostringstream value;
        value << info.param.value;
        return "value_" + Spelled(value.str()) + "_" + std::to_string(info.index);
    });
// clang-format on

} // namespace
