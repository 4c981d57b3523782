#include "present/numbers.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "calc/field_text.h"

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
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return ValueText(value);
    return std::string(buffer, r.ptr);
}

std::string ValueText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace kesit
