// Arbitrary bytes as one line of kesit-calc's input: the answer is always
// one of the forms the command line promises, on one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "section_line.h"

namespace {

bool IsResult(std::string_view text) {
    // Two formatted results: digits, ".", "-", "E", "+", separated by ";".
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon + 1 == text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (i != semicolon &&
            !((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == 'E' || ch == '+'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    const kesit::LineResult result = kesit::HandleInputLine(line, 1);
    const std::string &text = result.text;
    if (text.find('\n') != std::string::npos)
        std::abort();
    switch (result.status) {
    case kesit::LineStatus::Skipped:
        if (!text.empty())
            std::abort();
        break;
    case kesit::LineStatus::Malformed:
        if (text.rfind("error: line 1: ", 0) != 0)
            std::abort();
        break;
    case kesit::LineStatus::Answered:
        if (!(IsResult(text) || text == "Datada Hata Var" ||
              text == "Invalid floating point operation." ||
              text == "Floating point division by zero." || text == "Floating point overflow." ||
              text == "Calculation did not converge."))
            std::abort();
        break;
    }
    return 0;
}
