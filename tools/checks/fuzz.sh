#!/bin/sh
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for a bounded time:
# FUZZ_SECONDS each (default 60). First every saved regression input is replayed. Fails when a
# target crashes, trips a sanitizer or breaks one of its checks; the input that did it is left
# in build-fuzz/findings/<target>/. Once the fault is fixed, copy that input into
# tests/fuzz/regressions/<target>/ so that the ordinary test run keeps checking it.
#   FUZZ_SECONDS=600 sh tools/checks/fuzz.sh          a longer run
#   FUZZ_TARGETS="bitmap" sh tools/checks/fuzz.sh     only some targets
set -eu
cd "$(dirname "$0")/../.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-"input_script options bitmap settings"}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" -DNUI_FUZZ=ON -DBUILD_TESTING=OFF -DNUI_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for t in $targets; do
    cmake --build "$build" -j "${JOBS:-2}" --target "fuzz_$t"
done

status=0
for t in $targets; do
    program="$build/fuzz_$t"
    work="$build/fuzz-corpus/$t"
    findings="$build/findings/$t"
    mkdir -p "$work" "$findings"
    regressions=$(find "tests/fuzz/regressions/$t" -type f 2>/dev/null || true)
    if [ -n "$regressions" ]; then
        echo "== fuzz_$t: replaying the saved regressions"
        # shellcheck disable=SC2086  # one argument per file
        if ! "$program" -artifact_prefix="$findings/" $regressions; then
            echo "fuzz_$t: a saved regression fails again; see above" >&2
            status=1
            continue
        fi
    fi
    echo "== fuzz_$t: ${seconds} s"
    # The seeds: the bitmap reader's start from the test pictures, the others from their corpus.
    seeds=tests/fuzz/corpus/$t
    [ "$t" = bitmap ] && seeds=tests/data/bitmaps
    # New inputs go to the first folder (kept between runs); the seed corpus is only read.
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds"; then
        echo "fuzz_$t found a failing input: see $findings" >&2
        status=1
    fi
done
exit $status
