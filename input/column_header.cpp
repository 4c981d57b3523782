#include "input/column_header.h"

#include <algorithm>

#include "input/csv_line.h"

namespace kesit {

namespace {

// Words for ReadHeader's messages. The units named are samples: the table in UnitConversionOf
// takes a few more, such as t/cm2.
const char *QuantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Strength:
        return "strength (kg/cm2, kgf/cm2, MPa, N/mm2)";
    case Quantity::Length:
        return "length (cm, mm, m)";
    case Quantity::Moment:
        return "moment (tcm, t\u00B7cm, tm, t\u00B7m, tf\u00B7m, kNm, kN\u00B7m)";
    case Quantity::Force:
        return "force (t, tf, kN)";
    }
    return "";
}

// The field of the eleven that a folded name means, or -1.
int FieldOfName(std::string_view name) {
    // Names with the same number are one field, so "cover" and "pas" in one header count as the
    // same column given twice. The match is exact and expects a name already folded.
    static const std::pair<std::string_view, int> kNames[] = {
        {"fcd", 0}, {"fyd", 1}, {"cover", 2}, {"pas payi", 2}, {"pas", 2}, {"bw", 3},
        {"b", 3},   {"d", 4},   {"h", 4},     {"bt", 5},       {"bf", 5},  {"dt", 6},
        {"hf", 6},  {"mg", 7},  {"mq", 8},    {"me", 9},       {"mw", 10},
    };
    for (const auto &[text, field] : kNames)
        if (name == text)
            return field;
    return -1;
}

// The material class columns: 0 concrete, 1 steel (the fields they stand
// for), or -1.
int ClassColumnOf(std::string_view name) {
    // The results double as the indices of Fcd and Fyd among the eleven fields, which lets
    // FitAsHeader mark a class column as if the strength itself were given.
    if (name == "beton" || name == "concrete")
        return 0;
    if (name == "celik" || name == "steel")
        return 1;
    return -1;
}

// The stirrup column (diameter or legs) that a folded name means, or -1.
int StirrupFieldOfName(std::string_view name) {
    for (std::size_t i = 0; i < kStirrupFieldCount; ++i)
        if (name == kStirrupFields[i].name || name == kStirrupFields[i].turkish)
            return static_cast<int>(i);
    return -1;
}

bool IsLocationColumn(std::string_view name) {
    return name == "location" || name == "konum" || name == "yer";
}

bool IsClearSpanColumn(std::string_view name) {
    return name == "ln" || name == "net aciklik" || name == "serbest aciklik";
}

bool IsNameColumn(std::string_view name) {
    static const std::string_view kNames[] = {
        "id", "name", "beam", "kiris", "aks", "kiris no", "kiris adi", "kiris adi/no", "no", "ad",
    };
    for (std::string_view known : kNames)
        if (name == known)
            return true;
    return false;
}

// Whether a folded name is one of the program's own columns: these keep
// their meaning whatever a check's inputs are called.
bool IsOwnColumn(std::string_view name) {
    return FieldOfName(name) >= 0 || ClassColumnOf(name) >= 0 || IsClearSpanColumn(name) ||
           name == "vdy" || StirrupFieldOfName(name) >= 0 || IsNameColumn(name) ||
           IsLocationColumn(name);
}

// The heads of the columns the program writes back, as it writes them.
constexpr std::string_view kResultHeads[] = {
    "Ast (cm2)", "Asb (cm2)", "status", "message",     "bottom (cm2)", "top (cm2)", "bottom bars",
    "top bars",  "stirrups",  "Ve (t)", "utilisation", "check",        "warnings",
};
// The array takes its size from the heads listed, so a result column added without its head stops
// the build here.
static_assert(std::size(kResultHeads) == kResultColumnCount, "a head for every result column");

// Compares the raw head, case and unit included: "Ve (t)" is a result column, while "Ve (kN)" is
// not and goes on to be read as the shear force.
int ResultColumnOf(std::string_view field) {
    for (std::size_t i = 0; i < kResultColumnCount; ++i)
        if (field == kResultHeads[i])
            return static_cast<int>(i);
    return -1;
}

bool IsBlank(std::string_view field) {
    return field.find_first_not_of(" \t") == std::string_view::npos;
}

