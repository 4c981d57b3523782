#pragma once

// One section from its eleven field texts, or a row as read, to its answer
// and, on request, its detail: the one path every front end takes (the
// window, kesit-calc, the report, the page).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_fault.h"
#include "detailing/check_block.h"
#include "detailing/detail.h"
#include "detailing/shear.h"
#include "detailing/shear_check.h"
#include "input/material_class.h"
#include "input/section_fields.h"
#include "input/section_reader.h"
#include "input/unit_conversion.h"
#include "options/options.h"

namespace kesit {

enum class SectionStatus { Results, DataError, Fault };

// What the checks of a set beyond the program's take and find for a
// section: the values of their inputs, and the outcomes of those that keep
// one (their warnings are among the section's). The program's own checks
// read the section's detail and stirrups alone, and a section put to them
// keeps none of this.
struct CheckFindings {
    CheckInputValues inputs;
    std::vector<std::pair<const CheckBlock *, std::shared_ptr<const CheckOutcome>>> outcomes;
};

struct SectionResult {
    SectionStatus status = SectionStatus::Results;
    FaultKind fault = FaultKind::InvalidOperation; // when status is Fault
    bool inputsRead = false;                       // false when reading a field faulted
    // As entered, in the program's units, with the moments as the design
    // takes them (under --moment-signs analysis a support's Mg and Mq
    // change sign, and Me and Mw are magnitudes).
    InputValues inputs;
    // The classes Fcd and Fyd came from, None where they were entered;
    // K1 is then the concrete class's (K1OfClass).
    MaterialClasses materials = {};
    // A section that resists earthquake in a concrete below C25 or a steel
    // below B420C (TBDY 2018 7.2.5): material_below_seismic_minimum among
    // the warnings with the detail, and the section refused
    // (MaterialsRefused).
    bool concreteBelowSeismicMinimum = false;
    bool steelBelowSeismicMinimum = false;
    Location location = Location::Span;
    double Ast = 0, Asb = 0; // when status is Results
    bool hasDetail = false;
    Warnings warnings; // with the detail: the input's, and the results'
    Detail detail;     // with the detail, when status is Results
    // With the detail and shear forces, when status is Results: the
    // stirrups (their warnings are among `warnings`).
    bool hasShear = false;
    ShearDesign shear;
    // The checks the section was put to (null: the program's) and, for a
    // set beyond the program's, what its checks took and found.
    const CheckSet *checks = nullptr;
    std::shared_ptr<const CheckFindings> findings;

