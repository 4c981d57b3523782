#pragma once

// Reads sections from a text stream, line by line, in the forms kesit-calc
// and the report take: lines of eleven fields separated by ";", or a
// spreadsheet with a header row, a name column, quoting, any column order
// and units. One reading for every front end.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "input/column_header.h"

namespace kesit {

// Lines longer than this are refused rather than read into memory.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

struct ReaderOptions {
    // 0: ';' without a header; with one, the one of ';', tab and ',' that
    // splits it into the most fields.
    char delimiter = 0;
    // Keep the fields of lines without a header in InputRecord::fields (a
    // table is written back). Otherwise their values point into the line
    // just read, valid until the next record.
    bool keepFields = false;
    // Never take a line for a header (a line handled on its own).
    bool noHeader = false;
};

enum class RecordKind {
    Header,      // the header row (fields hold its fields)
    Section,     // a row to calculate
    Malformed,   // a row that cannot be read: error holds the message
    HeaderError, // the header cannot be used: error holds why; nothing may be calculated
};

struct InputRecord {
    RecordKind kind = RecordKind::Section;
    std::uint64_t line = 0;
    std::vector<std::string> fields; // the row as read, quotes removed
    // The eleven values' texts, in the window's order ("" for a missing
    // optional column); they point into `fields`.
    std::string_view values[kFieldCount];
    bool hasId = false;
    std::string_view id; // the beam's name, from the name column
    // The row's location from a location column; without one, or with the
    // cell empty, the command line's.
    bool hasLocation = false;
    Location location = Location::Span;
    std::string error; // "error: line 3 (K101): expected 13 fields, found 12"
};

class SectionReader {
  public:
    SectionReader(std::FILE *in, const ReaderOptions &options);

    // The next record; false at the end of the input. Blank lines and
    // comments give none.
    bool Next(InputRecord &record);

    // What the first line that was not blank or a comment showed.
    bool HasHeader() const { return hasHeader_; }
    const HeaderLayout &Layout() const { return layout_; }
    char Delimiter() const { return delimiter_; }
    bool ByteOrderMark() const { return byteOrderMark_; }
    bool CarriageReturns() const { return carriageReturns_; }
    // Unit conversions of the header's columns, or null when every column
    // is in the program's units.
    const FieldConversions *Conversions() const {
        return hasHeader_ && layout_.converts ? &layout_.conversions : nullptr;
    }
    std::size_t ColumnCount() const { return hasHeader_ ? layout_.fields.size() : kFieldCount; }

    // One line (without its newline) as the reader takes it; true when it
    // gives a record. Next() reads lines and passes them here.
    bool Take(std::string_view line, std::uint64_t number, InputRecord &record);

  private:
    bool ReadLine(std::string &line);
    void Malformed(InputRecord &record, const std::string &what) const;

    std::FILE *in_;
    char forcedDelimiter_;
    bool keepFields_;
    char delimiter_;
    bool started_; // the first line that is not blank or a comment was seen
    bool hasHeader_ = false;
    bool byteOrderMark_ = false;
    bool carriageReturns_ = false;
    HeaderLayout layout_;
    std::string line_;
    std::uint64_t lineNumber_ = 0;
};

// Splits a line without a header: fields at every `delimiter`, no quoting,
// as kesit-calc has always read them. Returns the number of fields; the
// first kFieldCount are put in `fields`.
std::size_t SplitPlainLine(std::string_view line, char delimiter,
                           std::string_view (&fields)[kFieldCount]);

// "';'", "','" or "tab", for messages.
std::string DelimiterName(char delimiter);

} // namespace kesit
