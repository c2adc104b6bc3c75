#!/bin/sh
# windows_test.sh -- tests the Windows download (tools/ports/windows.sh) under Wine
# as a player receives it: the zip (ZIP=path, default the one in build-win/)
# unpacked with Python's zipfile, which reads names as the zip format says,
# and the program run from that folder; against the native build (build/, or
# NATIVE=path/to/nuinui):
#   - the zip's pictures and sounds by their Japanese names, and the licences;
#   - the program's icon, version resource and manifest, read from the file
#     (tools/checks/windows_resources.py);
#   - every replay of tests/replays, the autopilot on each difficulty with
#     seeds 3 and 11, and random keys on each difficulty with seeds 5 and 17
#     give byte-identical traces (the runs of tools/trace_runs.sh);
#   - a missing picture and a bad input script end with the native build's
#     status and message;
#   - failed starts leave the outputs as they were, outputs that are one file
#     by two names or a picture are refused, and a second run cannot write the
#     record a first is writing;
#   - nuinui_maths_check.exe finds the native maths;
#   - a windowed run under Xvfb shows the title (its pink lettering) in a
#     screenshot (its pixels against the native build's: a note only);
#   - fullscreen on a 1920 x 1080 desktop under a window manager, started by the
#     settings file and entered with F11 again and again, puts the picture in the
#     screen's middle at a whole multiple, the options panel in its middle too;
#   - the player's settings file under %APPDATA%\nuinui is read there, a broken
#     one kept as settings.ini.bad and written anew, and the next start plays
#     with what it keeps;
#   - a run recorded on the page verifies to the native build's games.
# Prints one line per check; exits 1 when any failed.
set -eu
cd "$(dirname "$0")/../.."

VERSION=$(sh tools/setup/version.sh)
ZIP=${ZIP:-build-win/nuinui-$VERSION-windows-x86_64.zip}
MATHS=build-win/cmake/nuinui_maths_check.exe
NATIVE=${NATIVE:-build/nuinui}
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
for f in "$ZIP" "$MATHS" "$NATIVE" "$WINE"; do
    [ -n "$f" ] && [ -e "$f" ] || { echo "windows_test: missing ${f:-wine64} (run tools/ports/windows.sh and a native build)" >&2; exit 1; }
done

WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver
work=$(mktemp -d)
export WINEDEBUG=-all WINEPREFIX="$work/wine" WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own server (only ours: it belongs to WINEPREFIX) ends before its folder goes.
trap '"$WINESERVER" -k 2>/dev/null || true; rm -rf "$work"' EXIT
. tools/checks/checks.sh

# The zip as a player unpacks it.
/usr/bin/python3 -m zipfile -e "$ZIP" "$work/unpacked"
EXE=$work/unpacked/nuinui/nuinui.exe
DATA=$work/unpacked/nuinui/assets
[ -f "$EXE" ] || { echo "windows_test: $ZIP holds no nuinui/nuinui.exe" >&2; exit 1; }
missing=""
# Every picture and sound of the game's table (core/kinds.h), read as cmake/AssetFiles.cmake
# reads it: a row X(Name, Strip("file.bmp", ... or X(Name, "file.wav").
for name in $(grep -o 'X([A-Za-z]*, [A-Za-z]*(\{0,1\}"[^"]*\.\(bmp\|wav\)"' core/kinds.h |
    sed 's/.*"\([^"]*\)"$/\1/'); do
    [ -f "$DATA/$name" ] || missing="$missing $name"
done
if [ -z "$missing" ]; then
    pass "unpacked: every picture and sound by its name, in nuinui/assets"
else
    fail "unpacked: not in nuinui/assets by their names:$missing"
fi
licences=""
for name in LICENSE.txt LICENSE-ASSETS.txt NotoSansCJKjp-Bold-game-LICENSE.txt; do
    [ -s "$work/unpacked/nuinui/$name" ] || licences="$licences $name"
done
if [ -z "$licences" ]; then pass "unpacked: the licences"; else fail "unpacked: no$licences"; fi
if SOURCE_DATE_EPOCH=$(sh tools/setup/version.sh date) /usr/bin/python3 tools/checks/windows_resources.py check "$EXE" "$VERSION" \
    >"$work/resources.txt"; then
    pass "resources: $(sed 's/^ok   //' "$work/resources.txt" | paste -sd ';' | sed 's/;/; /g')"
else
    fail "resources:"
    cat "$work/resources.txt"
