// Arbitrary bytes as an Excel workbook: the reader gives rows or an error,
// never a crash or a hang, and a row it gives holds no more text than a row
// may (scripts/fuzz.sh caps every allocation and the memory besides); and
// the whole input path, from a file as kesit-calc reads one, to JSON
// answers with a line a JSON parser reads for every section, or one
// refusal.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "input/input_file.h"
#include "input/workbook.h"
#include "present/section_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);

    kesit::WorkbookReader reader;
    std::string error;
    if (reader.Open(bytes, error)) {
        std::vector<kesit::Cell> row;
        std::uint64_t number = 0, previous = 0;
        while (reader.Next(row, number)) {
            if (!reader.Refusal().empty()) {
                if (!row.empty())
                    std::abort(); // a refused row comes without its cells
                continue;
            }
            if (row.empty() || row.size() > 16384)
                std::abort(); // rows with no cell are not given; columns end at XFD
            std::size_t text = 0;
            for (const kesit::Cell &cell : row) {
                if (cell.kind == kesit::CellKind::Number && cell.text.empty())
                    std::abort();
                std::size_t characters = 0;
                for (char ch : cell.text)
                    characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
                if (characters > kesit::kMaxCellCharacters)
                    std::abort();
                text += cell.text.size();
            }
            if (text > kesit::kMaxRowTextBytes)
                std::abort();
            previous = number;
        }
        (void)previous;
    } else if (error.empty()) {
        std::abort(); // a refusal says why
    }

    // The same bytes through kesit-calc's path, in JSON, from a file (in
    // memory) as a named file is read.
    kesit::InputSource source;
    source.name = "input";
    const int descriptor = memfd_create("workbook", 0);
    if (descriptor < 0 || write(descriptor, data, size) != static_cast<ssize_t>(size) ||
        lseek(descriptor, 0, SEEK_SET) != 0 || !(source.file = fdopen(descriptor, "rb")))
        std::abort();
    source.ownsFile = true;
    if (!kesit::SniffInput(source, error))
        return 0;
    char *buffer = nullptr;
    std::size_t length = 0;
    std::FILE *out = open_memstream(&buffer, &length);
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
    const std::string output(buffer, length);
    std::free(buffer);
    if (status < 0 || status > 2)
        std::abort();
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            std::abort(); // every line ends with a newline
        const nlohmann::json record = nlohmann::json::parse(output.substr(start, end - start));
        if (!record.is_object() || !record["status"].is_string())
            std::abort();
        start = end + 1;
    }
    return 0;
}
