/*
 * Turns a program's command line into settings and writes the help that describes the same
 * options. One table holds each option's names, help text and a function that stores its value, so
 * parsing and help both draw on it. ParseCommandLine finds an option among those the calling
 * program accepts, settles whether it has a value and hands that to the function, which fills the
 * shared CommandLine or explains the refusal in `problem`. The Parse functions below do the
 * checking and leave their target unchanged when they refuse a text. Two more functions pass the
 * finished settings on: one as reader options, one as a note on table columns an option replaces.
 */
#include "options/options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "input/column_header.h"
#include "input/spreadsheet_number.h"

namespace kesit {

namespace {

// One row of the option table. An empty `value` marks a flag, and both the parser and the help go
// by it. `take` is a plain function pointer, so a lambda put there can capture nothing and has to
// reach its target through `line`; when it returns false it must have filled `problem`, since the
// parser passes that text on as it is.
struct OptionDefinition {
    char shortName;            // 0: none
    std::string_view longName; // without the dashes
    std::string_view value;    // the value's name in the help; empty: the option takes none
    std::string_view help;
    // Takes the value (empty for an option without one) into the command line.
    bool (*take)(std::string_view value, CommandLine &line, std::string &problem);
};

// A title block's field, as given.
template <std::string TitleBlock::*field>
bool TakeTitle(std::string_view value, CommandLine &line, std::string &) {
    // The field is a template argument, so each title option gets a function of its own that fits
    // the `take` pointer. Any text is accepted, an empty one too: `--project=` sets an empty
    // project, and a repeated option replaces the earlier text.
    line.run.title.*field = std::string(value);
    return true;
}

// Shared by both output entries of the table. The value can be empty although the parser found
// one, from `--output=` or from an empty quoted argument after -o, and it is refused here before
// `line.output` changes.
bool TakeOutputPath(std::string_view value, CommandLine &line, std::string &problem) {
    if (value.empty()) {
        problem = "the file to write has no name";
        return false;
    }
    line.output = std::string(value);
    return true;
}

// Definition() indexes this table by the enumerator's value, so the entries must stand in the
// order of Option; an entry out of place would give one option another's name and action. Too many
// entries do not compile, but too few do, leaving the last ones with a null `take`. Two entries
// share the names -o and --output with different help: the accepted list a program passes decides
// which of them it has.
const std::array<OptionDefinition, static_cast<std::size_t>(Option::Count)> kDefinitions = {{
    {0, "format", "FORMAT",
     "plain (lines without a header), csv (the table; for a spreadsheet) or json: one JSON "
     "object per answer, with every design pass, the steel per face, the minimum steel, bars "
     "and warnings",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseFormat(value, line.run.format, problem);
     }},
    {0, "detail", "",
     "plain: a block per section for a person to read (combinations, passes, faces, bars, "
     "warnings); csv: the steel and bars per face and the warnings too",
     [](std::string_view, CommandLine &line, std::string &) {
         line.run.detail = true;
         return true;
     }},
    {0, "location", "WHERE",
     "span or support (mesnet): where along the beam the sections are, for the arguments, "
     "lines and spreadsheet rows without a location of their own (default span). At a "
     "support Mg and Mq are the magnitudes of the hogging moment (the top in tension) unless "
     "--moment-signs analysis",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         // ParseLocation takes no `problem`, so the message is put together here, unlike the
         // entries that return a Parse function's result directly.
         if (ParseLocation(value, line.run.location))
             return true;
         problem = "location '" + std::string(value) + "' is not span or support";
         return false;
     }},
    {0, "moment-signs", "SIGNS",
     "magnitudes or analysis: how Mg and Mq are signed. magnitudes (default): at a support "
     "they are the magnitudes of the hogging moment (the top in tension), and a support's row "
     "with a negative Mg or Mq is refused as an error naming it; at a span they act as given, "
     "positive with the bottom in tension. analysis: as an analysis program exports them, "
     "positive with the bottom in tension at supports and spans alike: at a support -Mg and "
     "-Mq are designed (a hogging -72.9 is the magnitude 72.9). Me and Mw are magnitudes "
     "either way (the combinations apply them both ways): under analysis their absolute "
     "values are taken",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseMomentSigns(value, line.run.momentSigns, problem);
     }},
    {0, "diameters", "LIST",
     "bar diameters in mm to choose from, separated by commas (default "
     "12,14,16,18,20,22,25,28,32); beam bars are at least 12 mm",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseDiameters(value, line.run.detailing.diameters, problem);
     }},
    {0, "clear-cover", "MM",
     "clear concrete cover to the stirrups, in mm, as the bars are laid out (default 25)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseMillimetres(value, 0, 200, "clear cover", line.run.detailing.layout.clearCover,
                                 problem);
     }},
    {0, "stirrup", "MM",
     "stirrup diameter in mm, as the bars are laid out and for the shear design (default: "
     "with shear forces the first of 8, 10, 12 that serves, else 8; a table's stirrup or etriye "
     "column over it)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         // Recorded apart from the diameter, so that a typed 8 can be told from the 8 that stands
         // when the option is missing: the help lets the missing one give way to 10 or 12.
         line.run.detailing.stirrupGiven = true;
         return ParseMillimetres(value, kStirrupFields[kStirrupDiameterField].least,
                                 kStirrupFields[kStirrupDiameterField].most, "stirrup diameter",
                                 line.run.detailing.layout.stirrup, problem);
     }},
    {0, "legs", "N",
     "stirrup legs across the web, 2 to 12 (default: with shear forces the fewest that serve, "
     "else 2; a table's legs or kol column over it)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         int legs = 0;
         // from_chars reads as far as the digits go and skips no leading space, so the end of the
         // reading has to be compared with the end of the text: "4x" and "2.5" both start with a
         // valid number but stop short of the end and are refused.
         const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), legs);
         if (value.empty() || ec != std::errc() || end != value.data() + value.size() || legs < 2 ||
             legs > 12) {
             problem = "legs '" + std::string(value) + "' is not a whole number from 2 to 12";
             return false;
         }
         line.run.detailing.legs = legs;
         // Keeps a typed 2 apart from the 2 that is the default; both are set only once the number
         // has passed the check.
         line.run.detailing.legsGiven = true;
         return true;
     }},
    {0, "stirrup-steel", "FYWD",
     "design yield strength of the stirrups in kg/cm2, 1000 to 10000 (default the section's "
     "Fyd)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         const NumberReading reading = ReadSpreadsheetNumber(value, DecimalMark::Period);
         // The bounds are written as negated comparisons so that a NaN would be refused too: every
         // ordered comparison with it is false, while `value < 1000 || value > 10000` would let it
         // through.
         if (reading.kind != NumberReading::Number || !(reading.value >= 1000) ||
             !(reading.value <= 10000)) {
             problem = "stirrup steel '" + std::string(value) +
                       "' is not a strength in kg/cm2 from 1000 to 10000";
             return false;
         }
         line.run.detailing.stirrupSteel = reading.value;
         return true;
     }},
    {0, "shear", "VG,VQ,VE,VW[,VCAP]",
     "shear forces in t at the section of the eleven arguments, from dead, live, earthquake "
     "and wind load, and optionally the capacity shear; the stirrups are designed with "
     "--detail or --format json (a table gives them in columns Vg, Vq, Ve, Vw, Vcap)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         // `hasShear` goes up only after the whole list has been read, so it never stands beside
         // forces that were refused.
         if (!ParseShear(value, line.run.shear, problem))
             return false;
         line.run.hasShear = true;
         return true;
     }},
    {0, "aggregate", "MM",
     "largest aggregate size in mm; the clear spacing of bars is at least 4/3 of it (default "
     "22)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseMillimetres(value, 0, 125, "aggregate size",
                                 line.run.detailing.layout.aggregate, problem);
     }},
    {0, "dts", "CLASS",
     "seismic design class 1, 1a, 2, 2a, 3, 3a, 4 or 4a (default 1); at a support the bottom "
     "keeps 50 % of the top's steel, 30 % in classes 3, 3a, 4 and 4a",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseSeismicClass(value, line.run.detailing.dts, problem);
     }},
    {0, "concrete", "CLASS",
     "the concrete class of every section, C16 to C50 (C30 or C30/37): Fcd = fck / 1.5, "
     "replacing the Fcd given in the arguments, lines or a table (a table may name each row's "
     "class in a column beton or concrete instead)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         if (ParseConcreteClass(value, line.run.materials.concrete, problem))
             return true;
         // ParseConcreteClass writes its message without saying where the class came from; the
         // option's name is put in front here. The steel entry does the same.
         problem = "--concrete " + problem;
         return false;
     }},
    {0, "steel", "CLASS",
     "the reinforcing steel of every section, S220, S420, B420C or B500C: Fyd = fyk / 1.15, "
     "replacing the Fyd given (a table's column \u00E7elik or steel names each row's)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         if (ParseSteelClass(value, line.run.materials.steel, problem))
             return true;
         problem = "--steel " + problem;
         return false;
     }},
    {0, "delimiter", "CHAR",
     "the field delimiter: ';', ',' or tab (default: ';', or for a spreadsheet the one its "
     "header row shows)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseDelimiter(value, line.run.delimiter, problem);
     }},
    {0, "decimal-mark", "MARK",
     "a table's decimal mark, ',' or '.', for reading its numbers and writing the results "
     "(default: the file's: a comma in files separated by ';'; in other files the mark the "
     "first number that reads one way only shows); one mark for the whole file: where it is "
     "the comma a decimal point (69.25) is an error, and given as ',' a period can only "
     "separate thousands (1.500 is 1500)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseDecimalMark(value, line.run.decimalMark, problem);
     }},
    {0, "encoding", "NAME",
     "utf-8 or windows-1254: the encoding of a text table (default: UTF-8 when the input is "
     "UTF-8, else Windows-1254, Turkish Excel's plain CSV); the table is written back in it",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         return ParseEncoding(value, line.run.encoding, problem);
     }},
    {0, "lang", "LANG",
     "tr or en: the language of the --detail text and its warnings (default: the locale's, "
     "from LC_ALL, LC_MESSAGES or LANG: Turkish for tr_TR). JSON keys, warning codes and a "
     "table's columns stay English",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         if (value != "tr" && value != "en") {
             problem = "--lang '" + std::string(value) + "' is not tr or en";
             return false;
         }
         line.run.language = std::string(value);
         return true;
     }},
    {0, "threads", "N",
     "design the sections of a file on N threads at once, 1 to 64 (default: as many as the "
     "processors, at most 8, for JSON and --detail; one for plain answers); the answers are "
     "the same and in the same order (a table's columns, and lines typed or piped in, are "
     "answered on one)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         int threads = 0;
         const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), threads);
         if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
             threads < 1 || threads > 64) {
             problem = "threads '" + std::string(value) + "' is not a whole number from 1 to 64";
             return false;
         }
         // The cast to an unsigned type comes after the range check, so a negative count never
         // reaches it, where it would turn into a huge one.
         line.run.threads = static_cast<std::size_t>(threads);
         return true;
     }},
    {'o', "output", "FILE",
     "write to FILE instead of standard output; its extension chooses the output: .xlsx an "
     "Excel workbook of the table with the results, .csv the table, .json or .jsonl JSON Lines",
     TakeOutputPath},
    {'o', "output", "FILE", "the PDF to write (required)", TakeOutputPath},
    {0, "project", "TEXT",
     "the project's name for the title block on every page (default: a title above a "
     "table's header)",
     TakeTitle<&TitleBlock::project>},
    {0, "building", "TEXT", "the building (yap\u0131) for the title block",
     TakeTitle<&TitleBlock::building>},
    {0, "engineer", "NAME", "the engineer who signs the sheet, for the title block",
     TakeTitle<&TitleBlock::engineer>},
    {0, "company", "NAME", "the engineer's company, for the title block",
     TakeTitle<&TitleBlock::company>},
    {0, "engineer-reg", "NO",
     "the engineer's chamber registration number (oda sicil no), for the cover's signature "
     "block",
     TakeTitle<&TitleBlock::engineerReg>},
    {0, "checker", "NAME",
     "the checking engineer (kontrol eden), for the signature block and the title block",
     TakeTitle<&TitleBlock::checker>},
    {0, "checker-reg", "NO", "the checking engineer's chamber registration number",
     TakeTitle<&TitleBlock::checkerReg>},
    {0, "revision", "TEXT", "the sheet's revision, for the title block (default 0)",
     TakeTitle<&TitleBlock::revision>},
    {0, "summary-only", "",
     "only the summary table, one row per section: a sheet of any size (a page per section "
     "otherwise)",
     [](std::string_view, CommandLine &line, std::string &) {
         line.run.summaryOnly = true;
         return true;
     }},
    {0, "units", "UNITS",
     "method or si: the sheet in the method's units (kg/cm\u00B2, t\u00B7cm, t, cm\u00B2), or "
     "with their SI values beside them (MPa, kN\u00B7m, kN, mm\u00B2); the calculation is the "
     "same (default: method)",
     [](std::string_view value, CommandLine &line, std::string &problem) {
         if (value != "method" && value != "si") {
             problem = "--units '" + std::string(value) + "' is not method or si";
             return false;
         }
         // Assigned from the comparison, not just set to true, so that the last of several --units
         // decides: `--units si --units method` ends with false.
         line.run.siUnits = value == "si";
         return true;
     }},
    {0, "force", "",
     "write the sheet to FILE even when its name does not end in .pdf (a file of that name is "
     "replaced)",
     [](std::string_view, CommandLine &line, std::string &) {
         line.force = true;
         return true;
     }},
    {'h', "help", "", "print this help and exit",
     [](std::string_view, CommandLine &line, std::string &) {
         line.help = true;
         return true;
     }},
    {'v', "version", "", "print the version and exit",
     [](std::string_view, CommandLine &line, std::string &) {
         line.version = true;
         return true;
     }},
}};

