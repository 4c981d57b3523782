// Speed of the calculation as the window and kesit-calc use it.
#include <benchmark/benchmark.h>

#include <string>

#include "design_state.h"
#include "field_text.h"

namespace {

// The typical section: Fcd 130, Fyd 3650, Cover 3, Bw 30, D 60, Mg 1500, Mq 800.
const char *const kTypicalFields[11] = {"130", "3650", "3",   "30", "60", "0",
                                        "0",   "1500", "800", "0",  "0"};

void BM_RunDesign_Typical(benchmark::State &state) {
    for (auto _ : state) {
        auto outcome = kesit::RunDesign(130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_RunDesign_Typical);

// One OK press: eleven fields read, the run, two results formatted.
void BM_WholePress_Typical(benchmark::State &state) {
    for (auto _ : state) {
        double v[11];
        for (int i = 0; i < 11; ++i)
            v[i] = kesit::ReadFieldValue(kTypicalFields[i]);
        kesit::RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        std::string ast = kesit::FormatResult(kesit::State.Ast.value());
        std::string asb = kesit::FormatResult(kesit::State.Asb.value());
        benchmark::DoNotOptimize(ast);
        benchmark::DoNotOptimize(asb);
    }
}
BENCHMARK(BM_WholePress_Typical);

void BM_ReadFieldValue(benchmark::State &state, const char *text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kesit::ReadFieldValue(text));
}
BENCHMARK_CAPTURE(BM_ReadFieldValue, integer, "3650");
BENCHMARK_CAPTURE(BM_ReadFieldValue, decimal, "1234.5678");
BENCHMARK_CAPTURE(BM_ReadFieldValue, twenty_digits, "12345678901234567890.5e-3");
BENCHMARK_CAPTURE(BM_ReadFieldValue, turkish_text, "  Pas Payı 3,5 ");

void BM_FormatResult(benchmark::State &state, double value) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kesit::FormatResult(value));
}
BENCHMARK_CAPTURE(BM_FormatResult, small, 20.1781);
BENCHMARK_CAPTURE(BM_FormatResult, large, 12345.678);

} // namespace

BENCHMARK_MAIN();
