#!/usr/bin/env bash
# Builds the web edition, one self-contained kesit.html, with Debian's
# emscripten and the workbook libraries built for it from Debian's sources
# (scripts/cross/libraries.sh); with "test", runs it in Debian's chromium
# (puppeteer-core) against the native kesit-calc. Installs any Debian
# packages that are missing.
# Usage: scripts/web.sh [test] [--screenshot FILE.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-web
test=false
screenshot=
while [ $# -gt 0 ]; do
    case $1 in
    test) test=true ;;
    --screenshot) screenshot=$(realpath -m "$2"); shift ;;
    *) echo "usage: scripts/web.sh [test] [--screenshot FILE.png]" >&2; exit 2 ;;
    esac
    shift
done
. "$root/scripts/packages.sh"
. "$root/scripts/cross/libraries.sh"

ensure_packages "${KESIT_WEB_PACKAGES[@]}"
# Debian's emscripten finds acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build_workbook_libraries web
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESIT_BUILD_UI=OFF \
    -DBUILD_TESTING=OFF "${KESIT_CROSS_CMAKE_OPTIONS[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target kesit_web kesit-calc
echo "web edition: $build/web/kesit.html ($(stat -c %s "$build/web/kesit.html") bytes)"
$test || exit 0

ensure_packages "${KESIT_WEB_TEST_PACKAGES[@]}" "${KESIT_BUILD_PACKAGES[@]}"
ensure_npm
# The native program the page is compared with.
native=$root/build-native
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DKESIT_BUILD_UI=OFF \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$native" -j"$(nproc)" --target kesit-calc
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/web_test.js" "$build/web/kesit.html" "$native/cli/kesit-calc" ${screenshot:+"$screenshot"}
