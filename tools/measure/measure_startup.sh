#!/bin/sh
# Start-up time and headless replay speed.
#
# Start-up: from starting the program to its first frame being shown. The game writes a trace
# line just after each frame's flip (which shows the frame in the window); the trace goes into a
# named pipe, and the time is taken when the first line comes out of it. Measured in a window
# (under Xvfb when DISPLAY is not set) and headless, RUNS times each (default 10), with the
# median and the slowest printed.
#
# Replay: the recorded winning game on normal, 1500 ticks headless, timed whole (start-up
# included), against the 50 seconds those ticks last at 30 ticks per second.
#
#   sh tools/measure/measure_startup.sh [BUILD_DIR]      (default: build)
#
# Installs nothing.
set -eu

cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNS=${RUNS:-10}
REPLAY=tests/replays/won_normal.txt
REPLAY_TICKS=1500
TICKS_PER_SECOND=30

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "measure_startup: no DISPLAY and no xvfb-run" >&2
        exit 1
    fi
    exec xvfb-run -a -s "-noreset -screen 0 1920x1080x24" sh "$0" "$@"
fi
GAME=$BUILD/nuinui
if [ ! -x "$GAME" ]; then
    echo "measure_startup: $GAME is missing (cmake --build $BUILD)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now_ns() { date +%s%N; }

# Milliseconds from starting the game with these options to its first trace line.
first_frame_ms() {
    fifo=$work/trace
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(now_ns)
    "$GAME" --seed 1 --frames 3 --trace "$fifo" "$@" >/dev/null 2>&1 &
    pid=$!
    read -r _line <"$fifo"
    shown=$(now_ns)
    wait "$pid" || true
    echo $(((shown - start) / 1000000))
}

# The median and the largest of the numbers on standard input.
summary() {
    sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms, slowest %d ms", v[int((NR + 1) / 2)], v[NR] }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
first_frame_ms --scale 1 >/dev/null  # the first run reads the files into the page cache
for mode in window headless; do
    if [ "$mode" = window ]; then options="--scale 1"; else options="--headless"; fi
    times=""
    run=0
    while [ "$run" -lt "$RUNS" ]; do
        # shellcheck disable=SC2086
        times="$times $(first_frame_ms $options)"
        run=$((run + 1))
    done
    echo "start-up to the first frame, $mode: $(echo "$times" | tr ' ' '\n' | grep . | summary)"
done

best=""
run=0
while [ "$run" -lt 5 ]; do
    start=$(now_ns)
    "$GAME" --headless --frames "$REPLAY_TICKS" --input "$REPLAY" >/dev/null
    elapsed=$(($(now_ns) - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    run=$((run + 1))
done
awk -v ns="$best" -v ticks="$REPLAY_TICKS" -v rate="$TICKS_PER_SECOND" 'BEGIN {
    printf "headless replay of %d ticks: %.3f s (best of 5), %.0f times faster than play\n",
        ticks, ns / 1e9, ticks / rate / (ns / 1e9) }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
