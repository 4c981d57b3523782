#pragma once

// kesit-calc's whole run, on given streams: what the program does between
// its arguments and its exit status. The command line's process and the
// web page run the same.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kesit {

struct CommandStreams {
    // Standard input already in memory (the web page); null: the process's.
    const std::string *inBytes = nullptr;
    std::FILE *out = stdout;
    std::FILE *messages = stderr;
    // The process's locale for the text a person reads (LC_ALL, LC_MESSAGES
    // or LANG, the first set); empty: English.
    std::string_view locale;
};

// Runs kesit-calc with `arguments` (the program's name first); returns its
// exit status.
int RunKesitCalc(const std::vector<std::string_view> &arguments, const CommandStreams &streams);

} // namespace kesit
