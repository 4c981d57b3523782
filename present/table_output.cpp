#include "present/table_output.h"

#if KESIT_WITH_WORKBOOKS
#include <xlsxwriter.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "calc/code_page.h"
#include "input/csv_line.h"
#include "input/workbook.h"
#include "present/output_file.h"

namespace kesit {

namespace {

class Text final : public TableOutput {
  public:
    Text(std::FILE *out, const TextTableStyle &style) : out_(out), style_(style) {
        // Written back, so that a spreadsheet opens the file as UTF-8 again.
        if (style_.byteOrderMark)
            std::fputs("\xEF\xBB\xBF", out_);
    }

    void RawLine(std::string_view line) override {
        line_.assign(line);
        line_ += '\n';
        std::fwrite(line_.data(), 1, line_.size(), out_);
    }

    void Row(const std::vector<TableCell> &cells, bool) override {
        line_.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line_ += style_.delimiter;
            const TableCell &cell = cells[i];
            switch (cell.kind) {
            case TableCell::Empty:
                break;
            case TableCell::Raw:
                AppendCsvField(line_, cell.text, style_.delimiter);
                break;
            case TableCell::Text:
            case TableCell::Number:
            case TableCell::Date:
                if (style_.windows1254)
                    AppendCsvField(line_, Utf8ToWindows1254(cell.text), style_.delimiter);
                else
                    AppendCsvField(line_, cell.text, style_.delimiter);
                break;
            }
        }
        line_ += style_.newline;
        std::fwrite(line_.data(), 1, line_.size(), out_);
    }

