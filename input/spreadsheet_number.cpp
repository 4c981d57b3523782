#include "input/spreadsheet_number.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "calc/number_text.h"

namespace kesit {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The digits of a number's body read with `decimal` as its decimal mark
// (0: none) and `group` as its thousands separator (0: none); false when
// the body does not read so.
bool Interpret(std::string_view body, char decimal, char group, std::string &whole,
               std::string &fraction) {
    whole.clear();
    fraction.clear();
    const std::size_t point = decimal ? body.find(decimal) : std::string_view::npos;
    if (point != std::string_view::npos && body.find(decimal, point + 1) != std::string_view::npos)
        return false; // two decimal marks
    const std::string_view integer = body.substr(0, point);
    const std::string_view after =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    for (char ch : after)
        if (!IsDigit(ch))
            return false; // a separator after the decimal mark
    // The integer part: digits, or groups of three after a first of one to
    // three digits that does not start with 0.
    std::size_t groupStart = 0;
    bool grouped = false;
    for (std::size_t i = 0; i <= integer.size(); ++i) {
        if (i < integer.size() && IsDigit(integer[i]))
            continue;
        if (i < integer.size() && integer[i] != group)
            return false; // a mark that is neither
        const std::size_t size = i - groupStart;
        if (i < integer.size())
            grouped = true;
        if (grouped) {
            const bool first = groupStart == 0;
            if (first ? (size < 1 || size > 3 || integer[0] == '0') : size != 3)
                return false;
        }
        whole.append(integer.substr(groupStart, size));
        groupStart = i + 1;
    }
    fraction.assign(after);
    return !whole.empty() || !fraction.empty();
}

// "1175" for whole digits "1175"; "1.175" with fraction digits.
std::string Shown(const std::string &whole, const std::string &fraction) {
    std::string text = whole.empty() ? "0" : whole;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// The common cell, digits with at most the file's own decimal mark, read
// without the general path's copies; false for anything else (grouping, an
// exponent, the other mark, a value out of range), which that path reads.
bool ReadPlainDecimal(std::string_view body, char decimal, double &value) {
    if (body.empty() || body.size() > 64)
        return false;
    char buffer[64];
    bool marked = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char ch = body[i];
        if (IsDigit(ch)) {
            buffer[i] = ch;
        } else if (decimal != '\0' && ch == decimal && !marked) {
            marked = true;
            buffer[i] = '.';
        } else {
            return false;
        }
    }
    const auto result = FromChars(buffer, buffer + body.size(), value);
    return result.ec == std::errc() && result.ptr == buffer + body.size();
}

} // namespace

