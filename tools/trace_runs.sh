# The runs whose traces every build of the game must share with the native build, for the scripts
# that compare a build with it (tools/checks/web_replays.sh, tools/checks/windows_test.sh). Sourced from the
# top of the tree; defines
#   trace_runs COMPARE FOLDER
# which calls "COMPARE NAME OPTIONS..." for every replay in tests/replays/ (2000 ticks), the
# autopilot on every difficulty with seeds 3 and 11, and random keys on every difficulty with
# seeds 5 and 17 (3000 ticks each); the random keys' input scripts are written into FOLDER.

# random_keys LEVEL SEED FILE: an input script that picks the difficulty on the settings screen
# as the recorded replays do (normal is the default), then changes the keys at random moments
# (awk's stream, seeded: the same script on every run). No ctrl after the choice, so the game
# goes on.
random_keys() {
    case "$1" in
        easy) turn=left ;;
        hard) turn=right ;;
        *) turn=- ;;
    esac
    awk -v seed="$2" -v turn="$turn" 'BEGIN {
        srand(seed);
        print "seed " seed;
        split("1 -|2 down|3 -|4 shift|5 -|6 up|7 -|8 " turn "|9 -|10 ctrl|11 -", choose, "|");
        for (i = 1; i <= 11; i++) print choose[i];
        split("up down left right shift", names, " ");
        for (tick = 12; tick < 3000; tick += 1 + int(rand() * 30)) {
            keys = "";
            for (i = 1; i <= 5; i++) {
                if (rand() < (names[i] == "shift" ? 0.7 : 0.3)) keys = keys (keys == "" ? "" : ",") names[i];
            }
            print tick " " (keys == "" ? "-" : keys);
        }
    }' >"$3"
}

trace_runs() {
    trace_compare=$1
    trace_folder=$2
    for replay in tests/replays/*.txt; do
        "$trace_compare" "$replay" --frames 2000 --input "$replay"
    done
    for level in easy normal hard; do
        for seed in 3 11; do
            "$trace_compare" "autopilot $level seed $seed" --frames 3000 --seed "$seed" \
                --autopilot="$level"
        done
    done
    for level in easy normal hard; do
        for seed in 5 17; do
            random_keys "$level" "$seed" "$trace_folder/keys-$level-$seed.txt"
            "$trace_compare" "random keys $level seed $seed" --frames 3000 \
                --input "$trace_folder/keys-$level-$seed.txt"
        done
    done
}

# verify_runs COMPARE FOLDER NATIVE DATA: calls "COMPARE NAME FILE" for every replay in
# tests/replays/ and for a record of the autopilot on every difficulty made by NATIVE (the
# native build) with DATA, written into FOLDER: each build's --verify of FILE must print the
# same games with the same status.
verify_runs() {
    verify_compare=$1
    verify_folder=$2
    for replay in tests/replays/*.txt; do
        "$verify_compare" "$replay" "$replay"
    done
    for level in easy normal hard; do
        record="$verify_folder/record-$level.txt"
        "$3" --headless --data "$4" --frames 3000 --seed 9 --autopilot="$level" --record "$record" 2>/dev/null
        "$verify_compare" "record of the autopilot $level" "$record"
    done
}
