#pragma once

// The loop over a source's sections that every program runs (kesit-calc
// and the page through it, kesit-report): each record read, each section
// evaluated, a table's beams worked out together, and every answer handed
// to the front end in input order. The front end says how to evaluate and
// what an answer is (an `Item`: a text, a table's row, a sheet's page), and
// writes it; nothing here words or formats.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "input/section_reader.h"
#include "options/options.h"
#include "run/beam_stream.h"
#include "run/section_result.h"

namespace kesit {

// What a front end makes of a source's sections.
template <typename Item> struct SectionSink {
    // A table's header row, before its sections; false stops the run.
    std::function<bool(const InputRecord &, const SectionReader &)> header;
    // Asked at the first section: whether the rows of a table that form
    // beams are worked out together (their answers wait for their beam).
    std::function<bool(const SectionReader &)> groupsBeams;
    // How a readable section is evaluated.
    std::function<EvaluationOptions(const InputRecord &, const SectionReader &)> evaluation;
    // A record's answer while the record is at hand: from `result`, or
    // from the record's error when `result` is null and the record could
    // not be read. A beam's row gets its result later, through `row`.
    std::function<Item(const InputRecord &, const SectionReader &, SectionResult *)> begin;
    std::function<Item(const InputRecord &, const SectionReader &)> beginBeamRow;
    // A beam's row as its beam left it, and the beam's own answer.
    typename BasicBeamStream<Item>::RowWriter row;
    typename BasicBeamStream<Item>::BeamWriter beam;
    // Writes an answer, in input order; false stops the run.
    typename BasicBeamStream<Item>::Emitter give;
    // After each section's record is handled: false stops the run (a write
    // that failed). May be empty.
    std::function<bool()> handled;
};

// How a run over a source ended.
struct RunSummary {
    enum End {
        Finished,      // every record was handled
        Stopped,       // the front end stopped it
        InputUnusable, // the input cannot be used: `error` says why
    } end = Finished;
    std::string error;          // for InputUnusable
    std::uint64_t sections = 0; // section records, unreadable rows among them
    bool malformed = false;     // some row could not be read, or a beam's rows disagree
};

// Reads `reader`'s records to the end, evaluates each section as `sink`
// says and hands the answers to it.
template <typename Item>
RunSummary ForEachSection(SectionReader &reader, const RunOptions &options,
                          const SectionSink<Item> &sink) {
    RunSummary summary;
    // What describing runs keeps from one section to the next.
    DetailCache cache;
    std::unique_ptr<BasicBeamStream<Item>> beams;
    bool asked = false;
    InputRecord record;
    const auto stop = [&summary] {
        summary.end = RunSummary::Stopped;
        return summary;
    };
    while (reader.Next(record)) {
        if (record.kind == RecordKind::HeaderError) {
            summary.end = RunSummary::InputUnusable;
            summary.error = record.error;
            return summary;
        }
        if (record.kind == RecordKind::Header) {
            if (sink.header && !sink.header(record, reader))
                return stop();
            continue;
        }
        ++summary.sections;
        if (!asked) {
            asked = true;
            if (sink.groupsBeams(reader))
                beams = std::make_unique<BasicBeamStream<Item>>(options, sink.row, sink.beam,
                                                                sink.give, &cache);
        }
        if (record.kind == RecordKind::Malformed) {
            summary.malformed = true;
            Item item = sink.begin(record, reader, nullptr);
            if (!(beams ? beams->Pass(std::move(item)) : sink.give(item)))
                return stop();
        } else {
            EvaluationOptions evaluation = sink.evaluation(record, reader);
            evaluation.cache = &cache;
            SectionResult result = EvaluateRecord(record, evaluation);
            if (beams && BasicBeamStream<Item>::IsBeamRow(record)) {
                if (!beams->Add(record, evaluation, std::move(result),
                                sink.beginBeamRow(record, reader)))
                    return stop();
            } else {
                Item item = sink.begin(record, reader, &result);
                if (!(beams ? beams->Pass(std::move(item)) : sink.give(item)))
                    return stop();
            }
        }
        if (sink.handled && !sink.handled())
            return stop();
    }
    if (beams) {
        if (!beams->Finish())
            return stop();
        summary.malformed = summary.malformed || beams->Refused();
    }
    return summary;
}

} // namespace kesit
