/*
 * Turns the bars at a beam's two supports into the shear those bars can bring about.
 * ProbableMoments runs for each support, CapacityShearOf combines both ends with the vertical
 * loads' shear, and WithCapacityShear puts an end's result into a row's shear input. The functions
 * share no state.
 */
#include "detailing/beam.h"

namespace kesit {

EndMoments ProbableMoments(const Detail &detail, const InputValues &in) {
    EndMoments m;
    if (!detail.hasFaces || !detail.top.hasBars || !detail.bottom.hasBars)
        return m;
    // The web's rectangle, as the support's own checks take it: at a
    // support a flange lies on the tension side of the hogging moment.
    CheckedSection section;
    // CheckBars works in t/cm2, so 4200 kg/cm2 becomes 4.2; tee stays false, which leaves the
    // flange out.
    section.fcd = in.Fcd / 1000;
    section.fyd = in.Fyd / 1000;
    section.K1 = detail.K1;
    section.Bw = in.Bw;
    section.D = in.D;
    section.hasRhoMin = detail.hasRhoMin;
    section.rhoMin = detail.rhoMin;
    // No moment acts in these checks: only the force balance is wanted.
    m.top = CheckBars(PassMoment::Positive, FaceSide::Top, 0, &detail.top.bars, &detail.bottom.bars,
                      section);
    m.bottom = CheckBars(PassMoment::Reversal, FaceSide::Bottom, 0, &detail.bottom.bars,
                         &detail.top.bars, section);
    // CheckBars sets hasBars only with positive depth, strengths, K1, web width and steel area;
    // otherwise the moments below stay 0.
    m.known = m.top.hasBars && m.bottom.hasBars;
    if (!m.known)
        return m;
    m.MrTop = m.top.Mr;
    m.MrBottom = m.bottom.Mr;
    m.MpTop = kOverstrength * m.MrTop;
    m.MpBottom = kOverstrength * m.MrBottom;
    return m;
}

CapacityShear CapacityShearOf(const std::array<EndMoments, kBeamEnds> &ends,
                              const std::array<double, kBeamEnds> &Vdy, double ln) {
    CapacityShear v;
    const EndMoments &left = ends[0], &right = ends[1];
    v.sumOfMoments[0] = left.MpTop + right.MpBottom; // left hogs, right sags
    v.sumOfMoments[1] = left.MpBottom + right.MpTop; // right hogs, left sags
    v.governs = v.sumOfMoments[1] > v.sumOfMoments[0] ? Sway::HoggingRight : Sway::HoggingLeft;
    for (std::size_t d = 0; d < 2; ++d) {
        // With sums of 2100 t*cm and ln of 500 cm this is 4.2 t.
        v.directionShear[d] = v.sumOfMoments[d] / ln;
        for (std::size_t end = 0; end < kBeamEnds; ++end)
            v.directionVe[d][end] = Vdy[end] + v.directionShear[d];
    }
    v.momentShear = v.directionShear[static_cast<std::size_t>(v.governs)];
    for (std::size_t end = 0; end < kBeamEnds; ++end) {
        v.Ve[end] = v.directionVe[static_cast<std::size_t>(v.governs)][end];
        // Equivalent to the moments' shear exceeding Vdy: 4.2 t against Vdy 4 gives Ve 8.2, half
        // 4.1, so true; equality counts the concrete.
        v.concreteIgnored[end] = v.momentShear > 0.5 * v.Ve[end];
    }
    return v;
}

bool FailsBeam(WarningCode code) {
    // A newly added code fails the beam unless it is listed here.
    return code != WarningCode::ConfinementZonesOverlap &&
           code != WarningCode::CapacityShearBelowComputed;
}

ShearInput WithCapacityShear(const ShearInput &row, double Ve, double momentShear) {
    // Works on a copy; a Vcap already in the row is replaced.
    ShearInput shear = row;
    shear.hasCapacity = true;
    shear.Vcap = Ve;
    shear.fromBeam = true;
    shear.momentShear = momentShear;
    return shear;
}

} // namespace kesit
