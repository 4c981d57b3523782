#!/usr/bin/env bash
# Builds Kesit (the window, kesit-calc and kesit-report) and starts the
# window, installing any Debian packages that are missing.
# Usage: scripts/run.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-app}
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_BUILD_PACKAGES[@]}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKESIT_BUILD_BENCHMARKS=OFF
# The command-line programs too, for the README's examples.
cmake --build "$build" -j"$(nproc)" --target kesit kesit-calc kesit-report
echo "kesit-calc is at $build/cli/kesit-calc, kesit-report at $build/report/kesit-report"
exec "$build/ui/kesit"
