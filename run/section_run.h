#pragma once

// The loop over a source's sections that every program runs (kesit-calc
// and the page through it, kesit-report): each record read, each section
// evaluated, a table's beams worked out together, and every answer handed
// to the front end in input order. The front end says how to evaluate and
// what an answer is (an `Item`: a text, a table's row, a sheet's page), and
// writes it; nothing here words or formats.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/section_reader.h"
#include "options/options.h"
#include "run/beam_stream.h"
#include "run/section_result.h"
#include "run/task_queue.h"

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
    // An answer begun for a record whose result comes later: a beam's row
    // (through `row`), and on a run of several threads any section
    // (through `answer`).
    std::function<Item(const InputRecord &, const SectionReader &)> beginLater;
    // A beam's row as its beam left it, and the beam's own answer.
    typename BasicBeamStream<Item>::RowWriter row;
    typename BasicBeamStream<Item>::BeamWriter beam;
    // Asked at the first section, after `groupsBeams`: on how many threads
    // the sections are evaluated and their answers made (empty: one). With
    // more than one, `answer` fills a section's item (as `beginLater` began
    // it) from its result; it, `row` and `beam` run on any of the threads,
    // each call told which (0 up to the count), at once for different
    // answers. The answers are given in input order all the same.
    std::function<std::size_t()> threads;
    std::function<void(Item &, const HeldSection &, const SectionResult &, std::size_t)> answer;
    // An empty answer for a beam's own on several threads (its room may be
    // one given back). Empty: a new one.
    std::function<Item()> blank;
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

