#!/usr/bin/env bash
# The collection list's screenshot for the documentation: the program started
# on a collection, under Xvfb and openbox (the drawing window's script starts
# them and calls this script back inside them):
#   screenshot.sh BUILD/app/plometa docs/screenshots/collection-list.png
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${COLLECTION_PROGRAM:-}" ]; then
    COLLECTION_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") \
        exec "$here/../drawwindow/screenshot.sh" "$here/screenshot.sh" "$(realpath -m "$2")"
fi
output=$1
"$COLLECTION_PROGRAM" "$here/../data/collections/win_three.xml" &
program=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Сборник кроссвордов$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1
info=$(xwininfo -id "$window")
field() { printf '%s\n' "$info" | sed -n "s/^ *$1: *//p"; }
X=$(field 'Absolute upper-left X') Y=$(field 'Absolute upper-left Y') WIDTH=$(field Width) HEIGHT=$(field Height)
# left, right, top, bottom
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
import -window root -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" \
    +repage "$output"
kill "$program"
wait "$program" 2>/dev/null || true
