#!/bin/sh
# The game in a browser, and the same game for Node.js, built with Debian's emscripten.
#   sh tools/ports/web.sh build   installs what is missing, builds the libraries for the web
#                           (tools/setup/crosslibs.sh web), draws the data folder with the native
#                           generator, cuts the font down to the game's characters and builds:
#                             build-web/index.html (+ .js, .wasm, .data)   the page, with
#                               the files web/page-files.txt lists (script, icons, manifest,
#                               service worker)
#                             build-web/nuinui-node.js (+ .wasm)           for Node.js
#                             build-web/nuinui_maths_check.js (+ .wasm)    the maths check
#                             build-web/data/                              pictures, sounds, face
#   sh tools/ports/web.sh         builds, then serves build-web on http://127.0.0.1:8000/ (PORT sets
#                           another port)
#   sh tools/ports/web.sh files   lists the page's files in build-web/, one a line: what a web host
#                           needs, and what the web download holds
# JOBS sets the number of parallel compile jobs (default 2); NUI_DATA_DIR takes the pictures and
# sounds from an already generated folder (a native build's build/assets) instead of drawing them.
set -eu
cd "$(dirname "$0")/../.."
mode=${1:-serve}
jobs=${JOBS:-2}
out=$PWD/build-web

# The page: the files of build-web/ to put on a web host (the web download is made of these).
PAGE_FILES=$(grep -v "^#" web/page-files.txt)

. tools/setup/packages.sh

install_missing() {
    # shellcheck disable=SC2086  # one argument per package
    sh tools/setup/install_packages.sh $WEB_PACKAGES
}

build() {
    install_missing
    export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
    prefix=$(JOBS=$jobs sh tools/setup/crosslibs.sh web | tail -n 1)
    mkdir -p "$out/host-assetgen" "$out/data"
    if [ -n "${NUI_DATA_DIR:-}" ]; then
        # The pictures and sounds already drawn (a native build's build/assets), and the page's
        # home-screen icons drawn with them (build/web-icons).
        [ -n "${NUI_WEB_ICON_DIR:-}" ] ||
            { echo "web.sh: NUI_DATA_DIR needs NUI_WEB_ICON_DIR, the page's icons drawn with it" >&2; exit 2; }
        cp "$NUI_DATA_DIR"/*.bmp "$NUI_DATA_DIR"/*.wav "$NUI_DATA_DIR"/icon-32.png "$out/data/"
        cp "$NUI_WEB_ICON_DIR"/icon-192.png "$NUI_WEB_ICON_DIR"/icon-512.png "$out/"
    else
        # The pictures and sounds, drawn by the generator built for this machine; and the page's
        # home-screen icons, outside the data folder (which the page downloads whole).
        cmake -S assetgen -B "$out/host-assetgen" -DCMAKE_BUILD_TYPE=Release \
            -DNUI_ASSET_OUTPUT_DIR="$out/data" -DNUI_WEB_ICON_DIR="$out"
        cmake --build "$out/host-assetgen" -j "$jobs"
    fi
    sh tools/ports/game_characters.sh "$out/host-assetgen/characters.txt"
    if [ ! -f "$out/data/NotoSansCJKjp-Bold-game.otf" ] ||
        [ "$out/host-assetgen/characters.txt" -nt "$out/data/NotoSansCJKjp-Bold-game.otf" ]; then
        sh tools/ports/font_subset.sh "$out/data/NotoSansCJKjp-Bold-game.otf" \
            "$out/host-assetgen/characters.txt"
    fi
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S . -B "$out/cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DNUI_BENCH=OFF -DNUI_SEARCH_TOOL=OFF \
        -DNUI_DATA_DIR="$out/data" -DNUI_WEB_OUTPUT_DIR="$out"
    cmake --build "$out/cmake" -j "$jobs"
}

case "$mode" in
    build) build ;;
    # shellcheck disable=SC2086 # one line per file
    files) printf '%s\n' $PAGE_FILES ;;
    serve)
        build
        exec node tools/ports/serve.mjs "$out" "${PORT:-8000}"
        ;;
    *)
        echo "usage: sh tools/ports/web.sh [build|files]" >&2
        exit 2
        ;;
esac
