#pragma once

// What the calculation sheet says, as data: each page's title and its parts
// (the inputs, the combinations, the passes, each check's tables and
// verdicts, the warnings), each part a heading and rows of a label, a
// formula, a value, a unit and a verdict, in Turkish and in the page's
// decimal mark. report/ paginates and paints them; the tests read them. As
// section_geometry.h is to the drawing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "detailing/beam.h"
#include "input/material_class.h"
#include "input/section_reader.h"
#include "options/options.h"
#include "present/beam_elevation.h"
#include "present/numbers.h"
#include "present/wording.h"
#include "run/section_result.h"

namespace kesit {

// A beam of the sheet: worked out from its rows, which are kept as the
// beam left them (the supports designed for the capacity shear) for its
// drawing.
struct SheetBeam {
    BeamResult result;
    std::array<bool, 3> has{}; // left support, span, right support
    std::array<SectionResult, 3> rows;
    std::array<std::uint64_t, 3> lines{};
};

// One section of the sheet, as it was read and answered; or a beam's page,
// after its rows' pages.
struct SheetSection {
    std::uint64_t line = 0; // input line; 0 for a section typed in the window
    bool hasId = false;
    std::string id; // the beam's name from the input
    // Which support a row's location names, where it says (its summary
    // row names the side).
    SupportSide side = SupportSide::Unstated;
    bool malformed = false;
    std::string error;    // for a line that could not be read
    SectionResult result; // with its detail
    // The values as the user gave them, and the row's other columns; for
    // lines and the window (fromTable false) the values in the program's
    // units.
    EnteredRow entered;
    // Set for a beam's page: the beam, not a section.
    std::shared_ptr<const SheetBeam> beam;
};

// What the cover page says of the sections, learnt as the pages are
// counted: where each section starts (for as many as the cover lists) and
// which material classes the run's sections were given.
struct SheetContents {
    struct Entry {
        std::string name; // UTF-8
        int page = 0;
    };
    std::vector<Entry> entries; // at most kCoverEntries
    std::size_t unlisted = 0;   // readable sections beyond them
    std::array<bool, static_cast<std::size_t>(ConcreteClass::Count)> concrete{};
    std::array<bool, static_cast<std::size_t>(SteelClass::Count)> steel{};
    bool strengthsEntered = false; // some section's Fcd or Fyd as typed
};
// The cover lists at most this many sections by page; the summary has
// them all.
constexpr std::size_t kCoverEntries = 72;

// The classes a section's strengths came from, or that they were typed.
void LearnMaterials(SheetContents &contents, const SheetSection &s);

// How the sheet writes its numbers and what it shows beside them.
struct SheetStyle {
    NumberStyle numbers;  // a decimal comma unless asked otherwise
    bool siUnits = false; // SI values beside the method's (kN, kN·m, MPa, mm²)
};

// A day, for the title block: "03.01.2027".
struct SheetDay {
    int year = 0, month = 0, day = 0;
};
std::string DayText(const SheetDay &day);

// How a row's text stands out.
enum class SheetEmphasis { Plain, Strong, Muted, Failing, StrongFailing };
// A check's verdict on a row.
enum class SheetVerdict { None, Holds, Fails };

// A line of the sheet: a label (a symbol, a sentence, a table's first
// cell), what it means or how it follows (a formula), a value with its
// unit, a verdict and, where it fails, why; a table's row holds its cells.
struct SheetRow {
    enum class Kind {
        Value,   // label, formula, value, unit
        Class,   // under an input: the class it comes from (label), how (formula), unit
        Beneath, // value and unit under the row before: its conversion, in SI
        Text,    // a sentence or a paragraph: label
        Note,    // a muted line of SI values: label
        Head,    // a table's heads: cells
        Cells,   // a table's row: cells, each with its emphasis
        Bullet,  // a warning: label
        Verdict, // label, then the verdict (value) and why (reason)
    } kind = Kind::Text;
    std::string label, formula, value, unit;
    SheetVerdict verdict = SheetVerdict::None;
    std::string reason;
    std::vector<std::string> cells;
    std::vector<SheetEmphasis> cellEmphasis; // empty: plain
    SheetEmphasis emphasis = SheetEmphasis::Plain;
};

// A part of a page: what it is (each kind has its place and its layout on
// the page), its heading and its rows.
struct SheetPart {
    enum class Kind {
        Extras,            // the row's own columns (a note, which section of the beam)
        Inputs,            // the inputs as entered and converted
        Combinations,      // the load combinations, Md and Mneg, the method's constants
        Passes,            // the method's passes
        Answer,            // the program's answer (Ast, Asb)
        Layout,            // what the bars' places rest on
        Outcome,           // a section without results: the message and what it means
        Faces,             // the bending check: the steel and bars per face
        Checks,            // the bending check: each pass's check of the bars
        NotChecked,        // the bending check: why nothing was checked
        ShearForces,       // the stirrups: the forces as entered
        ShearCombinations, // the shear combinations and Vd
        ShearSteps,        // the concrete's share, the limit, what the stirrups carry
        ShearZones,        // both zones' spacings against their limits
        ShearVerdict,      // the stirrups' verdict
        Check,             // a check without a layout of its own: its report and verdict
        BeamRefused,       // a beam whose rows disagree
        Elevation,         // a beam's elevation (drawn from its geometry)
        CapacityShear,     // a beam's capacity shear worked out
        BeamVerdict,       // a beam's verdict
        Warnings,          // the warnings in sentences
        FullName,          // a name the title had to cut, whole
    } kind;
    std::string heading;
    std::vector<SheetRow> rows;
};

// A page's title: `before`, the name the user gave (`given`, which may be
// cut to fit), what follows it (`line`), `after`; a page it runs over to
// is headed `continued`.
struct SheetTitle {
    std::string before, given, line, after;
    std::string subtitle;
    std::string continuedGiven, continuedLine; // the running head's name
};

// A section's page.
struct SectionSheet {
    SheetTitle title;
    std::vector<SheetPart> parts;
    const SheetPart *Find(SheetPart::Kind kind) const;
};
SectionSheet SectionSheetOf(const SheetSection &s, const SheetStyle &style);

// A beam's page: its title, its parts, and the elevation's words.
struct BeamSheet {
    SheetTitle title;
    std::vector<SheetPart> parts;
    const SheetPart *Find(SheetPart::Kind kind) const;
};
BeamSheet BeamSheetOf(const SheetBeam &b, const SheetStyle &style);

// The cover page: the title, the project's items, the design basis, the
// sections by page and the signature blocks.
struct CoverSheet {
    std::string title, subtitle;
    std::vector<SheetRow> project; // label and value
    std::string basisHeading;
    std::vector<SheetRow> basis;
    std::string listHeading;
    std::string summaryEntry; // the summary table's own line, on page 2
    struct Signer {
        std::string role, name, registration;
    };
    std::array<Signer, 2> signers;
    std::string nameLabel, registrationLabel, signatureLabel;
};
CoverSheet CoverSheetOf(const SheetContents &contents, std::size_t sections,
                        const TitleBlock &title, const DetailOptions &detailing, MomentSigns signs,
                        const SheetDay &day, const SheetStyle &style);
// "… ve 12 kesit daha: …", for the sections the cover has no room for.
std::string MoreSectionsText(std::size_t rest);

// The summary table: its title and heads, and a row per section.
struct SummarySheet {
    SheetTitle title;
    std::vector<std::string> heads;
};
SummarySheet SummarySheetOf(std::size_t readable);
// A section's row: a cell per column (empty where there is nothing), the
// cell from which one spans to the last column (a message; -1 for none),
// and whether the row must stand out: failing, or with warnings.
struct SummaryRow {
    std::vector<std::string> cells;
    int spanning = -1;
    enum class Standing { Fits, Warned, Fails } standing = Standing::Fits;
};
SummaryRow SummaryRowOf(const SheetSection &s, const SheetStyle &style);
// A beam's row of the summary, after its rows': its verdict (and what
// fails it) and the capacity shear Ve at each end.
SummaryRow BeamSummaryRowOf(const SheetBeam &b, const SheetStyle &style);

// The title block on every page, a row of cells each, and the program's
// line beneath it.
struct TitleBlockText {
    std::array<std::vector<std::string>, 2> rows;
    std::string program;
};
TitleBlockText TitleBlockOf(const TitleBlock &title, const SheetDay &day, int page, int pages);

// The sheet's own words: the document's title, a continued page's mark, the
// drawing's and the elevation's captions, and what stands in for a value
// not given.
struct SheetWords {
    std::string documentTitle; // the PDF's title
    std::string continued;     // " (devam)"
    std::string sectionCaption;
    std::string cannotDraw, cannotDrawBeam;
    std::string elevationHeading, capacityHeading;
};
const SheetWords &SheetWordsOf();
// The scale under a drawing: "Ölçek 1:25"; an elevation's, with its unit.
std::string DrawingScaleText(double ratio, const SheetStyle &style);
std::string ElevationScaleText(double ratio, const SheetStyle &style);
// What a drawing says of its stirrups: "Etriye Ø8/10 2h=120, Ø8/20".
std::string StirrupsCaptionText(const std::string &stirrups);
// A bar of an elevation as labelled: "2Ø12 (sürekli)".
std::string ElevationBarText(const ElevationBar &bar);
// The name of a beam's page on the cover: "Kiriş K101"; of a section's.
std::string BeamPageName(const SheetBeam &b);
std::string SectionPageName(const SheetSection &s);

} // namespace kesit
