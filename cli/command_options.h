#pragma once

// Values of kesit-calc's options, checked; shared with the report program.

#include <string>
#include <string_view>
#include <vector>

#include "section_line.h"

namespace kesit {

// "plain", "json" or "csv".
bool ParseFormat(std::string_view text, OutputFormat &format, std::string &problem);

// ";", ",", "tab" (or a tab character).
bool ParseDelimiter(std::string_view text, char &delimiter, std::string &problem);

// "," or ".".
bool ParseDecimalMark(std::string_view text, char &mark, std::string &problem);

// "14,16,20": bar diameters in mm, whole numbers from 6 to 50, each once.
bool ParseDiameters(std::string_view text, std::vector<int> &diameters, std::string &problem);

} // namespace kesit