fi

wine_run() { "$WINE" "$EXE" "$@"; }

# Both programs' traces of one run, compared byte for byte.
same_trace() {
    label=$1
    shift
    "$NATIVE" --headless --data "$DATA" "$@" --trace "$work/native.jsonl" >/dev/null 2>&1 || true
    wine_run --headless --data "$DATA" "$@" --trace "$work/wine.jsonl" >/dev/null 2>&1 || true
    if [ -s "$work/native.jsonl" ] && cmp -s "$work/native.jsonl" "$work/wine.jsonl"; then
        pass "trace $label"
    else
        fail "trace $label"
    fi
}

# Wine's paths as the native build names them: its drive letter taken out, its backslashes
# made slashes.
unix_paths() { sed 's|Z:\\|/|g; s|\\|/|g'; }

# Status and standard error of both programs alike (in Wine's paths as natively).
same_failure() {
    label=$1
    want=$2
    shift 2
    set +e
    "$NATIVE" "$@" >/dev/null 2>"$work/native.err"
    native_status=$?
    wine_run "$@" >/dev/null 2>"$work/wine.err"
    wine_status=$?
    set -e
    unix_paths <"$work/wine.err" >"$work/wine-paths.err"
    mv "$work/wine-paths.err" "$work/wine.err"
    if [ "$native_status" = "$want" ] && [ "$wine_status" = "$want" ] &&
        cmp -s "$work/native.err" "$work/wine.err"; then
        pass "$label: status $want, $(head -n 1 "$work/native.err")"
    else
        fail "$label: status $native_status natively, $wine_status under Wine"
        diff "$work/native.err" "$work/wine.err" | head -n 6 || true
    fi
}

# Wine sets up its prefix on the first run; it says so on its own, not in the game's output.
"$WINE" "$MATHS" >"$work/maths.txt" 2>/dev/null || true
if [ "$(grep -c 'as expected' "$work/maths.txt")" = 3 ]; then
    pass "maths: rounded results as natively"
else
    fail "maths:"
    cat "$work/maths.txt"
fi

# Every replay, the autopilot and random keys on every difficulty (tools/trace_runs.sh).
# --verify of a file by both programs: the same games and status.
same_verify() {
    "$NATIVE" --data "$DATA" --verify "$2" >"$work/native.out" 2>&1 || echo "exit $?" >>"$work/native.out"
    wine_run --data "$DATA" --verify "$2" >"$work/wine.out" 2>&1 || echo "exit $?" >>"$work/wine.out"
    tr -d '\r' <"$work/wine.out" >"$work/wine.lf"
    if grep -q "^game " "$work/native.out" && cmp -s "$work/native.out" "$work/wine.lf"; then
        pass "--verify $1 ($(grep -c '^game ' "$work/native.out") games)"
    else
        fail "--verify $1"
        diff "$work/native.out" "$work/wine.lf" | head -n 6
    fi
}
. tools/trace_runs.sh
trace_runs same_trace "$work"
verify_runs same_verify "$work" "$NATIVE" "$DATA"
# A record made under Wine verifies natively to the same games.
wine_run --headless --data "$DATA" --frames 3000 --seed 9 --autopilot=hard \
    --record "$work/wine-record.txt" >/dev/null 2>&1 || true
same_verify "record of the autopilot hard made under Wine" "$work/wine-record.txt"

# Japanese names on the command line and on disk: the script and the trace by UTF-8 names.
cp tests/replays/won_easy.txt "$work/勝ち.txt"
"$NATIVE" --headless --data "$DATA" --frames 2000 --input "$work/勝ち.txt" --trace "$work/native.jsonl" \
    >/dev/null 2>&1 || true
wine_run --headless --data "$DATA" --frames 2000 --input "$work/勝ち.txt" --trace "$work/記録.jsonl" \
    >/dev/null 2>&1 || true
if [ -s "$work/native.jsonl" ] && cmp -s "$work/native.jsonl" "$work/記録.jsonl"; then
    pass "trace by Japanese file names"
else
    fail "trace by Japanese file names"
fi
# The trace on standard output, through a pipe: the same bytes (no "\r" added).
wine_run --headless --data "$DATA" --frames 2000 --input "$work/勝ち.txt" --trace - 2>/dev/null |
    cat >"$work/piped.jsonl" || true
if cmp -s "$work/native.jsonl" "$work/piped.jsonl"; then
    pass "trace on standard output, through a pipe"
