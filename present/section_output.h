#pragma once

// How kesit-calc writes one answer: the plain "Ast;Asb" line, a JSON
// object (one per line), or a block for a person to read.

#include <cstdint>
#include <string>
#include <string_view>

#include "detailing/beam.h"
#include "present/json_writer.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace kesit {

// Where an answer came from: its line of input, and the beam's name when
// the input has a name column (empty otherwise).
struct SectionSource {
    std::uint64_t line = 0;
    std::string_view id;
    bool hasId = false;
};

// "Ast;Asb" as the window shows them (trimmed), "Datada Hata Var" or the
// fault's message with its period.
void WritePlain(std::string &out, const SectionResult &result);

// One JSON object, no newline. Numbers in the shortest text that reads
// back to the same double.
// With `scratch` (see json_writer.h), what writing keeps from one record
// to the next is kept there.
void WriteJson(std::string &out, const SectionResult &result, const SectionSource &source,
               JsonScratch *scratch = nullptr);
void WriteJsonError(std::string &out, std::string_view message, const SectionSource &source);

// A block of lines readable at 80 columns, ending with a newline.
void WriteDetailText(std::string &out, const SectionResult &result, const SectionSource &source,
                     Language language = Language::English);

// The detail in short, in `language`, for a person beside the window's
// form: where the section is, the steel per face and its bars, each
// check's verdict, the stirrups, the warnings in sentences. Lines end with
// a newline; numbers in the language's typesetting.
void WriteDetailSummary(std::string &out, const SectionResult &result, Language language);

// A beam's answer after its rows: one JSON object (no newline), or a block
// for a person to read (ending with a newline).
// Why a beam's rows form no beam: the rows that disagree and their values.
std::string BeamErrorText(const BeamResult &beam);
void WriteBeamJson(std::string &out, const BeamResult &beam, JsonScratch *scratch = nullptr);
void WriteBeamDetailText(std::string &out, const BeamResult &beam,
                         Language language = Language::English);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, so
// that JSON and spreadsheets receive valid text.
std::string ValidUtf8(std::string_view text);

} // namespace kesit
