#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time from its seed
# corpus (fuzz/corpus/<target>; the corpus in the repository is not
# changed). Installs any Debian packages that are missing.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-fuzz}
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_FUZZ_PACKAGES[@]}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESIT_BUILD_FUZZERS=ON -DKESIT_ENABLE_SANITIZER_ADDRESS=ON \
    -DKESIT_ENABLE_SANITIZER_UNDEFINED_BEHAVIOR=ON -DKESIT_BUILD_UI=OFF -DBUILD_TESTING=OFF \
    -DKESIT_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)" --target fuzz_field_text fuzz_input_line fuzz_run_design fuzz_spreadsheet \
    fuzz_workbook

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"
status=0
for target in field_text input_line run_design spreadsheet workbook; do
    mkdir -p "$work/$target"
    echo "== fuzz_$target for ${seconds}s"
    # -timeout catches a hang (every design iteration is bounded, so none
    # should take more than milliseconds). Memory as kesit-calc promises it,
    # under 64 MB whatever the input: no allocation may reach 64 MB, and the
    # process stays under 192 MB, the fuzzer's and the sanitizers' own 40 to
    # 100 MB included (AddressSanitizer's quarantine of freed memory held to
    # 16 MB: its default 256 MB would swamp what is measured).
    if ! ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -malloc_limit_mb=64 -rss_limit_mb=192 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/${target}-" \
        "$work/$target" "$root/fuzz/corpus/$target" 2>"$work/$target.log"; then
        tail -n 40 "$work/$target.log"
        echo "fuzz_$target FAILED; the input is in $build/fuzz-artifacts/"
        status=1
    else
        grep -E '^Done|stat::number_of_executed_units' "$work/$target.log" || true
    fi
done
exit $status
