#!/usr/bin/env bash
# plometa-solve on puzzle files of every format, and its converters.
#   formats_test.sh PLOMETA_SOLVE DATA_DIR [SHARED_DIR]
set -u
solve=$1
data=$2
shared=${3:-}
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

# --to-xml: for black and white too, reading back to the same run, the
# saved marks of an XML file kept.
for file in "$cwd" "$data"/formats/webpbn_26167.{non,xml,nin}; do
    name=$(basename "$file")
    run --to-xml "$file"
    check "$name --to-xml: exit 0" test "$status" -eq 0
    cp "$work/out" "$work/back.xml"
    run "$cwd"
    cp "$work/out" "$work/want"
    run "$work/back.xml"
    check "$name --to-xml: reads back to the same run" cmp -s "$work/out" "$work/want"
done
printf '<puzzleset><puzzle><clues type="rows"><line><count>5</count></line><line/><line/><line/><line/></clues><clues type="columns"><line><count>1</count></line><line><count>1</count></line><line><count>1</count></line><line><count>1</count></line><line><count>1</count></line></clues><solution type="saved"><image>|X????||.????||?????||?????||?????|</image></solution></puzzle></puzzleset>' >"$work/marks.xml"
run --to-xml "$work/marks.xml"
check "--to-xml keeps the saved marks" grep -qx '|X????|' "$work/out"

# Colour puzzles: converted to .non and XML, each reading back to the same
# puzzle; refused by --to-cwd.
printf 'title "Two"\nwidth 5\nheight 5\ncolor red FF0000 r\ncolor blue 0000FF B\nrows\nred 2 blue 1\n0\nblue 1 red 1\n1 1 1\nblue 3\ncolumns\n1 blue 1 red 1\nred 1 blue 1\nblue 1 red 1 blue 1\nblue 1\n2\n' >"$work/two.non"
colour_files=("$work/two.non")
if [ -n "$shared" ] && [ -d "$shared/colour" ]; then
    colour_files+=("$shared/colour/real/nonny_rainbow.non" "$shared/colour/shapes_11_000_38x45_k5.xml")
fi
for file in "${colour_files[@]}"; do
    name=$(basename "$file")
    run --to-xml "$file"
    check "$name --to-xml: exit 0" test "$status" -eq 0
    check "$name --to-xml: nothing on standard error" test ! -s "$work/err"
    check "$name --to-xml: counts name their colours" grep -q '<count color="' "$work/out"
    cp "$work/out" "$work/colour.xml"
    run --to-non "$file"
    check "$name --to-non: exit 0" test "$status" -eq 0
    check "$name --to-non: nonogram-db's colour lines" grep -Eq '^color [a-zA-Z] #[0-9a-f]{6}$' "$work/out"
    cp "$work/out" "$work/colour.non"
    run --to-xml "$work/colour.non"
    check "$name --to-non: reads back to the same puzzle" cmp -s "$work/out" "$work/colour.xml"
    run --to-non "$work/colour.xml"
    check "$name --to-xml: reads back to the same puzzle" cmp -s "$work/out" "$work/colour.non"
    run --to-cwd "$file"
    check "$name --to-cwd: exit 2" test "$status" -eq 2
    check "$name --to-cwd: no output" test ! -s "$work/out"
    check "$name --to-cwd: the reason" test "$(cat "$work/err")" = "plometa-solve: Цветной кроссворд нельзя сохранить в формате CWD: он только для чёрно-белых. Сохраните его как .non или XML."
    # Solved by the colour run and by the exact solver after it, explained
    # and graded, alike from every format; the other ways of solving refuse
    # it (colour_test.sh has the details).
    for args in "" "--explain" "--grade"; do
        # shellcheck disable=SC2086
        run $args "$file"
        cp "$work/out" "$work/want"
        want=$status
        for converted in "$work/colour.non" "$work/colour.xml"; do
            # shellcheck disable=SC2086
            run $args "$converted"
            check "$name $args as $(basename "$converted"): alike" cmp -s "$work/out" "$work/want"
            check "$name $args as $(basename "$converted"): the same exit" test "$status" -eq "$want"
        done
    done
    check "$name --grade: a grade" grep -Eq '^grade (line|probe|search); ' "$work/want"
    run "$file"
    check "$name: the colour run" grep -qx palette "$work/out"
    run --complete "$file"
    check "$name --complete: exit 0" test "$status" -eq 0
    check "$name --complete: an answer" grep -Eqx 'complete (unique|multiple)' "$work/out"
    run --initial-rules "$file"
    check "$name --initial-rules: exit 2" test "$status" -eq 2
    check "$name --initial-rules: nothing on standard output" test ! -s "$work/out"
done
run --to-xml "$work/two.non"
check "two.non --to-xml: the palette" test "$(grep '<color' "$work/out")" = "$(printf '%s\n' '<color name="white" char=".">ffffff</color>' '<color name="red" char="r">ff0000</color>' '<color name="blue" char="B">0000ff</color>')"
check "two.non --to-xml: the first colour is the default" grep -q 'defaultcolor="red"' "$work/out"
run --to-non "$work/two.non"
check "two.non --to-non: the output" test "$(cat "$work/out")" = "$(printf '%s\n' 'title "Two"' 'color r #ff0000' 'colorname r "red" r' 'color B #0000ff' 'colorname B "blue" B' 'width 5' 'height 5' '' rows 2r,1B 0 1B,1r 1r,1r,1r 3B '' columns 1r,1B,1r 1r,1B 1B,1r,1B 1B 2r)"
# A reader's refusal of a colour file: exit 2 and its message.
sed 's/^2$/3/' "$work/two.non" >"$work/bad.non"
run --to-xml "$work/bad.non"
check "--to-xml colour read error: exit 2" test "$status" -eq 2
check "--to-xml colour read error: message" test "$(cat "$work/err")" = "plometa-solve: Ошибка в файле, сумма цифр цвета «red» по строкам не совпадает с суммой по столбцам. По строкам - 6. По столбцам - 7. Выберите другой файл."

# Any other option with a converter is a usage error.
for args in "--to-cwd --trace" "--to-non --complete" "--initial-rules --to-cwd" "--to-cwd --to-non" "--to-xml --to-non" "--to-xml --grade" "--to-non --bogus" "--to-cwd a.non b.non"; do
    # shellcheck disable=SC2086
    run $args "$cwd"
    check "arguments '$args': exit 2" test "$status" -eq 2
    check "arguments '$args': usage" grep -q '^usage: plometa-solve' "$work/err"
    check "arguments '$args': no output" test ! -s "$work/out"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
