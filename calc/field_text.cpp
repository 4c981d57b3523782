#include "field_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

#include "calc_fault.h"

namespace kesit {

namespace {

// UTF-8 to Windows-1254 through the C library, opened once for the life of
// the program (the program has one thread). A second converter to UTF-32
// tells, where the first one refuses a sequence, whether it is a character
// the code page lacks (one "?" for the whole sequence) or a byte that is not
// UTF-8 at all (one "?" for that byte).
class CodePageConverter {
  public:
    CodePageConverter()
        : toCodePage_(iconv_open("CP1254", "UTF-8")), toUtf32_(iconv_open("UTF-32LE", "UTF-8")) {
        if (toCodePage_ == kFailed || toUtf32_ == kFailed)
            throw std::runtime_error("cannot open the UTF-8 to Windows-1254 converter (iconv)");
    }
    CodePageConverter(const CodePageConverter &) = delete;
    CodePageConverter &operator=(const CodePageConverter &) = delete;
    ~CodePageConverter() {
        iconv_close(toCodePage_);
        iconv_close(toUtf32_);
    }

    // Converts until the input ends or `capacity` characters are written;
    // returns the number written.
    std::size_t Convert(std::string_view utf8, char *out, std::size_t capacity) {
        char *in = const_cast<char *>(utf8.data()); // iconv's signature; it does not write
        std::size_t inLeft = utf8.size();
        char *outNext = out;
        std::size_t outLeft = capacity;
        while (inLeft > 0 && outLeft > 0) {
            if (iconv(toCodePage_, &in, &inLeft, &outNext, &outLeft) !=
                static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG)
                break;
            // EILSEQ or EINVAL: the sequence at `in` has no place in the code page.
            *outNext++ = '?';
            --outLeft;
            const std::size_t skip = SequenceLength(in, inLeft);
            in += skip;
            inLeft -= skip;
        }
        return static_cast<std::size_t>(outNext - out);
    }

  private:
    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

    // Length of the valid UTF-8 character at `in`, or 1 for an invalid byte.
    std::size_t SequenceLength(char *in, std::size_t inLeft) {
        char codePoint[4];
        char *out = codePoint;
        std::size_t outLeft = sizeof codePoint;
        char *next = in;
        iconv(toUtf32_, &next, &inLeft, &out, &outLeft);
        return out == codePoint ? 1 : static_cast<std::size_t>(next - in);
    }

    iconv_t toCodePage_;
    iconv_t toUtf32_;
};

CodePageConverter &Converter() {
    static CodePageConverter converter;
    return converter;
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
        if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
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

// The magnitude to 18 significant digits: d.ddddddddddddddddd x 10^exponent.
struct SignificantDigits {
    std::string digits; // 18 digits, the first non-zero unless the value is 0
    int exponent;
};

SignificantDigits ToSignificantDigits(double magnitude) {
    char buffer[40];
    char *end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17)
            .ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t mark = text.find('e');
    SignificantDigits s{std::string(text.substr(0, 1)) + std::string(text.substr(2, mark - 2)), 0};
    const char *exponentText = text.data() + mark + 1;
    if (*exponentText == '+')
        ++exponentText;
    std::from_chars(exponentText, text.data() + text.size(), s.exponent);
    return s;
}

// The magnitude as decimal digits: the integer part and at least three
// fraction digits, from the expansion the rounding rule asks for (17
// decimals below 10, 18 significant digits from 10 up).
struct DecimalExpansion {
    std::string whole;
    std::string fraction;
};

DecimalExpansion Expand(double magnitude) {
    DecimalExpansion e;
    if (magnitude < 10) {
        char buffer[40];
        char *end =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 17)
                .ptr;
        const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t point = text.find('.');
        e.whole = std::string(text.substr(0, point));
        e.fraction = std::string(text.substr(point + 1));
        return e;
    }
    SignificantDigits s = ToSignificantDigits(magnitude);
    const std::size_t wholeDigits = static_cast<std::size_t>(s.exponent) + 1;
    if (s.digits.size() < wholeDigits + 3)
        s.digits.append(wholeDigits + 3 - s.digits.size(), '0');
    e.whole = s.digits.substr(0, wholeDigits);
    e.fraction = s.digits.substr(wholeDigits);
    return e;
}

// Rounds a digit string half up at its last kept digit, from the digit
// after it; returns the kept digits (one longer when the carry runs out).
std::string RoundHalfUp(const std::string &digits, std::size_t keep) {
    std::string kept = digits.substr(0, keep);
    if (digits.size() > keep && digits[keep] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return kept;
}

std::string RightAligned(std::string text) {
    constexpr std::size_t kWidth = 7;
    if (text.size() < kWidth)
        text.insert(0, kWidth - text.size(), ' ');
    return text;
}

// Magnitudes of 10^36 and more: "d.ddE+NN" (two decimals, as in the fixed
// form, and at least two exponent digits), e.g. 1.5e40 -> "1.50E+40".
std::string ExponentNotation(double magnitude) {
    SignificantDigits s = ToSignificantDigits(magnitude);
    std::string kept = RoundHalfUp(s.digits, 3);
    if (kept.size() > 3) { // 9.995 became 10.00
        kept.pop_back();
        ++s.exponent;
    }
    std::string exponentText = std::to_string(s.exponent);
    if (exponentText.size() < 2)
        exponentText.insert(0, "0");
    return kept.substr(0, 1) + "." + kept.substr(1) + "E+" + exponentText;
}

} // namespace

FieldText::FieldText(std::string_view utf8) {
    length_ = Converter().Convert(utf8, chars_, kMaxLength);
}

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
    return ReadDecimal(TrimSpaces(FieldText(utf8)).text());
}

std::string FormatResult(double value) {
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
    } else {
        const double magnitude = std::fabs(value);
        if (magnitude >= 1e36) {
            text = ExponentNotation(magnitude);
        } else {
            const DecimalExpansion e = Expand(magnitude);
            const std::string kept = RoundHalfUp(e.whole + e.fraction, e.whole.size() + 2);
            // Negative values keep their sign even when they round to zero.
            text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
        }
        if (value < 0)
            text.insert(0, "-");
    }
    return std::string(FieldText(RightAligned(text)).text());
}

} // namespace kesit
