#pragma once

// The rows of a table that form beams: rows sharing a name whose locations
// say left support, span and right support, wherever they stand. Their
// answers wait until the beam is complete (the supports' stirrups depend on
// both ends), then the beam is worked out and every answer is written in
// input order, the beam's own after its last row. Only the beams still
// open are held: rows of a beam next to each other keep the memory flat.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "detailing/beam.h"
#include "input/options.h"
#include "input/section_reader.h"
#include "present/section_output.h"
#include "present/table_output.h"

namespace kesit {

// One answer as it waits its turn: a text, or a table's row (its line and
// cells).
struct Answer {
    std::string text;
    std::uint64_t line = 0;
    std::vector<TableCell> cells;
};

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
    Answer answer; // what the row's answer starts from (a table row's own cells)
};

// Works out a complete beam from its rows: the supports designed again for
// the capacity shear where it can be worked out (their results replaced).
// `left`, `span`, `right` may be null.
BeamResult DesignBeam(const std::string &name, BeamRow *left, BeamRow *span, BeamRow *right,
                      const RunOptions &options);

// At most this many rows are held for open beams; beyond it the oldest
// open beam is closed with the rows it has.
constexpr std::size_t kMostHeldRows = 100000;

class BeamStream {
  public:
    // `row` completes a row's answer from its result, `beam` writes a
    // beam's (nothing for a table); `emit` writes an answer and says
    // whether the write succeeded.
    using RowWriter = std::function<void(Answer &, const SectionResult &, const SectionSource &)>;
    using BeamWriter = std::function<void(std::string &, const BeamResult &)>;
    using Emitter = std::function<bool(const Answer &)>;
    BeamStream(const RunOptions &options, RowWriter row, BeamWriter beam, Emitter emit);

    // Whether a record is a beam's row: a named row whose location is given.
    static bool IsBeamRow(const InputRecord &record);
    // A beam's row with its result; false when a write failed.
    // `answer` is what its answer starts from.
    bool Add(const InputRecord &record, const EvaluationOptions &evaluation, SectionResult result,
             Answer answer = Answer());
    // Any other answer, written now or after the beams open before it.
    bool Pass(Answer answer);
    // Closes every open beam and writes what is held.
    bool Finish();
    // Whether no answer waits: one can be written straight away.
    bool Idle() const { return queue_.empty(); }
    // Whether some beam was refused (rows that disagree).
    bool Refused() const { return refused_; }

  private:
    struct Entry {
        bool ready = false;
        Answer answer;
        Answer after; // a beam's answer, after its last row's
    };
    struct Open {
        std::uint64_t serial = 0;                     // the order beams were opened in
        std::array<std::unique_ptr<BeamRow>, 3> rows; // left, span, right
        std::array<std::uint64_t, 3> entry{};         // their entries' numbers
        std::uint64_t lastEntry = 0;
    };
    bool Close(const std::string &name);
    bool CloseOldest();
    bool Flush();

    const RunOptions &options_;
    RowWriter row_;
    BeamWriter beam_;
    Emitter emit_;
    std::deque<Entry> queue_;
    std::uint64_t queueStart_ = 0; // the number of the queue's first entry
    std::unordered_map<std::string, Open> open_;
    std::uint64_t serial_ = 0;
    std::size_t held_ = 0;
    bool refused_ = false;
};

} // namespace kesit
