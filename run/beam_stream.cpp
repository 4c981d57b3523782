#include "run/beam_stream.h"

#include <algorithm>
#include <cmath>

namespace kesit {

namespace {

// A row designed again with other shear forces (none: null), a fixed
// stirrup where given and the least areas the beam's continuity asks: its
// values as the first design read them (already in the program's units),
// so that the run is the same run.
SectionResult Redesign(const BeamRow &row, Location location, const ShearInput *shear,
                       const std::array<int, kStirrupFieldCount> &stirrup,
                       const RunOptions &options, DetailCache *cache) {
    double v[kFieldCount];
    for (std::size_t i = 0; i < kFieldCount; ++i)
        v[i] = row.result.inputs.*kFields[i].value;
    DetailOptions detailing;
    EvaluationOptions evaluation;
    evaluation.detail = &options.detailing;
    if (row.leastArea[0] > 0 || row.leastArea[1] > 0) {
        detailing = options.detailing;
        detailing.leastArea = row.leastArea;
        evaluation.detail = &detailing;
    }
    evaluation.location = location;
    // The classes the strengths came from, said again (the values are the
    // classes' already).
    evaluation.materials = row.result.materials;
    evaluation.hasShear = shear != nullptr;
    if (shear)
        evaluation.shear = *shear;
    evaluation.checks = row.result.checks;
    if (row.result.findings)
        evaluation.checkInputs = &row.result.findings->inputs;
    evaluation.stirrup = stirrup;
    evaluation.cache = cache;
    return EvaluateValues(v, evaluation);
}

bool SameArrangement(const BarArrangement &a, const BarArrangement &b) {
    return a.count == b.count && a.diameter == b.diameter && a.firstLayer == b.firstLayer &&
           a.secondLayer == b.secondLayer && a.centroid == b.centroid;
}

bool SameBars(const Detail &a, const Detail &b) {
    for (FaceSide side : {FaceSide::Bottom, FaceSide::Top}) {
        const Face &fa = a.FaceOn(side), &fb = b.FaceOn(side);
        if (fa.hasBars != fb.hasBars || (fa.hasBars && !SameArrangement(fa.bars, fb.bars)))
            return false;
    }
    return true;
}

// A face of a row designed with faces and bars; null otherwise.
const Face *BarsOf(const BeamRow *row, FaceSide side) {
    if (!row || row->result.status != SectionStatus::Results || !row->result.hasDetail ||
        !row->result.detail.hasFaces)
        return nullptr;
    const Face &face = row->result.detail.FaceOn(side);
    return face.hasBars ? &face : nullptr;
}

BarArrangement TwoBars(int diameter) {
    BarArrangement bars;
    bars.count = 2;
    bars.diameter = diameter;
    bars.area = 2 * BarArea(diameter);
    bars.firstLayer = 2;
    return bars;
}

// The least areas that run the whole length, from the rows as designed:
// false when a support's top bars are not known.
bool ContinuousAreas(const std::array<BeamRow *, 3> &rows, Continuity &continuity) {
    const Face *leftTop = BarsOf(rows[0], FaceSide::Top);
    const Face *rightTop = BarsOf(rows[2], FaceSide::Top);
    if (!leftTop || !rightTop)
        return false;
    const double least = TwoBars(kMinimumBarDiameter).area;
    continuity.topArea = std::max(least, std::max(leftTop->bars.area, rightTop->bars.area) / 4);
    continuity.bottomArea = least;
    return true;
}

// The least area per face (bottom, top) the continuous bars ask of a row:
// the span keeps the continuous top bars, every row the bottom ones, and
// the supports' tops at least 2Ø12.
std::array<double, 2> LeastAreas(const Continuity &continuity, bool span) {
    return {continuity.bottomArea, span ? continuity.topArea : TwoBars(kMinimumBarDiameter).area};
}

// Raises the rows whose bars fall short of the continuous ones and designs
// them again, until the continuous bars no longer change (a support's new
// bottom can change its top's choice); false when they cannot be known.
bool Continue(const std::array<BeamRow *, 3> &rows, const RunOptions &options, DetailCache *cache,
              Continuity &continuity) {
    // Each end is designed at most twice with its stirrup free (first, and
    // when its Vcap is dropped), then with it fixed, which keeps its bars:
    // four rounds settle every beam.
    constexpr int kRounds = 4;
    bool settled = false;
    for (int round = 0; round < kRounds && !settled; ++round) {
        if (!ContinuousAreas(rows, continuity))
            return false;
        bool raised = false;
        for (std::size_t slot = 0; slot < rows.size(); ++slot) {
            BeamRow *row = rows[slot];
            if (!row)
                continue;
            const std::array<double, 2> least = LeastAreas(continuity, slot == 1);
            std::array<const Face *, 2> faces{BarsOf(row, FaceSide::Bottom),
                                              BarsOf(row, FaceSide::Top)};
            bool shortOfIt = false;
            for (std::size_t k = 0; k < 2; ++k)
                shortOfIt = shortOfIt || (faces[k] && !Reaches(faces[k]->bars.area, least[k]));
            if (!shortOfIt)
                continue;
            raised = true;
            std::array<BarArrangement, 2> before{};
            for (std::size_t k = 0; k < 2; ++k)
                if (faces[k])
                    before[k] = faces[k]->bars;
            for (std::size_t k = 0; k < 2; ++k)
                row->leastArea[k] = std::max(row->leastArea[k], least[k]);
            row->result = Redesign(*row, row->location, row->hasShear ? &row->shear : nullptr,
                                   row->stirrup, options, cache);
            for (std::size_t k = 0; k < 2; ++k) {
                const FaceSide side = k == 0 ? FaceSide::Bottom : FaceSide::Top;
                const Face *now = BarsOf(row, side);
                if (!now || SameArrangement(now->bars, before[k]))
                    continue;
                // A face raised again keeps the bars it first had.
                Continuity::Raised *entry = nullptr;
                for (int i = 0; i < continuity.raisedCount; ++i)
                    if (continuity.raised[i].line == row->line && continuity.raised[i].face == side)
                        entry = &continuity.raised[i];
                if (!entry && continuity.raisedCount < static_cast<int>(continuity.raised.size())) {
                    entry = &continuity.raised[continuity.raisedCount++];
                    entry->line = row->line;
                    entry->face = side;
                    entry->before = before[k];
                }
                if (entry)
                    entry->after = now->bars;
            }
        }
        if (!raised)
            return true;
    }
    return ContinuousAreas(rows, continuity);
}

// The bars that carry the continuous areas: the span's top bars, else the
// fewest bars of the smallest diameter of at least Ø12 that lay out.
void CarryingBars(const BeamRow *span, const BeamRow &support, const RunOptions &options,
                  Continuity &continuity) {
    continuity.bottom = TwoBars(kMinimumBarDiameter);
    if (const Face *top = BarsOf(span, FaceSide::Top)) {
        continuity.top = top->bars;
        return;
    }
    continuity.top = TwoBars(kMinimumBarDiameter);
    for (int diameter : options.detailing.diameters)
        if (diameter >= kMinimumBarDiameter &&
            ArrangeBars(continuity.topArea, diameter, support.result.inputs.Bw,
                        options.detailing.layout, continuity.top))
            return;
}

// The beam's verdict: it holds only where every section of it does (the
// bending and shear checks of each row, not the capacity shear alone) and
// no warning of the beam's own fails it; what its rows fail is kept, so
// that a beam that does not hold names why.
BeamResult &Concluded(BeamResult &beam, const std::array<BeamRow *, 3> &rows) {
    for (const BeamRow *row : rows) {
        if (!row)
            continue;
        bool checked = false;
        const bool holds = SectionHolds(row->result, checked);
        if (!holds || !checked)
            beam.ok = false;
        std::string failed = FailedChecks(row->result, checked);
        if (!checked)
            failed += (failed.empty() ? "" : " ") + std::string(kNotCheckedName);
        for (std::size_t at = 0; at < failed.size();) {
            std::size_t next = failed.find(' ', at);
            if (next == std::string::npos)
                next = failed.size();
            std::string name = failed.substr(at, next - at);
            if (!name.empty() && std::find(beam.rowFailures.begin(), beam.rowFailures.end(),
                                           name) == beam.rowFailures.end())
                beam.rowFailures.push_back(std::move(name));
            at = next + 1;
        }
    }
    for (WarningCode code : beam.warnings.List())
        if (FailsBeam(code))
            beam.ok = false;
    return beam;
}

} // namespace

BeamResult DesignBeam(const std::string &name, BeamRow *left, BeamRow *span, BeamRow *right,
                      const RunOptions &options, DetailCache *cache) {
    BeamResult beam;
    beam.name = name;
    std::array<BeamRow *, kBeamEnds> ends{left, right};
    for (std::size_t e = 0; e < kBeamEnds; ++e)
        if (ends[e]) {
            beam.ends[e].present = true;
            beam.ends[e].line = ends[e]->line;
            beam.ends[e].VdyGiven = ends[e]->hasGravityShear;
        }
    // The clear span: on any row, the same wherever it is given.
    std::vector<const BeamRow *> rows;
    for (const BeamRow *row : {left, span, right})
        if (row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](const BeamRow *a, const BeamRow *b) { return a->line < b->line; });
    const BeamRow *spanGiven = nullptr;
    for (const BeamRow *row : rows) {
        if (!row->hasClearSpan)
            continue;
        if (!spanGiven) {
            spanGiven = row;
        } else if (row->clearSpan != spanGiven->clearSpan) {
            beam.conflicting = true;
            beam.conflict = {row->line, row->clearSpan, spanGiven->line, spanGiven->clearSpan};
            return beam;
        }
    }
    if (!left || !right) {
        beam.warnings.Add(WarningCode::BeamIncomplete);
        return Concluded(beam, {left, span, right});
    }
    beam.zoneLength = 2 * std::max(left->result.inputs.D, right->result.inputs.D);
    // The continuous bars first: the supports' moments come from the bars
    // as they will be built.
    const std::array<BeamRow *, 3> all{left, span, right};
    beam.hasContinuity = Continue(all, options, cache, beam.continuity);
    if (beam.hasContinuity)
        CarryingBars(span, *left, options, beam.continuity);
    if (beam.hasContinuity)
        for (BeamRow *support : {left, right})
            for (std::size_t k = 0; k < 2; ++k)
                support->leastArea[k] =
                    std::max(support->leastArea[k], LeastAreas(beam.continuity, false)[k]);
    if (!spanGiven) {
        beam.warnings.Add(WarningCode::ClearSpanMissing);
        return Concluded(beam, all);
    }
    beam.hasClearSpan = true;
    beam.ln = spanGiven->clearSpan;
    // The method's confinement zones and capacity shear are those of a
    // slender beam: 2 D from each face, the span between them.
    const double D = beam.zoneLength / 2;
    if (beam.ln < kDeepBeamSpan * D) {
        beam.deep = true;
        beam.warnings.Add(WarningCode::DeepBeam);
        return Concluded(beam, all);
    }
    if (beam.ln < kOverlappingZonesSpan * D) {
        beam.zonesOverlap = true;
        beam.warnings.Add(WarningCode::ConfinementZonesOverlap);
    }

