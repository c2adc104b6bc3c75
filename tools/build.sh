#!/bin/sh
# Installs what is missing, then configures and builds the game in ./build.
# JOBS sets the number of parallel compile jobs (default 2).
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${JOBS:-2}"
