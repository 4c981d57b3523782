// kesit-report: the calculation sheet as a PDF, from what kesit-calc
// reads (eleven arguments, lines of eleven fields, or a spreadsheet).
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "input/section_reader.h"
#include "kesit_version.h"
#include "options/options.h"
#include "present/output_file.h"
#include "report/calculation_sheet.h"
#include "report/sheet_input.h"

namespace {

// The help is printed in three parts: this text, then the option list built from kOptions, then
// kExitStatus. The blank line at its end sets it off from the option list. The operand counts
// named here (eleven, one or none) are the ones main accepts, so the two must change together.
const char kAbout[] =
    "Usage: kesit-report [OPTION]... -o FILE.pdf FCD FYD COVER BW D BT DT MG MQ ME MW\n"
    "  or:  kesit-report [OPTION]... -o FILE.pdf [FILE]\n"
    "Write the calculation sheet of reinforced-concrete beam sections as a PDF.\n"
    "\n"
    "Reads what kesit-calc reads: eleven numbers (strengths in kg/cm2, lengths\n"
    "in cm, moments in t*cm), or from FILE (standard input without one) lines\n"
    "of eleven fields separated by \";\", or a table (CSV or an Excel .xlsx\n"
    "workbook) whose header row names its columns, with beam names, locations\n"
    "and units. The sheet is A4, in Turkish: for more than one section a\n"
    "summary table first, then a page per section with its inputs, load\n"
    "combinations, design passes, the answer, the steel per face with the bars\n"
    "as laid out and their check (capacity, minimum steel, the 2 % limit,\n"
    "ductility), the stirrups when shear forces are given, the warnings and a\n"
    "drawing of the section at a stated scale. A table's beams (rows sharing a\n"
    "name at both supports and the span) get a page each after their rows: the\n"
    "elevation to scale and the capacity shear worked out. Each input shows as entered,\n"
    "with its unit, beside its value in the program's units; numbers are\n"
    "written with a decimal comma and the title block (project, building,\n"
    "engineer, date, revision, page) is on every page. Options come before\n"
    "the numbers; put -- before them when the first is negative.\n"
    "\n";

// The statuses promised here are spread over the code below: Usage and NotWritten give the failing
// one, and main picks 0 or 1 once the sheet exists.
const char kExitStatus[] =
    "\n"
    "The sheet is written whole or not at all: into a temporary file beside\n"
    "FILE.pdf, which replaces it only when complete.\n"
    "\n"
    "Exit status: 0; 1 if an input row was malformed (the sheet lists it);\n"
    "2 when no sheet was written, FILE.pdf left as it was: wrong usage, an\n"
    "output that is the input or not named .pdf (without --force), an input\n"
    "that cannot be read (a missing file, an .xls, a header that cannot be\n"
    "used) or holds no sections, or a PDF that could not be written (a full\n"
    "disk, a folder that cannot be written).\n";

const std::vector<kesit::Option> kOptions = {
    kesit::Option::SheetOutput, kesit::Option::Location,     kesit::Option::MomentSigns,
    kesit::Option::Diameters,   kesit::Option::ClearCover,   kesit::Option::Stirrup,
    kesit::Option::Legs,        kesit::Option::StirrupSteel, kesit::Option::Shear,
    kesit::Option::Aggregate,   kesit::Option::SeismicClass, kesit::Option::Concrete,
    kesit::Option::Steel,       kesit::Option::Delimiter,    kesit::Option::DecimalMark,
    kesit::Option::Encoding,    kesit::Option::Project,      kesit::Option::Building,
    kesit::Option::Engineer,    kesit::Option::Company,      kesit::Option::EngineerReg,
    kesit::Option::Checker,     kesit::Option::CheckerReg,   kesit::Option::Revision,
    kesit::Option::SummaryOnly, kesit::Option::Units,        kesit::Option::Force,
    kesit::Option::Help,        kesit::Option::Version,
};

// A sheet longer than this is announced before it is written.
constexpr int kManyPages = 2000;

// Qt wants a private runtime directory and warns on every run without
// one: a fresh one, removed at the end, where the environment gives none.
class RuntimeDirectory {
  public:
    // Has to run before the QGuiApplication is constructed, since it works by changing the
    // environment Qt reads at startup.
    RuntimeDirectory() {
        const char *given = std::getenv("XDG_RUNTIME_DIR");
        // A variable that is set but empty counts as not given.
        if (given && *given)
            return;
        // A writable array, not a pointer to a literal, because mkdtemp replaces the six X's in
        // place with the name it made.
        char pattern[] = "/tmp/kesit-report-XXXXXX";
        if (mkdtemp(pattern)) { // mode 0700, as Qt requires
            path_ = pattern;
            // The last argument asks for overwriting; without it a variable that is set but empty
            // would stay empty.
            setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        }
    }
    ~RuntimeDirectory() {
        // An empty path_ means the caller's own directory is in use, or none could be made, and
        // then nothing is removed. rmdir takes only an empty directory, so if something is still
        // inside, the directory stays.
        if (!path_.empty())
            rmdir(path_.c_str());
    }

