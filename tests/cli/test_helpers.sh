# Shared by the plometa-solve test scripts (sourced after they set $solve):
# a scratch folder, the pass and fail counts, check and run, and the means
# to send Ctrl+C at a chosen moment.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

# run ARGS...: stdout in $work/out, stderr in $work/err, status in $status
run() {
    "$solve" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# interrupt_when TRACER TEST ARGS...: once TEST PID ARGS... holds for the
# command that strace TRACER runs (within 20 s), SIGINT to it; sent tells
# whether it was sent, status is the tracer's exit status.
interrupt_when() {
    local tracer=$1 solver
    shift
    sent=false
    for _ in $(seq 400); do
        solver=$(pgrep -P "$tracer" || true)
        if [ -n "$solver" ] && "$1" "$solver" "${@:2}"; then
            kill -INT "$solver"
            sent=true
            break
        fi
        sleep 0.05
    done
    wait "$tracer"
    status=$?
}
has_caught_int() {  # has_caught_int PID: SIGINT has a handler
    local mask
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/"$1"/status 2>/dev/null)
    [ -n "$mask" ] && (((16#$mask & 2) != 0))
}
