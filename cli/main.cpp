// kesit-calc: the section calculation from the command line, one section
// from the arguments, or any number from a file or standard input.
#include <cstdio>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cli/command.h"

int main(int argc, char **argv) {
    // At a terminal each answer shows as soon as its line is entered; into
    // a pipe or a file, large blocks keep the speed.
    static char inBuffer[1 << 16];
    static char outBuffer[1 << 16];
    std::setvbuf(stdin, inBuffer, _IOFBF, sizeof inBuffer);
    if (isatty(fileno(stdout)))
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    else
        std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    return kesit::RunKesitCalc(std::vector<std::string_view>(argv, argv + argc), {});
}
