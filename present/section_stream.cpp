#include "present/section_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/number_text.h"
#include "detailing/bending_check.h"
#include "detailing/shear_check.h"
#include "present/numbers.h"
#include "present/output_file.h"
#include "present/table_output.h"
#include "present/wording.h"
#include "present/workbook_update.h"
#include "run/beam_stream.h"
#include "run/section_run.h"
#include "run/task_queue.h"

namespace kesit {

namespace {

// A workbook's date serial (days since 1899-12-30) as an ISO date and time.
std::string DateText(double serial) {
    if (!(serial > 0 && serial < 2958466)) // up to 9999-12-31
        return ValueText(serial);
    long days = static_cast<long>(serial);
    long minutes = static_cast<long>((serial - days) * 1440 + 0.5);
    if (minutes == 1440) {
        ++days;
        minutes = 0;
    }
    // The civil date of a day count from 1970-01-01 (Howard Hinnant's).
    long z = days - 25569 + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", year, month, day);
    std::string out = text;
    if (minutes > 0) {
        std::snprintf(text, sizeof text, " %02ld:%02ld", minutes / 60, minutes % 60);
        out += text;
    }
    return out;
}

// The warnings that make a result no answer: a negative governing moment or
// steel, or more steel than concrete. A table says so in its status.
constexpr WarningCode kUnusableResults[] = {WarningCode::NegativeDesignMoment,
                                            WarningCode::NegativeSteel,
                                            WarningCode::SteelExceedsConcrete};

// A workbook's text for a CSV file: a spreadsheet opening the file would take
// a text starting with =, +, -, @, a tab or a carriage return for a formula
// (`=HYPERLINK(...)` runs when clicked), so such a text that is no number
// gets a leading apostrophe, as OWASP advises. A CSV's own fields are never
// given one: they are written back as they came.
std::string Defused(const std::string &text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos)
        return text;
    for (DecimalMark mark : {DecimalMark::Comma, DecimalMark::Period})
        if (ReadSpreadsheetNumber(text, mark).kind == NumberReading::Number)
            return text;
    return "'" + text;
}

// The input's table written back with the results: its own cells as they
// came, the result columns where a previous run left them or appended.
class TableWriter {
  public:
    TableWriter(TableOutput &out, const RunOptions &options, const SectionReader &reader,
                bool workbook)
        : out_(out), options_(options), reader_(reader), workbook_(workbook) {}

    void Header(const InputRecord &record) {
        // A workbook's numbers go into a text table with a decimal comma,
        // as Turkish spreadsheets read them, unless the options say.
        if (reader_.IsWorkbook())
            mark_ = options_.decimalMark ? options_.decimalMark : ',';
        else if (options_.decimalMark)
            mark_ = options_.decimalMark;
        Preamble();
        const HeaderLayout &layout = reader_.Layout();
        std::vector<TableCell> cells(record.fields.size());
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            Own(record, i, cells[i]);
        // Where each result goes: its column from a previous run, or a new
        // one right of every column the table's cells use (a note beside the
        // header's last column is no place for a result). A text table is
        // written as it is read, so its rows below the header cannot be
        // looked at first: a row wider than this is an error for its field
        // count anyway, and keeps its cells (see Row).
        place_.fill(-1);
        ownWidth_ =
            std::max(cells.size(), reader_.HasHeader() ? reader_.TableWidth(record.line) : 0);
        cells.resize(ownWidth_);
        std::size_t width = cells.size();
        std::vector<std::size_t> heads; // the columns this run adds
        // An earlier run's results that a merged range now covers are left
        // as they are, and the results go right of the range.
        bool merged = false;
        for (int existing : layout.resultColumn)
            merged =
                merged || (existing >= 0 &&
                           reader_.MergedBelow(record.line, static_cast<std::size_t>(existing)));
        for (std::size_t k = 0; k < kResultColumnCount; ++k) {
            const int existing = merged ? -1 : layout.resultColumn[k];
            if (existing >= 0) {
                place_[k] = existing;
            } else if (Produced(k)) {
                heads.push_back(width);
                place_[k] = static_cast<int>(width++);
                cells.push_back(Text(std::string(ResultColumnHead(static_cast<ResultColumn>(k)))));
            }
            if (place_[k] >= 0)
                results_.push_back(static_cast<std::size_t>(place_[k]));
        }
        width_ = width;
        out_.InputRow(record.line, heads);
        out_.Row(cells, true);
        headerWritten_ = true;
    }

