/*
 * Presents an already finished shear design as a check block: Verdict and Report only read the
 * subject's design and calculate nothing. ShearInputFrom works at the other end, gathering a set's
 * input values into the design's input.
 */
#include "detailing/shear_check.h"

#include <iterator>

#include "detailing/names.h"

namespace kesit {

namespace {

class Shear final : public CheckBlock {
  public:
    std::string_view Name() const override { return kShearLimitName; }
    // The stirrups are designed with the detail (they decide where the bars
    // lie), from its inputs as the run reads them.
    bool ReadsDetailAlone() const override { return true; }
    bool TakesShearForces() const override { return true; }

    std::vector<CheckInput> Inputs() const override {
        return {std::begin(kShearInputs), std::end(kShearInputs)};
    }

    CheckVerdict Verdict(const CheckSubject &subject, const CheckOutcome *) const override {
        CheckVerdict verdict;
        // Without a shear design the verdict goes back as constructed, and Report writes nothing.
        if (!subject.shear)
            return verdict;
        verdict.applies = verdict.checked = true;
        verdict.holds = subject.shear->ok;
        return verdict;
    }

    void Report(const CheckSubject &subject, const CheckOutcome *,
                QuantitySink &sink) const override {
        if (subject.shear)
            ReportShear<QuantitySink>(*subject.shear, sink);
    }
};

} // namespace

const CheckBlock &ShearCheck() {
    // Built on the first call; the reference stays valid until the program exits.
    static const Shear block;
    return block;
}

ShearInput ShearInputFrom(const CheckInputValues &values, std::size_t first) {
    ShearInput shear;
    // Values not given keep ShearInput's 0. With first = 10, Vcap is read from value[14].
    for (std::size_t i = 0; i < kShearInputCount; ++i)
        if (values.Given(first + i))
            shear.*kShearInputValues[i] = values.value[first + i];
    shear.hasCapacity = values.Given(first + kCapacityShearInput);
    // Either Vg or Vq is enough; a row with Ve alone turns the default true into false.
    shear.gravityGiven = values.Given(first) || values.Given(first + 1);
    return shear;
}

} // namespace kesit
