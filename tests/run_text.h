#pragma once

// kesit-calc's run over a text held in memory, as the tests give it: what
// it writes, its messages aside.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "present/section_stream.h"

namespace kesit::testing {

inline std::string RunText(const std::string &text, const RunOptions &options,
                           int *status = nullptr) {
    std::FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&buffer, &size);
    std::FILE *messages = std::tmpfile();
    const int exit = ProcessInput(in, out, messages, options);
    if (status)
        *status = exit;
    std::fclose(in);
    std::fclose(out);
    std::fclose(messages);
    std::string all(buffer, size);
    std::free(buffer);
    return all;
}

} // namespace kesit::testing
