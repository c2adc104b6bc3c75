#!/bin/sh
# Frame pacing and CPU use in a real window. For 30 and 60 ticks per second at scales 1 and 2,
# these run side by side at the same moment, each on an X server of its own (Xvfb), on the same
# cores, so that the machine's load weighs on all of them alike:
#   game   the game's window loop playing tests/replays/won_normal.txt (bench/pacing_probe.cpp),
#          noting when each tick began and when its frame had been shown
#   other  with OTHER=BUILD_DIR, the same probe of another build (the code before a change)
#   bare   a bare program that writes a frame each tick and shows it the game's way, converted
#          and scaled into the window's surface, with the same sleep (bench/bare_present.cpp)
#   clock  the same sleep with no window and no drawing: what the machine's clock and scheduler
#          allow any program (bare_present --clock-only 1)
# For each it prints the mean interval between ticks, its distance from the period, and the
# median and 99th percentile of |interval - period|; for the game also of its frames having
# been shown (which includes the X server's work); and the CPU of the game's, the other's and
# the bare program's whole processes over the same stretch, read from their CPU clocks.
#
#   sh tools/measure/measure_pacing.sh [BUILD_DIR]      (default: build)
#
# The build needs the benchmarks on (-DNUI_BENCH=ON, as `sh tools/setup/build.sh test` configures
# it). MEASURE_SECONDS (default 20) sets the measured stretch; the first 2 seconds of every run
# are left out, so start-up is not counted. CPUS pins the programs to some cores (a taskset
# list; default every core: a sleep woken on a busy core waits for it, which pinning to a few
# cores of a shared machine makes likelier). Installs Xvfb when it is missing.
set -eu

cd "$(dirname "$0")/../.."
BUILD=${1:-build}
MEASURED=${MEASURE_SECONDS:-20}
OTHER=${OTHER:-}
CORES=$(nproc)
CPUS=${CPUS:-0-$((CORES - 1))}
CPU_TIME=$BUILD/nuinui_cpu_time
WARMUP=2
REPLAY=tests/replays/won_normal.txt

# shellcheck source=tools/measure/side_by_side.sh
. tools/measure/side_by_side.sh
begin "$BUILD/nuinui_pacing_probe" "$BUILD/nuinui_bare_present" "$CPU_TIME" \
    ${OTHER:+"$OTHER/nuinui_pacing_probe"}

# One field of a report line ("began: ... key value ...") of the program NAME.
field() {
    grep "^$2:" "$work/$1.out" | tr ' ' '\n' | awk -v key="$3" 'found { print; exit } $0 == key { found = 1 }'
}

TOTAL=$((WARMUP + MEASURED + 1))
TO=$((WARMUP + MEASURED))

echo "cores: $CORES, the programs on cores $CPUS; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "interval: mean ms between the game's ticks; error: its distance from the period; p50, p99:"
echo "median and 99th percentile of |interval - period| in ms, of the game's ticks beginning,"
echo "of its frames having been shown, of the other build's, the bare program's and the clock's"
echo "ticks; game, other, bare: CPU in percent of one core over $MEASURED s; ratio: game / bare"
printf '%-4s %-5s %-9s %-7s %-11s %-11s %-11s %-11s %-11s %-6s %-6s %-6s %s\n' fps scale \
    interval "error %" "game p50/99" "shown" "other" "bare" "clock" game other bare ratio
for fps in 30 60; do
    for scale in 1 2; do
        names="game bare clock"
        launch game "$WARMUP" "$TO" "$BUILD/nuinui_pacing_probe" --input "$REPLAY" \
            --fps "$fps" --scale "$scale" --seconds "$TOTAL" --skip "$WARMUP"
        if [ -n "$OTHER" ]; then
            names="$names other"
            launch other "$WARMUP" "$TO" "$OTHER/nuinui_pacing_probe" --input "$REPLAY" \
                --fps "$fps" --scale "$scale" --seconds "$TOTAL" --skip "$WARMUP"
        fi
        launch bare "$WARMUP" "$TO" "$BUILD/nuinui_bare_present" --fps "$fps" \
            --scale "$scale" --seconds "$TOTAL" --skip "$WARMUP"
        launch clock "$WARMUP" "$TO" "$BUILD/nuinui_bare_present" --clock-only 1 --fps "$fps" \
            --seconds "$TOTAL" --skip "$WARMUP"
        for name in $names; do await "$name"; done
        stop_servers
        other_dev="-"
        other_cpu="-"
        if [ -n "$OTHER" ]; then
            other_dev="$(field other began p50_dev_ms)/$(field other began p99_dev_ms)"
            other_cpu=$(stretch_percent other)
        fi
        game_cpu=$(stretch_percent game)
        bare_cpu=$(stretch_percent bare)
        printf '%-4s %-5s %-9s %-7s %-11s %-11s %-11s %-11s %-11s %-6s %-6s %-6s %s\n' \
            "$fps" "$scale" "$(field game began mean_ms)" "$(field game began mean_error_pct)" \
            "$(field game began p50_dev_ms)/$(field game began p99_dev_ms)" \
            "$(field game shown p50_dev_ms)/$(field game shown p99_dev_ms)" "$other_dev" \
            "$(field bare began p50_dev_ms)/$(field bare began p99_dev_ms)" \
            "$(field clock began p50_dev_ms)/$(field clock began p99_dev_ms)" \
            "$game_cpu" "$other_cpu" "$bare_cpu" \
            "$(awk -v g="$game_cpu" -v b="$bare_cpu" 'BEGIN { printf "%.2f", (b > 0 ? g / b : 0) }')"
    done
done
echo "game: $(grep '^presentation:' "$work/game.out" | sed 's/^presentation: //; s/ (SDL.*//')"
echo "bare: $(head -1 "$work/bare.out")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
