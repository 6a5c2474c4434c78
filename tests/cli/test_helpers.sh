# Shared by the plometa-solve test scripts (sourced after they set $solve):
# a scratch folder, the pass and fail counts, check and run.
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
