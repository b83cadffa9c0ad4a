#!/usr/bin/env python3
"""Writes the game's packaged level pair:

    resources/JSON/LevelData/ServerData_tiles.json
    resources/JSON/LevelData/ServerData_segments.json

The files are written exactly as the level editor writes them (no white space, keys in the
editor's order, vectors as "x,y,z" with two decimals, flags as "True"/"False"), so the editor
can open and re-save them. Run it from anywhere:  python3 scripts/make_levels.py

Track geometry the content is laid out for:
  - a tile is one cell, 39.99 units long; positions are relative to the cell's centre, so a
    tile's z runs from about -20 (where the runner enters) to +20;
  - the lanes are at x = -1.5, 0 and +1.5;
  - the run speed grows from 0.3 to 0.7 cells per second (12 to 28 units per second) over the
    first 200 seconds; the segments are filed by speed band, so the harder ones only come once
    the runner is fast, and the easy ones stop coming.

What each obstacle kind is for (the models give them their shape):
  jump over     BARRICADE BENCH HYDRANT WOODEN_LOG TRASH_CAN POND (water)
  slide under   TREE_BRANCH TREE_BRANCH_FLIPPED SIGN_DUCK BUNTING TELEPHONE_LINE FLYING_BIRDS
  lane blocker  TREE POST_BOX BIRD_NEST
  pipe          TUNNEL (slide into it)
  belly slide   SLIDE
  spring        HOOP
  ramps         RAMP, RAMP_{BLUE,PINK}_{SMALL,LONG}, and the built-up UP + PLATFORM + DOWN
                pieces (each piece about 8 units long, laid end to end)
  ground        SPEED_LANE SLOW_LANE JUMP_PAD

Every obstacle row leaves at least one way through: a free lane, or a jump or slide that
clears the whole row. Rows are at least 14 units apart, further on the easy tiles.
"""

import json
import os

# ---------------------------------------------------------------------------------------------
# editor's text rules

COIN_LENGTH = 8.0      # global coin settings of the editor: run length,
COINS_PER_RUN = 4      # coins per run,
CURVE_HEIGHT = 0.8     # height of a curved run

L, C, R = -1.5, 0.0, 1.5


def f2(x):
    x = round(float(x), 2) + 0.0
    if x == 0:
        x = 0.0
    return "%.2f" % x


def vec(v):
    return "%s,%s,%s" % (f2(v[0]), f2(v[1]), f2(v[2]))


def general(x):
    """Bare or quoted float in its general form: 1, 0, 25, 12.5, 0.3."""
    x = float(x)
    return int(x) if x == int(x) else x


def general_text(x):
    return str(general(x))


def flag(b):
    return "True" if b else "False"


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def bezier(p0, p1, p2, p3, t):
    a, b, c = lerp(p0, p1, t), lerp(p1, p2, t), lerp(p2, p3, t)
    d, e = lerp(a, b, t), lerp(b, c, t)
    return lerp(d, e, t)


class CoinRun:
    """A straight or curved run of coins, laid as the editor lays it."""

    def __init__(self, start, curved=False, x=0.0, y=0.0, z=0.0, extra=0):
        self.start, self.curved, self.x, self.y, self.z, self.extra = start, curved, x, y, z, extra

    def positions(self):
        n = COINS_PER_RUN + self.extra
        if n <= 0:
            return []
        p = self.start
        e = (p[0] + self.x, p[1] + self.y, p[2] + COIN_LENGTH + self.z)
        step = 1.0 / (n - 1) if n > 1 else 0.0
        out = []
        for i in range(n):
            t = min(max(i * step, 0.0), 1.0)
            if self.curved:
                c1 = lerp(p, e, 0.33)
                c1 = (c1[0], c1[1] + CURVE_HEIGHT, c1[2])
                c2 = lerp(p, e, 0.66)
                c2 = (c2[0], c2[1] + CURVE_HEIGHT + self.y, c2[2])
                out.append(bezier(p, c1, c2, e, t))
            else:
                out.append(lerp(p, e, t))
        return out

    def obj(self):
        return {
            "Position": vec(self.start),
            "Curved": flag(self.curved),
            "XOffset": f2(self.x),
            "YOffset": f2(self.y),
            "ZOffset": f2(self.z),
            "CoinNumOffset": str(self.extra),
        }


