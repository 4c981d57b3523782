#include "command_options.h"

#include <algorithm>
#include <charconv>

namespace kesit {

bool ParseFormat(std::string_view text, OutputFormat &format, std::string &problem) {
    if (text == "plain")
        format = OutputFormat::Plain;
    else if (text == "json")
        format = OutputFormat::Json;
    else {
        problem = "unknown format '" + std::string(text) + "' (plain or json)";
        return false;
    }
    return true;
}

bool ParseDiameters(std::string_view text, std::vector<int> &diameters, std::string &problem) {
    std::vector<int> parsed;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // Beam bars run from 6 mm stirrup-size to 50 mm; anything else is a
        // typing slip, most likely a diameter given in cm.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || value < 6 ||
            value > 50) {
            problem =
                "bar diameter '" + std::string(item) + "' is not a whole number of mm from 6 to 50";
            return false;
        }
        if (std::find(parsed.begin(), parsed.end(), value) == parsed.end())
            parsed.push_back(value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    std::sort(parsed.begin(), parsed.end());
    diameters = parsed;
    return true;
}

} // namespace kesit
