// kesit-report: the calculation sheet as a PDF, from what kesit-calc
// reads (eleven arguments, lines of eleven fields, or a spreadsheet).
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <getopt.h>
#include <string>
#include <vector>

#include "calculation_sheet.h"
#include "command_options.h"
#include "kesit_version.h"
#include "section_reader.h"

namespace {

const char kUsage[] =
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
    "numbers.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   the PDF to write (required)\n"
    "  --diameters LIST    bar diameters in mm to choose from, separated by\n"
    "                      commas (default 12,14,16,18,20,22,25,28,32)\n"
    "  --delimiter CHAR    the field delimiter: ';', ',' or tab (default: ';',\n"
    "                      or for a spreadsheet the one its header row shows)\n"
    "  -h, --help          print this help and exit\n"
    "  -v, --version       print the version and exit\n"
    "\n"
    "Exit status: 0; 1 if an input line was malformed or the file could not be\n"
    "written; 2 on wrong usage or a header that cannot be used.\n";

int Usage(const std::string &problem) {
    std::fprintf(stderr, "kesit-report: %s\n", problem.c_str());
    std::fputs("Try 'kesit-report --help' for more information.\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    try {
        std::string output;
        kesit::BarOptions bars;
        char delimiter = 0;
        enum { kDiameters = 1000, kDelimiter };
        const option longOptions[] = {
            {"output", required_argument, nullptr, 'o'},
            {"diameters", required_argument, nullptr, kDiameters},
            {"delimiter", required_argument, nullptr, kDelimiter},
            {"help", no_argument, nullptr, 'h'},
            {"version", no_argument, nullptr, 'v'},
            {nullptr, 0, nullptr, 0},
        };
        // As kesit-calc: options end at the first number, so that a
        // negative moment is a number.
        opterr = 0;
        for (int opt; (opt = getopt_long(argc, argv, "+:ho:v", longOptions, nullptr)) != -1;) {
            std::string problem;
            bool ok = true;
            switch (opt) {
            case 'h':
                std::fputs(kUsage, stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            case 'v':
                std::puts("kesit-report " KESIT_VERSION);
                return std::fflush(stdout) == 0 ? 0 : 1;
            case 'o':
                output = optarg;
                break;
            case kDiameters:
                ok = kesit::ParseDiameters(optarg, bars.diameters, problem);
                break;
            case kDelimiter:
                ok = kesit::ParseDelimiter(optarg, delimiter, problem);
                break;
            case ':':
                return Usage("option " + std::string(argv[optind - 1]) + " needs a value");
            default:
                return Usage("unknown option " + std::string(argv[optind - 1]));
            }
            if (!ok)
                return Usage(problem);
        }
        if (output.empty())
            return Usage("the PDF to write is missing (-o FILE.pdf)");
        const int numbers = argc - optind;
        if (numbers != 0 && numbers != static_cast<int>(kesit::kFieldCount))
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
                section.result = kesit::EvaluateSection(record.values, conversions, &bars);
            }
            sections.push_back(std::move(section));
        };
        if (numbers == static_cast<int>(kesit::kFieldCount)) {
            kesit::InputRecord record;
            record.line = 0;
            for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
                record.values[i] = argv[optind + static_cast<int>(i)];
            add(record, nullptr);
        } else {
            kesit::ReaderOptions options;
            options.delimiter = delimiter;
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
