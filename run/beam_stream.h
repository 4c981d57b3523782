#pragma once

// The rows of a table that form beams: rows sharing a name whose locations
// say left support, span and right support, wherever they stand. Their
// answers wait until the beam is complete (the supports' stirrups depend on
// both ends), then the beam is worked out and every answer is given in
// input order, the beam's own after its last row: as text (kesit-calc) or
// as objects (the sheet's pages). Only the beams still open are held: rows
// of a beam next to each other keep the memory flat.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "detailing/beam.h"
#include "input/section_reader.h"
#include "options/options.h"
#include "run/section_result.h"

namespace kesit {

// A beam's row while its beam is open.
struct BeamRow {
    std::uint64_t line = 0;
    std::string id;
    Location location = Location::Span;
    SupportSide side = SupportSide::Unstated;
    bool hasClearSpan = false;
    double clearSpan = 0;
    bool hasGravityShear = false;
    double gravityShear = 0;
    bool hasShear = false; // the row's shear forces (its own or the options')
    ShearInput shear;
    std::array<int, kStirrupFieldCount> stirrup{};
    // The least bars' area per face (bottom, top) the beam's continuous
    // bars ask of this row; zero until they raise it.
    std::array<double, 2> leastArea{};
    SectionResult result;
    // On a run of several threads, the row as read until it is evaluated
    // into `result`; null once it is (or when it was at once).
    std::unique_ptr<HeldSection> held;
};

// Works out a complete beam from its rows: the supports designed again for
// the capacity shear where it can be worked out (their results replaced).
// `left`, `span`, `right` may be null.
// `cache`, where given, keeps what describing runs works out from one
// section to the next (the run's).
BeamResult DesignBeam(const std::string &name, BeamRow *left, BeamRow *span, BeamRow *right,
                      const RunOptions &options, DetailCache *cache = nullptr);

// At most this many rows are held for open beams; beyond it the oldest
// open beam is closed with the rows it has (its warnings say what it
// lacks). A sheet's row held costs about 4 kB: the bound keeps the worst
// table well within the memory any input may take.
constexpr std::size_t kMostHeldRows = 5000;

// A closed beam's rows: left support, span, right support (each may be
// null), with their results as the beam left them.
using BeamRows = std::array<const BeamRow *, 3>;

// The grouping alone: which rows form a beam and when a beam is complete.
// Each row carries the number its front end gave it; a closed beam is
// handed over with its rows and their numbers, to be worked out by Design.
class BeamGroups {
  public:
    struct Closed {
        std::string name;
        std::array<std::unique_ptr<BeamRow>, 3> rows; // left, span, right
        std::array<std::uint64_t, 3> entry{};         // their numbers
        std::uint64_t lastEntry = 0;                  // the latest of them
        bool formsBeam = false;                       // the rows form a beam
        bool designed = false;                        // `beam` is worked out
        BeamResult beam;
    };
    // Takes a closed beam; false when its answers could not be written.
    using Closer = std::function<bool(Closed &)>;
    explicit BeamGroups(Closer closer);

    // Works out a closed beam whose rows form one (their results as
    // evaluated); its rows' results change with it. `cache` as DesignBeam's.
    static void Design(Closed &closed, const RunOptions &options, DetailCache *cache);

    // Whether a record is a beam's row: a named row whose location is given.
    static bool IsBeamRow(const InputRecord &record);
    // A beam's row as it was read and evaluated.
    static std::unique_ptr<BeamRow>
    RowOf(const InputRecord &record, const EvaluationOptions &evaluation, SectionResult result);
    // Places a row, closing the beams it completes or pushes out.
    bool Add(std::unique_ptr<BeamRow> row, std::uint64_t entry);
    // Closes every open beam, in the order they were opened.
    bool Finish();

  private:
    struct Open {
        std::uint64_t serial = 0; // the order beams were opened in
        std::array<std::unique_ptr<BeamRow>, 3> rows;
        std::array<std::uint64_t, 3> entry{};
        std::uint64_t lastEntry = 0;
    };
    bool Close(const std::string &name);
    bool CloseOldest();

