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
    "ductility), the warnings and a drawing of the section to scale. Options\n"
    "come before the numbers; put -- before them when the first is negative.\n"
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
    kesit::Option::Encoding,     kesit::Option::Help,      kesit::Option::Version,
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
            add(record, nullptr);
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
                    add(record, reader.Conversions());
            }
        }
        if (sections.empty()) {
            std::fputs("kesit-report: no sections in the input; no sheet written\n", stderr);
            return 2;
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