// The blocks of result columns the program writes, whole, in its order: the
// four of every table; with the detail the steel, the bars, the stirrups
// where there are shear forces, a support's capacity shear where the rows
// form beams, and the checks.
using R = ResultColumn;
constexpr R kPlainBlock[] = {R::Ast, R::Asb, R::Status, R::Message};
constexpr R kDetailBlock[] = {R::Ast,         R::Asb,      R::Status,     R::Message,
                              R::BottomSteel, R::TopSteel, R::BottomBars, R::TopBars,
                              R::Utilisation, R::Check,    R::Warnings};
constexpr R kShearBlock[] = {R::Ast,         R::Asb,         R::Status,     R::Message,
                             R::BottomSteel, R::TopSteel,    R::BottomBars, R::TopBars,
                             R::Stirrups,    R::Utilisation, R::Check,      R::Warnings};
constexpr R kBeamBlock[] = {R::Ast,         R::Asb,        R::Status,  R::Message,  R::BottomSteel,
                            R::TopSteel,    R::BottomBars, R::TopBars, R::Stirrups, R::Ve,
                            R::Utilisation, R::Check,      R::Warnings};
struct Block {
    const R *columns;
    std::size_t count;
};
constexpr Block kBlocks[] = {{kBeamBlock, std::size(kBeamBlock)},
                             {kShearBlock, std::size(kShearBlock)},
                             {kDetailBlock, std::size(kDetailBlock)},
                             {kPlainBlock, std::size(kPlainBlock)}};

// Where the program's own result columns lie in a header, [start, end):
// one of its blocks whole, its heads side by side in its order, and no
// other head right of it, as the program writes them. A head of the same
// text anywhere else is the table's own column (`Ve (t)` the earthquake's
// shear, `status` a note). start == end: no block.
std::pair<std::size_t, std::size_t> ResultBlockOf(const std::vector<std::string> &fields) {
    for (std::size_t start = 0; start < fields.size(); ++start) {
        if (fields[start] != ResultColumnHead(ResultColumn::Ast))
            continue;
        for (const Block &block : kBlocks) {
            if (fields.size() - start < block.count)
                continue;
            bool same = true;
            for (std::size_t k = 0; k < block.count && same; ++k)
                same = fields[start + k] == ResultColumnHead(block.columns[k]);
            for (std::size_t i = start + block.count; i < fields.size() && same; ++i)
                same = IsBlank(fields[i]);
            if (same)
                return {start, start + block.count};
        }
    }
    return {0, 0};
}

// The kinds of quantity whose columns either all carry a unit or none.
constexpr Quantity kUnitKinds[] = {Quantity::Strength, Quantity::Length, Quantity::Moment,
                                   Quantity::Force};
constexpr std::size_t kUnitKindCount = std::size(kUnitKinds);

std::size_t UnitKindOf(Quantity quantity) {
    for (std::size_t k = 0; k < kUnitKindCount; ++k)
        if (kUnitKinds[k] == quantity)
            return k;
    return 0;
}

const char *KindName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Strength:
        return "strength";
    case Quantity::Length:
        return "length";
    case Quantity::Moment:
        return "moment";
    case Quantity::Force:
        return "shear";
    }
    return "";
}

// A row number's column (No, Sıra, Sıra No): kept as a note beside a
// column that names the beam.
bool IsRowNumberColumn(std::string_view name) {
    return name == "no" || name == "sira" || name == "sira no";
}

// A unit as written in a header: lower case, "²" as "2", without the
// multiplication dot (middle or full stop), "*" and blanks ("kN·m" and
// "kN.m" are "knm").
std::string FoldedUnit(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const auto byte = static_cast<unsigned char>(unit[i]);
        // In UTF-8 both signs are two bytes that start with 0xC2, so "N/mm²" becomes "n/mm2". The
        // length test keeps a lone 0xC2 at the end from reading past the text; it is copied as it
        // is.
        if (byte == 0xC2 && i + 1 < unit.size()) {
            const auto next = static_cast<unsigned char>(unit[i + 1]);
            if (next == 0xB2) { // ²
                out += '2';
                ++i;
                continue;
            }
            if (next == 0xB7) { // ·
                ++i;
                continue;
            }
        }
        if (byte == '*' || byte == '.' || byte == ' ' || byte == '\t')
            continue;
        out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    }
    return out;
}

