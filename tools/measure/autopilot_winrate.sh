#!/bin/sh
# The autopilot's win rate: one headless game per seed and difficulty (seeds 1 to SEEDS,
# default 20), counted as won when the battleship sank (shipGone) before the angel was lost.
# Usage: tools/measure/autopilot_winrate.sh [build-dir]
set -eu
build="${1:-build}"
seeds="${SEEDS:-20}"
for level in easy normal hard; do
    won=0
    seed=1
    while [ "$seed" -le "$seeds" ]; do
        # A game lasts about 1,400 ticks; 3,000 leaves room for the settings visit and a slow win.
        result=$("$build/nuinui" --headless --frames 3000 --seed "$seed" --autopilot="$level" --trace - |
            grep -m1 -o '"shipGone":1\|"angelGone":1' || true)
        [ "$result" = '"shipGone":1' ] && won=$((won + 1))
        seed=$((seed + 1))
    done
    echo "$level: won $won of $seeds"
done
