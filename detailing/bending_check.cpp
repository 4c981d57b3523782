/*
 * Reads a laid-out Detail and gives its verdict, the names of its failed limits and its
 * quantities, working out no new check and keeping no state. Failures asks Verdict whether
 * anything was checked, so the table's column and the verdict apply the cover rule under the same
 * condition.
 */
#include "detailing/bending_check.h"

#include "detailing/detail.h"
#include "detailing/names.h"

namespace kesit {

namespace {

class Bending final : public CheckBlock {
  public:
    std::string_view Name() const override { return "bending"; }
    // Records have always held the faces and the checks among their own keys.
    bool Nested() const override { return false; }
    bool ReadsDetailAlone() const override { return true; }

    CheckVerdict Verdict(const CheckSubject &subject, const CheckOutcome *) const override {
        CheckVerdict verdict;
        if (!subject.detail)
            return verdict;
        const Detail &d = *subject.detail;
        verdict.applies = true;
        // Without faces the block applies yet has checked nothing, and holds stays at its default
        // of true: read checked before trusting holds.
        if (d.hasFaces) {
            verdict.holds = ChecksHold(d);
            verdict.checked = d.checkCount > 0;
        }
        // This overrides passes that all hold: a clear cover of 20 mm against the least 25 fails
        // the section even so.
        if (verdict.checked && subject.warnings &&
            subject.warnings->Has(WarningCode::ClearCoverBelowMinimum))
            verdict.holds = false;
        return verdict;
    }

    void Failures(const CheckSubject &subject, const CheckOutcome *outcome,
                  std::string &failed) const override {
        if (!subject.detail)
            return;
        const Detail &d = *subject.detail;
        if (d.hasFaces)
            for (int i = 0; i < d.checkCount; ++i) {
                const std::string limits = FailedLimits(d.checks[static_cast<std::size_t>(i)], " ");
                if (!limits.empty())
                    failed += (failed.empty() ? "" : " ") + limits;
            }
        if (Verdict(subject, outcome).checked && subject.warnings &&
            subject.warnings->Has(WarningCode::ClearCoverBelowMinimum))
            failed += (failed.empty() ? "" : " ") + std::string(kCoverLimitName);
    }

    void Report(const CheckSubject &subject, const CheckOutcome *,
                QuantitySink &sink) const override {
        if (subject.detail)
            ReportBending(*subject.detail, sink);
    }
};

} // namespace

const CheckBlock &BendingCheck() {
    // Built on the first call and kept until the program ends, so a CheckSet can hold its address.
    static const Bending block;
    return block;
}

} // namespace kesit
