/*
 * Turns lines of text into answers, one section at a time. ProcessLines reads a stream line by
 * line and passes each line to HandleInputLine, which skips it, refuses it or splits it into
 * fields for AnswerFields; that evaluates the section and writes it in the chosen format. A
 * malformed line does not stop the run, it only makes the final status 1.
 */
#include "section_line.h"

#include <cstdio>

namespace kesit {

std::string AnswerFields(const std::string_view (&fields)[kFieldCount], std::uint64_t lineNumber,
                         const OutputOptions &options) {
    // JSON carries the detail whether or not it was asked for. Without detail a null goes to
    // EvaluateSection in place of the bar options.
    const bool detail = options.detail || options.format == OutputFormat::Json;
    const SectionResult result = EvaluateSection(fields, nullptr, detail ? &options.bars : nullptr);
    std::string text;
    const SectionSource source{lineNumber, {}, false};
    if (options.format == OutputFormat::Json)
        WriteJson(text, result, source);
    else if (options.detail)
        WriteDetailText(text, result, source);
    else
        WritePlain(text, result);
    return text;
}

std::string CalculateSection(const std::string_view (&fields)[kFieldCount]) {
    std::string text;
    WritePlain(text, EvaluateSection(fields, nullptr, nullptr));
    return text;
}

LineResult HandleInputLine(std::string_view line, std::uint64_t lineNumber,
                           const OutputOptions &options) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Builds the same message for both formats; for JSON it is wrapped as an error object, so the
    // output stays JSON throughout.
    const auto malformed = [&](const std::string &what) {
        const std::string message = "error: line " + std::to_string(lineNumber) + ": " + what;
        if (options.format != OutputFormat::Json)
            return LineResult{LineStatus::Malformed, message};
        LineResult result{LineStatus::Malformed, {}};
        WriteJsonError(result.text, message, SectionSource{lineNumber, {}, false});
        return result;
    };
    if (line.size() > kMaxLineBytes)
        return malformed("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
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
        // Fields past the eleventh are counted but not stored, which keeps the array in bounds
        // while the message gives the true count. Eleven values with a semicolon after the last
        // make twelve fields, the last one empty, and are refused. On the last field `end` is npos
        // and substr stops at the end of the line.
        if (count < kFieldCount)
            fields[count] = line.substr(start, end - start);
        ++count;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (count != kFieldCount)
        return malformed("expected " + std::to_string(kFieldCount) +
                         " fields separated by ';', found " + std::to_string(count));
    return {LineStatus::Answered, AnswerFields(fields, lineNumber, options)};
}

int ProcessLines(std::FILE *in, std::FILE *out, const OutputOptions &options) {
    std::string line;
    std::uint64_t lineNumber = 0;
    bool malformed = false;
    bool more = true;
    bool firstBlock = true;
    while (more) {
        // Read one line, keeping at most one byte beyond the limit: a longer
        // line is refused anyway, and memory stays flat.
        line.clear();
        int ch;
        // The test lets the buffer reach 65537 bytes, one over the limit of 65536, which is enough
        // for HandleInputLine to refuse the line. The rest is still read and dropped, so the next
        // line starts where it should.
        while ((ch = getc_unlocked(in)) != EOF && ch != '\n')
            if (line.size() <= kMaxLineBytes)
                line.push_back(static_cast<char>(ch));
        more = ch != EOF;
        // A last line without a newline is still handled, while the end of input right after a
        // newline adds no empty line.
        if (!more && line.empty())
            break;
        // Spreadsheets saving "CSV UTF-8" start the file with a byte-order
        // mark; it is no part of the first field.
        if (lineNumber == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        // The number rises for skipped lines too, so an error names the line's position in the
        // input itself.
        const LineResult result = HandleInputLine(line, ++lineNumber, options);
        if (result.status == LineStatus::Skipped)
            continue;
        malformed = malformed || result.status == LineStatus::Malformed;
        // Blocks for a person are set apart by a blank line.
        if (options.detail && options.format == OutputFormat::Plain && !firstBlock)
            std::fputc('\n', out);
        // Set only after something is written, so skipped lines at the start cause no leading
        // blank line.
        firstBlock = false;
        std::fwrite(result.text.data(), 1, result.text.size(), out);
        if (result.text.empty() || result.text.back() != '\n')
            std::fputc('\n', out);
    }
    return malformed ? 1 : 0;
}

} // namespace kesit
