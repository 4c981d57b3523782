#pragma once

// Excel workbooks (.xlsx, Office Open XML) read natively: the first
// worksheet, row by row, each cell as it is stored. A number is its stored
// double, so no locale can misread it; strings come from the shared-string
// table or inline; a formula gives its cached value; a cell with a date
// format is a date, not a number. The container is read with libzip from
// the file itself, the XML streamed through expat a row at a time, so that
// a large sheet is never held whole; what a file can make this program hold
// is bounded, whatever it claims, and past a bound it is refused, saying
// what and where.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesit {

// Whether this build reads and writes workbooks (the Linux one does; the
// WebAssembly and Windows editions have no zip, XML or workbook library).
constexpr bool kWorkbooksBuiltIn = KESIT_WITH_WORKBOOKS;

enum class CellKind {
    Empty,
    Number,              // `number` holds it; `text` its shortest decimal form
    Text,                // `text`, UTF-8
    Boolean,             // `text` "TRUE" or "FALSE"
    Error,               // `text` "#DIV/0!", "#N/A" ...
    Date,                // a number under a date or time format, or an ISO date
    FormulaWithoutValue, // a formula the workbook was saved without computing
};

// A cell's text is at most what Excel holds in a cell; a row's text, all
// its cells' together, at most what a line of text may be
// (section_reader.h: kMaxLineBytes). A row past either is refused, not cut.
constexpr std::size_t kMaxCellCharacters = 32767;
constexpr std::size_t kMaxRowTextBytes = 64 * 1024;

struct Cell {
    CellKind kind = CellKind::Empty;
    std::string text;
    double number = 0;
};

// What the first bytes of an input say it is.
enum class ContainerKind {
    Text,    // anything else: lines of text
    Zip,     // a zip container: an .xlsx, or an OpenDocument .ods
    Excel97, // an OLE compound file: the old binary .xls
};
ContainerKind SniffContainer(std::string_view firstBytes);

// Whether an OLE compound file's bytes (its start, with its first
// directory sector if that lies further on) name the stream an encrypted
// Office workbook keeps its package in ("EncryptedPackage", beside
// "EncryptionInfo"): a workbook with a password to open, not an .xls.
bool NamesEncryptedPackage(std::string_view compoundFile);
// Where an OLE compound file's first directory sector starts and how long
// it is, from its header (the first 512 bytes); false without a readable
// header.
bool CompoundDirectory(std::string_view header, std::uint64_t &offset, std::size_t &size);

// "C7" for the cell of column index 2 (0 is A) in row 7.
std::string CellName(std::size_t column, std::uint64_t row);

class WorkbookReader {
  public:
    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    // Opens the workbook whose bytes are `bytes` (kept for as long as the
    // reader reads). False with `error` saying what the file is or lacks.
    bool Open(std::string bytes, std::string &error);
    // Opens the workbook in `file`, which must be seekable and hold the
    // workbook from its first byte on; it stays open and the caller's.
    bool Open(std::FILE *file, std::string &error);

    // The next row of the first worksheet that has a cell, its cells by
    // column (empty cells between them empty) and its row number. False at
    // the end, or on an error (Error() says it). A row that cannot be held
    // (a cell's text or the row's past the limits above, a cell beyond
    // column XFD) comes without cells, and Refusal() says why
    // ("cell C7 holds more than 32767 characters"); empty for the others.
    bool Next(std::vector<Cell> &row, std::uint64_t &rowNumber);
    const std::string &Refusal() const;
    const std::string &Error() const;
    // The number of columns up to the last cell that holds something, in
    // any row of the first worksheet: measured by a pass of its own over
    // the sheet the first time it is asked (a table written back asks).
    // With `fromRow`, also up to the last column of every merged range that
    // reaches that row or one below it: no result is written under a merge.
    std::size_t WidestRow(std::uint64_t fromRow = 0);
    // Whether `column` lies under a merged range that reaches `fromRow` or a
    // row below it.
    bool Merged(std::uint64_t fromRow, std::size_t column);
    // The part of the package the rows are read from, once open
    // ("xl/worksheets/sheet1.xml"): where results are written back.
    const std::string &SheetPart() const;
    // The first worksheet's name, as its tab shows it ("Kirişler"); empty
    // when the workbook gives none.
    const std::string &SheetName() const;

  private:
    void Measure(); // the pass over the sheet WidestRow and Merged take
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kesit
