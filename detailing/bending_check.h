#pragma once

// The check of bending with the bars as laid out: the steel each face
// requires and is given, its bars, the support's bottom share and each
// pass's check of the bars at their real depth (detail.h), as one check
// block. A clear cover below the least for beams fails it wherever bars
// were checked.

#include "detailing/check_block.h"
#include "detailing/detail.h"
#include "detailing/names.h"

namespace kesit {

const CheckBlock &BendingCheck();

namespace bending {
template <typename Sink, typename Name>
void ReportFace(Sink &sink, const Name &name, const Face &face) {
    sink.BeginGroup(name);
    sink.Number("required", face.required, Unit::Cm2);
    sink.Flag("in_tension", face.inTension);
    sink.Number("provide", face.provide, Unit::Cm2);
    sink.Number("rho", face.rho, Unit::None);
    if (face.hasBars)
        sink.Bars("bars", face.bars);
    else
        sink.Missing("bars");
    sink.BeginList("alternatives");
    for (int i = 0; i < face.alternativeCount; ++i)
        sink.Bars({}, face.alternatives[static_cast<std::size_t>(i)]);
    sink.EndList();
    sink.EndGroup();
}

// A pass's check: the moment, the bars' depths, the neutral axis against
// its limit, what the bars resist and each limit's verdict.
template <typename Sink> void ReportCheck(Sink &sink, const PassCheck &c) {
    sink.BeginGroup({});
    sink.Code("moment", PassMomentName(c.moment));
    sink.Code("tension_face", FaceName(c.tensionFace));
    sink.Number("Md", c.M, Unit::TonneCm);
    sink.Code("combination", CombinationName(c.combination));
    sink.Number("As", c.As, Unit::Cm2);
    sink.Number("As_prime", c.AsPrime, Unit::Cm2);
    ReportKnown(sink, "d", c.As > 0, c.d, Unit::Cm);
    ReportKnown(sink, "d_prime", c.hasDPrime, c.dPrime, Unit::Cm);
    ReportKnown(sink, "c", c.hasBars, c.c, Unit::Cm);
    ReportKnown(sink, "c_limit", c.hasBars, c.cLimit, Unit::Cm);
    ReportKnown(sink, "Mr", c.hasBars, c.Mr, Unit::TonneCm);
    ReportKnown(sink, "utilisation", c.hasBars, c.utilisation, Unit::None);
    ReportKnown(sink, "eps_s", c.hasBars, c.epsS, Unit::None);
    ReportKnown(sink, "rho", c.hasBars, c.rho, Unit::None);
    ReportKnown(sink, "rho_prime", c.hasBars, c.rhoPrime, Unit::None);
    sink.Flag("capacity_ok", c.capacityOk);
    sink.Flag("rho_min_ok", c.rhoMinOk);
    sink.Flag("rho_max_ok", c.rhoMaxOk);
    sink.Flag("ductility_ok", c.ductilityOk);
    sink.Flag("ok", c.ok);
    sink.EndGroup();
}

} // namespace bending

// The bending check's quantities: the least steel, the bar layout, the
// faces, the support's share and each pass's check. A template over the
// sink so that a writer that knows its sink's type has the calls inline
// (JSON's, where a record holds a hundred of them); the block reports
// through the interface.
template <typename Sink> void ReportBending(const Detail &d, Sink &sink) {
    using bending::ReportCheck;
    using bending::ReportFace;
    ReportKnown(sink, "rho_min", d.hasRhoMin, d.rhoMin, Unit::None);
    ReportKnown(sink, "As_min", d.hasAsMin, d.AsMin, Unit::Cm2);
    sink.BeginGroup("layout");
    sink.Integer("clear_cover", d.layout.clearCover, Unit::Mm);
    sink.Integer("stirrup", d.layout.stirrup, Unit::Mm);
    sink.Integer("aggregate", d.layout.aggregate, Unit::Mm);
    sink.Code("dts", SeismicClassName(d.dts));
    sink.EndGroup();
    if (d.hasFaces) {
        sink.BeginGroup("faces");
        ReportFace(sink, "bottom", d.bottom);
        ReportFace(sink, "top", d.top);
        sink.EndGroup();
    } else {
        sink.Missing("faces");
    }
    if (d.hasSupportRatio) {
        sink.BeginGroup("support_ratio");
        sink.Number("limit", d.supportLimit, Unit::None);
        sink.Number("bottom_over_top", d.bottomOverTop, Unit::None);
        sink.EndGroup();
    } else {
        sink.Missing("support_ratio");
    }
    if (d.hasFaces) {
        sink.BeginList("checks");
        for (int i = 0; i < d.checkCount; ++i)
            ReportCheck(sink, d.checks[static_cast<std::size_t>(i)]);
        sink.EndList();
    } else {
        sink.Missing("checks");
    }
}

// What a table's check column says of a clear cover below the least for
// beams: no section with it holds as a whole, whatever its bars' checks.
inline constexpr std::string_view kCoverLimitName = "cover";

} // namespace kesit
