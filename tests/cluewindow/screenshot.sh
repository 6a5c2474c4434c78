#!/usr/bin/env bash
# The clue-entry window's screenshot for the documentation:
#   screenshot.sh BUILD/tests/cluewindow/cluewindow_screenshot OUTPUT.png [colour]
# (colour: a colour puzzle typed, for docs/screenshots/clue-entry-colour.png).
# The drawing window's script starts Xvfb and openbox and calls this script
# back inside them; the screen is taken there and cut to the window with the
# window manager's frame (which Qt learns too late to grab it itself).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CLUEWINDOW_SCREENSHOT:-}" ]; then
    CLUEWINDOW_SCREENSHOT=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") CLUEWINDOW_PUZZLE=${3:-} \
        exec "$here/../drawwindow/screenshot.sh" "$here/screenshot.sh" "$(realpath -m "$2")"
fi
output=$1
"$CLUEWINDOW_SCREENSHOT" ${CLUEWINDOW_PUZZLE:-} &
program=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Новый кроссворд$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
sleep 1.5  # the tooltip comes at 0.7 s
info=$(xwininfo -id "$window")
field() { printf '%s\n' "$info" | sed -n "s/^ *$1: *//p"; }
X=$(field 'Absolute upper-left X') Y=$(field 'Absolute upper-left Y') WIDTH=$(field Width) HEIGHT=$(field Height)
# left, right, top, bottom
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
import -window root -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" \
    +repage "$output"
wait "$program"
