#!/usr/bin/env python3
"""Draws the scratch-off package's packaged pictures: the default brush (a soft round stamp,
white with an alpha falloff) and the silver cover of the scratch cards.

    python3 resources/Scratch/make_scratch_pictures.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def brush(x, y):
    r = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
    a = 1.0 if r < 0.7 else max(0.0, 1 - (r - 0.7) / 0.3)
    return (255, 255, 255, int(round(a * 255)))


def cover(x, y):
    v = 170 + ((x // 8 + y // 8) % 2) * 20
    return (v, v, v + 10, 255)


png(os.path.join(HERE, "Brushes", "Default brush.png"), 64, 64, brush)
png(os.path.join(HERE, "Pictures", "Cover.png"), 64, 64, cover)
