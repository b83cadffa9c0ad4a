#!/usr/bin/env python3
"""Draws the interface's own placeholder pictures under Pictures/Interface: shapes the screens
turn or tint, drawn white (or in their own colours) on transparent, their edges smoothed by
sampling each pixel 4 x 4 times.

    python3 resources/Pictures/make_interface.py

- Arrow: an arrow pointing up (a turn of 0); the tutorial's swipe arrow and the prize wheel's
  pointer are this picture turned and tinted.
- Wheel: the prize wheel's disc, eight wedges whose edges lie at every 45 degrees from straight
  up, so each segment's prize (turned to the middle of its key's range) sits on one wedge.
"""
import math
import os

from make_placeholders import encode_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "Interface")
SAMPLES = 4


def draw(width, height, colour_at):
    """colour_at(x, y) with x, y from 0 to 1 (y down) gives (r, g, b, a) or None."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / width, (py + (sy + 0.5) / SAMPLES) / height)
                    if c:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            row += [round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)] + [round(a)]
        rows.append(row)
    return encode_png(width, height, rows)


def arrow(x, y):
    white = (255, 255, 255, 255)
    if y < 0.45:  # the head: a triangle from the tip down to its base
        half = 0.5 * y / 0.45
        return white if abs(x - 0.5) <= half else None
    return white if abs(x - 0.5) <= 0.17 and y <= 0.98 else None


WEDGES = [(104, 72, 176), (196, 176, 236)]
RIM = (60, 40, 110)


def wheel(x, y):
    dx, dy = x - 0.5, 0.5 - y
    r = math.hypot(dx, dy)
    if r > 0.5:
        return None
    if r > 0.47:
        return RIM + (255,)
    clockwise = math.degrees(math.atan2(dx, dy)) % 360  # 0 straight up, growing clockwise
    return WEDGES[int(clockwise // 45) % 2] + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, w, h, fn in [("Arrow", 64, 96, arrow), ("Wheel", 256, 256, wheel)]:
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(draw(w, h, fn))
    print("drawn: Arrow, Wheel")


if __name__ == "__main__":
    main()
