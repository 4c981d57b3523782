#pragma once

// A table read and its rows evaluated as kesit-calc evaluates them, for the
// tests that look at each row's result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_file.h"
#include "input/section_reader.h"
#include "run/section_result.h"

namespace kesit::testing {

struct TableRow {
    RecordKind kind;
    std::string error;
    SectionResult result;
};

inline std::vector<TableRow> EvaluateTable(std::string bytes, const ReaderOptions &reading,
                                           const RunOptions &run, bool detail) {
    InputSource source;
    std::string error;
    EXPECT_TRUE(InputFromBytes(std::move(bytes), source, error)) << error;
    SectionReader reader(source, reading);
    std::vector<TableRow> rows;
    InputRecord record;
    while (reader.Next(record)) {
        TableRow row{record.kind, record.error, {}};
        if (record.kind == RecordKind::Section)
            row.result =
                EvaluateRecord(record, EvaluationFor(run, detail, reader.Conversions(), &record));
        rows.push_back(row);
    }
    return rows;
}

} // namespace kesit::testing