def run(x, z, extra=0, length=0.0, y=0.5, to_x=None, rise=0.0, curved=False):
    """A coin run in lane x from z, optionally drifting to lane to_x."""
    dx = 0.0 if to_x is None else to_x - x
    return CoinRun((x, y, z), curved, dx, rise, length, extra)


class Arc:
    """Coins along a jump; the run lays them out at its own speed."""

    def __init__(self, x, z, jump="STANDARD", lo=6, hi=12, centred=True, y=0.5, speed=0.3):
        self.pos, self.jump, self.lo, self.hi, self.centred, self.speed = (x, y, z), jump, lo, hi, centred, speed

    def obj(self):
        return {
            "Position": vec(self.pos),
            "CurrentSpeed": general_text(self.speed),
            "MinCoins": str(self.lo),
            "MaxCoins": str(self.hi),
            "JumpType": self.jump,
            "FromCenter": flag(self.centred),
        }


def hoop_arc(x, z):
    """The coins over a hoop's spring at z in lane x, along the jump it throws the runner into.

    The spring jump rises about 2.4 above the pad and comes down some 1.2 s of run later, and a
    coin is taken within 1 of the runner. The SPRING arc kind is laid 5.3 high over 2.5 run
    lengths, above that reach at every speed; the RAMP kind (1.95 high over 1.6 run lengths,
    coins from a tenth to nine tenths of it), started at the pad 0.9 up, follows the jump's
    first three quarters at every speed with room to spare either way.
    """
    return Arc(x, z, jump="RAMP", centred=False, y=0.9)


class Spot:
    def __init__(self, x, z, kind="Random", chance=100, use_global=True, y=0.5):
        self.pos, self.kind, self.chance, self.use_global = (x, y, z), kind, chance, use_global

    def obj(self):
        return {
            "type": self.kind,
            "chance": general_text(self.chance),
            "location": vec(self.pos),
            "UseGlobalChance": flag(self.use_global),
        }


# Crash animation and sound that suit each kind.
LOOK = {
    "BARRICADE": ("HIT_JUMP", "METAL"),
    "BENCH": ("HIT_JUMP", "WOOD"),
    "HYDRANT": ("HIT_JUMP", "METAL"),
    "WOODEN_LOG": ("HIT_JUMP", "WOOD"),
    "TRASH_CAN": ("HIT_JUMP", "METAL"),
    "POND": ("SWIM", "POND"),
    "TREE_BRANCH": ("HIT_DUCK", "WOOD"),
    "TREE_BRANCH_FLIPPED": ("HIT_DUCK", "WOOD"),
    "SIGN_DUCK": ("HIT_DUCK", "METAL"),
    "BUNTING": ("HIT_DUCK", "STANDARD"),
    "TELEPHONE_LINE": ("HIT_DUCK", "STANDARD"),
    "FLYING_BIRDS": ("HIT_MOVING", "BIRDS"),
    "TREE": ("HIT_LARGE", "WOOD"),
    "POST_BOX": ("HIT_LARGE", "METAL"),
    "BIRD_NEST": ("HIT_LARGE", "BIRDS"),
    "TUNNEL": ("HIT_LARGE", "STANDARD"),
    "SLIDE": ("HIT_LARGE", "WOOD"),
    "HOOP": ("HIT_LARGE", "STANDARD"),
}


class Obstacle:
    def __init__(self, kind, x, z, to=None, speed=1.0, activation=0.0, wrap="", coins=(), y=0.0,
                 rotation=(0.0, 0.0, 0.0), anim=None, hit=None, idle="DEFAULT"):
        look = LOOK.get(kind, ("DEFAULT", "DEFAULT"))
        self.kind = kind
        self.start = (x, y, z)
        self.end = to if to is not None else self.start
        self.speed, self.activation, self.wrap = speed, activation, wrap
        self.coins = list(coins)
        self.rotation = rotation
        self.anim = anim or look[0]
        self.hit = hit or look[1]
        self.idle = idle

    def obj(self):
        flat = [vec(p) for c in self.coins for p in c.positions()]
        return {
            "type": self.kind,
            "locationNodes": [vec(self.start), vec(self.end)],
            "rotationNodes": [vec(self.rotation), vec(self.rotation)],
            "CoinLocations": flat,
            "CoinSetData": [c.obj() for c in self.coins],
            "scale": 1,
            "activationDistance": general(self.activation),
            "rotationActivationDistance": 0,
            "wrapMode": self.wrap,
            "speed": general(self.speed),
            "rotationSpeed": 1,
            "animation": self.anim,
            "hitSound": self.hit,
            "idleSound": self.idle,
        }


