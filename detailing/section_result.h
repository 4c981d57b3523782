#pragma once

// One section from its eleven field texts to its answer and, on request,
// its detail: the one path every front end takes (kesit-calc, the report,
// the spreadsheet reader).

#include <array>
#include <string>
#include <string_view>

#include "calc_fault.h"
#include "detail.h"

namespace kesit {

constexpr std::size_t kFieldCount = 11;

// How a field's value turns into the program's unit after it is read:
// multiplied, then divided (1 MPa is 1 / 0.0980665 kg/cm2, 1 mm is 1 / 10
// cm). The identity leaves the value as read, bit for bit.
struct UnitConversion {
    double multiply = 1;
    double divide = 1;
    bool IsIdentity() const { return multiply == 1 && divide == 1; }
};
using FieldConversions = std::array<UnitConversion, kFieldCount>;

enum class SectionStatus { Results, DataError, Fault };

struct SectionResult {
    SectionStatus status = SectionStatus::Results;
    FaultKind fault = FaultKind::InvalidOperation; // when status is Fault
    bool inputsRead = false;                       // false when reading a field faulted
    InputValues inputs;                            // in the program's units
    double Ast = 0, Asb = 0;                       // when status is Results
    bool hasDetail = false;
    Warnings warnings; // with the detail: the input's, and the results'
    Detail detail;     // with the detail, when status is Results

    // "Datada Hata Var", or the fault's message with its period; empty
    // for results.
    std::string Message() const;
};

// Reads the eleven field texts in the window's order (Fcd Fyd Cover Bw D Bt
// Dt Mg Mq Me Mw) as the window takes typed fields (a comma becomes a
// period, then ReadFieldValue), converts them, and runs the design. With
// `bars`, also describes the run: warnings, faces, bars.
SectionResult EvaluateSection(const std::string_view (&fields)[kFieldCount],
                              const FieldConversions *conversions, const BarOptions *bars);

} // namespace kesit
