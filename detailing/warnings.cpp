/*
 * Turns the set's bits back into codes, lowest bit first; an empty set gives an empty vector.
 */
#include "detailing/warnings.h"

namespace kesit {

std::vector<WarningCode> Warnings::List() const {
    std::vector<WarningCode> codes;
    for (int i = 0; i < kWarningCount; ++i)
        if (bits_ & (std::uint64_t{1} << i))
            codes.push_back(static_cast<WarningCode>(i));
    return codes;
}

} // namespace kesit
