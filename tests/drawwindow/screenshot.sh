#!/usr/bin/env bash
# The drawing window's screenshot for the documentation, under Xvfb and
# openbox as in the end-to-end test:
#   screenshot.sh BUILD/tests/drawwindow/drawwindow_screenshot [--colour] OUTPUT.png
set -eu
export LC_ALL=C.UTF-8
program=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
openbox_pid=""
trap 'kill $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >"$work/wm.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
"$program" "$@"
