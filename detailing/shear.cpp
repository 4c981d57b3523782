#include "detailing/shear.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kesit {

bool ResistsEarthquake(const InputValues &in, const ShearInput *shear) {
    return in.Me != 0 || (shear && (shear->Ve != 0 || shear->hasCapacity));
}

namespace {

// The smaller of a spacing and a limit, remembering which governs.
void Limit(double &s, SpacingLimit &governs, double limit, SpacingLimit which) {
    if (limit < s) {
        s = limit;
        governs = which;
    }
}

} // namespace

ShearDesign DesignShear(const InputValues &in, const ShearInput &shear, const Detail &detail,
                        const DetailOptions &options) {
    ShearDesign r;
    r.input = shear;
    const double Vg = shear.Vg, Vq = shear.Vq, Ve = shear.Ve, Vw = shear.Vw;
    // The moments' combinations, for the shears. An analysis gives the
    // gravity loads' shear with its sign; the earthquake and the wind act
    // either way, so each adds its magnitude to the gravity part's: signed
    // and unsigned forces give the same design shear.
    const double Ee = std::fabs(Ve), Ew = std::fabs(Vw);
    r.Vu = {std::fabs(1.4 * Vg + 1.6 * Vq), std::fabs(Vg + 1.3 * Vq) + 1.3 * Ew,
            std::fabs(Vg + Vq) + Ee, std::fabs(0.9 * Vg) + 1.3 * Ew, std::fabs(0.9 * Vg) + Ee};
    for (double Vu : r.Vu)
        r.Vd = std::max(r.Vd, Vu);
    if (shear.hasCapacity)
        r.Vd = std::max(r.Vd, std::fabs(shear.Vcap));

    // The effective depth of the bars as laid out: those the positive pass
    // stretches, or the cover where that face has none.
    const Face &tension = detail.FaceOn(TensionFace(PassMoment::Positive, detail.location));
    r.depthFromBars = detail.hasFaces && tension.hasBars;
    r.depthOffset = r.depthFromBars ? tension.bars.centroid : in.Cover;
    r.d = in.D - r.depthOffset;
    for (const Face *face : {&detail.bottom, &detail.top})
        if (detail.hasFaces && face->hasBars &&
            (r.smallestBar == 0 || face->bars.diameter < r.smallestBar))
            r.smallestBar = face->bars.diameter;

    r.fck = 1.5 * (in.Fcd * kMegapascalPerKgCm2);
    r.fctdMegapascal = DesignTensileStrength(in.Fcd);
    r.fctd = r.fctdMegapascal / kMegapascalPerKgCm2;
    r.fywd = options.stirrupSteel > 0 ? options.stirrupSteel : in.Fyd;
    // TS500 8.1: the cracking shear, the concrete's share, the upper limit
    // (kg, to t).
    r.Vcr = 0.65 * r.fctd * in.Bw * r.d / 1000;
    r.Vc = 0.8 * r.Vcr;
    r.VmaxTS500 = 0.22 * in.Fcd * in.Bw * r.d / 1000;
    // A section that resists earthquake: TBDY 2018's limit too, in N of
    // MPa and mm (fck back from the design strength, gamma_mc = 1.5), to t.
    r.seismic = ResistsEarthquake(in, &shear);
    r.Vmax = r.VmaxTS500;
    if (r.seismic) {
        r.VmaxTBDY = 0.85 * std::sqrt(r.fck) * (10 * in.Bw) * (10 * r.d) / 9806.65;
        r.tbdyGoverns = r.VmaxTBDY < r.VmaxTS500;
        if (r.tbdyGoverns)
            r.Vmax = r.VmaxTBDY;
    }
    // The earthquake's part of the design shear: with a capacity shear,
    // what it adds to the gravity loads' shear.
    if (shear.fromBeam) {
        // A beam's own capacity shear: the concrete is not counted where the
        // probable moments give more than half of it.
        r.hasEarthquakeShear = true;
        r.earthquakeShear = shear.momentShear;
        r.concreteIgnoredInZones = shear.momentShear > 0.5 * std::fabs(shear.Vcap);
    } else if (shear.hasCapacity) {
        r.hasEarthquakeShear = true;
        r.earthquakeShear = std::max(std::fabs(shear.Vcap) - std::fabs(Vg + Vq), std::fabs(Ve));
        r.concreteIgnoredInZones = r.earthquakeShear > 0.5 * r.Vd;
    } else {
        r.hasEarthquakeShear = Ve != 0;
        r.earthquakeShear = std::fabs(Ve);
        r.concreteIgnoredInZones = Ee > 0.5 * (std::fabs(Vg + Vq) + Ee);
    }
    r.VcConfinement = r.concreteIgnoredInZones ? 0.0 : r.Vc;

    r.stirrup = options.layout.stirrup;
    r.legs = options.legs;
    r.Asw = r.legs * BarArea(r.stirrup);
    r.confinementLength = 2 * in.D;
    r.legSpacing = (10 * in.Bw - 2 * options.layout.clearCover - r.stirrup) / (r.legs - 1);

    // A negative strength or width is warned of with the input; nothing is
    // designed on it. A section without effective depth has no room for
    // any shear.
    const bool materials = in.Fcd > 0 && in.Bw > 0 && r.fywd > 0;
    r.withinMaximum = r.Vd <= r.Vmax;
    r.beyondConcrete = r.Vd > r.Vcr;
    r.designed = materials && r.d > 0 && r.withinMaximum;
    if (materials && !r.designed) {
        r.warnings.Add(WarningCode::ShearExceedsMaximum);
    } else if (r.designed) {
        r.AswSMin = 0.3 * r.fctd * in.Bw / r.fywd;
        r.AswSRequired = r.AswSMin;
        if (r.beyondConcrete) {
            r.AswSStrength = (r.Vd - r.Vc) * 1000 / (r.fywd * r.d);
            r.AswSRequired = std::max(r.AswSStrength, r.AswSMin);
        }
        r.AswSRequiredConfinement = r.AswSRequired;
        if (r.concreteIgnoredInZones) {
            r.AswSStrengthConfinement = r.Vd * 1000 / (r.fywd * r.d);
            r.AswSRequiredConfinement = std::max(r.AswSMin, r.AswSStrengthConfinement);
        }
        r.sRequired = r.Asw / r.AswSRequired;
        r.sRequiredConfinement = r.Asw / r.AswSRequiredConfinement;

        // Between the zones: d/2, or d/4 where the shear is high.
        double middle = r.sRequired;
        r.highShear = r.Vd > 3 * r.Vcr;
        r.middleLimit = r.highShear ? r.d / 4 : r.d / 2;
        Limit(middle, r.middleGoverns, r.middleLimit,
              r.highShear ? SpacingLimit::QuarterDepth : SpacingLimit::HalfDepth);
        // In the zones: d/4, 8 times the smallest bar, 15 cm.
        double zone = r.sRequiredConfinement;
        Limit(zone, r.confinementGoverns, r.d / 4, SpacingLimit::QuarterDepth);
        if (r.smallestBar > 0) {
            r.barSpacingLimit = 8 * r.smallestBar / 10.0;
            Limit(zone, r.confinementGoverns, r.barSpacingLimit, SpacingLimit::BarDiameter);
        }
        Limit(zone, r.confinementGoverns, kLargestZoneSpacing, SpacingLimit::Absolute);
        // As drawings give them: whole centimetres, rounded down.
        r.sMiddle = static_cast<int>(std::min(std::floor(middle), 1e6));
        r.sConfinement = static_cast<int>(std::min(std::floor(zone), 1e6));
        if (r.sMiddle < kLeastStirrupSpacing || r.sConfinement < kLeastStirrupSpacing)
            r.warnings.Add(WarningCode::StirrupsTooDense);
    }
    // The capacity shear needs both ends of the beam, which one section
    // does not know.
    if ((Ve != 0 || in.Me != 0) && !shear.hasCapacity)
        r.warnings.Add(WarningCode::CapacityShearNotGiven);
    if (r.legSpacing > kLargestLegSpacing)
        r.warnings.Add(WarningCode::StirrupLegsTooFar);
    if (r.stirrup < kMinimumStirrupDiameter)
        r.warnings.Add(WarningCode::StirrupBelowMinimum);
    r.ok = r.designed && r.warnings.Empty();
    return r;
}

} // namespace kesit