// The conversion of a folded unit to the program's unit, and its quantity.
bool UnitConversionOf(std::string_view unit, Quantity &quantity, UnitConversion &conversion) {
    struct Known {
        std::string_view unit;
        Quantity quantity;
        // A multiplier and a divisor, kept apart so that the table holds exact decimals instead of
        // a rounded quotient: 20 MPa is 20 * 1 / 0.0980665, about 203.9 kg/cm2.
        UnitConversion conversion;
    };
    // 1 kg/cm2 = 0.0980665 MPa (standard gravity); 1 kN*m = 100 / 9.80665 t*cm;
    // 1 kN = 1 / 9.80665 t.
    static const Known kUnits[] = {
        {"kg/cm2", Quantity::Strength, {1, 1}},
        {"kgf/cm2", Quantity::Strength, {1, 1}},
        {"t/cm2", Quantity::Strength, {1000, 1}},
        {"tf/cm2", Quantity::Strength, {1000, 1}},
        {"mpa", Quantity::Strength, {1, 0.0980665}},
        {"n/mm2", Quantity::Strength, {1, 0.0980665}},
        {"cm", Quantity::Length, {1, 1}},
        {"mm", Quantity::Length, {1, 10}},
        {"m", Quantity::Length, {100, 1}},
        {"tcm", Quantity::Moment, {1, 1}},
        {"tfcm", Quantity::Moment, {1, 1}},
        {"tm", Quantity::Moment, {100, 1}},
        {"tfm", Quantity::Moment, {100, 1}},
        {"knm", Quantity::Moment, {100, 9.80665}},
        {"t", Quantity::Force, {1, 1}},
        {"tf", Quantity::Force, {1, 1}},
        {"kn", Quantity::Force, {1, 9.80665}},
    };
    for (const Known &known : kUnits)
        if (unit == known.unit) {
            // The unit alone decides the quantity: "t" gives Force whatever column it stands in.
            // Comparing it with the quantity wanted is left to the caller.
            quantity = known.quantity;
            conversion = known.conversion;
            return true;
        }
    // An unknown unit leaves both outputs untouched.
    return false;
}

// "Bt, Dt, Me and Mw".
std::string Enumeration(const std::vector<std::string_view> &names) {
    std::string text;
    // The first name is tested before the last, so a single name comes out without " and ".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

} // namespace

// Gives the form the name tables hold: "Pas  Payı (cm)" becomes "pas payi" with the unit "cm".
// Both pointers may be null, and `unit` is written only when a bracketed part is found, so a
// caller must look at `hasUnit` or start with an empty string.
std::string FoldedName(std::string_view field, std::string *unit, bool *hasUnit) {
    // The unit: a bracketed part at the end.
    std::size_t end = field.find_last_not_of(" \t");
    if (hasUnit)
        *hasUnit = false;
    if (end != std::string_view::npos && (field[end] == ')' || field[end] == ']')) {
        const char open = field[end] == ')' ? '(' : '[';
        // Searching back from the closing bracket takes only the last pair: "Bw (web) (cm)" has
        // the unit "cm" and keeps "(web)" in its name. A closing bracket without its opening one
        // leaves the field whole.
        const std::size_t start = field.rfind(open, end);
        if (start != std::string_view::npos) {
            if (unit)
                *unit = std::string(field.substr(start + 1, end - start - 1));
            // Told apart from an empty unit: "Bw ()" does have a unit, an empty one, which
            // ReadHeader then refuses as unknown.
            if (hasUnit)
                *hasUnit = true;
            field = field.substr(0, start);
        }
    }
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte == ' ' || byte == '\t') {
            // A blank is only remembered here and written before the next character, so a run
            // becomes one space and those at either end vanish.
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            continue;
        }
        // Turkish letters, both cases, to their Latin base.
        static const std::pair<std::string_view, char> kTurkish[] = {
            {"\u0130", 'i'}, {"\u0131", 'i'}, {"\u015E", 's'}, {"\u015F", 's'},
            {"\u00C7", 'c'}, {"\u00E7", 'c'}, {"\u011E", 'g'}, {"\u011F", 'g'},
            {"\u00D6", 'o'}, {"\u00F6", 'o'}, {"\u00DC", 'u'}, {"\u00FC", 'u'},
        };
        bool folded = false;
        // substr stops at the end of the field, so a letter cut short there matches nothing and
        // its byte is copied unchanged.
        for (const auto &[letter, base] : kTurkish)
            if (field.substr(i, letter.size()) == letter) {
                out += base;
                // Leaves the letter's last byte to the loop's own increment.
                i += letter.size() - 1;
                folded = true;
                break;
            }
        if (!folded)
            out += static_cast<char>(byte);
    }
    return out;
}