// Gives a reference into the constant table, which is why the parser can keep pointers to
// definitions. The option must be a real one: Option::Count is the table's size and lies one past
// its end.
const OptionDefinition &Definition(Option option) {
    return kDefinitions[static_cast<std::size_t>(option)];
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A negative number where an option could stand: "-130", "-1.5", "-.5".
bool LooksLikeNumber(std::string_view argument) {
    // Looks at two characters only, enough to choose the better message for an argument that has
    // already failed to be an operand: "-130" and "-.5" get the hint about --, while "-x" goes on
    // to the short options.
    return argument.size() > 1 && argument[0] == '-' &&
           ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

// Appends `text` wrapped within 79 columns, each line after `indent` columns;
// the first line continues `out`'s last line, which is `start` columns wide.
// An argument that is a number, or a slip in one: it holds a digit, and
// nothing but what numbers hold.
bool LooksNumeric(std::string_view argument) {
    // Slips count as numbers on purpose of the caller's rule: "12.5.0" ends the options just as
    // "12.5" does, and is left among the operands. "a1.xlsx" has a digit but also letters outside
    // the set, so it is a file name, and "e" has no digit at all. A name of digits alone, such as
    // "2024", counts as a number.
    return argument.find_first_of("0123456789") != std::string_view::npos &&
           argument.find_first_not_of("0123456789+-.,eE") == std::string_view::npos;
}

// Takes words off the front of `text` one at a time and breaks the line before a word that would
// pass 79. With `column` at 70 a word of 8 still fits, 70 + 1 + 8 = 79, and one of 9 goes to the
// next line. Widths are counted in bytes, so a letter that takes two in UTF-8 counts twice and a
// line can break a little early. An empty text adds just the line end.
void WrapHelp(std::string &out, std::string_view text, std::size_t start, std::size_t indent) {
    std::size_t column = start;
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // `first` means that nothing stands on this line yet. Such a word is written without a
        // space before it and without a break, however long it is, so no empty line can come
        // before an overlong word.
        if (!first && column + 1 + word.size() > 79) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    out += '\n';
}

} // namespace

// Tells the user which table columns give way to --concrete and --steel. The result is empty when
// neither option was given, or when the table has no column that they replace; otherwise the notes
// for the two are joined by "; ".
std::string MaterialOptionNote(const RunOptions &options, const HeaderLayout &layout) {
    std::string note;
    // A negative column index means the table has no such column. With a strength column headed
    // Fcd and a class column headed beton, `columns` becomes "Fcd and beton" and the note says
    // "the table's columns Fcd and beton not read"; with just one of them it says "column" and
    // that one name. The names come from the table's own header, so the user finds them in the
    // file.
    const auto replaced = [&](std::string_view option, std::string_view name, int strengthColumn,
                              int classColumn) {
        std::string columns;
        for (int column : {strengthColumn, classColumn})
            if (column >= 0)
                columns += (columns.empty() ? "" : " and ") +
                           layout.fields[static_cast<std::size_t>(column)];
        if (columns.empty())
            return;
        note += (note.empty() ? "" : "; ") + std::string(option) + " " + std::string(name) +
                " is taken for every row; the table's column" +
                (strengthColumn >= 0 && classColumn >= 0 ? "s " : " ") + columns + " not read";
    };
    const MaterialClasses &m = options.materials;
    if (m.concrete != ConcreteClass::None)
        replaced("--concrete", ClassName(m.concrete), layout.column[0], layout.concreteColumn);
    if (m.steel != SteelClass::None)
        replaced("--steel", ClassName(m.steel), layout.column[1], layout.steelColumn);
    return note;
}

// Reads options from left to right, so a later one overrides an earlier one, and stops at the
// first it cannot take. On false, `problem` holds the message and `line` keeps what the earlier
// options stored. On true, `line.operands` holds what is not an option, in the order typed, unless
// help or version cut the reading short. The operands are views, so the text behind `arguments`
// must outlive them.
bool ParseCommandLine(const std::vector<std::string_view> &arguments,
                      const std::vector<Option> &accepted, CommandLine &line,
                      std::string &problem) {
    // Searches the accepted options and not the whole table, so an option of another program is
    // unknown here. The name must match in full, as --form is not taken for --format, and the
    // first match in the accepted order wins.
    const auto findLong = [&](std::string_view name) -> const OptionDefinition * {
        for (Option option : accepted)
            if (Definition(option).longName == name)
                return &Definition(option);
        return nullptr;
    };
    const auto findShort = [&](char name) -> const OptionDefinition * {
        for (Option option : accepted)
            if (Definition(option).shortName == name)
                return &Definition(option);
        return nullptr;
    };
    // The element at 0, by convention the program's own name, is skipped.
    std::size_t i = 1;
    for (; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Steps past the -- itself, so that it does not become an operand; what follows is taken
        // as it stands, even when it begins with a dash.
        if (argument == "--") {
            ++i;
            break;
        }
        // A lone "-" is shorter than two characters and so counts as an operand, not an option. In
        // `--location support 25 -72.9` the 25 leaves the loop, and -72.9 is then copied as an
        // operand instead of being looked up as an option; for the same reason an option typed
        // after the first number is not recognised.
        if (argument.size() < 2 || argument[0] != '-') {
            // The first number ends the options, so that the numbers after it
            // may be negative; a file's name does not ("kesit-calc a.xlsx -o
            // b.xlsx").
            if (LooksNumeric(argument))
                break;
            line.operands.push_back(argument);
            continue;
        }
        const OptionDefinition *definition = nullptr;
        std::string typed; // the option as the user wrote it, for messages
        std::string_view value;
        bool hasValue = false;
        // Splits a long option at its first '=', so a value may hold further ones: `--project=A=B`
        // gives the name "project" and the value "A=B". `hasValue` is kept apart from the value
        // because `--project=` does give one, an empty one.
        if (argument[1] == '-') {
            std::string_view name = argument.substr(2);
            const std::size_t equals = name.find('=');
            if (equals != std::string_view::npos) {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
                hasValue = true;
            }
            definition = findLong(name);
            typed = "--" + std::string(name);
        } else if (LooksLikeNumber(argument)) {
            problem =
                "unknown option " + Quoted(argument) + "; put -- before a negative first number";
            return false;
        } else {
            // Only the first letter after the dash is looked up. What follows it is the value as
            // it stands, with no '=' taken off, so `-o=b.csv` names the file "=b.csv".
            definition = findShort(argument[1]);
            typed = std::string(argument.substr(0, 2));
            // "-oFILE": the rest of the argument is the value.
            if (definition && argument.size() > 2) {
                if (definition->value.empty())
                    definition = nullptr; // "-hv" is no option of these programs
                else {
                    value = argument.substr(2);
                    hasValue = true;
                }
            }
        }
        if (!definition) {
            problem = "unknown option " + Quoted(argument);
            return false;
        }
        // `hasValue` is tested and not the value's text, so `--detail=` is refused as well as
        // `--detail=1`.
        if (definition->value.empty() && hasValue) {
            problem = "option " + Quoted(typed) + " takes no value";
            return false;
        }
        if (!definition->value.empty() && !hasValue) {
            if (i + 1 >= arguments.size()) {
                problem = "option " + Quoted(typed) + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, which lets a value start with a
            // dash, as in `--shear -5,3,8,0`. It also means that in `--output --detail` the second
            // word is the file's name. The increment keeps the loop from reading the value again
            // as an argument.
            value = arguments[++i];
        }
        if (!definition->take(value, line, problem))
            return false;
        // Help and version end the reading at once: later arguments are not checked, and the
        // operands behind them are not collected. A mistake that comes before --help is still
        // reported, as it is met first.
        if (line.help || line.version)
            return true;
    }
    // Adds what the loop left unread: everything from the first number on, or after --. When the
    // loop ran to the end, `i` equals the size and the range is empty. Files named before the
    // first number are already in the list, so the typed order holds.
    line.operands.insert(line.operands.end(),
                         arguments.begin() +
                             static_cast<std::ptrdiff_t>(std::min(i, arguments.size())),
                         arguments.end());
    return true;
}

// Lists the options in the order of `accepted`, so a program arranges its help by the list it
// passes, the same list that ParseCommandLine takes.
std::string OptionsHelp(const std::vector<Option> &accepted) {
    constexpr std::size_t kTextColumn = 22;
    std::string out = "Options:\n";
    for (Option option : accepted) {
        const OptionDefinition &d = Definition(option);
        std::string head = "  ";
        head += d.shortName ? std::string("-") + d.shortName + ", " : std::string();
        head += "--" + std::string(d.longName);
        if (!d.value.empty())
            head += " " + std::string(d.value);
        out += head;
        // The help text starts in column 22 with at least two spaces before it. "  --format
        // FORMAT" is 17 wide, so 5 spaces follow on the same line; "  --stirrup-steel FYWD" is 22
        // wide, 24 with the gap, so its text starts on the next line.
        if (head.size() + 2 <= kTextColumn) {
            out.append(kTextColumn - head.size(), ' ');
        } else {
            out += '\n';
            out.append(kTextColumn, ' ');
        }
        WrapHelp(out, d.help, kTextColumn, kTextColumn);
    }
    return out;
}

// The words are compared exactly, case included, so "JSON" is refused and `format` keeps its
// former value.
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

// A tab can be given as the character itself or as the word "tab", which is easier to type in a
// shell. The comparison is with the whole text, so ";;" is refused instead of being cut to its
// first character.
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

// Reads a whole number with both bounds included; `what` names the quantity in the message.
// `value` is written only on success, so a default already in it survives a refusal.
bool ParseMillimetres(std::string_view text, int least, int most, std::string_view what, int &value,
                      std::string &problem) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The error code has to be checked besides the range: a number too large for an int leaves
    // `parsed` at 0, which would pass where `least` is 0, as for the clear cover. The end check
    // refuses "25.0" and "25mm", which would otherwise read as 25.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed < least ||
        parsed > most) {
        problem = std::string(what) + " '" + std::string(text) + "' is not a whole number of mm " +
                  "from " + std::to_string(least) + " to " + std::to_string(most);
        return false;
    }
    value = parsed;
    return true;
}

