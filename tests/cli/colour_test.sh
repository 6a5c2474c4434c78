#!/usr/bin/env bash
# The plain colour run of plometa-solve: its output with the palette, its
# endings and exit codes, --explain and --grade, the options that refuse a
# colour puzzle, Ctrl+C.
#   colour_test.sh PLOMETA_SOLVE DATA_DIR
set -u
solve=$1
data=$2
# shellcheck source=test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"

line() { sed -n "${1}p" "$work/out"; }
palette() { sed -n '/^palette$/,/^grid$/p' "$work/out" | sed '1d;$d'; }
grid() { sed -n '/^grid$/,$p' "$work/out" | tail -n +2; }

# The example of the README and the manual page, whole.
run "$data/colour/mushroom.non"
check "mushroom: exit 0" test "$status" -eq 0
check "mushroom: output" test "$(cat "$work/out")" = "$(printf '%s\n' solved 'passes 1' 'calls 26' messages palette \
    'a #d01010 red' 'b #f0f0f0 spot' 'c #c08040 stem' grid xaaaaax aabaaba aaaaaaa xxcccxx xxcccxx xcccccx)"

# A puzzle of 100 × 100 cells in 6 colours that line logic finishes: its
# picture is the file's goal, background 0.
big=$data/colour/shapes_100x100_k6.non
run "$big"
check "100 x 100: exit 0" test "$status" -eq 0
check "100 x 100: outcome" test "$(line 1)" = solved
check "100 x 100: passes" grep -qx 'passes [1-9][0-9]*' <(line 2)
check "100 x 100: no message" test "$(line 4)" = messages -a "$(line 5)" = palette
check "100 x 100: the palette" test "$(palette)" = "$(printf 'a #000000 a\nb #d01010 b\nc #1060d0 c\nd #10a030 d\ne #f0c000 e\nf #a040c0 f')"
check "100 x 100: the picture" test "$(grid | tr x 0 | tr -d '\n')" = "$(sed -n 's/^goal "\(.*\)"$/\1/p' "$big")"

# Two colours of 5 × 5: "ab" over "ba" in the corner, where the columns ask
# for "ba" over "ab".
printf 'width 5\nheight 5\ncolor a #ff0000\ncolor b #0000ff\n\nrows\n1a,1b\n1b,1a\n0\n0\n0\n\ncolumns\n1b,1a\n1a,1b\n0\n0\n0\n' \
    >"$work/contradiction.non"
run "$work/contradiction.non"
check "contradiction: exit 1" test "$status" -eq 1
check "contradiction: outcome" test "$(line 1)" = "error column 1"
check "contradiction: message" test "$(line 5)" = "Ошибка | Ошибка при решении в столбце 1. Работа программы будет прервана."
check "contradiction: palette after it" test "$(line 6)" = palette -a "$(palette)" = "$(printf 'a #ff0000 a\nb #0000ff b')"
check "contradiction: 5 rows of 5" test "$(grid | grep -c '^[abx.]\{5\}$')" -eq 5

# In a row, in Nonny's dialect, which names the colours: the columns put the
# two red cells of row 1 apart.
printf 'width 5\nheight 5\n\ncolor red FF0000 r\ncolor blue 0000FF b\n\nrows\nred 2\n0\n0\n0\nblue 1\n\ncolumns\nred 1\n0\n0\n0\nred 1 blue 1\n' \
    >"$work/nonny.non"
run "$work/nonny.non"
check "contradiction in a row: outcome" test "$(line 1)" = "error row 1"
check "contradiction in a row: passes" test "$(line 2)" = "passes 1"
check "contradiction in a row: message" test "$(line 5)" = "Ошибка | Ошибка при решении в строке 1. Работа программы будет прервана."
check "named colours: palette" test "$(palette)" = "$(printf 'a #ff0000 red\nb #0000ff blue')"

# Red may stand on either diagonal of the corner: no moves, the open cells
# "."; the blue cell and the background decided.
printf 'width 5\nheight 5\ncolor a #ff0000\ncolor b #0000ff\n\nrows\n1a\n1a\n0\n0\n1b\n\ncolumns\n1a\n1a\n0\n0\n1b\n' \
    >"$work/two.non"
run "$work/two.non"
check "no moves: exit 1" test "$status" -eq 1
check "no moves: outcome" test "$(line 1)" = no-moves
check "no moves: passes" test "$(line 2)" = "passes 2"
check "no moves: message" test "$(line 5)" = "Информация | Отсутствие ходов..."
check "no moves: grid" test "$(grid)" = "$(printf '..xxx\n..xxx\nxxxxx\nxxxxx\nxxxxb')"

