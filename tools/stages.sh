# Steps with their durations, for the scripts that run many (tools/test.sh, tools/ports/release.sh).
# Sourced; defines
#   stage NAME COMMAND...   runs the command, prints "==== NAME" before it and "==== NAME: N s"
#                           after it (or that it failed, and then ends the script with its status)
#   stage_summary TITLE     prints every stage's duration so far and the time since sourcing
stages_started=$(date +%s)
stages_durations=""

stage() {
    stage_name=$1
    shift
    stage_start=$(date +%s)
    echo "==== $stage_name"
    if "$@"; then
        stage_status=0
    else
        stage_status=$?
    fi
    stage_seconds=$(($(date +%s) - stage_start))
    stages_durations="$stages_durations$(printf '%6d s  %s' "$stage_seconds" "$stage_name")
"
    if [ "$stage_status" != 0 ]; then
        echo "==== $stage_name failed (status $stage_status) after $stage_seconds s"
        stage_summary "stage durations until then"
        exit "$stage_status"
    fi
    echo "==== $stage_name: $stage_seconds s"
}

stage_summary() {
    echo "==== $1"
    printf '%s' "$stages_durations"
    printf '%6d s  in all\n' "$(($(date +%s) - stages_started))"
}
