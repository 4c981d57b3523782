#pragma once

// The numbers every front end shows, formatted in one place: the result as
// the window shows it, fixed decimals, and a value as the program holds it.

#include <string>
#include <string_view>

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

// How a page for a person writes its numbers: with a decimal comma and
// dots between thousands, as Turkish typesetting does ("3.380,00"), or
// with a decimal point and thin spaces between thousands ("3 380.00");
// negative numbers with a true minus sign ("−42,3").
struct NumberStyle {
    char decimalMark = ',';
};

// `text`, a number as Fixed or ValueText write it, in `style`.
std::string Styled(const std::string &text, const NumberStyle &style);
// `text` with each decimal point (a '.' between two digits) written as
// `mark`: "1.4 Mg" is "1,4 Mg" with a comma. A table's numbers and a
// sheet's formulas take their mark from here.
std::string WithDecimalMark(std::string text, char mark);
// Fixed(value, decimals) in `style`: "3.380,00".
std::string StyledFixed(double value, int decimals, const NumberStyle &style);
// ValueText(value) in `style`: "−42,3", "20".
std::string StyledValue(double value, const NumberStyle &style);
// A percentage with `decimals` decimals: "%1,18" in Turkish, "1.18 %"
// with a decimal point.
std::string StyledPercent(double percent, int decimals, const NumberStyle &style);

// `number` (as StyledFixed writes it) with the Turkish possessive suffix
// its last pronounced word takes: "0,50'si" (elli), "0,53'ü" (üç),
// "0,60'ı" (altmış), "0,10'u" (on), "2,00'si" (iki).
std::string WithTurkishSuffix(const std::string &number);

// The method's units and their SI counterparts, for a page that shows
// both: kg/cm² as MPa, t·cm as kN·m, t as kN, cm² as mm², kg/cm² per
// kg/cm² ... through standard gravity (1 t = 9.80665 kN).
enum class MethodUnit { Stress, Moment, Force, Area };
// `value` in the method's unit, in SI: 1 kg/cm² = 0.0980665 MPa,
// 1 t·cm = 0.0980665 kN·m, 1 t = 9.80665 kN, 1 cm² = 100 mm².
double InSi(double value, MethodUnit unit);
// "MPa", "kN·m", "kN", "mm²"; and the decimals the SI value is shown with.
std::string_view SiSymbol(MethodUnit unit);
int SiDecimals(MethodUnit unit);

} // namespace kesit