    // Whether rows form beams here: a table with names and locations, shown
    // with the detail (the beam changes nothing else).
    bool GroupsBeams() const {
        return options_.detail && reader_.HasHeader() && reader_.Layout().nameColumn >= 0 &&
               reader_.Layout().locationColumn >= 0;
    }

    void Row(const InputRecord &record, const SectionResult *result) {
        // One row's cells, kept from row to row with their strings' room.
        Begin(record, cells_);
        Complete(cells_, &record, result);
        Write(record.line, cells_);
    }

    // A row's own cells, every cell the row has (also beyond the header's
    // columns), its result columns emptied: what its answer starts from.
    void Begin(const InputRecord &record, std::vector<TableCell> &cells) {
        if (!headerWritten_)
            PlainHeader();
        const std::size_t own = record.fields.size();
        cells.resize(std::max(width_, own));
        for (TableCell &cell : cells) {
            cell.kind = TableCell::Empty;
            cell.text.clear();
        }
        for (std::size_t i = 0; i < own; ++i)
            Own(record, i, cells[i]);
        // A result column a previous run wrote, and this one does not fill,
        // is emptied rather than left to mislead. A new one is never written
        // over a cell of the input's own: only a row wider than the table
        // (refused for its field count) has one there.
        std::array<bool, kResultColumnCount> free{};
        for (std::size_t k = 0; k < kResultColumnCount; ++k) {
            const auto at = static_cast<std::size_t>(place_[k]);
            if (place_[k] < 0)
                continue;
            free[k] = at < ownWidth_ || cells[at].kind == TableCell::Empty ||
                      ((cells[at].kind == TableCell::Raw || cells[at].kind == TableCell::Text) &&
                       cells[at].text.empty());
            if (free[k])
                cells[at] = TableCell();
        }
    }

    // Its result columns from its result (null: the row was malformed, and
    // `record` says why). `record` may be null for a table with a header,
    // whose decimal mark the reader knows.
    void Complete(std::vector<TableCell> &cells, const InputRecord *record,
                  const SectionResult *result) {
        // Begin emptied every result column the row leaves free.
        std::array<bool, kResultColumnCount> free{};
        for (std::size_t k = 0; k < kResultColumnCount; ++k)
            free[k] = place_[k] >= 0 &&
                      cells[static_cast<std::size_t>(place_[k])].kind == TableCell::Empty;
        const auto put = [&](ResultColumn column, TableCell cell) {
            const auto k = static_cast<std::size_t>(column);
            if (place_[k] >= 0 && free[k])
                cells[static_cast<std::size_t>(place_[k])] = std::move(cell);
        };
        if (!result) {
            put(ResultColumn::Status, Text("error"));
            put(ResultColumn::Message, Text(record->error));
            return;
        }
        const bool results = result->status == SectionStatus::Results;
        if (results && mark_ == 0)
            mark_ = options_.decimalMark ? options_.decimalMark : MarkOf(record);
        if (results) {
            put(ResultColumn::Ast, Shown(result->Ast));
            put(ResultColumn::Asb, Shown(result->Asb));
        }
        // Results no beam can be built from say so without the detail: the
        // status is a warning, the message what is wrong.
        std::string unusable;
        for (WarningCode code : kUnusableResults)
            if (result->warnings.Has(code))
                unusable += (unusable.empty() ? "" : " ") +
                            std::string(WarningSentence(code, Language::English));
        put(ResultColumn::Status,
            Text(std::string(unusable.empty() ? StatusName(result->status) : kWarningStatusName)));
        put(ResultColumn::Message, Text(unusable.empty() ? Message(*result) : unusable));
        if (options_.detail) {
            // Each check's own columns; a check without any has its verdict
            // in the check column alone.
            const CheckSet &checks = result->Checks();
            for (const CheckBlock *block : checks.Blocks()) {
                if (block == &BendingCheck())
                    BendingCells(*result, put);
                else if (block == &ShearCheck())
                    ShearCells(*result, put);
            }
            // What the checks of all passes, and the stirrups, fail.
            bool checked = false;
            const std::string failed = FailedChecks(*result, checked);
            if (checked)
                put(ResultColumn::Check, Text(failed.empty() ? "ok" : failed));
            std::string codes;
            for (WarningCode code : result->warnings.List())
                codes += (codes.empty() ? "" : " ") + std::string(WarningCodeName(code));
            put(ResultColumn::Warnings, Text(codes));
        }
    }

