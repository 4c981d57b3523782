#!/usr/bin/env bash
# scripts/run.sh on a machine without a display: it must not die in Qt's
# platform plugin (as the window would) but say so in one line, show
# kesit-calc's answer on the example section, write the example's sheet and
# end with status 0. Usage: run_script_test.sh ROOT BUILD
set -uo pipefail
root=$1
build=$2
sheet=$build/kesit-example.pdf
rm -f "$sheet"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$root/scripts/run.sh" "$build" 2>&1)
status=$?
fail=0
check() {
    if ! grep -qF -- "$1" <<<"$out"; then
        echo "FAIL: the output lacks: $1"
        fail=1
    fi
}
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; fail=1; }
check "No display (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open"
# The typical section, worked by hand: Md = 1.4 x 1500 + 1.6 x 800 = 3380
# t*cm on a 30 x 60 rectangle gives Ast 20.18 cm2 and no compression steel.
check "\$ kesit-calc 130 3650 3 30 60 0 0 1500 800 0 0"
check "20.18;0.00"
check "line 1: Ast 20.18, Asb 0.00 cm2"
[ -s "$sheet" ] && [ "$(head -c 5 "$sheet")" = "%PDF-" ] ||
    { echo "FAIL: no sheet at $sheet"; fail=1; }
if grep -q "qt.qpa\|could not connect to display" <<<"$out"; then
    echo "FAIL: the window was started without a display"
    fail=1
fi
rm -f "$sheet"
[ "$fail" -eq 0 ] && echo "run.sh without a display: ok"
exit "$fail"
