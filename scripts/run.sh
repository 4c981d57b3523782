#!/usr/bin/env bash
# Builds Kesit (the window, kesit-calc and kesit-report) and starts the
# window, installing any Debian packages that are missing. Without a
# display (no DISPLAY, no WAYLAND_DISPLAY: a server, a container, a
# terminal over ssh) the window cannot open: then it says so in one line,
# shows kesit-calc on the example section and writes that section's
# calculation sheet, and ends with status 0.
# Usage: scripts/run.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-app}
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_BUILD_PACKAGES[@]}"

# A folder already configured (the tests' own, say) is built as it is.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKESIT_BUILD_BENCHMARKS=OFF
fi
# The command-line programs too, for the README's examples.
cmake --build "$build" -j"$(nproc)" --target kesit kesit-calc kesit-report
calc=$build/cli/kesit-calc
report=$build/report/kesit-report
echo "kesit-calc is at $calc, kesit-report at $report"

# A platform chosen by name (eglfs, vnc ...) needs no display server.
platform=${QT_QPA_PLATFORM:-}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] ||
    { [ -n "$platform" ] && [ "$platform" != offscreen ]; }; then
    exec "$build/ui/kesit"
fi

# The example section: the window's start-up strengths and cover, a 30 x 60
# beam under Mg 1500 and Mq 800 t*cm.
example=(130 3650 3 30 60 0 0 1500 800 0 0)
sheet=$build/kesit-example.pdf
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open;" \
    "here is the command line on the example section instead."
echo "\$ kesit-calc ${example[*]}"
"$calc" "${example[@]}"
echo "\$ kesit-calc --detail ${example[*]}"
"$calc" --detail "${example[@]}"
"$report" -o "$sheet" "${example[@]}"
echo "The example's calculation sheet: $sheet"
