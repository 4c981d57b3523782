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
expect_file share/doc/kesit/copyright
expect_file share/doc/kesit/changelog.Debian.gz
programs=(kesit-calc)
if [ "$with_window" = 1 ]; then
    programs+=(kesit kesit-report)
    expect_file bin/kesit
    expect_file bin/kesit-report
    expect_file share/applications/kesit.desktop
    expect_file share/metainfo/org.kesit.kesit.metainfo.xml
    for size in 16 22 24 32 48 64 128 256; do
        icon=share/icons/hicolor/${size}x${size}/apps/kesit.png
        expect_file "$icon"
        # The PNG's own width and height, from its header.
        [ "$(od -An -tu1 -j16 -N8 "$prefix/$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')" = \
            "${size}x${size}" ] || { echo "FAIL: $icon is not ${size}x${size}"; exit 1; }
    done
    grep -qx 'Name=Kesit Donatı Hesabı' "$prefix/share/applications/kesit.desktop" ||
        { echo "FAIL: desktop entry without its Turkish name"; exit 1; }
fi
# Each manual page is made from its program's --help: every option the
# help lists is in the page.
command -v man >/dev/null || { echo "FAIL: man is missing (Debian package man-db)"; exit 1; }
for program in "${programs[@]}"; do
    page=share/man/man1/$program.1.gz
    expect_file "$page"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -P cat -l "$prefix/$page" 2>/dev/null)
    grep -q "^NAME" <<<"$text" || { echo "FAIL: $page has no NAME"; exit 1; }
    for option in $(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --help |
                    grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
        grep -q -- "$option" <<<"$text" || { echo "FAIL: $page lacks $option"; exit 1; }
    done
done
# The table rules that do not fit a help screen are in kesit-calc's page.
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -P cat -l "$prefix/share/man/man1/kesit-calc.1.gz")
for section in SPREADSHEETS SHEAR "NUMBERS IN A TABLE" ENCODINGS DIAGNOSTICS EXAMPLES; do
    grep -qx "$section" <<<"$text" || { echo "FAIL: kesit-calc.1 lacks $section"; exit 1; }
done

got=$("$prefix/bin/kesit-calc" 130 3650 3 30 60 0 0 1500 800 0 0)
[ "$got" = "20.18;0.00" ] || { echo "FAIL: installed kesit-calc printed '$got'"; exit 1; }
echo "installed into $prefix; kesit-calc: $got; manual pages of ${programs[*]}"