// Finds the words anywhere in the text, so "Sol mesnet" is a support.
bool ParseLocation(std::string_view text, Location &location) {
    const std::string folded = FoldedName(text);
    const auto has = [&](std::string_view word) { return folded.find(word) != std::string::npos; };
    const bool support = has("mesnet") || has("support");
    const bool span = has("aciklik") || has("span");
    // Equal means both words or neither: the text is then refused and `location` keeps its value.
    if (support == span)
        return false;
    location = support ? Location::Support : Location::Span;
    return true;
}

// Unlike ParseLocation, this compares whole words, so "solid" does not count as "sol". "Sağ
// mesnet" folds to "sag mesnet" and gives Right.
SupportSide SupportSideOf(std::string_view text) {
    const std::string folded = FoldedName(text);
    bool left = false, right = false;
    std::size_t at = 0;
    while (at < folded.size()) {
        std::size_t end = at;
        // Bytes from 0x80 up count as letters, so a letter that folding left alone does not split
        // its word in two.
        while (end < folded.size() && ((folded[end] >= 'a' && folded[end] <= 'z') ||
                                       static_cast<unsigned char>(folded[end]) >= 0x80))
            ++end;
        const std::string_view word(folded.data() + at, end - at);
        left = left || word == "sol" || word == "left";
        right = right || word == "sag" || word == "right";
        // Steps over the separator. Two separators in a row give an empty word, which matches
        // neither side.
        at = end + 1;
    }
    // Both sides named, or neither, leaves the side unstated.
    return left == right ? SupportSide::Unstated : left ? SupportSide::Left : SupportSide::Right;
}

// Indexes the heads by the enumerator, so kResultHeads must keep the order of ResultColumn.
std::string_view ResultColumnHead(ResultColumn column) {
    return kResultHeads[static_cast<std::size_t>(column)];
}

char DelimiterOf(std::string_view line, char forced) {
    if (forced)
        return forced;
    std::vector<std::string> fields;
    std::size_t most = 0;
    char delimiter = ';';
    for (char candidate : {';', '\t', ','}) {
        SplitCsvLine(line, candidate, fields);
        // Strictly more fields are needed to replace the earlier candidate, so a tie goes to the
        // semicolon, then the tab. "Fcd;Fyd;Bw" gives three fields with ';' and one with the
        // others.
        if (fields.size() > most) {
            most = fields.size();
            delimiter = candidate;
        }
    }
    return delimiter;
}

HeaderFit FitAsHeader(const std::vector<std::string> &fields, const MaterialClasses &byOption,
                      const CheckSet &checks) {
    bool names = false;
    bool named[kFieldCount] = {};
    named[0] = byOption.concrete != ConcreteClass::None;
    named[1] = byOption.steel != SteelClass::None;
    for (const std::string &field : fields) {
        const std::string name = FoldedName(field);
        int index = FieldOfName(name);
        if (index < 0)
            index = ClassColumnOf(name);
        if (index >= 0)
            named[index] = true;
        names = names || index >= 0 || checks.InputOfName(name) >= 0 ||
                StirrupFieldOfName(name) >= 0 || IsNameColumn(name) || IsLocationColumn(name) ||
                ResultColumnOf(field) >= 0;
    }
    // Fcd, Fyd, Bw and D name a header; fewer are a title's words, or a
    // header that lacks what no section can do without.
    if (named[0] && named[1] && named[3] && named[4])
        return HeaderFit::Header;
    return names ? HeaderFit::NamesSome : HeaderFit::NamesNothing;
}

