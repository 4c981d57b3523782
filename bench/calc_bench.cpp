// Speed of the calculation as the window and kesit-calc use it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/design_state.h"
#include "calc/field_text.h"
#include "present/section_stream.h"

namespace {

// The typical section: Fcd 130, Fyd 3650, Cover 3, Bw 30, D 60, Mg 1500, Mq 800.
const char *const kTypicalFields[11] = {"130", "3650", "3",   "30", "60", "0",
                                        "0",   "1500", "800", "0",  "0"};

// The members stand in RunDesign's parameter order, so the brace lists below are positional. Bt
// and Dt of 0 give a plain rectangle, because the run takes a section as flanged only when Bt
// exceeds Bw and Dt is above 0.
struct Section {
    double Fcd, Fyd, Cover, Bw, D, Bt, Dt, Mg, Mq, Me, Mw;
};

// The section is fixed for the whole loop; every iteration stores all inputs again, so strengths
// that the previous run converted to t/cm2 do not carry over.
void BM_RunDesign(benchmark::State &state, Section s) {
    for (auto _ : state) {
        auto outcome =
            kesit::RunDesign(s.Fcd, s.Fyd, s.Cover, s.Bw, s.D, s.Bt, s.Dt, s.Mg, s.Mq, s.Me, s.Mw);
        benchmark::DoNotOptimize(outcome);
        // The steel is left in the thread's State, not in the outcome, so it is handed over
        // separately to count as used.
        benchmark::DoNotOptimize(kesit::State.Ast);
    }
}
// One per outcome of the section routines.
BENCHMARK_CAPTURE(BM_RunDesign, rectangle_singly,
                  Section{130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0});
// Md is 1.4 * 6000 + 1.6 * 4000 = 14800 t*cm, against 1.4 * 1500 + 1.6 * 800 = 3380 for the singly
// reinforced case.
BENCHMARK_CAPTURE(BM_RunDesign, rectangle_doubly,
                  Section{130, 3650, 3, 30, 60, 0, 0, 6000, 4000, 0, 0});
BENCHMARK_CAPTURE(BM_RunDesign, t_compression_in_flange,
                  Section{130, 3650, 3, 30, 60, 100, 12, 3000, 1500, 0, 0});
BENCHMARK_CAPTURE(BM_RunDesign, t_overhangs_with_web,
                  Section{130, 3650, 3, 20, 60, 40, 8, 2000, 0, 0, 0});
BENCHMARK_CAPTURE(BM_RunDesign, t_doubly, Section{130, 3650, 3, 30, 60, 60, 8, 6000, 3000, 0, 0});
// Me makes both passes run: Md is 1000 + 500 + 5000 = 6500 for the flanged pass, and 0.9 * 1000 -
// 5000 = -4100 then sends the web through DesignRectangular with 4100.
BENCHMARK_CAPTURE(BM_RunDesign, reversal_pass,
                  Section{130, 3650, 3, 30, 60, 100, 12, 1000, 500, 5000, 0});

// One OK press: eleven fields read, the run, two results formatted.
void BM_WholePress_Typical(benchmark::State &state) {
    for (auto _ : state) {
        double v[11];
        for (int i = 0; i < 11; ++i)
            v[i] = kesit::ReadFieldValue(kTypicalFields[i]);
        // The field order of kTypicalFields has to match this argument order; nothing else ties a
        // text to its quantity.
        kesit::RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        std::string ast = kesit::FormatResult(kesit::State.Ast.value());
        std::string asb = kesit::FormatResult(kesit::State.Asb.value());
        benchmark::DoNotOptimize(ast);
        benchmark::DoNotOptimize(asb);
    }
}
BENCHMARK(BM_WholePress_Typical);

// The text arrives as a plain pointer, so finding its length for the string_view belongs to the
// measured work.
void BM_ReadFieldValue(benchmark::State &state, const char *text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kesit::ReadFieldValue(text));
}
BENCHMARK_CAPTURE(BM_ReadFieldValue, integer, "3650");
BENCHMARK_CAPTURE(BM_ReadFieldValue, decimal, "1234.5678");
// With 21 mantissa digits this is past the 16-digit limit of the exact fast path and goes through
// the library conversion, with scale -3 - 1 = -4.
BENCHMARK_CAPTURE(BM_ReadFieldValue, twenty_digits, "12345678901234567890.5e-3");
// The dotless ı is not ASCII, so the text is converted to the code page before trimming; reading
// then stops at "P" with no digits and gives 0.
BENCHMARK_CAPTURE(BM_ReadFieldValue, turkish_text, "  Pas Payı 3,5 ");

void BM_FormatResult(benchmark::State &state, double value) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kesit::FormatResult(value));
}
// 20.1781 * 100 = 2017.81 is far enough from a half for the short path: 2018 hundredths, padded to
// "  20.18".
BENCHMARK_CAPTURE(BM_FormatResult, small, 20.1781);
BENCHMARK_CAPTURE(BM_FormatResult, large, 12345.678);

// kesit-calc's line handling over the generated million-line file, named by
// KESIT_SECTIONS_FILE (scripts/bench.sh makes it); skipped without it.
void BM_KesitCalc_Lines(benchmark::State &state, kesit::RunOptions options) {
    const char *path = std::getenv("KESIT_SECTIONS_FILE");
    if (!path) {
        state.SkipWithError("KESIT_SECTIONS_FILE not set");
        return;
    }
    std::int64_t lines = 0;
    for (auto _ : state) {
        std::FILE *in = std::fopen(path, "rb");
        std::FILE *out = std::fopen("/dev/null", "wb");
        if (!in || !out) {
            state.SkipWithError("cannot open the sections file");
            break;
        }
        // Buffered as kesit-calc buffers a pipe or a file.
        static char inBuffer[1 << 16], outBuffer[1 << 16];
        // setvbuf has to come before the first read or write on a stream, and the buffer must last
        // until fclose; static storage ensures that and keeps 128 KiB off the stack.
        std::setvbuf(in, inBuffer, _IOFBF, sizeof inBuffer);
        std::setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
        kesit::ProcessInput(in, out, stderr, options);
        std::fclose(in);
        std::fclose(out);
        // Newlines are counted with the clock stopped, so this second read of the file stays out
        // of the rate.
        state.PauseTiming();
        in = std::fopen(path, "rb");
        for (int ch; (ch = std::getc(in)) != EOF;)
            lines += ch == '\n';
        std::fclose(in);
        state.ResumeTiming();
    }
    // The count adds up over all iterations, and kIsRate divides it by the time measured over all
    // of them, so the rate does not depend on the iteration count.
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
// Only the format differs from the plain case, so the gap between the two results is the cost of
// JSON output.
kesit::RunOptions JsonOptions() {
    kesit::RunOptions options;
    options.format = kesit::OutputFormat::Json;
    return options;
}

BENCHMARK_CAPTURE(BM_KesitCalc_Lines, plain, kesit::RunOptions{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_KesitCalc_Lines, json, JsonOptions())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The detail of one typical section, as --format json and the report take it.
void BM_DescribeRun_Typical(benchmark::State &state) {
    const kesit::InputValues in{130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0};
    const kesit::DetailOptions options;
    // The run is done once, ahead of the loop, with the same values as the InputValues above; only
    // the description is timed.
    kesit::RunDesign(130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(kesit::DescribeRun(in, kesit::Location::Span, options));
}
BENCHMARK(BM_DescribeRun_Typical);

} // namespace

// Expands to main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
