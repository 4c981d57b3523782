#pragma once

// The numbers every front end shows, formatted in one place: the result as
// the window shows it, fixed decimals, and a value as the program holds it.

#include <string>

namespace kesit {

// The window's result field: two decimals, right-aligned to 7 characters
// ("  20.18").
std::string ResultField(double value);

// The same without its leading spaces ("20.18"), as lines and tables
// write it.
std::string ResultText(double value);

// `decimals` decimals, correctly rounded from the stored value ("3380.00");
// the shortest text where the fixed form would be absurdly long.
std::string Fixed(double value, int decimals);

// The shortest decimal text that reads back as `value` ("130", "0.5",
// "1e+40"): an input or a number of JSON, never hiding a digit.
std::string ValueText(double value);

} // namespace kesit
