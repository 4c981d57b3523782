#pragma once

// The header row of a spreadsheet of beams: which column holds which of the
// eleven values, in which unit, and which one names the beam.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/section_result.h"

namespace kesit {

struct HeaderLayout {
    char delimiter = ';';
    std::vector<std::string> fields; // the header's fields as read
    // Where each of the eleven values is in a row; -1 for an optional
    // column that is missing (Bt, Dt, Me, Mw read as 0).
    std::array<int, kFieldCount> column{};
    int nameColumn = -1;     // -1: no name column
    int locationColumn = -1; // -1: every row where the command line puts it
    FieldConversions conversions;
    bool converts = false; // some column is not in the program's units
};

// A header's field as a name to match: surrounding blanks gone, lower case,
// the Turkish letters folded to their Latin base (I, İ, ı and i alike;
// "Kiriş" is "kiris"), runs of blanks one space. The unit in parentheses
// or brackets at its end, if any, goes to `unit`.
std::string FoldedName(std::string_view field, std::string *unit = nullptr,
                       bool *hasUnit = nullptr);

// A location as a person writes it, case and Turkish letters folded: a
// text containing "mesnet" or "support" is a support, one containing
// "açıklık", "aciklik" or "span" a span; anything else, both, or an empty
// text is none (false).
bool ParseLocation(std::string_view text, Location &location);

// Whether `line` is a header row: some field of it names one of the
// eleven values or a beam name column. `delimiter` is then the one of ';',
// tab and ',' that splits it into the most fields, unless `forced` (not 0).
bool LooksLikeHeader(std::string_view line, char forced, char &delimiter);

// The layout of a header row; false with `error` naming the column (a
// missing required column, a column given twice, a unit that is unknown or
// of the wrong kind).
bool ReadHeader(std::string_view line, char delimiter, HeaderLayout &layout, std::string &error);

} // namespace kesit