    void Write(std::uint64_t line, const std::vector<TableCell> &cells) {
        out_.InputRow(line, results_);
        out_.Row(cells, false);
    }

  private:
    const CheckSet &Checks() const { return options_.checks ? *options_.checks : BuiltInChecks(); }

    static TableCell Text(std::string text) {
        TableCell cell;
        cell.kind = TableCell::Text;
        cell.text = std::move(text);
        return cell;
    }

    // The detail's columns with --detail; the stirrups only where there are
    // shear forces to design them for, and the capacity shear only where
    // they are designed for a beam's.
    bool Produced(std::size_t column) const {
        const bool shear =
            options_.detail && (GivesShearForces(reader_.Layout(), Checks()) || options_.hasShear);
        if (column == static_cast<std::size_t>(ResultColumn::Stirrups))
            return shear;
        if (column == static_cast<std::size_t>(ResultColumn::Ve))
            return shear && GroupsBeams();
        return column < static_cast<std::size_t>(ResultColumn::BottomSteel) || options_.detail;
    }

    // What stood above the header, written back above it.
    void Preamble() {
        for (const std::string &line : reader_.PreambleLines()) {
            if (!workbook_) {
                out_.RawLine(line);
                continue;
            }
            std::vector<TableCell> cells;
            for (std::string &field : reader_.PreambleFields(line))
                cells.push_back(Text(std::move(field)));
            out_.Row(cells, false);
        }
        for (const std::vector<Cell> &row : reader_.PreambleRows()) {
            std::vector<TableCell> cells;
            for (const Cell &cell : row)
                cells.push_back(FromCell(cell));
            out_.Row(cells, false);
        }
    }

    // A table forced on lines without a header gets the eleven names.
    void PlainHeader() {
        InputRecord names;
        for (const FieldDescription &field : kFields)
            names.fields.emplace_back(field.name);
        Header(names);
    }

    TableCell FromCell(const Cell &cell) const {
        TableCell out;
        switch (cell.kind) {
        case CellKind::Empty:
        case CellKind::FormulaWithoutValue:
            break;
        case CellKind::Number:
            out.kind = TableCell::Number;
            out.number = cell.number;
            out.text = WithMark(ValueText(cell.number));
            break;
        case CellKind::Date:
            out.kind = TableCell::Date;
            out.number = cell.number;
            out.text = cell.number != 0 ? DateText(cell.number) : cell.text;
            break;
        default:
            // Text written into a text table is opened by a spreadsheet,
            // which would take "=..." for a formula.
            out = Text(workbook_ ? cell.text : Defused(cell.text));
            break;
        }
        return out;
    }

    // One of the row's own cells, as it came, into `cell`.
    void Own(const InputRecord &record, std::size_t i, TableCell &cell) const {
        if (i < record.cells.size()) {
            cell = FromCell(record.cells[i]);
            return;
        }
        // A text table's field: its own bytes into a text table; into a
        // workbook, the eleven values as the numbers they were read as and
        // every other field as text.
        if (!workbook_) {
            cell.kind = TableCell::Raw;
            cell.text.assign(record.fields[i]);
            return;
        }
        if (record.hasNumbers)
            for (std::size_t field = 0; field < kFieldCount; ++field)
                if (reader_.Layout().column[field] == static_cast<int>(i) &&
                    record.fields[i].find_first_not_of(" \t") != std::string::npos) {
                    cell.kind = TableCell::Number;
                    cell.number = record.numbers[field];
                    return;
                }
        cell.kind = TableCell::Text;
        cell.text.assign(i < record.decoded.size() ? record.decoded[i] : record.fields[i]);
    }

    // The bending check's columns: each face's steel and bars, the largest
    // M/Mr.
    template <typename Put> void BendingCells(const SectionResult &result, const Put &put) const {
        const Detail &d = result.detail;
        if (result.status != SectionStatus::Results || !d.hasFaces)
            return;
        put(ResultColumn::BottomSteel, Shown(d.bottom.provide));
        put(ResultColumn::TopSteel, Shown(d.top.provide));
        put(ResultColumn::BottomBars, Text(Bars(d.bottom)));
        put(ResultColumn::TopBars, Text(Bars(d.top)));
        double utilisation = 0;
        if (LargestUtilisation(d, utilisation))
            put(ResultColumn::Utilisation, Shown(utilisation));
    }

