#pragma once

// Every name and sentence a front end shows about a section's answer: the
// stable names of JSON and tables, and the words of each language, one
// table per language. The tables are indexed by their enums and sized to
// them, so a new warning or phrase without its words does not compile.

#include <string>
#include <string_view>

#include "calc/pass_record.h"
#include "detailing/beam.h"
#include "detailing/bending_check.h"
#include "detailing/detail.h"
#include "detailing/names.h"
#include "detailing/shear.h"
#include "run/section_result.h"

namespace kesit {

enum class Language { English, Turkish };

// Stable names, the same in every language: JSON keys' values and table
// cells ("ratio_above_limit", "t_flange", "data_error").
std::string_view WarningCodeName(WarningCode code);
std::string_view SectionCaseName(SectionCase section);
std::string_view StatusName(SectionStatus status);
std::string_view ReinforcementName(Reinforcement reinforcement); // "singly", "doubly"
std::string_view CompressionSteelName(bool yields);              // "yields", "below_yield"
std::string_view LocationName(Location location);                // "span", "support"
// The combination as the method forms it, decimal points as written here:
// "1.4 Mg + 1.6 Mq" (a page sets the numbers in its own decimal mark).
std::string_view CombinationFormula(int combination);
std::string_view SwayName(Sway sway);      // "hogging_left", "hogging_right"
std::string_view BeamEndName(BeamEnd end); // "left", "right"
// A table's status for results no beam can be built from (a negative
// governing moment or steel, more steel than concrete).
inline constexpr std::string_view kWarningStatusName = "warning";
// What makes a beam fail, by stable names: its rows' failed checks (and
// kNotCheckedName for a row with nothing checked), then its own failing
// warnings' codes. Empty exactly when the beam holds.
std::vector<std::string> BeamFailures(const BeamResult &beam);
// Where the section's K1 came from, for a person: " (TS500 for C30/37)" or
// " (band of Fcd)".
std::string K1SourceText(const SectionResult &result, Language language);
// What of a section's materials TBDY 2018 7.2.5 refuses under earthquake,
// named: "concrete C20/25 below C25; steel Fyd 2800.00 kg/cm2 below B420C";
// empty when they are admitted.
std::string SeismicMaterialsText(const SectionResult &result, Language language);

// The program's own message for an answer that is not a result: "Datada
// Hata Var", or the fault's message with its period, as the window shows
// them; empty for results.
std::string Message(const SectionResult &result);
std::string FaultMessage(FaultKind fault);

// What an answer that is not a result means, in a sentence of `language`,
// for a page that shows it beside the program's own message: the data
// error, or the fault.
std::string_view StatusSentence(const SectionResult &result, Language language);

// What is wrong and what to do, in a sentence.
std::string_view WarningSentence(WarningCode code, Language language);

// "span" / "Açıklık", "bottom" / "alt", and what a failed limit means.
std::string_view LocationText(Location location, Language language);
std::string_view FaceText(FaceSide face, Language language);
std::string_view LimitText(Limit limit, Language language);

// The section case of a pass: "rectangle" in English (as the detail's
// table writes it), "dikdörtgen kesit" in Turkish.
std::string_view SectionCaseText(SectionCase section, Language language);
// Singly or doubly reinforced, and whether the compression steel yields:
// "doubly, below yield"; "çift donatılı, basınç donatısı akmıyor".
std::string_view ReinforcementText(const PassRecord &pass, Language language);

// "6Ø22": the count and the diameter, as drawings and tables write bars.
std::string BarsName(const BarArrangement &bars);
// "6Ø22 = 22.81": with the area in cm2, two decimals; bars in two layers
// show how many lie in each, the face's first: "6Ø22 = 22.81 (4+2)";
// with a decimal comma, "6Ø22 = 22,81".
std::string BarsWithArea(const BarArrangement &bars, char decimalMark = '.');
// "(4+2)" for two layers, empty for one.
std::string LayersText(const BarArrangement &bars);
// "6Ø22", or "6Ø22 (4+2)" in two layers: bars as a drawing labels them.
std::string BarsLabel(const BarArrangement &bars);

// The stirrups as drawings give them: the confinement zones' spacing over
// their length from the column face, then the spacing between them:
// "Ø8/11 2h=100, Ø8/21"; with other than two legs, how many ("4 legs",
// "4 kollu"). Without a design, the phrase that says so.
std::string StirrupsText(const ShearDesign &shear, Language language);
// "Ø8/11": one zone's stirrups.
std::string StirrupSpacingText(int stirrup, int spacing);
// "4 kollu", "4 legs": stirrups of other than two legs; empty for two.
std::string LegsText(int legs, Language language);
// "Ø8/10", or "Ø8/10, 4 kollu": a zone's stirrups with their legs where
// more than two.
std::string ZoneStirrupsText(int stirrup, int spacing, int legs, Language language);
// What governs a spacing: "required", "d/2", "8 Ø", "15 cm".
std::string_view SpacingLimitText(SpacingLimit limit, Language language);

// The words of kesit-calc's --detail text, a block per section for a
// person to read, in each language. JSON keys and warning codes stay
// English: they are an interface.
struct DetailWords {
    std::string_view line;              // "line 3"
    std::string_view cover;             // the cover among the inputs
    std::string_view positiveStretches; // "span: the positive moment puts the bottom ..."
    std::string_view inTension;         // "... in tension"
    std::string_view passHeader[7];     // pass, Mu, Md, section, reinforcement, iter., Ast
    std::string_view positivePass;      // a pass row's name
    std::string_view reversalPass;
    std::string_view envelopePass; // "env. top"
    std::string_view barsAsBuilt;  // the bar layout's assumptions
    std::string_view clearCover, stirrup, aggregate;
    std::string_view faceHeader[6]; // face, required, minimum, provide, ratio, bars
    std::string_view orAlternative; // "or 4Ø28 = 24.63"
    std::string_view supportRatio;  // "support: bottom bars 0.51 of the top's"
    std::string_view ofTheTops, atLeast;
    std::string_view noFacesNegativeMd; // no steel per face, and why
    std::string_view noFacesOther;
    std::string_view checkOfThe; // "check of the top in tension under Mu1"
    std::string_view inTensionUnder;
    std::string_view noBarsToCheck;
    std::string_view shear;      // "shear: Vu1..Vu5"
    std::string_view governs;    // "(TBDY governs"
    std::string_view notSeismic; // no TBDY limit
    std::string_view earthquakeShear;
    std::string_view legs, apart, chosen; // "Ø8, 2 legs 230 mm apart (chosen)"
    std::string_view noneDesigned;
    std::string_view aswRequired, minimum, inTheZones, concreteNotCounted;
    std::string_view stirrups, sRequired;
    std::string_view betweenZones, zonesOver, fromColumnFace, firstStirrup;
    std::string_view shearCheck;
    std::string_view warnings;
    // A beam's block after its rows.
    std::string_view beam;          // "beam K101"
    std::string_view zones;         // ", confinement zones 2h = "
    std::string_view ends[2];       // "left support", "right support"
    std::string_view resisting;     // "Mr, in tension: top "
    std::string_view probable;      // "Mp = 1.4 Mr: top "
    std::string_view sumOfMoments;  // "Mp,i + Mp,j: "
    std::string_view directions[2]; // "hogging left", "hogging right"
    std::string_view vdyGiven;      // " (Vdy column)"
    std::string_view veGiven;       // "Ve given on the row (Vcap)"
    std::string_view noCapacity;    // the capacity shear not worked out
    std::string_view beamCheck;     // "beam check"
    std::string_view continuous;    // "continuous bars: top "
    std::string_view raised;        // " raised for continuity: "
    std::string_view middleZone;    // "between the zones, along the span: "
    std::string_view noMiddleZone;  // the zones overlap: no middle zone
    std::string_view wholeSpan;     // " (overlapping: the whole span)" after the zones
    std::string_view vcapGiven;     // "Vcap on the row "
    std::string_view vcapNotTaken;  // " is below the computed Ve: not taken"
    std::string_view fails;         // "failing: "
    std::string_view beamRule;      // when a beam holds
    // How the language writes the text's numbers: as a page typesets them
    // (a decimal comma, dots between thousands, "%1,18") or as the program
    // holds them ("3380.00", "1.18%"); the largest steel ratio so written.
    bool typeset;
    std::string_view steelRatioLimit; // "2%"
    // A ratio before "of the top's" takes the possessive suffix its last
    // word asks ("0,50'si").
    bool suffixed;
    // The passes' table: its columns' widths (thousands separators widen a
    // typeset moment, the rest narrow to make room), and whether the
    // section case and the reinforcement, long words, end each row,
    // wrapped, rather than stand in columns.
    std::size_t passColumn, momentColumn, iterationsColumn, steelColumn;
    bool casesLast;
    // Where K1 came from: " (TS500 for " the class ")", or the band of Fcd.
    std::string_view k1OfClass[2];
    std::string_view k1OfBand;
    // A section refused for its materials under earthquake: "refused for
    // earthquake (TBDY 2018 7.2.5): ", then "concrete " C20/25 " below C25",
    // "steel " S420 " below B420C".
    std::string_view seismicRefused;
    std::string_view seismicConcrete[2];
    std::string_view seismicSteel[2];
};
const DetailWords &DetailWordsIn(Language language);

// The words of a section's short summary (the page's note beside the
// window's answer), in each language, and its decimal mark.
struct SummaryWords {
    char decimalMark;           // of its numbers: ',' in Turkish
    std::string_view inTension; // " (tension)" after a face
    std::string_view required;  // "required "
    std::string_view provide;   // "provide "
    std::string_view check;     // "Check, "
    std::string_view checkIn;   // " in tension: "
    std::string_view shear;     // "Shear check: "
    std::string_view stirrups;  // "stirrups "
};
const SummaryWords &SummaryWordsIn(Language language);

// The language a locale name asks for ("tr_TR.UTF-8", "tr": Turkish; any
// other, or none: English).
Language LanguageOfLocale(std::string_view locale);

// Phrases the front ends share.
enum class Phrase {
    NoBars,               // a face whose bars fit no layer, in a sentence or a label
    NoBarsCell,           // the same, in a table's cell
    NoWarnings,           // a section without warnings
    Unreadable,           // a row that could not be read
    DataErrorShort,       // status of a data error in a summary
    FaultShort,           // status of a fault in a summary
    Fits,                 // status of a result without warnings
    Holds,                // the verdict of a check that holds
    Fails,                // the verdict of a check that does not
    NotChecked,           // a result whose bars could not be checked (no faces)
    TensionMark,          // beside a drawn face: the positive moment stretches it
    ReversalTensionMark,  // beside a drawn face: the reversal stretches it
    NoStirrups,           // a shear design that gives no stirrups (Vd > Vmax)
    CannotDraw,           // a drawing's place when the dimensions give no section
    StirrupsCaption,      // before the stirrups written under a drawing
    BeamElevation,        // the heading of a beam's elevation
    ContinuousBars,       // beside the bars that run a beam's whole length
    SupportBars,          // beside a support's top bars
    BottomBars,           // beside a beam's bottom bars
    CannotDrawBeam,       // an elevation's place when the beam cannot be drawn
    CapacityShear,        // the heading of a beam's capacity shear
    VdyFromColumn,        // where an end's Vdy came from: the Vdy column
    VdyFromLoads,         // or |Vg + Vq| of its row
    ZonesWithoutConcrete, // an end's zones do not count the concrete (Vc = 0)
    ZonesWithConcrete,    // they do
    ZoneStirrups,         // before a confinement zone's stirrups
    ContinuousBarsNote,   // what the continuous bars are, before them
    RaisedFace,           // after a face raised to the continuous bars
    Yes,                  // a check's quantity that is so
    No,                   // and that is not
    Count                 // not a phrase: the size of each table
};
std::string_view Words(Phrase phrase, Language language);
// A check's verdict in a word: holds, fails, or not checked where it
// applied but checked nothing.
Phrase VerdictPhrase(const CheckVerdict &verdict);

// The program's unit of a quantity as a sheet prints it: "kg/cm²", "cm",
// "t·cm".
std::string_view UnitSymbol(Quantity quantity);
// A check's unit as a sheet prints it ("cm²/cm"; empty for none), and as
// the detail for a person writes it ("cm2/cm").
std::string_view UnitSymbol(Unit unit);
std::string_view UnitText(Unit unit);

// A field's symbol and what it is ("Pas payı", "concrete cover to the
// bars' centroid"), in the window's order.
std::string_view FieldSymbol(std::size_t field, Language language);
std::string_view FieldMeaning(std::size_t field, Language language);

// The shear forces' symbols as a person reads them, in the shear block's
// order (Vg, Vq, VE, Vw, Vcap) and the same in every language: the
// analysis's earthquake shear is "VE", apart from TBDY's capacity shear
// "Ve". A table's columns and JSON keep the block's stable names
// (kShearInputs), which a header's "VE" folds to as before.
std::string_view ShearForceSymbol(std::size_t input);

} // namespace kesit