  private:
    // Set only when this object made the directory, which is what entitles the destructor to
    // remove it.
    std::string path_;
};

int Usage(const std::string &problem) {
    std::fprintf(stderr, "kesit-report: %s\n", kesit::Visible(problem).c_str());
    std::fputs("Try 'kesit-report --help' for more information.\n", stderr);
    return 2;
}

// No sheet written: the one line that says why.
int NotWritten(const std::string &problem) {
    std::fprintf(stderr, "kesit-report: %s\n", kesit::Visible(problem).c_str());
    return kesit::kOutputNotWritten;
}

// Compares the last four characters without regard to ASCII case: "Beam.PDF" passes, "beam.xlsx"
// does not. The length test comes first because size() - 4 would wrap around for a shorter name.
bool EndsInPdf(const std::string &path) {
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char &ch : end)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return end == ".pdf";
}

// What the command line cannot be run for, said in one line, or 0: no
// output, the operands neither eleven numbers nor one file, --shear
// without the numbers; and before anything is read, a sheet written over
// its own input (it would destroy it), and a name not ending in .pdf (most
// often a slip of the input's name).
int Refusal(const kesit::CommandLine &line) {
    const std::string &output = line.output;
    if (output.empty())
        return Usage("the PDF to write is missing (-o FILE.pdf)");
    const std::size_t numbers = line.operands.size();
    if (numbers > 1 && numbers != kesit::kFieldCount)
        return Usage("expected eleven numbers, or one file to read (- for standard input)");
    if (line.run.hasShear && numbers != kesit::kFieldCount)
        return Usage(std::string(kesit::kShearIsForArguments));
    const std::string input = numbers == 1 ? std::string(line.operands[0]) : std::string();
    if (numbers <= 1 && kesit::IsSameFile(input, output))
        return NotWritten("the output " + output +
                          (input.empty() || input == "-"
                               ? std::string(" is the file standard input reads")
                               : " is the input " + input + " itself") +
                          "; no sheet written");
    if (!line.force && !EndsInPdf(output))
        return NotWritten("the output " + output +
                          " does not end in .pdf; no sheet written (--force writes it)");
    return 0;
}

// The sheet as the run asks for it: dated, titled (by the project above a
// table's header when none is given), its numbers, SI beside them, the
// detailing the cover states; at a terminal, how far it has come.
kesit::SheetOptions OptionsFor(const kesit::RunOptions &run, const kesit::InputSections &sections) {
    kesit::SheetOptions options;
    options.date = kesit::SheetDate();
    options.title = run.title;
    if (options.title.project.empty())
        options.title.project = sections.TitleAbove();
    options.numbers.decimalMark = run.decimalMark ? run.decimalMark : ',';
    options.summaryOnly = run.summaryOnly;
    options.siUnits = run.siUnits;
    options.detailing = run.detailing;
    options.momentSigns = run.momentSigns;
    if (isatty(fileno(stderr)))
        options.progress = [](std::size_t done, std::size_t total, bool writing) {
            std::fprintf(stderr, "\rkesit-report: %s %zu / %zu sections",
                         writing ? "writing" : "laying out", done, total);
            if (done == total)
                std::fputc('\n', stderr);
        };
    return options;
}

} // namespace

int main(int argc, char **argv) {
    // Ctrl+C, a shutdown, a closed pipe or a file-size limit while the
    // sheet is written leaves no temporary file beside it.
    kesit::RemoveOutputsOnSignals();
    try {
        const std::vector<std::string_view> arguments(argv, argv + argc);
        kesit::CommandLine line;
        std::string problem;
        if (!kesit::ParseCommandLine(arguments, kOptions, line, problem))
            return Usage(problem);
        if (line.help) {
            std::fputs(kAbout, stdout);
            std::fputs(kesit::OptionsHelp(kOptions).c_str(), stdout);
            std::fputs(kExitStatus, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (line.version) {
            std::puts("kesit-report " KESIT_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        const std::string &output = line.output;
        const kesit::RunOptions &run = line.run;
        const std::size_t numbers = line.operands.size();
        const std::string input = numbers == 1 ? std::string(line.operands[0]) : std::string();
        if (const int refused = Refusal(line); refused != 0)
            return refused;

        // The eleven arguments are the fields of line 1, as for kesit-calc.
        std::string error;
        kesit::InputSections sections(run);
        if (numbers == kesit::kFieldCount)
            sections.Given(line.operands);
        else if (!sections.Open(input, error))
            return NotWritten(error);

        // Rendering needs no display: Qt's offscreen platform unless the
        // caller chose one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const RuntimeDirectory runtime;
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);

        if (!sections.Survey(stderr, error))
            return NotWritten(error);
        if (sections.Count() == 0)
            return NotWritten("no sections in the input; no sheet written");
        const int status = sections.Count() == sections.Readable() ? 0 : 1;

        kesit::SheetOptions options = OptionsFor(run, sections);
        if (!run.summaryOnly && sections.Count() > static_cast<std::size_t>(kManyPages))
            std::fprintf(stderr,
                         "kesit-report: %zu sections make a sheet of more than %d pages (a page "
                         "or more each); counting them. --summary-only writes the summary "
                         "table alone.\n",
                         sections.Count(), kManyPages);
        if (!kesit::CountSheetPages(sections, options, options.pageCount, error, &options.contents))
            return NotWritten(error);
        if (options.pageCount > kManyPages)
            std::fprintf(stderr, "kesit-report: writing %d pages to %s\n", options.pageCount,
                         output.c_str());
        if (!kesit::WriteCalculationSheet(output, sections, options, error))
            return NotWritten(error);
        return status;
    } catch (const std::exception &error) {
        // Whatever was begun is undone as the stack unwinds: no sheet.
        return NotWritten(error.what());
    }
}