    // Both supports need bars on both faces for their moments.
    std::array<EndMoments, kBeamEnds> moments;
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamRow &row = *ends[e];
        if (row.result.status == SectionStatus::Results && row.result.hasDetail)
            moments[e] = ProbableMoments(row.result.detail, row.result.inputs);
        if (!moments[e].known) {
            beam.warnings.Add(WarningCode::BeamIncomplete);
            return Concluded(beam, all);
        }
    }
    // The vertical loads' shear of the span as a simple beam at each end:
    // the engineer's Vdy, else the frame's face shear less the share of the
    // ends' hogging moments. Without either, the capacity shear is unknown.
    std::array<double, kBeamEnds> Vdy{};
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamRow &row = *ends[e];
        BeamEndResult &end = beam.ends[e];
        end.hogging = row.result.inputs.Mg + row.result.inputs.Mq;
        if (!row.hasGravityShear && !(row.hasShear && row.shear.gravityGiven)) {
            beam.warnings.Add(WarningCode::GravityShearMissing);
            return Concluded(beam, all);
        }
        if (row.hasShear && row.shear.gravityGiven)
            end.frameShear = std::fabs(row.shear.Vg + row.shear.Vq);
    }
    const double momentsShift = (beam.ends[0].hogging - beam.ends[1].hogging) / beam.ln;
    const std::array<double, kBeamEnds> simple{beam.ends[0].frameShear - momentsShift,
                                               beam.ends[1].frameShear + momentsShift};
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        Vdy[e] =
            ends[e]->hasGravityShear ? std::fabs(ends[e]->gravityShear) : std::max(simple[e], 0.0);
        beam.ends[e].VdyRaisedToZero = !ends[e]->hasGravityShear && simple[e] < 0;
    }
    // A Vcap of the row's own is taken where it is not below the capacity
    // shear the bars give: the bars as built set the least.
    std::array<bool, kBeamEnds> given{};
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamRow &row = *ends[e];
        BeamEndResult &end = beam.ends[e];
        end.VcapGiven = row.hasShear && row.shear.hasCapacity && !row.shear.fromBeam;
        end.Vcap = end.VcapGiven ? std::fabs(row.shear.Vcap) : 0.0;
        given[e] = end.VcapGiven;
    }
    // The supports' stirrups for Ve. A larger stirrup chosen for it lays the
    // bars inside it, and the bars may change: then the moments are worked
    // out again from the bars as now laid out, and the stirrups designed for
    // that Ve with the stirrup and legs just chosen kept, so that the bars
    // stay those the moments came from. A Vcap found below the capacity
    // shear is not taken from then on, and its end is designed for Ve.
    const auto shearOf = [&](const BeamRow &row, double Ve, double momentShear) {
        return WithCapacityShear(row.hasShear ? row.shear : ShearInput(), Ve, momentShear);
    };
    CapacityShear capacity;
    std::array<SectionResult, kBeamEnds> redesigned;
    std::array<bool, kBeamEnds> designed{};
    std::array<std::array<int, kStirrupFieldCount>, kBeamEnds> fixed{};
    std::array<bool, kBeamEnds> chosen{};
    // Each end is designed at most twice with its stirrup free (first, and
    // when its Vcap is dropped), then with it fixed, which keeps its bars:
    // four rounds settle every beam.
    constexpr int kRounds = 4;
    bool settled = false;
    for (int round = 0; round < kRounds && !settled; ++round) {
        capacity = CapacityShearOf(moments, Vdy, beam.ln);
        for (std::size_t e = 0; e < kBeamEnds; ++e)
            if (given[e] && beam.ends[e].Vcap < capacity.Ve[e]) {
                given[e] = false;
                beam.ends[e].VcapBelow = true;
                beam.warnings.Add(WarningCode::CapacityShearBelowComputed);
            }
        bool same = true;
        for (std::size_t e = 0; e < kBeamEnds; ++e) {
            if (given[e])
                continue;
            const ShearInput shear = shearOf(*ends[e], capacity.Ve[e], capacity.momentShear);
            SectionResult again =
                Redesign(*ends[e], Location::Support, &shear,
                         designed[e] ? fixed[e] : ends[e]->stirrup, options, cache);
            if (designed[e])
                again.shear.stirrupChosen = chosen[e];
            else
                chosen[e] = again.shear.stirrupChosen;
            fixed[e] = {again.shear.stirrup, again.shear.legs};
            // The bars the moments were worked out from: the row's own, or
            // those of the last design for Ve.
            same = same && SameBars(again.detail,
                                    designed[e] ? redesigned[e].detail : ends[e]->result.detail);
            redesigned[e] = std::move(again);
            designed[e] = true;
        }
        settled = same;
        if (settled)
            break;
        for (std::size_t e = 0; e < kBeamEnds; ++e)
            if (designed[e] && !given[e])
                moments[e] = ProbableMoments(redesigned[e].detail, redesigned[e].inputs);
        if (!moments[0].known || !moments[1].known) {
            beam.warnings.Add(WarningCode::BeamIncomplete);
            return Concluded(beam, all);
        }
    }
    // Bars still changing would leave Ve and the stirrups of other bars than
    // those reported: not a beam to call ok.
    if (!settled) {
        beam.warnings.Add(WarningCode::BeamIncomplete);
        return Concluded(beam, all);
    }
    beam.hasCapacity = true;
    beam.capacity = capacity;
    beam.ok = true;
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        BeamEndResult &end = beam.ends[e];
        if (!given[e])
            ends[e]->result = redesigned[e];
        const SectionResult &result = ends[e]->result;
        end.moments = moments[e];
        end.Vdy = Vdy[e];
        end.VeGiven = given[e];
        end.Ve = given[e] ? end.Vcap : capacity.Ve[e];
        end.hasStirrups = result.hasShear;
        end.stirrups = result.shear;
        end.concreteIgnored =
            given[e] ? result.shear.concreteIgnoredInZones : capacity.concreteIgnored[e];
        end.VeWithinMaximum = end.hasStirrups && end.Ve <= end.stirrups.Vmax;
        if (end.hasStirrups && end.Ve > end.stirrups.Vmax)
            beam.warnings.Add(WarningCode::CapacityShearExceedsLimit);
        end.holds = end.VeWithinMaximum && end.stirrups.ok;
        beam.ok = beam.ok && end.hasStirrups && end.stirrups.ok;
    }
    // Between the zones the probable moments' shear acts along the whole
    // span: the stirrups there are the densest of the supports' (designed
    // for Ve, the concrete counted) and the span row's own. Where the zones
    // overlap there is no middle zone: the zones' stirrups run throughout.
    for (const BeamRow *row : {left, span, right}) {
        if (beam.zonesOverlap || !row || !row->result.hasShear)
            continue;
        const ShearDesign &s = row->result.shear;
        const auto density = [](const ShearDesign &d) { return d.Asw / d.sMiddle; };
        if (!beam.hasMiddleStirrups ||
            (beam.middle.designed && (!s.designed || density(s) > density(beam.middle)))) {
            beam.middle = s;
            beam.middleLine = row->line;
        }
        beam.hasMiddleStirrups = true;
    }
    return Concluded(beam, all);
}