    // The stirrups' column, and a support's capacity shear (its beam's or
    // the row's own Vcap).
    template <typename Put> void ShearCells(const SectionResult &result, const Put &put) const {
        if (result.status != SectionStatus::Results || !result.hasShear)
            return;
        put(ResultColumn::Stirrups, Text(StirrupsText(result.shear, Language::English)));
        if (result.shear.input.hasCapacity)
            put(ResultColumn::Ve, Shown(std::fabs(result.shear.input.Vcap)));
    }

    // A result as the window shows it, two decimals: a number in a
    // workbook, text in the table's decimal mark otherwise.
    TableCell Shown(double value) const {
        TableCell cell;
        cell.kind = TableCell::Number;
        cell.text = ResultText(value);
        double shown = value;
        FromChars(cell.text.data(), cell.text.data() + cell.text.size(), shown);
        cell.number = shown;
        cell.text = WithMark(cell.text);
        return cell;
    }

    std::string WithMark(std::string text) const {
        if (mark_ == ',' || (mark_ == 0 && options_.decimalMark == ','))
            return WithDecimalMark(std::move(text), ',');
        return text;
    }

    // "6Ø22", or "6Ø22 (4+2)" in two layers.
    static std::string Bars(const Face &face) {
        if (!face.hasBars)
            return "";
        return face.bars.Layers() > 1 ? BarsName(face.bars) + " " + LayersText(face.bars)
                                      : BarsName(face.bars);
    }

    // The decimal mark of the table's results: the file's; for lines
    // without a header, as the first row answered writes its numbers (a
    // comma when it has decimal commas, a period with periods, and with
    // whole numbers only a comma for ';' lines, else a period).
    char MarkOf(const InputRecord *record) const {
        if (reader_.HasHeader())
            return reader_.DecimalMarkSeen()    ? reader_.DecimalMarkSeen()
                   : reader_.IsWorkbook()       ? ','
                   : reader_.Delimiter() == ';' ? ','
                                                : '.';
        bool period = false;
        for (std::string_view value : record->values) {
            if (value.find(',') != std::string_view::npos)
                return ',';
            period = period || value.find('.') != std::string_view::npos;
        }
        if (period)
            return '.';
        return reader_.Delimiter() == ';' ? ',' : '.';
    }

    TableOutput &out_;
    const RunOptions &options_;
    const SectionReader &reader_;
    bool workbook_;
    std::array<int, kResultColumnCount> place_{};
    std::vector<std::size_t> results_; // the columns of place_
    std::size_t width_ = 0;
    std::size_t ownWidth_ = 0; // the columns of the input's own cells; results right of them
    std::vector<TableCell> cells_;
    bool headerWritten_ = false;
    char mark_ = 0;
};

} // namespace

bool WantsDetail(const RunOptions &options) {
    return options.detail || options.format == OutputFormat::Json;
}

void AppendAnswer(std::string &out, const SectionResult &result, const SectionSource &source,
                  const RunOptions &options, JsonScratch *scratch) {
    if (options.format == OutputFormat::Json)
        WriteJson(out, result, source, scratch);
    else if (options.detail)
        WriteDetailText(out, result, source, LanguageOfLocale(options.language));
    else
        WritePlain(out, result);
}

std::string AnswerFields(const std::string_view (&fields)[kFieldCount], const SectionSource &source,
                         const RunOptions &options) {
    std::string text;
    AppendAnswer(
        text,
        EvaluateSection(fields, EvaluationFor(options, WantsDetail(options), nullptr, nullptr)),
        source, options);
    return text;
}

LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber,
                           const RunOptions &options) {
    // A line on its own is always a section line, never a header.
    ReaderOptions readerOptions = ReaderOptionsOf(options);
    readerOptions.noHeader = true;
    SectionReader reader(static_cast<std::FILE *>(nullptr), readerOptions);
    InputRecord record;
    if (!reader.Take(line, lineNumber, record))
        return {LineStatus::Skipped, {}};
    const SectionSource source{lineNumber, {}, false};
    if (record.kind == RecordKind::Malformed) {
        if (options.format != OutputFormat::Json)
            return {LineStatus::Malformed, record.error};
        LineResult result{LineStatus::Malformed, {}};
        WriteJsonError(result.text, record.error, source);
        return result;
    }
    return {LineStatus::Answered, AnswerFields(record.values, source, options)};
}

