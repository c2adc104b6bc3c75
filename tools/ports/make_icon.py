#!/usr/bin/env python3
"""Makes the Windows program's icon file from the game's icon pictures.

    python3 tools/ports/make_icon.py OUT.ico icon-16.png icon-24.png ... icon-256.png

Each picture is the generator's icon at one size (square, RGBA, 16 to 256 pixels: the small ones
placed pixel by pixel, the others drawn for their size). OUT.ico holds each as it is, a PNG
image (read by every Windows since Vista), smallest first. Only the standard library: the same
bytes on every machine.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import PNG_SIGNATURE  # noqa: E402

LARGEST = 256  # an icon entry's size is one byte, 0 standing for 256


def png_size(path, data):
    """The width and height a PNG file's header gives."""
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        sys.exit(f"make_icon: {path} is not a PNG picture")
    return struct.unpack_from(">II", data, 16)


def icon_file(images):
    """The .ico file: its directory, then every image (size, PNG bytes) in order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, bodies = b"", b""
    for size, body in images:
        side = 0 if size == LARGEST else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
        bodies += body
    return header + entries + bodies


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_icon.py OUT.ico ICON.png...")
    images = []
    for path in sys.argv[2:]:
        data = open(path, "rb").read()
        width, height = png_size(path, data)
        if width != height or not 1 <= width <= LARGEST:
            sys.exit(f"make_icon: {path} is {width} x {height}, not a square of 1 to {LARGEST}")
        images.append((width, data))
    sizes = [size for size, _ in images]
    if len(set(sizes)) != len(sizes):
        sys.exit(f"make_icon: a size given twice in {sizes}")
    images.sort()
    with open(sys.argv[1], "wb") as out:
        out.write(icon_file(images))


if __name__ == "__main__":
    main()
