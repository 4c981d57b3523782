#!/usr/bin/env bash
# Builds an optimised Kesit and measures it: the Google Benchmark suite
# (the calculation, and kesit-calc's line handling over a million generated
# sections), kesit-calc itself over the same file and over a table of
# beams, and the window's start-up. Installs any Debian packages that are
# missing.
# Usage: scripts/bench.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_BUILD_PACKAGES[@]}" "${KESIT_BENCH_PACKAGES[@]}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKESIT_BUILD_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)" --target kesit_bench kesit-calc kesit_window_startup kesit-report

sections=$(mktemp)
trap 'rm -f "$sections"' EXIT
python3 "$root/bench/gen_sections.py" 1000000 > "$sections"
KESIT_SECTIONS_FILE=$sections "$build/bench/kesit_bench"
python3 "$root/bench/bench_cli.py" "$build/cli/kesit-calc"
python3 "$root/bench/bench_beams.py" "$build/cli/kesit-calc"
python3 "$root/bench/bench_window.py" "$build/bench/kesit_window_startup"
python3 "$root/bench/bench_report.py" "$build/report/kesit-report"
