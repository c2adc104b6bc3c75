#!/bin/sh
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the whole test suite there. Any sanitizer report ends the program that
# made it, so the test that ran it fails. The runtimes' options are built into the programs
# (cmake/sanitizer_defaults.cpp).
#   JOBS=4 sh tools/checks/sanitize.sh               more parallel jobs (default 2)
#   SANITIZE_BUILD_DIR=/tmp/asan sh tools/checks/sanitize.sh
set -eu
cd "$(dirname "$0")/../.."
build=${SANITIZE_BUILD_DIR:-build-asan}
jobs=${JOBS:-2}

cmake -S . -B "$build" -DNUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
# The sanitized programs are several times slower: allow the slowest tests room.
ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error --timeout 900
