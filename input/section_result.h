#pragma once

// One section from its eleven field texts to its answer and, on request,
// its detail: the one path every front end takes (the window, kesit-calc,
// the report, the spreadsheet reader).

#include <array>
#include <string_view>

#include "calc/calc_fault.h"
#include "detailing/detail.h"
#include "input/material_class.h"
#include "input/section_fields.h"

namespace kesit {

// How a field's value turns into the program's unit after it is read:
// multiplied, then divided (1 MPa is 1 / 0.0980665 kg/cm2, 1 mm is 1 / 10
// cm). The identity leaves the value as read, bit for bit.
struct UnitConversion {
    double multiply = 1;
    double divide = 1;
    bool IsIdentity() const { return multiply == 1 && divide == 1; }
};
using FieldConversions = std::array<UnitConversion, kFieldCount>;

// How a field's text is read.
enum class FieldReading {
    // As the window takes a typed field: the key filter has turned each
    // comma into a period before the field saw it. Lines and spreadsheets.
    Typed,
    // As the window reads the text it holds: a comma pasted into the field
    // stays a comma, and stops the reader ("7,5" is 7).
    Held,
};

enum class SectionStatus { Results, DataError, Fault };

struct SectionResult {
    SectionStatus status = SectionStatus::Results;
    FaultKind fault = FaultKind::InvalidOperation; // when status is Fault
    bool inputsRead = false;                       // false when reading a field faulted
    InputValues inputs;                            // as entered, in the program's units
    // The classes Fcd and Fyd came from, None where they were entered.
    MaterialClasses materials = {};
    Location location = Location::Span;
    double Ast = 0, Asb = 0; // when status is Results
    bool hasDetail = false;
    Warnings warnings; // with the detail: the input's, and the results'
    Detail detail;     // with the detail, when status is Results
    // With the detail and shear forces, when status is Results: the
    // stirrups (their warnings are among `warnings`).
    bool hasShear = false;
    ShearDesign shear;
};

struct EvaluationOptions {
    FieldReading reading = FieldReading::Typed;
    const FieldConversions *conversions = nullptr; // null: the program's units
    // With detail options, the run is described too: faces, bars, checks.
    const DetailOptions *detail = nullptr;
    Location location = Location::Span;
    // Shear forces at the section (t): with the detail, the stirrups are
    // designed too.
    const ShearInput *shear = nullptr;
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

} // namespace kesit
