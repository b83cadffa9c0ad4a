#!/usr/bin/env python3
"""Draws the placeholder pictures that the edition data refers to.

Every text value beginning with "Pictures/" in the profiles, characters and attachments names a
picture; this writes each one as a small PNG (a flat colour with a darker frame) so the game has
something of the right name and size to show until the art arrives. Sizes follow the picture's
use, because screens show pictures at their native size. Run it again after adding data; it only
writes pictures that are missing, so drawn art is never overwritten.

    python3 resources/Pictures/make_placeholders.py
"""
import hashlib
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_FOLDERS = ["Profiles", "Characters", "Attachments"]


def size_for(path):
    parts = path.split("/")
    kind = parts[2] if len(parts) > 3 else parts[-1]
    if kind == "LoadingScreen":
        return 270, 480  # the loading screen's aspect ratio, 0.5625
    if kind == "Portraits":
        return (128, 128) if parts[-1].endswith("Head") else (192, 256)
    if kind == "Shopping" or kind == "Attachments":
        return 96, 96
    return 64, 64


def colour_for(path):
    h = hashlib.sha1(path.encode()).digest()
    return 96 + h[0] % 160, 96 + h[1] % 160, 96 + h[2] % 160


def encode_png(width, height, rows):
    """A PNG of RGBA rows (each `width` x 4 bytes), top row first."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def png(width, height, rgb):
    fill = bytes(rgb) + b"\xff"
    frame = bytes(c // 2 for c in rgb) + b"\xff"
    rows = []
    for y in range(height):
        edge_row = y < 3 or y >= height - 3
        rows.append(b"".join(frame if edge_row or x < 3 or x >= width - 3 else fill for x in range(width)))
    return encode_png(width, height, rows)


def picture_paths(value, out):
    if isinstance(value, str):
        if value.startswith("Pictures/"):
            out.add(value)
    elif isinstance(value, list):
        for v in value:
            picture_paths(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            picture_paths(v, out)


def main():
    wanted = set()
    for folder in DATA_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith(".json"):
                    with open(os.path.join(base, name)) as f:
                        picture_paths(json.load(f), wanted)
    made = 0
    for path in sorted(wanted):
        target = os.path.join(ROOT, path + ".png")
        if os.path.exists(target):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        w, h = size_for(path)
        with open(target, "wb") as f:
            f.write(png(w, h, colour_for(path)))
        made += 1
    print(f"{len(wanted)} pictures named, {made} drawn")


if __name__ == "__main__":
    main()
