#!/usr/bin/env python3
"""Draws the interface's own placeholder pictures under Pictures/Interface: shapes the screens
turn or tint, drawn white (or in their own colours) on transparent, their edges smoothed by
sampling each pixel 4 x 4 times.

    python3 resources/Pictures/make_interface.py

- Arrow: an arrow pointing up (a turn of 0); the tutorial's swipe arrow and the prize wheel's
  pointer are this picture turned and tinted.
- Wheel: the prize wheel's disc, eight wedges whose edges lie at every 45 degrees from straight
  up, so each segment's prize (turned to the middle of its key's range) sits on one wedge.
- Rewards/<kind>: one picture per kind of reward, so a prize shows what it pays on the wheel, the
  login calendar, the scratch cards and the reward flights: Coins (a coin), CoinPile (a pile of
  them, for large amounts), Gems (a cut gem), Shields (a shield), Boosts (a lightning bolt),
  Attachment (a saddle), Character (a star token) and Stamp (a collected day's tick).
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


def inside(poly, x, y):
    """Whether (x, y) lies inside the polygon of (x, y) corners (even-odd rule)."""
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def shade(rgb, k):
    return tuple(max(0, min(255, round(c * k))) for c in rgb) + (255,)


def coin_at(x, y, cx, cy, r):
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return None
    gold = (246, 190, 40)
    if d > r * 0.82:
        return shade(gold, 0.72)
    if abs(x - cx) < r * 0.14 and abs(y - cy) < r * 0.5:  # the coin's raised bar
        return shade(gold, 1.18)
    return gold + (255,)


def coins(x, y):
    return coin_at(x, y, 0.5, 0.5, 0.46)


def coin_pile(x, y):
    # the top coin over the two below it
    return coin_at(x, y, 0.5, 0.3, 0.3) or coin_at(x, y, 0.3, 0.66, 0.3) or coin_at(x, y, 0.7, 0.66, 0.3)


def gems(x, y):
    outline = [(0.25, 0.12), (0.75, 0.12), (0.95, 0.38), (0.5, 0.92), (0.05, 0.38)]
    if not inside(outline, x, y):
        return None
    cyan = (70, 210, 240)
    if y < 0.38:
        return shade(cyan, 1.25 if abs(x - 0.5) < 0.2 else 1.05)  # the table and crown facets
    return shade(cyan, 0.8 if x < 0.5 else 0.95)


def shields(x, y):
    def half_width(v):  # flat across the top, narrowing to a point at the bottom
        return 0.42 if v < 0.45 else 0.42 * math.sqrt(max(0.0, (0.95 - v) / 0.5))

    if y < 0.06 or y > 0.95 or abs(x - 0.5) > half_width(y):
        return None
    purple = (140, 80, 200)
    if not (0.13 < y < 0.86 and abs(x - 0.5) < half_width(y) - 0.07):
        return shade(purple, 0.7)  # the rim
    return shade(purple, 1.25) if abs(x - 0.5) < 0.06 else purple + (255,)


def boosts(x, y):
    bolt = [(0.62, 0.04), (0.22, 0.55), (0.47, 0.55), (0.36, 0.96), (0.80, 0.40), (0.54, 0.40)]
    return (250, 140, 30, 255) if inside(bolt, x, y) else None


def attachment(x, y):
    brown = (150, 90, 45)
    # the seat: a band between two arcs; the girth strap hanging from its middle
    seat = 0.2 < x < 0.8 and 0.18 + 0.5 * (x - 0.5) ** 2 < y < 0.48 + 0.9 * (x - 0.5) ** 2
    if seat:
        return shade(brown, 1.15) if y < 0.3 + 0.5 * (x - 0.5) ** 2 else brown + (255,)
    if abs(x - 0.5) < 0.05 and 0.48 < y < 0.8:
        return shade(brown, 0.7)
    if math.hypot(x - 0.5, y - 0.84) < 0.1 and math.hypot(x - 0.5, y - 0.84) > 0.05:
        return (190, 190, 200, 255)  # the stirrup
    return None


def character(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d > 0.47:
        return None
    a = math.atan2(x - 0.5, 0.5 - y)
    # a five-pointed star: its radius swings between 0.15 and 0.36 with the angle
    star = 0.15 + 0.21 * abs(math.cos(2.5 * a)) ** 3
    if d < star:
        return (255, 255, 255, 255)
    return (230, 70, 140, 255) if d < 0.41 else (160, 40, 100, 255)


def stamp(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    red = (210, 40, 40, 255)
    if 0.36 < d < 0.46:
        return red
    tick = [(0.26, 0.52), (0.34, 0.44), (0.45, 0.56), (0.68, 0.30), (0.76, 0.38), (0.45, 0.72)]
    return red if inside(tick, x, y) else None


REWARDS = [("Coins", coins), ("CoinPile", coin_pile), ("Gems", gems), ("Shields", shields), ("Boosts", boosts),
           ("Attachment", attachment), ("Character", character), ("Stamp", stamp)]


def main():
    os.makedirs(os.path.join(OUT, "Rewards"), exist_ok=True)
    for name, w, h, fn in [("Arrow", 64, 96, arrow), ("Wheel", 256, 256, wheel)]:
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(draw(w, h, fn))
    for name, fn in REWARDS:
        with open(os.path.join(OUT, "Rewards", name + ".png"), "wb") as f:
            f.write(draw(96, 96, fn))
    print("drawn: Arrow, Wheel, Rewards/" + ", Rewards/".join(n for n, _ in REWARDS))


if __name__ == "__main__":
    main()
