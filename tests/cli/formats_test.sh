#!/usr/bin/env bash
# plometa-solve on puzzle files of every format, and its converters.
#   formats_test.sh PLOMETA_SOLVE DATA_DIR
set -u
solve=$1
data=$2
# shellcheck source=test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"

# The same puzzle in every format (and an extension in capitals): the same
# output, byte for byte, traced lines and --complete included.
cwd=$data/puzzles/webpbn26167_bloop.cwd
cp "$data/formats/webpbn_26167.non" "$work/BLOOP.NON"
for args in "" "--trace" "--complete"; do
    # shellcheck disable=SC2086
    run $args "$cwd"
    cp "$work/out" "$work/want"
    check "cwd $args: exit 0" test "$status" -eq 0
    for file in "$data"/formats/webpbn_26167.{non,xml,nin} "$work/BLOOP.NON"; do
        # shellcheck disable=SC2086
        run $args "$file"
        check "$(basename "$file") $args: exit 0" test "$status" -eq 0
        check "$(basename "$file") $args: the CWD file's output" cmp -s "$work/out" "$work/want"
    done
done

# The shared .non files against the same puzzles' CWD files.
for pair in webpbn_529:webpbn00529_swing gnonograms_kde:gnono_kde; do
    run --trace "$data/puzzles/${pair#*:}.cwd"
    cp "$work/out" "$work/want"
    run --trace "$data/formats/${pair%%:*}.non"
    check "${pair%%:*}.non: the CWD file's output" cmp -s "$work/out" "$work/want"
done

# Converting: --to-cwd gives the CWD file itself (CR LF); --to-non a .non
# file with the attribution, which reads back to the same run; from the
# other formats the same.
for file in "$cwd" "$data"/formats/webpbn_26167.{non,xml,nin}; do
    name=$(basename "$file")
    run --to-cwd "$file"
    check "$name --to-cwd: exit 0" test "$status" -eq 0
    check "$name --to-cwd: the CWD file" cmp -s "$work/out" "$cwd"
    check "$name --to-cwd: nothing on standard error" test ! -s "$work/err"
    run --to-non "$file"
    check "$name --to-non: exit 0" test "$status" -eq 0
    cp "$work/out" "$work/back.non"
    run "$cwd"
    cp "$work/out" "$work/want"
    run "$work/back.non"
    check "$name --to-non: reads back to the same run" cmp -s "$work/out" "$work/want"
done
run --to-non "$data/formats/webpbn_26167.non"
check "--to-non keeps the attribution" test "$(head -n 5 "$work/out")" = "$(head -n 5 "$data/formats/webpbn_26167.non")"
run --to-non "$data/formats/webpbn_26167.xml"
check "--to-non from XML: title and author" grep -qx 'title "Bloop Bloop"' "$work/out"

# Without a file: the built-in puzzle, which reads back to the built-in run.
run --to-cwd
check "--to-cwd built-in: exit 0" test "$status" -eq 0
check "--to-cwd built-in: 32 rows" test "$(head -n 1 "$work/out")" = "$(printf '32\r')"
cp "$work/out" "$work/builtin.cwd"
run "$work/builtin.cwd"
cp "$work/out" "$work/got"
run
check "--to-cwd built-in: the same run" cmp -s "$work/got" "$work/out"

# A read error: exit 2, the reader's message on standard error, no output.
printf 'width 5\nheight 5\nrows\n1\n1\n' >"$work/short.non"
for option in --to-cwd --to-non; do
    run "$option" "$work/short.non"
    check "$option read error: exit 2" test "$status" -eq 2
    check "$option read error: no output" test ! -s "$work/out"
    check "$option read error: message" test "$(cat "$work/err")" = "plometa-solve: Ошибка в файле: файл кончился, а цифры к строке 3 не заданы (строк в кроссворде 5)."
done
run --to-cwd "$work/missing.cwd"
check "--to-cwd missing CWD file: the start-up message" test "$(cat "$work/err")" = "plometa-solve: Неверные параметры запуска. Возможно, открываемый файл содержит ошибки."
# Solving: the usual read-error form.
run "$work/short.non"
check "solve read error: exit 2" test "$status" -eq 2
check "solve read error: output" test "$(cat "$work/out")" = "$(printf 'read-error\npasses 0\ncalls 0\nmessages\nОшибка | Ошибка в файле: файл кончился, а цифры к строке 3 не заданы (строк в кроссворде 5).')"
# A FIFO: refused at once (the timeout ends a command that waits on it).
mkfifo "$work/pipe.non"
timeout 20 "$solve" --to-non "$work/pipe.non" >"$work/out" 2>"$work/err"
check "fifo: exit 2 at once" test $? -eq 2

# Any other option with a converter is a usage error.
for args in "--to-cwd --trace" "--to-non --complete" "--initial-rules --to-cwd" "--to-cwd --to-non" "--to-non --bogus" "--to-cwd a.non b.non"; do
    # shellcheck disable=SC2086
    run $args "$cwd"
    check "arguments '$args': exit 2" test "$status" -eq 2
    check "arguments '$args': usage" grep -q '^usage: plometa-solve' "$work/err"
    check "arguments '$args': no output" test ! -s "$work/out"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
