#!/bin/sh
# How often a paused game wakes. In each round the game (and with OTHER=BUILD_DIR another build
# of it, the code before a change, at the same moment) runs in a window on an X server of its
# own (Xvfb) with SDL's dummy sound driver, whose thread wakes for every buffer while the device
# is open as a sound card's does. After WARMUP seconds on the title its wake-ups (the voluntary
# and involuntary context switches of all its threads, /proc/PID/task/*/status) and its CPU
# (/proc/PID/stat) are counted over MEASURE_SECONDS while it plays; then P pauses it, and after
# another second (for the sound to be heard out) the same over MEASURE_SECONDS while paused;
# then P again, and the time from the key to the next tick's trace line is taken.
#
#   sh tools/measure/measure_idle.sh [BUILD_DIR]      (default: build)
#
# ROUNDS (default 5) rounds; each round's figures, then the medians. Installs Xvfb and xdotool
# when they are missing.
set -eu

cd "$(dirname "$0")/../.."
BUILD=${1:-build}
OTHER=${OTHER:-}
ROUNDS=${ROUNDS:-5}
MEASURED=${MEASURE_SECONDS:-5}
WARMUP=2
HEARD_OUT=1

for program in "$BUILD/nuinui" ${OTHER:+"$OTHER/nuinui"}; do
    if [ ! -x "$program" ]; then
        echo "measure_idle: $program is missing (cmake --build)" >&2
        exit 1
    fi
done
sh tools/setup/install_packages.sh xvfb xdotool
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

# Ends the games and X servers started so far.
stop_all() {
    for file in "$work"/*.game "$work"/*.server; do
        [ -f "$file" ] || continue
        kill "$(cat "$file")" 2>/dev/null || true
        rm -f "$file"
    done
}

# start NAME BUILD_DIR: an X server of its own and the game in it, waited for until its window
# shows.
start() {
    rm -f "$work/$1.display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$1.display" \
        >/dev/null 2>&1 &
    echo $! >"$work/$1.server"
    while [ ! -s "$work/$1.display" ]; do sleep 0.05; done
    display=:$(cat "$work/$1.display")
    echo "$display" >"$work/$1.at"
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$2/nuinui" --data "$BUILD/assets" --seed 4 \
        --scale 1 --trace "$work/$1.trace" >/dev/null 2>"$work/$1.err" &
    echo $! >"$work/$1.game"
    window=""
    while [ -z "$window" ]; do
        if ! kill -0 "$(cat "$work/$1.game")" 2>/dev/null; then
            echo "measure_idle: $1 did not start:" >&2
            cat "$work/$1.err" >&2
            exit 1
        fi
        sleep 0.1
        window=$(DISPLAY=$display xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1)
    done
    DISPLAY=$display xdotool mousemove --window "$window" 100 100 windowfocus "$window"
}

# The context switches of every thread of NAME's game, summed, and its CPU clock ticks.
switches() {
    cat /proc/"$(cat "$work/$1.game")"/task/*/status 2>/dev/null |
        awk '/ctxt_switches/ { s += $2 } END { print s }'
}
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$(cat "$work/$1.game")"/stat; }

# count NAMES...: wake-ups a second and CPU in percent of one core of each game over the
# measured stretch, into $work/NAME.count.
count() {
    for name in "$@"; do echo "$(switches "$name") $(cpu_ticks "$name")" >"$work/$name.from"; done
    sleep "$MEASURED"
    hz=$(getconf CLK_TCK)
    for name in "$@"; do
        read -r s0 c0 <"$work/$name.from"
        awk -v s0="$s0" -v s1="$(switches "$name")" -v c0="$c0" -v c1="$(cpu_ticks "$name")" \
            -v t="$MEASURED" -v hz="$hz" \
            'BEGIN { printf "%.1f %.2f\n", (s1 - s0) / t, (c1 - c0) * 100 / hz / t }' \
            >"$work/$name.count"
    done
}

press_p() { DISPLAY=$(cat "$work/$1.at") xdotool key p; }

# Milliseconds from P to the game's next trace line.
goes_on_ms() {
    lines=$(wc -l <"$work/$1.trace")
    from=$(date +%s%N)
    press_p "$1"
    while [ "$(wc -l <"$work/$1.trace")" -eq "$lines" ]; do sleep 0.002; done
    echo $((($(date +%s%N) - from) / 1000000))
}

names="game"
[ -z "$OTHER" ] || names="game other"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "wake-ups a second and CPU % of one core over $MEASURED s, playing and paused;"
echo "on: ms from P to the next tick"
printf '%-6s %-6s %-10s %-10s %-10s %-10s %s\n' round build "woken/s" "cpu %" \
    "paused/s" "cpu %" on
for round in $(seq "$ROUNDS"); do
    start game "$BUILD"
    [ -z "$OTHER" ] || start other "$OTHER"
    sleep "$WARMUP"
    count $names
    for name in $names; do cp "$work/$name.count" "$work/$name.playing"; press_p "$name"; done
    sleep "$HEARD_OUT"
    count $names
    for name in $names; do
        on=$(goes_on_ms "$name")
        read -r woken cpu <"$work/$name.playing"
        read -r paused pcpu <"$work/$name.count"
        printf '%-6s %-6s %-10s %-10s %-10s %-10s %s\n' "$round" "$name" "$woken" "$cpu" \
            "$paused" "$pcpu" "$on" | tee -a "$work/rounds"
    done
    stop_all
done
# The median of column N of NAME's rounds.
median() {
    awk -v b="$1" -v n="$2" '$2 == b { print $n }' "$work/rounds" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
for name in $names; do
    printf '%-6s %-6s %-10s %-10s %-10s %-10s %s\n' median "$name" "$(median "$name" 3)" \
        "$(median "$name" 4)" "$(median "$name" 5)" "$(median "$name" 6)" "$(median "$name" 7)"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