# The same puzzle in XML: the same output.
cat >"$work/two.xml" <<'EOF'
<?xml version="1.0"?>
<puzzleset><puzzle type="grid" defaultcolor="a" backgroundcolor="white">
<color name="white" char=".">fff</color><color name="a" char="a">ff0000</color><color name="b" char="b">00f</color>
<clues type="columns"><line><count>1</count></line><line><count>1</count></line><line/><line/><line><count color="b">1</count></line></clues>
<clues type="rows"><line><count>1</count></line><line><count>1</count></line><line/><line/><line><count color="b">1</count></line></clues>
</puzzle></puzzleset>
EOF
cp "$work/out" "$work/non_out"
run "$work/two.xml"
check "XML: the output of .non" cmp -s "$work/out" "$work/non_out"

# A colour file the reader refuses: a read error as for black and white.
printf 'width 5\nheight 5\ncolor a #ff0000\ncolor b #0000ff\n\nrows\n1a\n1a\n0\n0\n1b\n\ncolumns\n1a\n1b\n0\n0\n1b\n' \
    >"$work/totals.non"
run "$work/totals.non"
check "read error: exit 2" test "$status" -eq 2
check "read error: outcome" test "$(line 1)" = read-error
check "read error: a message, no palette, no grid" \
    test "$(sed -n '4p;6,$p' "$work/out")" = messages -a "$(grep -c '^Ошибка | ' "$work/out")" -eq 1

# --complete: the run's lines, then the exact solver's answer and guesses,
# the palette and its first solution, exit 0; none: the run's grid, exit 1.
run "$data/colour/mushroom.non"
cp "$work/out" "$work/plain"
cp "$work/out" "$work/plain_mushroom"
run --complete "$data/colour/mushroom.non"
check "complete, solved by the run: exit 0" test "$status" -eq 0
check "complete, solved by the run: output" test "$(cat "$work/out")" = "$(sed '/^palette$/,$d' "$work/plain"
    printf '%s\n' 'complete unique' 'guesses 0'
    sed -n '/^palette$/,$p' "$work/plain")"

cp "$work/non_out" "$work/plain"
run --complete "$work/two.non"
check "complete, multiple: exit 0" test "$status" -eq 0
check "complete, multiple: the run's lines kept" \
    test "$(sed -n '1,5p' "$work/out")" = "$(sed -n '1,5p' "$work/plain")"
check "complete, multiple: answer" test "$(line 6)" = "complete multiple" -a "$(line 8)" = palette
corner=$(grid | sed -n 1,2p | paste -sd ' ')
check "complete, multiple: a solution" test "$corner" = "axxxx xaxxx" -o "$corner" = "xaxxx axxxx"
check "complete, multiple: the rest of the solution" test "$(grid | sed -n '3,$p')" = "$(printf 'xxxxx\nxxxxx\nxxxxb')"

run "$work/contradiction.non"
cp "$work/out" "$work/plain"
run --complete "$work/contradiction.non"
check "complete, none: exit 1" test "$status" -eq 1
check "complete, none: answer" test "$(sed -n '6,7p' "$work/out")" = "$(printf 'complete none\nguesses 0')"
check "complete, none: the run's palette and grid" \
    test "$(sed -n '/^palette$/,$p' "$work/out")" = "$(sed -n '/^palette$/,$p' "$work/plain")"

# --explain: every step on a line of its own, the colours by their letters,
# then the palette and the grid; exit 0 when the steps solve the puzzle.
run --explain "$data/colour/mushroom.non"
check "explain: exit 0" test "$status" -eq 0
check "explain: first step" test "$(line 1)" = "row 2: cells 1-2 colour a, 3 colour b, 4-5 colour a, 6 colour b, 7 colour a; line"
check "explain: cells narrowed, not decided" test "$(line 3)" = "row 1: cells 1-2 not b/c, 3-5 colour a, 6-7 not b/c; line"
check "explain: the background crossed" grep -qx 'column 1: cells 1, 4-6 crossed; line' "$work/out"
check "explain: steps, then the palette and grid of the plain run" \
    test "$(sed '/^palette$/,$d' "$work/out" | grep -cv '; line$')" -eq 0 -a \
    "$(sed -n '/^palette$/,$p' "$work/out")" = "$(sed -n '/^palette$/,$p' "$work/plain_mushroom")"
run --grade "$data/colour/mushroom.non"
check "grade, line: exit 0" test "$status" -eq 0
check "grade, line: output" test "$(cat "$work/out")" = "grade line; line 15, probe 0; unique"