// Copies the run options that bear on reading a table; the fields not named here keep the defaults
// of ReaderOptions. A new run option has no effect on the reader until it is copied here too.
ReaderOptions ReaderOptionsOf(const RunOptions &options) {
    ReaderOptions reader;
    reader.delimiter = options.delimiter;
    reader.decimalMark = options.decimalMark;
    reader.encoding = options.encoding;
    reader.byOption = options.materials;
    reader.checks = options.checks;
    reader.momentSigns = options.momentSigns;
    reader.location = options.location;
    return reader;
}

bool ParseMomentSigns(std::string_view text, MomentSigns &signs, std::string &problem) {
    if (text == "magnitudes")
        signs = MomentSigns::Magnitudes;
    else if (text == "analysis")
        signs = MomentSigns::Analysis;
    else {
        problem = "--moment-signs '" + std::string(text) + "' is not magnitudes or analysis";
        return false;
    }
    return true;
}

// Looks the text up in a fixed list, so the letter must be a small one: "1a" is found, "1A" is
// not. `dts` is set only on a match.
bool ParseSeismicClass(std::string_view text, SeismicClass &dts, std::string &problem) {
    static const std::pair<std::string_view, SeismicClass> kClasses[] = {
        {"1", SeismicClass::Dts1},   {"1a", SeismicClass::Dts1a}, {"2", SeismicClass::Dts2},
        {"2a", SeismicClass::Dts2a}, {"3", SeismicClass::Dts3},   {"3a", SeismicClass::Dts3a},
        {"4", SeismicClass::Dts4},   {"4a", SeismicClass::Dts4a},
    };
    for (const auto &[name, value] : kClasses)
        if (text == name) {
            dts = value;
            return true;
        }
    problem = "seismic design class '" + std::string(text) +
              "' is not one of 1, 1a, 2, 2a, 3, 3a, 4 and 4a";
    return false;
}

