#!/usr/bin/env python3
"""Makes the Windows program's icon file from the game's icon picture.

    python3 tools/ports/make_icon.py ICON.png OUT.ico

ICON.png is the generator's icon (an RGBA picture, 64 x 64). OUT.ico holds it at the sizes
Windows asks for, 16 to 256 pixels, each as a PNG image (read by every Windows since Vista):
larger sizes by whole multiples of every pixel, as the game scales its own picture; smaller ones
by averaging the pixels each one covers, weighted by their opacity. Only the standard library:
the same bytes on every machine.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import PNG_SIGNATURE, read_png  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)


def png_bytes(size, rows):
    """A square RGBA picture as a PNG file's bytes."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(line) for line in rows)
    return (PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def enlarged(rows, factor):
    """Every pixel as a factor x factor block."""
    out = []
    for line in rows:
        wide = bytearray(b for i in range(0, len(line), 4) for _ in range(factor)
                         for b in line[i:i + 4])
        out.extend(bytearray(wide) for _ in range(factor))
    return out


def coverage(source, target):
    """For each target pixel, the source pixels it covers and by how much (1D)."""
    scale = source / target
    spans = []
    for t in range(target):
        start, end = t * scale, (t + 1) * scale
        parts, s = [], int(start)
        while s < end and s < source:
            weight = min(end, s + 1) - max(start, s)
            if weight > 0:
                parts.append((s, weight / scale))
            s += 1
        spans.append(parts)
    return spans


def reduced(width, height, rows, size):
    """The picture averaged down to size x size, colours weighted by their opacity."""
    across, down = coverage(width, size), coverage(height, size)
    out = []
    for y_parts in down:
        line = bytearray()
        for x_parts in across:
            red = green = blue = alpha = 0.0
            for sy, wy in y_parts:
                for sx, wx in x_parts:
                    r, g, b, a = rows[sy][4 * sx:4 * sx + 4]
                    weight = wx * wy * a
                    red, green, blue, alpha = (red + r * weight, green + g * weight,
                                               blue + b * weight, alpha + weight)
            if alpha > 0:
                line += bytes(min(255, round(v / alpha)) for v in (red, green, blue))
                line.append(min(255, round(alpha)))
            else:
                line += b"\x00\x00\x00\x00"
        out.append(line)
    return out


def icon_file(images):
    """The .ico file: its directory, then every image (size, PNG bytes) in order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, bodies = b"", b""
    for size, body in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
        bodies += body
    return header + entries + bodies


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icon.py ICON.png OUT.ico")
    width, height, rows = read_png(sys.argv[1])
    if width != height:
        sys.exit(f"make_icon: {sys.argv[1]} is {width} x {height}, not square")
    images = []
    for size in SIZES:
        if size % width == 0:
            picture = enlarged(rows, size // width)
        else:
            picture = reduced(width, height, rows, size)
        images.append((size, png_bytes(size, picture)))
    with open(sys.argv[2], "wb") as out:
        out.write(icon_file(images))


if __name__ == "__main__":
    main()
