#!/usr/bin/env bash
# Cross-builds kesit-calc.exe for 64-bit Windows with Debian's mingw-w64,
# statically linked with the workbook libraries (built once from Debian's
# sources: scripts/cross/libraries.sh), and zips it with its usage in
# Turkish and English and the licence; with "test", runs it under Debian's
# wine against the native kesit-calc. Installs any Debian packages that are
# missing.
# Usage: scripts/windows.sh [test]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-windows
. "$root/scripts/packages.sh"
. "$root/scripts/cross/libraries.sh"

ensure_packages "${KESIT_WINDOWS_PACKAGES[@]}"
build_workbook_libraries windows
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKESIT_BUILD_UI=OFF -DBUILD_TESTING=OFF \
    "${KESIT_CROSS_CMAKE_OPTIONS[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target kesit-calc
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$root/CMakeLists.txt" | head -n 1)
package=$build/kesit-calc-$version-windows-x86_64.zip
rm -f "$package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/cli/kesit-calc.exe" "$root/docs/windows/KULLANIM.txt" "$work/"
cp "$root/LICENSE" "$work/LICENSE.txt"
(cd "$work" && zip -q -X "$package" kesit-calc.exe KULLANIM.txt LICENSE.txt)
echo "kesit-calc.exe: $(stat -c %s "$build/cli/kesit-calc.exe") bytes; $package"
[ "${1:-}" = test ] || exit 0

ensure_packages "${KESIT_WINDOWS_TEST_PACKAGES[@]}" "${KESIT_BUILD_PACKAGES[@]}"
native=$root/build-native
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DKESIT_BUILD_UI=OFF \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$native" -j"$(nproc)" --target kesit-calc
# A wine prefix of its own, made on the first run; wine's own chatter off.
export WINEPREFIX=$build/wine WINEDEBUG=-all
# Debian's python3, with openpyxl (another python3 on the path may lack it).
/usr/bin/python3 "$root/tests/windows_test.py" "$build/cli/kesit-calc.exe" "$native/cli/kesit-calc"
