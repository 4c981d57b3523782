#pragma once

// How a field's value is read: its text as the window takes it, and the
// unit its column's header names.

#include <array>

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

} // namespace kesit
