#pragma once

// An input as the programs open it: a file named on the command line, or
// standard input, told apart by its first bytes into text (lines and CSV)
// and workbooks. The old binary .xls is refused here with what to do; an
// .xlsx is a zip archive, read from its directory at the end: a file named
// is read where it lies, standard input or a pipe is first copied to a
// temporary file (removed at once, gone when the program ends), never held
// in memory. Text is streamed.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kesit {

struct InputSource {
    std::string name;          // as the user named it; "standard input"
    std::FILE *file = nullptr; // text input; a workbook, seekable, from its first byte
    bool ownsFile = false;     // closed with the source
    std::string prefix;        // the bytes already read from `file` to tell its kind
    bool workbook = false;     // a workbook: in `file`, or in `bytes` when given as bytes
    std::string bytes;
    std::string removeAtEnd; // a temporary copy of the input, where it cannot be unlinked at once
    // A section given as its field texts (a program's arguments): one
    // record, line 1, its fields read as a line's are.
    bool givenFields = false;
    std::vector<std::string> fields;

    InputSource() = default;
    InputSource(const InputSource &) = delete;
    InputSource &operator=(const InputSource &) = delete;
    ~InputSource();
};

// Opens `path` ("-" or empty: standard input). False with the one line the
// programs say: the file does not exist or cannot be read, it is a
// directory, it is an .xls, or it holds nothing at all.
bool OpenInput(const std::string &path, InputSource &source, std::string &error);

// Whether the whole input is there to be read (a file, a workbook, bytes),
// rather than given line by line as a terminal or a pipe gives it, where
// each answer is awaited before the next line comes.
bool WholeAtHand(const InputSource &source);

// Tells what `source.file` (already open) holds by its first bytes, as
// OpenInput does.
bool SniffInput(InputSource &source, std::string &error);

// The section a program's arguments give: their texts, as they are, the
// fields of line 1.
void InputFromFields(const std::vector<std::string_view> &fields, InputSource &source);

// An input from bytes held in memory (a test, the web page); false with
// `error` as OpenInput.
bool InputFromBytes(std::string bytes, InputSource &source, std::string &error);

} // namespace kesit
