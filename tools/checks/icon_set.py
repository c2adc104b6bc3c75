#!/usr/bin/env python3
"""Checks the game's icon as a desktop finds it: one nuinui.png for every size in the hicolor
theme, each the size its folder names, showing the angel (enough ink, her dress's pink and her
wings' white).

    python3 tools/checks/icon_set.py tree PREFIX/share/icons/hicolor
        checks the installed pictures
    python3 tools/checks/icon_set.py deb nuinui_VERSION_ARCH.deb
        checks that the package lists every size, then checks its pictures

Prints one line per size, exits 1 on any failure. Only the standard library and, for a
package, dpkg-deb.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ports"))
from png_pixels import read_png  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
THEME = "usr/share/icons/hicolor"
DRESS = (0xFF, 0x7E, 0xB6)  # the angel's pink (assetgen/recipes/palette.txt)
WING = (0xFF, 0xFA, 0xF0)  # her wings' warm white
NEAR = 24  # how far, in each channel, a pixel may be from a colour to count as it
# Shares of the square: her ink covers a good part of it, and her pink and white show.
LEAST_INK, LEAST_DRESS, LEAST_WING = 0.25, 0.03, 0.02


def icon_path(size):
    return f"{size}x{size}/apps/nuinui.png"


def near(pixel, colour):
    return max(abs(a - b) for a, b in zip(pixel, colour)) <= NEAR


def looks(path, size):
    """What is wrong with one size's picture, or None."""
    if not os.path.isfile(path):
        return "missing"
    width, height, rows = read_png(path)
    if (width, height) != (size, size):
        return f"{width} x {height}"
    ink = dress = wing = 0
    for line in rows:
        for x in range(0, len(line), 4):
            if line[x + 3] < 128:
                continue
            ink += 1
            dress += near(line[x:x + 3], DRESS)
            wing += near(line[x:x + 3], WING)
    area = size * size
    for share, least, what in ((ink, LEAST_INK, "ink"), (dress, LEAST_DRESS, "pink dress"),
                               (wing, LEAST_WING, "white wing")):
        if share < least * area:
            return f"too little {what}: {share} of {area} pixels"
    return None


def check_tree(theme):
    failed = False
    for size in SIZES:
        problem = looks(os.path.join(theme, icon_path(size)), size)
        print(f"FAIL {icon_path(size)}: {problem}" if problem else f"ok   {icon_path(size)}")
        failed |= problem is not None
    return failed


def check_deb(deb):
    listed = subprocess.run(["dpkg-deb", "--contents", deb], check=True, capture_output=True,
                            text=True).stdout
    paths = {line.split()[-1].lstrip(".").lstrip("/") for line in listed.splitlines() if line}
    failed = False
    for size in SIZES:
        path = f"{THEME}/{icon_path(size)}"
        if path not in paths:
            print(f"FAIL the package does not list {path}")
            failed = True
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "--extract", deb, root], check=True)
        failed |= check_tree(os.path.join(root, THEME))
    return failed


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("tree", "deb"):
        sys.exit(__doc__)
    failed = check_tree(sys.argv[2]) if sys.argv[1] == "tree" else check_deb(sys.argv[2])
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
