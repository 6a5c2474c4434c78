#!/usr/bin/env bash
# Times `plometa-solve --complete` on the colour puzzles of ../shared/colour
# (or $COLOUR_DIR) and prints a Markdown table beside pbnsolve's figures from
# that folder's pbnsolve-times.tsv: one process per puzzle, as a user would
# run it, its processor time (user + system) and peak resident memory
# measured by bench/process_usage.
#
#   scripts/bench-colour.sh BUILD_DIR
#
# One row per set (the generated shapes_, noisy_ and large_ puzzles, the
# real ones in real/) and one for all: puzzles, decided (unique, multiple or
# none within BENCH_LIMIT seconds of wall clock, default 10), the answers,
# processor seconds in all, the slowest puzzle, the peak memory; then
# pbnsolve's decided puzzles and seconds, the puzzles where both decided and
# whether the answers agree, and both seconds on those puzzles.  Every
# puzzle where the answers differ is listed after the table.
#
# Exit status: 0 when every set ran; 2 on unusable arguments.
set -u

root=$(cd "$(dirname "$0")/.." && pwd) || exit 2
if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
solve=$1/app/plometa-solve
usage=$1/bench/process_usage
if [ ! -x "$solve" ] || [ ! -x "$usage" ]; then
    echo "bench-colour: no $solve or $usage (build the targets plometa-solve and process_usage first)" >&2
    exit 2
fi
limit=${BENCH_LIMIT:-10}
shared=$root/../shared
[ -d "$shared" ] || shared=/work/shared
dir=${COLOUR_DIR:-$shared/colour}
peer=$dir/pbnsolve-times.tsv
if [ ! -d "$dir" ]; then
    echo "bench-colour: no folder $dir" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line a puzzle: set name answer cpu_seconds peak_kb.
: >"$work/all"
for file in "$dir"/*.non "$dir"/real/*.non; do
    [ -f "$file" ] || continue
    name=$(basename "$file" .non)
    case $file in
        */real/*) set=real ;;
        *) set=${name%%_*} ;;
    esac
    "$usage" "$limit" "$work/usage" "$solve" --complete "$file" >"$work/out" 2>/dev/null
    answer=$(sed -n 's/^complete //p' "$work/out")
    read -r cpu kb <"$work/usage"
    echo "$set $name ${answer:-error} $cpu $kb" >>"$work/all"
done

# pbnsolve's verdicts beside ours: name ours cpu theirs their_cpu ("-" where
# it has no figure).
awk 'NR == FNR { if (FNR > 1) { v[$1] = $2; t[$1] = $3 } next }
     { print $0, ($2 in v) ? v[$2] : "-", ($2 in t) ? t[$2] : "-" }' "$peer" "$work/all" >"$work/joined"

echo "| set | puzzles | decided | unique / multiple / none | CPU s | slowest s | peak MB | pbnsolve decided | pbnsolve CPU s | both decided, agreeing | CPU s there: ours / pbnsolve's |"
echo "|---|---:|---:|---|---:|---:|---:|---:|---:|---|---|"
awk '
    function decided(a) { return a == "unique" || a == "multiple" || a == "none" }
    function row(s) {
        printf "| %s | %d | %d | %d / %d / %d | %.3f | %.3f (%s) | %.1f | %s | %s | %d, %d | %.3f / %.3f |\n",
            s, n[s], d[s], a[s, "unique"], a[s, "multiple"], a[s, "none"], t[s], m[s], w[s], k[s] / 1024,
            pn[s] ? pd[s] : "-", pn[s] ? sprintf("%.3f", pt[s]) : "-", b[s], g[s], bt[s], bp[s]
    }
    {
        for (i = 0; i < 2; i++) {
            s = i ? "all" : $1
            n[s]++; t[s] += $4; a[s, $3]++
            if (decided($3)) d[s]++
            if ($4 > m[s]) { m[s] = $4; w[s] = $2 }
            if ($5 > k[s]) k[s] = $5
            if ($6 != "-") { pn[s]++; pt[s] += $7; if (decided($6)) pd[s]++ }
            if (decided($3) && decided($6)) { b[s]++; bt[s] += $4; bp[s] += $7; if ($3 == $6) g[s]++ }
        }
        if (!seen[$1]++) order[++sets] = $1
    }
    END { for (i = 1; i <= sets; i++) row(order[i]); row("all") }' "$work/joined"
echo
awk '($6 != "-" && $6 != $3) { printf "- %s: %s, pbnsolve %s\n", $2, $3, $6 }' "$work/joined"