NumberReading ReadSpreadsheetNumber(std::string_view text, DecimalMark mark, bool periodsGroup) {
    NumberReading reading;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return reading;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        ++i;
    // With a known decimal mark; with either, only whole numbers (a lone
    // mark may be ambiguous).
    const char fileDecimal = mark == DecimalMark::Comma    ? ','
                             : mark == DecimalMark::Period ? '.'
                                                           : '\0';
    if (double value = 0; ReadPlainDecimal(text.substr(i), fileDecimal, value)) {
        reading.kind = NumberReading::Number;
        reading.value = negative ? -value : value;
        return reading;
    }
    reading.kind = NumberReading::NotANumber;
    reading.reason = NumberReading::Unreadable;
    reading.problem = "is not a number";

    const std::size_t bodyStart = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.' || text[i] == ','))
        ++i;
    const std::string_view body = text.substr(bodyStart, i - bodyStart);
    std::string_view exponent;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t start = ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == digits)
            return reading; // an exponent needs digits
        exponent = text.substr(start, i - start);
    }
    if (i != text.size() || body.empty())
        return reading;

    const bool commas = body.find(',') != std::string_view::npos;
    const bool periods = body.find('.') != std::string_view::npos;
    std::string whole, fraction;
    bool read = false;
    if (mark != DecimalMark::Either) {
        const char decimal = mark == DecimalMark::Comma ? ',' : '.';
        const char group = mark == DecimalMark::Comma ? '.' : ',';
        read = Interpret(body, decimal, group, whole, fraction);
        const bool loneGroupMark = body.find(group) != std::string_view::npos &&
                                   body.find(group) == body.rfind(group) &&
                                   body.find(decimal) == std::string_view::npos;
        if (mark == DecimalMark::Comma && loneGroupMark) {
            // One period and no comma, in a file of decimal commas.
            std::string pointWhole, pointFraction;
            const bool asPoint = Interpret(body, '.', 0, pointWhole, pointFraction);
            const std::string asComma =
                (pointWhole.empty() ? "0" : pointWhole) + "," + pointFraction;
            if (!read) {
                if (!asPoint)
                    return reading;
                std::string digits = pointWhole + pointFraction;
                digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
                reading.reason = NumberReading::PointInCommaFile;
                reading.problem =
                    "has a decimal point in a file read with decimal commas: " + asComma +
                    " with the point for a comma, or " + digits +
                    " with it a thousands separator out of place; write " + asComma +
                    ", or give --decimal-mark . where every number of the file has a point";
                return reading;
            }
            if (!periodsGroup) {
                reading.reason = NumberReading::Ambiguous;
                reading.problem =
                    "could be " + Shown(whole, fraction) + " or " + asComma +
                    ": the file is read with decimal commas, and no cell of it before "
                    "this one groups thousands with a period (1.234,50); write " +
                    Shown(whole, fraction) + " or " + asComma;
                return reading;
            }
        } else if (read && body.find(group) != std::string_view::npos) {
            reading.grouped = true;
        }
        // A lone comma that cannot separate thousands, in a file of decimal
        // points, is a decimal comma after all: "7,5".
        if (!read && mark == DecimalMark::Period && loneGroupMark)
            read = Interpret(body, group, 0, whole, fraction);
    } else if (commas && periods) {
        // Both: the last is the decimal mark, the other separates thousands.
        const char decimal = body[body.find_last_of(".,")];
        read = Interpret(body, decimal, decimal == ',' ? '.' : ',', whole, fraction);
    } else if (commas || periods) {
        const char used = commas ? ',' : '.';
        if (body.find(used) != body.rfind(used)) {
            read = Interpret(body, 0, used, whole, fraction); // several: thousands
        } else {
            std::string groupedWhole, groupedFraction;
            if (Interpret(body, 0, used, groupedWhole, groupedFraction)) {
                Interpret(body, used, 0, whole, fraction);
                reading.reason = NumberReading::Ambiguous;
                reading.problem = "could be " + Shown(groupedWhole, groupedFraction) + " or " +
                                  Shown(whole, fraction) +
                                  "; give the file's decimal mark with --decimal-mark";
                return reading;
            }
            read = Interpret(body, used, 0, whole, fraction);
        }
    } else {
        read = Interpret(body, 0, 0, whole, fraction);
    }
    if (!read)
        return reading;

    std::string normal = whole.empty() ? "0" : whole;
    if (!fraction.empty())
        normal += "." + fraction;
    if (!exponent.empty())
        normal += "e" + std::string(exponent);
    double value = 0;
    const auto result = FromChars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the largest double, or below the smallest: a magnitude
        // that small is 0.
        long power = 0;
        if (!exponent.empty())
            std::from_chars(exponent.data() + (exponent[0] == '+'),
                            exponent.data() + exponent.size(), power);
        // Where the first significant digit stands: digits before the point,
        // or (negative) zeros after it, moved by the exponent.
        const std::size_t leading = whole.find_first_not_of('0');
        const std::size_t zeros = fraction.find_first_not_of('0');
        const long magnitude =
            (leading != std::string::npos
                 ? static_cast<long>(whole.size() - leading)
                 : -static_cast<long>(zeros == std::string::npos ? fraction.size() : zeros)) +
            power;
        if (magnitude > 0) {
            reading.reason = NumberReading::OutOfRange;
            reading.problem = "is beyond the range of numbers";
            return reading;
        }
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        return reading;
    }
    reading.kind = NumberReading::Number;
    reading.value = negative ? -value : value;
    reading.reason = NumberReading::NoProblem;
    reading.problem.clear();
    return reading;
}

} // namespace kesit
