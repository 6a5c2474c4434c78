#!/usr/bin/env bash
# plometa-solve --batch: the same answers as one process a puzzle, the same
# lines on one thread and on two, a bad file and a bad puzzle among good
# ones, the time limit, Ctrl+C mid-batch, and unusable arguments.
#   batch_test.sh PLOMETA_SOLVE DATA_DIR SHARED_DIR
set -u
solve=$1
data=$2
shared=$3
# shellcheck source=test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"

# The puzzles: the test data, and the shared puzzles where they are.
puzzles=("$data"/puzzles/*.cwd "$data"/colour/*.non "$data"/formats/*.non)
[ -d "$shared/puzzles" ] && puzzles+=("$shared"/puzzles/*.cwd)

# A line without its processor seconds (the last field).
untimed() { awk -F '\t' -v OFS='\t' '$1 != "summary" { NF--; print }' "$@" | sort; }
# Every line but the summary has the fields of its mode: 7, 8 with --grade,
# one more with a message.
whole_lines() {
    awk -F '\t' -v n="$1" '$1 == "summary" { next } NF != n && !($5 == "error" && NF == n + 1) { bad = 1 } END { exit bad }' "$work/out"
}

# The answers of --complete, one process a puzzle, against the batch's.
run --batch --complete --jobs 2 "${puzzles[@]}"
check "complete: exit 0" test "$status" -eq 0
check "complete: a line a puzzle and the summary" test "$(wc -l <"$work/out")" -eq $((${#puzzles[@]} + 1))
check "complete: whole lines" whole_lines 7
cp "$work/out" "$work/jobs2"
mismatches=0
for file in "${puzzles[@]}"; do
    single=$("$solve" --complete "$file" | sed -n 's/^complete //p')
    batch=$(awk -F '\t' -v f="$file" '$1 == f { print $5 }' "$work/jobs2")
    if [ "$single" != "$batch" ]; then
        echo "$file: single $single, batch $batch"
        mismatches=$((mismatches + 1))
    fi
done
check "complete: the answers of one process a puzzle" test "$mismatches" -eq 0
check "complete: the summary" grep -qxP "summary\tpuzzles ${#puzzles[@]}\tunique \d+\tmultiple \d+\tnone \d+\tstopped 0\terror 0\twall [0-9.]+\tprocessor [0-9.]+" <(tail -n 1 "$work/jobs2")

# One thread and two: the same lines, times aside.
run --batch --complete --jobs 1 "${puzzles[@]}"
check "jobs 1: exit 0" test "$status" -eq 0
check "jobs 1 and 2: the same lines" test "$(untimed "$work/out")" = "$(untimed "$work/jobs2")"

# --grade: the grade of one process a puzzle, without its answer, then the answer.
grade_files=("$data"/puzzles/webpbn00001_dancer.cwd "$data"/puzzles/thomasr_octopus.cwd "$data"/colour/mushroom.non)
run --batch --grade "${grade_files[@]}"
check "grade: exit 0" test "$status" -eq 0
check "grade: whole lines" whole_lines 8
mismatches=0
for file in "${grade_files[@]}"; do
    single=$("$solve" --grade "$file")
    batch=$(awk -F '\t' -v f="$file" '$1 == f { print "grade " $6 "; " $5 }' "$work/out")
    [ "$single" = "$batch" ] || { echo "$file: single $single, batch $batch"; mismatches=$((mismatches + 1)); }
done
check "grade: the grades of one process a puzzle" test "$mismatches" -eq 0

# A file that is not there and a puzzle whose totals differ, among good ones:
# their lines carry the reader's message, the good ones are solved, exit 1.
printf '5\n5\n1\n1\n1\n1\n1\n\n1\n1\n1\n1\n2\n' >"$work/totals.cwd"
run --batch "$data/puzzles/webpbn00001_dancer.cwd" "$work/missing.cwd" "$work/totals.cwd"
check "bad: exit 1" test "$status" -eq 1
check "bad: whole lines" whole_lines 7
# has_line FILE ANSWER [MESSAGE]: a line of that file with that answer (and a message).
has_line() {
    awk -F '\t' -v f="$1" -v a="$2" -v m="${3:-}" \
        '$1 == f && $5 == a && (m == "" || ($6 == "" && $7 == "" && $8 != "")) { found = 1 } END { exit !found }' "$work/out"
}
check "bad: the good puzzle solved" has_line "$data/puzzles/webpbn00001_dancer.cwd" unique
check "bad: the missing file's message" has_line "$work/missing.cwd" error message
check "bad: the bad puzzle's message" has_line "$work/totals.cwd" error message
check "bad: the summary" grep -qP "^summary\tpuzzles 3\tunique 1\tmultiple 0\tnone 0\tstopped 0\terror 2\t" "$work/out"

# Collections: a line for each of their puzzles, numbered in file order, a
# bad puzzle's message on its own line and the good ones around it solved.
if [ -d "$data/collections" ]; then
    run --batch --jobs 2 "$data/collections/three.xml" "$data/collections/four.nonpack.gz"
    check "collections: exit 1" test "$status" -eq 1
    check "collections: the lines" test "$(awk -F '\t' -v OFS='\t' '$1 != "summary" { n = split($1, p, "/"); print p[n], $2, $3, $4, $5 }' "$work/out" | sort)" = \
        "$(printf '%s\n' $'four.nonpack.gz\t1\tКрест\t5x5\tunique' $'four.nonpack.gz\t2\tРамка\t5x5\tunique' \
            $'four.nonpack.gz\t3\tФлаг\t5x5\tunique' $'four.nonpack.gz\t4\t\t\terror' \
            $'three.xml\t1\tКрест\t5x5\tunique' $'three.xml\t2\tЛишнее\t5x5\terror' $'three.xml\t3\tРамка & угол\t5x5\tunique' | sort)"
    check "collections: whole lines" whole_lines 7
fi

# Unusable arguments: exit 2 with the usage, nothing on standard output.
bad_arguments=(
    "--batch"
    "--batch --jobs 0 x.cwd"
    "--batch --jobs 1.5 x.cwd"
    "--batch --jobs x.cwd"
    "--batch --limit 0 x.cwd"
    "--batch --limit -1 x.cwd"
    "--batch --limit soon x.cwd"
    "--batch --complete --grade x.cwd"
    "--batch --explain x.cwd"
    "--complete --batch --trace x.cwd"
)
for arguments in "${bad_arguments[@]}"; do
    # shellcheck disable=SC2086
    run $arguments
    check "arguments '$arguments': exit 2" test "$status" -eq 2 -a ! -s "$work/out"
    check "arguments '$arguments': the usage" grep -q "usage: plometa-solve --batch" "$work/err"
done

# A slow puzzle: a search of a minute and more.
slow=("$shared"/random/slow_60x60_d045.cwd)
if [ -e "${slow[0]}" ]; then
    # Each its own limit: stopped, exit 1.
    run --batch --complete --limit 0.3 --jobs 2 "${slow[@]}"
    check "limit: exit 1" test "$status" -eq 1
    check "limit: every puzzle stopped" test "$(grep -c $'\tstopped\t' "$work/out")" -eq ${#slow[@]}

    # Ctrl+C once the quick puzzle's line is out: the running puzzles stop,
    # every line whole, the summary says so, exit 130.
    "$solve" --batch --complete --jobs 2 "$data/puzzles/webpbn00001_dancer.cwd" "${slow[@]}" "${slow[@]}" "${slow[@]}" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 200); do
        grep -q dancer "$work/out" && break
        sleep 0.05
    done
    sleep 0.3
    kill -INT "$pid"
    wait "$pid"
    status=$?
    check "Ctrl+C: exit 130" test "$status" -eq 130
    check "Ctrl+C: whole lines" whole_lines 7
    check "Ctrl+C: ends on the summary" grep -qP "^summary\t.*\tinterrupted$" <(tail -n 1 "$work/out")
    check "Ctrl+C: the two running stopped, the one not started left out" \
        test "$(grep -c $'\tstopped\t' "$work/out")" -eq 2 -a "$(wc -l <"$work/out")" -eq 4
else
    echo "skipped: the limit and Ctrl+C (no $shared/random)"
fi

echo "batch: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
