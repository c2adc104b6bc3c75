#!/bin/sh
# Installs what is missing, builds the game and runs every test.
set -eu
cd "$(dirname "$0")/.."
sh tools/build.sh
ctest --test-dir build -j "${JOBS:-2}" --output-on-failure