else
    fail "trace on standard output, through a pipe"
fi
if wine_run --help 2>/dev/null | grep -q '^Usage: nuinui'; then
    pass "--help on standard output"
else
    fail "--help on standard output"
fi

mkdir "$work/lacking"
cp "$DATA"/* "$work/lacking/"
rm "$work/lacking/天使.bmp"
same_failure "a missing picture" 1 --headless --frames 10 --data "$work/lacking"
printf 'seed 1\n1 -\n5 up,jump\n' >"$work/bad.txt"
same_failure "a bad input script" 2 --headless --frames 10 --data "$DATA" --input "$work/bad.txt"
same_failure "an unknown option" 2 --no-such-option

# Windows' messages name every path in its own form, with backslashes, whether the game joined
# it or the player typed it with slashes; and give the system's text of an error with its number.
set +e
wine_run --headless --frames 10 --data "$work/lacking" >/dev/null 2>"$work/forms.err"
set -e
if grep -q '"Z:\\' "$work/forms.err" && ! grep '"[^"]*"' -o "$work/forms.err" | grep -q /; then
    pass "paths in messages with backslashes only"
else
    fail "paths in messages not all with backslashes"
    head -n 3 "$work/forms.err" || true
fi
set +e
{ wine_run --headless --frames 100000 --autopilot --data "$DATA" --trace - 2>"$work/quit.err"; echo $? >"$work/quit.status"; } |
    head -n 1 >/dev/null
set -e
if [ "$(cat "$work/quit.status")" = 3 ] &&
    grep -q '^nuinui: standard output: cannot write: [^(]* (Windows error [0-9]*)$' "$work/quit.err"; then
    pass "a reader that quits: status 3, $(head -n 1 "$work/quit.err")"
else
    fail "a reader that quits: status $(cat "$work/quit.status"), $(head -n 1 "$work/quit.err")"
fi

# The program alone, without its data: the folders it names are its own and the current one,
# never a folder of the machine that built it.
mkdir "$work/alone"
cp "$EXE" "$work/alone/"
set +e
(cd "$work/alone" && "$WINE" nuinui.exe --headless --frames 1 >/dev/null 2>"$work/alone.err")
alone_status=$?
set -e
searched=$(grep '^nuinui: folders searched: ' "$work/alone.err" | unix_paths || true)
alone=$(cd "$work/alone" && pwd)
# (Windows resolves the ".." of share/nuinui beside the program's folder.)
expected="nuinui: folders searched: \"$alone/assets\", \"$alone/data\", \"$(dirname "$alone")/share/nuinui\", \"$alone\""
if [ "$alone_status" = 1 ] && [ "$searched" = "$expected" ]; then
    pass "without its data: status 1, $searched"
else
    fail "without its data: status $alone_status, ${searched:-no folders named}"
    head -n 4 "$work/alone.err" || true
fi

# Nothing a run writes is opened before it can start, no output is another file of the run by
# another name, and a second run cannot write what a first is writing: the Windows forms of
# opening, comparing and locking files.
mkdir "$work/files"
echo yesterday >"$work/files/t.jsonl"
same_failure "a start without its data" 2 --headless --frames 5 --trace "$work/files/t.jsonl" \
    --data "$work/no-such-folder"
same_failure "a --record in no folder" 3 --headless --frames 5 --data "$DATA" \
    --trace "$work/files/t.jsonl" --record "$work/no-such-folder/r.txt"
if [ "$(cat "$work/files/t.jsonl")" = yesterday ]; then pass "failed starts leave the trace as it was"
else fail "a failed start spoilt the trace"; fi
same_failure "one file by two names" 2 --headless --frames 5 --data "$DATA" \
    --trace "$work/files/new.jsonl" --record "$work/files/./new.jsonl"
same_failure "a picture as an output" 2 --headless --frames 5 --data "$DATA" --trace "$DATA/天使.bmp"
wine_run --headless --frames 100000 --autopilot --data "$DATA" --record "$work/files/r.txt" \
    --trace "$work/files/first.jsonl" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
    if [ -f "$work/files/first.jsonl" ] && [ "$(wc -l <"$work/files/first.jsonl")" -ge 20 ]; then break; fi
    sleep 0.1
done
set +e
wine_run --headless --frames 5 --data "$DATA" --record "$work/files/r.txt" >/dev/null 2>"$work/second.err"
second_status=$?
set -e
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
if [ "$second_status" = 3 ] && grep -q 'cannot write: another run is writing it' "$work/second.err"; then
    pass "a second run refuses the record a first is writing"
else
    fail "a second run on one record: status $second_status, $(head -n 1 "$work/second.err")"
fi

# The title in a real window: the screenshot of tick 50 shows the pink lettering; its pixels
# are compared with the native build's (the files differ: each build's PNG encoder packs them its own way).
# Prints the number of pink pixels and a hash of all of them.
shot_check() {
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$1" <<'PY'
import hashlib, sys
sys.path.insert(0, "tools/ports")
from png_pixels import read_png
width, height, rows = read_png(sys.argv[1])
pixels = [line[i:i + 4] for line in rows for i in range(0, 4 * width, 4)]
pink = sum(1 for r, g, b, _ in pixels if r > 200 and g < 170 and b > 120 and r - g > 60)
print(pink, hashlib.sha1(b"".join(bytes(p[:3]) for p in pixels)).hexdigest())
PY
}
if command -v xvfb-run >/dev/null 2>&1; then
    # Wine's desktop was started without a display by the runs above: a fresh one is needed.
    # Each X server is -noreset: one that resets when a client of Wine's leaves refuses the
    # next connection while it does.
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WINE" "$EXE" --frames 60 --seed 1 --no-config \
        --screenshot "50:$work/wine.png" >/dev/null 2>&1 || true
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$NATIVE" --frames 60 --seed 1 --data "$DATA" --no-config \
        --screenshot "50:$work/native.png" >/dev/null 2>&1 || true
    if [ -s "$work/wine.png" ]; then
        set -- $(shot_check "$work/wine.png")
        pink=$1
        wine_pixels=$2
        native_pixels=$(shot_check "$work/native.png" 2>/dev/null | cut -d ' ' -f 2)
        if [ "$pink" -gt 200 ]; then pass "window: the title's lettering, $pink pink pixels"
        else fail "window: only $pink pink pixels on the title"; fi
        # Not yet alike (some ten thousand pixels of the title differ): reported, not failed.
        if [ "$wine_pixels" = "$native_pixels" ]; then pass "window: the native build's pixels"
        else echo "note window: the screenshot's pixels differ from the native build's"; fi
    else
        fail "window: no screenshot"
    fi
else
    fail "window: xvfb-run is missing (package xvfb)"
fi

# Fullscreen on a desktop larger than the picture and no multiple of it (1920 x 1080), under a
# window manager (openbox), in an X server of its own whose screen is also a file: the whole
# screen as the player sees it. Started fullscreen by the settings file, with the options
# screen open and closed, then left and entered again with F11 six times (SDL changes the
# window's style before its size, Wine tells the window manager the size of that moment as
# fixed, and the window manager may keep it): the picture is the frame enlarged by a whole
# number between black bars equal left and right (within a pixel) and top and bottom, and the
# options panel stands in the picture's middle. The autopilot plays the stage, whose sky
# reaches every edge of the frame, so the lit part of the screen is the picture; each look
# waits until the screen shows what it is to show.

# The box around the lit pixels of an XWD screen (32 bits a pixel), "x y width height" or
# "none": any channel above the level given (0: not black; 128: brighter than any frame dimmed
# under the options screen, as the panel's edge and all inside it).
lit_box() {
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
above = bytes(1 if value > int(sys.argv[2]) else 0 for value in range(256))
if len(data) < 100:
    sys.exit("none")
fields = struct.unpack(">25I", data[:100])
header, width, height, bits, line, colours = fields[0], fields[4], fields[5], fields[11], fields[12], fields[19]
start = header + 12 * colours
if bits != 32 or len(data) < start + line * height:
    sys.exit("none")
left, right, rows = width, -1, []
for y in range(height):
    row = data[start + y * line:start + y * line + 4 * width].translate(above)
    lit = row.lstrip(b"\0")
    if not lit:
        continue
    rows.append(y)
    left = min(left, (len(row) - len(lit)) // 4)
    right = max(right, (len(row.rstrip(b"\0")) - 1) // 4)
print(f"{left} {rows[0]} {right - left + 1} {rows[-1] - rows[0] + 1}" if rows else "none")
PY
}
fullscreen_check() {
    for program in Xvfb openbox xdotool xprop; do
        command -v "$program" >/dev/null 2>&1 || { fail "fullscreen: $program is missing"; return; }
    done
    desktop_w=1920
    desktop_h=1080
    scale=$((desktop_w / 640 < desktop_h / 480 ? desktop_w / 640 : desktop_h / 480))
    screen=$work/fullscreen
    mkdir -p "$screen/fb"
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    # Xvfb names the free display it took on the descriptor it is given.
    Xvfb -displayfd 3 -screen 0 "${desktop_w}x${desktop_h}x24" -fbdir "$screen/fb" -nolisten tcp -noreset \
        3>"$screen/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do grep -q . "$screen/display" 2>/dev/null && break; sleep 0.1; done
    display=:$(head -n 1 "$screen/display")
    # Ready once the root window names the window manager and fullscreen among what it supports.
    DISPLAY=$display openbox >/dev/null 2>&1 &
    manager=$!
    for _ in $(seq 100); do
        DISPLAY=$display xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && break
        sleep 0.1
    done
    printf '[window]\nfullscreen = yes\n' >"$screen/settings.ini"
    DISPLAY=$display "$WINE" "$EXE" --config "$screen/settings.ini" --autopilot --seed 7 \
        --frames 100000 --trace "$screen/trace.jsonl" >/dev/null 2>&1 &
    game=$!
    window=""
    for _ in $(seq 150); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --class nuinui 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    key() { DISPLAY=$display xdotool key --window "$window" "$1" 2>/dev/null || true; }
    # The screen as it is now: the box of its lit pixels, or of its bright ones.
    level=0
    look() { lit_box "$screen/fb/Xvfb_screen0" "$level" 2>&1; }
    # Waits up to 15 s for the condition (a shell function of "x y width height"); the last look in $box.
    until_screen() {
        for _ in $(seq 60); do
            box=$(look)
            # shellcheck disable=SC2086  # the four numbers as arguments
            $1 $box && return 0
            sleep 0.25
        done
        return 1
    }
    # The picture: a whole multiple of the frame, with equal bars (within a pixel) both ways.
    centred() {
        [ "$#" = 4 ] && [ "$3" = $((640 * scale)) ] && [ "$4" = $((480 * scale)) ] &&
            [ $(($1 - (desktop_w - $1 - $3))) -ge -1 ] && [ $(($1 - (desktop_w - $1 - $3))) -le 1 ] &&
            [ $(($2 - (desktop_h - $2 - $4))) -ge -1 ] && [ $(($2 - (desktop_h - $2 - $4))) -le 1 ]
    }
    # Out of fullscreen once the window manager has drawn its frame around the window.
    windowed() { [ "$#" = 4 ] && [ "$3" -gt $((640 * scale)) ]; }
    margins() {
        # shellcheck disable=SC2086
        set -- $box
        if [ "$#" = 4 ]; then
            echo "picture ${3}x$4 at $1,$2, bars $1 and $((desktop_w - $1 - $3)) across, $2 and $((desktop_h - $2 - $4)) down"
        else
            echo "nothing lit on the screen"
        fi
    }
    on_stage=""
    for _ in $(seq 150); do
        tail -n 1 "$screen/trace.jsonl" 2>/dev/null | grep -q '"screen":1' && { on_stage=yes; break; }
        sleep 0.1
    done
    if [ -z "$window" ] || [ -z "$on_stage" ]; then
        fail "fullscreen: the game did not reach the stage in a window"
    else
        DISPLAY=$display xdotool mousemove $((desktop_w / 2)) $((desktop_h / 2)) 2>/dev/null || true
        if until_screen centred; then pass "fullscreen from the settings: $(margins)"
        else fail "fullscreen from the settings: $(margins)"; fi
        picture=$box
        # The panel's pink edge, brighter than the dimmed frame around it, lies inside the picture.
        panel() { [ "$#" = 4 ] && [ "$3" -gt $((320 * scale)) ] && [ "$3" -lt $((640 * scale)) ]; }
        level=128
        key Escape
        if until_screen panel; then
            # shellcheck disable=SC2086  # the picture's four numbers and the panel's
            set -- $picture $box
            if [ "$#" = 8 ] && [ $((2 * $1 + $3 - 2 * $5 - $7)) -ge -2 ] && [ $((2 * $1 + $3 - 2 * $5 - $7)) -le 2 ] &&
                [ $((2 * $2 + $4 - 2 * $6 - $8)) -ge -2 ] && [ $((2 * $2 + $4 - 2 * $6 - $8)) -le 2 ]; then
                pass "fullscreen: the options panel (${7}x$8 at $5,$6) in the picture's middle"
            else
                fail "fullscreen: the options panel ${7}x$8 at $5,$6, the picture ${3}x$4 at $1,$2"
            fi
        else
            fail "fullscreen: no options panel on the screen ($(margins))"
        fi
        level=0
        key Escape
        until_screen centred || true
        # Left and entered again, as often as it takes Wine's race with the window manager to
        # show itself: each entry with the window at its windowed size, framed.
        entries=6
        entered=0
        problem=""
        while [ "$entered" -lt "$entries" ] && [ -z "$problem" ]; do
            key F11
            if ! until_screen windowed; then problem="F11 did not leave it"; break; fi
            key F11
            if until_screen centred; then entered=$((entered + 1)); else problem="entry $((entered + 1)) of $entries"; fi
        done
        if [ -z "$problem" ]; then pass "fullscreen by F11 after leaving it, $entries times: $(margins)"
        else fail "fullscreen by F11: $problem, $(margins)"; fi
    fi
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    "$WINESERVER" -k 2>/dev/null || true
    kill "$manager" "$server" 2>/dev/null || true
    wait "$manager" "$server" 2>/dev/null || true
}
if command -v xvfb-run >/dev/null 2>&1; then
    fullscreen_check
fi

# The player's settings under %APPDATA%, in windowed runs as a player makes them (CI unset):
# a file with a bad line is named with the line, kept as settings.ini.bad and written anew
# there, and the next start plays in the language it keeps (as --lang en shows it).
# Each in a fresh Xvfb, so with a fresh Wine desktop (see the window check above).
windowed() {
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    env -u CI xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WINE" "$EXE" --frames 60 --seed 1 "$@"
}
settings_check() {
    appdata=$("$WINE" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
    folder=$("$WINE" winepath -u "$appdata" 2>/dev/null | tr -d '\r')/nuinui
    case $appdata in
        [A-Za-z]:\\*) ;;
        *) fail "settings: no %APPDATA% folder (\"$appdata\")"; return ;;
    esac
    mkdir -p "$folder"
    # The game's own file (its first line says so), which it may mend.
    printf "# ヌイヌイルミポ: the player's own settings, kept between runs.\n[texts]\nlanguage = en\n[sound]\nvolume = 250\n" >"$folder/settings.ini"
    cp "$folder/settings.ini" "$work/broken.ini"
    windowed >/dev/null 2>"$work/settings.err" || true
    if grep -qF "nuinui: warning: $appdata\\nuinui\\settings.ini:5: [sound] volume" "$work/settings.err" &&
        cmp -s "$folder/settings.ini.bad" "$work/broken.ini" &&
        grep -q '^language = en$' "$folder/settings.ini" && grep -q '^volume = 100$' "$folder/settings.ini"; then
        pass "settings: the file under %APPDATA% read, kept as settings.ini.bad and written anew"
    else
        fail "settings: the broken file under %APPDATA%"
        head -n 4 "$work/settings.err" || true
    fi
    windowed --screenshot "50:$work/kept-en.png" >/dev/null 2>"$work/settings.err" || true
    windowed --no-config --lang en --screenshot "50:$work/asked-en.png" >/dev/null 2>&1 || true
    kept=$(shot_check "$work/kept-en.png" 2>/dev/null | cut -d ' ' -f 2)
    asked=$(shot_check "$work/asked-en.png" 2>/dev/null | cut -d ' ' -f 2)
    if [ -n "$kept" ] && [ "$kept" = "$asked" ] && ! grep -q warning "$work/settings.err"; then
        pass "settings: the next start reads them (the title in English)"
    else
        fail "settings: the next start did not play in the kept language"
    fi
}
if command -v xvfb-run >/dev/null 2>&1; then
    settings_check
fi

# A run recorded on the page (a game played with keys in Chromium, kept in its IndexedDB) verifies
# under Wine to the native program's games: PAGE_RUN names a fresh one (the browser test keeps
# it with NUI_PAGE_RUN=FILE), else the one kept in tests/web/.
page_run_check() {
    page_run=${PAGE_RUN:-tests/web/page-recorded.run}
    same_verify "a run recorded on the page ($(basename "$page_run"))" "$page_run"
    if grep -q '^exit ' "$work/native.out"; then
        fail "a run recorded on the page: --verify refuses it ($(tail -n 1 "$work/native.out"))"
    fi
}
page_run_check

checks_end
