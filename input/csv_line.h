#pragma once

// A record of a delimited text file as RFC 4180 has it: a field in double
// quotes may hold the delimiter, doubled quotes and line breaks. The reader
// reads line by line and follows the quoting with CsvQuoteScanner, so that
// a line break inside quotes continues the record on the next line.

#include <string>
#include <string_view>
#include <vector>

namespace kesit {

enum class SplitStatus {
    Ok,
    OpenQuote, // the text ended inside a quoted field
};

// Follows the quoting of a record byte by byte, keeping no text, so that a
// reader knows whether a line break ends the record or lies inside a quoted
// field (also over the part of a line too long to keep). It reads quotes as
// SplitCsvLine does.
class CsvQuoteScanner {
  public:
    explicit CsvQuoteScanner(char delimiter = ';') : delimiter_(delimiter) {}
    // At the start of a record.
    void Reset() { state_ = State::FieldStart; }
    void Feed(char ch) {
        switch (state_) {
        case State::FieldStart:
            state_ = ch == '"'          ? State::Quoted
                     : ch == delimiter_ ? State::FieldStart
                                        : State::Unquoted;
            break;
        case State::Unquoted:
            if (ch == delimiter_)
                state_ = State::FieldStart;
            break;
        case State::Quoted:
            if (ch == '"')
                state_ = State::QuoteInQuoted;
            break;
        case State::QuoteInQuoted: // "" is a quote; anything else closed the field
            state_ = ch == '"'          ? State::Quoted
                     : ch == delimiter_ ? State::FieldStart
                                        : State::Unquoted;
            break;
        }
    }
    // Inside a quoted field: a line break here belongs to the field.
    bool InQuotes() const { return state_ == State::Quoted; }

  private:
    enum class State : unsigned char { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state_ = State::FieldStart;
    char delimiter_;
};

// Splits `line` at `delimiter` into `fields` (reusing its storage), quotes
// removed and doubled quotes made single. A quote inside an unquoted field
// is an ordinary character, as spreadsheets read it.
// `line` is a whole record, line breaks inside quotes included.
SplitStatus SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string> &fields);

// Appends `field` to `out`, in quotes (and its quotes doubled) when it holds
// the delimiter, a quote or a line break.
void AppendCsvField(std::string &out, std::string_view field, char delimiter);

} // namespace kesit
