#pragma once

// The command line's work on one line of input, kept apart from the
// process so that tests and fuzzers can call it directly.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "section_output.h"
#include "section_result.h"

namespace kesit {

// Lines longer than this are refused rather than read into memory.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

enum class OutputFormat {
    Plain, // "Ast;Asb", or with detail a block for a person
    Json,  // one JSON object per answer
};

struct OutputOptions {
    OutputFormat format = OutputFormat::Plain;
    bool detail = false; // plain output: a block per section instead of a line
    BarOptions bars;
};

// The plain answer for one section from its eleven field texts in the
// window's order (Fcd Fyd Cover Bw D Bt Dt Mg Mq Me Mw): "Ast;Asb",
// "Datada Hata Var" or the fault's message with a period.
std::string CalculateSection(const std::string_view (&fields)[kFieldCount]);

// The answer for one section in the chosen output, from its eleven field
// texts; `lineNumber` is where it came from.
std::string AnswerFields(const std::string_view (&fields)[kFieldCount], std::uint64_t lineNumber,
                         const OutputOptions &options);

enum class LineStatus {
    Skipped,   // blank or a comment: no output
    Answered,  // text is the section's answer
    Malformed, // text is "error: line N: ..." (or its JSON object)
};

struct LineResult {
    LineStatus status;
    std::string text; // without the final newline
};

// One line of standard input: eleven field texts separated by ";". A
// trailing carriage return is ignored; lines of spaces and tabs only, and
// lines whose first other character is "#", are skipped.
LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber,
                           const OutputOptions &options = {});

// Runs every line of `in` in order against the one design state and
// writes one answer or error per line to `out` (a block per section with
// the detail). A UTF-8 byte-order mark at the start of `in` is skipped.
// Returns the exit status: 1 if any line was malformed, else 0.
int ProcessLines(std::FILE *in, std::FILE *out, const OutputOptions &options = {});

} // namespace kesit
