#pragma once

// The command line's work on one section, kept apart from the process so
// that tests and fuzzers can call it directly.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kesit {

// Lines longer than this are refused rather than read into memory.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr std::size_t kFieldCount = 11;

// The answer for one section, from its eleven field texts in the window's
// order (Fcd Fyd Cover Bw D Bt Dt Mg Mq Me Mw): "Ast;Asb", "Datada Hata Var"
// or the fault's message with a period. A comma in a field is taken as the
// decimal point, as the window's key filter makes it.
std::string CalculateSection(const std::string_view (&fields)[kFieldCount]);

enum class LineStatus {
    Skipped,   // blank or a comment: no output
    Answered,  // text is the section's answer
    Malformed, // text is "error: line N: ..."
};

struct LineResult {
    LineStatus status;
    std::string text;
};

// One line of standard input: eleven field texts separated by ";". A
// trailing carriage return is ignored; lines of spaces and tabs only, and
// lines whose first other character is "#", are skipped.
LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber);

// Runs every line of `in` in order against the one design state and
// writes one line per answer or error to `out`. A UTF-8 byte-order mark at
// the start of `in` is skipped. Returns the exit status:
// 1 if any line was malformed, else 0.
int ProcessLines(std::FILE *in, std::FILE *out);

} // namespace kesit
