#!/usr/bin/env bash
# End to end in a real X server with a window manager (openbox): the windowed
# program solves puzzles while a person watches the picture window, finishes
# one by search (F9) where the run stops without moves, refuses a malformed
# file at start, and its windows behave under the window manager (the picture
# window closed by its close box and shown again, windows minimised and
# brought back, the about window and the main window's keys, message boxes
# over the main window, the main window destroyed by another client).
#
#   e2e_test.sh PLOMETA PLOMETA_SOLVE PUZZLE_DIR
#
# Every wait is on a condition (a window appearing, the picture matching,
# the process ending) with a deadline; no step relies on a fixed sleep.
set -u
# xdotool matches the Russian window titles only in a UTF-8 locale.
export LC_ALL=C.UTF-8
plometa=$1
solve=$2
puzzles=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# The program keeps hand marks in the user's data folder: here, a folder of
# the test's own.
export XDG_DATA_HOME="$work/data"
passed=0
failed=0
app_pid=""
xvfb_pid=""
wm_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

result() {  # result NAME STATUS
    if [ "$2" -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok: $1"
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
        echo "--- the program's output:"
        cat "$work/app.log" 2>/dev/null
        echo "--- the X server's output:"
        cat "$work/xvfb.log" 2>/dev/null
        echo "---"
    fi
}

# until_true SECONDS COMMAND...: polls COMMAND until it succeeds or time is up.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    while ! "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# A display of our own: Xvfb picks a free one and tells its number.  With
# -noreset the server stays as it is when its last client leaves; otherwise a
# program started just as the previous one ended can meet the server in the
# middle of its reset and fail to connect.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$work/display" ]; }
until_true 20 display_known || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb

# The window manager, on our display only; its default key bindings close the
# active window with Alt+F4 (by the close request a close box sends).
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 20 wm_ready || { echo "openbox did not start"; cat "$work/wm.log"; exit 1; }

window_id() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_id "$1")" ]; }
geometry() {  # geometry WID -> "X Y W H"
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# outer WID -> "X Y W H" of the window with its frame (_NET_FRAME_EXTENTS).
outer() {
    local x y w h l r t b
    read -r x y w h <<<"$(geometry "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')"
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
# stacked_above A B: window A is above window B in the window manager's
# stacking order.
stacked_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
    local a b i=0 id
    for id in $order; do
        i=$((i + 1))
        [ $((id)) -eq $(($1)) ] && a=$i
        [ $((id)) -eq $(($2)) ] && b=$i
    done
    [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -gt "$b" ]
}
click_into() {  # click_into WID: focus a window by a click into it
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h - 5)) click 1
}
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# await_window TITLE: waits for a window of that title; fails at once when the
# program under test has ended instead.
await_window() {
    local deadline=$((SECONDS + 30))
    until has_window "$1"; do
        ended && return 1
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}
end_app() {  # ends the program under test, whatever state it is in
    [ -n "$app_pid" ] || return 0
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

# picture_is ROWS COLS SOLUTION [COLOURS]: a screenshot of the picture
# window's client area shows the solution (in those colours).
picture_is() {
    local x y w h
    read -r x y w h <<<"$(geometry "$picture")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$work/shot.ppm" 2>/dev/null || return 1
    python3 "$here/check_picture.py" "$work/shot.ppm" "$1" "$2" "$3" 96 "${@:4}" >"$work/check.txt"
}

# start_run NAME ROWS COLS CELL [PUZZLE]: starts the program, shows the
# picture window sized for the grid at CELL pixels a cell and presses Enter in
# the main window, so that the run begins; sets main and picture.  A window
# that does not come is reported and ends the program.
start_run() {
    local name=$1 rows=$2 cols=$3 cell=$4
    shift 4
    "$plometa" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    await_window '^Plometa$' || { result "$name: main window" 1; end_app; return 1; }
    main=$(window_id '^Plometa$')
    click_into "$main"
    xdotool key F4
    await_window '^Картинка$' || { result "$name: picture window (F4)" 1; end_app; return 1; }
    picture=$(window_id '^Картинка$')
    xdotool windowsize "$picture" $((cols * cell + 12)) $((rows * cell + 12))
    click_into "$main"
    xdotool key Return
}

# expect_picture NAME ROWS COLS SOLUTION WHAT [COLOURS]: the picture comes to
# show the solution (reported as WHAT).
expect_picture() {
    if until_true 120 picture_is "$2" "$3" "$4" "${@:6}"; then
        result "$1: $5" 0
    else
        cat "$work/check.txt"
        cp "$work/shot.ppm" "/tmp/plometa-e2e-$1.ppm" 2>/dev/null
        result "$1: $5" 1
    fi
}

solve_case() {  # solve_case NAME ROWS COLS SOLUTION [PUZZLE]
    local name=$1 rows=$2 cols=$3 solution=$4
    shift 4
    start_run "$name" "$rows" "$cols" 16 "$@" || return
    expect_picture "$name" "$rows" "$cols" "$solution" "the drawn picture is the solution"
    end_app
}

# The built-in puzzle, checked against the command-line solver's grid.
"$solve" | sed -n '/^grid$/,$p' | tail -n +2 | tr x . >"$work/built-in.sol"
solve_case built-in 32 27 "$work/built-in.sol"

# A real puzzle with its known solution.
puzzle="$puzzles/webpbn00006_cat.cwd"
read -r rows cols < <(tr -d '\r' <"$puzzle" | head -n 2 | tr '\n' ' ')
solve_case cat "$rows" "$cols" "${puzzle%.cwd}.sol" "$puzzle"

# A puzzle the run leaves unfinished ("Отсутствие ходов..."): the box closed,
# F9 finishes the picture by search.
complete_case() {  # complete_case NAME PUZZLE
    local name=$1 puzzle=$2 rows cols box
    read -r rows cols < <(tr -d '\r' <"$puzzle" | head -n 2 | tr '\n' ' ')
    # Small cells, so that the wide picture stays on the screen.
    start_run "$name" "$rows" "$cols" 12 "$puzzle" || return
    await_window '^Информация$' || { result "$name: the run ends without moves" 1; end_app; return; }
    box=$(window_id '^Информация$')
    click_into "$box"
    xdotool key Return
    until_true 30 eval '! has_window "^Информация$"' || { result "$name: box closed" 1; end_app; return; }
    click_into "$main"
    xdotool key F9
    expect_picture "$name" "$rows" "$cols" "${puzzle%.cwd}.sol" "F9 draws the solution"
    end_app
}
complete_case octopus "$puzzles/thomasr_octopus.cwd"

# A colour puzzle named on the command line: the run draws it in its colours
# (the letters and colours of the command-line solver's palette), with the
# palette in a strip below the cells.
puzzle="$here/../data/colour/shapes_100x100_k6.non"
"$solve" "$puzzle" >"$work/colour.txt"
colours=$(sed -n '/^palette$/,/^grid$/p' "$work/colour.txt" | awk 'NF == 3 { printf "%s%s=%s", sep, $1, substr($2, 2); sep = "," }')
sed -n '/^grid$/,$p' "$work/colour.txt" | tail -n +2 >"$work/colour.sol"
if start_run colour 100 100 8 "$puzzle"; then
    # Room for the palette below the cells.
    xdotool windowsize "$picture" 812 860
    expect_picture colour 100 100 "$work/colour.sol" "the drawn picture is the solution in its colours" "$colours"
    end_app
fi

# The picture window closed by its close box (through the window manager) and
# shown again with F4, five times: it comes back at the same place with the
# same outer size, frame included.
"$plometa" >"$work/app.log" 2>&1 &
app_pid=$!
if await_window '^Plometa$'; then
    main=$(window_id '^Plometa$')
    activate "$main"
    xdotool key F4
    if await_window '^Картинка$'; then
        picture=$(window_id '^Картинка$')
        xdotool windowsize "$picture" 300 240
        sized() { read -r _ _ w h <<<"$(geometry "$picture")" && [ "$w" -eq 300 ] && [ "$h" -eq 240 ]; }
        until_true 10 sized
        first=$(outer "$picture")
        status=0
        for cycle in 1 2 3 4 5; do
            activate "$picture"
            xdotool key alt+F4
            gone() { ! has_window '^Картинка$'; }
            until_true 10 gone || { echo "cycle $cycle: the close box did not close it"; status=1; break; }
            activate "$main"
            xdotool key F4
            await_window '^Картинка$' || { echo "cycle $cycle: not shown again"; status=1; break; }
            picture=$(window_id '^Картинка$')
            same() { [ "$(outer "$picture")" = "$first" ]; }
            until_true 5 same || {
                echo "cycle $cycle: outer geometry $(outer "$picture"), was $first"
                status=1
                break
            }
        done
        result "picture window: closed by its close box and shown again, five times" $status

        # Minimised through the window manager (the window has no minimise
        # box, but the window manager's menu offers it): F4 brings it back,
        # its check mark still on; F4 then hides it and shows it again.
        status=0
        minimised() { xprop -id "$picture" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
        xdotool windowminimize "$picture"
        until_true 10 minimised || { echo "not minimised"; status=1; }
        activate "$main"
        xdotool key F4
        restored() { has_window '^Картинка$' && ! minimised; }
        until_true 10 restored || { echo "F4 did not bring it back"; status=1; }
        activate "$main"
        xdotool key F4
        until_true 10 eval '! has_window "^Картинка$"' || { echo "the next F4 did not hide it"; status=1; }
        xdotool key F4
        until_true 10 restored || { echo "the F4 after did not show it"; status=1; }
        result "picture window: minimised and brought back with F4" $status

        # Destroyed by another X client (xdotool windowclose): taken as
        # closed, F4 shows a new one, and the program goes on.
        status=0
        xdotool windowclose "$(window_id '^Картинка$')"
        until_true 10 gone || { echo "not destroyed"; status=1; }
        activate "$main"
        xdotool key F4
        await_window '^Картинка$' || { echo "F4 did not show it again"; status=1; }
        result "picture window: destroyed from outside and shown again with F4" $status
    else
        result "picture window: closed by its close box and shown again, five times" 1
    fi
else
    result "picture window: main window" 1
fi
end_app

# The about window: while it is active, the main window's Enter and F4 do
# nothing (no run, no picture window); it is not kept above the main window.
"$plometa" >"$work/app.log" 2>&1 &
app_pid=$!
if await_window '^Plometa$'; then
    main=$(window_id '^Plometa$')
    activate "$main"
    # "О программе (Help)", the one item of the menu "?", the last of the bar.
    open_help() {
        local x y w h
        read -r x y w h <<<"$(geometry "$main")"
        xdotool mousemove $((x + w - 28)) $((y + 8)) click 1
        menu_open() { [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -gt 1 ]; }
        until_true 10 menu_open && xdotool key Down Return
    }
    about_gone() { ! has_window '^Краткое описание$'; }
    # close_about [KEYS...]: shows the about window, activates it, types the
    # keys there and closes it by its close box; the close request comes
    # after the keys, so once the window is gone the keys have been handled.
    close_about() {
        open_help
        await_window '^Краткое описание$' || return 1
        activate "$(window_id '^Краткое описание$')"
        xdotool mousemove 1200 1000
        [ $# -eq 0 ] || xdotool key "$@"
        xdotool key alt+F4
        until_true 10 about_gone || return 1
        activate "$main"
    }
    shot() { import -window "$main" -depth 8 "$work/$1.ppm" 2>/dev/null; }
    # The main window's picture once it has settled (two alike in a row).
    settled() { shot now && cmp -s "$work/now.ppm" "$work/before.ppm" || { cp "$work/now.ppm" "$work/before.ppm"; false; }; }
    unchanged() { shot now && cmp -s "$work/now.ppm" "$work/before.ppm"; }
    if close_about && until_true 10 settled; then
        # Should F4 act there, the picture window takes the close request.
        close_about Return KP_Enter F4 F5 F6 F7 F8
        result "about window: still active after the main window's keys there" $?
        ! has_window '^Картинка$'
        result "about window: F4 there shows no picture window" $?
        until_true 10 unchanged
        result "about window: Enter there starts no run (the main window unchanged)" $?
        # Shown again, then the main window activated: the main window is on top.
        open_help
        await_window '^Краткое описание$'
        about=$(window_id '^Краткое описание$')
        activate "$about"
        activate "$main"
        main_on_top() { stacked_above "$main" "$about"; }
        until_true 5 main_on_top
        result "about window: goes behind the main window when that is activated" $?
        # Minimised through the window manager: "О программе (Help)" brings
        # it back.
        about_minimised() { xprop -id "$about" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
        xdotool windowminimize "$about"
        until_true 10 about_minimised
        status=$?
        activate "$main"
        open_help
        about_back() { has_window '^Краткое описание$' && ! about_minimised; }
        until_true 10 about_back || status=1
        result "about window: minimised and brought back by its menu item" $status
        # Destroyed by another X client: its menu item shows it again.
        xdotool windowclose "$about"
        until_true 10 about_gone
        status=$?
        activate "$main"
        open_help
        await_window '^Краткое описание$' || status=1
        result "about window: destroyed from outside and shown again by its menu item" $status
    else
        result "about window: shown from the menu" 1
    fi
else
    result "about window: main window" 1
fi
end_app

# A message box wider than the main window (the notice that a run is going
# on, for Enter during a run) stands centred over it, on the screen.  A run
# of line logic ends within milliseconds now, before a second key could
# reach it; F9 on a puzzle that takes it seconds (the SAT stage looks for a
# first solution of wolter_faase) counts as a run as well.
"$plometa" "$puzzles/../corpus/wolter_faase.cwd" >"$work/app.log" 2>&1 &
app_pid=$!
if await_window '^Plometa$'; then
    main=$(window_id '^Plometa$')
    activate "$main"
    xdotool key F9
    sleep 0.5
    xdotool key Return
    if await_window '^Inf$'; then
        box=$(window_id '^Inf$')
        centred() {
            local mx my mw mh bx by bw bh
            read -r mx my mw mh <<<"$(outer "$main")"
            read -r bx by bw bh <<<"$(outer "$box")"
            local off=$(((2 * bx + bw) - (2 * mx + mw)))
            [ "$bx" -ge 0 ] && [ "${off#-}" -le 4 ] && [ "$bw" -le "$mw" ]
        }
        until_true 5 centred
        status=$?
        [ "$status" -eq 0 ] || echo "main $(outer "$main"), box $(outer "$box")"
        result "message box: centred over the main window, on the screen" $status

        # The box closed, the search goes on.  The main window destroyed by
        # another X client (xdotool windowclose; a window manager's close box
        # asks instead): the program ends at once, as when it is closed.
        click_into "$box"
        xdotool key Return
        until_true 10 eval '! has_window "^Inf$"'
        xdotool windowclose "$main"
        if until_true 10 ended; then
            result "main window destroyed from outside during F9: the program ends" 0
            wait "$app_pid"
            status=$?
            app_pid=""
            [ "$status" -eq 0 ]
            result "main window destroyed from outside: status 0 ($status)" $?
        else
            result "main window destroyed from outside during F9: the program ends" 1
        fi
    else
        result "message box: the notice of a run going on" 1
    fi
else
    result "message box: main window" 1
fi
end_app

# A malformed file named on the command line: its message, then the program
# ends with a failure status before its main window appears.
printf '6\r\n5\r\n3\r\n1 a\r\n' >"$work/bad.cwd"
"$plometa" "$work/bad.cwd" >"$work/app.log" 2>&1 &
app_pid=$!
if await_window '^Ошибка$'; then
    result "malformed file: message shown" 0
    [ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Plometa$' 2>/dev/null)" ]
    result "malformed file: no main window" $?
    message=$(window_id '^Ошибка$')
    click_into "$message"
    xdotool key Return
    until_true 30 ended
    result "malformed file: program ends after the message" $?
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -ne 0 ]
    result "malformed file: failure status ($status)" $?
else
    result "malformed file: message shown" 1
fi
end_app

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
