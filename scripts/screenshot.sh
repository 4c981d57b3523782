#!/usr/bin/env bash
# Takes the README's screenshot: starts the window under Xvfb with a window
# manager, types the typical section with real key events, presses OK and
# captures the window with its title bar. Installs any Debian packages that
# are missing. Usage: scripts/screenshot.sh [kesit executable] [output PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
kesit=${1:-$root/build/ui/kesit}
output=${2:-$root/docs/kesit-window.png}

ensure_packages xvfb xauth openbox xdotool imagemagick fonts-liberation
[ -x "$kesit" ] || { echo "no kesit executable at $kesit; build first (scripts/run.sh)"; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 480x400x24 -nolisten tcp &
xvfb=$!
config=$(mktemp -d)
app= wm=
trap 'kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$config"' EXIT
export DISPLAY=$display
sleep 1
# Openbox draws iconify and maximize buttons whatever a window asks (by its
# own design); desktop window managers honour the window's hints, which ask
# for the close box only. Its title layout is set to match: icon, caption,
# close box.
sed 's|<titleLayout>[^<]*</titleLayout>|<titleLayout>NLC</titleLayout>|' \
    /etc/xdg/openbox/rc.xml > "$config/rc.xml"
openbox --config-file "$config/rc.xml" &
wm=$!
sleep 1
"$kesit" &
app=$!

window=$(xdotool search --sync --name 'Kesit Donat')
xdotool windowactivate --sync "$window"
sleep 0.5
# Fcd, Fyd and Cover keep their start-up values; Enter moves to the next
# field, so type Bw, D, skip Bt and Dt, then Mg and Mq.
xdotool key --window "$window" Return Return Return
for value in 30 60 _ _ 1500 800; do
    if [ "$value" != _ ]; then
        xdotool key --window "$window" ctrl+a
        xdotool type --window "$window" --delay 20 "$value"
    fi
    xdotool key --window "$window" Return
    sleep 0.1
done
# OK, clicked with the mouse: the button is at (38, 245) + (37, 12) in the
# client area.
xdotool mousemove --window "$window" 75 257 click 1
sleep 0.5

# The window with its frame: openbox's frame is the client's parent.
frame=$(xwininfo -id "$window" -children | awk '/Parent window id/ {print $4}')
import -window "$frame" "$output"
echo "wrote $output"
