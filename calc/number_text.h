#pragma once

// Numbers to text and back, in one place: every formatter and reader of the
// program goes through these. They behave exactly as std::to_chars and
// std::from_chars for double; where the standard library has them (it says
// so with __cpp_lib_to_chars) they are those, elsewhere (WebAssembly's
// libc++) the portable forms below, built on {fmt} and fast_float and laid
// out as the standard's.

#include <charconv>
#include <cmath>
#include <system_error>

namespace kesit {

#if defined(__cpp_lib_to_chars)

// The shortest text that reads back as `value`: fixed or scientific,
// whichever is shorter (fixed on a tie): "1e+05", "5e-04", "0.001",
// "12345678901234567168". The standard library's, but for the texts most
// numbers have (fixed, without zeros after the digits), which are written
// from {fmt}'s shortest digits in half the time.
std::to_chars_result ToChars(char *first, char *last, double value);
// `precision` digits after the point, correctly rounded, in fixed
// ("3380.00") or scientific ("3.38e+03") form.
inline std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                                    int precision) {
    return std::to_chars(first, last, value, format, precision);
}
// A decimal number ("12.5", "-1e-3", "inf"); result_out_of_range, with
// `value` untouched, where it overflows or underflows to zero.
inline std::from_chars_result FromChars(const char *first, const char *last, double &value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char *first, char *last, double value);
std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision);
std::from_chars_result FromChars(const char *first, const char *last, double &value);

#endif

// The portable forms, always built, so that the native build can test them
// against the standard library's.
namespace portable {
std::to_chars_result ToChars(char *first, char *last, double value);
// The shortest text of `value` into the kShortestFixedRoom bytes at `at`
// where it is fixed and ends in its last significant digit ("0.25",
// "-3380.5", "12"); its end, or nullptr for any other value (zero, not
// finite, scientific, or a whole number with zeros after its digits).
constexpr long kShortestFixedRoom = 24;
char *ShortestFixed(char *at, double value);
// The shortest text, as ShortestFixed and quicker still, for the values
// most inputs hold: below 1e5 a whole number, or one of at least 1 with one
// or two decimals (130, 3650, 2300.1), into kShortestFixedRoom bytes;
// nullptr for any other value. Below 1e5 the fixed form is never longer
// than the exponent form, so to_chars writes it; and a value that reads
// back from n / 10^k is written with k decimals, the fewest that read back.
// Inline: the JSON writer calls it for every number.
inline char *ShortDecimal(char *at, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e5) || value == 0)
        return nullptr;
    long long scaled = 0;
    int decimals = 0;
    if (value == std::trunc(value)) {
        scaled = static_cast<long long>(value);
    } else {
        if (magnitude < 1)
            return nullptr; // 0.0005 is "5e-04"
        // Hundredths, with one division: any rounding will do, the test is
        // exact. A value that is n / 100 with n a multiple of 10 is also
        // (n / 10) / 10, the same double, and one decimal is its shortest.
        const double x = value * 100;
        scaled = static_cast<long long>(x < 0 ? x - 0.5 : x + 0.5);
        if (static_cast<double>(scaled) / 100 != value)
            return nullptr;
        decimals = 2;
        if (scaled % 10 == 0) {
            scaled /= 10;
            decimals = 1;
        }
    }
    if (scaled < 0) {
        *at++ = '-';
        scaled = -scaled;
    }
    const long long unit = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    at = std::to_chars(at, at + 24, scaled / unit).ptr;
    if (decimals > 0) {
        *at++ = '.';
        long long fraction = scaled % unit;
        if (decimals == 2) {
            *at++ = static_cast<char>('0' + fraction / 10);
            fraction %= 10;
        }
        *at++ = static_cast<char>('0' + fraction);
    }
    return at;
}

std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision);
std::from_chars_result FromChars(const char *first, const char *last, double &value);
} // namespace portable

} // namespace kesit
