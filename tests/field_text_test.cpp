// Field texts to values and results to texts, as the window shows them.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calc_fault.h"
#include "calc/code_page.h"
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

// The result text against the definition, worked here apart from the
// program: the value's exact decimal expansion (to_chars with enough
// digits is exact), rounded to nearest at 17 decimals below 10 and at 18
// significant digits from 10 up, then half up at the second decimal.
namespace {

// Adds one to the last digit of `digits` (a carry may lengthen it).
void Increment(std::string &digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
        digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[static_cast<std::size_t>(i)];
}

// Keeps the first `keep` digits of `digits`, rounding on the rest: to
// nearest (ties to even) or half up.
std::string Round(std::string digits, std::size_t keep, bool halfUp) {
    if (digits.size() <= keep)
        return digits + std::string(keep - digits.size(), '0');
    const std::string rest = digits.substr(keep);
    digits.resize(keep);
    bool up;
    if (halfUp) {
        up = rest[0] >= '5';
    } else {
        const bool moreThanHalf =
            rest[0] > '5' ||
            (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !moreThanHalf;
        up = moreThanHalf || (half && !digits.empty() && (digits.back() - '0') % 2 == 1);
    }
    if (up)
        Increment(digits);
    return digits;
}

std::string ByDefinition(double magnitude) {
    char text[2000];
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 1100).ptr;
    const std::string exact(text, end);
    const std::size_t point = exact.find('.');
    std::string whole = exact.substr(0, point);
    const std::string digits = whole + exact.substr(point + 1); // all digits, point after whole
    std::string expanded; // the expansion's digits, with `whole.size()` before the point
    std::size_t wholeDigits = whole.size();
    if (magnitude < 10) {
        expanded = Round(digits, wholeDigits + 17, false);
    } else {
        expanded = Round(digits, 18, false);
        if (expanded.size() > 18) // 99.99...9 rounded up to 100
            ++wholeDigits;
        expanded += std::string(
            wholeDigits + 2 > expanded.size() ? wholeDigits + 2 - expanded.size() : 0, '0');
    }
    std::string two = Round(expanded.substr(0, wholeDigits + 3), wholeDigits + 2, true);
    if (two.size() > wholeDigits + 2)
        ++wholeDigits;
    return two.substr(0, wholeDigits) + "." + two.substr(wholeDigits, 2);
}

} // namespace

TEST(Formatter, AgreesWithTheDefinitionOnAMillionValues) {
    // Random magnitudes across the fixed range, hundredths near ties, and
    // values a few units in the last place from ties, where a short cut
    // would first go wrong.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> exponent(-4, 8);
    std::uniform_int_distribution<std::uint64_t> hundredths(0, 2000000000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    int mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
        double value;
        if (i % 2 == 0) {
            value = std::pow(10.0, exponent(random));
        } else {
            const double tie = (static_cast<double>(hundredths(random)) + 0.5) / 100;
            value = tie;
            for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1)
                value = std::nextafter(value, k > 0 ? INFINITY : 0.0);
        }
        const std::string shown = kesit::FormatResult(value);
        const std::string expected = ByDefinition(value);
        if (shown.substr(shown.find_first_not_of(' ')) != expected && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << shown << " != " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

// The built-in Windows-1254 table against the C library's converter, which
// the program used before: every character of the Basic Multilingual Plane
// and beyond, and texts of random bytes.
namespace {

// Text in the code page as glibc's iconv makes it, with "?" for a
// character it refuses (the whole sequence) and for a byte that is not
// UTF-8 (that byte), and no more than 100 characters.
std::string ByIconv(const std::string &utf8) {
    iconv_t toCodePage = iconv_open("CP1254", "UTF-8");
    iconv_t toUtf32 = iconv_open("UTF-32LE", "UTF-8");
    std::string out;
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0 && out.size() < 100) {
        char buffer[8];
        char *next = in;
        std::size_t oneLeft = 0;
        // One character at a time, so that the 100-character bound is kept.
        char32_t code[1];
        char *codeOut = reinterpret_cast<char *>(code);
        std::size_t codeLeft = 4;
        std::size_t scanLeft = inLeft;
        iconv(toUtf32, &next, &scanLeft, &codeOut, &codeLeft);
        const std::size_t length =
            codeOut == reinterpret_cast<char *>(code) ? 0 : static_cast<std::size_t>(next - in);
        iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
        if (length == 0) {
            out += '?';
            ++in;
            --inLeft;
            continue;
        }
        char *charIn = in;
        oneLeft = length;
        char *bufferOut = buffer;
        std::size_t bufferLeft = sizeof buffer;
        if (iconv(toCodePage, &charIn, &oneLeft, &bufferOut, &bufferLeft) ==
            static_cast<std::size_t>(-1))
            out += '?';
        else
            out.append(buffer, static_cast<std::size_t>(bufferOut - buffer));
        iconv(toCodePage, nullptr, nullptr, nullptr, nullptr);
        in += length;
        inLeft -= length;
    }
    iconv_close(toCodePage);
    iconv_close(toUtf32);
    return out;
}

} // namespace

TEST(CodePage, TableAgreesWithTheCLibraryOnEveryCharacter) {
    int mismatches = 0;
    for (char32_t c = 1; c < 0x110000; c += c < 0x10000 ? 1 : 97) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        kesit::AppendUtf8(utf8, c);
        const std::string ours(kesit::FieldText(utf8).text());
        // The C library drops the tag characters without a word; the code
        // page cannot represent them, so they are "?".
        const bool tag = c >= 0xE0000 && c <= 0xE007F;
        if (ours != (tag ? std::string("?") : ByIconv(utf8)) && ++mismatches <= 5)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(mismatches, 0);
    // And back: each defined byte decodes as the C library decodes it.
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = kesit::Windows1254ToUtf8(one);
        if (kesit::kWindows1254Upper[byte - 0x80] == 0)
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << byte;
        else
            EXPECT_EQ(ByIconv(utf8), one) << byte;
    }
}

TEST(CodePage, TableAgreesWithTheCLibraryOnRandomBytes) {
    std::mt19937 random(1254);
    std::uniform_int_distribution<int> length(0, 140), byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char &ch : text)
            ch = static_cast<char>(i % 2 ? byte(random) : 0x80 + byte(random) % 0x48);
        ASSERT_EQ(std::string(kesit::FieldText(text).text()), ByIconv(text)) << i;
    }
}
