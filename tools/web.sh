#!/bin/sh
# The game in a browser, and the same game for Node.js, built with Debian's emscripten.
#   sh tools/web.sh build   installs what is missing, builds the libraries for the web
#                           (tools/crosslibs.sh web), draws the data folder with the native
#                           generator, cuts the font down to the game's characters and builds:
#                             build-web/index.html (+ .js, .wasm, .data)   the page, with
#                               the files web/page-files.txt lists (script, icons, manifest,
#                               service worker)
#                             build-web/nuinui-node.js (+ .wasm)           for Node.js
#                             build-web/nuinui_maths_check.js (+ .wasm)    the maths check
#                             build-web/data/                              pictures, sounds, face
#   sh tools/web.sh         builds, then serves build-web on http://127.0.0.1:8000/ (PORT sets
#                           another port)
# JOBS sets the number of parallel compile jobs (default 2).
set -eu
cd "$(dirname "$0")/.."
mode=${1:-serve}
jobs=${JOBS:-2}
out=$PWD/build-web

PACKAGES="emscripten nodejs fonts-noto-cjk pkg-config cmake build-essential libcairo2-dev
libpango1.0-dev libfontconfig-dev"

# pyftsubset comes from fonttools.
install_missing() {
    # shellcheck disable=SC2086  # one argument per package
    sh tools/install_packages.sh $PACKAGES fonttools
}

build() {
    install_missing
    export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
    prefix=$(JOBS=$jobs sh tools/crosslibs.sh web | tail -n 1)
    mkdir -p "$out"
    # The pictures and sounds, drawn by the generator built for this machine; and the page's
    # home-screen icons, outside the data folder (which the page downloads whole).
    cmake -S tools/assetgen -B "$out/host-assetgen" -DCMAKE_BUILD_TYPE=Release \
        -DNUI_ASSET_OUTPUT_DIR="$out/data" -DNUI_WEB_ICON_DIR="$out"
    cmake --build "$out/host-assetgen" -j "$jobs"
    sh tools/game_characters.sh "$out/host-assetgen/characters.txt"
    if [ ! -f "$out/data/NotoSansCJKjp-Bold-game.otf" ] ||
        [ "$out/host-assetgen/characters.txt" -nt "$out/data/NotoSansCJKjp-Bold-game.otf" ]; then
        sh tools/font_subset.sh "$out/data/NotoSansCJKjp-Bold-game.otf" \
            "$out/host-assetgen/characters.txt"
    fi
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S . -B "$out/cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DNUI_BENCH=OFF -DNUI_SEARCH_TOOL=OFF \
        -DNUI_DATA_DIR="$out/data" -DNUI_WEB_OUTPUT_DIR="$out"
    cmake --build "$out/cmake" -j "$jobs"
}

case "$mode" in
    build) build ;;
    serve)
        build
        exec node tools/serve.mjs "$out" "${PORT:-8000}"
        ;;
    *)
        echo "usage: sh tools/web.sh [build]" >&2
        exit 2
        ;;
esac