    Closer closer_;
    std::unordered_map<std::string, Open> open_;
    // The open beams' names by the order they were opened: the oldest is
    // found at once however many are open.
    std::map<std::uint64_t, std::string> opened_;
    std::uint64_t serial_ = 0;
    std::size_t held_ = 0;
};

// The answers of a table whose beams are grouped, in input order: each an
// `Item` (a text for kesit-calc, a page's section for the sheet). A beam's
// row waits as a placeholder until its beam is closed; an answer after an
// open beam's row waits behind it; a beam's own answer follows its last row.
template <typename Item> class BasicBeamStream {
  public:
    // `row` fills a beam's row's item (as Add was given it) from the row as
    // the beam left it, `beam` a beam's item, on the thread numbered by
    // their last argument (0 here; a run on several threads numbers each);
    // `give` writes an item and says whether the write succeeded.
    using RowWriter = std::function<void(Item &, const BeamRow &, std::size_t)>;
    using BeamWriter =
        std::function<void(Item &, const BeamResult &, const BeamRows &, std::size_t)>;
    using Emitter = std::function<bool(Item &)>;
    BasicBeamStream(const RunOptions &options, RowWriter row, BeamWriter beam, Emitter give,
                    DetailCache *cache = nullptr)
        : options_(options), cache_(cache), row_(std::move(row)), beam_(std::move(beam)),
          emit_(std::move(give)),
          groups_([this](BeamGroups::Closed &closed) { return Closed(closed); }) {}
    // The groups call back into this stream.
    BasicBeamStream(const BasicBeamStream &) = delete;
    BasicBeamStream &operator=(const BasicBeamStream &) = delete;

    static bool IsBeamRow(const InputRecord &record) { return BeamGroups::IsBeamRow(record); }
    // A beam's row with its result; `item` waits for it. False when a
    // write failed.
    bool Add(const InputRecord &record, const EvaluationOptions &evaluation, SectionResult result,
             Item item = Item()) {
        const std::uint64_t number = queueStart_ + queue_.size();
        Entry entry;
        entry.item = std::move(item);
        queue_.push_back(std::move(entry));
        return groups_.Add(BeamGroups::RowOf(record, evaluation, std::move(result)), number) &&
               Flush();
    }
    // Any other answer, written now or after the beams open before it.
    bool Pass(Item item) {
        if (queue_.empty())
            return emit_(item);
        Entry entry;
        entry.ready = true;
        entry.item = std::move(item);
        queue_.push_back(std::move(entry));
        return true;
    }
    // Closes every open beam and writes what is held.
    bool Finish() { return groups_.Finish() && Flush(); }
    // Whether some beam was refused (rows that disagree).
    bool Refused() const { return refused_; }
    // Whether no answer waits: one can be written straight away.
    bool Idle() const { return queue_.empty(); }

  private:
    struct Entry {
        bool ready = false;
        Item item;
        // A beam's answer, after its last row's: apart, so that the rows
        // waiting in the queue do not each carry an empty one.
        std::unique_ptr<Item> after;
    };
    Entry &At(std::uint64_t number) {
        return queue_[static_cast<std::size_t>(number - queueStart_)];
    }
    bool Closed(BeamGroups::Closed &closed) {
        BeamGroups::Design(closed, options_, cache_);
        refused_ = refused_ || (closed.designed && closed.beam.conflicting);
        const BeamRows rows{closed.rows[0].get(), closed.rows[1].get(), closed.rows[2].get()};
        for (std::size_t slot = 0; slot < 3; ++slot) {
            if (!rows[slot])
                continue;
            Entry &entry = At(closed.entry[slot]);
            row_(entry.item, *rows[slot], 0);
            entry.ready = true;
        }
        if (closed.designed) {
            Entry &last = At(closed.lastEntry);
            last.after = std::make_unique<Item>();
            beam_(*last.after, closed.beam, rows, 0);
        }
        return Flush();
    }
    bool Flush() {
        while (!queue_.empty() && queue_.front().ready) {
            Entry &entry = queue_.front();
            if (!emit_(entry.item) || (entry.after && !emit_(*entry.after)))
                return false;
            queue_.pop_front();
            ++queueStart_;
        }
        return true;
    }

    const RunOptions &options_;
    DetailCache *cache_;
    RowWriter row_;
    BeamWriter beam_;
    Emitter emit_;
    std::deque<Entry> queue_;
    std::uint64_t queueStart_ = 0; // the number of the queue's first entry
    BeamGroups groups_;
    bool refused_ = false;
};

// kesit-calc's answers: texts.
using BeamStream = BasicBeamStream<std::string>;

} // namespace kesit
