#!/bin/sh
# Installs what is missing, builds the game and runs every test: the whole suite in the normal
# build (unit tables, headless replays, the soak, the real-window test under Xvfb), the same
# suite again built with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target
# for FUZZ_SECONDS (default 60).
#   QUICK=1 sh tools/test.sh      only the normal build's suite
set -eu
cd "$(dirname "$0")/.."
sh tools/build.sh
ctest --test-dir build -j "${JOBS:-2}" --output-on-failure
if [ "${QUICK:-0}" = 1 ]; then
    exit 0
fi
sh tools/sanitize.sh
sh tools/fuzz.sh
