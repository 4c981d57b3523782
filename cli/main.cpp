// kesit-calc: the section calculation from the command line, one section
// from the arguments or any number from standard input.
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

#include "kesit_version.h"
#include "section_line.h"

namespace {

const char kUsage[] = "usage: kesit-calc FCD FYD COVER BW D BT DT MG MQ ME MW\n"
                      "       kesit-calc < sections\n"
                      "\n"
                      "Sizes the bending reinforcement of a reinforced-concrete beam section.\n"
                      "Strengths in kg/cm2, lengths in cm, moments in t*cm; BT and DT are the\n"
                      "flange width and thickness (0 for a rectangle).\n"
                      "\n"
                      "With eleven arguments, prints one line: Ast;Asb (cm2), \"Datada Hata Var\"\n"
                      "(Fcd, Fyd, Bw or D is zero) or a floating-point fault.\n"
                      "Without arguments, reads lines of eleven fields separated by \";\" in the\n"
                      "same order and prints one line for each, in order, as successive OK\n"
                      "presses in one window. Blank lines and lines whose first character\n"
                      "other than spaces is \"#\" are skipped. A comma in a field is a decimal\n"
                      "point.\n"
                      "\n"
                      "Exit status: 0; 1 if an input line was malformed; 2 on wrong usage.\n";

} // namespace

int main(int argc, char **argv) {
    try {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::puts("kesit-calc " KESIT_VERSION);
            return 0;
        }
        if (argc == 1) {
            static char inBuffer[1 << 16], outBuffer[1 << 16];
            std::setvbuf(stdin, inBuffer, _IOFBF, sizeof inBuffer);
            // At a terminal each answer shows as soon as its line is
            // entered; into a pipe or a file, large blocks keep the speed.
            if (isatty(fileno(stdout)))
                std::setvbuf(stdout, nullptr, _IOLBF, 0);
            else
                std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
            const int status = kesit::ProcessLines(stdin, stdout);
            return std::fflush(stdout) == 0 ? status : 1;
        }
        if (argc != 1 + static_cast<int>(kesit::kFieldCount)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        std::string_view fields[kesit::kFieldCount];
        for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
            fields[i] = argv[i + 1];
        std::puts(kesit::CalculateSection(fields).c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kesit-calc: %s\n", error.what());
        return 1;
    }
}