    const CheckSet &Checks() const { return checks ? *checks : BuiltInChecks(); }
    // Whether K1 is TS500's of the concrete class named, rather than the
    // method's band of the design strength.
    bool K1OfClass() const { return materials.concrete != ConcreteClass::None; }
};

// What the check at `index` of the section's set is given; with results and
// the detail, else a subject without a detail, which no check applies to.
CheckSubject SubjectOf(const SectionResult &result, std::size_t index);
// What the check worked out for the section, or null.
const CheckOutcome *OutcomeOf(const SectionResult &result, const CheckBlock &block);

struct EvaluationOptions {
    FieldReading reading = FieldReading::Typed;
    const FieldConversions *conversions = nullptr; // null: the program's units
    // With detail options, the run is described too: faces, bars, checks.
    const DetailOptions *detail = nullptr;
    Location location = Location::Span;
    // How Mg and Mq are signed: under Analysis the moments are taken as
    // the design takes them (MomentsForDesign) once they are converted,
    // and the section's inputs hold them so.
    MomentSigns momentSigns = MomentSigns::Magnitudes;
    // Shear forces at the section (t): with the detail, the stirrups are
    // designed too.
    bool hasShear = false;
    ShearInput shear{};
    // The checks the section is put to (null: the program's) and their
    // inputs as the row gives them, in the program's units (null: none).
    const CheckSet *checks = nullptr;
    const CheckInputValues *checkInputs = nullptr;
    // A class given for the section replaces its Fcd or Fyd field: the
    // field is not read, and its design strength is the class's, in kg/cm2
    // whatever the field's unit.
    MaterialClasses materials = {};
    // A row's stirrup diameter (mm) and legs over the detail options'; 0:
    // the options'.
    std::array<int, kStirrupFieldCount> stirrup{};
    // Without the detail, the warnings that say results are no answer (a
    // negative design moment or steel, steel beyond the concrete), which
    // a table shows in its status: found without bars or checks.
    bool resultWarnings = false;
    // What describing runs keeps from one section to the next (the run's);
    // null: worked out afresh.
    DetailCache *cache = nullptr;
};

// Reads the eleven field texts in the window's order, converts them, and
// runs the design; with detail options, also describes the run. A fault
// while reading ends the reading at that field. At a support a flange lies
// on the tension side: the run designs the web's rectangle (Bt and Dt 0),
// while the values kept as input stay as entered.
SectionResult EvaluateSection(const std::string_view (&fields)[kFieldCount],
                              const EvaluationOptions &options);

// The same for values already read (a spreadsheet's, strictly), in the
// units `options.conversions` says.
SectionResult EvaluateValues(const double (&values)[kFieldCount], const EvaluationOptions &options);

// Whether a section with results and the detail is refused for its
// materials: it resists earthquake in a concrete or a steel TBDY 2018 7.2.5
// does not admit (material_below_seismic_minimum among its warnings). Its
// verdict is then not "ok" (SectionHolds, FailedChecks), whatever its
// checks find, each of which keeps its own.
bool MaterialsRefused(const SectionResult &result);

// Whether every check of a section holds, and its materials are admitted (its set's: the bars'
// under each pass and the least clear cover where bars were checked, the stirrups). `checked` says
// whether anything was checked at all (bars, or stirrups, or materials refused).
bool SectionHolds(const SectionResult &result, bool &checked);
// What a section's checks fail, as a table's check column names them
// ("rho_max shear"; empty when all hold); `checked` says whether anything
// was checked at all (bars, or stirrups).
std::string FailedChecks(const SectionResult &result, bool &checked);

// The same for a row as the reader gave it: its values already read (a
// spreadsheet's, strictly) or its field texts.
SectionResult EvaluateRecord(const InputRecord &record, const EvaluationOptions &options);

// A row read and kept to be evaluated later, apart from the reader (whose
// record and units the next row replaces): what EvaluateRecord takes, as
// copies. A run on several threads evaluates its rows from these.
class HeldSection {
  public:
    HeldSection(const InputRecord &record, const EvaluationOptions &evaluation);
    // `cache` as EvaluationOptions::cache (the evaluating thread's).
    SectionResult Evaluate(DetailCache *cache) const;

    std::uint64_t Line() const { return line_; }
    bool HasId() const { return hasId_; }
    const std::string &Id() const { return id_; }

  private:
    std::uint64_t line_ = 0;
    bool hasId_ = false;
    std::string id_;
    bool hasNumbers_ = false;
    double numbers_[kFieldCount] = {};
    std::array<std::string, kFieldCount> values_;
    EvaluationOptions evaluation_;
    // The options' pointers to the header's conversions and the row's
    // checks' inputs, held here instead.
    bool converts_ = false;
    bool checkInputsGiven_ = false;
    CheckInputValues checkInputs_;
    FieldConversions conversions_{};
};

// Whether a table's header names a column of the shear forces (of the
// shear check among `checks`).
bool GivesShearForces(const HeaderLayout &layout, const CheckSet &checks);

// How the sections of a run are evaluated: with the detail or without, the
// row's location or the options', in the units of the row's header.
EvaluationOptions EvaluationFor(const RunOptions &options, bool detail,
                                const FieldConversions *conversions, const InputRecord *record);

} // namespace kesit
