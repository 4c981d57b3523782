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

const char kUsage[] = "Usage: kesit-calc [OPTION]... FCD FYD COVER BW D BT DT MG MQ ME MW\n"
                      "  or:  kesit-calc [OPTION]... < SECTIONS\n"
                      "Size the bending reinforcement of reinforced-concrete beam sections.\n"
                      "\n"
                      "Strengths in kg/cm2, lengths in cm, moments in t*cm; BT and DT are the\n"
                      "flange width and thickness (0 for a rectangle). With eleven arguments,\n"
                      "prints one answer: Ast;Asb (cm2), \"Datada Hata Var\" (Fcd, Fyd, Bw or D\n"
                      "is zero) or a floating-point fault. Without arguments, reads lines of\n"
                      "eleven fields separated by \";\" in the same order and answers each, in\n"
                      "order, as successive OK presses in one window. Blank lines and lines\n"
                      "whose first character other than spaces is \"#\" are skipped. A comma in\n"
                      "a field is a decimal point. Options come before the numbers.\n"
                      "\n"
                      "Options:\n"
                      "  --format FORMAT    plain (the default) or json: one JSON object per\n"
                      "                     answer, with every design pass, the steel per face,\n"
                      "                     the minimum steel, bars and warnings\n"
                      "  --detail           for each section a block for a person to read:\n"
                      "                     combinations, passes, faces, bars and warnings\n"
                      "  --diameters LIST   bar diameters in mm to choose from, separated by\n"
                      "                     commas (default 12,14,16,18,20,22,25,28,32)\n"
                      "  -h, --help         print this help and exit\n"
                      "  -v, --version      print the version and exit\n"
                      "\n"
                      "Exit status: 0; 1 if an input line was malformed; 2 on wrong usage.\n";

int Usage(const char *problem) {
    if (problem)
        std::fprintf(stderr, "kesit-calc: %s\n", problem);
    std::fputs("Try 'kesit-calc --help' for more information.\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    try {
        kesit::OutputOptions options;
        enum { kFormat = 1000, kDetail, kDiameters };
        const option longOptions[] = {
            {"format", required_argument, nullptr, kFormat},
            {"detail", no_argument, nullptr, kDetail},
            {"diameters", required_argument, nullptr, kDiameters},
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
            switch (opt) {
            case 'h':
                std::fputs(kUsage, stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            case 'v':
                std::puts("kesit-calc " KESIT_VERSION);
                return std::fflush(stdout) == 0 ? 0 : 1;
            case kFormat:
                if (!kesit::ParseFormat(optarg, options.format, problem))
                    return Usage(problem.c_str());
                break;
            case kDetail:
                options.detail = true;
                break;
            case kDiameters:
                if (!kesit::ParseDiameters(optarg, options.bars.diameters, problem))
                    return Usage(problem.c_str());
                break;
            case ':':
                return Usage(
                    ("option " + std::string(argv[optind - 1]) + " needs a value").c_str());
            default:
                return Usage(("unknown option " + std::string(argv[optind - 1])).c_str());
            }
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
            const int status = kesit::ProcessLines(stdin, stdout, options);
            return std::fflush(stdout) == 0 ? status : 1;
        }
        if (numbers != static_cast<int>(kesit::kFieldCount)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        // The eleven arguments are the fields of line 1.
        std::string_view fields[kesit::kFieldCount];
        for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
            fields[i] = argv[optind + static_cast<int>(i)];
        const std::string answer = kesit::AnswerFields(fields, 1, options);
        std::fputs(answer.c_str(), stdout);
        if (answer.empty() || answer.back() != '\n')
            std::fputc('\n', stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kesit-calc: %s\n", error.what());
        return 1;
    }
}
