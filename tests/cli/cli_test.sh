#!/usr/bin/env bash
# The plometa-solve contract, run against the built command.
#   cli_test.sh PLOMETA_SOLVE PUZZLE_DIR EXPECTED_DIR
set -u
solve=$1
puzzles=$2
expected=$3
# shellcheck source=test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"

line() { sed -n "${1}p" "$work/out"; }
grid() { sed -n '/^grid$/,$p' "$work/out" | tail -n +2; }

# The built-in puzzle after the initial rules, line for line.
run --initial-rules
check "initial rules: exit 1" test "$status" -eq 1
check "initial rules: output" cmp -s "$work/out" "$expected/builtin_initial_rules.txt"

# The built-in puzzle solved: every cell decided, no message.
run
check "built-in: exit 0" test "$status" -eq 0
check "built-in: outcome" test "$(line 1)" = solved
check "built-in: passes" test "$(line 2)" = "passes 20"
check "built-in: no message" test "$(line 4)" = messages -a "$(line 5)" = grid
check "built-in: 32 rows of 27" test "$(grid | grep -c '^[#x]\{27\}$')" -eq 32

# Every puzzle with a known solution that line logic finishes.
for sol in "$puzzles"/*.sol; do
    cwd=${sol%.sol}.cwd
    run "$cwd"
    [ "$(line 1)" = solved ] || continue
    grid | tr x . >"$work/got"
    tr -d '\r' <"$sol" >"$work/want"
    check "$(basename "$cwd"): solution" cmp -s "$work/got" "$work/want"
done

# The trace: one line per line handed to the line solver, after the counts.
run --trace "$puzzles/letter_ve.cwd"
check "trace: exit 0" test "$status" -eq 0
check "trace: first traced line" test "$(line 4)" = "row 1: x###x"
check "trace: lines before messages" test "$(sed -n '4,/^messages$/p' "$work/out" | grep -cE '^(row|column) [0-9]+: [#x.]+$')" -eq 8

# A puzzle line logic cannot finish ends without moves.
run "$puzzles/taai_lalafrog_cannotsolve.cwd"
check "no moves: exit 1" test "$status" -eq 1
check "no moves: outcome" test "$(line 1)" = no-moves
check "no moves: message" test "$(line 5)" = "Информация | Отсутствие ходов..."

# Read errors: the reader's message with the start-up wording, no grid.
printf '6\r\n5\r\n3\r\n1 a\r\n' >"$work/letter.cwd"
run "$work/letter.cwd"
check "bad character: exit 2" test "$status" -eq 2
check "bad character: output" test "$(cat "$work/out")" = "$(printf 'read-error\npasses 0\ncalls 0\nmessages\nОшибка | Ошибка в файле. Встречаются не только цифры.')"

printf '5\n5\n1\n1\n1\n1\n2\n\n1\n1\n1\n1\n1\n' >"$work/sums.cwd"
run "$work/sums.cwd"
check "sums: start-up wording" test "$(line 5)" = "Ошибка | Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - 6 По столбцам - 5. Выберите другой файл."

for missing in "$work/missing.cwd" "$work"; do
    run "$missing"
    check "unreadable $missing: exit 2" test "$status" -eq 2
    check "unreadable $missing: message" test "$(line 5)" = "Ошибка | Неверные параметры запуска. Возможно, открываемый файл содержит ошибки."
done

# A FIFO is not a puzzle file: refused at once, not waited on (the timeout
# ends a command that hangs on it).
mkfifo "$work/pipe.cwd"
timeout 20 "$solve" "$work/pipe.cwd" >"$work/out" 2>"$work/err"
status=$?
check "fifo: exit 2 at once" test "$status" -eq 2
check "fifo: message" test "$(line 5)" = "Ошибка | Неверные параметры запуска. Возможно, открываемый файл содержит ошибки."

# Ctrl+C while the file is read ends the command then and there, before any
# output.  A slow file is made with strace, which holds the first read of the
# puzzle for 5 s; SIGINT is sent as soon as the file is open (with its
# default action restored: a background job of a script ignores it).  Where
# strace cannot trace (no strace, or tracing not permitted) this is skipped.
has_open() {  # has_open PID FILE: the process holds FILE open
    local fd
    for fd in /proc/"$1"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$2" ] && return 0
    done
    return 1
}
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    cp "$puzzles/letter_ve.cwd" "$work/slow.cwd"
    env --default-signal=INT strace -o /dev/null -P "$work/slow.cwd" -e trace=read \
        -e inject=read:delay_enter=5000000 "$solve" "$work/slow.cwd" >"$work/out" 2>"$work/err" &
    interrupt_when $! has_open "$work/slow.cwd"
    check "SIGINT while reading: the file was opened" $sent
    check "SIGINT while reading: ended by the signal" test "$status" -eq 130
    check "SIGINT while reading: no output" test ! -s "$work/out"
else
    echo "skipped: SIGINT while reading (strace cannot trace here)"
fi

# Unusable arguments: a usage line on standard error.
for args in "--bogus" "a.cwd b.cwd"; do
    # shellcheck disable=SC2086
    run $args
    check "arguments '$args': exit 2" test "$status" -eq 2
    check "arguments '$args': usage" grep -q '^usage: plometa-solve' "$work/err"
done

# --complete: the same run and lines, then the exact solver's answer and its
# guesses before the grid, which is its first solution or the run's grid.
before_grid() { sed '/^grid$/,$d' "$1"; }
for cwd in "$puzzles"/*.cwd; do
    name=$(basename "$cwd")
    run "$cwd"
    cp "$work/out" "$work/plain"
    run --complete "$cwd"
    answer=$(sed -n 's/^complete //p' "$work/out")
    before_grid "$work/out" | head -n -2 >"$work/head"
    check "$name: --complete keeps the run's lines" cmp -s "$work/head" <(before_grid "$work/plain")
    check "$name: answer and guesses last before the grid" \
        test "$(before_grid "$work/out" | tail -n 2 | sed 's/ [0-9]*$//')" = "$(printf 'complete %s\nguesses' "$answer")"
    case "$answer" in
        unique | multiple)
            check "$name: exit 0" test "$status" -eq 0
            check "$name: every cell decided" test "$(grid | grep -c '^[#x]*$')" -eq "$(grid | wc -l)"
            ;;
        *)
            check "$name: answer $answer" false
            ;;
    esac
    sol=${cwd%.cwd}.sol
    if [ "$answer" = unique ] && [ -f "$sol" ]; then
        grid | tr x . >"$work/got"
        tr -d '\r' <"$sol" >"$work/want"
        check "$name: the solution" cmp -s "$work/got" "$work/want"
    fi
done

run --complete "$puzzles/letter_ve.cwd"
check "complete, solved by the run: unique without guesses" \
    test "$(sed -n '/^complete/,/^guesses/p' "$work/out")" = "$(printf 'complete unique\nguesses 0')"
run --complete --trace "$puzzles/letter_ve.cwd"
check "complete with trace: traced lines kept" test "$(line 4)" = "row 1: x###x"

# No solution, though the run ends without moves: the run's grid, exit 1.
printf '5\n5\n1 3\n1\n1\n0\n2 1\n\n1\n2\n0\n1\n5\n' >"$work/none.cwd"
run "$work/none.cwd"
cp "$work/out" "$work/plain"
run --complete "$work/none.cwd"
check "none: exit 1" test "$status" -eq 1
check "none: run ends without moves" test "$(line 1)" = no-moves
check "none: answer" grep -qx 'complete none' "$work/out"
check "none: the run's grid" cmp -s <(sed -n '/^grid$/,$p' "$work/out") <(sed -n '/^grid$/,$p' "$work/plain")

# Two solutions: the first one found.
printf '5\n5\n1\n1\n0\n0\n0\n\n1\n1\n0\n0\n0\n' >"$work/two.cwd"
run --complete "$work/two.cwd"
check "multiple: exit 0" test "$status" -eq 0
check "multiple: answer" grep -qx 'complete multiple' "$work/out"

# A read error ends as without --complete.
run --complete "$work/letter.cwd"
check "complete, read error: exit 2" test "$status" -eq 2
check "complete, read error: no answer" test "$(grep -c '^complete' "$work/out")" -eq 0

run --complete --initial-rules
check "complete with initial rules: exit 2" test "$status" -eq 2
check "complete with initial rules: usage" grep -q '^usage: plometa-solve' "$work/err"

# Ctrl+C stops the exact solver: the run's grid, exit 1.
hard="$puzzles/../corpus/wolter_faase.cwd"
if [ -f "$hard" ]; then
    timeout --preserve-status -k 20 -s INT 1 "$solve" --complete "$hard" >"$work/out" 2>"$work/err"
    status=$?
    check "interrupted: exit 1" test "$status" -eq 1
    check "interrupted: answer" grep -qx 'complete stopped' "$work/out"
    check "interrupted: grid not finished" grep -q '\.' <(grid)
fi

# Ctrl+C that comes before the exact solver starts stops it too, however fast
# it would have finished; this does not depend on a puzzle staying slow.
# strace holds every installation of a signal handler for 0.3 s; SIGINT is
# sent once the command catches it, which is before the run begins: the run
# stops at its first check, and the exact solver at its first line.  The
# leak check of a sanitizer build cannot work under strace (it would end the
# command before its output is flushed), so it is left out here.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    env --default-signal=INT ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -o /dev/null -e trace=rt_sigaction \
        -e inject=rt_sigaction:delay_exit=300000 \
        "$solve" --complete "$puzzles/letter_ve.cwd" >"$work/out" 2>"$work/err" &
    interrupt_when $! has_caught_int
    check "interrupted before the exact solver: the handler was there" $sent
    check "interrupted before the exact solver: exit 1" test "$status" -eq 1
    check "interrupted before the exact solver: run stopped" test "$(line 1)" = stopped
    check "interrupted before the exact solver: answer" grep -qx 'complete stopped' "$work/out"
    check "interrupted before the exact solver: no guess" grep -qx 'guesses 0' "$work/out"
else
    echo "skipped: SIGINT before the exact solver (strace cannot trace here)"
fi

# --explain: the steps from the empty grid, one a line, then the grid.
run --explain "$puzzles/letter_ve.cwd"
check "explain: exit 0" test "$status" -eq 0
check "explain: first step" test "$(line 1)" = "column 1: cells 1-6 crossed; line"
check "explain: cells of one value in runs apart" grep -qx 'column 3: cells 2, 4-5 crossed; line' "$work/out"
check "explain: cells of two values" grep -qx 'row 1: cells 3-4 filled, 5 crossed; line' "$work/out"
check "explain: every line a step until the grid" \
    test "$(sed '/^grid$/,$d' "$work/out" | grep -cvE '^(row|column) [0-9]+: cells? [0-9, -]+ (filled|crossed)(, [0-9, -]+ (filled|crossed))*; line$')" -eq 0
grid | tr x . >"$work/got"
check "explain: the solved grid" test "$(cat "$work/got")" = "$(printf '.###.\n.#..#\n.###.\n.#..#\n.#..#\n.###.')"

run --explain "$puzzles/taai_lalafrog_cannotsolve.cwd"
check "explain, not solved: exit 1" test "$status" -eq 1
check "explain, not solved: a probe" grep -qE '^(row|column) [0-9]+: cell [0-9]+ (filled|crossed); probe \([0-9]+,[0-9]+\) (filled|crossed) -> (row|column) [0-9]+ impossible$' "$work/out"
check "explain, not solved: cells left open" grep -q '\.' <(grid)

# Every shared puzzle: the steps end with the run's solution where the run
# solves it, and never contradict a known solution.
for cwd in "$puzzles"/*.cwd; do
    name=$(basename "$cwd")
    sol=${cwd%.cwd}.sol
    run --explain "$cwd"
    explained=$status
    grid >"$work/steps"
    run "$cwd"
    if [ "$(line 1)" = solved ]; then
        check "$name: explain solves it as the run does" test "$explained" -eq 0
        check "$name: explain ends with the run's grid" cmp -s "$work/steps" <(grid)
    fi
    if [ -f "$sol" ]; then
        tr -d '\r' <"$sol" | tr . x >"$work/want"
        check "$name: explained cells agree with the solution" \
            test "$(paste -d '\n' "$work/steps" "$work/want" | awk 'NR % 2 { s = $0; next } { for (i = 1; i <= length(s); i++) { c = substr(s, i, 1); if (c != "." && c != substr($0, i, 1)) bad++ } } END { print bad + 0 }')" -eq 0
    fi
done

# --grade: one line; the exact solver's answer from the empty grid.
run --grade "$puzzles/letter_ve.cwd"
check "grade, line: exit 0" test "$status" -eq 0
check "grade, line: output" test "$(cat "$work/out")" = "grade line; line 8, probe 0; unique"
run --grade "$puzzles/thomasr_octopus.cwd"
check "grade, probe" grep -qxE 'grade probe; line [0-9]+, probe [1-9][0-9]*; unique' "$work/out"
run --grade "$work/two.cwd"
check "grade, two solutions: exit 0" test "$status" -eq 0
check "grade, two solutions" grep -qxE 'grade search; line [0-9]+, probe [0-9]+; multiple' "$work/out"
run --grade "$work/none.cwd"
check "grade, no solution: exit 1" test "$status" -eq 1
check "grade, no solution" grep -qxE 'grade search; line [0-9]+, probe [0-9]+; none' "$work/out"
run --grade "$work/letter.cwd"
check "grade, read error: exit 2" test "$status" -eq 2
check "grade, read error: no grade" test "$(grep -c '^grade' "$work/out")" -eq 0

for args in "--explain --grade" "--explain --trace" "--grade --complete" "--explain --initial-rules"; do
    # shellcheck disable=SC2086
    run $args "$puzzles/letter_ve.cwd"
    check "arguments '$args': exit 2" test "$status" -eq 2
    check "arguments '$args': usage" grep -q '^usage: plometa-solve' "$work/err"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
