#!/bin/sh
# Makes the README's screenshots with the game itself (--screenshot), from fixed seeds, the
# autopilot and a stored replay, into docs/screenshots/.
# Usage: tools/make_screenshots.sh [build-dir]
set -eu
cd "$(dirname "$0")/.."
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

# The same game in English: the opening text over the open sky.
"$game" --headless --frames 40 --seed 3 --lang en --screenshot "36:$out/title-en.png"
"$game" $autopilot --lang en --frames 60 --screenshot "50:$out/opening-en.png"
echo "screenshots written to $out"
