#include "present/beam_stream.h"

#include <algorithm>
#include <cmath>

#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

// A support designed again with other shear forces and, where given, a
// fixed stirrup: its values as the first design read them (already in the
// program's units), so that the run is the same run.
SectionResult Redesign(const BeamRow &row, const ShearInput &shear,
                       const std::array<int, kStirrupFieldCount> &stirrup,
                       const RunOptions &options) {
    double v[kFieldCount];
    for (std::size_t i = 0; i < kFieldCount; ++i)
        v[i] = row.result.inputs.*kFields[i].value;
    EvaluationOptions evaluation;
    evaluation.detail = &options.detailing;
    evaluation.location = Location::Support;
    evaluation.shear = &shear;
    evaluation.stirrup = stirrup;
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

// "540" or "5.4": a value as the messages write it.
std::string Shown(double value) { return ValueText(value); }

} // namespace

BeamResult DesignBeam(const std::string &name, BeamRow *left, BeamRow *span, BeamRow *right,
                      const RunOptions &options) {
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
            beam.error = "error: line " + std::to_string(row->line) + " (" + name + "): ln " +
                         Shown(row->clearSpan) + " cm disagrees with ln " +
                         Shown(spanGiven->clearSpan) + " cm on line " +
                         std::to_string(spanGiven->line) + " of the same beam";
            return beam;
        }
    }
    if (!left || !right) {
        beam.warnings.Add(WarningCode::BeamIncomplete);
        return beam;
    }
    beam.zoneLength = 2 * std::max(left->result.inputs.D, right->result.inputs.D);
    if (!spanGiven) {
        beam.warnings.Add(WarningCode::ClearSpanMissing);
        return beam;
    }
    beam.hasClearSpan = true;
    beam.ln = spanGiven->clearSpan;

    // Both supports need bars on both faces for their moments.
    std::array<EndMoments, kBeamEnds> moments;
    std::array<double, kBeamEnds> Vdy{};
    std::array<bool, kBeamEnds> given{};
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamRow &row = *ends[e];
        if (row.result.status == SectionStatus::Results && row.result.hasDetail)
            moments[e] = ProbableMoments(row.result.detail, row.result.inputs);
        if (!moments[e].known) {
            beam.warnings.Add(WarningCode::BeamIncomplete);
            return beam;
        }
        // The vertical loads' shear at the face: the engineer's Vdy, else
        // G + Q of the row.
        Vdy[e] = row.hasGravityShear ? std::fabs(row.gravityShear)
                 : row.hasShear      ? std::fabs(row.shear.Vg + row.shear.Vq)
                                     : 0.0;
        given[e] = row.hasShear && row.shear.hasCapacity && !row.shear.fromBeam;
    }
    CapacityShear capacity = CapacityShearOf(moments, Vdy, beam.ln);
    // The supports' stirrups for Ve. A larger stirrup chosen for it lays the
    // bars inside it, and the bars may change: then the moments are worked
    // out again from the bars as now laid out, and the stirrups designed for
    // that Ve with the stirrup and legs just chosen kept, so that the bars
    // stay those the moments came from.
    std::array<SectionResult, kBeamEnds> redesigned;
    const auto shearOf = [&](const BeamRow &row, std::size_t e) {
        return WithCapacityShear(row.hasShear ? row.shear : ShearInput(), capacity.Ve[e],
                                 capacity.momentShear);
    };
    bool same = true;
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        if (given[e])
            continue;
        redesigned[e] = Redesign(*ends[e], shearOf(*ends[e], e), ends[e]->stirrup, options);
        same = same && SameBars(redesigned[e].detail, ends[e]->result.detail);
    }
    if (!same) {
        for (std::size_t e = 0; e < kBeamEnds; ++e)
            if (!given[e])
                moments[e] = ProbableMoments(redesigned[e].detail, redesigned[e].inputs);
        if (!moments[0].known || !moments[1].known) {
            beam.warnings.Add(WarningCode::BeamIncomplete);
            return beam;
        }
        capacity = CapacityShearOf(moments, Vdy, beam.ln);
        for (std::size_t e = 0; e < kBeamEnds; ++e) {
            if (given[e])
                continue;
            const bool chosen = redesigned[e].shear.stirrupChosen;
            const std::array<int, kStirrupFieldCount> fixed{redesigned[e].shear.stirrup,
                                                            redesigned[e].shear.legs};
            redesigned[e] = Redesign(*ends[e], shearOf(*ends[e], e), fixed, options);
            redesigned[e].shear.stirrupChosen = chosen;
        }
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
        end.Ve = given[e] ? std::fabs(ends[e]->shear.Vcap) : capacity.Ve[e];
        end.hasStirrups = result.hasShear;
        end.stirrups = result.shear;
        end.concreteIgnored =
            given[e] ? result.shear.concreteIgnoredInZones : capacity.concreteIgnored[e];
        if (end.hasStirrups && end.Ve > end.stirrups.Vmax)
            beam.warnings.Add(WarningCode::CapacityShearExceedsLimit);
        beam.ok = beam.ok && end.hasStirrups && end.stirrups.ok;
    }
    // The beam holds only where every section of it does: the bending and
    // shear checks of each row, not the capacity shear alone.
    for (const BeamRow *row : {left, span, right}) {
        bool checked = false;
        if (row && (!FailedChecks(row->result, checked).empty() || !checked))
            beam.ok = false;
    }
    beam.ok = beam.ok && beam.warnings.Empty();
    return beam;
}

BeamGroups::BeamGroups(const RunOptions &options, Closer closer)
    : options_(options), closer_(std::move(closer)) {}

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
    row->hasShear = evaluation.shear != nullptr;
    if (evaluation.shear)
        row->shear = *evaluation.shear;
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
        it->second.serial = serial_++;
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
    open_.erase(it);
    BeamRow *left = closed.rows[0].get(), *span = closed.rows[1].get(),
            *right = closed.rows[2].get();
    // A row alone is a section on its own, and a span without supports no
    // beam: their rows are answered as they are.
    const int count = (left != nullptr) + (span != nullptr) + (right != nullptr);
    held_ -= static_cast<std::size_t>(count);
    if (count >= 2 && (left || right)) {
        closed.designed = true;
        closed.beam = DesignBeam(name, left, span, right, options_);
        refused_ = refused_ || !closed.beam.error.empty();
    }
    return closer_(closed);
}

bool BeamGroups::CloseOldest() {
    const std::string *oldest = nullptr;
    std::uint64_t serial = 0;
    for (const auto &[name, beam] : open_)
        if (!oldest || beam.serial < serial) {
            oldest = &name;
            serial = beam.serial;
        }
    return !oldest || Close(std::string(*oldest));
}

bool BeamGroups::Finish() {
    std::vector<std::pair<std::uint64_t, std::string>> names;
    for (const auto &[name, beam] : open_)
        names.emplace_back(beam.serial, name);
    std::sort(names.begin(), names.end());
    for (const auto &[serial, name] : names)
        if (!Close(name))
            return false;
    return true;
}

} // namespace kesit
