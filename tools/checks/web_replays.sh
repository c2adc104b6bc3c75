#!/bin/sh
# The same game under Node.js: every replay in tests/replays/, the autopilot on every difficulty
# and random keys on every difficulty (the runs of tools/trace_runs.sh), run by the native
# program and by build-web/nuinui-node.js, their traces and messages compared byte for byte; and
# the maths check under Node.js.
#   sh tools/checks/web_replays.sh [NATIVE_PROGRAM]     (default build/nuinui)
# Needs a native build (sh tools/setup/build.sh) and a web build (sh tools/ports/web.sh build).
# Exit status 1 on any difference.
set -eu
cd "$(dirname "$0")/../.."
native=${1:-build/nuinui}
web=build-web/nuinui-node.js
data=build-web/data
for f in "$native" "$web" build-web/nuinui_maths_check.js; do
    [ -f "$f" ] || { echo "web_replays: no $f (build it first)" >&2; exit 2; }
done
node="node --no-experimental-fetch"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# compare NAME OPTIONS...: one run of each program with the same options.
compare() {
    name=$1
    shift
    "$native" --headless --data "$data" "$@" --trace "$tmp/native.jsonl" 2>"$tmp/native.err" ||
        echo "exit $? ($name)" >>"$tmp/native.err"
    $node "$web" --headless --data "$data" "$@" --trace "$tmp/web.jsonl" 2>"$tmp/web.err" ||
        echo "exit $? ($name)" >>"$tmp/web.err"
    if cmp -s "$tmp/native.jsonl" "$tmp/web.jsonl" && cmp -s "$tmp/native.err" "$tmp/web.err"; then
        echo "same  $name ($(wc -l <"$tmp/web.jsonl") ticks)"
    else
        echo "DIFF  $name"
        fail=1
    fi
}

# compare_verify NAME FILE: --verify of the file by each program, its games and status alike.
compare_verify() {
    "$native" --data "$data" --verify "$2" >"$tmp/native.out" 2>&1 || echo "exit $?" >>"$tmp/native.out"
    $node "$web" --data "$data" --verify "$2" >"$tmp/web.out" 2>&1 || echo "exit $?" >>"$tmp/web.out"
    if grep -q "^game " "$tmp/native.out" && cmp -s "$tmp/native.out" "$tmp/web.out"; then
        echo "same  --verify $1 ($(grep -c '^game ' "$tmp/web.out") games)"
    else
        echo "DIFF  --verify $1"
        fail=1
    fi
}

. tools/trace_runs.sh
trace_runs compare "$tmp"
verify_runs compare_verify "$tmp" "$native" "$data"
# A record made by the Node.js program verifies natively to the same games.
$node "$web" --headless --data "$data" --frames 3000 --seed 9 --autopilot=hard \
    --record "$tmp/web-record.txt" 2>/dev/null || true
compare_verify "record of the autopilot hard made by Node.js" "$tmp/web-record.txt"

if $node build-web/nuinui_maths_check.js; then
    echo "same  maths check"
else
    echo "DIFF  maths check"
    fail=1
fi
exit $fail
