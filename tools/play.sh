#!/bin/sh
# Installs what building and playing need, builds the game and starts it. Arguments go to the
# game.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup/build.sh play
exec ./build/nuinui "$@"
