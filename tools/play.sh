#!/bin/sh
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
sh tools/build.sh
exec ./build/nuinui "$@"
