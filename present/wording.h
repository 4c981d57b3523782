#pragma once

// Every name and sentence a front end shows about a section's answer: the
// stable names of JSON and tables, and the words of each language, one
// table per language. The tables are indexed by their enums and sized to
// them, so a new warning or phrase without its words does not compile.

#include <string>
#include <string_view>

#include "calc/pass_record.h"
#include "detailing/detail.h"
#include "input/section_result.h"

namespace kesit {

enum class Language { English, Turkish };

// Stable names, the same in every language: JSON keys' values and table
// cells ("ratio_above_limit", "t_flange", "data_error").
std::string_view WarningCodeName(WarningCode code);
std::string_view SectionCaseName(SectionCase section);
std::string_view StatusName(SectionStatus status);
std::string_view ReinforcementName(Reinforcement reinforcement); // "singly", "doubly"
std::string_view CompressionSteelName(bool yields);              // "yields", "below_yield"

// The program's own message for an answer that is not a result: "Datada
// Hata Var", or the fault's message with its period, as the window shows
// them; empty for results.
std::string Message(const SectionResult &result);
std::string FaultMessage(FaultKind fault);

// What is wrong and what to do, in a sentence.
std::string_view WarningSentence(WarningCode code, Language language);

// The section case of a pass: "rectangle" in English (as the detail's
// table writes it), "dikdörtgen kesit" in Turkish.
std::string_view SectionCaseText(SectionCase section, Language language);
// Singly or doubly reinforced, and whether the compression steel yields:
// "doubly, below yield"; "çift donatılı, basınç donatısı akmıyor".
std::string_view ReinforcementText(const PassRecord &pass, Language language);

// "6Ø22": the count and the diameter, as drawings and tables write bars.
std::string BarsName(const BarArrangement &bars);
// "6Ø22 = 22.81": with the area in cm2, two decimals.
std::string BarsWithArea(const BarArrangement &bars);

// Phrases the front ends share.
enum class Phrase {
    NoBars,         // a face whose bars fit no layer, in a sentence or a label
    NoBarsCell,     // the same, in a table's cell
    NoWarnings,     // a section without warnings
    Unreadable,     // a row that could not be read
    DataErrorShort, // status of a data error in a summary
    FaultShort,     // status of a fault in a summary
    Fits,           // status of a result without warnings
    Count           // not a phrase: the size of each table
};
std::string_view Words(Phrase phrase, Language language);

// The program's unit of a quantity as a sheet prints it: "kg/cm²", "cm",
// "t·cm".
std::string_view UnitSymbol(Quantity quantity);

// A field's symbol and what it is ("Pas payı", "concrete cover to the
// bars' centroid"), in the window's order.
std::string_view FieldSymbol(std::size_t field, Language language);
std::string_view FieldMeaning(std::size_t field, Language language);

} // namespace kesit
