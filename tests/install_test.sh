#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed.
# usage: install_test.sh BUILD_DIR PREFIX WITH_WINDOW(0|1)
set -eu
build=$1
prefix=$2
with_window=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expect_file() { [ -f "$prefix/$1" ] || { echo "FAIL: $1 not installed"; exit 1; }; }
expect_file bin/kesit-calc
if [ "$with_window" = 1 ]; then
    expect_file bin/kesit
    expect_file share/applications/kesit.desktop
    expect_file share/icons/hicolor/32x32/apps/kesit.png
    grep -qx 'Name=Kesit Donatı Hesabı' "$prefix/share/applications/kesit.desktop" ||
        { echo "FAIL: desktop entry without its Turkish name"; exit 1; }
fi

got=$("$prefix/bin/kesit-calc" 130 3650 3 30 60 0 0 1500 800 0 0)
[ "$got" = "20.18;0.00" ] || { echo "FAIL: installed kesit-calc printed '$got'"; exit 1; }
echo "installed into $prefix; kesit-calc: $got"
