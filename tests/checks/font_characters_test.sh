#!/bin/sh
# The face shipped where the system has no fontconfig (the web, Windows) holds only the
# characters tools/ports/game_characters.sh lists: a character drawn by the game and missing from
# the list shows as an empty box there alone. Every character beyond ASCII in a string of the
# code that draws (the host, the SDL platform, the presentation, the menus) must be listed;
# comments, and the texts that only ever go to a terminal or a file, are left out.
#   sh tests/checks/font_characters_test.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
sh "$root/tools/ports/game_characters.sh" "$listed"
/usr/bin/python3 - "$root" "$listed" <<'PY'
import pathlib, re, sys
root, listed = pathlib.Path(sys.argv[1]), set(open(sys.argv[2], encoding="utf-8").read())
# Texts for a terminal or a file: the help, the settings file's comments, a file name in a
# message on standard error, the family fontconfig is asked for, the glyphs measured for size.
not_drawn = {"host/command_line.cpp", "host/settings_text.cpp", "host/data_folder.cpp",
             "platform/sdl/face_fontconfig.cpp", "host/printable.cpp", "platform/sdl/text_canvas.cpp"}
string = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
missing = {}
for folder in ("host", "platform/sdl", "presentation", "menus"):
    for path in sorted((root / folder).glob("*.cpp")):
        name = str(path.relative_to(root))
        if name in not_drawn:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0] if not line.lstrip().startswith("//") else ""
            for text in string.findall(code):
                for c in text:
                    if ord(c) > 0x7E and c not in listed:
                        missing.setdefault(f"{name}:{number}", set()).add(c)
for place, chars in missing.items():
    print(f"{place}: not in the shipped face's characters: {''.join(sorted(chars))}")
if missing:
    sys.exit(1)
print(f"every drawn character is listed ({len(listed)} characters)")
PY
