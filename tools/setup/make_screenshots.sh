#!/bin/sh
# Makes the README's screenshots with the game itself (--screenshot), from fixed seeds, the
# autopilot and a stored replay, into docs/screenshots/; the options screen's in a real window
# under Xvfb (xvfb-run and xdotool), photographed with F12 over a replay.
# Usage: tools/setup/make_screenshots.sh [build-dir]
set -eu
cd "$(dirname "$0")/../.."
build="${1:-build}"
out=docs/screenshots
mkdir -p "$out"
game="$build/nuinui"

"$game" --headless --frames 40 --seed 3 --screenshot "36:$out/title.png"

settings=$(mktemp)
printf '1 -\n3 down\n4 -\n6 shift\n7 -\n9 right\n10 -\n' > "$settings"
"$game" --headless --frames 30 --seed 3 --input "$settings" --screenshot "24:$out/settings.png"
rm -f "$settings"

# The autopilot on normal, seed 5: open sky, the sea, the battle, and the clear a few frames
# after the tick in which the captain is downed (read from the trace).
autopilot="--headless --seed 5 --autopilot=normal"
downed=$("$game" $autopilot --frames 2000 --trace - | grep -n -m1 '"bossLife":-1' | cut -d: -f1)
"$game" $autopilot --frames $((downed + 6)) \
    --screenshot "150:$out/open-sky.png" --screenshot "950:$out/over-the-sea.png" \
    --screenshot "1250:$out/battleship.png" --screenshot "$((downed + 5)):$out/clear.png"

"$game" --headless --frames 80 --input tests/replays/lost_to_bullet.txt \
    --screenshot "70:$out/game-over.png"

# The icon's sizes from 16 to 256 pixels side by side, drawn by the generator.
icons=$(mktemp -d)
"$build/nuinui_assetgen" --assets assetgen/recipes --out "$icons" --icon-sheet "$out/icon-sizes.png"
rm -rf "$icons"

# The same game in English: the opening text over the open sky.
"$game" --headless --frames 40 --seed 3 --lang en --screenshot "36:$out/title-en.png"
"$game" $autopilot --lang en --frames 60 --screenshot "50:$out/opening-en.png"
# The options screen over a replay in a window: Esc once the trace has reached the tick, F12
# for the first picture and the window photographed for the second. Arguments: the tick, the picture files, then the keys pressed before each
# of the later pictures ("-" for none), then the game's own options.
options_shots() {
    tick=$1
    shift
    work=$(mktemp -d)
    mkdir -p "$work/pictures" "$work/config"
    XDG_PICTURES_DIR="$work/pictures" XDG_CONFIG_HOME="$work/config" xvfb-run -a \
        -s "-noreset -screen 0 1280x1024x24" sh -c '
        work=$1; tick=$2; first=$3; second=$4; keys=$5; shift 5
        "$@" --trace "$work/trace.jsonl" &
        game=$!
        until [ "$(wc -l <"$work/trace.jsonl" 2>/dev/null || echo 0)" -ge "$tick" ]; do sleep 0.05; done
        window=$(xdotool search --onlyvisible --class nuinui | head -n 1)
        xdotool mousemove --window "$window" 100 100
        shoot() {
            before=$(ls "$work/pictures" | wc -l)
            xdotool key F12
            while [ "$(ls "$work/pictures" | wc -l)" = "$before" ]; do sleep 0.05; done
            sleep 0.3
            mv "$work/pictures/$(ls -t "$work/pictures" | head -n 1)" "$1"
        }
        xdotool key Escape
        sleep 0.5
        shoot "$first"
        for key in $keys; do xdotool key "$key"; sleep 0.1; done
        sleep 0.3
        # The window itself: a screen that waits for a new key takes F12 as that key.
        xdotool mousemove 0 0
        sleep 0.2
        import -window "$window" "$second"
        kill "$game"
        wait "$game" || true
    ' sh "$work" "$tick" "$@"
    rm -rf "$work"
}
# The presses of Down that go from the top of a page to a row, counted from the options' table
# and the actions (tests/web/options_rows.mjs).
downs() {
    n=$(node tests/web/options_rows.mjs "$@")
    presses=""
    while [ "$n" -gt 0 ]; do presses="$presses Down"; n=$((n - 1)); done
    echo "$presses"
}
# The pause over a replay in a window: P once the trace has reached the tick, then the window
# itself photographed (import), for the pause is drawn over the frame and never into it.
# Arguments: the tick, the picture file, then the game's own options.
pause_shot() {
    tick=$1
    shot=$2
    shift 2
    work=$(mktemp -d)
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" sh -c '
        work=$1; tick=$2; shot=$3; shift 3
        "$@" --trace "$work/trace.jsonl" &
        game=$!
        until [ "$(wc -l <"$work/trace.jsonl" 2>/dev/null || echo 0)" -ge "$tick" ]; do sleep 0.05; done
        window=$(xdotool search --onlyvisible --class nuinui | head -n 1)
        xdotool mousemove --window "$window" 100 100
        xdotool key p
        sleep 0.5
        xdotool mousemove 0 0
        sleep 0.2
        import -window "$window" "$shot"
        kill "$game"
        wait "$game" || true
    ' sh "$work" "$tick" "$shot" "$@"
    rm -rf "$work"
}
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    pause_replay="$game --scale 1 --no-config --input tests/replays/won_normal.txt"
    pause_shot 1250 "$out/pause.png" $pause_replay
    pause_shot 950 "$out/pause-en.png" $pause_replay --lang en
