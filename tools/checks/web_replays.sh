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

. tools/trace_runs.sh
trace_runs compare "$tmp"

if $node build-web/nuinui_maths_check.js; then
    echo "same  maths check"
else
    echo "DIFF  maths check"
    fail=1
fi
exit $fail
