#pragma once

// The stable names of what the detail decides, the same in every language:
// the values of JSON keys and the words of a table's check column
// ("bottom", "Mu3", "rho_max"). The checks report with them; the words for
// a person are in present/'s wording tables.

#include <string>
#include <string_view>

#include "detailing/bar_check.h"
#include "detailing/code_limits.h"

namespace kesit {

std::string_view FaceName(FaceSide face);            // "bottom", "top"
std::string_view PassMomentName(PassMoment moment);  // "positive", "reversal"
std::string_view SeismicClassName(SeismicClass dts); // "1", "3a"
std::string_view CombinationName(int combination);   // 1..5: "Mu1".."Mu5"
// The shear limit that governs Vmax: "TS500" or "TBDY".
std::string_view ShearLimitName(bool tbdy);

// Where K1 came from: "class" (TS500's for a concrete class named),
// "design_strength" (the method's band of the Fcd entered).
std::string_view K1SourceName(bool ofClass);

// The limits a pass's check holds its bars to.
enum class Limit { Capacity, RhoMin, RhoMax, Ductility, Count };
std::string_view LimitName(Limit limit); // "capacity", "rho_min", "rho_max", "ductility"
bool Holds(const PassCheck &check, Limit limit);
// The names of the limits a check fails, separated by `separator`; "no_bars"
// for a tension face without bars; empty when it holds.
std::string FailedLimits(const PassCheck &check, std::string_view separator);

// A section's materials below what an earthquake-resisting member may
// take, as the check column names it: the warning's own code.
inline constexpr std::string_view kSeismicMaterialsName = "material_below_seismic_minimum";

} // namespace kesit
