// Arbitrary bytes as an Excel workbook: the reader gives rows or an error,
// never a crash or a hang, and a row it gives holds no more text than a row
// may; and the whole input path, from a file as kesit-calc reads one, to
// JSON answers with a line a JSON parser reads for every section, or one
// refusal. Neither holds 64 MB at once (heap_cap.h; scripts/fuzz.sh caps
// each allocation and the resident set besides): the answers are checked
// line by line as they are written, not kept.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "fuzz/heap_cap.h"
#include "input/input_file.h"
#include "input/workbook.h"
#include "present/section_stream.h"

namespace {

// A stream that parses each line written to it as a JSON answer, holding
// only the line being written.
struct JsonLines {
    std::string line;

    static ssize_t Write(void *cookie, const char *data, std::size_t size) {
        auto *self = static_cast<JsonLines *>(cookie);
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] != '\n') {
                self->line.push_back(data[i]);
                continue;
            }
            // A section's answer has its status; a beam's, after its rows,
            // its name.
            const nlohmann::json record = nlohmann::json::parse(self->line);
            const auto text = [&](const char *key) {
                return record.is_object() && record.contains(key) && record[key].is_string();
            };
            if (!text("status") && !text("beam"))
                std::abort();
            self->line.clear();
        }
        return static_cast<ssize_t>(size);
    }
};

// The reader alone: rows within the limits and numbered as a worksheet
// numbers them, numbers finite, refusals with a reason.
void CheckRows(const std::uint8_t *data, std::size_t size) {
    kesit::WorkbookReader reader;
    std::string error;
    if (reader.Open(std::string(reinterpret_cast<const char *>(data), size), error)) {
        std::vector<kesit::Cell> row;
        std::uint64_t number = 0;
        while (reader.Next(row, number)) {
            if (number == 0 || number > 1048576)
                std::abort(); // a row a worksheet has, or the sheet is refused
            if (!reader.Refusal().empty()) {
                if (!row.empty())
                    std::abort(); // a refused row comes without its cells
                continue;
            }
            if (row.empty() || row.size() > 16384)
                std::abort(); // rows with no cell are not given; columns end at XFD
            std::size_t text = 0;
            for (const kesit::Cell &cell : row) {
                if (cell.kind == kesit::CellKind::Number &&
                    (cell.text.empty() || !std::isfinite(cell.number)))
                    std::abort(); // a number is its text, and no NaN or infinity
                std::size_t characters = 0;
                for (char ch : cell.text)
                    characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
                if (characters > kesit::kMaxCellCharacters)
                    std::abort();
                text += cell.text.size();
            }
            if (text > kesit::kMaxRowTextBytes)
                std::abort();
        }
    } else if (error.empty()) {
        std::abort(); // a refusal says why
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const kesit_fuzz::HeapCap cap;
    CheckRows(data, size);

    // The same bytes through kesit-calc's path, in JSON, from a file (in
    // memory) as a named file is read.
    kesit::InputSource source;
    source.name = "input";
    const int descriptor = memfd_create("workbook", 0);
    if (descriptor < 0 || write(descriptor, data, size) != static_cast<ssize_t>(size) ||
        lseek(descriptor, 0, SEEK_SET) != 0 || !(source.file = fdopen(descriptor, "rb")))
        std::abort();
    source.ownsFile = true;
    std::string error;
    if (!kesit::SniffInput(source, error))
        return 0;
    JsonLines lines;
    std::FILE *out = fopencookie(&lines, "w", {nullptr, &JsonLines::Write, nullptr, nullptr});
    std::FILE *messages = std::fopen("/dev/null", "w");
    if (!out || !messages)
        std::abort();
    kesit::RunOptions options;
    options.format = kesit::OutputFormat::Json;
    kesit::OutputTarget target;
    target.out = out;
    const int status = kesit::ProcessInput(source, target, messages, options);
    std::fclose(out);
    std::fclose(messages);
    if (status < 0 || status > 2)
        std::abort();
    if (!lines.line.empty())
        std::abort(); // every line ends with a newline
    return 0;
}
