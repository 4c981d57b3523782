#include "present/numbers.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <system_error>

#include "calc/field_text.h"
#include "calc/number_text.h"

namespace kesit {

std::string ResultField(double value) { return FormatResult(value); }

std::string ResultText(double value) {
    const std::string field = FormatResult(value);
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : field.substr(first);
}

std::string Fixed(double value, int decimals) {
    char buffer[400];
    const auto r =
        ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return ValueText(value);
    return std::string(buffer, r.ptr);
}

std::string ValueText(double value) {
    char buffer[32];
    const auto end = ToChars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string WithDecimalMark(std::string text, char mark) {
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && digit(text[i - 1]) && digit(text[i + 1]))
            text[i] = mark;
    return text;
}

std::string Styled(const std::string &text, const NumberStyle &style) {
    const bool comma = style.decimalMark == ',';
    std::string_view rest = text;
    std::string out;
    if (!rest.empty() && rest.front() == '-') {
        out = "\u2212"; // minus sign
        rest.remove_prefix(1);
    }
    // Digits before the point (or the exponent) are grouped by thousands;
    // an exponent form ("1e+40") is left as it is but for its mark.
    const std::size_t exponent = rest.find_first_of("eE");
    const std::size_t point = rest.find('.');
    std::size_t digits = std::min(point, exponent);
    if (digits == std::string_view::npos)
        digits = rest.size();
    const bool grouped = exponent == std::string_view::npos && digits >= 4;
    const char *separator = comma ? "." : "\u2009"; // thin space
    for (std::size_t i = 0; i < digits; ++i) {
        if (grouped && i > 0 && (digits - i) % 3 == 0)
            out += separator;
        out += rest[i];
    }
    for (std::size_t i = digits; i < rest.size(); ++i)
        out += rest[i] == '.' ? style.decimalMark : rest[i];
    return out;
}

std::string StyledFixed(double value, int decimals, const NumberStyle &style) {
    return Styled(Fixed(value, decimals), style);
}

std::string StyledValue(double value, const NumberStyle &style) {
    return Styled(ValueText(value), style);
}

std::string WithTurkishSuffix(const std::string &number) {
    // The suffix of each digit's word as units (sıfır, bir ... dokuz), as
    // tens (on ... doksan), and of yüz and bin.
    static const char *const kUnits[] = {"'ı", "'i",  "'si", "'ü", "'ü",
                                         "'i", "'sı", "'si", "'i", "'u"};
    static const char *const kTens[] = {"", "'u", "'si", "'u", "'ı", "'si", "'ı", "'i", "'i", "'ı"};
    // As read aloud: the decimals after the comma as a number of their own
    // ("0,50" is sıfır virgül elli) unless they are all 0, else the whole
    // part (its thousands' dots and the minus sign are no digits).
    std::string whole, decimals;
    bool afterMark = false;
    for (char c : number) {
        if (c == ',')
            afterMark = true;
        else if (c >= '0' && c <= '9')
            (afterMark ? decimals : whole) += c;
    }
    const bool readDecimals = decimals.find_first_not_of('0') != std::string::npos;
    const std::string &read = readDecimals ? decimals : whole;
    if (read.empty())
        return number;
    // The last digit that is not 0 names the last word.
    const std::size_t last = read.find_last_not_of('0');
    if (last == std::string::npos)
        return number + kUnits[0];
    const std::size_t place = read.size() - 1 - last; // 0 units, 1 tens, 2 hundreds, ...
    const int digit = read[last] - '0';
    if (place == 0)
        return number + kUnits[digit];
    if (place == 1)
        return number + kTens[digit];
    if (place == 2)
        return number + "'ü";                  // yüz
    return number + (place < 6 ? "'i" : "'u"); // bin; milyon and beyond
}

std::string StyledPercent(double percent, int decimals, const NumberStyle &style) {
    const std::string number = StyledFixed(percent, decimals, style);
    return style.decimalMark == ',' ? "%" + number : number + " %";
}

namespace {
// Standard gravity: a tonne-force is 9.80665 kN, a kilogram-force 9.80665 N.
constexpr double kKilonewtonsPerTonne = 9.80665;
struct SiUnit {
    double factor;
    std::string_view symbol;
    int decimals;
};
constexpr SiUnit kSiUnits[] = {
    {kKilonewtonsPerTonne / 100, "MPa", 2},  // 9.80665 N / 100 mm²
    {kKilonewtonsPerTonne / 100, "kN·m", 2}, // 9.80665 kN × 0.01 m
    {kKilonewtonsPerTonne, "kN", 2},
    {100, "mm²", 0},
};
static_assert(std::size(kSiUnits) == static_cast<std::size_t>(MethodUnit::Area) + 1);
} // namespace

double InSi(double value, MethodUnit unit) {
    return value * kSiUnits[static_cast<std::size_t>(unit)].factor;
}

std::string_view SiSymbol(MethodUnit unit) {
    return kSiUnits[static_cast<std::size_t>(unit)].symbol;
}

int SiDecimals(MethodUnit unit) { return kSiUnits[static_cast<std::size_t>(unit)].decimals; }

} // namespace kesit
