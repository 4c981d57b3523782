#pragma once

// A toy check for the tests, registered as a new check would be: the span
// over the overall depth, at most 16. It takes the span L (a length, so a
// header may give it in m or mm), works the ratio out and keeps it; a span
// of 0 leaves nothing to check.

#include <memory>
#include <string_view>
#include <vector>

#include "detailing/check_block.h"
#include "detailing/detail.h"

namespace kesit::testing {

class SpanDepth final : public CheckBlock {
  public:
    struct Ratio final : CheckOutcome {
        double value = 0;
    };
    static constexpr double kLimit = 16;

    std::string_view Name() const override { return "span_depth"; }
    std::vector<kesit::CheckInput> Inputs() const override {
        return {{"L", {"l", "span length"}, kesit::Quantity::Length}};
    }
    std::shared_ptr<const CheckOutcome> Evaluate(const CheckSubject &subject,
                                                 const kesit::DetailOptions &,
                                                 kesit::Warnings &) const override {
        if (!subject.Given(0))
            return nullptr;
        auto ratio = std::make_shared<Ratio>();
        ratio->value = subject.Value(0) / subject.inputs->D;
        return ratio;
    }
    CheckVerdict Verdict(const CheckSubject &subject, const CheckOutcome *outcome) const override {
        CheckVerdict verdict;
        if (!subject.detail || !outcome)
            return verdict;
        // A span of 0 is given, but there is nothing to check.
        verdict.applies = true;
        verdict.checked = subject.Value(0) > 0;
        verdict.holds = static_cast<const Ratio *>(outcome)->value <= kLimit;
        return verdict;
    }
    void Report(const CheckSubject &subject, const CheckOutcome *outcome,
                kesit::QuantitySink &sink) const override {
        const double ratio = static_cast<const Ratio *>(outcome)->value;
        sink.Number("L", subject.Value(0), kesit::Unit::Cm);
        sink.Number("L_over_D", ratio, kesit::Unit::None);
        sink.Number("limit", kLimit, kesit::Unit::None);
        sink.Flag("ok", ratio <= kLimit);
    }
};

// The program's checks and the toy after them.
inline const kesit::CheckSet &WithToy() {
    static const SpanDepth toy;
    static const kesit::CheckSet set = [] {
        kesit::CheckSet checks = kesit::BuiltInChecks();
        checks.Register(toy);
        return checks;
    }();
    return set;
}

} // namespace kesit::testing
