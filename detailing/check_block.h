#pragma once

// A check a section is put to after its run, as one block behind one
// interface: the inputs it takes beside the eleven values (declared once,
// so that a table's header finds their columns and units), what it
// reports (named quantities in the program's units), its warnings (among
// the section's) and its verdict. Every output walks the blocks of the
// set a section was evaluated with: JSON, the detail for a person, a
// table's check column and the calculation sheet. Numbers and codes only;
// the words are present/'s.
//
// Bending with the bars as laid out and the stirrups are the program's own
// blocks; a new check is a block of its own and one registration in
// BuiltInChecks().

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/section_input.h"
#include "detailing/bar_layout.h"
#include "detailing/warnings.h"

namespace kesit {

struct Detail;
struct DetailOptions;
struct ShearDesign;

// A value a check takes beside the eleven: the name outputs give it, the
// names a table's header may give its column (folded as FoldedName folds
// a head: lower case, Turkish letters to their Latin base), and what it
// measures, in whose units a header may give it. A row that gives none of
// a check's inputs leaves them to the command line's, or to none.
struct CheckInput {
    std::string_view name;                   // "Vg"
    std::array<std::string_view, 3> aliases; // "vg"; empty where there are fewer
    Quantity quantity;
};

// The inputs of every check of a set together, at most this many.
constexpr std::size_t kMostCheckInputs = 8;

// The values of a set's inputs, in the set's order: whether each was given
// (a table's cell held one), and its value.
struct CheckInputValues {
    std::uint32_t given = 0; // a bit per input
    std::array<double, kMostCheckInputs> value{};
    bool Given(std::size_t input) const { return (given >> input & 1u) != 0; }
    void Give(std::size_t input, double v) {
        given |= 1u << input;
        value[input] = v;
    }
    // Whether any of the `count` inputs from `first` was given.
    bool AnyGiven(std::size_t first, std::size_t count) const {
        return (given >> first & ((1u << count) - 1)) != 0;
    }
};
static_assert(kMostCheckInputs <= 32, "a bit per input");

// The unit of a quantity a check reports: the program's.
enum class Unit { None, KgPerCm2, Cm, Cm2, Cm2PerCm, Mm, Tonne, TonneCm, Count };

// Where a check's report goes: JSON writes each quantity as a key and its
// value, a page for a person a line. Names are stable (a JSON key, in
// English); a quantity inside a list has none.
class QuantitySink {
  public:
    virtual ~QuantitySink() = default;
    virtual void Number(std::string_view name, double value, Unit unit) = 0;
    virtual void Integer(std::string_view name, std::int64_t value, Unit unit) = 0;
    virtual void Flag(std::string_view name, bool value) = 0;
    // A stable name ("bottom", "TS500").
    virtual void Code(std::string_view name, std::string_view code) = 0;
    // A quantity that was not worked out for this section (null).
    virtual void Missing(std::string_view name) = 0;
    virtual void Bars(std::string_view name, const BarArrangement &bars) = 0;
    // Quantities that belong together (an object), or a list of them.
    virtual void BeginGroup(std::string_view name) = 0;
    virtual void EndGroup() = 0;
    virtual void BeginList(std::string_view name) = 0;
    virtual void EndList() = 0;
};

// A quantity worked out only in some cases: missing in the others. The
// name as given (a literal keeps its length for a sink that takes it); a
// whole number as an integer.
template <typename Sink, typename Name, typename Value>
void ReportKnown(Sink &sink, const Name &name, bool known, Value value, Unit unit) {
    if (!known)
        sink.Missing(name);
    else if constexpr (std::is_integral_v<Value>)
        sink.Integer(name, value, unit);
    else
        sink.Number(name, value, unit);
}

// What a check is given of a section whose run gave results: its values
// as entered, where it is, the run's detail (the bars as laid out), the
// stirrups where shear forces were given, its warnings so far, and the
// check's own inputs (in the program's units, the set's values from the
// block's first).
struct CheckSubject {
    const InputValues *inputs = nullptr;
    Location location = Location::Span;
    const Detail *detail = nullptr;
    const ShearDesign *shear = nullptr; // null without shear forces
    const Warnings *warnings = nullptr;
    const CheckInputValues *values = nullptr;
    std::size_t first = 0;
    bool Given(std::size_t input) const { return values && values->Given(first + input); }
    double Value(std::size_t input) const { return values ? values->value[first + input] : 0; }
};

// What a check says of a section.
// A check that applies but checked nothing is said so, never that it
// holds.
struct CheckVerdict {
    bool applies = false; // the check was made: its inputs were there
    bool checked = false; // it checked something (bars, stirrups)
    bool holds = true;
};

// What a block works out for a section beyond the run's detail, kept with
// the section's result. A block that reads the detail alone keeps none. It
// holds values, not pointers into the section: results are copied.
class CheckOutcome {
  public:
    virtual ~CheckOutcome() = default;
};

class CheckBlock {
  public:
    virtual ~CheckBlock() = default;
    // Its stable name: the key of its report in JSON ("shear").
    virtual std::string_view Name() const = 0;
    // Whether its quantities stand under its name in a record, or among the
    // record's own (the bending check's, where records have always had them).
    virtual bool Nested() const { return true; }
    // The inputs it takes beside the eleven values.
    virtual std::vector<CheckInput> Inputs() const { return {}; }
    // Whether it reads the run's detail and stirrups alone, taking no
    // input values and keeping no outcome (the program's own two): a set
    // of such checks keeps nothing more with a section.
    virtual bool ReadsDetailAlone() const { return false; }
    // Whether its inputs are the shear forces the run designs the detail's
    // stirrups for (the stirrups' check), in their order: Vg, Vq, Ve, Vw,
    // Vcap.
    virtual bool TakesShearForces() const { return false; }
    // Works out what it needs beyond the run's detail; null where it needs
    // nothing or does not apply. Its warnings are added to the section's.
    virtual std::shared_ptr<const CheckOutcome>
    Evaluate(const CheckSubject &subject, const DetailOptions &options, Warnings &warnings) const;
    virtual CheckVerdict Verdict(const CheckSubject &subject,
                                 const CheckOutcome *outcome) const = 0;
    // Appends the stable names of what fails, each after a space but the
    // first in `failed` (a table's check column: "rho_max shear"); by
    // default its own name when it does not hold.
    virtual void Failures(const CheckSubject &subject, const CheckOutcome *outcome,
                          std::string &failed) const;
    // Its quantities, where it applies.
    virtual void Report(const CheckSubject &subject, const CheckOutcome *outcome,
                        QuantitySink &sink) const = 0;
};

// The checks a section is put to, in the order they are reported, and
// their inputs one after another.
class CheckSet {
  public:
    // Adds a check after those already there; its inputs follow theirs.
    // Throws std::length_error past kMostCheckInputs inputs in all, and
    // std::invalid_argument for an input without a name or with an alias
    // that is not folded (lower case, no surrounding blanks).
    void Register(const CheckBlock &block);

    const std::vector<const CheckBlock *> &Blocks() const { return blocks_; }
    std::size_t Count() const { return blocks_.size(); }
    // Where the inputs of the block at `index` start among the set's.
    std::size_t FirstInput(std::size_t index) const { return first_[index]; }
    std::size_t InputCount() const { return inputs_.size(); }
    const CheckInput &Input(std::size_t i) const { return inputs_[i]; }
    // The input a folded header name means, or -1.
    int InputOfName(std::string_view folded) const;
    // Whether some check of the set takes input values or keeps an
    // outcome, so that a section keeps them.
    bool KeepsFindings() const { return keepsFindings_; }
    // Where the check that takes the shear forces is; Count() without one,
    // and then no stirrups are designed.
    std::size_t ShearForcesCheck() const { return shearForces_; }

  private:
    bool keepsFindings_ = false;
    std::size_t shearForces_ = 0;
    std::vector<const CheckBlock *> blocks_;
    std::vector<std::size_t> first_;
    std::vector<CheckInput> inputs_;
};

// The checks of the program: bending with the bars as laid out, then the
// stirrups.
const CheckSet &BuiltInChecks();

} // namespace kesit
