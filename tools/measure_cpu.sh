#!/bin/sh
# The CPU the game takes in a real window, against a bare loop that shows a frame the same way.
# Each round starts, at the same moment and each on an X server (Xvfb) of its own:
#   replay     the game playing tests/replays/won_normal.txt
#   autopilot  the game playing itself (--autopilot --seed 5), with its look-ahead
#   bare       bench/bare_present.cpp: a 640 x 480 RGB565 frame converted and scaled into the
#              window's surface by the game's scaler, paced by the game's sleep
# all at 30 ticks a second for the same number of seconds and at the same scale, pinned to the same cores,
# then does the same at the other scale. A program's CPU is its whole process's user and system
# time (every thread, start-up included) over its whole run, as the kernel counts it for a child
# that has ended (bench/cpu_time.cpp), in percent of one core. Prints every round, then for each
# scale the median of the rounds and each program's median ratio to the bare loop, with the
# least and most of the rounds' ratios.
#
#   sh tools/measure_cpu.sh [BUILD_DIR]     (default: build; needs -DNUI_BENCH=ON)
#
# ROUNDS (default 5) and MEASURE_SECONDS (default 10) set the rounds and their length; CPUS the
# cores the programs are pinned to (a taskset list, default the last two); SCALES the scales
# (default "1 2"). OTHER=PATH runs a second build of the game beside the first in every round, on the
# same data, as replay/other and autopilot/other: a change set beside the code before it.
# Installs Xvfb when it is missing.
set -eu

cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
SECONDS_RUN=${MEASURE_SECONDS:-10}
SCALES=${SCALES:-1 2}
CORES=$(nproc)
CPUS=${CPUS:-$((CORES > 1 ? CORES - 2 : 0)),$((CORES - 1))}
OTHER=${OTHER:-}
FPS=30
REPLAY=tests/replays/won_normal.txt
GAME=$BUILD/nuinui
BARE=$BUILD/nuinui_bare_present
CPU_TIME=$BUILD/nuinui_cpu_time
DATA=$BUILD/assets

for program in "$GAME" "$BARE" "$CPU_TIME" ${OTHER:+"$OTHER"}; do
    if [ ! -x "$program" ]; then
        echo "measure_cpu: $program is missing (cmake -DNUI_BENCH=ON, then build)" >&2
        exit 1
    fi
done
sh tools/install_packages.sh xvfb

work=$(mktemp -d)
servers=""
cleanup() {
    for server in $servers; do kill "$server" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Starts an X server on a free display of its own; prints the display's number.
start_server() {
    name=$1
    rm -f "$work/$name.display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/$name.display" \
        >/dev/null 2>&1 &
    echo $! >"$work/$name.server"
    while [ ! -s "$work/$name.display" ]; do sleep 0.05; done
    cat "$work/$name.display"
}

# Runs a program in the background on the display, pinned, its CPU time written down.
launch() {
    name=$1
    shift
    display=$(start_server "$name")
    servers="$servers $(cat "$work/$name.server")"
    DISPLAY=:$display "$CPU_TIME" "$work/$name.time" \
        taskset -c "$CPUS" "$@" >/dev/null 2>"$work/$name.err" &
    echo $! >"$work/$name.pid"
}

# Percent of one core over the program's run: (user + system) / elapsed.
cpu_percent() {
    awk '{ printf "%.2f", ($2 + $3) * 100 / $1 }' "$work/$1.time"
}

frames=$((FPS * SECONDS_RUN))
game_options="--fps $FPS --frames $frames --data $DATA"

echo "cores: $CORES, the measured programs pinned to $CPUS; $ROUNDS rounds of $SECONDS_RUN s"
echo "at $FPS ticks a second; CPU in percent of one core, whole process over its whole run"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# Prints a line of the table and keeps it for the summary.
say() {
    printf '%-6s %-5s %-16s %s\n' "$@" | tee -a "$work/rounds"
}

# Stops the round's X servers.
stop_servers() {
    for server in $servers; do kill "$server" 2>/dev/null || true; done
    for server in $servers; do wait "$server" 2>/dev/null || true; done
    servers=""
}

say round scale program "cpu %"
round=1
while [ "$round" -le "$ROUNDS" ]; do
    for scale in $SCALES; do
        names="replay autopilot bare"
        # shellcheck disable=SC2086  # the options are words
        launch replay "$GAME" $game_options --scale "$scale" --input "$REPLAY"
        # shellcheck disable=SC2086
        launch autopilot "$GAME" $game_options --scale "$scale" --autopilot --seed 5
        launch bare "$BARE" --fps "$FPS" --scale "$scale" --seconds "$SECONDS_RUN" --skip 1
        if [ -n "$OTHER" ]; then
            names="$names replay/other autopilot/other"
            # shellcheck disable=SC2086
            launch replay_other "$OTHER" $game_options --scale "$scale" --input "$REPLAY"
            # shellcheck disable=SC2086
            launch autopilot_other "$OTHER" $game_options --scale "$scale" --autopilot --seed 5
        fi
        for name in $names; do
            file=$(echo "$name" | tr / _)
            if ! wait "$(cat "$work/$file.pid")"; then
                echo "measure_cpu: $name failed:" >&2
                cat "$work/$file.err" >&2
                exit 1
            fi
            say "$round" "$scale" "$name" "$(cpu_percent "$file")"
        done
        stop_servers
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v scales="$SCALES" '
    $1 ~ /^[0-9]+$/ { cpu[$2, $3, $1] = $4; programs[$3] = 1; last = $1 }
    function median(v, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
        printf "\n%-5s %-16s %8s %14s %18s\n", "scale", "program", "median %", "ratio to bare",
            "rounds least-most"
        programCount = split("replay autopilot replay/other autopilot/other bare", order, " ")
        scaleCount = split(scales, scaleList, " ")
        for (k = 1; k <= scaleCount; k++) {
            s = scaleList[k]
            for (i = 1; i <= programCount; i++) {
                p = order[i]
                if (!(p in programs)) continue
                for (r = 1; r <= last; r++) { c[r] = cpu[s, p, r]; q[r] = c[r] / cpu[s, "bare", r] }
                lo = hi = q[1]
                for (r = 2; r <= last; r++) { if (q[r] < lo) lo = q[r]; if (q[r] > hi) hi = q[r] }
                printf "%-5s %-16s %8.2f %14.2f %12.2f-%.2f\n", s, p, median(c, last),
                    median(q, last), lo, hi
            }
        }
    }' "$work/rounds"
