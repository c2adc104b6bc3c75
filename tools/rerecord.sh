#!/bin/sh
# Finds the recorded games of tests/replays/ again after a change to the game (a new kind, a new
# spawn on the stage), and writes into each replay's header what its tests expect of it.
#
#   sh tools/rerecord.sh [tests/replays/NAME.txt ...]      (default: every replay)
#
# A replay whose header has a line "# Found by: nuinui_search ARGS" is searched again with those
# arguments; one without (written by hand) keeps its keys. Each is then played headless with
# --trace for its ticks (those the search says it wrote, or the hand-written replay's own
# "# expect ticks N" line, which a new one needs written by hand), and its "# expect" lines are
# written from that trace, before its seed line:
#
#   # expect ticks 1414 end title
#   # expect game 1: normal won score 216 ticks 3-1409 captain 150
#
# the ticks played and the screen (title, game, settings) on the last one; then every game: its
# difficulty, its result (won: the battleship sank, lost: the angel fell, quit: Ctrl,
# unfinished: still running on the last tick), the score on its last tick, its first and last
# ticks and, when the captain came, the captain's life on its first tick (after that tick's
# hearts). tests/test_replays.cpp reads them. A replay is written only when it changed; review the diff.
#
# Replays are named from the top of the tree. BUILD=DIR builds in DIR (default build; a new
# folder is configured for the game and the search only, one configured before keeps its
# options and has the search turned on); JOBS=N its parallel jobs (default 4); PARALLEL=N the
# search's trials at once (default 4: the keys found do not depend on it). Every search of the
# tree takes about three minutes in all.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-4}
PARALLEL=${PARALLEL:-4}

if [ $# -eq 0 ]; then
    set -- tests/replays/*.txt
fi
for replay in "$@"; do
    [ -f "$replay" ] || { echo "rerecord: no replay $replay" >&2; exit 2; }
done

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DNUI_BENCH=OFF \
        -DNUI_SEARCH_TOOL=ON >/dev/null
elif ! grep -q '^NUI_SEARCH_TOOL:BOOL=ON$' "$BUILD/CMakeCache.txt"; then
    cmake -B "$BUILD" -DNUI_SEARCH_TOOL=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target nuinui nuinui_search >/dev/null
game=$BUILD/nuinui
search=$BUILD/nuinui_search
data=$BUILD/assets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

# expectations TRACE: the "# expect" lines of a trace.
expectations() {
    awk '
        function value(key) {
            if (!match($0, "\"" key "\":-?[0-9]+")) return ""
            return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0
        }
        # The captain among the entities: [index, 14, ...].
        function captainLives(   from, to) {
            from = index($0, "\"entities\":[")
            to = index($0, "\"sprites\":")
            return match(substr($0, from, to - from), /\[[0-9]+,14,/) > 0
        }
        BEGIN {
            split("title game settings", screenName, " ")
            split("easy normal hard", levelName, " ")
            games = 0
            previous = -1
        }
        {
            screen = value("screen")
            tick = value("tick")
            if (screen == 1) {
                if (previous != 1) {
                    games++
                    first[games] = tick
                    level[games] = levelName[value("difficulty") + 1]
                    captain[games] = ""
                }
                last[games] = tick
                score[games] = value("score")
                won[games] = value("shipGone") == 1
                lost[games] = value("angelGone") == 1
                if (captain[games] == "" && captainLives()) captain[games] = value("bossLife")
            }
            previous = screen
            ticks = tick
        }
        END {
            printf "# expect ticks %d end %s\n", ticks, screenName[previous + 1]
            for (g = 1; g <= games; g++) {
                result = won[g] ? "won" : lost[g] ? "lost" : last[g] == ticks ? "unfinished" : "quit"
                printf "# expect game %d: %s %s score %d ticks %d-%d", g, level[g], result, score[g],
                    first[g], last[g]
                if (captain[g] != "") printf " captain %d", captain[g]
                printf "\n"
            }
        }' "$1"
}

for replay in "$@"; do
    name=$(basename "$replay")
    keys=$work/keys.txt
    found=$(sed -n 's/^# Found by: nuinui_search //p' "$replay" | head -n 1)
    if [ -n "$found" ]; then
        echo "rerecord: $name: nuinui_search $found" >&2
        # The arguments are the search's own words, split at spaces; --out comes last, so it wins.
        # shellcheck disable=SC2086
        "$search" $found --parallel "$PARALLEL" --out "$keys" 2>"$work/search.log" || {
            tail -n 5 "$work/search.log" >&2
            echo "rerecord: $name: the search found no game; the replay is kept" >&2
            exit 1
        }
        if ! grep -qxF "# Found by: nuinui_search $found" "$keys"; then
            echo "rerecord: $name: the search records itself as \"$(sed -n 's/^# Found by: //p' "$keys")\"" >&2
        fi
        ticks=$(sed -n 's/^# \([0-9][0-9]*\) ticks;.*/\1/p' "$keys" | head -n 1)
    else
        grep -v '^# expect ' "$replay" >"$keys"
        ticks=$(sed -n 's/^# expect ticks \([0-9][0-9]*\).*/\1/p' "$replay" | head -n 1)
    fi
    if [ -z "$ticks" ]; then
        echo "rerecord: $name: no \"# expect ticks N\" line says how long to play it" >&2
        exit 2
    fi

    "$game" --headless --data "$data" --frames "$ticks" --input "$keys" --trace "$work/trace.jsonl"
    expectations "$work/trace.jsonl" >"$work/expect.txt"
    # The expectations go after the header's other comments, just before the seed line.
    awk -v expect="$work/expect.txt" '
        !done && !/^#/ { while ((getline line < expect) > 0) print line; done = 1 }
        { print }' "$keys" >"$work/new.txt"

    if cmp -s "$work/new.txt" "$replay"; then
        echo "rerecord: $name: unchanged" >&2
    else
        # Written beside it under a name of its own, then renamed over it.
        written=$(mktemp "$replay.XXXXXX")
        cat "$work/new.txt" >"$written"
        chmod 644 "$written"
        mv "$written" "$replay"
        echo "rerecord: $name: written" >&2
    fi
done
