#!/usr/bin/env bash
# Times plometa-solve --batch --complete on the shared tournament puzzles:
# --jobs 1, --jobs 2, and one plometa-solve --complete process a puzzle.
#
#   scripts/bench-batch.sh BUILD_DIR [SHARED_DIR]
#
# BUILD_DIR holds app/plometa-solve; SHARED_DIR (default ../shared beside
# the checkout) holds tournament/*.txt and tools/taai_to_cwd.py.  The sets
# are converted once into a temporary folder, removed at the end (their
# licence is not the project's: they never enter it).  Prints each way's
# wall seconds, the processor seconds of the command (user + system), and
# the speed-ups; the machine's load average beside them, since a busy
# machine slows the threads.
#
# BENCH_PUZZLES=N times the first N puzzles only (default: all), for a
# quick look on a busy machine.
#
# Exit status: 0 when every way ran; 2 on unusable arguments or a missing
# set or tool.
set -u

root=$(cd "$(dirname "$0")/.." && pwd) || exit 2
if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [SHARED_DIR]" >&2
    exit 2
fi
solve=$1/app/plometa-solve
shared=${2:-$root/../shared}
if [ ! -x "$solve" ] || [ ! -d "$shared/tournament" ]; then
    echo "bench-batch: no $solve or no $shared/tournament" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for set in "$shared"/tournament/*.solution.txt; do
    name=$(basename "$set" .solution.txt)
    python3 "$shared/tools/taai_to_cwd.py" "$shared/tournament/$name.txt" "$set" "$work/$name" >/dev/null || exit 2
done
puzzles=("$work"/*/*.cwd)
[ -n "${BENCH_PUZZLES:-}" ] && puzzles=("${puzzles[@]:0:$BENCH_PUZZLES}")
echo "puzzles: ${#puzzles[@]} ($(ls "$work" | tr '\n' ' '))"

# timed NAME COMMAND...: wall and processor seconds of the command.
timed() {
    local name=$1 start end usage
    shift
    start=$(date +%s.%N)
    /usr/bin/time -o "$work/time" -f '%U %S' "$@" >/dev/null 2>&1
    usage=$(tail -n 1 "$work/time")
    end=$(date +%s.%N)
    wall=$(echo "$end - $start" | bc)
    printf '%-22s wall %8.2f s  processor %8.2f s  load %s\n' "$name" "$wall" \
        "$(echo "$usage" | awk '{ print $1 + $2 }')" "$(cut -d ' ' -f 1-3 /proc/loadavg)"
}

timed "--jobs 1" "$solve" --batch --complete --jobs 1 "${puzzles[@]}"
jobs1=$wall
timed "--jobs 2" "$solve" --batch --complete --jobs 2 "${puzzles[@]}"
jobs2=$wall
printf '%s\0' "${puzzles[@]}" >"$work/list"
timed "a process a puzzle" xargs -0 -n 1 "$solve" --complete <"$work/list"
single=$wall
echo "jobs 2 against jobs 1: $(echo "scale=2; $jobs1 / $jobs2" | bc)x"
echo "jobs 1 against a process a puzzle: $(echo "scale=2; $single / $jobs1" | bc)x"
