#!/bin/sh
# One tick natively and as WebAssembly under Node.js, on the benchmark's recorded moments
# (bench/tick_timer.cpp). The two programs take turns on one processor core, ROUNDS times
# (default 10), so that whatever else the machine does weighs on both alike. Prints, for each
# moment, the least of all plays, the median of the rounds' medians, and the WebAssembly figure
# over the native one.
#   sh tools/measure/measure_web_tick.sh     needs build/nuinui_tick_timer (-DNUI_BENCH=ON) and
#                                    build-web/nuinui_tick_timer.js (sh tools/ports/web.sh build)
# CORE picks the core (default 0).
set -eu
cd "$(dirname "$0")/../.."
rounds=${ROUNDS:-10}
core=${CORE:-0}
native=build/nuinui_tick_timer
web=build-web/nuinui_tick_timer.js
for program in "$native" "$web"; do
    if [ ! -f "$program" ]; then
        echo "measure_web_tick: $program is missing; build it first (see the top of this script)" >&2
        exit 1
    fi
done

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