TILES = []


BLOCKERS = {"TREE", "POST_BOX", "BIRD_NEST"}


def check_rows(name, obstacles):
    """Every row of obstacles must leave a lane without a blocker (jumps and slides count as ways
    through); a moving obstacle counts where its path ends."""
    ends = sorted((o.end[2], o.end[0], o.kind) for o in obstacles)
    for z, _, _ in ends:
        blocked = {x for (oz, x, k) in ends if abs(oz - z) < 3 and k in BLOCKERS}
        assert len(blocked & {L, C, R}) < 3, "tile %s: no way through at z %.1f" % (name, z)


# Obstacles that stand on the track at coin height: a coin run must not lead into one.
GROUNDED = BLOCKERS | {"BARRICADE", "BENCH", "HYDRANT", "WOODEN_LOG", "TRASH_CAN", "POND"}


def check_coins(name, obstacles, coins):
    """No coin of a run lies on a grounded obstacle or close beside it (a diagonal run passing
    an obstacle's edge lures the runner into it); arcs are meant to go over them."""
    for p in (p for c in coins for p in c.positions()):
        for o in obstacles:
            if o.kind in GROUNDED and abs(p[0] - o.end[0]) < 1.0 and abs(p[2] - o.end[2]) < 2.0:
                raise AssertionError("tile %s: coin at %s runs into %s" % (name, vec(p), o.kind))


def tile(name, kind="Run", obstacles=(), coins=(), arcs=(), spots=()):
    check_rows(name, obstacles)
    check_coins(name, obstacles, coins)
    TILES.append({
        "Name": name,
        "Type": kind,
        "Powerups": [s.obj() for s in spots],
        "Obstacles": [o.obj() for o in obstacles],
        "CoinLocations": [vec(p) for c in coins for p in c.positions()],
        "CoinSetData": [c.obj() for c in coins],
        "CoinCurveData": [a.obj() for a in arcs],
        "CameraEffect": "",
    })
    return name


def row(kind, lanes, z, **kw):
    return [Obstacle(kind, x, z, **kw) for x in lanes]


# The big ramps (RAMP and the long ones) climb 2 over their first 8 units and run on flat from
# there; coins and arcs laid at ground height would sit inside them.
def up_ramp(x, foot):
    """Coins up a big ramp's slope, 0.5 above it."""
    return [run(x, foot, rise=2.0)]


def off_ramp(x, foot):
    """A ramp jump's coins, starting from the top of a big ramp."""
    return Arc(x, foot + 8, jump="RAMP", centred=False, y=2.5)


# ---------------------------------------------------------------------------------------------
# tiles shared by every area

tile("plain_coins_centre", coins=[run(C, -14), run(C, 2)], spots=[Spot(L, 8, "Magnet")])
tile("plain_coins_weave", coins=[run(L, -16, to_x=C), run(C, -4, to_x=R), run(R, 8, extra=1, length=2)],
     spots=[Spot(L, 4, "DailyTaskLetter")])
tile("plain_coins_hill", coins=[run(C, -12, curved=True, extra=2, length=4), run(L, 6), run(R, 6)],
     spots=[Spot(C, 12, "Random")])
tile("cross_coins", "CrossRoad", coins=[run(L, -12), run(R, -12), run(C, 4, extra=1, length=3)])
tile("cross_quiet", "CrossRoad", coins=[run(C, -6)], spots=[Spot(R, 6, "MysteryBox")])
tile("transition_coins", "AreaTransition", coins=[run(C, -14, extra=2, length=6), run(C, 6)])
tile("transition_open", "AreaTransition", spots=[Spot(C, 0, "Random")])

# The tutorial's own obstacles are placed by the tutorial; its tiles only carry coins.
for i in range(1, 7):
    lane = (C, L, C, R, C, C)[i - 1]
    tile("tutorial_%d" % i, coins=[run(lane, -10), run(C, 6)])

# ---------------------------------------------------------------------------------------------
# City: street furniture

