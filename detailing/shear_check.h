#pragma once

// The stirrups (shear.h) as a check block: its inputs are the shear forces
// at the section, Vg, Vq, Ve, Vw and the capacity shear Vcap, all in t
// and all optional; a section given none of them has no shear design.

#include <cstddef>

#include "detailing/check_block.h"
#include "detailing/names.h"
#include "detailing/shear.h"

namespace kesit {

const CheckBlock &ShearCheck();

// The shear block's inputs, in their order; Vcap is given or not, never 0
// by default.
constexpr std::size_t kShearInputCount = 5;
constexpr std::size_t kCapacityShearInput = 4;
// What each of them is in the shear design's input.
inline constexpr double ShearInput::*kShearInputValues[kShearInputCount] = {
    &ShearInput::Vg, &ShearInput::Vq, &ShearInput::Ve, &ShearInput::Vw, &ShearInput::Vcap};

// The shear forces among a set's input values, the shear block's from
// `first`: each given one where it is, 0 for the others, and Vcap only
// where given.
ShearInput ShearInputFrom(const CheckInputValues &values, std::size_t first);

// The shear block's inputs as a header names them.
inline constexpr CheckInput kShearInputs[kShearInputCount] = {
    {"Vg", {"vg"}, Quantity::Force},     {"Vq", {"vq"}, Quantity::Force},
    {"Ve", {"ve"}, Quantity::Force},     {"Vw", {"vw"}, Quantity::Force},
    {"Vcap", {"vcap"}, Quantity::Force},
};

// A shear design's quantities (a section's stirrups, or a beam end's). A
// template over the sink, as ReportBending is.
template <typename Sink> void ReportShear(const ShearDesign &s, Sink &sink) {
    sink.BeginGroup("input");
    for (std::size_t i = 0; i < kShearInputCount; ++i)
        ReportKnown(sink, kShearInputs[i].name, i != kCapacityShearInput || s.input.hasCapacity,
                    s.input.*kShearInputValues[i], Unit::Tonne);
    sink.EndGroup();
    sink.BeginList("Vu");
    for (double Vu : s.Vu)
        sink.Number({}, Vu, Unit::Tonne);
    sink.EndList();
    sink.Number("Vd", s.Vd, Unit::Tonne);
    sink.Number("d", s.d, Unit::Cm);
    sink.Number("fctd", s.fctd, Unit::KgPerCm2);
    sink.Number("fywd", s.fywd, Unit::KgPerCm2);
    sink.Number("Vcr", s.Vcr, Unit::Tonne);
    sink.Number("Vc", s.Vc, Unit::Tonne);
    sink.Number("Vc_confinement", s.VcConfinement, Unit::Tonne);
    sink.Number("Vmax", s.Vmax, Unit::Tonne);
    sink.Number("Vmax_TS500", s.VmaxTS500, Unit::Tonne);
    ReportKnown(sink, "Vmax_TBDY", s.seismic, s.VmaxTBDY, Unit::Tonne);
    sink.Code("Vmax_limit", ShearLimitName(s.tbdyGoverns));
    ReportKnown(sink, "earthquake_shear", s.hasEarthquakeShear, s.earthquakeShear, Unit::Tonne);
    ReportKnown(sink, "Asw_s_required", s.designed, s.AswSRequired, Unit::Cm2PerCm);
    ReportKnown(sink, "Asw_s_required_confinement", s.designed, s.AswSRequiredConfinement,
                Unit::Cm2PerCm);
    ReportKnown(sink, "Asw_s_min", s.designed, s.AswSMin, Unit::Cm2PerCm);
    sink.Number("Asw", s.Asw, Unit::Cm2);
    ReportKnown(sink, "s_required", s.designed, s.sRequired, Unit::Cm);
    ReportKnown(sink, "s_required_confinement", s.designed, s.sRequiredConfinement, Unit::Cm);
    ReportKnown(sink, "s_middle", s.designed, s.sMiddle, Unit::Cm);
    ReportKnown(sink, "s_confinement", s.designed, s.sConfinement, Unit::Cm);
    sink.Number("confinement_length", s.confinementLength, Unit::Cm);
    ReportKnown(sink, "smallest_bar", s.smallestBar > 0, s.smallestBar, Unit::Mm);
    sink.Integer("stirrup", s.stirrup, Unit::Mm);
    sink.Integer("legs", s.legs, Unit::None);
    sink.Number("leg_spacing", s.legSpacing, Unit::Mm);
    sink.Flag("ok", s.ok);
    sink.Flag("stirrup_chosen", s.stirrupChosen);
}

// What a table's check column says of stirrups that fail.
inline constexpr std::string_view kShearLimitName = "shear";

} // namespace kesit
