// Arbitrary bytes as a field's text: read, then the value formatted as a
// result. Reading never fails but by overflow; the value is finite; the
// result text reads back as the value to within its two decimals.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/calc_fault.h"
#include "calc/field_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    double value = 0;
    try {
        value = kesit::ReadFieldValue(text);
    } catch (const kesit::CalcFault &fault) {
        if (fault.kind() != kesit::FaultKind::Overflow)
            std::abort();
        return 0;
    }
    if (!std::isfinite(value))
        std::abort();

    const std::string shown = kesit::FormatResult(value);
    if (shown.size() < 7 || shown.size() > kesit::FieldText::kMaxLength)
        std::abort();
    const double back = kesit::ReadFieldValue(shown);
    const double magnitude = std::fabs(value);
    const double tolerance = magnitude >= 1e36 ? magnitude * 0.0051 : 0.0051 + magnitude * 1e-15;
    if (!(std::fabs(back - value) <= tolerance))
        std::abort();
    return 0;
}