namespace {

// Whether a write to `out` failed: said once, naming the output, and the
// run stops (answers after a lost one would be no table). Checked right
// after each answer's writes, while errno still holds the write's reason.
bool WriteFailed(std::FILE *out, const OutputTarget &target, std::FILE *messages,
                 const char *program) {
    if (!out || !std::ferror(out))
        return false;
    std::fprintf(messages, "%s: cannot write %s: %s\n", program, Visible(target.name).c_str(),
                 std::strerror(errno));
    return true;
}

} // namespace

namespace {

// kesit-calc's answer to a record as it waits its turn: a table's row (its
// line and cells), or a text.
struct CalcAnswer {
    std::uint64_t line = 0;
    std::vector<TableCell> cells;
    std::string text;
};

// kesit-calc over one input: how each answer is made and where it is
// written (a table, text blocks), and how the run ends.
class CalcRun {
  public:
    CalcRun(InputSource &in, const OutputTarget &target, std::FILE *messages,
            const RunOptions &options, const char *program)
        : in_(in), target_(target), messages_(messages), options_(options), program_(program),
          reader_(in, ReaderOptionsFor(options, target, messages, program)),
          language_(LanguageOfLocale(options.language)) {}

    int Run() {
        const SectionSink<CalcAnswer> sink = Sink();
        return Ended(ForEachSection(reader_, options_, sink));
    }

  private:
    static ReaderOptions ReaderOptionsFor(const RunOptions &options, const OutputTarget &target,
                                          std::FILE *messages, const char *program) {
        ReaderOptions reader = ReaderOptionsOf(options);
        reader.notes = [messages, program](const std::string &note) {
            std::fprintf(messages, "%s: note: %s\n", program, note.c_str());
        };
        reader.keepFields = options.format == OutputFormat::Csv || !target.workbook.empty();
        return reader;
    }

    void OpenTable() {
        if (table_)
            return;
        if (!target_.workbook.empty()) {
            // A workbook read from a file gets the results in its own sheet,
            // all else in it kept; any other input makes a new workbook.
            tableOutput_ = UpdatesInPlace(in_) ? WorkbookUpdate(in_, reader_.SheetPart(),
                                                                target_.workbook, target_.name)
                                               : WorkbookTable(target_.workbook, target_.name);
        } else {
            TextTableStyle style;
            style.delimiter = reader_.IsWorkbook() ? (options_.delimiter ? options_.delimiter : ';')
                                                   : reader_.Delimiter();
            // Lines end as the input's first row did (CRLF from Windows).
            style.newline = reader_.CarriageReturns() ? "\r\n" : "\n";
            style.byteOrderMark = reader_.ByteOrderMark();
            style.windows1254 = reader_.TextEncoding() == Encoding::Windows1254;
            tableOutput_ = TextTable(target_.out, style);
        }
        table_ = std::make_unique<TableWriter>(*tableOutput_, options_, reader_,
                                               !target_.workbook.empty());
    }

    OutputFormat Format() const {
        if (!target_.workbook.empty())
            return OutputFormat::Csv;
        if (options_.format == OutputFormat::Automatic)
            return reader_.HasHeader() ? OutputFormat::Csv : OutputFormat::Plain;
        return options_.format;
    }

    // One answer's block: blocks for a person are set apart by a blank line.
    bool Emit(const std::string &block) {
        if (options_.detail && options_.format != OutputFormat::Json && !firstBlock_)
            std::fputc('\n', target_.out);
        firstBlock_ = false;
        std::fwrite(block.data(), 1, block.size(), target_.out);
        if (block.empty() || block.back() != '\n')
            std::fputc('\n', target_.out);
        return !WriteFailed(target_.out, target_, messages_, program_);
    }

    // An answer in the room of one given back, if any.
    CalcAnswer Fresh(std::uint64_t line) {
        CalcAnswer answer;
        if (!spares_.empty()) {
            answer = std::move(spares_.back());
            spares_.pop_back();
            answer.text.clear();
        }
        answer.line = line;
        return answer;
    }

