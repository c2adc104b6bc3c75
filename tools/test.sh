#!/bin/sh
# Installs what is missing, builds everything and runs every test, in stages:
#   - every package any stage needs, installed at once before the first build;
#   - the whole suite in the normal build (unit tables, headless replays, the real-window tests
#     under Xvfb), and the same suite with the soak built with AddressSanitizer and
#     UndefinedBehaviorSanitizer; each fuzz target for FUZZ_SECONDS (default 60);
#   - every download built into dist/ (tools/ports/release.sh), each then tested as a player receives
#     it: the amd64 package installed into a fresh Debian bookworm and played; the Windows zip
#     unpacked as the zip format says and run under Wine against the native build; the arm64
#     package unpacked and run under qemu-aarch64 against the native build; the web build's
#     Node.js program against the native build, and the web zip unpacked and played in headless
#     Chromium, Firefox and WebKit, and the player's settings kept in the page's local storage;
#   - every download built again from the source archive, in another folder and without git,
#     byte for byte the same (tools/checks/reproduce.sh).
#   QUICK=1 sh tools/test.sh      only the normal build's suite, without the soak
# JOBS sets the parallel compile and test jobs (default 2). Each stage's duration is printed as
# it ends, and all of them again at the end.
set -eu
cd "$(dirname "$0")/.."
. tools/stages.sh
jobs=${JOBS:-2}
version=$(sh tools/setup/version.sh)
arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)

# The web download unpacked as a player unpacks it, served to the browser from there.
web_page_as_received() {
    rm -rf build-release/web-received
    /usr/bin/python3 -m zipfile -e "dist/nuinui-$version-web.zip" build-release/web-received
    sh tools/checks/web_browser_test.sh "$PWD/build-release/web-received/nuinui-web"
}

if [ "${QUICK:-0}" = 1 ]; then
    stage "native build" sh tools/setup/build.sh test
    stage "native suite" ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error -LE soak
    stage_summary "stage durations"
    exit 0
fi
# Every package any stage needs is installed before the first build: an install made later can
# upgrade a package that an earlier build was made with (installing the arm64 C library upgrades
# the machine's own to the same version), and the downloads built again at the end must be
# built from the same packages to be compared.
stage "packages" sh tools/setup/setup.sh all
stage "native build" sh tools/setup/build.sh test
# The soak runs once, in the sanitizer build's suite, where its long games also meet the
# sanitizers.
stage "native suite" ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error -LE soak
stage "sanitizers" sh tools/checks/sanitize.sh
stage "fuzzers" sh tools/checks/fuzz.sh
stage "release" sh tools/ports/release.sh
stage "debian package installed" sh tools/checks/deb_install_test.sh "dist/nuinui_${version}_$arch.deb"
stage "windows zip under wine" env ZIP="dist/nuinui-$version-windows-x86_64.zip" NATIVE=build/nuinui \
    sh tools/checks/windows_test.sh
stage "arm64 package under qemu" env NATIVE=build/nuinui sh tools/checks/arm64_test.sh \
    "dist/nuinui_${version}_arm64.deb"
stage "web replays" sh tools/checks/web_replays.sh build/nuinui
stage "web zip in a browser" web_page_as_received
stage "web settings in local storage" sh tools/checks/web_settings_test.sh
stage "reproduced from the source archive" sh tools/checks/reproduce.sh dist
stage_summary "stage durations"
