#!/bin/sh
# Installs what is missing, builds everything and runs every test: the whole suite in the normal
# build (unit tables, headless replays, the soak, the real-window test under Xvfb), the same
# suite again built with AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for
# FUZZ_SECONDS (default 60), the Debian package (built, checked with lintian, installed into a
# fresh Debian bookworm, played there and removed), the Windows build, tested under Wine against
# the native one, and the web build: its Node.js program against the native one, its page in
# headless Chromium.
#   QUICK=1 sh tools/test.sh      only the normal build's suite, without the soak
# JOBS sets the parallel compile and test jobs (default 2). Each stage's duration is printed as
# it ends, and all of them again at the end.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
started=$(date +%s)
durations=""

# stage NAME COMMAND...: runs one step of the test, with its duration.
stage() {
    stage_name=$1
    shift
    stage_start=$(date +%s)
    echo "==== $stage_name"
    if "$@"; then
        stage_status=0
    else
        stage_status=$?
    fi
    stage_seconds=$(($(date +%s) - stage_start))
    durations="$durations$(printf '%6d s  %s' "$stage_seconds" "$stage_name")
"
    if [ "$stage_status" != 0 ]; then
        echo "==== $stage_name failed (status $stage_status) after $stage_seconds s"
        exit "$stage_status"
    fi
    echo "==== $stage_name: $stage_seconds s"
}

summary() {
    echo "==== stage durations"
    printf '%s' "$durations"
    printf '%6d s  in all\n' "$(($(date +%s) - started))"
}

stage "native build" sh tools/build.sh test
if [ "${QUICK:-0}" = 1 ]; then
    stage "native suite" ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error -LE soak
    summary
    exit 0
fi
stage "native suite" ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error
stage "sanitizers" sh tools/sanitize.sh
stage "fuzzers" sh tools/fuzz.sh
stage "debian package" sh tools/deb.sh test
stage "windows build" sh tools/windows.sh
stage "windows test" env NATIVE=build/nuinui sh tools/windows_test.sh
stage "web build" sh tools/web.sh build
stage "web replays" sh tools/web_replays.sh build/nuinui
stage "web browser test" sh tools/web_browser_test.sh
summary