    JsonScratch *Scratch(std::size_t thread) { return json_.empty() ? nullptr : &json_[thread]; }

    bool Header(const InputRecord &record) {
        const OutputFormat format = Format();
        // Written with the first row: a header without rows is no table,
        // and nothing is written.
        if (format == OutputFormat::Csv) {
            header_ = record;
            headerPending_ = true;
        }
        const bool detailed = format == OutputFormat::Csv ? options_.detail : WantsDetail(options_);
        const std::string note = MaterialOptionNote(options_, reader_.Layout());
        if (!note.empty())
            std::fprintf(messages_, "%s: note: %s\n", program_, note.c_str());
        if (GivesShearForces(reader_.Layout(),
                             options_.checks ? *options_.checks : BuiltInChecks()) &&
            !detailed)
            std::fprintf(messages_, "%s: %s\n", program_, kStirrupsNeedDetail.data());
        return true;
    }

    // A table with names and locations answers the rows of a beam together
    // where its detail is shown: JSON, --detail for a person, or a table
    // with --detail (a row's cells wait with its beam, its result columns
    // from the beam's design).
    bool GroupsBeams() {
        const OutputFormat format = Format();
        if (format == OutputFormat::Csv) {
            OpenTable();
            if (headerPending_) {
                table_->Header(header_);
                headerPending_ = false;
            }
            return table_->GroupsBeams();
        }
        return reader_.HasHeader() && reader_.Layout().nameColumn >= 0 &&
               reader_.Layout().locationColumn >= 0 && target_.workbook.empty() &&
               (format == OutputFormat::Json || (format == OutputFormat::Plain && options_.detail));
    }

    EvaluationOptions Evaluation(const InputRecord &record) const {
        if (table_) {
            EvaluationOptions evaluation =
                EvaluationFor(options_, options_.detail, reader_.Conversions(), &record);
            evaluation.resultWarnings = true; // the status says when a result is no answer
            return evaluation;
        }
        return EvaluationFor(options_, WantsDetail(options_), reader_.Conversions(), &record);
    }

    CalcAnswer Begin(const InputRecord &record, SectionResult *result) {
        CalcAnswer answer = Fresh(record.line);
        if (table_) {
            if (!result)
                std::fprintf(messages_, "%s\n", ValidUtf8(record.error).c_str());
            table_->Begin(record, answer.cells);
            table_->Complete(answer.cells, &record, result);
        } else if (!result) {
            if (Format() == OutputFormat::Json)
                WriteJsonError(answer.text, record.error,
                               SectionSource{record.line, record.id, record.hasId});
            else
                answer.text = ValidUtf8(record.error);
        } else {
            AppendAnswer(answer.text, *result, SectionSource{record.line, record.id, record.hasId},
                         options_, Scratch(0));
        }
        return answer;
    }

    CalcAnswer BeginLater(const InputRecord &record) {
        CalcAnswer answer = Fresh(record.line);
        if (table_)
            table_->Begin(record, answer.cells);
        return answer;
    }

    void Row(CalcAnswer &answer, const BeamRow &row, std::size_t thread) {
        if (table_)
            table_->Complete(answer.cells, nullptr, &row.result);
        else
            AppendAnswer(answer.text, row.result, SectionSource{row.line, row.id, true}, options_,
                         Scratch(thread));
    }

    void Beam(CalcAnswer &answer, const BeamResult &beam, std::size_t thread) {
        // A beam has no row of its own in a table.
        if (table_)
            return;
        if (Format() == OutputFormat::Json)
            WriteBeamJson(answer.text, beam, Scratch(thread));
        else
            WriteBeamDetailText(answer.text, beam, language_);
    }

    // Texts are made on several threads; a table's cells are written as
    // they come, on one.
    std::size_t Threads() {
        // A line typed or piped in is answered before the next comes; the
        // one section of a program's arguments needs no helpers; nor do
        // plain answers unless asked for (a section's is a fraction of a
        // microsecond of work: handing it to another thread costs more).
        const bool plain = !WantsDetail(options_) && options_.threads == 0;
        threads_ = table_ || !WholeAtHand(in_) || in_.givenFields || plain
                       ? 1
                       : ThreadsFor(options_.threads);
        if (Format() == OutputFormat::Json)
            json_.resize(threads_);
        return threads_;
    }

