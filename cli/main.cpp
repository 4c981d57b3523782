// kesit-calc: the section calculation from the command line, one section
// from the arguments, or any number from a file or standard input.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/command.h"
#include "present/output_file.h"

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
    // Ctrl+C, a shutdown, a closed pipe or a file-size limit during a long
    // run leaves no temporary file.
    kesit::RemoveOutputsOnSignals();
    kesit::CommandStreams streams;
    // The locale's language, as POSIX orders the variables: the first set
    // and not empty.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char *value = std::getenv(name); value && *value) {
            streams.locale = value;
            break;
        }
    return kesit::RunKesitCalc(std::vector<std::string_view>(argv, argv + argc), streams);
}
