#!/usr/bin/env bash
# Builds Kesit and runs its whole test suite, installing any Debian packages
# that are missing. Usage: scripts/test.sh [build directory [CMake options...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(( $# > 0 ? 1 : 0 ))
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_BUILD_PACKAGES[@]}" "${KESIT_TEST_PACKAGES[@]}"

# CI treats warnings as errors; a local build only shows them.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

# The benchmarks are built too, so that they keep compiling (options given
# to this script come after and win).
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DKESIT_BUILD_BENCHMARKS=ON -DKESIT_WARNINGS_AS_ERRORS=$werror "$@"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
