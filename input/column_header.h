#pragma once

// The header row of a spreadsheet of beams: which column holds which of the
// eleven values, in which unit, and which one names the beam.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "detailing/beam.h"
#include "detailing/check_block.h"
#include "input/material_class.h"
#include "input/unit_conversion.h"

namespace kesit {

// The columns the program writes back with the results, recognised by
// their exact heads when a table it wrote is read again: only as one of the
// blocks it writes, whole and in its order, with no other head right of it.
// The same heads elsewhere are the table's own columns.
enum class ResultColumn {
    Ast,
    Asb,
    Status,
    Message,
    BottomSteel,
    TopSteel,
    BottomBars,
    TopBars,
    Stirrups,
    Ve, // a support's capacity shear
    Utilisation,
    Check,
    Warnings,
    Count
};
constexpr std::size_t kResultColumnCount = static_cast<std::size_t>(ResultColumn::Count);
std::string_view ResultColumnHead(ResultColumn column);

struct HeaderLayout {
    std::vector<std::string> fields; // the header's fields as read (UTF-8)
    // Where each of the eleven values is in a row; -1 for an optional
    // column that is missing (Bt, Dt, Me, Mw read as 0).
    std::array<int, kFieldCount> column{};
    int nameColumn = -1;     // -1: no name column
    int locationColumn = -1; // -1: every row where the command line puts it
    // The material classes' columns (beton / concrete, çelik / steel), -1
    // when not given: a row names a class there or gives Fcd (Fyd).
    int concreteColumn = -1;
    int steelColumn = -1;
    // Where each result column already is (-1: appended when written).
    std::array<int, kResultColumnCount> resultColumn = [] {
        std::array<int, kResultColumnCount> none{};
        none.fill(-1);
        return none;
    }();
    FieldConversions conversions;
    bool converts = false; // some column is not in the program's units
    // Where each input of the checks is (-1: not given), and its
    // conversion to the program's unit.
    std::array<int, kMostCheckInputs> checkColumn = [] {
        std::array<int, kMostCheckInputs> none{};
        none.fill(-1);
        return none;
    }();
    std::array<UnitConversion, kMostCheckInputs> checkConversions{};
    // Where the row's stirrup diameter (mm) and legs are (-1: not given).
    std::array<int, kStirrupFieldCount> stirrupColumn = [] {
        std::array<int, kStirrupFieldCount> none{};
        none.fill(-1);
        return none;
    }();
    // A beam's clear span between the column faces (cm; ln, net açıklık,
    // serbest açıklık) and the vertical loads' shear at a face (t; Vdy),
    // with their conversions; -1: not given.
    int clearSpanColumn = -1;
    UnitConversion clearSpanConversion;
    std::string clearSpanUnit;
    int gravityShearColumn = -1;
    UnitConversion gravityShearConversion;
    std::string gravityShearUnit;
    // Each column's unit as its header writes it ("kN·m"); empty without one.
    std::array<std::string, kFieldCount> units;
    std::array<std::string, kMostCheckInputs> checkUnits;
    // Whether a column gives one of the `count` inputs from `first` (a
    // check's: see CheckSet::FirstInput).
    bool GivesInputs(std::size_t first, std::size_t count) const {
        for (std::size_t i = first; i < first + count; ++i)
            if (checkColumn[i] >= 0)
                return true;
        return false;
    }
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

// Which support a location names: "sol" or "left" the left one, "sağ" or
// "right" the right one (words of the text, case and Turkish letters
// folded); neither, or both, Unstated.
SupportSide SupportSideOf(std::string_view text);

// The one of ';', tab and ',' that splits `line` into the most fields, or
// `forced` when it is not 0.
char DelimiterOf(std::string_view line, char forced);

// How a row would serve as a header: it names at least Fcd, Fyd, Bw and D
// (with their aliases; a class column, or a class `byOption`, stands for
// Fcd or Fyd), or some column, or none at all.
enum class HeaderFit { NamesNothing, NamesSome, Header };
HeaderFit FitAsHeader(const std::vector<std::string> &fields, const MaterialClasses &byOption = {},
                      const CheckSet &checks = BuiltInChecks());

// The layout of a header row; false with `error` naming the column (a
// missing required column, a column given twice, a unit that is unknown or
// of the wrong kind, two columns that name the beam where neither is a row
// number, a column without a unit beside others of its kind in a unit not
// the program's). A class given `byOption` makes its strength's column
// optional. The columns of `checks`' inputs are found by their names.
bool ReadHeader(const std::vector<std::string> &fields, HeaderLayout &layout, std::string &error,
                const MaterialClasses &byOption = {}, const CheckSet &checks = BuiltInChecks());

} // namespace kesit
