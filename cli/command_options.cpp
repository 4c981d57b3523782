/*
 * Checks the texts of option values and turns them into typed ones. The parsers share one
 * contract: on success they set the result and return true; on a bad value they describe it in
 * `problem`, return false and leave the result as it was. They keep no state, so they can be
 * called in any order.
 */
#include "command_options.h"

#include <algorithm>
#include <charconv>

namespace kesit {

bool ParseFormat(std::string_view text, OutputFormat &format, std::string &problem) {
    if (text == "plain")
        format = OutputFormat::Plain;
    else if (text == "json")
        format = OutputFormat::Json;
    else if (text == "csv")
        format = OutputFormat::Csv;
    else {
        problem = "unknown format '" + std::string(text) + "' (plain, json or csv)";
        return false;
    }
    return true;
}

bool ParseDelimiter(std::string_view text, char &delimiter, std::string &problem) {
    if (text == ";" || text == "," || text == "\t")
        delimiter = text[0];
    else if (text == "tab")
        delimiter = '\t';
    else {
        problem = "delimiter '" + std::string(text) + "' is not one of ';', ',' and tab";
        return false;
    }
    return true;
}

bool ParseDecimalMark(std::string_view text, char &mark, std::string &problem) {
    if (text != "," && text != ".") {
        problem = "decimal mark '" + std::string(text) + "' is not ',' or '.'";
        return false;
    }
    mark = text[0];
    return true;
}

bool ParseDiameters(std::string_view text, std::vector<int> &diameters, std::string &problem) {
    // Values are gathered apart so that a bad item late in the list leaves `diameters` untouched.
    // "20,14,14" comes out as 14, 20.
    std::vector<int> parsed;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int value = 0;
        // from_chars stops at the first character that is not part of the number, so the end must
        // be compared too: "14mm" and "1.6" are refused. So is the empty item in "14,,16" or after
        // a trailing comma.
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