else
    echo "make_screenshots: xvfb-run, xdotool or import missing: the pause's pictures are left as they were" >&2
fi
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null &&
    command -v node >/dev/null; then
    replay="$game --scale 1 --fps 120 --input tests/replays/won_normal.txt"
    options_shots 1250 "$out/options.png" "$out/options-keys.png" \
        "$(downs place Keys) Return $(downs action Fire) Return" $replay
    options_shots 950 "$out/options-en.png" "$out/options-pad-en.png" \
        "$(downs place Pad) Return" $replay --lang en
else
    echo "make_screenshots: xvfb-run, xdotool, import or node missing: the options screen's pictures are left as they were" >&2
fi
# The records page and the viewer, in a real window over a runs folder of four kept runs made
# from the stored replays (each a record of the replay with the claim of its game), and the
# window photographed (import): the viewer's bar is the window's, never the game's picture.
# Arguments: the picture, the game's own options, then the keys pressed once it is on show.
runs_shot() {
    shot=$1
    options=$2
    shift 2
    work=$(mktemp -d)
    mkdir -p "$work/state/nuinui/runs" "$work/config"
    n=0
    for replay in lost_to_bullet won_easy won_normal won_hard; do
        n=$((n + 1))
        ticks=$(sed -n 's/^# expect ticks \([0-9]*\) .*/\1/p' "tests/replays/$replay.txt")
        claim=$(sed -n 's/^# expect game 1: \(.* score [0-9]*\) ticks .*/\1/p' "tests/replays/$replay.txt")
        name=$(echo "2027-01-0${n}T1${n}-1${n}-05 $claim" | awk '{print $1"-"$2"-"$3"-"$5}')
        "$game" --headless --frames "$ticks" --input "tests/replays/$replay.txt" \
            --record "$work/state/nuinui/runs/$name.run"
        echo "# claim game 1: $claim" >>"$work/state/nuinui/runs/$name.run"
    done
    XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" xvfb-run -a \
        -s "-noreset -screen 0 1280x1024x24" sh -c '
        shot=$1; options=$2; shift 2
        eval "$options &"
        game=$!
        window=""
        until [ -n "$window" ]; do sleep 0.1; window=$(xdotool search --onlyvisible --class nuinui | head -n 1); done
        sleep 1
        xdotool mousemove --window "$window" 100 100
        for key in "$@"; do xdotool key "$key"; sleep 0.15; done
        sleep 0.8
        xdotool mousemove 0 0
        sleep 0.2
        import -window "$window" "$shot"
        kill "$game"
        wait "$game" || true
    ' sh "$shot" "$options" "$@"
    rm -rf "$work"
}
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null &&
    command -v node >/dev/null; then
    records_downs=$(downs place Records)
    runs_shot "$out/records.png" "$game --scale 1" Escape $records_downs Return
    runs_shot "$out/records-run-en.png" "$game --scale 1 --lang en" Escape $records_downs Return Down Return
    # The viewer: won_normal watched, paused, at its end and 15 seconds back.
    runs_shot "$out/viewer.png" "$game --scale 1 \$XDG_STATE_HOME/nuinui/runs/2027-01-03T13-13-05-normal-won-216.run" \
        space End Left Left Left
    runs_shot "$out/viewer-en.png" "$game --scale 1 --lang en \$XDG_STATE_HOME/nuinui/runs/2027-01-04T14-14-05-hard-won-278.run" \
        space End Left Left Left Left 3
else
    echo "make_screenshots: xvfb-run, xdotool, import or node missing: the records' and the viewer's pictures are left as they were" >&2
fi
# The same run watched on the page, when the web build is there (tools/ports/web.sh build).
web="${NUI_WEB_BUILD:-build-web}"
if [ -f "$web/index.html" ] && command -v node >/dev/null; then
    run=$(mktemp)
    "$game" --headless --frames 1414 --input tests/replays/won_normal.txt --record "$run"
    echo "# claim game 1: normal won score 216" >>"$run"
    node tools/setup/page_viewer_shot.mjs "$web" "$run" "$out/browser-viewer.png"
    rm -f "$run"
else
    echo "make_screenshots: no web build in $web (NUI_WEB_BUILD) or no node: the page's viewer picture is left as it was" >&2
fi
echo "screenshots written to $out"
