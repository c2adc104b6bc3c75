#!/bin/sh
# What the game costs natively and as WebAssembly under Node.js, one after the other so that
# whatever else the machine does weighs on both alike.
#   sh tools/measure/measure_web_tick.sh        one tick, on the benchmark's recorded moments
#                                    (bench/tick_timer.cpp): the two programs take turns on one
#                                    processor core, ROUNDS times (default 10); prints, for each
#                                    moment, the least of all plays, the median of the rounds'
#                                    medians, and the WebAssembly figure over the native one.
#                                    Needs build/nuinui_tick_timer (-DNUI_BENCH=ON) and
#                                    build-web/nuinui_tick_timer.js (sh tools/ports/web.sh build).
#                                    CORE picks the core (default 0).
#   sh tools/measure/measure_web_tick.sh game   a whole game: the autopilot on normal with seed 5,
#                                    headless for FRAMES ticks (default 18000, ten minutes of
#                                    play), build/nuinui and build-web/nuinui-node.js taking
#                                    turns, pinned to CPUS (a taskset list, default 0,1), ROUNDS
#                                    times (default 5). Each run's wall time and the CPU (user and
#                                    system) of its whole process, read by build/nuinui_cpu_time
#                                    (-DNUI_BENCH=ON); prints every round, then each program's
#                                    median (least-most) and the median (least-most) of the
#                                    rounds' ratios to the native run. OTHER_WEB=PATH runs another
#                                    build's nuinui-node.js (the code before a change) in every
#                                    round too.
set -eu
cd "$(dirname "$0")/../.."
mode=${1:-tick}

need() {
    for program in "$@"; do
        if [ ! -f "$program" ]; then
            echo "measure_web_tick: $program is missing; build it first (see the top of this script)" >&2
            exit 1
        fi
    done
}

tick() {
    rounds=${ROUNDS:-10}
    core=${CORE:-0}
    native=build/nuinui_tick_timer
    web=build-web/nuinui_tick_timer.js
    need "$native" "$web"
    round=0
    while [ "$round" -lt "$rounds" ]; do
        taskset -c "$core" "$native" | sed 's/^/native /'
        taskset -c "$core" node --no-experimental-fetch "$web" | sed 's/^/web /'
        round=$((round + 1))
    done | awk '
        # native battle  tick  1215  least  27.7 us  median  30.2 us
        {
            key = $1 " " $2
            if (!(key in least) || $6 < least[key]) least[key] = $6
            medians[key, ++count[key]] = $9
            moments[$2] = 1
        }
        function median(key,    n, i, j, t, v) {
            n = count[key]
            for (i = 1; i <= n; i++) v[i] = medians[key, i]
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        END {
            printf "%-7s %22s %22s %14s\n", "moment", "native least/median", "web least/median",
                "web/native"
            split("title sky sea battle", order, " ")
            for (i = 1; i <= 4; i++) {
                m = order[i]
                if (!(m in moments)) continue
                n = median("native " m); w = median("web " m)
                printf "%-7s %10.1f / %7.1f us %10.1f / %7.1f us %6.2f / %5.2f\n", m,
                    least["native " m], n, least["web " m], w,
                    least["web " m] / least["native " m], w / n
            }
        }'
}

# run NAME PROGRAM...: one game, its "NAME elapsed user system" on standard output.
run() {
    name=$1
    shift
    if ! build/nuinui_cpu_time "$work/time" taskset -c "$cpus" "$@" --headless \
        --autopilot=normal --seed 5 --frames "$frames" --no-config >/dev/null 2>"$work/err"; then
        echo "measure_web_tick: $name failed:" >&2
        cat "$work/err" >&2
        exit 1
    fi
    echo "$name $(cat "$work/time")"
}

game() {
    rounds=${ROUNDS:-5}
    cpus=${CPUS:-0,1}
    frames=${FRAMES:-18000}
    native=build/nuinui
    web=build-web/nuinui-node.js
    need "$native" "$web" build/nuinui_cpu_time ${OTHER_WEB:+"$OTHER_WEB"}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT INT TERM
    round=1
    while [ "$round" -le "$rounds" ]; do
        run native "$native" >>"$work/runs"
        run web node --no-experimental-fetch "$web" >>"$work/runs"
        if [ -n "${OTHER_WEB:-}" ]; then
            run other node --no-experimental-fetch "$OTHER_WEB" >>"$work/runs"
        fi
        tail -n "$([ -n "${OTHER_WEB:-}" ] && echo 3 || echo 2)" "$work/runs" | sed "s/^/round $round: /"
        round=$((round + 1))
    done
    awk -v frames="$frames" '
        # native 2.812 2.790 0.010
        {
            n = ++count[$1]
            wall[$1, n] = $2
            cpu[$1, n] = $3 + $4
            if ($1 == "native") { nativeWall[n] = $2; nativeCpu[n] = $3 + $4 }
            else { wallRatio[$1, n] = $2 / nativeWall[n]; cpuRatio[$1, n] = ($3 + $4) / nativeCpu[n] }
            names[$1] = 1
        }
        # "median (least-most)" of the n values of a[name, 1..n]
        function summary(a, name, n, format,    i, j, t, v) {
            for (i = 1; i <= n; i++) v[i] = a[name, i]
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return sprintf(format " (" format "-" format ")",
                n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[1], v[n])
        }
        END {
            printf "%d ticks, %d rounds; seconds and ratios to native, median (least-most)\n",
                frames, count["native"]
            printf "%-7s %-20s %-20s %-20s %-20s\n", "program", "wall", "CPU", "wall / native",
                "CPU / native"
            split("native web other", order, " ")
            for (k = 1; k <= 3; k++) {
                p = order[k]
                if (!(p in names)) continue
                n = count[p]
                printf "%-7s %-20s %-20s", p, summary(wall, p, n, "%.2f"), summary(cpu, p, n, "%.2f")
                if (p != "native")
                    printf " %-20s %-20s", summary(wallRatio, p, n, "%.3f"),
                        summary(cpuRatio, p, n, "%.3f")
                printf "\n"
            }
        }' "$work/runs"
}

case "$mode" in
    tick) tick ;;
    game) game ;;
    *)
        echo "usage: sh tools/measure/measure_web_tick.sh [tick|game]" >&2
        exit 2
        ;;
esac
