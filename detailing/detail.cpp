#include "detailing/detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/calc_fault.h"
#include "calc/design_state.h"

namespace kesit {

namespace {

constexpr std::size_t kMostDiameters = LayerCapacities::kMostDiameters;

// The arrangements of a face in the order they are offered.
struct Candidates {
    std::array<BarArrangement, kMostDiameters> list;
    int count = 0;
};

// The most bars of each diameter of the options in one layer of this web,
// worked out once for both faces.
using LayerCapacity = LayerCapacities::Capacity;

LayerCapacity WorkOutCapacities(double Bw, const DetailOptions &options) {
    LayerCapacity capacity;
    for (int diameter : options.diameters) {
        if (capacity.count == static_cast<int>(kMostDiameters))
            break;
        capacity.most[static_cast<std::size_t>(capacity.count++)] =
            MostBarsInALayer(diameter, Bw, options.layout);
    }
    return capacity;
}

void Arrangements(double provide, const LayerCapacity &capacity, const DetailOptions &options,
                  Candidates &out) {
    out.count = 0;
    if (capacity.count == 0)
        return;
    if (provide == 0) {
        // Two bars run along every face (TBDY 2018 7.4.2.4); the smallest
        // diameter will do, in one layer.
        int smallest = 0;
        for (int i = 1; i < capacity.count; ++i)
            if (options.diameters[static_cast<std::size_t>(i)] <
                options.diameters[static_cast<std::size_t>(smallest)])
                smallest = i;
        BarArrangement two;
        if (ArrangeBarsWithin(0, options.diameters[static_cast<std::size_t>(smallest)],
                              capacity.most[static_cast<std::size_t>(smallest)], options.layout,
                              two) &&
            two.Layers() == 1)
            out.list[static_cast<std::size_t>(out.count++)] = two;
        return;
    }
    for (int i = 0; i < capacity.count; ++i) {
        BarArrangement arrangement;
        if (!ArrangeBarsWithin(provide, options.diameters[static_cast<std::size_t>(i)],
                               capacity.most[static_cast<std::size_t>(i)], options.layout,
                               arrangement))
            continue;
        // Kept in order as they come: after every one it does not precede.
        int at = out.count++;
        for (; at > 0 && ArrangedBefore(arrangement, out.list[static_cast<std::size_t>(at - 1)]);
             --at)
            out.list[static_cast<std::size_t>(at)] = out.list[static_cast<std::size_t>(at - 1)];
        out.list[static_cast<std::size_t>(at)] = arrangement;
    }
}

} // namespace

namespace {

// One pass's moment and the face it stretches.
struct PassLoad {
    PassMoment moment;
    double M;
};

// Chooses a face's bars from its arrangements: for a face a pass stretches,
// the first whose check under that pass holds, with `other` as the
// compression bars, and the next two that hold; when none holds, the first
// three in order, and the checks say why.
// The check a choice worked out for the bars it took, and against which
// compression bars, so that the final check need not work it out again.
struct ChoiceCheck {
    bool known = false;
    PassCheck check;
    bool withCompression = false;
    BarArrangement compression;
};

bool Same(const BarArrangement &a, const BarArrangement &b) {
    return a.count == b.count && a.diameter == b.diameter && a.firstLayer == b.firstLayer &&
           a.secondLayer == b.secondLayer && a.centroid == b.centroid;
}

void ChooseBars(Face &face, const Candidates &candidates, const PassLoad *load, FaceSide side,
                const BarArrangement *other, const CheckedSection &s, ChoiceCheck &first) {
    if (candidates.count == 0)
        return;
    int chosen[3];
    int found = 0;
    if (load && face.provide != 0)
        for (int i = 0; i < candidates.count && found < 3; ++i) {
            const PassCheck check =
                CheckBars(load->moment, side, load->M,
                          &candidates.list[static_cast<std::size_t>(i)], other, s);
            if (found == 0 && check.ok) {
                first.known = true;
                first.check = check;
                first.withCompression = other != nullptr;
                if (other)
                    first.compression = *other;
            }
            if (check.ok)
                chosen[found++] = i;
        }
    if (found == 0)
        for (; found < 3 && found < candidates.count; ++found)
            chosen[found] = found;
    face.hasBars = true;
    face.bars = candidates.list[chosen[0]];
    face.alternativeCount = found - 1;
    for (int i = 1; i < found; ++i)
        face.alternatives[i - 1] = candidates.list[chosen[i]];
}

} // namespace

namespace {
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

bool SameDetailOptions(const DetailOptions &a, const DetailOptions &b) {
    return a.diameters == b.diameters && a.layout.clearCover == b.layout.clearCover &&
           a.layout.stirrup == b.layout.stirrup && a.layout.aggregate == b.layout.aggregate &&
           a.dts == b.dts && a.legs == b.legs && SameBits(a.stirrupSteel, b.stirrupSteel) &&
           a.stirrupGiven == b.stirrupGiven && a.legsGiven == b.legsGiven &&
           SameBits(a.leastArea[0], b.leastArea[0]) && SameBits(a.leastArea[1], b.leastArea[1]) &&
           a.k1OfClass == b.k1OfClass;
}

bool ChecksHold(const Detail &detail) {
    for (int i = 0; i < detail.checkCount; ++i)
        if (!detail.checks[static_cast<std::size_t>(i)].ok)
            return false;
    return true;
}

bool LargestUtilisation(const Detail &detail, double &utilisation) {
    bool any = false;
    for (int i = 0; i < detail.checkCount; ++i) {
        const PassCheck &c = detail.checks[static_cast<std::size_t>(i)];
        if (c.hasBars && (!any || c.utilisation > utilisation)) {
            utilisation = c.utilisation;
            any = true;
        }
    }
    return any;
}

bool DesignedAsTee(const InputValues &in, Location location) {
    return location == Location::Span && IsFlanged(in);
}

InputValues MomentsForDesign(const InputValues &in, Location location, MomentSigns signs) {
    InputValues out = in;
    if (signs != MomentSigns::Analysis)
        return out;
    // 0 - x rather than -x: a moment of 0 stays +0, never -0.
    if (location == Location::Support) {
        out.Mg = 0.0 - in.Mg;
        out.Mq = 0.0 - in.Mq;
    }
    out.Me = std::fabs(in.Me);
    out.Mw = std::fabs(in.Mw);
    return out;
}

Warnings InputWarnings(const InputValues &in, Location location, const DetailOptions &options) {
    Warnings w;
    for (double v : {in.Fcd, in.Fyd, in.Cover, in.Bw, in.D, in.Bt, in.Dt})
        if (v < 0)
            w.Add(WarningCode::NegativeInput);
    for (double m : {in.Mg, in.Mq, in.Me, in.Mw})
        if (m < 0)
            w.Add(WarningCode::NegativeMoment);
    if (in.Mg == 0 && in.Mq == 0 && in.Me == 0 && in.Mw == 0)
        w.Add(WarningCode::NoMoment);
    // Without a depth or a width the run stops at its zero check; "Datada
    // Hata Var" says enough then.
    const bool shaped = in.Bw > 0 && in.D > 0;
    if (in.D > 0 && in.Cover >= in.D / 2)
        w.Add(WarningCode::CoverTooLarge);
    const bool flanged = IsFlanged(in);
    if ((in.Bt != 0 || in.Dt != 0) && !flanged)
        w.Add(WarningCode::FlangeIgnored);
    if (flanged && in.Dt >= in.D)
        w.Add(WarningCode::FlangeDeeperThanSection);
    if (flanged && location == Location::Support)
        w.Add(WarningCode::FlangeInTension);
    // Beyond the band table of design strengths; a concrete class has its
    // own K1, C50's included.
    if (in.Fcd > 330 && !options.k1OfClass)
        w.Add(WarningCode::K1BeyondTable);
    // TBDY 2018 7.4.1.1: Bw >= 25 cm, D >= 30 cm, D <= 3.5 Bw, and with a
    // slab D >= 3 Dt.
    if (shaped && (in.Bw < 25 || in.D < 30 || in.D > 3.5 * in.Bw || (flanged && in.D < 3 * in.Dt)))
        w.Add(WarningCode::SectionLimits);
    if (in.D > 60)
        w.Add(WarningCode::WebBarsRequired);
    for (int diameter : options.diameters)
        if (diameter < kMinimumBarDiameter)
            w.Add(WarningCode::DiameterBelowMinimum);
    if (options.layout.clearCover < kLeastClearCover)
        w.Add(WarningCode::ClearCoverBelowMinimum);
    return w;
}

namespace {

// The face the positive pass stretches (span: bottom, support: top), and
// the other.
Face &StretchedFace(Detail &d) {
    return TensionFace(PassMoment::Positive, d.location) == FaceSide::Bottom ? d.bottom : d.top;
}
Face &CompressedFace(Detail &d) {
    return TensionFace(PassMoment::Positive, d.location) == FaceSide::Bottom ? d.top : d.bottom;
}

} // namespace

namespace {

// The first of Mu1..Mu3 equal to Md (the run takes the first on ties).
int PositiveCombination(const std::array<double, 5> &Mu, double Md) {
    for (int i = 0; i < 3; ++i)
        if (Mu[static_cast<std::size_t>(i)] == Md)
            return i + 1;
    return 1;
}

// A face's governing moment: the largest |Mu| of the combinations that put
// it in tension (Mu > 0 the positive pass's face, Mu < 0 the other), the
// first combination on ties.
void Govern(Face &face, const std::array<double, 5> &Mu, bool positive) {
    for (int i = 0; i < 5; ++i) {
        const double m = Mu[static_cast<std::size_t>(i)];
        if ((positive ? m > 0 : m < 0) && (!face.inTension || std::fabs(m) > face.governing)) {
            face.inTension = true;
            face.governing = std::fabs(m);
            face.combination = i + 1;
        }
    }
}

// The extra passes for the faces whose governing moment the method's two
// passes leave aside, on the state as the run left it, which is put back
// exactly afterwards. False when a pass faults or does not converge.
bool RunEnvelope(Detail &d, const Face &stretched, const Face &compressed, FaceSide positiveFace,
                 FaceSide otherFace) {
    struct Wanted {
        const Face *face;
        FaceSide side;
        bool tee;
    };
    Wanted wanted[2];
    int count = 0;
    const DesignState &S = State;
    if (stretched.inTension && stretched.governing > d.positive.Md)
        wanted[count++] = {&stretched, positiveFace, S.Bt - S.Bw > 0 && S.Dt > 0};
    if (compressed.inTension && (!d.reversalRan || compressed.governing > std::fabs(d.Mneg)))
        wanted[count++] = {&compressed, otherFace, false};
    if (count == 0)
        return true;
    d.warnings.Add(WarningCode::CombinationBeyondMethod);
    const DesignState keptState = State;
    const RunRecord keptPasses = Passes;
    bool done = true;
    try {
        for (int i = 0; i < count; ++i) {
            Detail::EnvelopePass &pass = d.envelope[static_cast<std::size_t>(d.envelopeCount)];
            pass.record = DesignAnotherPass(wanted[i].face->governing, wanted[i].tee);
            pass.face = wanted[i].side;
            pass.combination = wanted[i].face->combination;
            ++d.envelopeCount;
        }
    } catch (const CalcFault &) {
        // Nothing to lay out for that face; the passes after it are not tried.
        done = false;
    }
    State = keptState;
    Passes = keptPasses;
    return done;
}

} // namespace

Detail DescribeResults(const InputValues &in, Location location) {
    const DesignState &S = State;
    Detail d;
    d.location = location;
    d.K1 = S.K1.value();
    d.RhoB = S.RhoB.value();
    d.RhoMax = S.RhoMax.value();
    d.Deff = S.Deff.value();
    d.Mu = {S.Mu1.value(), S.Mu2.value(), S.Mu3.value(), S.Mu4.value(), S.Mu5.value()};
    d.Mneg = S.Mneg.value();
    d.positive = Passes.positive;
    d.Md = d.positive.Md;
    d.positiveCombination = PositiveCombination(d.Mu, d.Md);
    d.reversalRan = Passes.reversalRan;
    if (d.reversalRan) {
        d.reversal = Passes.reversal;
        d.reversalCombination = d.Mu[4] < d.Mu[3] ? 5 : 4;
    }
    d.Ast = S.Ast.value();
    d.Asb = S.Asb.value();

    // Every combination is checked on the face it stretches, against the
    // largest one there.
    const FaceSide positiveFace = TensionFace(PassMoment::Positive, location);
    const FaceSide otherFace = positiveFace == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom;
    Face &stretched = StretchedFace(d);
    Face &compressed = CompressedFace(d);
    Govern(stretched, d.Mu, true);
    Govern(compressed, d.Mu, false);

    if (d.Md < 0)
        d.warnings.Add(WarningCode::NegativeDesignMoment);
    bool negativeSteel = d.Ast < 0 || d.Asb < 0 || d.positive.Ast < 0 || d.positive.Asb < 0;
    if (d.reversalRan)
        negativeSteel = negativeSteel || d.reversal.Ast < 0 || d.reversal.Asb < 0;
    if (negativeSteel)
        d.warnings.Add(WarningCode::NegativeSteel);
    d.hasRhoMin = MinimumSteelRatio(in.Fcd, in.Fyd, d.rhoMin);
    bool faces = !negativeSteel && d.Md >= 0 && in.Bw > 0 && d.Deff > 0;
    if (!faces)
        return d;
    // A section entered the wrong way round, or with negative steel, has no
    // faces whatever a further pass would give; one that faults has none
    // either.
    faces = RunEnvelope(d, stretched, compressed, positiveFace, otherFace);
    for (int i = 0; i < d.envelopeCount; ++i) {
        const PassRecord &p = d.envelope[static_cast<std::size_t>(i)].record;
        if (p.Ast < 0 || p.Asb < 0) {
            d.warnings.Add(WarningCode::NegativeSteel);
            faces = false;
        }
    }
    if (!faces)
        return d;

    // Each face requires the largest of what the passes put on it: a pass's
    // tension steel on its own face, its compression steel on the other.
    stretched.required = d.positive.Ast;
    compressed.required = d.positive.Asb;
    const auto put = [&](const PassRecord &p, FaceSide side) {
        Face &tension = side == positiveFace ? stretched : compressed;
        Face &other = side == positiveFace ? compressed : stretched;
        tension.required = std::max(tension.required, p.Ast);
        other.required = std::max(other.required, p.Asb);
    };
    if (d.reversalRan)
        put(d.reversal, otherFace);
    for (int i = 0; i < d.envelopeCount; ++i)
        put(d.envelope[static_cast<std::size_t>(i)].record,
            d.envelope[static_cast<std::size_t>(i)].face);

    d.hasFaces = true;
    if (d.hasRhoMin) {
        d.hasAsMin = true;
        d.AsMin = d.rhoMin * in.Bw * d.Deff;
    }
    const double gross = IsFlanged(in) ? in.Bw * in.D + (in.Bt - in.Bw) * in.Dt : in.Bw * in.D;
    if (d.bottom.required + d.top.required > gross)
        d.warnings.Add(WarningCode::SteelExceedsConcrete);
    for (Face *face : {&d.bottom, &d.top})
        face->provide =
            face->inTension && d.hasAsMin ? std::max(face->required, d.AsMin) : face->required;
    return d;
}

LayerCapacities::Capacity LayerCapacities::Of(double Bw, const DetailOptions &options) {
    if (options.layout.clearCover != layout_.clearCover ||
        options.layout.stirrup != layout_.stirrup ||
        options.layout.aggregate != layout_.aggregate || options.diameters != diameters_) {
        kept_.fill(Kept());
        layout_ = options.layout;
        diameters_ = options.diameters;
    }
    for (const Kept &k : kept_)
        if (k.capacity.count > 0 && k.Bw == Bw)
            return k.capacity;
    const Capacity capacity = WorkOutCapacities(Bw, options);
    kept_[static_cast<std::size_t>(next_)] = {Bw, capacity};
    next_ = (next_ + 1) % static_cast<int>(kept_.size());
    return capacity;
}

Detail DescribeRun(const InputValues &in, Location location, const DetailOptions &options,
                   LayerCapacities *kept) {
    return LayOutBars(DescribeResults(in, location), in, options, kept);
}

Detail LayOutBars(const Detail &results, const InputValues &in, const DetailOptions &options,
                  LayerCapacities *kept) {
    Detail d = results;
    const Location location = d.location;
    d.layout = options.layout;
    d.dts = options.dts;
    d.warnings.Merge(InputWarnings(in, location, options));
    if (!d.hasFaces)
        return d;
    const FaceSide positiveFace = TensionFace(PassMoment::Positive, location);
    Face &stretched = StretchedFace(d);
    Face &compressed = CompressedFace(d);
    // A beam's continuous bars run through this section: each face keeps
    // at least their area.
    d.bottom.provide = std::max(d.bottom.provide, options.leastArea[0]);
    d.top.provide = std::max(d.top.provide, options.leastArea[1]);

    CheckedSection section;
    section.fcd = in.Fcd / 1000;
    section.fyd = in.Fyd / 1000;
    section.K1 = d.K1;
    section.Bw = in.Bw;
    section.D = in.D;
    section.Bt = in.Bt;
    section.Dt = in.Dt;
    section.hasRhoMin = d.hasRhoMin;
    section.rhoMin = d.rhoMin;
    // The flange is in compression under the positive moment of a span
    // only: at a support, and under any reversal, the web's rectangle is.
    CheckedSection positiveSection = section;
    positiveSection.tee = DesignedAsTee(in, location);

    // Each face under its governing moment.
    const PassLoad positiveLoad{PassMoment::Positive, stretched.governing};
    const PassLoad reversalLoad{PassMoment::Reversal, compressed.governing};
    const PassLoad *stretchedLoad = stretched.inTension ? &positiveLoad : nullptr;
    const PassLoad *compressedLoad = compressed.inTension ? &reversalLoad : nullptr;
    const FaceSide otherFace = positiveFace == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom;

    // The face the positive pass stretches is chosen first, against the
    // other face's first arrangement; then the other, against the bars
    // chosen. At a support the bottom keeps a share of the top's bars.
    const LayerCapacity capacity =
        kept ? kept->Of(in.Bw, options) : WorkOutCapacities(in.Bw, options);
    Candidates first, other;
    Arrangements(stretched.provide, capacity, options, first);
    Arrangements(compressed.provide, capacity, options, other);
    const BarArrangement otherFirst = other.count > 0 ? other.list[0] : BarArrangement();
    ChoiceCheck stretchedCheck, compressedCheck;
    ChooseBars(stretched, first, stretchedLoad, positiveFace,
               other.count > 0 ? &otherFirst : nullptr, positiveSection, stretchedCheck);
    const bool support = location == Location::Support;
    const double providedBefore = compressed.provide;
    if (support && stretched.hasBars) {
        d.supportLimit = SupportBottomShare(options.dts);
        compressed.provide = std::max(compressed.provide, d.supportLimit * stretched.bars.area);
    }
    if (compressed.provide != providedBefore)
        Arrangements(compressed.provide, capacity, options, other);
    ChooseBars(compressed, other, compressedLoad, otherFace,
               stretched.hasBars ? &stretched.bars : nullptr, section, compressedCheck);
    if (support && stretched.hasBars && compressed.hasBars) {
        d.hasSupportRatio = true;
        d.bottomOverTop = compressed.bars.area / stretched.bars.area;
    }

    for (Face *face : {&d.bottom, &d.top}) {
        face->rho = face->provide / (in.Bw * d.Deff);
        if (!face->hasBars)
            d.warnings.Add(WarningCode::BarsDoNotFit);
        else if (face->bars.centroid > in.Cover)
            d.warnings.Add(WarningCode::EffectiveDepthOverstated);
    }

    // The check of what is provided, per face in tension.
    const auto check = [&](const PassLoad &load, const Face &tension, const Face &other,
                           const CheckedSection &s, FaceSide side, const ChoiceCheck &choice) {
        if (!tension.inTension)
            return;
        // The choice's own check, where it was of these very bars.
        const bool same = choice.known && choice.withCompression == other.hasBars &&
                          (!other.hasBars || Same(choice.compression, other.bars));
        PassCheck c =
            same ? choice.check
                 : CheckBars(load.moment, side, load.M, tension.hasBars ? &tension.bars : nullptr,
                             other.hasBars ? &other.bars : nullptr, s);
        c.combination = tension.combination;
        d.checks[static_cast<std::size_t>(d.checkCount++)] = c;
        if (!c.hasBars)
            return;
        if (!c.capacityOk)
            d.warnings.Add(WarningCode::CapacityBelowMoment);
        if (!c.rhoMinOk)
            d.warnings.Add(WarningCode::RatioBelowMinimum);
        if (!c.rhoMaxOk)
            d.warnings.Add(WarningCode::RatioAboveLimit);
        if (!c.ductilityOk)
            d.warnings.Add(WarningCode::DuctilityLimitExceeded);
    };
    check(positiveLoad, stretched, compressed, positiveSection, positiveFace, stretchedCheck);
    check(reversalLoad, compressed, stretched, section, otherFace, compressedCheck);
    return d;
}

} // namespace kesit