// The sections of a run on several threads. The records are read on the
// calling thread, and each section on its own, or each beam once its rows
// are all read, becomes a task: evaluated (a beam's rows, then the beam
// worked out) and answered on whichever thread takes it. The calling
// thread gives the answers in input order as they are done, and runs tasks
// itself when they wait.
template <typename Item> class ConcurrentSections {
  public:
    ConcurrentSections(const RunOptions &options, const SectionSink<Item> &sink,
                       std::size_t threads, bool groupsBeams)
        : options_(options), sink_(sink), caches_(threads),
          tasks_(threads, [this](Task &task, std::size_t thread) { Run(task, thread); }) {
        if (groupsBeams)
            groups_ = std::make_unique<BeamGroups>([this](BeamGroups::Closed &closed) {
                Task task;
                task.entry = &At(closed.lastEntry);
                task.entry->beam = std::make_unique<BeamGroups::Closed>(std::move(closed));
                task.beam = task.entry->beam.get();
                for (std::size_t slot = 0; slot < task.beam->rows.size(); ++slot)
                    if (task.beam->rows[slot])
                        task.rows[slot] = &At(task.beam->entry[slot]);
                if (task.beam->formsBeam)
                    task.entry->after =
                        std::make_unique<Item>(sink_.blank ? sink_.blank() : Item());
                tasks_.Push(task);
                return true;
            });
    }
    ~ConcurrentSections() {
        // No task may outlive the answers it fills.
        while (tasks_.Unfinished() > 0)
            tasks_.AwaitProgress();
    }

    // An answer ready now (an unreadable row's), given in its turn.
    bool Ready(Item item) {
        Push(std::move(item)).ready.store(true, std::memory_order_relaxed);
        return Give();
    }
    // A readable section: evaluated and answered on some thread, given in
    // its turn. False when a write failed.
    bool Add(const InputRecord &record, const SectionReader &reader,
             const EvaluationOptions &evaluation) {
        const std::uint64_t number = queueStart_ + queue_.size();
        Entry &entry = Push(sink_.beginLater(record, reader));
        if (groups_ && BeamGroups::IsBeamRow(record)) {
            std::unique_ptr<BeamRow> row = BeamGroups::RowOf(record, evaluation, SectionResult());
            row->held = std::make_unique<HeldSection>(record, evaluation);
            groups_->Add(std::move(row), number);
        } else {
            entry.section = std::make_unique<HeldSection>(record, evaluation);
            Task task;
            task.entry = &entry;
            task.section = entry.section.get();
            tasks_.Push(task);
        }
        // Tasks waiting beyond what the helpers keep up with are run here.
        if (tasks_.Waiting() > kBacklog)
            tasks_.RunOne();
        return Give();
    }
    // Finishes every task and gives the answers then ready (not those of
    // beams still open).
    bool Settle() {
        while (tasks_.Unfinished() > 0) {
            tasks_.AwaitProgress();
            if (!Give())
                return false;
        }
        return Give() && (!sink_.handled || sink_.handled());
    }
    // Closes every open beam, finishes every task and gives every answer.
    bool Finish() { return (!groups_ || groups_->Finish()) && Settle(); }
    // Whether some beam was refused (rows that disagree).
    bool Refused() const { return refused_.load(); }

  private:
    // Answers waiting to be given, at most: beyond it reading waits for the
    // tasks (but for rows whose beams are still open, which the beams'
    // bound holds).
    static constexpr std::size_t kMostWaiting = 4096;
    // Tasks waiting for a helper before the reading thread runs one.
    static constexpr std::size_t kBacklog = 64;

    // An answer in its turn. What its task works on is held here, made and
    // let go on the reading thread (storage given back on another thread
    // than the one that took it costs both threads a lock).
    struct Entry {
        std::atomic<bool> ready{false};
        Item item;
        std::unique_ptr<Item> after; // a beam's answer after its last row's
        std::unique_ptr<HeldSection> section;
        std::unique_ptr<BeamGroups::Closed> beam; // on its last row's entry
    };
    // A section on its own, or a closed beam with its rows' answers and its
    // last row's, which its own follows.
    struct Task {
        Entry *entry = nullptr;
        const HeldSection *section = nullptr;
        BeamGroups::Closed *beam = nullptr;
        std::array<Entry *, 3> rows{};
    };

    Entry &Push(Item item) {
        queue_.emplace_back();
        queue_.back().item = std::move(item);
        return queue_.back();
    }
    Entry &At(std::uint64_t number) {
        return queue_[static_cast<std::size_t>(number - queueStart_)];
    }

    void Run(Task &task, std::size_t thread) {
        DetailCache *cache = &caches_[thread];
        if (task.section) {
            const SectionResult result = task.section->Evaluate(cache);
            sink_.answer(task.entry->item, *task.section, result, thread);
            task.entry->ready.store(true, std::memory_order_release);
            return;
        }
        BeamGroups::Closed &closed = *task.beam;
        for (const std::unique_ptr<BeamRow> &row : closed.rows)
            if (row)
                row->result = row->held->Evaluate(cache);
        BeamGroups::Design(closed, options_, cache);
        if (closed.designed && closed.beam.conflicting)
            refused_.store(true);
        const BeamRows rows{closed.rows[0].get(), closed.rows[1].get(), closed.rows[2].get()};
        for (std::size_t slot = 0; slot < rows.size(); ++slot)
            if (rows[slot])
                sink_.row(task.rows[slot]->item, *rows[slot], thread);
        if (closed.designed)
            sink_.beam(*task.entry->after, closed.beam, rows, thread);
        // The last row's answer last: the reading thread gives the rows
        // before it once it is ready.
        for (std::size_t slot = 0; slot < rows.size(); ++slot)
            if (rows[slot] && task.rows[slot] != task.entry)
                task.rows[slot]->ready.store(true, std::memory_order_release);
        task.entry->ready.store(true, std::memory_order_release);
    }

    // Gives the answers ready at the front; waits for tasks while too many
    // answers wait. False when a write failed.
    bool Give() {
        for (;;) {
            while (!queue_.empty() && queue_.front().ready.load(std::memory_order_acquire)) {
                Entry &entry = queue_.front();
                if (!sink_.give(entry.item) || (entry.after && !sink_.give(*entry.after)))
                    return false;
                queue_.pop_front();
                ++queueStart_;
            }
            if (queue_.size() <= kMostWaiting || tasks_.Unfinished() == 0)
                return true;
            tasks_.AwaitProgress();
        }
    }

    const RunOptions &options_;
    const SectionSink<Item> &sink_;
    std::vector<DetailCache> caches_; // each thread's
    std::unique_ptr<BeamGroups> groups_;
    // The answers in input order from the first not given yet; an entry
    // stays where it is until it is given, so a task fills it in place.
    std::deque<Entry> queue_;
    std::uint64_t queueStart_ = 0;
    std::atomic<bool> refused_{false};
    TaskQueue<Task> tasks_; // last: its helpers stop before the rest goes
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
    std::unique_ptr<ConcurrentSections<Item>> concurrent;
    bool asked = false;
    InputRecord record;
    const auto stop = [&summary] {
        summary.end = RunSummary::Stopped;
        return summary;
    };
    while (reader.Next(record)) {
        if (record.kind == RecordKind::HeaderError) {
            // The sections read before are answered, as on one thread.
            if (concurrent && !concurrent->Settle())
                return stop();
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
            const bool groups = sink.groupsBeams(reader);
            const std::size_t threads = sink.threads ? sink.threads() : 1;
            if (threads > 1)
                concurrent =
                    std::make_unique<ConcurrentSections<Item>>(options, sink, threads, groups);
            else if (groups)
                beams = std::make_unique<BasicBeamStream<Item>>(options, sink.row, sink.beam,
                                                                sink.give, &cache);
        }
        if (concurrent) {
            const bool given =
                record.kind == RecordKind::Malformed
                    ? concurrent->Ready(sink.begin(record, reader, nullptr))
                    : concurrent->Add(record, reader, sink.evaluation(record, reader));
            summary.malformed = summary.malformed || record.kind == RecordKind::Malformed;
            if (!given)
                return stop();
            continue;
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
                                sink.beginLater(record, reader)))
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
    if (concurrent) {
        if (!concurrent->Finish())
            return stop();
        summary.malformed = summary.malformed || concurrent->Refused();
    }
    return summary;
}

} // namespace kesit