BeamGroups::BeamGroups(Closer closer) : closer_(std::move(closer)) {}

void BeamGroups::Design(Closed &closed, const RunOptions &options, DetailCache *cache) {
    if (!closed.formsBeam || closed.designed)
        return;
    closed.designed = true;
    closed.beam = DesignBeam(closed.name, closed.rows[0].get(), closed.rows[1].get(),
                             closed.rows[2].get(), options, cache);
}

bool BeamGroups::IsBeamRow(const InputRecord &record) {
    return record.kind == RecordKind::Section && record.hasId && record.hasLocation &&
           record.id.find_first_not_of(" \t") != std::string_view::npos;
}

std::unique_ptr<BeamRow> BeamGroups::RowOf(const InputRecord &record,
                                           const EvaluationOptions &evaluation,
                                           SectionResult result) {
    auto row = std::make_unique<BeamRow>();
    row->line = record.line;
    row->id.assign(record.id);
    row->location = record.location;
    row->side = record.side;
    row->hasClearSpan = record.hasClearSpan;
    row->clearSpan = record.clearSpan;
    row->hasGravityShear = record.hasGravityShear;
    row->gravityShear = record.gravityShear;
    row->hasShear = evaluation.hasShear;
    if (evaluation.hasShear)
        row->shear = evaluation.shear;
    row->stirrup = evaluation.stirrup;
    row->result = std::move(result);
    return row;
}

