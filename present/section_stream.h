#pragma once

// A stream of sections answered in the chosen output, apart from any
// process, so that kesit-calc, the tests, fuzzers and benchmarks call the
// same code: one line of input, or a whole input from a stream to an
// output stream.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "input/section_reader.h"
#include "options/options.h"
#include "present/section_output.h"
#include "run/section_result.h"

namespace kesit {

// The answer for one section in the chosen output (plain, JSON or detail
// block), from its eleven field texts, at the options' location.
std::string AnswerFields(const std::string_view (&fields)[kFieldCount], const SectionSource &source,
                         const RunOptions &options);
// An answer in the chosen output, appended to `out`.
void AppendAnswer(std::string &out, const SectionResult &result, const SectionSource &source,
                  const RunOptions &options, JsonScratch *scratch = nullptr);
// Whether the chosen output shows the detail (and so needs it worked out).
bool WantsDetail(const RunOptions &options);
// Said once when shear forces are given to an output without the detail,
// which has no place for stirrups.
inline constexpr std::string_view kStirrupsNeedDetail =
    "note: the stirrups for the shear forces given are shown with --detail or --format json";

enum class LineStatus {
    Skipped,   // blank or a comment: no output
    Answered,  // text is the section's answer
    Malformed, // text is "error: line N: ..." (or its JSON object)
};

struct LineResult {
    LineStatus status;
    std::string text; // without the final newline
};

// One line without a header: eleven field texts separated by ";". A
// trailing carriage return is ignored; lines of spaces and tabs only, and
// lines whose first other character is "#", are skipped.
LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber,
                           const RunOptions &options = {});

// Where a run's answers go: a stream, or for a table an Excel workbook.
struct OutputTarget {
    std::FILE *out = nullptr;
    std::string workbook; // not empty: the table is written to this .xlsx
    // The output as messages name it: the file the user gave (the answers
    // go to a temporary file beside it), or standard output.
    std::string name = "standard output";
};

// Runs every section of `in` in order against the one design state and
// writes the answers to `target`: a line, an object or a block per section,
// or the input's table with result columns. Messages that are not part of
// the output go to `messages`, after `program` and a colon. Returns the exit
// status: 0; 1 if a row was malformed; 2 (kOutputNotWritten) if the input
// cannot be used (the header, the workbook), holds no sections, or the
// output could not be written (said on `messages`, and the run stops at
// the first write that failed). Flushes `target.out`, never closes it: a
// caller writing a file commits it only on 0 or 1.
int ProcessInput(InputSource &in, const OutputTarget &target, std::FILE *messages,
                 const RunOptions &options, const char *program = "kesit-calc");
// The same for text from a stream (tests, fuzzers, benchmarks).
int ProcessInput(std::FILE *in, std::FILE *out, std::FILE *messages,
                 const RunOptions &options = {});

} // namespace kesit
