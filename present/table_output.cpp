#include "present/table_output.h"

#if KESIT_WITH_WORKBOOKS
#include <xlsxwriter.h>
#endif

#include "calc/code_page.h"
#include "input/csv_line.h"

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
        if (std::fflush(out_) != 0) {
            error = "the table could not be written";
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
    explicit Workbook(const std::string &path) : path_(path) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // rows are written in order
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
    ~Workbook() override {
        if (workbook_) {
            std::string ignored;
            Close(ignored);
        }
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
                break;
            case TableCell::Date:
                result =
                    cell.number != 0
                        ? worksheet_write_number(sheet_, row_, column, cell.number, date_)
                        : worksheet_write_string(sheet_, row_, column, cell.text.c_str(), nullptr);
                break;
            case TableCell::Text:
            case TableCell::Raw:
                // Text that is not UTF-8 cannot go into a workbook's XML.
                result = worksheet_write_string(
                    sheet_, row_, column,
                    IsUtf8(cell.text) ? cell.text.c_str() : Windows1254ToUtf8(cell.text).c_str(),
                    header ? bold_ : nullptr);
                break;
            }
            if (result != LXW_NO_ERROR && error_.empty())
                error_ = std::string("the workbook cannot take row ") + std::to_string(row_ + 1) +
                         ": " + lxw_strerror(result);
        }
        ++row_;
    }

    bool Close(std::string &error) override {
        if (!workbook_) {
            error = "cannot write the workbook " + path_;
            return false;
        }
        const lxw_error result = workbook_close(workbook_);
        workbook_ = nullptr;
        if (result != LXW_NO_ERROR) {
            error = "cannot write the workbook " + path_ + ": " + lxw_strerror(result);
            return false;
        }
        if (!error_.empty()) {
            error = error_;
            return false;
        }
        return true;
    }

  private:
    std::string path_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_row_t row_ = 0;
    std::string error_;
};

#else

// This build has no workbook writer: nothing is written, and closing says
// so (the command line refuses a workbook before it gets here).
class Workbook final : public TableOutput {
  public:
    explicit Workbook(const std::string &) {}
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

std::unique_ptr<TableOutput> WorkbookTable(const std::string &path) {
    return std::make_unique<Workbook>(path);
}

} // namespace kesit
