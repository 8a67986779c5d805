#!/usr/bin/env python3
"""Scales the game's icon up by a whole factor, each pixel a square of pixels, for the page's
manifest (an installed page wants icons of 192 and 512 pixels).

    ScaleIcon.py IN.png OUT.png SIZE

Reads an 8-bit (palette or grey) non-interlaced PNG, keeps its palette and transparency, and
writes OUT.png whole or not at all."""
import os
import struct
import sys
import tempfile
import zlib


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height):
    rows, prev, at = [], bytearray(width), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + width])
        at += 1 + width
        for x in range(width):
            left = line[x - 1] if x else 0
            up = prev[x]
            corner = prev[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            elif kind != 0:
                raise ValueError("unknown PNG filter")
        rows.append(bytes(line))
        prev = line
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main(source, target, size):
    data = open(source, "rb").read(1 << 20)
    width = height = 0
    kept, idat = [], b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (0, 3) or interlace:
                raise ValueError("wants an 8-bit palette or grey PNG, not interlaced")
        elif kind in (b"PLTE", b"tRNS"):
            kept.append(chunk(kind, body))
        elif kind == b"IDAT":
            idat += body
    factor = size // width
    if factor < 1 or width * factor != size or height != width:
        raise ValueError(f"a {width}x{height} icon does not scale to {size} by a whole factor")
    rows = unfilter(zlib.decompress(idat), width, height)
    raw = b"".join(b"\0" + bytes(p for p in row for _ in range(factor))
                   for row in rows for _ in range(factor))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, colour, 0, 0, 0)) +
           b"".join(kept) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    folder = os.path.dirname(os.path.abspath(target))
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".icon-")
    try:
        with os.fdopen(fd, "wb") as out:
            out.write(png)
            out.flush()
            os.fsync(out.fileno())
        os.chmod(temp, 0o644)
        os.replace(temp, target)
    except BaseException:
        os.unlink(temp)
        raise


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: ScaleIcon.py IN.png OUT.png SIZE")
    try:
        main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    except (OSError, ValueError, zlib.error) as e:
        sys.exit(f"ScaleIcon.py: {e}")
