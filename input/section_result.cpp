#include "input/section_result.h"

#include <string>

#include "calc/design_state.h"
#include "calc/field_text.h"

namespace kesit {

namespace {

// A field as the window takes it when typed: the key filter turns a comma
// into a period before the field sees it.
double ReadTypedField(std::string_view text, std::string &scratch) {
    if (text.find(',') == std::string_view::npos)
        return ReadFieldValue(text);
    scratch.assign(text);
    for (char &ch : scratch)
        if (ch == ',')
            ch = '.';
    return ReadFieldValue(scratch);
}

double Convert(double value, const UnitConversion &conversion) {
    if (conversion.IsIdentity())
        return value;
    // Checked like every step of the calculation: a value pushed beyond
    // the double range is an overflow, not an infinite beam.
    return ((Term(value) * conversion.multiply) / conversion.divide).value();
}

} // namespace

SectionResult EvaluateSection(const std::string_view (&fields)[kFieldCount],
                              const EvaluationOptions &options) {
    SectionResult result;
    result.hasDetail = options.detail != nullptr;
    result.location = options.location;
    try {
        double v[kFieldCount];
        std::string scratch;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            v[i] = options.reading == FieldReading::Typed ? ReadTypedField(fields[i], scratch)
                                                          : ReadFieldValue(fields[i]);
            if (options.conversions)
                v[i] = Convert(v[i], (*options.conversions)[i]);
        }
        result.inputsRead = true;
        result.inputs = ValuesInOrder(v);
        if (options.detail)
            result.warnings = InputWarnings(result.inputs, options.location, *options.detail);
        if (options.location == Location::Support && IsFlanged(result.inputs))
            v[5] = v[6] = 0; // the web's rectangle
        const RunOutcome outcome =
            RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        if (outcome == RunOutcome::DataError) {
            result.status = SectionStatus::DataError;
            return result;
        }
        result.Ast = State.Ast.value();
        result.Asb = State.Asb.value();
        if (options.detail) {
            result.detail = DescribeRun(result.inputs, options.location, *options.detail);
            result.warnings = result.detail.warnings;
        }
    } catch (const CalcFault &fault) {
        result.status = SectionStatus::Fault;
        result.fault = fault.kind();
    }
    return result;
}

} // namespace kesit