tile("city_barricade_left", obstacles=row("BARRICADE", [L], 0),
     coins=[run(C, -14), run(R, -2)], arcs=[Arc(L, 0)], spots=[Spot(C, 10, "Magnet")])
tile("city_barricade_centre", obstacles=row("BARRICADE", [C], 0),
     coins=[run(L, -8), run(R, 6)], arcs=[Arc(C, 0)])
tile("city_barricade_right", obstacles=row("BARRICADE", [R], 0),
     coins=[run(C, -14), run(L, -2)], arcs=[Arc(R, 0)], spots=[Spot(C, 12, "ScoreMultiplier")])
tile("city_hydrants", obstacles=row("HYDRANT", [L, R], -4),
     coins=[run(C, -16, extra=2, length=6), run(C, 6)], arcs=[Arc(L, -4, lo=4, hi=8)])
tile("city_postbox_wall", obstacles=row("POST_BOX", [L, C], 2),
     coins=[run(R, -10, extra=2, length=6), run(R, 8)], spots=[Spot(L, 14, "DailyTaskLetter")])
tile("city_trash_row", obstacles=row("TRASH_CAN", [L, C, R], 4),
     coins=[run(C, -14)], arcs=[Arc(C, 4)], spots=[Spot(R, 14, "Random")])
tile("city_sign_duck", obstacles=row("SIGN_DUCK", [C], 0),
     coins=[run(L, -10), run(R, -10), run(C, 4, y=0.3)])
tile("city_bunting", obstacles=row("BUNTING", [L, C, R], 2),
     coins=[run(C, -4, y=0.3, extra=1, length=2)], spots=[Spot(L, 14, "Magnet")])
tile("city_telephone_line", obstacles=row("TELEPHONE_LINE", [L, C, R], -2),
     coins=[run(L, -6, y=0.3), run(R, 8)])
tile("city_benches", obstacles=row("BENCH", [R], -10) + row("BENCH", [L], 8),
     coins=[run(C, -16, extra=4, length=12)], arcs=[Arc(R, -10), Arc(L, 8)])
tile("city_speed_lane", obstacles=row("SPEED_LANE", [C], -6) + row("HYDRANT", [L], 10),
     coins=[run(C, -2, extra=4, length=12)], spots=[Spot(R, 4, "Random")])
tile("city_slow_lane", obstacles=row("SLOW_LANE", [R], -6) + row("BARRICADE", [L], 8),
     coins=[run(R, -8), run(C, 4)], arcs=[Arc(L, 8)])
tile("city_jump_pad", obstacles=row("JUMP_PAD", [C], -8) + row("POST_BOX", [L, R], 6),
     coins=[run(C, -16)], arcs=[Arc(C, -2, jump="RAMP", lo=6, hi=10)])
tile("city_ramp", obstacles=row("RAMP", [C], -4) + row("POST_BOX", [L, R], 0),
     coins=[run(C, -16)] + up_ramp(C, -4), arcs=[off_ramp(C, -4)], spots=[Spot(C, 14, "MysteryBox")])
tile("city_crossing_hard",
     obstacles=row("BARRICADE", [L, C], -12) + row("SIGN_DUCK", [R, C], 2) + row("POST_BOX", [L], 14),
     coins=[run(R, -16), run(L, 0)], arcs=[Arc(C, -12, lo=4, hi=8)])
tile("city_slalom", obstacles=row("POST_BOX", [L], -12) + row("POST_BOX", [R], 2) + row("TRASH_CAN", [C], 16),
     coins=[run(R, -14, to_x=L, length=6), run(L, 4, length=4)])

# City2: the busier side of town, with ramps and the tunnel
tile("city2_ramp_blue", obstacles=row("RAMP_BLUE_SMALL", [C], -6) + row("BARRICADE", [L, R], 4),
     coins=[run(C, -16)], arcs=[Arc(C, 0, jump="RAMP")], spots=[Spot(C, 14, "Random")])
tile("city2_ramp_pink", obstacles=row("RAMP_PINK_LONG", [R], -4) + row("POST_BOX", [C], 6),
     coins=[run(R, -16), run(L, -4, extra=2, length=6)] + up_ramp(R, -4), arcs=[off_ramp(R, -4)])


