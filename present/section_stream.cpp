#include "present/section_stream.h"

#include <cstdio>

#include "input/csv_line.h"
#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

// The table's columns with --detail, after the four of every answer.
constexpr int kDetailColumns = 7;

bool WantsDetail(const RunOptions &options) {
    return options.detail || options.format == OutputFormat::Json;
}

// The input's table with the results appended, as RFC 4180 has it, in the
// input's delimiter and line ending.
class TableWriter {
  public:
    TableWriter(std::FILE *out, const RunOptions &options, const SectionReader &reader)
        : out_(out), options_(options), reader_(reader) {}

    void Header(const std::vector<std::string> &fields) {
        StartFile();
        line_.clear();
        for (std::size_t i = 0; i < fields.size(); ++i)
            Field(fields[i], i);
        for (const char *column : {"Ast (cm2)", "Asb (cm2)", "status", "message"})
            Field(column);
        if (options_.detail)
            for (const char *column : {"bottom (cm2)", "top (cm2)", "bottom bars", "top bars",
                                       "utilisation", "check", "warnings"})
                Field(column);
        Finish();
    }

    void Row(const InputRecord &record, const SectionResult *result) {
        if (!headerWritten_) {
            // A table forced on lines without a header gets one.
            std::vector<std::string> names;
            for (const FieldDescription &field : kFields)
                names.emplace_back(field.name);
            Header(names);
        }
        line_.clear();
        // The row's own fields, as many as the header has (a malformed row
        // is padded or cut, so that the results stay under their heads).
        const std::size_t width = reader_.ColumnCount();
        for (std::size_t i = 0; i < width; ++i)
            Field(i < record.fields.size() ? std::string_view(record.fields[i]) : "", i);
        if (!result) {
            Field("");
            Field("");
            Field("error");
            Field(record.error);
            if (options_.detail)
                for (int i = 0; i < kDetailColumns; ++i)
                    Field("");
            Finish();
            return;
        }
        const bool results = result->status == SectionStatus::Results;
        if (results && mark_ == 0)
            mark_ = options_.decimalMark ? options_.decimalMark : MarkOf(record);
        Field(results ? Number(result->Ast) : "");
        Field(results ? Number(result->Asb) : "");
        Field(StatusName(result->status));
        Field(Message(*result));
        if (options_.detail) {
            const Detail &d = result->detail;
            const bool faces = results && d.hasFaces;
            Field(faces ? Number(d.bottom.provide) : "");
            Field(faces ? Number(d.top.provide) : "");
            Field(faces ? Bars(d.bottom) : "");
            Field(faces ? Bars(d.top) : "");
            // The largest M/Mr, and what the checks of all passes fail.
            double utilisation = 0;
            const bool checked = faces && LargestUtilisation(d, utilisation);
            std::string failed;
            for (int i = 0; faces && i < d.checkCount; ++i) {
                const std::string limits = FailedLimits(d.checks[static_cast<std::size_t>(i)], " ");
                if (!limits.empty())
                    failed += (failed.empty() ? "" : " ") + limits;
            }
            Field(checked ? Number(utilisation) : "");
            Field(faces && d.checkCount > 0 ? (failed.empty() ? "ok" : failed) : "");
            std::string codes;
            for (WarningCode code : result->warnings.List())
                codes += (codes.empty() ? "" : " ") + std::string(WarningCodeName(code));
            Field(codes);
        }
        Finish();
    }

  private:
    void StartFile() {
        headerWritten_ = true;
        // Lines end as the input's first row did (CRLF from Windows).
        newline_ = reader_.CarriageReturns() ? "\r\n" : "\n";
        // Written back, so that a spreadsheet opens the file as UTF-8 again.
        if (reader_.ByteOrderMark())
            std::fputs("\xEF\xBB\xBF", out_);
    }

    void Field(std::string_view text, std::size_t index = 1) {
        if (index > 0 || !line_.empty())
            line_ += reader_.Delimiter();
        AppendCsvField(line_, text, reader_.Delimiter());
    }

    void Finish() {
        line_ += newline_;
        std::fwrite(line_.data(), 1, line_.size(), out_);
    }

    // Two decimals as the window shows them, in the table's decimal mark.
    std::string Number(double value) const {
        std::string text = ResultText(value);
        if (mark_ == ',')
            for (char &ch : text)
                if (ch == '.')
                    ch = ',';
        return text;
    }

