/*
 * Splits a delimited record into unquoted fields and quotes a field for writing so that the
 * splitter gets the same text back. The two share no state, so both need the same delimiter.
 */
#include "input/csv_line.h"

namespace kesit {

SplitStatus SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string> &fields) {
    std::size_t count = 0;
    std::size_t i = 0;
    // Reuses strings left from an earlier call; emplace_back may move them all, so a reference
    // holds only until the next call.
    const auto next = [&]() -> std::string & {
        if (count == fields.size())
            fields.emplace_back();
        std::string &field = fields[count++];
        field.clear();
        return field;
    };
    while (true) {
        std::string &field = next();
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the closing quote; "" is one quote.
            ++i;
            while (true) {
                const std::size_t quote = line.find('"', i);
                if (quote == std::string_view::npos) {
                    field.append(line.substr(i));
                    fields.resize(count);
                    return SplitStatus::OpenQuote;
                }
                field.append(line.substr(i, quote - i));
                i = quote + 1;
                if (i < line.size() && line[i] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                break;
            }
            // Anything between the closing quote and the delimiter is kept,
            // as spreadsheets do with `"a"b`.
            const std::size_t end = line.find(delimiter, i);
            field.append(line.substr(i, end - i));
            i = end;
        } else {
            // Without a further delimiter `end` is npos, and substr clips the oversized count to
            // the rest of the line.
            const std::size_t end = line.find(delimiter, i);
            field.append(line.substr(i, end - i));
            i = end;
        }
        // A trailing delimiter leaves i at line.size(), not npos, so "a;" split at ';' yields "a"
        // and an empty field.
        if (i == std::string_view::npos)
            break;
        ++i; // past the delimiter
    }
    // Drops fields left from a longer earlier record.
    fields.resize(count);
    return SplitStatus::Ok;
}

void AppendCsvField(std::string &out, std::string_view field, char delimiter) {
    bool plain = true;
    for (char ch : field)
        plain = plain && ch != delimiter && ch != '"' && ch != '\r' && ch != '\n';
    if (plain) {
        out.append(field);
        return;
    }
    // For example, a"b is written as "a""b".
    out += '"';
    for (char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

} // namespace kesit