def over_platform(x):
    """Coins 0.5 above a built-up ramp laid from z -12 (up -12..-4, top -4..4, down 4..12): a
    runner on a raised surface does not take coins below its feet."""
    return [run(x, -12, rise=2.0), run(x, -2, y=2.5, length=-2), run(x, 6, y=2.0, rise=-1.5, length=-2)]


tile("city2_platform_blue",
     obstacles=[Obstacle("RAMP_BLUE_LONG_UP", C, -12), Obstacle("RAMP_BLUE_LONG_PLATFORM", C, -4),
                Obstacle("RAMP_BLUE_LONG_DOWN", C, 4)] + row("TRASH_CAN", [L, R], -4),
     coins=over_platform(C), spots=[Spot(C, 14, "MysteryBox")])
tile("city2_platform_pink",
     obstacles=[Obstacle("RAMP_PINK_LONG_UP", L, -12), Obstacle("RAMP_PINK_LONG_PLATFORM", L, -4),
                Obstacle("RAMP_PINK_LONG_DOWN", L, 4)] + row("SIGN_DUCK", [C], 0),
     coins=over_platform(L) + [run(R, -8)])
tile("city2_ramp_pink_small", obstacles=row("RAMP_PINK_SMALL", [L], -8) + row("HYDRANT", [C, R], -2),
     coins=[run(L, -16)], arcs=[Arc(L, -2, jump="RAMP")])
tile("city2_small_steps",
     obstacles=[Obstacle("RAMP_BLUE_SMALL_UP", R, -10), Obstacle("RAMP_BLUE_SMALL_DOWN", R, -2),
                Obstacle("RAMP_PINK_SMALL_UP", L, 6), Obstacle("RAMP_PINK_SMALL_DOWN", L, 14)],
     coins=[run(R, -12, y=1.0), run(L, 4, y=1.0), run(C, -6)])
tile("city2_ramp_blue_long", obstacles=row("RAMP_BLUE_LONG", [L], -4) + row("TELEPHONE_LINE", [C, R], 8),
     coins=[run(L, -16), run(C, -2, y=0.3)] + up_ramp(L, -4), arcs=[off_ramp(L, -4)])
tile("city2_tunnel", obstacles=row("TUNNEL", [C], 0) + row("POST_BOX", [L, R], 0),
     coins=[run(C, -6, y=0.3, extra=2, length=6)], spots=[Spot(C, 14, "Random")])
tile("city2_gauntlet",
     obstacles=row("TRASH_CAN", [L, R], -14) + row("BUNTING", [L, C, R], 0) + row("POST_BOX", [C, R], 14),
     coins=[run(C, -16), run(L, 6)], arcs=[Arc(C, -14, lo=4, hi=8)])
tile("city2_zigzag_walls", obstacles=row("POST_BOX", [L, C], -12) + row("POST_BOX", [C, R], 4),
     coins=[run(R, -10, to_x=L, length=4, extra=2)], spots=[Spot(L, 14, "ScoreMultiplier")])
tile("city2_speed_run", obstacles=row("SPEED_LANE", [L], -14) + row("BARRICADE", [C, R], -2) + row("SIGN_DUCK", [L], 12),
     coins=[run(L, -10, extra=4, length=10)], arcs=[Arc(C, -2)])

# ---------------------------------------------------------------------------------------------
# Park: logs, branches and birds

tile("park_log_left", obstacles=row("WOODEN_LOG", [L], 0),
     coins=[run(C, -12), run(R, 2)], arcs=[Arc(L, 0)], spots=[Spot(C, 12, "Magnet")])
tile("park_log_row", obstacles=row("WOODEN_LOG", [L, C, R], 2),
     coins=[run(C, -14)], arcs=[Arc(C, 2)], spots=[Spot(L, 14, "DailyTaskLetter")])
tile("park_branch", obstacles=row("TREE_BRANCH", [C], -2),
     coins=[run(L, -12), run(C, -6, y=0.3), run(R, 6)])
tile("park_branch_flipped", obstacles=row("TREE_BRANCH_FLIPPED", [L, C], 4),
     coins=[run(R, -12, extra=2, length=6), run(L, 0, y=0.3)])
tile("park_trees", obstacles=row("TREE", [L, R], -2),
     coins=[run(C, -14, extra=2, length=8)], spots=[Spot(C, 12, "Random")])
