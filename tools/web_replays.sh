#!/bin/sh
# The same game under Node.js: every replay in tests/replays/, the autopilot on every difficulty
# and random keys on every difficulty, run by the native program and by build-web/nuinui-node.js,
# their traces compared byte for byte; and the maths check under Node.js.
#   sh tools/web_replays.sh [NATIVE_PROGRAM]     (default build/nuinui)
# Needs a native build (sh tools/build.sh) and a web build (sh tools/web.sh build).
# Exit status 1 on any difference.
set -eu
cd "$(dirname "$0")/.."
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

# random_keys LEVEL SEED FILE: an input script that picks the difficulty on the settings screen
# as the recorded replays do (normal is the default), then changes the keys at random moments
# (awk's stream, seeded: the same script on every run). No ctrl after the choice, so the game
# goes on.
random_keys() {
    case "$1" in
        easy) turn=left ;;
        hard) turn=right ;;
        *) turn=- ;;
    esac
    awk -v seed="$2" -v turn="$turn" 'BEGIN {
        srand(seed);
        print "seed " seed;
        split("1 -|2 down|3 -|4 shift|5 -|6 up|7 -|8 " turn "|9 -|10 ctrl|11 -", choose, "|");
        for (i = 1; i <= 11; i++) print choose[i];
        split("up down left right shift", names, " ");
        for (tick = 12; tick < 3000; tick += 1 + int(rand() * 30)) {
            keys = "";
            for (i = 1; i <= 5; i++) {
                if (rand() < (names[i] == "shift" ? 0.7 : 0.3)) keys = keys (keys == "" ? "" : ",") names[i];
            }
            print tick " " (keys == "" ? "-" : keys);
        }
    }' >"$3"
}

for replay in tests/replays/*.txt; do
    compare "$replay" --frames 2000 --input "$replay"
done
for level in easy normal hard; do
    for seed in 3 11; do
        compare "autopilot $level seed $seed" --frames 3000 --seed "$seed" --autopilot="$level"
    done
done
for level in easy normal hard; do
    for seed in 5 17; do
        random_keys "$level" "$seed" "$tmp/keys.txt"
        compare "random keys $level seed $seed" --frames 3000 --input "$tmp/keys.txt"
    done
done

if $node build-web/nuinui_maths_check.js; then
    echo "same  maths check"
else
    echo "DIFF  maths check"
    fail=1
fi
exit $fail