# Two solutions: the steps stop with cells open, exit 1; the grade finds both.
run --explain "$work/two.non"
check "explain, not solved: exit 1" test "$status" -eq 1
check "explain, not solved: a cell narrowed" grep -qx 'row 1: cells 1-2, 5 not b; line' "$work/out"
check "explain, not solved: the grid" test "$(grid)" = "$(printf '..xxx\n..xxx\nxxxxx\nxxxxx\nxxxxb')"
run --grade "$work/two.non"
check "grade, two solutions: exit 0" test "$status" -eq 0
check "grade, two solutions" test "$(cat "$work/out")" = "grade search; line 8, probe 0; multiple"

# A probe, where line steps stall: assuming the background in cell (1,3)
# leaves row 4 no arrangement.
printf 'width 6\nheight 5\ncolor a #ff0000\ncolor b #0000ff\n\nrows\n1a,1b\n1a,1a\n1b,1a,1b\n4b\n1a,2a\n\ncolumns\n1b\n1a,1b,1a\n1a,1b\n1b,1a,1b\n1a,1b,1a\n1b,1a\n' \
    >"$work/probe.non"
run --explain "$work/probe.non"
check "explain, probe: the step" grep -qx 'column 1: cell 3 colour b; probe (1,3) crossed -> row 4 impossible' "$work/out"
check "explain, probe: exit 1" test "$status" -eq 1
run --grade "$work/probe.non"
check "grade, probe" test "$(cat "$work/out")" = "grade search; line 16, probe 3; multiple"

# No solution: the steps end at the line found impossible, before the palette.
run --explain "$work/contradiction.non"
check "explain, contradiction: exit 1" test "$status" -eq 1
check "explain, contradiction: the last line" test "$(sed -n '/^palette$/{x;p;q};h' "$work/out")" = "row 1: impossible"
run --grade "$work/contradiction.non"
check "grade, no solution: exit 1" test "$status" -eq 1
check "grade, no solution" test "$(cat "$work/out")" = "grade search; line 4, probe 0; none"

# --initial-rules and --trace refuse a colour puzzle for now.
for option in --trace --initial-rules; do
    run "$option" "$work/two.non"
    check "$option: exit 2" test "$status" -eq 2
    check "$option: nothing on standard output" test ! -s "$work/out"
    check "$option: the reason" grep -q '^plometa-solve: a colour puzzle has the plain run, --complete, --explain and --grade only' "$work/err"
done

# Ctrl+C stops the run at its first line: the open grid, exit 1.  strace
# holds every installation of a signal handler for 0.3 s, and SIGINT is sent
# once the command catches it, just before the run begins.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    env --default-signal=INT ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -o /dev/null -e trace=rt_sigaction -e inject=rt_sigaction:delay_exit=300000 \
        "$solve" "$big" >"$work/out" 2>"$work/err" &
    interrupt_when $! has_caught_int
    check "interrupted: the handler was there" $sent
    check "interrupted: exit 1" test "$status" -eq 1
    check "interrupted: outcome" test "$(line 1)" = stopped
    check "interrupted: passes" test "$(line 2)" = "passes 0"
    check "interrupted: the grid open" test "$(grid | grep -c '^\.\{100\}$')" -eq 100

    # And with --complete: the exact solver stops at its first line too.
    env --default-signal=INT ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -o /dev/null -e trace=rt_sigaction -e inject=rt_sigaction:delay_exit=300000 \
        "$solve" --complete "$big" >"$work/out" 2>"$work/err" &
    interrupt_when $! has_caught_int
    check "interrupted, complete: the handler was there" $sent
    check "interrupted, complete: exit 1" test "$status" -eq 1
    check "interrupted, complete: run stopped" test "$(line 1)" = stopped
    check "interrupted, complete: answer" test "$(sed -n '5,6p' "$work/out")" = "$(printf 'complete stopped\nguesses 0')"
    check "interrupted, complete: the grid open" test "$(grid | grep -c '^\.\{100\}$')" -eq 100

    # And --explain and --grade: the walk stops before its first step.
    for option in --explain --grade; do
        env --default-signal=INT ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            strace -o /dev/null -e trace=rt_sigaction -e inject=rt_sigaction:delay_exit=300000 \
            "$solve" "$option" "$big" >"$work/out" 2>"$work/err" &
        interrupt_when $! has_caught_int
        check "interrupted, $option: the handler was there" $sent
        check "interrupted, $option: exit 1" test "$status" -eq 1
        if [ "$option" = --explain ]; then
            check "interrupted, --explain: no step" test "$(line 1)" = palette
            check "interrupted, --explain: the grid open" test "$(grid | grep -c '^\.\{100\}$')" -eq 100
        fi
    done
    check "interrupted, --grade: the grade" test "$(cat "$work/out")" = "grade search; line 0, probe 0; stopped"
else
    echo "skipped: SIGINT during the colour run (strace cannot trace here)"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