tile("park_pond", obstacles=row("POND", [C], 0),
     coins=[run(L, -10), run(R, -10)], arcs=[Arc(C, 0, lo=5, hi=10)])
tile("park_birds",
     obstacles=[Obstacle("FLYING_BIRDS", -4.5, 6, to=(C, 0, 6), speed=6, activation=60)],
     coins=[run(C, -14), run(R, 2)], spots=[Spot(L, 14, "MysteryBox")])
tile("park_bench", obstacles=row("BENCH", [C], -6) + row("TREE", [R], 10),
     coins=[run(L, -14, extra=2, length=6)], arcs=[Arc(C, -6)])
tile("park_hoop", obstacles=row("HOOP", [C], -8) + row("TREE", [L, R], 4),
     coins=[run(C, -18)], arcs=[hoop_arc(C, -8)], spots=[Spot(C, 16, "Random")])
tile("park_slide", obstacles=row("SLIDE", [L], -6) + row("WOODEN_LOG", [C], 6),
     coins=[run(L, 2, extra=2, length=6), run(R, -12)], arcs=[Arc(C, 6)])
tile("park_nest", obstacles=row("BIRD_NEST", [C], -4) + row("TREE_BRANCH", [L], 10),
     coins=[run(R, -14, extra=4, length=14)], spots=[Spot(L, -4, "ScoreMultiplier")])
tile("park_jump_pad", obstacles=row("JUMP_PAD", [L], -8) + row("WOODEN_LOG", [L, C, R], 8),
     coins=[run(L, -16)], arcs=[Arc(L, -2, jump="RAMP", lo=6, hi=10)])

tile("park_thicket",
     obstacles=row("TREE", [L, C], -12) + row("TREE_BRANCH", [L, C, R], 2) + row("TREE", [C, R], 16),
     coins=[run(R, -16, extra=1, length=2), run(C, 4, y=0.3)], spots=[Spot(L, 16, "Random")])
tile("park_flock",
     obstacles=[Obstacle("FLYING_BIRDS", -4.5, -8, to=(L, 0, -8), speed=6, activation=60),
                Obstacle("FLYING_BIRDS", 4.5, -8, to=(R, 0, -8), speed=6, activation=60)]
     + row("WOODEN_LOG", [L, C, R], 10),
     coins=[run(C, -16, extra=2, length=8)], arcs=[Arc(C, 10)])

# Park2: the wild part of the park, with ponds, swooping birds and the slide
tile("park2_pond_slalom", obstacles=row("POND", [L], -12) + row("POND", [R], 2) + row("TREE", [C], 14),
     coins=[run(R, -16), run(L, 0)], arcs=[Arc(L, -12), Arc(R, 2)])
tile("park2_birds_shuttle",
     obstacles=[Obstacle("FLYING_BIRDS", L, 0, to=(R, 0, 0), speed=3, activation=80, wrap="PingPong")],
     coins=[run(C, -10, y=0.3, extra=2, length=6)], spots=[Spot(C, 14, "Random")])
tile("park2_birds_pair",
     obstacles=[Obstacle("FLYING_BIRDS", -4.5, -6, to=(L, 0, -6), speed=5, activation=60),
                Obstacle("FLYING_BIRDS", 4.5, 8, to=(R, 0, 8), speed=5, activation=60)],
     coins=[run(C, -16, extra=4, length=16)])
tile("park2_forest", obstacles=row("TREE", [L, C], -12) + row("TREE", [C, R], 2) + row("TREE", [L], 16),
     coins=[run(R, -16, extra=1, length=2), run(L, 4, to_x=R, length=6)])
tile("park2_branches", obstacles=row("TREE_BRANCH", [L, C, R], -8) + row("TREE_BRANCH_FLIPPED", [L, C, R], 8),
     coins=[run(C, -10, y=0.3), run(C, 6, y=0.3)], spots=[Spot(R, 16, "Magnet")])
tile("park2_ramp", obstacles=row("RAMP", [R], -10) + row("WOODEN_LOG", [L, C], -2),
     coins=[run(R, -18, length=-2)] + up_ramp(R, -10), arcs=[off_ramp(R, -10)], spots=[Spot(R, 12, "MysteryBox")])
tile("park2_slide_tunnel", obstacles=row("SLIDE", [C], -10) + row("TUNNEL", [R], 6) + row("TREE", [L, C], 6),
     coins=[run(C, -6, to_x=R, length=-2), run(R, 2, y=0.3)])
