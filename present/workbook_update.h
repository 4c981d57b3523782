#pragma once

// Results written into the input's own workbook: the package is copied
// part by part, every part as it is (compressed as it was) except the one
// worksheet read, whose XML is copied byte for byte with the run's cells
// inserted in their rows (and, if the workbook has no style that shows two
// decimals, one style added to xl/styles.xml). Every cell the sheet had
// keeps its bytes: values, formulas, styles, types; so do the other sheets,
// the shared strings, defined names, charts, drawings, comments, merges,
// widths, panes and print settings, the calculation chain.
//
// The cells are inserted by the bytes' positions that expat reports, not
// by writing the XML out again from its events: a serializer would give
// back what expat understood (the prefixes resolved or not, entities
// expanded, attributes re-quoted, the declaration and mc:Ignorable as it
// chose), and a cell written again is a cell changed. Copying the bytes
// around the insertions keeps everything not inserted exactly.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_file.h"
#include "present/table_output.h"

namespace kesit {

// Whether a workbook written from `in` is `in`'s own workbook with the
// results added: a workbook read from a file (standard input is one: it is
// kept in a temporary file). One given as bytes makes a new workbook.
bool UpdatesInPlace(const InputSource &in);

// A table output that writes the workbook `in` into the .xlsx at `path`
// (named `shown` in messages) with the results added to its worksheet
// `sheetPart`. Rows come as TableOutput::InputRow says; their cells wait in
// a scratch file beside `path` until Close(), which writes the whole
// package, so that memory stays flat however many rows the sheet has. A
// workbook that cannot be read, or a failure on the way, is an error of
// Close(); what is at `path` is then to be given up (AtomicOutput).
std::unique_ptr<TableOutput> WorkbookUpdate(const InputSource &in, const std::string &sheetPart,
                                            const std::string &path, const std::string &shown);

// The pieces, for tests.

// A cell the run writes into a row of the sheet: a number, a text, or
// empty (a cell a previous run left there is emptied, its style kept).
struct AddedCell {
    std::size_t column = 0;
    TableCell cell;
};
struct AddedRow {
    std::uint64_t row = 0;
    bool header = false;          // its texts take the style of the header's last cell
    std::vector<AddedCell> cells; // by column
};

// `sheet`, a worksheet's XML, with the cells of `rows` (in the sheet's row
// order) inserted and the dimension widened to hold them; numbers get the
// cell style `numberStyle` (none when negative). False with `error` when
// the XML cannot be read or a row of `rows` is not in the sheet.
bool AddCellsToSheet(std::string_view sheet, const std::vector<AddedRow> &rows, int numberStyle,
                     std::string &out, std::string &error);

// Reads the workbook in `written` (a file from its first byte, left open)
// back with the reader that reads the program's input, and finds in its
// first worksheet every row `next` gives (in the sheet's order, each row's
// cells as the run wrote them): where a cell was made, a number holding the
// very number or a text; where one was emptied, nothing. False with
// `problem` saying which row or cell is not there, or why the sheet cannot
// be read: a workbook that fails is not to be put in place of the input.
bool WrittenRowsAreThere(std::FILE *written, const std::function<bool(AddedRow &)> &next,
                         std::string &problem);

// The cell style (an index of cellXfs) that shows a number with two
// decimals and nothing else, from `styles` (xl/styles.xml): an existing
// one, or one added, `styles` then given back with it in `updated`
// (otherwise left empty). -1 when the part has no cell styles to add to.
// False with `error` when the XML cannot be read.
bool TwoDecimalStyle(const std::string &styles, int &style, std::string &updated,
                     std::string &error);

} // namespace kesit
