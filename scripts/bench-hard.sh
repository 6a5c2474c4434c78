#!/usr/bin/env bash
# Times `plometa-solve --complete` on the hard sets and prints Markdown tables:
# processor time (user + system) and peak resident memory of the whole
# process, one process per puzzle, as a user would run it.
#
#   scripts/bench-hard.sh BUILD_DIR [SET...]
#
# SET is one of (default: all):
#   named       wolter_knotty, wolter_faase and pynogram_frans_faase
#               (tests/data/corpus), one row each
#   taai2011, icga2017
#               a tournament set of ../shared/tournament (or $TOURNAMENT_DIR),
#               converted into a temporary folder by taai_to_cwd.py (the sets
#               are not part of this project), one row per set
#   domino      domino chains of k = 8 to 12 (n = 2k + 3), generated: rows
#               "3", "1", then k times "3 1", "1", then "1"; columns "1",
#               "1", then k times "1 3", "1", then "3"; one row each
#   random      every puzzle of ../shared/random (or $RANDOM_DIR), one row each
#   corpus      tests/data/puzzles and tests/data/corpus, one row per folder
#
# BENCH_LIMIT (default 20) is the wall-clock limit of one puzzle in seconds: a
# puzzle still running then is stopped and counts as "stopped".
#
# Exit status: 0 when every set ran; 2 on unusable arguments.
set -u

root=$(cd "$(dirname "$0")/.." && pwd) || exit 2
if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [named|taai2011|icga2017|domino|random|corpus]..." >&2
    exit 2
fi
solve=$1/app/plometa-solve
usage=$1/bench/process_usage
shift
if [ ! -x "$solve" ] || [ ! -x "$usage" ]; then
    echo "bench-hard: no $solve or $usage (build the targets plometa-solve and process_usage first)" >&2
    exit 2
fi
[ $# -gt 0 ] || set -- named taai2011 icga2017 domino random corpus
limit=${BENCH_LIMIT:-20}
shared=$root/../shared
[ -d "$shared" ] || shared=/work/shared
tournament=${TOURNAMENT_DIR:-$shared/tournament}
randomdir=${RANDOM_DIR:-$shared/random}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure FILE: one line "answer guesses cpu_seconds peak_kb", from
# bench/process_usage (processor time to the microsecond and the peak of the
# solver alone; /usr/bin/time prints hundredths, cut down).
measure() {
    local answer guesses
    "$usage" "$limit" "$work/usage" "$solve" --complete "$1" >"$work/out" 2>/dev/null
    answer=$(sed -n 's/^complete //p' "$work/out")
    guesses=$(sed -n 's/^guesses //p' "$work/out")
    read -r cpu kb <"$work/usage"
    echo "${answer:-error} ${guesses:-0} $cpu $kb"
}

# One row per puzzle.
table_each() {
    echo "| puzzle | size | answer | guesses | CPU s | peak MB |"
    echo "|---|---|---|---:|---:|---:|"
    local cwd
    for cwd in "$@"; do
        read -r answer guesses cpu kb <<<"$(measure "$cwd")"
        printf '| %s | %s × %s | %s | %s | %.3f | %.1f |\n' "$(basename "$cwd" .cwd)" \
            "$(sed -n 1p "$cwd" | tr -d '\r')" "$(sed -n 2p "$cwd" | tr -d '\r')" \
            "$answer" "$guesses" "$cpu" "$(echo "$kb / 1024" | bc -l)"
    done
    echo
}

# One row for a set of puzzles: NAME DIR.
row_set() {
    local name=$1 dir=$2 cwd
    : >"$work/set"
    for cwd in "$dir"/*.cwd; do
        echo "$(basename "$cwd" .cwd) $(measure "$cwd")" >>"$work/set"
    done
    awk -v name="$name" '
        { n++; a[$2]++; g += $3; t += $4; if ($4 > m) { m = $4; w = $1 } if ($5 > k) k = $5
          if ($4 > 5) over5++ }
        END {
            s = ""
            split("unique multiple none stopped error", o, " ")
            for (i = 1; i <= 5; i++) if (a[o[i]]) s = s (s ? ", " : "") o[i] " " a[o[i]]
            printf "| %s | %d | %s | %d | %.1f | %.2f (%s) | %d | %.1f |\n", name, n, s, g, t, m, w, over5, k / 1024
        }' "$work/set"
}

set_header() {
    echo "| set | puzzles | answers | guesses | CPU s in all | slowest s | over 5 s | peak MB |"
    echo "|---|---:|---|---:|---:|---|---:|---:|"
}

for set in "$@"; do
    case $set in
        named)
            table_each "$root"/tests/data/corpus/{wolter_knotty,wolter_faase,pynogram_frans_faase}.cwd
            ;;
        taai2011 | icga2017)
            mkdir -p "$work/$set"
            python3 "$shared/tools/taai_to_cwd.py" "$tournament/$set.txt" "$tournament/$set.solution.txt" \
                "$work/$set" >/dev/null 2>&1 || exit 2
            set_header
            row_set "$set" "$work/$set"
            echo
            rm -rf "${work:?}/$set"
            ;;
        domino)
            for k in 8 9 10 11 12; do
                n=$((2 * k + 3))
                {
                    printf '%d\n%d\n3\n1\n' "$n" "$n"
                    for ((i = 0; i < k; i++)); do printf '3 1\n1\n'; done
                    printf '1\n\n1\n1\n'
                    for ((i = 0; i < k; i++)); do printf '1 3\n1\n'; done
                    printf '3\n'
                } >"$work/domino_k$k.cwd"
            done
            table_each "$work"/domino_k{8,9,10,11,12}.cwd
            ;;
        random)
            table_each "$randomdir"/*.cwd
            ;;
        corpus)
            set_header
            row_set puzzles "$root/tests/data/puzzles"
            row_set corpus "$root/tests/data/corpus"
            echo
            ;;
        *)
            echo "bench-hard: unknown set $set" >&2
            exit 2
            ;;
    esac
done
