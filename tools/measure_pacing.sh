#!/bin/sh
# Frame pacing and CPU use in a real window: for 30 and 60 ticks per second at scales 1 and 2,
# the game's window loop (bench/pacing_probe.cpp: the game playing a recorded replay) reports
# the mean tick interval and its deviation from the period at the 99th percentile, and this
# script reads the CPU time of the game's process and of a bare SDL program that only uploads
# and presents a frame at the same scale and rate (bench/bare_present.cpp), from
# /proc/PID/stat (user + system time of all threads) over the same stretch of seconds.
#
#   sh tools/measure_pacing.sh [BUILD_DIR]      (default: build)
#
# Runs under its own Xvfb server (xvfb-run) when DISPLAY is not set. Installs nothing: the build
# needs the benchmarks on (-DNUI_BENCH=ON, as `sh tools/build.sh test` configures it), the
# machine xvfb-run for a headless run.
# MEASURE_SECONDS (default 20) sets the measured stretch; the first 2 seconds of every run are
# left out, so start-up is not counted.
set -eu

cd "$(dirname "$0")/.."
BUILD=${1:-build}
MEASURED=${MEASURE_SECONDS:-20}
WARMUP=2
REPLAY=tests/replays/won_normal.txt

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "measure_pacing: no DISPLAY and no xvfb-run" >&2
        exit 1
    fi
    exec xvfb-run -a -s "-screen 0 1920x1080x24" sh "$0" "$@"
fi

for program in nuinui_pacing_probe nuinui_bare_present; do
    if [ ! -x "$BUILD/$program" ]; then
        echo "measure_pacing: $BUILD/$program is missing (cmake --build $BUILD)" >&2
        exit 1
    fi
done

HERTZ=$(getconf CLK_TCK)

# User plus system clock ticks of a process so far; the command name is in parentheses and
# may hold spaces, so the fields are counted after its closing parenthesis.
cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

now_ns() { date +%s%N; }

# Runs a command in the background and prints its CPU use, in percent of one core, over the
# measured stretch after the warm-up. The command's own output goes to the file named first.
cpu_of() {
    output=$1
    shift
    "$@" >"$output" 2>/dev/null &
    pid=$!
    sleep "$WARMUP"
    ticks0=$(cpu_ticks "$pid")
    time0=$(now_ns)
    sleep "$MEASURED"
    ticks1=$(cpu_ticks "$pid")
    time1=$(now_ns)
    wait "$pid" || true
    awk -v t="$((ticks1 - ticks0))" -v hz="$HERTZ" -v ns="$((time1 - time0))" \
        'BEGIN { printf "%.1f", t / hz * 100 / (ns / 1e9) }'
}

# One field of the probe's report line for the moments named.
field() {
    grep "^$2:" "$1" | tr ' ' '\n' | awk -v key="$3" 'found { print; exit } $0 == key { found = 1 }'
}

TOTAL=$((WARMUP + MEASURED + 1))
probe_out=$(mktemp)
bare_out=$(mktemp)
trap 'rm -f "$probe_out" "$bare_out"' EXIT

echo "interval: mean milliseconds between the game's ticks; error: its distance from the period;"
echo "p99 dev: 99th percentile of |interval - period| in ms, of the game's ticks beginning, of"
echo "its frames having been shown, and of the bare program's ticks beginning; game %, bare %:"
echo "CPU time in percent of one core over $MEASURED seconds; ratio: game / bare"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %-5s %-12s %-9s %-8s %-8s %-8s %-8s %-8s %-6s %s\n' fps scale "interval" \
    "error %" "p99 dev" "shown" "bare" "game %" "bare %" "ratio" "presentation"
for fps in 30 60; do
    for scale in 1 2; do
        game_cpu=$(cpu_of "$probe_out" "$BUILD/nuinui_pacing_probe" --input "$REPLAY" \
            --fps "$fps" --scale "$scale" --seconds "$TOTAL" --skip "$WARMUP")
        bare_cpu=$(cpu_of "$bare_out" "$BUILD/nuinui_bare_present" --fps "$fps" \
            --scale "$scale" --seconds "$TOTAL" --skip "$WARMUP")
        ratio=$(awk -v g="$game_cpu" -v b="$bare_cpu" 'BEGIN { printf "%.2f", (b > 0 ? g / b : 0) }')
        presentation=$(grep '^presentation:' "$probe_out" | sed 's/^presentation: //; s/ (SDL.*//')
        printf '%-4s %-5s %-12s %-9s %-8s %-8s %-8s %-8s %-8s %-6s %s\n' "$fps" "$scale" \
            "$(field "$probe_out" began mean_ms)" "$(field "$probe_out" began mean_error_pct)" \
            "$(field "$probe_out" began p99_dev_ms)" "$(field "$probe_out" shown p99_dev_ms)" \
            "$(field "$bare_out" began p99_dev_ms)" "$game_cpu" "$bare_cpu" "$ratio" \
            "$presentation"
    done
done
echo "bare: $(head -1 "$bare_out")"
# The same pacing with no window and no drawing: what the machine's clock and scheduler allow.
for fps in 30 60; do
    "$BUILD/nuinui_bare_present" --clock-only 1 --fps "$fps" --seconds "$TOTAL" \
        --skip "$WARMUP" >"$bare_out"
    echo "clock only, $fps per second: p99 dev $(field "$bare_out" began p99_dev_ms) ms," \
        "largest $(field "$bare_out" began max_dev_ms) ms"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