    bool Give(CalcAnswer &answer) {
        bool written = true;
        if (!table_)
            written = Emit(answer.text);
        else if (!answer.cells.empty())
            table_->Write(answer.line, answer.cells);
        // On one thread an answer or two wait at a time; on several, as
        // many as the run lets wait.
        if (spares_.size() < (threads_ > 1 ? 2048 : 4))
            spares_.push_back(std::move(answer));
        return written;
    }

    SectionSink<CalcAnswer> Sink() {
        SectionSink<CalcAnswer> sink;
        sink.header = [this](const InputRecord &record, const SectionReader &) {
            return Header(record);
        };
        sink.groupsBeams = [this](const SectionReader &) { return GroupsBeams(); };
        sink.evaluation = [this](const InputRecord &record, const SectionReader &) {
            return Evaluation(record);
        };
        sink.begin = [this](const InputRecord &record, const SectionReader &,
                            SectionResult *result) { return Begin(record, result); };
        sink.beginLater = [this](const InputRecord &record, const SectionReader &) {
            return BeginLater(record);
        };
        sink.row = [this](CalcAnswer &answer, const BeamRow &row, std::size_t thread) {
            Row(answer, row, thread);
        };
        sink.beam = [this](CalcAnswer &answer, const BeamResult &beam, const BeamRows &,
                           std::size_t thread) { Beam(answer, beam, thread); };
        sink.threads = [this] { return Threads(); };
        sink.blank = [this] { return Fresh(0); };
        sink.answer = [this](CalcAnswer &answer, const HeldSection &held,
                             const SectionResult &result, std::size_t thread) {
            AppendAnswer(answer.text, result, SectionSource{held.Line(), held.Id(), held.HasId()},
                         options_, Scratch(thread));
        };
        sink.give = [this](CalcAnswer &answer) { return Give(answer); };
        sink.handled = [this] {
            return !(table_ && target_.workbook.empty() &&
                     WriteFailed(target_.out, target_, messages_, program_));
        };
        return sink;
    }

    // The exit status, once the last block is written or not.
    int Ended(const RunSummary &run) {
        if (run.end == RunSummary::InputUnusable) {
            std::fprintf(messages_, "%s: %s\n", program_, Visible(run.error).c_str());
            return 2;
        }
        if (run.end == RunSummary::Stopped)
            return kOutputNotWritten;
        if (target_.workbook.empty() && target_.out && std::fflush(target_.out) != 0 &&
            WriteFailed(target_.out, target_, messages_, program_))
            return kOutputNotWritten;
        if (tableOutput_) {
            std::string error;
            if (!tableOutput_->Close(error)) {
                std::fprintf(messages_, "%s: %s\n", program_, Visible(error).c_str());
                return kOutputNotWritten;
            }
        }
        if (run.sections == 0) {
            std::fprintf(messages_, "%s: no sections in the input\n", program_);
            return 2;
        }
        return run.malformed ? 1 : 0;
    }

    InputSource &in_;
    const OutputTarget &target_;
    std::FILE *messages_;
    const RunOptions &options_;
    const char *program_;
    SectionReader reader_;
    const Language language_;
    std::unique_ptr<TableOutput> tableOutput_;
    std::unique_ptr<TableWriter> table_;
    InputRecord header_;
    bool headerPending_ = false;
    bool firstBlock_ = true;
    // What writing JSON keeps from one record to the next, each thread's.
    std::vector<JsonScratch> json_;
    std::size_t threads_ = 1;
    // Answers' room, taken back after they are written: each answer would
    // otherwise fill new storage (and on several threads, storage made on
    // one thread would be given back on another).
    std::vector<CalcAnswer> spares_;
};

} // namespace

int ProcessInput(InputSource &in, const OutputTarget &target, std::FILE *messages,
                 const RunOptions &options, const char *program) {
    return CalcRun(in, target, messages, options, program).Run();
}

int ProcessInput(std::FILE *in, std::FILE *out, std::FILE *messages, const RunOptions &options) {
    InputSource source;
    source.file = in;
    source.name = "standard input";
    std::string error;
    if (!SniffInput(source, error)) {
        std::fprintf(messages, "kesit-calc: %s\n", Visible(error).c_str());
        return 2;
    }
    OutputTarget target;
    target.out = out;
    return ProcessInput(source, target, messages, options);
}

} // namespace kesit
