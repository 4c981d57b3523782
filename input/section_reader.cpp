#include "input/section_reader.h"

#include "input/csv_line.h"

namespace kesit {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// A comment: the first character that is not a space or a tab is "#".
bool IsComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

} // namespace

std::string DelimiterName(char delimiter) {
    if (delimiter == '\t')
        return "tab";
    return std::string("'") + delimiter + "'";
}

std::size_t SplitPlainLine(std::string_view line, char delimiter,
                           std::string_view (&fields)[kFieldCount]) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(delimiter, start);
        if (count < kFieldCount)
            fields[count] = line.substr(start, end - start);
        ++count;
        if (end == std::string_view::npos)
            return count;
        start = end + 1;
    }
}

SectionReader::SectionReader(std::FILE *in, const ReaderOptions &options)
    : in_(in), forcedDelimiter_(options.delimiter), keepFields_(options.keepFields),
      delimiter_(options.delimiter ? options.delimiter : ';'), started_(options.noHeader) {}

bool SectionReader::ReadLine(std::string &line) {
    // At most one byte beyond the limit is kept: a longer line is refused
    // anyway, and memory stays flat.
    line.clear();
    int ch;
    while ((ch = getc_unlocked(in_)) != EOF && ch != '\n')
        if (line.size() <= kMaxLineBytes)
            line.push_back(static_cast<char>(ch));
    return ch != EOF || !line.empty();
}

bool SectionReader::Next(InputRecord &record) {
    while (ReadLine(line_)) {
        // Spreadsheets saving "CSV UTF-8" start the file with a byte-order
        // mark; it is no part of the first field.
        if (lineNumber_ == 0 && line_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line_.erase(0, 3);
            byteOrderMark_ = true;
        }
        if (Take(line_, ++lineNumber_, record))
            return true;
    }
    return false;
}

void SectionReader::Malformed(InputRecord &record, const std::string &what) const {
    record.kind = RecordKind::Malformed;
    record.error = "error: line " + std::to_string(record.line);
    if (record.hasId)
        record.error += " (" + std::string(record.id) + ")";
    record.error += ": " + what;
}

bool SectionReader::Take(std::string_view line, std::uint64_t number, InputRecord &record) {
    record.line = number;
    record.hasId = false;
    record.id = {};
    record.hasLocation = false;
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn)
        line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) {
        record.fields.clear();
        Malformed(record, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return true;
    }
    if (IsComment(line))
        return false;
    bool blank = true;
    for (char ch : line)
        blank = blank && (IsBlank(ch) || (hasHeader_ && ch == delimiter_));
    if (blank)
        return false;

    if (!started_) {
        started_ = true;
        carriageReturns_ = carriageReturn;
        char delimiter;
        if (LooksLikeHeader(line, forcedDelimiter_, delimiter)) {
            hasHeader_ = true;
            delimiter_ = delimiter;
            std::string error;
            if (!ReadHeader(line, delimiter, layout_, error)) {
                record.kind = RecordKind::HeaderError;
                record.error = "error: line " + std::to_string(number) + ": " + error;
                return true;
            }
            record.kind = RecordKind::Header;
            record.fields = layout_.fields;
            return true;
        }
    }

    if (!hasHeader_) {
        // Without a header: as kesit-calc has always read its lines.
        const std::size_t count = SplitPlainLine(line, delimiter_, record.values);
        if (count != kFieldCount) {
            record.fields.clear();
            Malformed(record, "expected " + std::to_string(kFieldCount) + " fields separated by " +
                                  DelimiterName(delimiter_) + ", found " + std::to_string(count));
            return true;
        }
        if (keepFields_) {
            record.fields.resize(kFieldCount);
            for (std::size_t i = 0; i < kFieldCount; ++i)
                record.fields[i].assign(record.values[i]);
            for (std::size_t i = 0; i < kFieldCount; ++i)
                record.values[i] = record.fields[i];
        } else {
            record.fields.clear();
        }
        record.kind = RecordKind::Section;
        return true;
    }

    const SplitStatus split = SplitCsvLine(line, delimiter_, record.fields);
    const std::size_t count = record.fields.size();
    if (layout_.nameColumn >= 0 && static_cast<std::size_t>(layout_.nameColumn) < count &&
        (split == SplitStatus::Ok || static_cast<std::size_t>(layout_.nameColumn) + 1 < count)) {
        record.hasId = true;
        record.id = record.fields[static_cast<std::size_t>(layout_.nameColumn)];
    }
    if (split == SplitStatus::OpenQuote) {
        Malformed(record, "line break inside a quoted field");
        return true;
    }
    if (count != layout_.fields.size()) {
        Malformed(record, "expected " + std::to_string(layout_.fields.size()) + " fields, found " +
                              std::to_string(count));
        return true;
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const int column = layout_.column[i];
        // A missing optional column reads as an empty field: 0.
        record.values[i] =
            column < 0 ? std::string_view("") : std::string_view(record.fields[column]);
    }
    if (layout_.locationColumn >= 0) {
        const std::string &cell = record.fields[static_cast<std::size_t>(layout_.locationColumn)];
        if (cell.find_first_not_of(" \t") != std::string::npos) {
            if (!ParseLocation(cell, record.location)) {
                Malformed(record,
                          "location: \"" + cell +
                              "\" is neither a span (\"a\u00E7\u0131kl\u0131k\", \"span\") nor "
                              "a support (\"mesnet\", \"support\")");
                return true;
            }
            record.hasLocation = true;
        }
    }
    record.kind = RecordKind::Section;
    return true;
}

} // namespace kesit