    bool Close(std::string &error) override {
        // An error of an earlier write stays with the stream even when the
        // flush has nothing left to write.
        if (std::fflush(out_) != 0 || std::ferror(out_)) {
            error = std::string("cannot write the table: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

  private:
    std::FILE *out_;
    TextTableStyle style_;
    std::string line_;
};

#if KESIT_WITH_WORKBOOKS

class Workbook final : public TableOutput {
  public:
    Workbook(const std::string &path, const std::string &shown)
        : path_(path), shown_(shown), folder_(FolderOf(path)) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // rows are written in order
        // The sheet's rows wait in a scratch file beside the output, on the
        // disk the user chose, not in a /tmp that may be memory.
        options.tmpdir = folder_.data();
        // The sheet's scratch file is made and removed at once: a signal in
        // between would leave it in the user's folder.
        const SignalsHeld held;
        workbook_ = workbook_new_opt(path.c_str(), &options);
        if (workbook_) {
            sheet_ = workbook_add_worksheet(workbook_, nullptr);
            bold_ = workbook_add_format(workbook_);
            format_set_bold(bold_);
            // A date stays a date, so that no one reads it as a number.
            date_ = workbook_add_format(workbook_);
            format_set_num_format(date_, "yyyy-mm-dd hh:mm");
        }
    }
    // A table given up is not assembled into a file.
    ~Workbook() override {
        if (workbook_)
            lxw_workbook_free(workbook_);
    }

    void RawLine(std::string_view line) override {
        std::vector<TableCell> cells(1);
        cells[0].kind = TableCell::Text;
        cells[0].text = std::string(line);
        Row(cells, false);
    }

    void Row(const std::vector<TableCell> &cells, bool header) override {
        if (!sheet_)
            return;
        bool content = false;
        // A worksheet ends at column XFD: a wider table is refused whole
        // rather than written without the columns beyond, its results among them.
        if (cells.size() > LXW_COL_MAX && error_.empty())
            error_ = "the table has " + std::to_string(cells.size()) +
                     " columns, more than a workbook holds (16,384, Excel's limit); write it "
                     "as a CSV file";
        for (std::size_t i = 0; i < cells.size() && i < LXW_COL_MAX; ++i) {
            const TableCell &cell = cells[i];
            const auto column = static_cast<lxw_col_t>(i);
            lxw_error result = LXW_NO_ERROR;
            switch (cell.kind) {
            case TableCell::Empty:
                break;
            case TableCell::Number:
                result = worksheet_write_number(sheet_, row_, column, cell.number,
                                                header ? bold_ : nullptr);
                content = true;
                break;
            case TableCell::Date:
                result =
                    cell.number != 0
                        ? worksheet_write_number(sheet_, row_, column, cell.number, date_)
                        : worksheet_write_string(sheet_, row_, column, cell.text.c_str(), nullptr);
                content = content || cell.number != 0 || !cell.text.empty();
                break;
            case TableCell::Text:
            case TableCell::Raw:
                // Text that is not UTF-8 cannot go into a workbook's XML.
                result = worksheet_write_string(
                    sheet_, row_, column,
                    IsUtf8(cell.text) ? cell.text.c_str() : Windows1254ToUtf8(cell.text).c_str(),
                    header ? bold_ : nullptr);
                content = content || !cell.text.empty();
                break;
            }
            if (result != LXW_NO_ERROR && error_.empty())
                error_ = std::string("the workbook cannot take row ") + std::to_string(row_ + 1) +
                         ": " + lxw_strerror(result);
        }
        ++row_;
        // An empty text is no cell: a row of them is not in the sheet.
        if (content) {
            ++rowsWritten_;
            lastRow_ = row_;
        }
    }

    bool Close(std::string &error) override {
        if (!workbook_) {
            error = "cannot write the workbook " + shown_;
            return false;
        }
        // Assembling the package makes and removes a scratch file per part.
        lxw_error result;
        {
            const SignalsHeld held;
            result = workbook_close(workbook_);
        }
        workbook_ = nullptr;
        if (result != LXW_NO_ERROR) {
            error = "cannot write the workbook " + shown_ + ": " + lxw_strerror(result);
            return false;
        }
        if (!error_.empty()) {
            error = error_;
            return false;
        }
        return ReadBack(error);
    }

  private:
    // libxlsxwriter keeps a constant-memory sheet's rows in a scratch file
    // whose writes it never checks: on a full disk or past a file-size
    // limit, workbook_close() succeeds and the sheet stops where the
    // scratch file did, maybe mid-row. So the workbook is read back with
    // the reader that reads the program's input, and must hold every row
    // written; what is lost is always the end, so a cut sheet is either
    // not well-formed or short of rows.
    bool ReadBack(std::string &error) const {
        const std::string cannot = "cannot write the workbook " + shown_ + ": ";
        // Read from the file by the zip library, a row at a time: the
        // check costs no more memory than reading an input.
        std::FILE *file = std::fopen(path_.c_str(), "rb");
        if (!file) {
            error = cannot + std::strerror(errno);
            return false;
        }
        std::string problem;
        std::uint64_t rows = 0, last = 0;
        {
            WorkbookReader reader; // done with the file before it is closed
            if (reader.Open(file, problem)) {
                std::vector<Cell> row;
                std::uint64_t number = 0;
                while (reader.Next(row, number)) {
                    ++rows;
                    last = number;
                }
                problem = reader.Error();
            }
        }
        std::fclose(file);
        if (!problem.empty()) {
            error = cannot + "it came out damaged (" + problem + "); is the disk full?";
            return false;
        }
        if (rows != rowsWritten_ || last != lastRow_) {
            error = cannot + "it came out with " + std::to_string(rows) + " of " +
                    std::to_string(rowsWritten_) + " rows; is the disk full?";
            return false;
        }
        return true;
    }

    std::string path_;
    std::string shown_;
    std::string folder_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_row_t row_ = 0;
    std::uint64_t rowsWritten_ = 0; // rows with a cell
    std::uint64_t lastRow_ = 0;     // the last of them, counted from 1
    std::string error_;
};

#else

// This build has no workbook writer: nothing is written, and closing says
// so (the command line refuses a workbook before it gets here).
class Workbook final : public TableOutput {
  public:
    Workbook(const std::string &, const std::string &) {}
    void RawLine(std::string_view) override {}
    void Row(const std::vector<TableCell> &, bool) override {}
    bool Close(std::string &error) override {
        error = "this edition of Kesit writes no Excel workbooks: write a table with -o FILE.csv";
        return false;
    }
};

#endif

} // namespace

std::unique_ptr<TableOutput> TextTable(std::FILE *out, const TextTableStyle &style) {
    return std::make_unique<Text>(out, style);
}

std::unique_ptr<TableOutput> WorkbookTable(const std::string &path, const std::string &shown) {
    return std::make_unique<Workbook>(path, shown);
}

} // namespace kesit