bool ParseEncoding(std::string_view text, Encoding &encoding, std::string &problem) {
    std::string lower;
    for (char ch : text)
        lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (lower == "utf-8" || lower == "utf8")
        encoding = Encoding::Utf8;
    else if (lower == "windows-1254" || lower == "cp1254")
        encoding = Encoding::Windows1254;
    else {
        problem = "encoding '" + std::string(text) + "' is not utf-8 or windows-1254";
        return false;
    }
    return true;
}

// Reads the list into a local array first and writes `shear` only when the whole of it is valid.
// The order typed is the order of kShearInputValues, so "12.5,8,20,0" fills its first four members
// and leaves the capacity shear unset.
bool ParseShear(std::string_view text, ShearInput &shear, std::string &problem) {
    double values[kShearInputCount] = {};
    std::size_t count = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const NumberReading reading = ReadSpreadsheetNumber(item, DecimalMark::Period);
        // The count is checked before the value is stored: with the array full, a further item is
        // refused here and never written past its end.
        if (count == kShearInputCount || reading.kind != NumberReading::Number) {
            problem = "shear '" + std::string(text) +
                      "' is not four or five numbers in t separated by commas (Vg,Vq,Ve,Vw and "
                      "optionally Vcap; decimals with a point)";
            return false;
        }
        values[count++] = reading.value;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (count < 4) {
        problem = "shear '" + std::string(text) +
                  "' is not four or five numbers in t separated by commas (Vg,Vq,Ve,Vw and "
                  "optionally Vcap; decimals with a point)";
        return false;
    }
    // Starts from a fresh ShearInput, so that a second --shear with four numbers does not keep the
    // capacity shear of a first one with five.
    shear = ShearInput();
    for (std::size_t i = 0; i < count; ++i)
        shear.*kShearInputValues[i] = values[i];
    shear.hasCapacity = count == kShearInputCount;
    return true;
}

// Gives the diameters in ascending order without repeats, whatever was typed: "16,12,16" becomes
// 12, 16. The new list replaces the old one, defaults included, and is never empty on success,
// because an empty text counts as one empty item and is refused.
bool ParseDiameters(std::string_view text, std::vector<int> &diameters, std::string &problem) {
    std::vector<int> parsed;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int value = 0;
        // No spaces are skipped, so "12, 16" fails at its second item, and so does the empty item
        // in "12,,16". The message quotes the item at fault and not the whole list.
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
