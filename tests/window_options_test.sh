#!/usr/bin/env bash
# kesit --help and --version print and exit without a display; any other
# start opens the window.
# usage: window_options_test.sh KESIT VERSION
set -u
kesit=$1
version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No display and the X11 platform: opening a window would fail at once.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$kesit" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "--help exited with $status: $out"
case $out in "Usage: kesit [options]"*) ;; *) fail "--help printed: $out" ;; esac
for option in --help --version; do
    grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done

for option in --version -v; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$kesit" $option 2>&1)
    [ "$out" = "kesit $version" ] || fail "$option printed '$out'"
done

# An option the program does not know still opens the window, which then
# runs until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$kesit" --unknown-option >/dev/null 2>&1 || status=$?
[ $status -eq 124 ] || fail "kesit --unknown-option exited with $status instead of running"

[ $failures -eq 0 ] || exit 1
echo "kesit --help, --version and other starts behave"