namespace kesit {

int LeastLegs(double Bw, int clearCover, int stirrup) {
    const double width = 10 * Bw - 2 * clearCover - stirrup;
    // Started near the answer, which it can exceed by one at most.
    const double first = std::ceil(width / kLargestLegSpacing) + 1;
    if (!(first <= kMostLegs + 2))
        return kMostLegs + 1;
    const auto closeEnough = [&](int legs) { return width / (legs - 1) <= kLargestLegSpacing; };
    int legs = static_cast<int>(std::max(2.0, first));
    while (!closeEnough(legs))
        ++legs;
    while (legs > 2 && closeEnough(legs - 1))
        --legs;
    return std::min(legs, kMostLegs + 1);
}

namespace {

// The bars of a section laid out inside one stirrup tried, and the legs
// that stirrup may have. Laid out only when the trials reach it: most
// sections take the first stirrup tried.
struct Tried {
    DetailOptions options;
    int fewestLegs = 0, mostLegs = 0;
    bool laid = false;
    Detail detail;
};

// The trials of one section: its results before the bars, and each stirrup
// tried with what was laid out for it so far, with the values and options
// they were worked out for.
struct Trials {
    bool used = false;
    InputValues in;
    Location location = Location::Span;
    DetailOptions options;
    Detail results;
    std::array<Tried, 3> tried;
    std::size_t count = 0;
};

void Prepare(Trials &trials, const InputValues &in, Location location,
             const DetailOptions &options) {
    constexpr int kDiameters[] = {8, 10, 12};
    trials.used = true;
    trials.in = in;
    trials.location = location;
    trials.options = options;
    trials.results = DescribeResults(in, location);
    trials.count = 0;
    for (int diameter : kDiameters) {
        Tried &t = trials.tried[trials.count++];
        t.options = options;
        t.laid = false;
        if (!options.stirrupGiven)
            t.options.layout.stirrup = diameter;
        if (options.legsGiven) {
            t.fewestLegs = t.mostLegs = options.legs;
        } else {
            t.fewestLegs = LeastLegs(in.Bw, options.layout.clearCover, t.options.layout.stirrup);
            // Twelve legs alone, too far apart: the warning says why.
            // Otherwise the most are known once the bars are laid out.
            t.mostLegs = -1;
            if (t.fewestLegs > kMostLegs)
                t.fewestLegs = t.mostLegs = kMostLegs;
        }
        if (options.stirrupGiven)
            break;
    }
}

void Lay(Tried &t, const Detail &results, const InputValues &in, Location location,
         LayerCapacities *capacities) {
    if (t.laid)
        return;
    t.laid = true;
    t.detail = LayOutBars(results, in, t.options, capacities);
    if (t.mostLegs >= 0)
        return;
    // As many legs as the first layer has bars for them to hold.
    const Face &face = t.detail.FaceOn(TensionFace(PassMoment::Positive, location));
    t.mostLegs = t.fewestLegs;
    if (t.detail.hasFaces && face.hasBars)
        t.mostLegs = std::min(kMostLegs, std::max(t.fewestLegs, face.bars.firstLayer));
}

} // namespace

struct DetailCache::Kept {
    std::array<Trials, 4> trials;
    std::size_t next = 0;
    LayerCapacities capacities;
};

DetailCache::DetailCache() : kept_(std::make_unique<Kept>()) {}
DetailCache::~DetailCache() = default;
LayerCapacities &DetailCache::Capacities() { return kept_->capacities; }

namespace {

// The trials of the section `in` as the run just designed it, found among
// the last few sections' kept, or begun (in `fresh` without a cache).
Trials &TrialsOf(const InputValues &in, Location location, const DetailOptions &options,
                 DetailCache *cache, std::unique_ptr<Trials> &fresh) {
    if (!cache) {
        fresh = std::make_unique<Trials>();
        Prepare(*fresh, in, location, options);
        return *fresh;
    }
    DetailCache::Kept &kept = cache->Held();
    for (Trials &trials : kept.trials)
        if (trials.used && trials.location == location &&
            std::memcmp(&trials.in, &in, sizeof in) == 0 &&
            SameDetailOptions(trials.options, options))
            return trials;
    Trials &trials = kept.trials[kept.next];
    kept.next = (kept.next + 1) % kept.trials.size();
    Prepare(trials, in, location, options);
    return trials;
}

} // namespace

SectionWithShear DescribeRunWithShear(const InputValues &in, Location location,
                                      const ShearInput &shear, const DetailOptions &options,
                                      DetailCache *cache) {
    std::unique_ptr<Trials> fresh;
    Trials &trials = TrialsOf(in, location, options, cache, fresh);
    LayerCapacities *capacities = cache ? &cache->Capacities() : nullptr;
    SectionWithShear out;
    if (options.stirrupGiven && options.legsGiven) {
        Tried &t = trials.tried[0];
        Lay(t, trials.results, in, location, capacities);
        out.detail = t.detail;
        out.shear = DesignShear(in, shear, out.detail, options);
        return out;
    }
    const std::size_t count = trials.count;
    // Legs ascending, the diameter ascending for each number of legs, up to
    // the most legs of any stirrup tried.
    int fewest = trials.tried[0].fewestLegs;
    for (std::size_t i = 1; i < count; ++i)
        fewest = std::min(fewest, trials.tried[i].fewestLegs);
    bool first = true;
    for (int legs = fewest;; ++legs) {
        for (std::size_t i = 0; i < count; ++i) {
            Tried &t = trials.tried[i];
            if (legs < t.fewestLegs)
                continue;
            Lay(t, trials.results, in, location, capacities);
            if (legs > t.mostLegs)
                continue;
            t.options.legs = legs;
            out.shear = DesignShear(in, shear, t.detail, t.options);
            out.shear.stirrupChosen = true;
            out.detail = t.detail;
            // Vd beyond Vmax with the first: the section is too small
            // whatever the stirrups (larger ones leave less depth).
            if (first && !out.shear.designed)
                return out;
            first = false;
            const Warnings &w = out.shear.warnings;
            if (out.shear.designed && !w.Has(WarningCode::StirrupsTooDense) &&
                !w.Has(WarningCode::StirrupLegsTooFar))
                return out;
        }
        int most = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Lay(trials.tried[i], trials.results, in, location, capacities);
            most = std::max(most, trials.tried[i].mostLegs);
        }
        if (legs >= most)
            return out;
    }
}

} // namespace kesit
