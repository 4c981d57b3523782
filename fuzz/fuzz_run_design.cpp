// Eleven arbitrary doubles, finite or not, through the design run. It must
// end in results, a data error or a fault, never hang; the same inputs run
// twice give the same answer (nothing but K1 carries over, and a run always
// sets it); finite inputs give finite results.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "calc/design_state.h"

namespace {

struct Answer {
    kesit::RunOutcome outcome = kesit::RunOutcome::DataError;
    std::optional<kesit::FaultKind> fault;
    double Ast = 0, Asb = 0;
};

Answer Run(const double (&v)[11]) {
    Answer answer;
    try {
        answer.outcome =
            kesit::RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    } catch (const kesit::CalcFault &fault) {
        answer.fault = fault.kind();
    }
    answer.Ast = kesit::State.Ast.value();
    answer.Asb = kesit::State.Asb.value();
    return answer;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    double v[11];
    if (size < sizeof v)
        return 0;
    std::memcpy(v, data, sizeof v);

    const Answer first = Run(v);
    const Answer second = Run(v);
    if (first.fault != second.fault || first.outcome != second.outcome ||
        !SameBits(first.Ast, second.Ast) || !SameBits(first.Asb, second.Asb))
        std::abort();

    bool finiteInputs = true;
    for (double x : v)
        finiteInputs = finiteInputs && std::isfinite(x);
    if (!first.fault && first.outcome == kesit::RunOutcome::Results && finiteInputs &&
        !(std::isfinite(first.Ast) && std::isfinite(first.Asb)))
        std::abort();
    if (first.outcome == kesit::RunOutcome::DataError && !first.fault &&
        (first.Ast != 0 || first.Asb != 0))
        std::abort();
    return 0;
}
