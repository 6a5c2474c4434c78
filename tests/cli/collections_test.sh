#!/usr/bin/env bash
# plometa-solve on files of many puzzles: --list, and --index with every form.
#   collections_test.sh PLOMETA_SOLVE DATA_DIR
set -u
solve=$1
data=$2
# shellcheck source=test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"
c=$data/collections
tab=$'\t'

# --list: a line a puzzle, the bad ones with their message; exit 0 all the same.
run --list "$c/three.xml"
check "list xml: exit 0" test "$status" -eq 0
check "list xml: three lines" test "$(wc -l <"$work/out")" -eq 3
check "list xml: first" grep -qx "1${tab}Крест${tab}Plometa tests${tab}5x5${tab}bw" "$work/out"
check "list xml: bad one's message" grep -q "^2${tab}Лишнее${tab}Plometa tests${tab}5x5${tab}bw${tab}Ошибка в файле, сумма цифр" "$work/out"
run --list "$c/four.nonpack"
cp "$work/out" "$work/pack"
check "list pack: colour" grep -qx "3${tab}Флаг${tab}Plometa tests${tab}5x5${tab}colour" "$work/pack"
check "list pack: unknown size" grep -q "^4${tab}${tab}${tab}-${tab}-${tab}Ошибка в файле" "$work/pack"
run --list "$c/four.nonpack.gz"
check "list gz: as the pack" cmp -s "$work/out" "$work/pack"
run --list "$c/missing.nonpack"
check "list missing: exit 1" test "$status" -eq 1
check "list missing: message" grep -q "Файл не найден" "$work/err"
check "list missing: no output" test ! -s "$work/out"

# --index N with every form is the puzzle N as a file of its own.
printf 'width 5\nheight 5\nrows\n5\n1,1\n1,1\n1,1\n5\ncolumns\n5\n1,1\n1,1\n1,1\n5\n' >"$work/frame.non"
for args in "" "--complete" "--explain" "--grade" "--to-xml" "--to-cwd"; do
    # shellcheck disable=SC2086
    run $args "$work/frame.non"
    cp "$work/out" "$work/want"
    for file in "$c/four.nonpack" "$c/four.nonpack.gz"; do
        # shellcheck disable=SC2086
        run $args --index 2 "$file"
        check "$(basename "$file") --index 2 $args: exit 0" test "$status" -eq 0
        if [ "$args" = --to-xml ]; then  # the title is the pack's own
            check "$(basename "$file") --index 2 $args: the puzzle" grep -q '<title>Рамка</title>' "$work/out"
        else
            check "$(basename "$file") --index 2 $args: as the file alone" cmp -s "$work/out" "$work/want"
        fi
        check "$(basename "$file") --index 2 $args: no note" test ! -s "$work/err"
    done
done
run --index 3 "$c/three.xml" --trace
check "xml --index 3 --trace: solved" grep -qx solved "$work/out"
run --index 3 --to-non "$c/four.nonpack"
check "colour puzzle by --index: converted" grep -qx "color a #ff0000" "$work/out"

# Without --index: the first puzzle, its output unchanged, and a note.
run --to-non "$c/four.nonpack"
check "pack without --index: first puzzle" grep -qx 'title "Крест"' "$work/out"
check "pack without --index: the note" grep -q "holds 4 puzzles" "$work/err"
run "$data/formats/webpbn_26167.xml"
check "single xml: no note" test ! -s "$work/err"

# A bad puzzle picked: the reader's message, as for a bad file.  Out of range: exit 2.
run --index 2 "$c/three.xml"
check "bad puzzle: exit 2" test "$status" -eq 2
check "bad puzzle: read-error" grep -qx read-error "$work/out"
check "bad puzzle: message" grep -q "^Ошибка | Ошибка в файле, сумма цифр" "$work/out"
for args in "--index 4 $c/three.xml" "--index 5 $c/four.nonpack.gz" "--index 7 --to-non $c/four.nonpack.gz" \
    "--index 2 $data/formats/webpbn_26167.non" "--index 9 --grade $c/three.xml"; do
    # shellcheck disable=SC2086
    run $args
    check "'$args': exit 2" test "$status" -eq 2
    check "'$args': reason" grep -q "there is no puzzle" "$work/err"
    check "'$args': no output" test ! -s "$work/out"
done

# Unusable arguments.
for args in "--list" "--index" "--index 0 $c/three.xml" "--index x $c/three.xml" "--index 2" \
    "--list --index 2 $c/three.xml" "--list --grade $c/three.xml"; do
    # shellcheck disable=SC2086
    run $args
    check "arguments '$args': exit 2" test "$status" -eq 2
    check "arguments '$args': usage" grep -q '^usage: plometa-solve' "$work/err"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
