// kesit-calc: the section calculation from the command line, one section
// from the arguments or any number from standard input.
#include <cstdio>
#include <exception>
#include <getopt.h>
#include <string>
#include <unistd.h>

#include "command_options.h"
#include "kesit_version.h"
#include "section_line.h"

namespace {

const char kUsage[] =
    "Usage: kesit-calc [OPTION]... FCD FYD COVER BW D BT DT MG MQ ME MW\n"
    "  or:  kesit-calc [OPTION]... < SECTIONS\n"
    "Size the bending reinforcement of reinforced-concrete beam sections.\n"
    "\n"
    "Strengths in kg/cm2, lengths in cm, moments in t*cm; BT and DT are the\n"
    "flange width and thickness (0 for a rectangle). With eleven arguments,\n"
    "prints one answer: Ast;Asb (cm2), \"Datada Hata Var\" (Fcd, Fyd, Bw or D\n"
    "is zero) or a floating-point fault. Without arguments, reads sections\n"
    "from standard input and answers each, in order, as successive OK presses\n"
    "in one window: lines of eleven fields separated by \";\" in the same order,\n"
    "or a spreadsheet (CSV) whose first row names its columns (Fcd, Fyd, Cover\n"
    "or Pas Payi, Bw, D, Bt, Dt, Mg, Mq, Me, Mw, in any order, with units such\n"
    "as \"Fcd (MPa)\" or \"Mg [kNm]\", and a name column id, name, beam, kiris or\n"
    "aks); a spreadsheet comes back as the same table with the results in new\n"
    "columns. Blank lines and lines whose first character other than spaces is\n"
    "\"#\" are skipped. A comma in a field is a decimal point. Options come\n"
    "before the numbers.\n"
    "\n"
    "Options:\n"
    "  --format FORMAT     plain (lines without a header), csv (the table; for\n"
    "                      a spreadsheet) or json: one JSON object per answer,\n"
    "                      with every design pass, the steel per face, the\n"
    "                      minimum steel, bars and warnings\n"
    "  --detail            plain: a block per section for a person to read\n"
    "                      (combinations, passes, faces, bars, warnings); csv:\n"
    "                      the steel and bars per face and the warnings too\n"
    "  --diameters LIST    bar diameters in mm to choose from, separated by\n"
    "                      commas (default 12,14,16,18,20,22,25,28,32)\n"
    "  --delimiter CHAR    the field delimiter: ';', ',' or tab (default: ';',\n"
    "                      or for a spreadsheet the one its header row shows)\n"
    "  --decimal-mark MARK\n"
    "                      the table's decimal mark for results: ',' or '.'\n"
    "                      (default: as the input's numbers)\n"
    "  -h, --help          print this help and exit\n"
    "  -v, --version       print the version and exit\n"
    "\n"
    "Exit status: 0; 1 if an input line was malformed; 2 on wrong usage or a\n"
    "header that cannot be used (a missing column, an unknown unit).\n";

int Usage(const char *problem) {
    if (problem)
        std::fprintf(stderr, "kesit-calc: %s\n", problem);
    std::fputs("Try 'kesit-calc --help' for more information.\n", stderr);
    return 2;
}

int Finish(int status) { return std::fflush(stdout) == 0 ? status : 1; }

} // namespace

int main(int argc, char **argv) {
    try {
        kesit::OutputOptions options;
        enum { kFormat = 1000, kDetail, kDiameters, kDelimiter, kDecimalMark };
        const option longOptions[] = {
            {"format", required_argument, nullptr, kFormat},
            {"detail", no_argument, nullptr, kDetail},
            {"diameters", required_argument, nullptr, kDiameters},
            {"delimiter", required_argument, nullptr, kDelimiter},
            {"decimal-mark", required_argument, nullptr, kDecimalMark},
            {"help", no_argument, nullptr, 'h'},
            {"version", no_argument, nullptr, 'v'},
            {nullptr, 0, nullptr, 0},
        };
        // "+": options end at the first number, so that a negative moment
        // among the eleven is a number and not an option. ":": a missing
        // option argument is reported here, not by getopt.
        opterr = 0;
        for (int opt; (opt = getopt_long(argc, argv, "+:hv", longOptions, nullptr)) != -1;) {
            std::string problem;
            bool ok = true;
            switch (opt) {
            case 'h':
                std::fputs(kUsage, stdout);
                return Finish(0);
            case 'v':
                std::puts("kesit-calc " KESIT_VERSION);
                return Finish(0);
            case kFormat:
                ok = kesit::ParseFormat(optarg, options.format, problem);
                break;
            case kDetail:
                options.detail = true;
                break;
            case kDiameters:
                ok = kesit::ParseDiameters(optarg, options.bars.diameters, problem);
                break;
            case kDelimiter:
                ok = kesit::ParseDelimiter(optarg, options.delimiter, problem);
                break;
            case kDecimalMark:
                ok = kesit::ParseDecimalMark(optarg, options.decimalMark, problem);
                break;
            case ':':
                return Usage(
                    ("option " + std::string(argv[optind - 1]) + " needs a value").c_str());
            default:
                return Usage(("unknown option " + std::string(argv[optind - 1])).c_str());
            }
            if (!ok)
                return Usage(problem.c_str());
        }
        const int numbers = argc - optind;
        if (numbers == 0) {
            static char inBuffer[1 << 16], outBuffer[1 << 16];
            std::setvbuf(stdin, inBuffer, _IOFBF, sizeof inBuffer);
            // At a terminal each answer shows as soon as its line is
            // entered; into a pipe or a file, large blocks keep the speed.
            if (isatty(fileno(stdout)))
                std::setvbuf(stdout, nullptr, _IOLBF, 0);
            else
                std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
            return Finish(kesit::ProcessInput(stdin, stdout, stderr, options));
        }
        if (numbers != static_cast<int>(kesit::kFieldCount)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (options.format == kesit::OutputFormat::Csv) {
            // The eleven arguments as a one-row table.
            std::string line;
            for (int i = optind; i < argc; ++i)
                line += (i > optind ? ";" : "") + std::string(argv[i]);
            std::FILE *in = fmemopen(line.data(), line.size(), "r");
            if (!in)
                return Usage("cannot read the arguments as a table");
            options.delimiter = ';';
            const int status = kesit::ProcessInput(in, stdout, stderr, options);
            std::fclose(in);
            return Finish(status);
        }
        // The eleven arguments are the fields of line 1.
        std::string_view fields[kesit::kFieldCount];
        for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
            fields[i] = argv[optind + static_cast<int>(i)];
        const std::string answer = kesit::AnswerFields(fields, {1, {}, false}, options);
        std::fputs(answer.c_str(), stdout);
        if (answer.empty() || answer.back() != '\n')
            std::fputc('\n', stdout);
        return Finish(0);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kesit-calc: %s\n", error.what());
        return 1;
    }
}
