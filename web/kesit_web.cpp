// The web page's calculation: kesit-calc's run with its input and output in
// memory, and the window's OK press. The page calls these through the
// module's exported functions; texts go in and out as UTF-8.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "options/options.h"
#include "present/numbers.h"
#include "present/section_geometry.h"
#include "present/section_output.h"
#include "present/section_svg.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace {

std::string output;   // what the last run wrote to standard output
std::string messages; // ... and to standard error
std::string drawing;  // the last OK press's section as an SVG picture

// Everything written to a stream opened here, kept when it is closed.
struct Capture {
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *file = open_memstream(&buffer, &size);
    std::string Close() {
        std::fclose(file);
        std::string text(buffer, size);
        std::free(buffer);
        return text;
    }
};

std::vector<std::string> Lines(const char *text) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

extern "C" {

// Runs kesit-calc with `arguments` (one a line, the program's name left
// out) on `length` bytes of standard input; returns its exit status.
EMSCRIPTEN_KEEPALIVE int kesit_run(const char *input, int length, const char *arguments) {
    const std::string in(input, static_cast<std::size_t>(length));
    std::vector<std::string> words = Lines(arguments);
    words.insert(words.begin(), "kesit-calc");
    const std::vector<std::string_view> argv(words.begin(), words.end());
    Capture out, err;
    kesit::CommandStreams streams;
    streams.inBytes = &in;
    streams.out = out.file;
    streams.messages = err.file;
    const int status = kesit::RunKesitCalc(argv, streams);
    output = out.Close();
    messages = err.Close();
    return status;
}

EMSCRIPTEN_KEEPALIVE const char *kesit_output() { return output.data(); }
EMSCRIPTEN_KEEPALIVE int kesit_output_length() { return static_cast<int>(output.size()); }
EMSCRIPTEN_KEEPALIVE const char *kesit_messages() { return messages.c_str(); }

// The window's OK press on the eleven field texts (one a line, as the
// fields hold them), at a span or a support ("support"; anything else is a
// span), with the shear forces "Vg,Vq,Ve,Vw[,Vcap]" when the text is not
// empty: 0 results, 1 data error, 2 fault, 3 shear forces that cannot be
// read (then the reason is in kesit_output()). The result fields' texts and
// the box's message then in kesit_output() as lines: Ast, Asb, the
// message; the detail in Turkish in kesit_messages(); the section drawn in
// kesit_drawing().
EMSCRIPTEN_KEEPALIVE int kesit_window(const char *fieldTexts, const char *location,
                                      const char *shearText) {
    std::vector<std::string> texts = Lines(fieldTexts);
    texts.resize(kesit::kFieldCount);
    std::string_view fields[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
        fields[i] = texts[i];
    output.clear();
    messages.clear();
    drawing.clear();
    kesit::ShearInput shear;
    const bool hasShear = *shearText != '\0';
    std::string problem;
    if (hasShear && !kesit::ParseShear(shearText, shear, problem)) {
        output = problem;
        return 3;
    }
    const kesit::DetailOptions detail;
    kesit::EvaluationOptions evaluation;
    evaluation.reading = kesit::FieldReading::Held;
    evaluation.detail = &detail;
    evaluation.location =
        std::string_view(location) == "support" ? kesit::Location::Support : kesit::Location::Span;
    evaluation.hasShear = hasShear;
    evaluation.shear = shear;
    const kesit::SectionResult result = kesit::EvaluateSection(fields, evaluation);
    const bool results = result.status == kesit::SectionStatus::Results;
    if (results)
        output = kesit::ResultField(result.Ast) + "\n" + kesit::ResultField(result.Asb) + "\n";
    else
        output = "\n\n" + kesit::Message(result);
    kesit::WriteDetailSummary(messages, result, kesit::Language::Turkish);
    // Drawn as the calculation sheet draws it.
    drawing = kesit::SectionSvg(
        kesit::MakeSectionGeometry(result.inputs, results ? &result.detail : nullptr,
                                   kesit::Language::Turkish,
                                   results && result.hasShear ? &result.shear : nullptr),
        kesit::Language::Turkish);
    switch (result.status) {
    case kesit::SectionStatus::Results:
        return 0;
    case kesit::SectionStatus::DataError:
        return 1;
    case kesit::SectionStatus::Fault:
        break;
    }
    return 2;
}

EMSCRIPTEN_KEEPALIVE const char *kesit_drawing() { return drawing.c_str(); }

} // extern "C"
