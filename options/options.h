#pragma once

// The command line's options, each defined once (its spelling, the name
// of its value, its help text and how its value is read), for every
// program that takes it. A program's --help, and so its manual page, is
// made from these definitions.

#include <string>
#include <string_view>
#include <vector>

#include "detailing/detail.h"
#include "detailing/shear_check.h"
#include "input/section_reader.h"

namespace kesit {

enum class OutputFormat {
    Automatic, // plain without a header, the table with one
    Plain,     // "Ast;Asb", or with detail a block for a person
    Json,      // one JSON object per answer
    Csv,       // the input table with the result columns appended
};

// What ties a calculation sheet to its permit file, printed on every page.
struct TitleBlock {
    std::string project, building, engineer, company, revision; // UTF-8
    // Who signs: the engineer's and the checking engineer's chamber
    // registration (oda sicil no), and the checking engineer.
    std::string engineerReg, checker, checkerReg;
};

// What a run over an input is asked to do: how to read it, what to work
// out, how to write it.
struct RunOptions {
    OutputFormat format = OutputFormat::Automatic;
    bool detail = false; // plain: a block per section; table: more columns
    DetailOptions detailing;
    Location location = Location::Span; // of rows that do not say
    // --moment-signs: how Mg and Mq are signed (Me and Mw are magnitudes).
    MomentSigns momentSigns = MomentSigns::Magnitudes;
    char delimiter = 0;   // 0: found from the input (';' without a header)
    char decimalMark = 0; // of a table's numbers, read and written; 0: the file's
    Encoding encoding = Encoding::Automatic;
    // The language of the text for a person (--detail): "tr" or "en" from
    // --lang, else the locale's name (tr_TR.UTF-8); empty: English.
    std::string language;
    // --shear: the shear forces of the eleven arguments.
    bool hasShear = false;
    ShearInput shear;
    // The checks every section is put to, their inputs read from a table's
    // columns (null: the program's); it must outlive the run.
    const CheckSet *checks = nullptr;
    // --concrete, --steel: the classes of every section, replacing its Fcd
    // and Fyd (and a table's class columns).
    MaterialClasses materials = {};
    // The calculation sheet's title block, and whether it is the summary
    // table alone.
    TitleBlock title;
    bool summaryOnly = false;
    // --units si: the sheet shows the calculation in SI beside the
    // method's units (which it computes in either way).
    bool siUnits = false;
    // --threads: how many threads design the sections at once; 0: as many
    // as the processors.
    std::size_t threads = 0;
};

enum class Option {
    Format,
    Detail,
    Location,
    MomentSigns,
    Diameters,
    ClearCover,
    Stirrup,
    Legs,
    StirrupSteel,
    Shear,
    Aggregate,
    SeismicClass,
    Concrete,
    Steel,
    Delimiter,
    DecimalMark,
    Encoding,
    Language,
    Threads,
    Output,      // kesit-calc's -o FILE
    SheetOutput, // kesit-report's -o FILE.pdf
    Project,
    Building,
    Engineer,
    Company,
    EngineerReg,
    Checker,
    CheckerReg,
    Revision,
    SummaryOnly,
    Units,
    Force, // kesit-report's: an output not named .pdf
    Help,
    Version,
    Count // not an option: the size of the table of definitions
};

// What a program's command line gave.
struct CommandLine {
    RunOptions run;
    std::string output; // -o
    bool force = false; // --force
    bool help = false;
    bool version = false;
    // What follows the options: numbers (or, later, a file).
    std::vector<std::string_view> operands;
};

// --shear belongs to the eleven arguments: a table gives its shear forces
// in its own columns, and lines of eleven fields have none.
inline constexpr std::string_view kShearIsForArguments =
    "--shear goes with the eleven numbers; a table gives its shear forces in columns Vg, Vq, "
    "Ve, Vw (and Vcap)";

// What a run whose classes come from the command line does with a table
// that gives strengths or classes of its own, to be told once: empty when
// the table gives none the option replaces.
std::string MaterialOptionNote(const RunOptions &options, const HeaderLayout &layout);

// Reads `arguments` (the program's name first) with the options
// `accepted`. Options come before the operands; "--" ends them, and so
// does the first argument that is not an option, so that the numbers
// after it may be negative. --help and --version end the reading at
// once. False with `problem` naming the option as typed.
bool ParseCommandLine(const std::vector<std::string_view> &arguments,
                      const std::vector<Option> &accepted, CommandLine &line, std::string &problem);

// The "Options:" part of a program's --help: every option of `accepted`,
// in that order, wrapped within 79 columns.
std::string OptionsHelp(const std::vector<Option> &accepted);

// How a run's input is read: its delimiter, decimal mark, encoding, the
// classes and checks, the moments' signs and the location of rows that do
// not say (every reader a front end opens is given these).
ReaderOptions ReaderOptionsOf(const RunOptions &options);

// Values of options, checked; `problem` says what is wrong with the text.
// "plain", "json" or "csv".
bool ParseFormat(std::string_view text, OutputFormat &format, std::string &problem);
// ";", ",", "tab" (or a tab character).
bool ParseDelimiter(std::string_view text, char &delimiter, std::string &problem);
// "," or ".".
bool ParseDecimalMark(std::string_view text, char &mark, std::string &problem);
// "utf-8" or "windows-1254" (also "cp1254").
bool ParseEncoding(std::string_view text, Encoding &encoding, std::string &problem);
// "4.2,2.1,3,0" or with a fifth, the capacity shear: shear forces in t.
bool ParseShear(std::string_view text, ShearInput &shear, std::string &problem);
// "14,16,20": bar diameters in mm, whole numbers from 6 to 50, each once.
bool ParseDiameters(std::string_view text, std::vector<int> &diameters, std::string &problem);
// A whole number of millimetres from `least` to `most`; `what` names the
// value in the problem.
bool ParseMillimetres(std::string_view text, int least, int most, std::string_view what, int &value,
                      std::string &problem);
// "magnitudes" or "analysis".
bool ParseMomentSigns(std::string_view text, MomentSigns &signs, std::string &problem);
// "1", "1a", "2", "2a", "3", "3a", "4" or "4a" (DTS, TBDY 2018).
bool ParseSeismicClass(std::string_view text, SeismicClass &dts, std::string &problem);

} // namespace kesit
