// kesit-calc's JSON writer: numbers exactly as std::to_chars writes them
// (the shortest text that reads back), strings escaped, structure parsed
// back by nlohmann-json.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "present/json_writer.h"
#include "present/section_output.h"

namespace {

// Gives the text JsonWriter appends for one number. The inner block destroys the writer before out
// is returned, so the text is read only once the writer is finished with it.
std::string Written(double value) {
    std::string out;
    {
        kesit::JsonWriter w(out);
        w.Number(value);
    }
    return out;
}

// The reference text for the number tests. The longest shortest form of a double has 24
// characters, as in -2.2250738585072014e-308, so 64 bytes cannot overflow and the error code needs
// no check. to_chars writes no terminator; its end pointer bounds the string.
std::string ToChars(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

TEST(JsonWriter, NumbersAreTheShortestRoundTripText) {
    // Several values sit where the layout flips: to_chars picks the shorter of fixed and
    // scientific, and fixed on a tie. So 99999 stays as it is but 1e5 becomes 1e+05, and 0.005
    // stays while 0.0005 becomes 5e-04.
    const double table[] = {0.0,
                            -0.0,
                            1,
                            -1,
                            130,
                            3650,
                            2300.1,
                            983.9,
                            -1600.5,
                            0.85,
                            99999.99,
                            99999,
                            1e5,
                            100000.5,
                            10000,
                            12345.67,
                            0.05,
                            0.005,
                            0.0005,
                            1e-7,
                            20.178134764923147,
                            1.5e40,
                            -7.1e37,
                            2.675,
                            0.125,
                            1e15,
                            123456789012.5,
                            0.1,
                            -0.85,
                            5e-324,
                            std::numeric_limits<double>::max()};
    for (double value : table)
        EXPECT_EQ(Written(value), ToChars(value)) << value;

    // Realistic field values (whole, one or two decimals, negative) and
    // doubles of every magnitude.
    std::mt19937_64 rng(20261215);
    std::uniform_int_distribution<long long> cents(-20000000, 20000000);
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        // A draw of 1234567 becomes 12345.67 when i is odd and 123456.7 when it is even.
        const double decimal = static_cast<double>(cents(rng)) / (i % 2 ? 100 : 10);
        ASSERT_EQ(Written(decimal), ToChars(decimal)) << decimal;
        // Drawing the exponent rather than the value spreads the numbers evenly over the decades
        // from 1e-12 to 1e12; a uniform draw of values would almost never give a small one.
        const double any = std::pow(10.0, exponent(rng)) * (i % 3 ? 1 : -1);
        ASSERT_EQ(Written(any), ToChars(any)) << any;
    }
}

TEST(JsonWriter, NonFiniteNumbersAreNull) {
    // JSON has no literal for infinity or NaN, while to_chars would write inf and nan, which a
    // parser rejects.
    EXPECT_EQ(Written(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(Written(std::nan("")), "null");
}

TEST(JsonWriter, StructureAndEscapesParseBack) {
    // Text already in the string must survive: the writer appends, and the 7 characters are cut
    // off again before parsing.
    std::string out = "prefix:";
    {
        kesit::JsonWriter w(out);
        w.StartObject();
        w.Key("text");
        w.String("quote \" backslash \\ tab \t newline \n bell \x07 Kiri\xC5\x9F");
        w.Key("list");
        w.StartArray();
        w.Integer(-3);
        w.Bool(true);
        w.Null();
        // Empty containers as elements check the commas around them; with -3, true and null they
        // make the list's five.
        w.StartObject();
        w.EndObject();
        w.StartArray();
        w.EndArray();
        w.EndArray();
        w.Key("n");
        w.Number(2.5);
        w.EndObject();
    }
    ASSERT_EQ(out.rfind("prefix:", 0), 0u);
    const auto parsed = nlohmann::json::parse(out.substr(7));
    EXPECT_EQ(parsed["text"], "quote \" backslash \\ tab \t newline \n bell \x07 Kiri\xC5\x9F");
    EXPECT_EQ(parsed["list"].size(), 5u);
    EXPECT_EQ(parsed["list"][0], -3);
    EXPECT_EQ(parsed["n"], 2.5);
}

TEST(JsonWriter, InvalidUtf8FromOutsideIsReplaced) {
    // A lone continuation byte, a truncated sequence, an overlong "/" and a
    // surrogate: each byte that is no UTF-8 becomes U+FFFD.
    EXPECT_EQ(kesit::ValidUtf8("a\x80"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(kesit::ValidUtf8("\xC5"), "\xEF\xBF\xBD");
    EXPECT_EQ(kesit::ValidUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // These bytes would decode to U+D800; all three are replaced singly, not as one sequence.
    EXPECT_EQ(kesit::ValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // Valid sequences of two, three and four bytes pass unchanged.
    EXPECT_EQ(kesit::ValidUtf8("Kiri\xC5\x9F \xE2\x82\xAC \xF0\x9F\x8F\x97"),
              "Kiri\xC5\x9F \xE2\x82\xAC \xF0\x9F\x8F\x97");
}

} // namespace
