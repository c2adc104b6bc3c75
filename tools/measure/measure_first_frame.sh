#!/bin/sh
# The CPU the game takes to show its first picture in a window, against the bare loop
# (bench/bare_present.cpp), which opens a window and shows its frames the game's way and does
# nothing else. Each program runs with bench/first_frame.cpp preloaded, which reads the
# process's CPU clock (every thread, loading the program's libraries included) when the first
# picture after the black one of a window just opened has gone to the display, and ends it
# there. In every round the programs run one after the other, in the opposite order in the
# next round, on one X server (Xvfb) at scale 1, pinned to the same cores (the X server is not); prints every round,
# then each program's median over the rounds with the least and the most, and the median of its
# ratios to the bare loop of the same round, with the least and the most.
#
#   sh tools/measure/measure_first_frame.sh [BUILD_DIR]     (default: build; needs -DNUI_BENCH=ON)
#
# ROUNDS (default 5); CPUS the cores (a taskset list, default the last two); OTHER=PATH another
# build's game (the code before a change) run in every round as "other". The game runs as a
# player's would (CI unset), with its settings and state in a folder of the script's own, kept
# from round to round as a player's are from start to start. Installs Xvfb when it is missing.
set -eu

cd "$(dirname "$0")/../.."
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
CORES=$(nproc)
CPUS=${CPUS:-$((CORES > 1 ? CORES - 2 : 0)),$((CORES - 1))}
OTHER=${OTHER:-}
GAME=$BUILD/nuinui
BARE=$BUILD/nuinui_bare_present
PRELOAD=$BUILD/bench/libnuinui_first_frame.so
DATA=$BUILD/assets
CPU_TIME=$BUILD/nuinui_cpu_time  # for begin() alone

# shellcheck source=tools/measure/side_by_side.sh
. tools/measure/side_by_side.sh
begin "$GAME" "$BARE" ${OTHER:+"$OTHER"}
if [ ! -f "$PRELOAD" ]; then
    echo "measure_first_frame: $PRELOAD is missing (cmake -DNUI_BENCH=ON, then build)" >&2
    exit 1
fi
PRELOAD=$(realpath "$PRELOAD")
unset CI
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
DISPLAY=:$(start_server x)
export DISPLAY
# The script itself pinned (the X server, started already, is not), so that the programs it
# starts are pinned from their start with no taskset of their own, whose start would be counted
# in their CPU.
taskset -p -c "$CPUS" $$ >/dev/null

# first_frame NAME: runs the program NAME once; prints its CPU in ms to its first picture.
first_frame() {
    case $1 in
        game) set -- "$GAME" --scale 1 --frames 30 --seed 1 --data "$DATA" ;;
        other) set -- "$OTHER" --scale 1 --frames 30 --seed 1 --data "$DATA" ;;
        bare) set -- "$BARE" --scale 1 --seconds 2 --skip 1 ;;
    esac
    rm -f "$work/noted"
    LD_PRELOAD=$PRELOAD NUI_FIRST_FRAME_FILE=$work/noted "$@" >/dev/null 2>&1 || true
    if [ ! -s "$work/noted" ]; then
        echo "measure_first_frame: $1 showed no picture" >&2
        exit 1
    fi
    cut -d' ' -f2 "$work/noted"
}

names="game bare${OTHER:+ other}"
reversed=$(echo "$names" | tr ' ' '\n' | tac | tr '\n' ' ')
for name in $names; do first_frame "$name" >/dev/null; done  # the files into the page cache

echo "cores: $CORES, the programs pinned to $CPUS; $ROUNDS rounds; CPU in ms to the first picture"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %-6s %s\n' round program ms
round=1
while [ "$round" -le "$ROUNDS" ]; do
    if [ $((round % 2)) -eq 1 ]; then order=$names; else order=$reversed; fi
    for name in $order; do
        ms=$(first_frame "$name")
        printf '%-6s %-6s %s\n' "$round" "$name" "$ms" | tee -a "$work/rounds"
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median, least and most of the numbers on standard input, with DIGITS decimals.
spread() {
    sort -g | awk -v d="$1" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        f = "%." d "f (%." d "f-%." d "f)"
        printf f, m, v[1], v[NR] }'
}
for name in $names; do
    line="$name: $(awk -v n="$name" '$2 == n { print $3 }' "$work/rounds" | spread 1) ms"
    if [ "$name" != bare ]; then
        ratios=$(awk -v n="$name" '$2 == "bare" { b[$1] = $3 } $2 == n { p[$1] = $3 }
            END { for (r in p) printf "%.3f\n", p[r] / b[r] }' "$work/rounds" | spread 2)
        line="$line, $ratios x the bare loop"
    fi
    echo "$line"
done
