/*
 * Turns doubles into text and text into doubles, giving the same layout whether or not the
 * standard library supports floating point here. Shortest output goes through up to three stages:
 * ShortDecimal, then ShortestFixed, each returning nullptr for a value it does not handle, and
 * finally a general path that takes any value. The first two write straight into the caller's
 * buffer without bounds checks, so they are tried only when kShortestFixedRoom bytes are free.
 * Failures come back as error codes in the result, and no state is kept between calls.
 */
#include "calc/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace kesit {

namespace portable {

namespace {

// All or nothing: when the text does not fit, no byte is written and the result points at `last`.
// The cast needs last >= first.
std::to_chars_result Copy(char *first, char *last, const char *text, std::size_t size) {
    if (static_cast<std::size_t>(last - first) < size)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc()};
}

// "inf", "-inf", "nan", "-nan" as the standard library writes them.
bool NonFinite(double value, std::string &text) {
    // A finite value leaves `text` as it was, so callers must go by the return value.
    if (std::isfinite(value))
        return false;
    text = std::signbit(value) ? "-" : "";
    text += std::isinf(value) ? "inf" : "nan";
    return true;
}

// Zero counts as one digit, because the count starts at 1 before any division.
int DecimalDigits(std::uint64_t n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

// Nothing is written to `at` before the last nullptr return, so a caller can go on to another
// method with the same buffer. At most 17 digits, and a fixed form no longer than the scientific
// one, keep the text with its sign within kShortestFixedRoom.
char *ShortestFixed(char *at, double value) {
    if (!std::isfinite(value) || value == 0)
        return nullptr;
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    const int e = decimal.exponent;
    // A whole number with zeros after its digits is written exactly as the
    // double holds it: not here.
    if (e > 0)
        return nullptr;
    // The digits right-aligned in `digits`, two at a time.
    static const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                                 "31323334353637383940414243444546474849505152535455565758596061"
                                 "62636465666768697071727374757677787980818283848586878889909192"
                                 "93949596979899";
    char digits[24];
    char *start = digits + sizeof digits;
    std::uint64_t rest = decimal.significand;
    while (rest >= 100) {
        start -= 2;
        std::memcpy(start, kPairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    // One or two digits are left here. A single digit is written alone, since a pair would put a
    // zero in front and make n too large: 12345 is stored as 45, 23, then 1.
    if (rest >= 10) {
        start -= 2;
        std::memcpy(start, kPairs + 2 * rest, 2);
    } else {
        *--start = static_cast<char>('0' + rest);
    }
    const int n = static_cast<int>(digits + sizeof digits - start);
    // The scientific form where it is shorter, as the standard's.
    const int scientificExponent = std::abs(e + n - 1);
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (scientificExponent >= 100 ? 3 : 2);
    // Both lengths leave out the sign, which would add one to each. For 0.001 (digit 1, e = -3)
    // fixed and scientific are both 5 long and the tie stays fixed; for 0.0005 it is 6 against 5,
    // so the value is refused.
    const int fixedLength = e == 0 ? n : n + e > 0 ? n + 1 : 2 - e;
    if (fixedLength > scientificLength)
        return nullptr;
    if (std::signbit(value))
        *at++ = '-';
    // n + e is the number of digits before the point: 2300.1 has digits 23001 and e = -1, so four
    // go before it and one after.
    if (n + e > 0) {
        std::memcpy(at, start, static_cast<std::size_t>(n + e));
        at += n + e;
        if (e < 0) {
            *at++ = '.';
            std::memcpy(at, start + n + e, static_cast<std::size_t>(-e));
            at += -e;
        }
        return at;
    }
    *at++ = '0';
    *at++ = '.';
    // Zeros between the point and the first digit: 0.025 has digits 25 and e = -3, which gives
    // one.
    at = std::fill_n(at, -(n + e), '0');
    std::memcpy(at, start, static_cast<std::size_t>(n));
    return at + n;
}

std::to_chars_result ToChars(char *first, char *last, double value) {
    if (last - first >= kShortestFixedRoom) {
        if (char *end = ShortDecimal(first, value))
            return {end, std::errc()};
        if (char *end = ShortestFixed(first, value))
            return {end, std::errc()};
    }
    // Zero must be handled before the digit loop, which would produce no digits for it. The sign
    // bit keeps "-0" apart from "0".
    if (!std::isfinite(value) || value == 0) {
        std::string text;
        if (!NonFinite(value, text))
            text = std::signbit(value) ? "-0" : "0";
        return Copy(first, last, text.data(), text.size());
    }
    // The shortest digits that read back as the value: value = digits * 10^e.
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    char digits[24];
    int n = 0;
    // Digits come out last first, hence the reverse below.
    for (std::uint64_t rest = decimal.significand; rest > 0; rest /= 10)
        digits[n++] = static_cast<char>('0' + rest % 10);
    std::reverse(digits, digits + n);
    const int e = decimal.exponent;
    const int scientificExponent = e + n - 1;
    // The exponent has at least two digits, as in "1e+05", and three from 100 on.
    const int exponentDigits =
        std::max(2, DecimalDigits(static_cast<std::uint64_t>(std::abs(scientificExponent))));
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = e >= 0 ? n + e : n + e > 0 ? n + 1 : 2 - e;
    char text[400];
    char *at = text;
    if (std::signbit(value))
        *at++ = '-';
    // 1200000 has digits 12 and e = 5: both forms take 7 characters, so it is written fixed.
    // 100000 takes 6 against 5 and becomes "1e+05".
    if (fixedLength <= scientificLength) {
        if (e > 0) {
            // A whole number: all of its digits, exactly as the double holds
            // it (12345678901234567168, not ...67000).
            at = fmt::format_to(at, "{:.0f}", std::fabs(value));
        } else if (n + e > 0) {
            at = std::copy(digits, digits + n + e, at);
            if (e < 0) {
                *at++ = '.';
                at = std::copy(digits + n + e, digits + n, at);
            }
        } else {
            *at++ = '0';
            *at++ = '.';
            at = std::fill_n(at, -(n + e), '0');
            at = std::copy(digits, digits + n, at);
        }
    } else {
        *at++ = digits[0];
        if (n > 1) {
            *at++ = '.';
            at = std::copy(digits + 1, digits + n, at);
        }
        *at++ = 'e';
        *at++ = scientificExponent < 0 ? '-' : '+';
        const int magnitude = std::abs(scientificExponent);
        if (magnitude < 10)
            *at++ = '0';
        at = fmt::format_to(at, "{}", magnitude);
    }
    // The text is built locally first, so a buffer too short for it is left untouched.
    return Copy(first, last, text, static_cast<std::size_t>(at - text));
}

std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision) {
    std::string text;
    if (NonFinite(value, text))
        return Copy(first, last, text.data(), text.size());
    // Straight into the caller's room; a text longer than it is refused as
    // the standard's is.
    const auto size = static_cast<std::size_t>(last - first);
    // Any format other than scientific is written as fixed.
    const auto written = format == std::chars_format::scientific
                             ? fmt::format_to_n(first, size, "{:.{}e}", value, precision)
                             : fmt::format_to_n(first, size, "{:.{}f}", value, precision);
    // format_to_n stops writing at `size` but reports the full length, so on this error the buffer
    // may already hold the beginning of the text.
    if (written.size > size)
        return {last, std::errc::value_too_large};
    return {first + written.size, std::errc()};
}

// Parses into a local, so `value` changes only on success.
std::from_chars_result FromChars(const char *first, const char *last, double &value) {
    double parsed = 0;
    const auto result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc())
        return {result.ptr, result.ec};
    // fast_float gives infinity or zero where the number is beyond the
    // range of doubles; the standard's readers report it and leave the
    // value as it was.
    const char *p = first;
    if (p != result.ptr && *p == '-')
        ++p;
    // Tells a written number from the words "inf" and "nan": "inf" may give infinity, while
    // "1e999" is out of range.
    const bool numeric = p != result.ptr && (*p == '.' || (*p >= '0' && *p <= '9'));
    if (numeric && std::isinf(parsed))
        return {result.ptr, std::errc::result_out_of_range};
    if (numeric && parsed == 0) {
        // A zero result is genuine only if the digits before the exponent are all zero: "0e5" is
        // accepted, "1e-999" is out of range. The scan stops at the exponent because its digits do
        // not make the number nonzero.
        for (; p != result.ptr && *p != 'e' && *p != 'E'; ++p)
            if (*p >= '1' && *p <= '9')
                return {result.ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

} // namespace portable

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char *first, char *last, double value) {
    if (last - first >= portable::kShortestFixedRoom) {
        if (char *end = portable::ShortDecimal(first, value))
            return {end, std::errc()};
        if (char *end = portable::ShortestFixed(first, value))
            return {end, std::errc()};
    }
    // Reached for a short buffer or a value both quick forms refused, such as zero, 0.0005 or
    // 1200000.
    return std::to_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char *first, char *last, double value) {
    return portable::ToChars(first, last, value);
}

std::to_chars_result ToChars(char *first, char *last, double value, std::chars_format format,
                             int precision) {
    return portable::ToChars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char *first, const char *last, double &value) {
    return portable::FromChars(first, last, value);
}

#endif

} // namespace kesit
