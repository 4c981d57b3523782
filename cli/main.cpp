// kesit-calc: the section calculation from the command line, one section
// from the arguments, or any number from a file or standard input.
#include <cstdio>
#include <string_view>
#include <unistd.h>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/command.h"

int main(int argc, char **argv) {
#if defined(_WIN32)
    // Bytes in and out as they are: a line ends as it ended in the input,
    // and the answers' lines end as on Linux.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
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
