#!/bin/sh
# Writes the characters the game can draw beyond ASCII, for the font subset it ships where the
# system has no fontconfig (the web, Windows): every text of both languages, the pictures' file
# names (named in messages), the error screen's words, the window's caption, the pause's label
# and the viewer's bar.
#   sh tools/ports/game_characters.sh OUT.txt        (run from anywhere)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
/usr/bin/python3 - "$1" "$root/presentation/texts.cpp" "$root/core/picture_layout.h" \
    "$root/host/fatal_screen.cpp" "$root/platform/sdl/error_screen.cpp" "$root/platform/sdl/window.cpp" \
    "$root/host/options_texts.cpp" "$root/host/player_options.h" "$root/host/options_picture.cpp" \
    "$root/platform/sdl/bindings.cpp" "$root/host/pause_label.cpp" "$root/host/run_viewer_bar.cpp" <<'PY'
import sys
wanted = set()
for name in sys.argv[2:]:
    with open(name, encoding="utf-8") as f:
        wanted.update(c for c in f.read() if ord(c) > 0x7e)
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("".join(sorted(wanted)) + "\n")
PY