tile("park2_hoops", obstacles=row("HOOP", [L], -12) + row("HOOP", [R], 6) + row("BENCH", [C], -2),
     arcs=[hoop_arc(L, -12), hoop_arc(R, 6)],
     coins=[run(C, -16)])
tile("park2_slow_lane", obstacles=row("SLOW_LANE", [C], -10) + row("TREE_BRANCH", [L, R], 4),
     coins=[run(C, -12, extra=4, length=10)], spots=[Spot(C, 14, "DailyTaskLetter")])
tile("park2_wild_mix",
     obstacles=row("WOODEN_LOG", [L, R], -14) + row("POND", [C], 0) + row("TREE_BRANCH", [L, C], 14),
     coins=[run(C, -18), run(R, 4, y=0.3)], arcs=[Arc(C, 0, lo=5, hi=10)])

# ---------------------------------------------------------------------------------------------
# segments

SEGMENTS = []
BANDS = {
    # run-speed bounds in cells per second; 0 as the upper bound means no upper bound
    "easy": (0, 0.55),      # bands 0-2
    "medium": (0.5, 0.7),   # bands 1-5
    "hard": (0.6, 0),       # bands 3-7
    "any": (0, 0),          # every band
}


def segment(name, location, tiles, difficulty):
    lo, hi = BANDS[difficulty]
    names = {t["Name"] for t in TILES}
    for t in tiles:
        assert t in names, t
    SEGMENTS.append({
        "Name": name,
        "ShouldTest": "False",
        "EditorDev": "False",
        "MaxPolyCount": 0,
        "location": location,
        "Tiles": list(tiles),
        "MinSpawnDistance": general_text(lo),
        "MaxSpawnDistance": general_text(hi),
        "TimeUntilNextAllowed": "0",
    })


segment("city_easy_barricades", "City",
        ["city_barricade_left", "plain_coins_centre", "city_barricade_right", "city_hydrants"], "easy")
segment("city_easy_ducks", "City",
        ["plain_coins_weave", "city_sign_duck", "cross_coins", "city_bunting"], "easy")
segment("city_medium_walls", "City",
        ["city_postbox_wall", "city_trash_row", "plain_coins_hill", "city_telephone_line", "city_benches"], "medium")
segment("city_medium_lanes", "City",
        ["city_speed_lane", "city_barricade_centre", "city_slow_lane", "cross_quiet", "city_jump_pad"], "medium")
segment("city_hard_crossing", "City",
        ["city_crossing_hard", "city_ramp", "city_slalom", "city_trash_row", "city_crossing_hard"], "hard")
segment("city_hard_slalom", "City",
        ["city_slalom", "city_bunting", "city_postbox_wall", "city_jump_pad", "city_telephone_line", "city_slalom"], "hard")
segment("city_stroll", "City",
        ["plain_coins_centre", "city_barricade_centre", "plain_coins_weave", "city_sign_duck"], "any")

segment("city2_easy_ramps", "City2",
        ["city2_ramp_blue", "plain_coins_centre", "city2_ramp_pink_small", "cross_coins"], "easy")
segment("city2_easy_tunnel", "City2",
        ["plain_coins_weave", "city2_tunnel", "city_barricade_left", "city2_ramp_pink"], "easy")
segment("city2_medium_platforms", "City2",
        ["city2_platform_blue", "city2_zigzag_walls", "plain_coins_hill", "city2_platform_pink", "city_bunting"], "medium")
segment("city2_medium_steps", "City2",
        ["city2_small_steps", "city2_ramp_blue_long", "cross_quiet", "city2_speed_run", "city_hydrants"], "medium")
segment("city2_hard_gauntlet", "City2",
        ["city2_gauntlet", "city2_zigzag_walls", "city2_tunnel", "city2_gauntlet", "city2_ramp_pink"], "hard")
segment("city2_hard_rush", "City2",
        ["city2_speed_run", "city_crossing_hard", "city2_platform_pink", "city2_small_steps", "city2_zigzag_walls",
         "city2_gauntlet"], "hard")
segment("city2_stroll", "City2",
        ["plain_coins_centre", "city2_ramp_blue", "plain_coins_hill", "city2_tunnel"], "any")

