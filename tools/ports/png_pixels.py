"""Reads a PNG picture's pixels with the standard library alone, for the scripts that look at
the game's pictures (tools/ports/make_icon.py, tools/checks/windows_test.sh).

    from png_pixels import read_png
    width, height, rows = read_png(path)     # rows of RGBA bytes, 4 a pixel
    width, height, rows = decode_png(data, name)   # the same from a PNG file's bytes

8-bit RGB or RGBA pictures, not interlaced: what Cairo and the game's screenshots write.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    """The picture as (width, height, rows of RGBA bytes); 8-bit RGB or RGBA, not interlaced."""
    return decode_png(open(path, "rb").read(), path)


def decode_png(data, path):
    """read_png for a PNG file's bytes; `path` names it in errors."""
    if not data.startswith(PNG_SIGNATURE):
        sys.exit(f"{path} is not a PNG file")
    pos, idat = len(PNG_SIGNATURE), b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (
                b if abs(p - b) <= abs(p - c) else c)
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth)[kind]) & 0xFF
        rows.append(line)
        previous = line
    if channels == 3:
        rows = [bytearray(b for i in range(0, stride, 3) for b in (*line[i:i + 3], 255))
                for line in rows]
    return width, height, rows
