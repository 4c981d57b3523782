// Arbitrary bytes as one line of kesit-calc's input: the answer is always
// one of the forms the command line promises, on one line; in the JSON mode
// it is one JSON object that a JSON parser reads, on one line; with the
// detail, lines that end with a newline.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "present/section_stream.h"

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

void CheckJson(std::string_view line) {
    kesit::RunOptions options;
    options.format = kesit::OutputFormat::Json;
    const kesit::LineResult result = kesit::HandleInputLine(line, 7, options);
    if (result.status == kesit::LineStatus::Skipped) {
        if (!result.text.empty())
            std::abort();
        return;
    }
    if (result.text.find('\n') != std::string::npos)
        std::abort();
    // Throws, and so fails the target, on anything that is not JSON
    // (invalid UTF-8 included).
    const nlohmann::json document = nlohmann::json::parse(result.text);
    if (!document.is_object() || !document["status"].is_string() || document["line"] != 7)
        std::abort();
    const std::string status = document["status"];
    const bool error = result.status == kesit::LineStatus::Malformed;
    if (error != (status == "error"))
        std::abort();
    if (!error && !(status == "results" || status == "data_error" || status == "fault"))
        std::abort();
    if (!error && !document["warnings"].is_array())
        std::abort();
}

void CheckDetailText(std::string_view line) {
    kesit::RunOptions options;
    options.detail = true;
    const kesit::LineResult result = kesit::HandleInputLine(line, 1, options);
    if (result.status == kesit::LineStatus::Answered &&
        (result.text.empty() || result.text.back() != '\n' || result.text.rfind("line 1", 0) != 0))
        std::abort();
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
    CheckJson(line);
    CheckDetailText(line);
    return 0;
}