segment("park_easy_logs", "Park",
        ["park_log_left", "plain_coins_centre", "park_branch", "park_trees"], "easy")
segment("park_easy_pond", "Park",
        ["plain_coins_weave", "park_pond", "cross_coins", "park_bench"], "easy")
segment("park_medium_birds", "Park",
        ["park_birds", "park_log_row", "plain_coins_hill", "park_branch_flipped", "park_nest"], "medium")
segment("park_medium_hoop", "Park",
        ["park_hoop", "park_trees", "park_slide", "cross_quiet", "park_jump_pad"], "medium")
segment("park_hard_rows", "Park",
        ["park_log_row", "park_branch_flipped", "park_nest", "park_jump_pad", "park_log_row"], "hard")
segment("park_hard_birds", "Park",
        ["park_flock", "park_slide", "park_thicket", "park_branch_flipped", "park_hoop", "park_nest"], "hard")
segment("park_stroll", "Park",
        ["plain_coins_centre", "park_log_left", "plain_coins_weave", "park_branch"], "any")

segment("park2_easy_ponds", "Park2",
        ["park_pond", "plain_coins_centre", "park2_birds_shuttle", "cross_coins"], "easy")
segment("park2_easy_slide", "Park2",
        ["plain_coins_weave", "park2_slow_lane", "park_slide", "park_trees"], "easy")
segment("park2_medium_forest", "Park2",
        ["park2_forest", "park2_pond_slalom", "plain_coins_hill", "park2_branches", "park2_ramp"], "medium")
segment("park2_medium_hoops", "Park2",
        ["park2_hoops", "park2_birds_pair", "cross_quiet", "park2_slide_tunnel", "park_log_row"], "medium")
segment("park2_hard_wild", "Park2",
        ["park2_wild_mix", "park2_forest", "park2_birds_shuttle", "park2_pond_slalom", "park2_branches"], "hard")
segment("park2_hard_chase", "Park2",
        ["park2_birds_pair", "park2_wild_mix", "park2_slide_tunnel", "park2_hoops", "park2_forest", "park2_ramp"], "hard")
segment("park2_stroll", "Park2",
        ["plain_coins_centre", "park2_slow_lane", "plain_coins_weave", "park_pond"], "any")

# Out of each area: a short run up to the transition, and a harder one for the fast runner.
segment("from_city", "FromCity", ["plain_coins_centre", "cross_coins", "transition_coins"], "any")
segment("from_city_fast", "FromCity", ["city_barricade_centre", "city_speed_lane", "transition_open"], "hard")
segment("from_city2", "FromCity2", ["plain_coins_weave", "cross_quiet", "transition_coins"], "any")
segment("from_city2_fast", "FromCity2", ["city2_ramp_blue", "city2_tunnel", "transition_open"], "hard")
segment("from_park", "FromPark", ["plain_coins_hill", "cross_coins", "transition_coins"], "any")
segment("from_park_fast", "FromPark", ["park_log_left", "park_birds", "transition_open"], "hard")
segment("from_park2", "FromPark2", ["plain_coins_centre", "cross_quiet", "transition_coins"], "any")
segment("from_park2_fast", "FromPark2", ["park2_birds_shuttle", "park_pond", "transition_open"], "hard")

# The first-run tutorial, ending in a transition so that the run then moves into an area.
segment("tutorial", "Tutorial", ["tutorial_%d" % i for i in range(1, 7)] + ["transition_coins"], "any")


def dump(obj):
    return json.dumps(obj, separators=(",", ":"), ensure_ascii=False)


def main():
    names = [t["Name"] for t in TILES]
    assert len(names) == len(set(names)), "duplicate tile names"
    used = {n for s in SEGMENTS for n in s["Tiles"]}
    unused = [n for n in names if n not in used]
    assert not unused, "tiles no segment uses: %s" % unused

    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "JSON", "LevelData")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "ServerData_segments.json"), "w", encoding="utf-8") as f:
        f.write(dump({"Version": 1, "Level": "default", "Segments": SEGMENTS}))
    with open(os.path.join(root, "ServerData_tiles.json"), "w", encoding="utf-8") as f:
        f.write(dump({"Version": 1, "Tiles": TILES}))
    print("%d tiles, %d segments" % (len(TILES), len(SEGMENTS)))


if __name__ == "__main__":
    main()
