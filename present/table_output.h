#pragma once

// Where a table of sections is written back: a text table (CSV as RFC 4180
// has it, in the input's delimiter, line ends and encoding) or an Excel
// workbook (libxlsxwriter: values, numbers as numbers, the header bold).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesit {

struct TableCell {
    enum Kind {
        Empty,
        Text,   // UTF-8, written in the table's encoding
        Raw,    // already in the table's encoding (a text table's own field)
        Number, // written as a number in a workbook, as `text` in a text table
        Date,   // a workbook's date (its serial number): a date again, or `text` (ISO)
    } kind = Empty;
    std::string text;
    double number = 0;
};

class TableOutput {
  public:
    virtual ~TableOutput() = default;
    // A line kept from above the header, as it was read (text tables).
    virtual void RawLine(std::string_view line) = 0;
    // A row; the header's in bold where a table can show it.
    virtual void Row(const std::vector<TableCell> &cells, bool header) = 0;
    // Said before a Row() that is a row of the input's own worksheet: its
    // number there (from 1), and the columns of it the run writes (the
    // results; in the header, the heads it adds). An output that adds to
    // the input's workbook writes those cells and keeps every other as the
    // input has it; the others write whole rows and ignore this.
    virtual void InputRow(std::uint64_t /*row*/, const std::vector<std::size_t> & /*columns*/) {}
    // Ends the table; false with `error` when it could not be written.
    virtual bool Close(std::string &error) = 0;
};

struct TextTableStyle {
    char delimiter = ';';
    const char *newline = "\n";
    bool byteOrderMark = false;
    bool windows1254 = false; // the table's encoding; UTF-8 otherwise
};

std::unique_ptr<TableOutput> TextTable(std::FILE *out, const TextTableStyle &style);
// An .xlsx at `path`, named `shown` in messages (the temporary file of an
// output is written under the name the user gave); rows are written in
// order, with constant memory, and Close() reads the workbook back to make
// sure every row is in it.
std::unique_ptr<TableOutput> WorkbookTable(const std::string &path, const std::string &shown);

} // namespace kesit
