#!/bin/bash
# The processor time of plometa-solve --explain, whole process, on puzzle
# files, for one or two builds side by side:
#
#   bench/explain_speed.sh PROCESS_USAGE BEFORE [AFTER] -- FILE...
#
# PROCESS_USAGE is bench/process_usage built (its report is user + system
# time to the microsecond, from wait4, so that other work on a shared
# machine does not count).  Each figure is the least of RUNS runs (default
# 3; other work only ever adds to a time).  One tab-separated line a file:
# name, then the seconds of each build.
set -euo pipefail
usage=$1
shift
builds=()
while [ "$1" != "--" ]; do
    builds+=("$1")
    shift
done
shift
runs=${RUNS:-3}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
for file in "$@"; do
    line=$(basename "$file")
    for build in "${builds[@]}"; do
        best=""
        for ((run = 0; run < runs; ++run)); do
            "$usage" 120 "$report" "$build" --explain "$file" > /dev/null 2>&1 || true
            seconds=$(cut -d' ' -f1 "$report")
            if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
        done
        line+=$'\t'$best
    done
    echo "$line"
done