bool BeamGroups::Add(std::unique_ptr<BeamRow> row, std::uint64_t entry) {
    // Its place in the beam: a support without a side is the left one when
    // that is free.
    const std::string name = row->id;
    auto it = open_.find(name);
    std::size_t slot = 1;
    if (row->location == Location::Support)
        slot = row->side == SupportSide::Left              ? 0
               : row->side == SupportSide::Right           ? 2
               : (it != open_.end() && it->second.rows[0]) ? 2
                                                           : 0;
    // A place already taken: the name's open beam is closed as it is, and
    // this row starts the next beam of that name (a storey's K101 after
    // another's).
    if (it != open_.end() && it->second.rows[slot]) {
        if (!Close(name))
            return false;
        it = open_.end();
    }
    if (it == open_.end()) {
        it = open_.emplace(name, Open()).first;
        it->second.serial = serial_;
        opened_.emplace(serial_++, name);
    }
    Open &beam = it->second;
    beam.rows[slot] = std::move(row);
    beam.entry[slot] = entry;
    beam.lastEntry = entry;
    ++held_;
    if (beam.rows[0] && beam.rows[1] && beam.rows[2] && !Close(name))
        return false;
    return held_ <= kMostHeldRows || CloseOldest();
}

bool BeamGroups::Close(const std::string &name) {
    auto it = open_.find(name);
    if (it == open_.end())
        return true;
    Closed closed;
    closed.name = name;
    closed.rows = std::move(it->second.rows);
    closed.entry = it->second.entry;
    closed.lastEntry = it->second.lastEntry;
    opened_.erase(it->second.serial);
    open_.erase(it);
    BeamRow *left = closed.rows[0].get(), *span = closed.rows[1].get(),
            *right = closed.rows[2].get();
    // A row alone is a section on its own, and a span without supports no
    // beam: their rows are answered as they are.
    const int count = (left != nullptr) + (span != nullptr) + (right != nullptr);
    held_ -= static_cast<std::size_t>(count);
    closed.formsBeam = count >= 2 && (left || right);
    return closer_(closed);
}

bool BeamGroups::CloseOldest() {
    return opened_.empty() || Close(std::string(opened_.begin()->second));
}

bool BeamGroups::Finish() {
    while (!opened_.empty())
        if (!Close(std::string(opened_.begin()->second)))
            return false;
    return true;
}

} // namespace kesit
