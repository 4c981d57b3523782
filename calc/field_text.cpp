#include "calc/field_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/calc_fault.h"
#include "calc/code_page.h"
#include "calc/number_text.h"

namespace kesit {

namespace {

// Converts UTF-8 to the code page until the input ends or `capacity`
// characters are written; returns the number written. A character the
// code page lacks becomes one "?" for its whole sequence, a byte that is
// not UTF-8 one "?" for itself.
std::size_t ToCodePage(std::string_view utf8, char *out, std::size_t capacity) {
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < utf8.size() && written < capacity) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) { // the same character in both
            out[written++] = static_cast<char>(byte);
            ++i;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = DecodeUtf8(utf8, i, codePoint);
        unsigned char encoded;
        if (length == 0) {
            out[written++] = '?';
            ++i;
            continue;
        }
        out[written++] = EncodeWindows1254(codePoint, encoded) ? static_cast<char>(encoded) : '?';
        i += length;
    }
    return written;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The digits of a decimal mantissa, without leading zeros. A field holds at
// most 100 characters, so there are never more than 100.
class Mantissa {
  public:
    void Add(char digit) {
        if (count_ == 0 && digit == '0')
            return;
        digits_[count_++] = digit;
    }

    // The digits as a whole number times 10^scale, correctly rounded.
    // Throws CalcFault (overflow) beyond the double range; underflow gives
    // 0 or a subnormal value.
    double Scaled(long scale) const {
        if (count_ == 0)
            return 0; // 0e400 is 0
        // Exact fast path: a mantissa of at most 2^53 and a power of ten up
        // to 10^22 are both doubles, so one multiplication or division
        // rounds once, correctly.
        if (count_ <= 16 && scale >= -22 && scale <= 22) {
            std::uint64_t whole = 0;
            for (std::size_t i = 0; i < count_; ++i)
                whole = whole * 10 + static_cast<std::uint64_t>(digits_[i] - '0');
            if (whole <= (std::uint64_t{1} << 53)) {
                const double m = static_cast<double>(whole);
                return scale >= 0 ? m * kPowersOfTen[scale] : m / kPowersOfTen[-scale];
            }
        }
        // Otherwise the library's correctly rounded (and locale-free)
        // conversion of "digits e scale".
        char text[kMaxDigits + 24];
        std::memcpy(text, digits_, count_);
        char *end = text + count_;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, scale).ptr;
        double value = 0;
        if (FromChars(text, end, value).ec == std::errc::result_out_of_range) {
            // Out of range either way: above the largest double, or below the
            // smallest subnormal.
            if (static_cast<long>(count_) + scale > 0)
                throw CalcFault(FaultKind::Overflow);
            return 0;
        }
        return value;
    }

  private:
    static constexpr std::size_t kMaxDigits = FieldText::kMaxLength;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    char digits_[kMaxDigits];
    std::size_t count_ = 0;
};

// Exponents beyond this behave alike (the mantissa has at most 100 digits),
// so accumulation stops growing here instead of overflowing.
constexpr long kExponentCap = 100000;

// The decimal reader. Where it stops early (a character it does not expect)
// the value is the whole number formed by the digits read so far, without
// decimal scaling, exponent or sign: "1.5x" is 15.
double ReadDecimal(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    if (i == n)
        return 0;

    Mantissa mantissa;
    while (i < n && IsDigit(s[i]))
        mantissa.Add(s[i++]);
    long fractionDigits = 0;
    if (i < n && s[i] == '.') {
        ++i;
        for (; i < n && IsDigit(s[i]); ++i, ++fractionDigits)
            mantissa.Add(s[i]);
    }
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            exponentNegative = s[i++] == '-';
        if (i == n || !IsDigit(s[i]))
            return mantissa.Scaled(0); // an exponent marker needs a digit
        for (; i < n && IsDigit(s[i]); ++i)
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (s[i] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i < n)
        return mantissa.Scaled(0);

    const double value = mantissa.Scaled(exponent - fractionDigits);
    return negative ? -value : value;
}

// A decimal digit string with the position of its decimal point, in a
// fixed buffer: results are formatted for every press and every line of
// kesit-calc, so no heap.
struct Digits {
    char digit[48];
    int count = 0;    // digits held
    int whole = 0;    // how many of them stand before the decimal point
    int exponent = 0; // scientific form only: value = d.ddd x 10^exponent
};

// 17 decimals, for magnitudes below 10: "d" and 17 fraction digits.
Digits FixedDigits(double magnitude) {
    char text[32];
    const char *end =
        ToChars(text, text + sizeof text, magnitude, std::chars_format::fixed, 17).ptr;
    Digits d;
    for (const char *p = text; p != end; ++p)
        if (*p != '.')
            d.digit[d.count++] = *p;
    d.whole = 1;
    return d;
}

// 18 significant digits: d.ddddddddddddddddd x 10^exponent.
Digits SignificantDigits(double magnitude) {
    char text[32];
    const char *end =
        ToChars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    Digits d;
    const char *p = text;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            d.digit[d.count++] = *p;
    ++p; // 'e'
    if (p != end && *p == '+')
        ++p;
    std::from_chars(p, end, d.exponent);
    d.whole = 1;
    return d;
}

