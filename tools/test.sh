#!/bin/sh
# Installs what is missing, builds everything and runs every test: the whole suite in the normal
# build (unit tables, headless replays, the soak, the real-window test under Xvfb), the same
# suite again built with AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for
# FUZZ_SECONDS (default 60), the Debian package (built, checked with lintian, installed into a
# fresh Debian bookworm, played there and removed), the Windows build, tested under Wine against
# the native one, and the web build: its Node.js program against the native one, its page in
# headless Chromium, and the player's settings kept in the page's local storage.
#   QUICK=1 sh tools/test.sh      only the normal build's suite, without the soak
# JOBS sets the parallel compile and test jobs (default 2).
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
sh tools/build.sh test
if [ "${QUICK:-0}" = 1 ]; then
    ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error -LE soak
    exit 0
fi
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error
sh tools/sanitize.sh
sh tools/fuzz.sh
sh tools/deb.sh test
sh tools/windows.sh
NATIVE=build/nuinui sh tools/windows_test.sh
sh tools/web.sh build
sh tools/web_replays.sh build/nuinui
sh tools/web_browser_test.sh
sh tools/web_settings_test.sh
