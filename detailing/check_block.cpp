/*
 * Gives check blocks their default behaviour and lines them up in a set. Register keeps blocks_
 * and first_ in step, so a block's inputs run on from first_ at its own index, and InputOfName
 * returns a position in that same joined order.
 */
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
    // Both refusals come before any member changes, so a rejected block leaves the set as it was.
    // With 6 inputs registered, a block of 3 would make 9, over the 8 allowed.
    if (inputs_.size() + inputs.size() > kMostCheckInputs)
        throw std::length_error("the checks take more than " + std::to_string(kMostCheckInputs) +
                                " inputs in all");
    // A header's names are matched folded: an alias that is not would
    // never find its column.
    for (const CheckInput &input : inputs) {
        if (input.name.empty())
            throw std::invalid_argument("an input of the check " + std::string(block.Name()) +
                                        " has no name");
        // An empty alias has no characters to loop over, so front() and back() are never reached
        // on it.
        for (std::string_view alias : input.aliases)
            for (char ch : alias)
                if ((ch >= 'A' && ch <= 'Z') || ch == '\t' || alias.front() == ' ' ||
                    alias.back() == ' ')
                    throw std::invalid_argument("the alias '" + std::string(alias) + "' of " +
                                                std::string(input.name) + " is not folded");
    }
    // Until a block takes the shear forces, this index equals the count. If the second block takes
    // them, it stays at 1 while the count becomes 2. The comparison needs the size before
    // push_back.
    if (shearForces_ == blocks_.size() && !block.TakesShearForces())
        ++shearForces_;
    blocks_.push_back(&block);
    keepsFindings_ = keepsFindings_ || !block.ReadsDetailAlone();
    first_.push_back(inputs_.size());
    inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

int CheckSet::InputOfName(std::string_view folded) const {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        for (std::string_view alias : inputs_[i].aliases)
            if (!alias.empty() && alias == folded)
                return static_cast<int>(i);
    return -1;
}

} // namespace kesit
