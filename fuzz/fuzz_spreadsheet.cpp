// Arbitrary bytes as a whole input to kesit-calc (header or not, quotes,
// units, byte-order marks, lines above the header): it ends with status 0,
// 1 or 2, writes nothing when it refuses the header (but the rows answered
// before a second header it refuses part-way), writes a table whose
// every record from the header on has at least the header's number of
// fields, every quote closed, and in the JSON mode lines a JSON parser reads.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/code_page.h"
#include "fuzz/heap_cap.h"
#include "input/column_header.h"
#include "input/csv_line.h"
#include "present/section_stream.h"

namespace {

// Runs the input through ProcessInput; returns the status and the output.
// `said`, where given, gets the messages.
int Run(const std::uint8_t *data, std::size_t size, const kesit::RunOptions &options,
        std::string &output, std::string *said = nullptr) {
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    char *buffer = nullptr;
    std::size_t length = 0;
    std::FILE *out = open_memstream(&buffer, &length);
    char *messageBuffer = nullptr;
    std::size_t messageLength = 0;
    std::FILE *messages = open_memstream(&messageBuffer, &messageLength);
    if (!in || !out || !messages)
        std::abort();
    const int status = kesit::ProcessInput(in, out, messages, options);
    std::fclose(in);
    std::fclose(out);
    std::fclose(messages);
    output.assign(buffer, length);
    std::free(buffer);
    if (said)
        said->assign(messageBuffer, messageLength);
    std::free(messageBuffer);
    return status;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            std::abort(); // every line ends with a newline
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0; // fmemopen refuses an empty buffer
    // Under 64 MB at once, the outputs (a few times the input) included.
    const kesit_fuzz::HeapCap cap;

    kesit::RunOptions table;
    table.format = kesit::OutputFormat::Csv;
    table.delimiter = ';';
    table.detail = size % 2 == 0;
    std::string output, said;
    int status = Run(data, size, table, output, &said);
    // Refused, nothing is written; but a second header with other heads,
    // met part-way, ends an input whose rows above it have been answered.
    const bool refusedPartWay =
        said.find(": a second header, not the same as line") != std::string::npos;
    if (status < 0 || status > 2 || (status == 2 && !output.empty() && !refusedPartWay))
        std::abort();
    std::string_view text = output;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    // Lines above the header (a title, a date) come back as they were;
    // from the header on, records (a quoted field may hold line breaks)
    // have at least the header's width: a row keeps every cell it had.
    std::vector<std::string> fields;
    std::size_t width = 0;
    std::string record;
    kesit::CsvQuoteScanner scanner(';');
    for (std::string_view line : Lines(text)) {
        if (width == 0) {
            const kesit::SplitStatus split = kesit::SplitCsvLine(line, ';', fields);
            // A comment above the header comes back too, whatever it names.
            const std::size_t first = line.find_first_not_of(" \t");
            const bool comment = first != std::string_view::npos && line[first] == '#';
            // A file that is not UTF-8 is read as Windows-1254, its header
            // too ("F\xC7d" is "FÇd", Fcd folded): the table comes back in
            // its own bytes.
            std::vector<std::string> decoded;
            for (const std::string &field : fields)
                decoded.push_back(kesit::Windows1254ToUtf8(field));
            if (comment || split != kesit::SplitStatus::Ok ||
                (kesit::FitAsHeader(fields) != kesit::HeaderFit::Header &&
                 kesit::FitAsHeader(decoded) != kesit::HeaderFit::Header))
                continue;
            width = fields.size();
            if (width < 4)
                std::abort();
            continue;
        }
        if (!record.empty() || scanner.InQuotes())
            record += '\n';
        record.append(line.data(), line.size());
        for (char ch : line)
            scanner.Feed(ch);
        if (scanner.InQuotes())
            continue;
        if (kesit::SplitCsvLine(record, ';', fields) != kesit::SplitStatus::Ok ||
            fields.size() < width)
            std::abort();
        record.clear();
        scanner.Reset();
    }
    if (!text.empty() && width == 0)
        std::abort(); // a table without its header
    if (scanner.InQuotes())
        std::abort(); // every quote written is closed

    kesit::RunOptions json;
    json.format = kesit::OutputFormat::Json;
    status = Run(data, size, json, output);
    if (status < 0 || status > 2)
        std::abort();
    for (std::string_view line : Lines(output)) {
        // A section's answer has its status; a beam's, after its rows, its
        // name.
        const nlohmann::json record = nlohmann::json::parse(line);
        const auto text = [&](const char *key) {
            return record.is_object() && record.contains(key) && record[key].is_string();
        };
        if (!text("status") && !text("beam"))
            std::abort();
    }
    return 0;
}
