/*
 * Turns enumerators, flags and combination numbers into fixed words, and a pass's check into the
 * list of limits it fails. FailedLimits walks the limits in enum order, asks Holds about each and
 * takes its word from the table LimitName reads, so both spell it alike. No state is kept.
 */
#include "detailing/names.h"

#include <cstddef>
#include <iterator>

namespace kesit {

namespace {

// Returns a copy of the entry, so a table local to the caller is fine; the index is not
// range-checked.
template <typename Table, typename Index> auto At(const Table &table, Index index) {
    return table[static_cast<std::size_t>(index)];
}

constexpr std::size_t kLimits = static_cast<std::size_t>(Limit::Count);
// In the order of Limit; the assert below catches a wrong count, not a swap.
constexpr std::string_view kLimitNames[] = {"capacity", "rho_min", "rho_max", "ductility"};
static_assert(std::size(kLimitNames) == kLimits, "a name for every limit");

constexpr std::string_view kCombinationNames[] = {"Mu1", "Mu2", "Mu3", "Mu4", "Mu5"};

} // namespace

std::string_view FaceName(FaceSide face) { return face == FaceSide::Top ? "top" : "bottom"; }

std::string_view PassMomentName(PassMoment moment) {
    return moment == PassMoment::Reversal ? "reversal" : "positive";
}

std::string_view SeismicClassName(SeismicClass dts) {
    constexpr std::string_view kNames[] = {"1", "1a", "2", "2a", "3", "3a", "4", "4a"};
    return At(kNames, dts);
}

std::string_view CombinationName(int combination) {
    // 3 reads index 2, "Mu3"; 0 gives an empty view.
    return combination >= 1 && combination <= 5 ? kCombinationNames[combination - 1]
                                                : std::string_view();
}

std::string_view ShearLimitName(bool tbdy) { return tbdy ? "TBDY" : "TS500"; }

std::string_view K1SourceName(bool ofClass) { return ofClass ? "class" : "design_strength"; }

std::string_view LimitName(Limit limit) { return At(kLimitNames, limit); }

bool Holds(const PassCheck &check, Limit limit) {
    switch (limit) {
    case Limit::Capacity:
        return check.capacityOk;
    case Limit::RhoMin:
        return check.rhoMinOk;
    case Limit::RhoMax:
        return check.rhoMaxOk;
    case Limit::Ductility:
    case Limit::Count:
        break;
    }
    return check.ductilityOk;
}

std::string FailedLimits(const PassCheck &check, std::string_view separator) {
    if (!check.hasBars)
        return "no_bars";
    std::string text;
    // With rhoMaxOk and ductilityOk false and separator "+", gives "rho_max+ductility".
    for (std::size_t i = 0; i < kLimits; ++i)
        if (!Holds(check, static_cast<Limit>(i)))
            text += (text.empty() ? "" : std::string(separator)) + std::string(kLimitNames[i]);
    return text;
}

} // namespace kesit