bool ReadHeader(const std::vector<std::string> &fields, HeaderLayout &layout, std::string &error,
                const MaterialClasses &byOption, const CheckSet &checks) {
    layout = HeaderLayout();
    layout.fields = fields;
    layout.column.fill(-1);
    layout.resultColumn.fill(-1);
    // The program's own result columns, from a table it wrote: not data;
    // written again with the new results.
    const auto [resultsStart, resultsEnd] = ResultBlockOf(layout.fields);
    for (std::size_t i = resultsStart; i < resultsEnd; ++i)
        layout.resultColumn[static_cast<std::size_t>(ResultColumnOf(layout.fields[i]))] =
            static_cast<int>(i);
    // The columns of each kind of quantity, with a unit and without.
    struct UnitUse {
        std::vector<std::string> with, without;
        std::vector<std::string> units;
    };
    std::array<UnitUse, kUnitKindCount> unitUse;
    // A column in the program's own unit (t, cm, t·cm, kg/cm2) reads the
    // same with its unit or without; one in another unit does not.
    const auto noteUnit = [&](Quantity quantity, std::string_view fieldName, bool hasUnit,
                              const std::string &unit, const UnitConversion &conversion) {
        UnitUse &use = unitUse[UnitKindOf(quantity)];
        if (!hasUnit)
            use.without.emplace_back(fieldName);
        if (!hasUnit || conversion.IsIdentity())
            return;
        use.with.emplace_back(fieldName);
        if (std::find(use.units.begin(), use.units.end(), unit) == use.units.end())
            use.units.push_back(unit);
    };
    // The columns that name the beam, and the row numbers among them.
    std::vector<std::size_t> names, rowNumbers;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        if (i >= resultsStart && i < resultsEnd)
            continue;
        std::string unit;
        bool hasUnit = false;
        const std::string name = FoldedName(layout.fields[i], &unit, &hasUnit);
        // The unit after a column's name, read into `conversion`.
        const auto readUnit = [&](std::string_view fieldName, Quantity wanted,
                                  UnitConversion &conversion) {
            if (!hasUnit)
                return true;
            Quantity quantity;
            if (!UnitConversionOf(FoldedUnit(unit), quantity, conversion)) {
                error = "column " + std::string(fieldName) + ": unknown unit '" + unit + "'; a " +
                        QuantityName(wanted) + " unit is expected";
                return false;
            }
            if (quantity != wanted) {
                error = "column " + std::string(fieldName) + ": '" + unit + "' is not a " +
                        QuantityName(wanted) + " unit";
                return false;
            }
            return true;
        };
        const int input = IsOwnColumn(name) ? -1 : checks.InputOfName(name);
        if (input >= 0) {
            const auto index = static_cast<std::size_t>(input);
            const CheckInput &described = checks.Input(index);
            if (layout.checkColumn[index] >= 0) {
                error = "column " + std::string(described.name) + " is given twice";
                return false;
            }
            layout.checkColumn[index] = static_cast<int>(i);
            if (!readUnit(described.name, described.quantity, layout.checkConversions[index]))
                return false;
            // A check's length is a span's (a toy's L, as ln): not held to
            // the section's lengths.
            if (described.quantity != Quantity::Length)
                noteUnit(described.quantity, described.name, hasUnit, unit,
                         layout.checkConversions[index]);
            if (hasUnit)
                layout.checkUnits[index] = unit;
            continue;
        }
        const int materialClass = ClassColumnOf(name);
        if (materialClass >= 0) {
            int &column = materialClass == 0 ? layout.concreteColumn : layout.steelColumn;
            if (column >= 0) {
                error = "column " + layout.fields[i] + " is given twice";
                return false;
            }
            if (hasUnit) {
                error = "column " + layout.fields[i] + ": a class has no unit";
                return false;
            }
            column = static_cast<int>(i);
            continue;
        }
        // A beam's clear span and the vertical loads' shear at a face.
        const bool clearSpan = IsClearSpanColumn(name);
        if (clearSpan || name == "vdy") {
            const std::string_view fieldName = clearSpan ? "ln" : "Vdy";
            int &column = clearSpan ? layout.clearSpanColumn : layout.gravityShearColumn;
            if (column >= 0) {
                error = "column " + std::string(fieldName) + " is given twice";
                return false;
            }
            column = static_cast<int>(i);
            if (!readUnit(fieldName, clearSpan ? Quantity::Length : Quantity::Force,
                          clearSpan ? layout.clearSpanConversion : layout.gravityShearConversion))
                return false;
            // A span is written in metres beside a section's centimetres:
            // ln is not held to the section's lengths.
            if (!clearSpan)
                noteUnit(Quantity::Force, fieldName, hasUnit, unit, layout.gravityShearConversion);
            if (hasUnit)
                (clearSpan ? layout.clearSpanUnit : layout.gravityShearUnit) = unit;
            continue;
        }
        const int stirrup = StirrupFieldOfName(name);
        if (stirrup >= 0) {
            const auto index = static_cast<std::size_t>(stirrup);
            const std::string_view fieldName = kStirrupFields[index].name;
            if (layout.stirrupColumn[index] >= 0) {
                error = "column " + std::string(fieldName) + " is given twice";
                return false;
            }
            // A diameter is in mm, legs are a count.
            const bool millimetres = index == kStirrupDiameterField && FoldedUnit(unit) == "mm";
            if (hasUnit && !millimetres) {
                error = "column " + std::string(fieldName) + ": '" + unit + "' is not " +
                        (index == kStirrupDiameterField ? "mm" : "a unit of a count of legs");
                return false;
            }
            layout.stirrupColumn[index] = static_cast<int>(i);
            continue;
        }
        const int field = FieldOfName(name);
        if (field < 0) {
            if (IsRowNumberColumn(name))
                rowNumbers.push_back(i);
            else if (IsNameColumn(name))
                names.push_back(i);
            if (IsLocationColumn(name)) {
                if (layout.locationColumn >= 0) {
                    error = "column location is given twice";
                    return false;
                }
                layout.locationColumn = static_cast<int>(i);
            }
            continue; // kept and written back as it is
        }
        const FieldDescription &description = kFields[static_cast<std::size_t>(field)];
        const std::string_view fieldName = description.name;
        if (layout.column[static_cast<std::size_t>(field)] >= 0) {
            error = "column " + std::string(fieldName) + " is given twice";
            return false;
        }
        layout.column[static_cast<std::size_t>(field)] = static_cast<int>(i);
        UnitConversion &conversion = layout.conversions[static_cast<std::size_t>(field)];
        if (!readUnit(fieldName, description.quantity, conversion))
            return false;
        noteUnit(description.quantity, fieldName, hasUnit, unit, conversion);
        if (hasUnit)
            layout.units[static_cast<std::size_t>(field)] = unit;
        layout.converts = layout.converts || !conversion.IsIdentity();
    }
    // One column names the beam; a row number beside it is a note, and
    // alone names the beam as before.
    if (names.size() > 1) {
        error = "columns " + layout.fields[names[0]] + " and " + layout.fields[names[1]] +
                " both name the beam; keep one (a row number, No, S\u0131ra or S\u0131ra No, "
                "may stand beside it)";
        return false;
    }
    if (!names.empty())
        layout.nameColumn = static_cast<int>(names[0]);
    else
        for (std::size_t at : rowNumbers)
            if (FoldedName(layout.fields[at]) == "no") {
                layout.nameColumn = static_cast<int>(at);
                break;
            }
    // Columns of one kind all carry their unit or none: a column without
    // one beside others in kN·m would be read in t·cm.
    for (std::size_t k = 0; k < kUnitKindCount; ++k) {
        const UnitUse &use = unitUse[k];
        if (use.with.empty() || use.without.empty())
            continue;
        std::vector<std::string_view> with(use.with.begin(), use.with.end());
        std::vector<std::string_view> units(use.units.begin(), use.units.end());
        error = "column " + use.without[0] + " has no unit, while " + Enumeration(with) +
                (with.size() == 1 ? " is" : " are") + " in " + Enumeration(units) +
                "; give every " + KindName(kUnitKinds[k]) + " column its unit, or none";
        return false;
    }
    std::string missing;
    std::vector<std::string_view> optional;
    // Fcd and Fyd may come from a class instead: a column of classes, or
    // the command line's.
    const bool byClass[kFieldCount] = {
        layout.concreteColumn >= 0 || byOption.concrete != ConcreteClass::None,
        layout.steelColumn >= 0 || byOption.steel != SteelClass::None};
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (kFields[field].optional)
            optional.push_back(kFields[field].name);
        else if (layout.column[field] < 0 && !byClass[field])
            missing += (missing.empty() ? "" : ", ") + std::string(kFields[field].name);
    }
    if (!missing.empty()) {
        error = "missing column" +
                std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing + " (" +
                Enumeration(optional) +
                " may be left out; a column beton or concrete of classes stands for Fcd, "
                "\u00E7elik or steel for Fyd)";
        return false;
    }
    return true;
}

} // namespace kesit