    // "6Ø22", or "6Ø22 (4+2)" in two layers.
    static std::string Bars(const Face &face) {
        if (!face.hasBars)
            return "";
        return face.bars.Layers() > 1 ? BarsName(face.bars) + " " + LayersText(face.bars)
                                      : BarsName(face.bars);
    }

    // The decimal mark of the input's numbers: a comma when the first row
    // with results writes its numbers with decimal commas, a period when
    // with periods. Without either (whole numbers), a comma for files
    // separated by ';' (what a spreadsheet with decimal commas writes),
    // else a period.
    char MarkOf(const InputRecord &record) const {
        bool period = false;
        for (std::string_view value : record.values) {
            if (value.find(',') != std::string_view::npos)
                return ',';
            period = period || value.find('.') != std::string_view::npos;
        }
        if (period)
            return '.';
        return reader_.Delimiter() == ';' ? ',' : '.';
    }

    std::FILE *out_;
    const RunOptions &options_;
    const SectionReader &reader_;
    const char *newline_ = "\n";
    std::string line_;
    bool headerWritten_ = false;
    char mark_ = 0;
};

} // namespace

std::string CalculateSection(const std::string_view (&fields)[kFieldCount]) {
    std::string text;
    WritePlain(text, EvaluateSection(fields, {}));
    return text;
}

std::string AnswerFields(const std::string_view (&fields)[kFieldCount], const SectionSource &source,
                         const RunOptions &options, const FieldConversions *conversions,
                         const Location *location) {
    std::string text;
    AppendAnswer(text, fields, source, options, conversions, location);
    return text;
}

void AppendAnswer(std::string &out, const std::string_view (&fields)[kFieldCount],
                  const SectionSource &source, const RunOptions &options,
                  const FieldConversions *conversions, const Location *location) {
    EvaluationOptions evaluation =
        EvaluationFor(options, WantsDetail(options), conversions, nullptr);
    if (location)
        evaluation.location = *location;
    const SectionResult result = EvaluateSection(fields, evaluation);
    if (options.format == OutputFormat::Json)
        WriteJson(out, result, source);
    else if (options.detail)
        WriteDetailText(out, result, source);
    else
        WritePlain(out, result);
}

LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber,
                           const RunOptions &options) {
    // A line on its own is always a section line, never a header.
    ReaderOptions readerOptions;
    readerOptions.delimiter = options.delimiter;
    readerOptions.noHeader = true;
    SectionReader reader(nullptr, readerOptions);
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

int ProcessInput(std::FILE *in, std::FILE *out, std::FILE *messages, const RunOptions &options) {
    ReaderOptions readerOptions;
    readerOptions.delimiter = options.delimiter;
    readerOptions.keepFields = options.format == OutputFormat::Csv;
    SectionReader reader(in, readerOptions);
    TableWriter table(out, options, reader);
    InputRecord record;
    std::string text;
    bool malformed = false;
    bool firstBlock = true;
    while (reader.Next(record)) {
        if (record.kind == RecordKind::HeaderError) {
            std::fprintf(messages, "kesit-calc: %s\n", record.error.c_str());
            return 2;
        }
        OutputFormat format = options.format;
        if (format == OutputFormat::Automatic)
            format = reader.HasHeader() ? OutputFormat::Csv : OutputFormat::Plain;
        if (record.kind == RecordKind::Header) {
            if (format == OutputFormat::Csv)
                table.Header(record.fields);
            continue;
        }
        const SectionSource source{record.line, record.id, record.hasId};
        if (format == OutputFormat::Csv) {
            if (record.kind == RecordKind::Malformed) {
                malformed = true;
                std::fprintf(messages, "%s\n", record.error.c_str());
                table.Row(record, nullptr);
                continue;
            }
            const SectionResult result =
                EvaluateSection(record.values, EvaluationFor(options, options.detail,
                                                             reader.Conversions(), &record));
            table.Row(record, &result);
            continue;
        }
        text.clear();
        if (record.kind == RecordKind::Malformed) {
            malformed = true;
            if (format == OutputFormat::Json)
                WriteJsonError(text, record.error, source);
            else
                text = record.error;
        } else {
            AppendAnswer(text, record.values, source, options, reader.Conversions(),
                         record.hasLocation ? &record.location : nullptr);
        }
        // Blocks for a person are set apart by a blank line.
        if (options.detail && format == OutputFormat::Plain && !firstBlock)
            std::fputc('\n', out);
        firstBlock = false;
        std::fwrite(text.data(), 1, text.size(), out);
        if (text.empty() || text.back() != '\n')
            std::fputc('\n', out);
    }
    return malformed ? 1 : 0;
}

} // namespace kesit
