#pragma once

// One line of a delimited text file as RFC 4180 has it: a field in double
// quotes may hold the delimiter and doubled quotes. The reader works line by
// line, so a quoted field left open at the end of the line is reported
// (a line break inside quotes is an error for that line).

#include <string>
#include <string_view>
#include <vector>

namespace kesit {

enum class SplitStatus {
    Ok,
    OpenQuote, // the line ended inside a quoted field
};

// Splits `line` at `delimiter` into `fields` (reusing its storage), quotes
// removed and doubled quotes made single. A quote inside an unquoted field
// is an ordinary character, as spreadsheets read it.
SplitStatus SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string> &fields);

// Appends `field` to `out`, in quotes (and its quotes doubled) when it holds
// the delimiter, a quote or a line break.
void AppendCsvField(std::string &out, std::string_view field, char delimiter);

} // namespace kesit
