#!/usr/bin/env bash
# Builds an optimised Kesit and measures it: the Google Benchmark suite,
# then kesit-calc over a million generated sections. Installs any Debian
# packages that are missing. Usage: scripts/bench.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
. "$root/scripts/packages.sh"

ensure_packages build-essential cmake libbenchmark-dev python3 time

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESIT_BUILD_UI=OFF
cmake --build "$build" -j"$(nproc)"
"$build/bench/kesit_bench"
python3 "$root/scripts/bench_cli.py" "$build/cli/kesit-calc"
