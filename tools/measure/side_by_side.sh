# For the measuring scripts, sourced: programs run side by side, at the same moment, each in a
# window on an X server (Xvfb) of its own, pinned to the same cores, so that whatever else the
# machine does weighs on all of them alike. Needs $CPUS (a taskset list) and $CPU_TIME (the
# path of nuinui_cpu_time, which reads the programs' CPU clocks).

# begin PROGRAM...: ends the script unless every program is built; installs Xvfb when it is
# missing; makes the script's own folder $work, emptied with the X servers at the end.
begin() {
    for program in "$@"; do
        if [ ! -x "$program" ]; then
            echo "$(basename "$0"): $program is missing (cmake -DNUI_BENCH=ON, then build)" >&2
            exit 1
        fi
    done
    sh tools/setup/install_packages.sh xvfb
    work=$(mktemp -d)
    trap 'stop_servers; rm -rf "$work"' EXIT INT TERM
}

# Starts an X server on a free display for the program NAME; prints the display's number.
start_server() {
    rm -f "$work/$1.display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/$1.display" \
        >/dev/null 2>&1 &
    echo $! >"$work/$1.server"
    while [ ! -s "$work/$1.display" ]; do sleep 0.05; done
    cat "$work/$1.display"
}

# Stops every X server started so far.
stop_servers() {
    for file in "$work"/*.server; do
        [ -f "$file" ] || continue
        kill "$(cat "$file")" 2>/dev/null || true
        rm -f "$file"
    done
}

# launch NAME FROM TO PROGRAM [ARGUMENTS...]: runs the program in the background on a display of
# its own, pinned, its output in $work/NAME.out, its CPU clock read FROM and TO seconds after its
# start and at its end into $work/NAME.time (see bench/cpu_time.cpp), its process id in
# $work/NAME.pid.
launch() {
    name=$1
    from=$2
    to=$3
    shift 3
    display=$(start_server "$name")
    DISPLAY=:$display "$CPU_TIME" "$work/$name.time" --between "$from" "$to" \
        taskset -c "$CPUS" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    echo $! >"$work/$name.pid"
}

# Waits for the program NAME; on failure says so with its errors and ends the script.
await() {
    if ! wait "$(cat "$work/$1.pid")"; then
        echo "$(basename "$0"): $1 failed:" >&2
        cat "$work/$1.err" >&2
        exit 1
    fi
}

# The CPU of the stretch of NAME's run, in percent of one core.
stretch_percent() {
    awk '{ printf "%.2f", ($5 > 0 ? $4 * 100 / $5 : -1) }' "$work/$1.time"
}
