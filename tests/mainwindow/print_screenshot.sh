#!/usr/bin/env bash
# The print preview of a puzzle with its solution, for the documentation
# (docs/screenshots/print-preview.png), under Xvfb and openbox as in the
# end-to-end test (from the checkout's root, after a build in build/release):
#   print_screenshot.sh PUZZLE OUTPUT.png
set -eu
export LC_ALL=C.UTF-8
puzzle=$1
output=$2
work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
openbox_pid=""
app_pid=""
trap 'kill $app_pid $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_DATA_HOME=$work/data
openbox --sm-disable >"$work/wm.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
build/release/app/plometa "$puzzle" &
app_pid=$!
sleep 2
main=$(xdotool search --sync --pid $app_pid --onlyvisible --name . | head -1)
xdotool windowactivate --sync $main
xdotool key ctrl+p
sleep 1.5
# "С решением", the third choice
xdotool key Down Down
sleep 0.3
xdotool key Return
sleep 3
prev=$(xdotool search --name 'Печать кроссворда' | head -1)
xdotool windowsize $prev 860 940 || true
xdotool windowmove $prev 20 40 || true
sleep 1.5
import -window root "$work/root.png"
import -frame -window $prev "$output" || cp "$work/root.png" "$output"
