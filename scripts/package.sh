#!/usr/bin/env bash
# Builds the Debian package (kesit_<version>_<arch>.deb) with cpack and
# prints its path. Installs any Debian packages that are missing.
# Usage: scripts/package.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
. "$root/scripts/packages.sh"

ensure_packages "${KESIT_BUILD_PACKAGES[@]}" "${KESIT_PACKAGE_PACKAGES[@]}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKESIT_BUILD_BENCHMARKS=OFF >&2
cmake --build "$build" -j"$(nproc)" >&2
(cd "$build" && cpack -G DEB >&2)
ls "$build"/kesit_*.deb