// Rounds half up so that `keep` digits remain, judging by the digit after
// them; a carry out of the first digit adds a leading "1".
void RoundHalfUp(Digits &d, int keep) {
    const bool up = d.count > keep && d.digit[keep] >= '5';
    d.count = keep;
    if (!up)
        return;
    int i = keep;
    while (i > 0 && d.digit[i - 1] == '9')
        d.digit[--i] = '0';
    if (i > 0) {
        ++d.digit[i - 1];
        return;
    }
    std::memmove(d.digit + 1, d.digit, static_cast<std::size_t>(d.count));
    d.digit[0] = '1';
    ++d.count;
    ++d.whole;
}

// Fixed notation with two decimals, rounded half up from the expansion
// (17 decimals below 10, 18 significant digits from 10 up).
// The hundredths of `magnitude` rounded half up, without the expansion,
// where they cannot differ from it: below 10^7 the product t = magnitude *
// 100 lies within half a unit in its last place (6e-8) of the exact
// hundredths, and the 17-decimal or 18-digit expansion within 5e-10 of
// them; so when t's fraction is farther than 10^-4 from one half, either
// rounds half up to the same whole number. (t - floor(t) is exact.)
bool ShortHundredths(double magnitude, std::uint64_t &hundredths) {
    if (!(magnitude < 1e7))
        return false;
    const double t = magnitude * 100;
    const double whole = std::floor(t);
    const double fraction = t - whole;
    if (std::fabs(fraction - 0.5) < 1e-4)
        return false;
    hundredths = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

std::size_t FixedNotation(double magnitude, char *out) {
    std::uint64_t hundredths = 0;
    if (ShortHundredths(magnitude, hundredths)) {
        std::size_t n =
            static_cast<std::size_t>(std::to_chars(out, out + 24, hundredths / 100).ptr - out);
        out[n++] = '.';
        out[n++] = static_cast<char>('0' + hundredths % 100 / 10);
        out[n++] = static_cast<char>('0' + hundredths % 10);
        return n;
    }
    Digits d;
    if (magnitude < 10) {
        d = FixedDigits(magnitude);
    } else {
        d = SignificantDigits(magnitude); // exponent 1 ... 35 here
        d.whole = d.exponent + 1;
        while (d.count < d.whole + 3)
            d.digit[d.count++] = '0';
    }
    RoundHalfUp(d, d.whole + 2);
    std::size_t n = 0;
    for (int i = 0; i < d.whole; ++i)
        out[n++] = d.digit[i];
    out[n++] = '.';
    out[n++] = d.digit[d.whole];
    out[n++] = d.digit[d.whole + 1];
    return n;
}

// Magnitudes of 10^36 and more: "d.ddE+NN" (two decimals, as in the fixed
// form, and at least two exponent digits), e.g. 1.5e40 -> "1.50E+40".
std::size_t ExponentNotation(double magnitude, char *out) {
    Digits d = SignificantDigits(magnitude);
    RoundHalfUp(d, 3);
    if (d.count > 3) { // 9.995 became 10.00
        d.count = 3;
        ++d.exponent;
    }
    std::size_t n = 0;
    out[n++] = d.digit[0];
    out[n++] = '.';
    out[n++] = d.digit[1];
    out[n++] = d.digit[2];
    out[n++] = 'E';
    out[n++] = '+';
    if (d.exponent < 100)
        out[n++] = static_cast<char>('0' + d.exponent / 10);
    else
        n = static_cast<std::size_t>(std::to_chars(out + n, out + n + 3, d.exponent / 10).ptr -
                                     out);
    out[n++] = static_cast<char>('0' + d.exponent % 10);
    return n;
}

} // namespace

FieldText::FieldText(std::string_view utf8) { length_ = ToCodePage(utf8, chars_, kMaxLength); }

FieldText TrimSpaces(FieldText text) {
    while (text.length_ > 0 && text.chars_[text.length_ - 1] == ' ')
        --text.length_;
    std::size_t lead = 0;
    while (lead < text.length_ && text.chars_[lead] == ' ')
        ++lead;
    if (lead > 0) {
        std::memmove(text.chars_, text.chars_ + lead, text.length_ - lead);
        text.length_ -= lead;
    }
    return text;
}

double ReadFieldValue(std::string_view utf8) {
    // A text of at most 100 characters below 0x80 is its own code-page
    // text, whole: it is trimmed and read where it lies.
    if (utf8.size() <= FieldText::kMaxLength) {
        std::size_t i = 0;
        while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80)
            ++i;
        if (i == utf8.size()) {
            std::string_view text = utf8;
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
            return ReadDecimal(text);
        }
    }
    return ReadDecimal(TrimSpaces(FieldText(utf8)).text());
}

std::string FormatResult(double value) {
    constexpr std::size_t kWidth = 7;
    char text[64];
    std::size_t n = 0;
    // A negative value keeps its sign even when it rounds to zero.
    if (value < 0)
        text[n++] = '-';
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        std::memcpy(text, "NAN", 3);
        n = 3;
    } else if (std::isinf(magnitude)) {
        std::memcpy(text + n, "INF", 3);
        n += 3;
    } else if (magnitude >= 1e36) {
        n += ExponentNotation(magnitude, text + n);
    } else {
        n += FixedNotation(magnitude, text + n);
    }
    // Right-aligned to seven characters; a longer text is not cut.
    char aligned[64 + kWidth];
    const std::size_t pad = n < kWidth ? kWidth - n : 0;
    std::memset(aligned, ' ', pad);
    std::memcpy(aligned + pad, text, n);
    return std::string(FieldText(std::string_view(aligned, pad + n)).text());
}

} // namespace kesit
