// Arbitrary bytes as an Excel workbook: the reader gives rows or an error,
// never a crash or a hang; and the whole input path to JSON answers with a
// line a JSON parser reads for every section, or one refusal.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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
            if (row.empty() || row.size() > 16384)
                std::abort(); // rows with no cell are not given; columns end at XFD
            for (const kesit::Cell &cell : row)
                if (cell.kind == kesit::CellKind::Number && cell.text.empty())
                    std::abort();
            previous = number;
        }
        (void)previous;
    } else if (error.empty()) {
        std::abort(); // a refusal says why
    }

    // The same bytes through kesit-calc's path, in JSON.
    kesit::InputSource source;
    if (!kesit::InputFromBytes(bytes, source, error))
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
