#pragma once

// What may be wrong with a section or a beam: one code each, in the order
// they are reported, and a set of them. The words for each code are in the
// wording tables.

#include <cstdint>
#include <vector>

namespace kesit {

// What may be wrong with a section, in the order they are reported.
enum class WarningCode {
    NegativeInput,
    NegativeMoment,
    NoMoment,
    CoverTooLarge,
    FlangeIgnored,
    FlangeDeeperThanSection,
    FlangeInTension,
    K1BeyondTable,
    SectionLimits,
    WebBarsRequired,
    DiameterBelowMinimum,
    ClearCoverBelowMinimum,
    NegativeDesignMoment,
    NegativeSteel,
    CombinationBeyondMethod,
    SteelExceedsConcrete,
    BarsDoNotFit,
    EffectiveDepthOverstated,
    CapacityBelowMoment,
    RatioBelowMinimum,
    RatioAboveLimit,
    DuctilityLimitExceeded,
    ShearExceedsMaximum,
    CapacityShearNotGiven,
    StirrupLegsTooFar,
    StirrupsTooDense,
    StirrupBelowMinimum,
    MaterialBelowSeismicMinimum,
    // A beam's, after its rows' own.
    BeamIncomplete,
    ClearSpanMissing,
    CapacityShearExceedsLimit,
    GravityShearMissing,
    CapacityShearBelowComputed,
    ConfinementZonesOverlap,
    DeepBeam,
    Count // not a warning: the number of codes, which every table of words is sized to
};
constexpr int kWarningCount = static_cast<int>(WarningCode::Count);

// A set of warnings; iterating it gives them in the order above.
class Warnings {
  public:
    void Add(WarningCode code) { bits_ |= Bit(code); }
    bool Has(WarningCode code) const { return (bits_ & Bit(code)) != 0; }
    bool Empty() const { return bits_ == 0; }
    void Merge(Warnings other) { bits_ |= other.bits_; }
    std::vector<WarningCode> List() const;

  private:
    static_assert(kWarningCount <= 64, "one bit per code");
    static std::uint64_t Bit(WarningCode code) {
        return std::uint64_t{1} << static_cast<int>(code);
    }
    std::uint64_t bits_ = 0;
};

} // namespace kesit
