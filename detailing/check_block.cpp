#include "detailing/check_block.h"

#include <stdexcept>

namespace kesit {

std::shared_ptr<const CheckOutcome> CheckBlock::Evaluate(const CheckSubject &,
                                                         const DetailOptions &, Warnings &) const {
    return nullptr;
}

void CheckBlock::Failures(const CheckSubject &subject, const CheckOutcome *outcome,
                          std::string &failed) const {
    const CheckVerdict verdict = Verdict(subject, outcome);
    if (verdict.applies && !verdict.holds)
        failed += (failed.empty() ? "" : " ") + std::string(Name());
}

void CheckSet::Register(const CheckBlock &block) {
    const std::vector<CheckInput> inputs = block.Inputs();
    if (inputs_.size() + inputs.size() > kMostCheckInputs)
        throw std::length_error("the checks take more than " + std::to_string(kMostCheckInputs) +
                                " inputs in all");
    blocks_.push_back(&block);
    first_.push_back(inputs_.size());
    inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

std::size_t CheckSet::IndexOf(const CheckBlock &block) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i] == &block)
            return i;
    return blocks_.size();
}

int CheckSet::InputOfName(std::string_view folded) const {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        for (std::string_view alias : inputs_[i].aliases)
            if (!alias.empty() && alias == folded)
                return static_cast<int>(i);
    return -1;
}

} // namespace kesit
