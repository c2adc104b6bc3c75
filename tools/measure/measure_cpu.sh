#!/bin/sh
# The CPU the game takes in a real window, against a bare loop that shows a frame the same way.
# Each round starts, at the same moment and each on an X server (Xvfb) of its own:
#   replay     the game playing tests/replays/won_normal.txt
#   autopilot  the game playing itself (--autopilot --seed 5), with its look-ahead
#   bare       bench/bare_present.cpp: a 640 x 480 RGB565 frame written, converted and scaled
#              into the window's surface by the game's scaler, paced by the game's sleep
# all at 30 ticks a second for the same number of seconds and at the same scale, pinned to the
# same cores, then does the same at the other scale. Two figures for each program, in percent
# of one core, of its whole process (every thread) as the kernel counts it (bench/cpu_time.cpp):
#   run    over its whole run, start-up and shutdown included
#   after  from 2 seconds after its start to half a second before its end: the steady stretch
# Prints every round, then for each scale the median of the rounds and each program's median
# ratio to the bare loop, with the least and most of the rounds' ratios.
#
#   sh tools/measure/measure_cpu.sh [BUILD_DIR]     (default: build; needs -DNUI_BENCH=ON)
#
# ROUNDS (default 5) and MEASURE_SECONDS (default 10) set the rounds and their length; CPUS the
# cores the programs are pinned to (a taskset list, default the last two); SCALES the scales
# (default "1 2"). OTHER=PATH runs a second build of the game beside the first in every round,
# on the same data, as replay/other and autopilot/other: a change set beside the code before it.
# Installs Xvfb when it is missing.
set -eu

cd "$(dirname "$0")/../.."
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
SECONDS_RUN=${MEASURE_SECONDS:-10}
SCALES=${SCALES:-1 2}
CORES=$(nproc)
CPUS=${CPUS:-$((CORES > 1 ? CORES - 2 : 0)),$((CORES - 1))}
OTHER=${OTHER:-}
FPS=30
STEADY_FROM=2
REPLAY=tests/replays/won_normal.txt
GAME=$BUILD/nuinui
BARE=$BUILD/nuinui_bare_present
CPU_TIME=$BUILD/nuinui_cpu_time
DATA=$BUILD/assets

if [ "$SECONDS_RUN" -le "$STEADY_FROM" ]; then
    echo "measure_cpu: MEASURE_SECONDS must be more than $STEADY_FROM" >&2
    exit 2
fi
# shellcheck source=tools/measure/side_by_side.sh
. tools/measure/side_by_side.sh
begin "$GAME" "$BARE" "$CPU_TIME" ${OTHER:+"$OTHER"}

steady_to=$(awk -v s="$SECONDS_RUN" 'BEGIN { print s - 0.5 }')

# The two figures of a program's run: (user + system) / elapsed over the whole run, and the CPU
# of the steady stretch.
cpu_percents() {
    awk '{ printf "%.2f ", ($2 + $3) * 100 / $1 }' "$work/$1.time"
    stretch_percent "$1"
}

# Prints a line of the table and keeps it for the summary.
say() {
    printf '%-6s %-5s %-16s %-7s %s\n' "$@" | tee -a "$work/rounds"
}

frames=$((FPS * SECONDS_RUN))
game_options="--fps $FPS --frames $frames --data $DATA"

echo "cores: $CORES, the measured programs pinned to $CPUS; $ROUNDS rounds of $SECONDS_RUN s"
echo "at $FPS ticks a second; CPU in percent of one core, the whole process: over its whole run"
echo "(run) and from ${STEADY_FROM} s to $steady_to s (after)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
say round scale program "run %" "after %"
round=1
while [ "$round" -le "$ROUNDS" ]; do
    for scale in $SCALES; do
        names="replay autopilot bare"
        stretch="$STEADY_FROM $steady_to"
        # shellcheck disable=SC2086  # the stretch and the options are words
        launch replay $stretch "$GAME" $game_options --scale "$scale" --input "$REPLAY"
        # shellcheck disable=SC2086
        launch autopilot $stretch "$GAME" $game_options --scale "$scale" --autopilot --seed 5
        # shellcheck disable=SC2086
        launch bare $stretch "$BARE" --fps "$FPS" --scale "$scale" --seconds "$SECONDS_RUN" \
            --skip 1
        if [ -n "$OTHER" ]; then
            names="$names replay/other autopilot/other"
            # shellcheck disable=SC2086
            launch replay_other $stretch "$OTHER" $game_options --scale "$scale" \
                --input "$REPLAY"
            # shellcheck disable=SC2086
            launch autopilot_other $stretch "$OTHER" $game_options --scale "$scale" \
                --autopilot --seed 5
        fi
        for name in $names; do
            file=$(echo "$name" | tr / _)
            await "$file"
            # shellcheck disable=SC2046  # two figures, two fields
            say "$round" "$scale" "$name" $(cpu_percents "$file")
        done
        stop_servers
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v scales="$SCALES" '
    $1 ~ /^[0-9]+$/ {
        run[$2, $3, $1] = $4; after[$2, $3, $1] = $5; programs[$3] = 1; last = $1
    }
    function median(v, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    # The median of a figure over the rounds, its median ratio to the bare loop and the least
    # and most of the rounds ratios.
    function summary(figure, s, p,    r, c, q, lo, hi) {
        for (r = 1; r <= last; r++) {
            c[r] = figure == "run" ? run[s, p, r] : after[s, p, r]
            q[r] = c[r] / (figure == "run" ? run[s, "bare", r] : after[s, "bare", r])
        }
        lo = hi = q[1]
        for (r = 2; r <= last; r++) { if (q[r] < lo) lo = q[r]; if (q[r] > hi) hi = q[r] }
        return sprintf("%7.2f %6.2f %5.2f-%.2f", median(c, last), median(q, last), lo, hi)
    }
    END {
        printf "\n%-5s %-16s %-26s %s\n", "", "", "whole run", "after start-up"
        printf "%-5s %-16s %7s %6s %-11s   %7s %6s %s\n", "scale", "program", "median", "ratio",
            " least-most", "median", "ratio", " least-most"
        programCount = split("replay autopilot replay/other autopilot/other bare", order, " ")
        scaleCount = split(scales, scaleList, " ")
        for (k = 1; k <= scaleCount; k++) {
            s = scaleList[k]
            for (i = 1; i <= programCount; i++) {
                p = order[i]
                if (!(p in programs)) continue
                printf "%-5s %-16s %s   %s\n", s, p, summary("run", s, p), summary("after", s, p)
            }
        }
    }' "$work/rounds"
