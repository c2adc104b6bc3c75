#!/bin/sh
# Installs what is missing, then configures and builds in ./build.
#   sh tools/setup/build.sh [play]   the game and its pictures and sounds only (no tests, no benchmarks);
#                              a build folder configured before keeps its options
#   sh tools/setup/build.sh test     everything: the game, the tests, the benchmarks and the replay
#                              search tool, with every warning an error
# JOBS sets the number of parallel compile jobs (default 2).
set -eu
cd "$(dirname "$0")/../.."
mode=${1:-play}
jobs=${JOBS:-2}
case "$mode" in
    play)
        sh tools/setup/setup.sh play
        if [ ! -f build/CMakeCache.txt ]; then
            cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
                -DNUI_BENCH=OFF -DNUI_SEARCH_TOOL=OFF
        fi
        cmake --build build -j "$jobs" --target nuinui
        ;;
    test)
        sh tools/setup/setup.sh test
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
            -DNUI_BENCH=ON -DNUI_SEARCH_TOOL=ON -DNUI_WERROR=ON
        cmake --build build -j "$jobs"
        ;;
    *)
        echo "usage: sh tools/setup/build.sh [play|test]" >&2
        exit 2
        ;;
esac
