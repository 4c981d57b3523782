// kesit-report: the calculation sheet as a PDF, from what kesit-calc
// reads (eleven arguments, lines of eleven fields, or a spreadsheet).
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "input/options.h"
#include "input/section_reader.h"
#include "kesit_version.h"
#include "report/calculation_sheet.h"

namespace {

const char kAbout[] =
    "Usage: kesit-report [OPTION]... -o FILE.pdf FCD FYD COVER BW D BT DT MG MQ ME MW\n"
    "  or:  kesit-report [OPTION]... -o FILE.pdf < SECTIONS\n"
    "Write the calculation sheet of reinforced-concrete beam sections as a PDF.\n"
    "\n"
    "Reads what kesit-calc reads: eleven numbers (strengths in kg/cm2, lengths\n"
    "in cm, moments in t*cm), or from standard input lines of eleven fields\n"
    "separated by \";\", or a spreadsheet (CSV) whose first row names its\n"
    "columns, with beam names and units. The sheet is A4, in Turkish: for more\n"
    "than one section a summary table first, then a page per section with its\n"
    "inputs, load combinations, design passes, the answer, the steel per face\n"
    "with the TS500 minimum steel and the TBDY 2018 2 % limit, the bars, the\n"
    "warnings and a drawing of the section to scale. Options come before the\n"
    "numbers; put -- before them when the first is negative.\n"
    "\n";

const char kExitStatus[] =
    "\n"
    "Exit status: 0; 1 if an input line was malformed or the file could not be\n"
    "written; 2 on wrong usage or a header that cannot be used.\n";

const std::vector<kesit::Option> kOptions = {
    kesit::Option::SheetOutput,  kesit::Option::Location,  kesit::Option::Diameters,
    kesit::Option::ClearCover,   kesit::Option::Stirrup,   kesit::Option::Aggregate,
    kesit::Option::SeismicClass, kesit::Option::Delimiter, kesit::Option::Help,
    kesit::Option::Version,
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
        if (numbers != 0 && numbers != kesit::kFieldCount)
            return Usage("expected eleven numbers, or none to read standard input");

        // Rendering needs no display: Qt's offscreen platform unless the
        // caller chose one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);

        std::vector<kesit::SheetSection> sections;
        int status = 0;
        const auto add = [&](const kesit::InputRecord &record,
                             const kesit::FieldConversions *conversions) {
            kesit::SheetSection section;
            section.line = record.line;
            section.hasId = record.hasId;
            section.id = std::string(record.id);
            if (record.kind == kesit::RecordKind::Malformed) {
                section.malformed = true;
                section.error = record.error;
                std::fprintf(stderr, "%s\n", record.error.c_str());
                status = 1;
            } else {
                section.result = kesit::EvaluateSection(
                    record.values, kesit::EvaluationFor(run, true, conversions, &record));
            }
            sections.push_back(std::move(section));
        };
        if (numbers == kesit::kFieldCount) {
            // The eleven arguments are the fields of line 1, as for kesit-calc.
            kesit::InputRecord record;
            record.line = 1;
            for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
                record.values[i] = line.operands[i];
            add(record, nullptr);
        } else {
            kesit::ReaderOptions options;
            options.delimiter = line.run.delimiter;
            kesit::SectionReader reader(stdin, options);
            kesit::InputRecord record;
            while (reader.Next(record)) {
                if (record.kind == kesit::RecordKind::HeaderError) {
                    std::fprintf(stderr, "kesit-report: %s\n", record.error.c_str());
                    return 2;
                }
                if (record.kind != kesit::RecordKind::Header)
                    add(record, reader.Conversions());
            }
        }
        if (sections.empty()) {
            std::fputs("kesit-report: no sections in the input; no sheet written\n", stderr);
            return 1;
        }
        kesit::SheetOptions options;
        options.date = kesit::SheetDate();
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
