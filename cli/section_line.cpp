#include "section_line.h"

#include <cstdio>

#include "design_state.h"
#include "field_text.h"

namespace kesit {

namespace {

std::string_view WithoutLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

std::string CalculateSection(const std::string_view (&fields)[kFieldCount]) {
    try {
        double values[kFieldCount];
        std::string field;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            field.assign(fields[i]);
            for (char &ch : field)
                if (ch == ',')
                    ch = '.';
            values[i] = ReadFieldValue(field);
        }
        const RunOutcome outcome =
            RunDesign(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                      values[7], values[8], values[9], values[10]);
        if (outcome == RunOutcome::DataError)
            return "Datada Hata Var";
        std::string answer(WithoutLeadingSpaces(FormatResult(State.Ast.value())));
        answer += ';';
        answer += WithoutLeadingSpaces(FormatResult(State.Asb.value()));
        return answer;
    } catch (const CalcFault &fault) {
        return std::string(fault.what()) + ".";
    }
}

LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::string where = "error: line " + std::to_string(lineNumber) + ": ";
    if (line.size() > kMaxLineBytes)
        return {LineStatus::Malformed,
                where + "line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
    // Blank, or a comment: its first character that is not a space or a
    // tab is "#".
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#')
        return {LineStatus::Skipped, {}};

    std::string_view fields[kFieldCount];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        if (count < kFieldCount)
            fields[count] = line.substr(start, end - start);
        ++count;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (count != kFieldCount)
        return {LineStatus::Malformed, where + "expected " + std::to_string(kFieldCount) +
                                           " fields separated by ';', found " +
                                           std::to_string(count)};
    return {LineStatus::Answered, CalculateSection(fields)};
}

int ProcessLines(std::FILE *in, std::FILE *out) {
    std::string line;
    std::uint64_t lineNumber = 0;
    bool malformed = false;
    bool more = true;
    while (more) {
        // Read one line, keeping at most one byte beyond the limit: a longer
        // line is refused anyway, and memory stays flat.
        line.clear();
        int ch;
        while ((ch = getc_unlocked(in)) != EOF && ch != '\n')
            if (line.size() <= kMaxLineBytes)
                line.push_back(static_cast<char>(ch));
        more = ch != EOF;
        if (!more && line.empty())
            break;
        // Spreadsheets saving "CSV UTF-8" start the file with a byte-order
        // mark; it is no part of the first field.
        if (lineNumber == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        const LineResult result = HandleInputLine(line, ++lineNumber);
        if (result.status == LineStatus::Skipped)
            continue;
        malformed = malformed || result.status == LineStatus::Malformed;
        std::fwrite(result.text.data(), 1, result.text.size(), out);
        std::fputc('\n', out);
    }
    return malformed ? 1 : 0;
}

} // namespace kesit
