// The portable number seam, and the program's own shortest text, against the
// standard library's, on this build where both exist: the text of millions
// of doubles (random bit patterns, ties, powers of two, integers around 2^53
// and up to 1e23, subnormals) in the shortest, fixed and scientific forms, and the reading of texts
// back (long ones, out of range, malformed). Any difference is a byte the WebAssembly or another
// build would write differently.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/number_text.h"

namespace {

std::string Standard(double value, int form, int precision) {
    char buffer[512];
    std::to_chars_result r;
    if (form == 0)
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value,
                          form == 1 ? std::chars_format::fixed : std::chars_format::scientific,
                          precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : "<error>";
}

// The program's own shortest text, which takes a short way for most values.
std::string Program(double value) {
    char buffer[512];
    const std::to_chars_result r = kesit::ToChars(buffer, buffer + sizeof buffer, value);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : "<error>";
}

std::string Portable(double value, int form, int precision) {
    char buffer[512];
    std::to_chars_result r;
    if (form == 0)
        r = kesit::portable::ToChars(buffer, buffer + sizeof buffer, value);
    else
        r = kesit::portable::ToChars(
            buffer, buffer + sizeof buffer, value,
            form == 1 ? std::chars_format::fixed : std::chars_format::scientific, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : "<error>";
}

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The doubles to write: each kind the program meets and the edges of the
// layouts.
std::vector<double> Values() {
    std::vector<double> values;
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 1000000; ++i)
        values.push_back(FromBits(random())); // every exponent, NaNs and infinities too
    std::uniform_real_distribution<double> moderate(-1e5, 1e5);
    for (int i = 0; i < 400000; ++i)
        values.push_back(moderate(random));
    for (int i = 0; i < 200000; ++i) // two and three decimals: ties of the fixed forms
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000) /
            (i % 2 ? 1000 : 200));
    for (int i = 0; i < 200000; ++i) // one and two decimals below 1e5 and beyond it
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 40000000) - 20000000) /
            (i % 2 ? 100 : 10));
    for (int e = -1074; e <= 1023; ++e)
        for (double m : {1.0, 1.5, 1.75})
            values.push_back(std::ldexp(m, e));
    for (std::int64_t k = -2000; k <= 2000; ++k)
        values.push_back(9007199254740992.0 + static_cast<double>(k) * 2); // around 2^53
    for (double p = 1e15; p <= 1e24; p *= 10)
        for (int k = -50; k <= 50; ++k)
            values.push_back(std::nextafter(p, k < 0 ? 0.0 : 1e300) * (1 + k * 1e-16));
    for (int i = 0; i < 100000; ++i) // subnormals
        values.push_back(FromBits(random() % 0x0010000000000000ULL));
    values.push_back(0.0);
    values.push_back(-0.0);
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(-std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    values.push_back(1.2345678901234567e19);
    return values;
}

TEST(NumberText, WritesAsTheStandardLibrary) {
    const std::vector<double> values = Values();
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        const struct {
            int form, precision;
        } forms[] = {{0, 0}, {1, 2}, {1, 0}, {1, 17}, {2, 17}, {2, 2}};
        // The random bit patterns are mostly far beyond any beam, where a
        // fixed text runs to hundreds of digits: every one in its shortest
        // text, one in eight in the other forms.
        const bool everyForm = i >= 1000000 || i % 8 == 0;
        for (const auto &form : forms) {
            if (form.form != 0 && !everyForm)
                continue;
            const std::string standard = Standard(value, form.form, form.precision);
            const std::string portable = Portable(value, form.form, form.precision);
            if (standard != portable && ++mismatches <= 10)
                ADD_FAILURE() << "form " << form.form << "." << form.precision << " of "
                              << Standard(value, 2, 17) << ": standard " << standard
                              << ", portable " << portable;
            if (form.form == 0 && standard != Program(value) && ++mismatches <= 10)
                ADD_FAILURE() << Standard(value, 2, 17) << ": standard " << standard
                              << ", program's " << Program(value);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
}

TEST(NumberText, ReadsAsTheStandardLibrary) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1e-400",
                                      "1e-310",
                                      "4.9e-324",
                                      "2.4703282292062327e-324",
                                      "2.4703282292062328e-324",
                                      "1e400",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "inf",
                                      "-inf",
                                      "nan",
                                      "infinity",
                                      "+1",
                                      " 1",
                                      "1e",
                                      "1e+",
                                      ".5",
                                      "5.",
                                      ".",
                                      "-",
                                      "-.",
                                      "0e999999999",
                                      "1e-99999999999",
                                      "00000.000001e-320",
                                      "12a",
                                      "1,5",
                                      "0x1p3",
                                      "1e308e",
                                      "-1e-400",
                                      "9007199254740993",
                                      std::string(400, '9'),
                                      "0." + std::string(400, '0') + "1",
                                      std::string(800, '1') + "e-900"};
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        // The shortest and long forms of random doubles, and random texts
        // of digits, points, signs and exponents.
        char buffer[64];
        const double value = FromBits(random());
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                                 std::chars_format::scientific, 25)
                                       .ptr);
        std::string text;
        const char alphabet[] = "0123456789.e-+0000";
        for (std::size_t n = random() % 30; n > 0; --n)
            text += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(text);
    }
    int mismatches = 0;
    for (const std::string &text : texts) {
        double standard = 42, portable = 42;
        const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
        const auto b = kesit::portable::FromChars(text.data(), text.data() + text.size(), portable);
        const bool same = a.ec == b.ec && a.ptr == b.ptr &&
                          (std::memcmp(&standard, &portable, sizeof standard) == 0 ||
                           (std::isnan(standard) && std::isnan(portable)));
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << "\"" << text.substr(0, 60) << "\": standard " << standard << " ec "
                          << static_cast<int>(a.ec) << " used " << (a.ptr - text.data())
                          << ", portable " << portable << " ec " << static_cast<int>(b.ec)
                          << " used " << (b.ptr - text.data());
    }
    EXPECT_EQ(mismatches, 0) << "of " << texts.size() << " texts";
}

} // namespace
