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

#include "input/options.h"
#include "input/section_reader.h"
#include "kesit_version.h"
#include "report/calculation_sheet.h"

namespace {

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
    "drawing of the section at a stated scale. Each input shows as entered,\n"
    "with its unit, beside its value in the program's units; numbers are\n"
    "written with a decimal comma and the title block (project, building,\n"
    "engineer, date, revision, page) is on every page. Options come before\n"
    "the numbers; put -- before them when the first is negative.\n"
    "\n";

const char kExitStatus[] =
    "\n"
    "Exit status: 0; 1 if an input row was malformed or the PDF could not be\n"
    "written; 2 on wrong usage, an input that cannot be read (a missing file,\n"
    "an .xls, a header that cannot be used) or holds no sections.\n";

const std::vector<kesit::Option> kOptions = {
    kesit::Option::SheetOutput,  kesit::Option::Location,  kesit::Option::Diameters,
    kesit::Option::ClearCover,   kesit::Option::Stirrup,   kesit::Option::Legs,
    kesit::Option::StirrupSteel, kesit::Option::Shear,     kesit::Option::Aggregate,
    kesit::Option::SeismicClass, kesit::Option::Delimiter, kesit::Option::DecimalMark,
    kesit::Option::Encoding,     kesit::Option::Project,   kesit::Option::Building,
    kesit::Option::Engineer,     kesit::Option::Company,   kesit::Option::Revision,
    kesit::Option::SummaryOnly,  kesit::Option::Help,      kesit::Option::Version,
};

// A sheet longer than this is announced before it is written.
constexpr int kManyPages = 2000;

// Qt wants a private runtime directory and warns on every run without
// one: a fresh one, removed at the end, where the environment gives none.
class RuntimeDirectory {
  public:
    RuntimeDirectory() {
        const char *given = std::getenv("XDG_RUNTIME_DIR");
        if (given && *given)
            return;
        char pattern[] = "/tmp/kesit-report-XXXXXX";
        if (mkdtemp(pattern)) { // mode 0700, as Qt requires
            path_ = pattern;
            setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        }
    }
    ~RuntimeDirectory() {
        if (!path_.empty())
            rmdir(path_.c_str());
    }

  private:
    std::string path_;
};

int Usage(const std::string &problem) {
    std::fprintf(stderr, "kesit-report: %s\n", problem.c_str());
    std::fputs("Try 'kesit-report --help' for more information.\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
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
        if (output.empty())
            return Usage("the PDF to write is missing (-o FILE.pdf)");
        const std::size_t numbers = line.operands.size();
        if (numbers > 1 && numbers != kesit::kFieldCount)
            return Usage("expected eleven numbers, or one file to read (- for standard input)");
        if (run.hasShear && numbers != kesit::kFieldCount)
            return Usage(std::string(kesit::kShearIsForArguments));
        kesit::InputSource source;
        if (numbers <= 1) {
            std::string error;
            if (!kesit::OpenInput(numbers == 1 ? std::string(line.operands[0]) : std::string(),
                                  source, error)) {
                std::fprintf(stderr, "kesit-report: %s\n", error.c_str());
                return 2;
            }
        }

        // Rendering needs no display: Qt's offscreen platform unless the
        // caller chose one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const RuntimeDirectory runtime;
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);

        std::vector<kesit::SheetSection> sections;
        int status = 0;
        std::string title; // above a table's header: the project's name by default
        const auto add = [&](const kesit::InputRecord &record,
                             const kesit::FieldConversions *conversions,
                             kesit::EnteredRow entered) {
            kesit::SheetSection section;
            section.entered = std::move(entered);
            section.line = record.line;
            section.hasId = record.hasId;
            section.id = std::string(record.id);
            if (record.kind == kesit::RecordKind::Malformed) {
                section.malformed = true;
                section.error = record.error;
                std::fprintf(stderr, "%s\n", record.error.c_str());
                status = 1;
            } else {
                section.result = kesit::EvaluateRecord(
                    record, kesit::EvaluationFor(run, true, conversions, &record));
            }
            sections.push_back(std::move(section));
        };
        if (numbers == kesit::kFieldCount) {
            // The eleven arguments are the fields of line 1, as for kesit-calc.
            kesit::InputRecord record;
            record.line = 1;
            for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
                record.values[i] = line.operands[i];
            add(record, nullptr, kesit::EnteredRow());
        } else {
            kesit::ReaderOptions options;
            options.delimiter = run.delimiter;
            options.decimalMark = run.decimalMark;
            options.encoding = run.encoding;
            kesit::SectionReader reader(source, options);
            kesit::InputRecord record;
            while (reader.Next(record)) {
                if (record.kind == kesit::RecordKind::HeaderError) {
                    std::fprintf(stderr, "kesit-report: %s\n", record.error.c_str());
                    return 2;
                }
                if (record.kind != kesit::RecordKind::Header)
                    add(record, reader.Conversions(), kesit::RowAsEntered(record, reader));
            }
            title = reader.TitleAbove();
        }
        if (sections.empty()) {
            std::fputs("kesit-report: no sections in the input; no sheet written\n", stderr);
            return 2;
        }
        kesit::SheetOptions options;
        options.date = kesit::SheetDate();
        options.title = run.title;
        if (options.title.project.empty())
            options.title.project = title;
        options.numbers.decimalMark = run.decimalMark ? run.decimalMark : ',';
        options.summaryOnly = run.summaryOnly;
        // At a terminal, how far the sheet has come.
        const bool terminal = isatty(fileno(stderr));
        if (terminal)
            options.progress = [](std::size_t done, std::size_t total, bool writing) {
                std::fprintf(stderr, "\rkesit-report: %s %zu / %zu sections",
                             writing ? "writing" : "laying out", done, total);
                if (done == total)
                    std::fputc('\n', stderr);
            };
        if (!run.summaryOnly && sections.size() > static_cast<std::size_t>(kManyPages))
            std::fprintf(stderr,
                         "kesit-report: %zu sections make a sheet of more than %d pages (a page "
                         "or more each); counting them. --summary-only writes the summary "
                         "table alone.\n",
                         sections.size(), kManyPages);
        options.pageCount = kesit::CountSheetPages(sections, options);
        if (options.pageCount > kManyPages)
            std::fprintf(stderr, "kesit-report: writing %d pages to %s\n", options.pageCount,
                         output.c_str());
        QString error;
        if (!kesit::WriteCalculationSheet(QString::fromLocal8Bit(output.c_str()), sections, options,
                                          &error)) {
            std::fprintf(stderr, "kesit-report: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        return status;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kesit-report: %s\n", error.what());
        return 1;
    }
}
