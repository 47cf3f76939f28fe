"""Walls: the classic block, and the sixteen joined frames of each set.

The set's art number K is 5 - hit points. Damage shows by shape as well as by
colour: art 01 is whole, 02 has a crack, 03 cracks and a chipped corner, 04 is
broken all over with its corners gone. Frames follow the tile rule's order of
neighbours, so joined walls draw as one mass with no rim between them.
In the 2.5D sets a wall shows its front: normal walls a low one, raised walls
a tall one over a dark gap, sunk walls lie below the floor with their inner
sides showing.
"""
import numpy as np

import block as B
import palette
import pixel
import raster as R
from registry import paints

# Neighbours (up, right, down, left) of each of the sixteen tile frames.
FRAME_JOINS = [
    (0, 0, 0, 0), (1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1),
    (1, 1, 0, 0), (0, 1, 1, 0), (0, 0, 1, 1), (1, 0, 0, 1),
    (1, 0, 1, 0), (0, 1, 0, 1),
    (1, 1, 1, 0), (0, 1, 1, 1), (1, 0, 1, 1), (1, 1, 0, 1),
    (1, 1, 1, 1),
]

FAMILY_OF_ART = {1: "wall4", 2: "wall3", 3: "wall2", 4: "wall1"}
BASE_OF_ART = {1: 2.9, 2: 2.35, 3: 1.85, 4: 1.35}
CRACKS_OF_ART = {1: 0, 2: 2, 3: 4, 4: 7}
CHIPS_OF_ART = {1: 0, 2: 0, 3: 2, 4: 4}

# Heights: the front's share of the cell, and how the top is lit.
HEIGHTS = {
    "flat":   dict(front=0.0, base=0.0),
    "normal": dict(front=0.18, base=0.0),
    "high":   dict(front=0.34, base=0.45),
    "low":    dict(front=0.0, base=-0.85),
}


def crack_paths(S, K, frame, joins):
    """Jagged lines that start on a free edge (or anywhere, when all four
    sides are joined) and run inward."""
    rs = R.rng("crack", K, frame)
    free = [i for i in range(4) if not joins[i]] or [0, 1, 2, 3]
    paths = []
    for n in range(CRACKS_OF_ART[K]):
        side = free[n % len(free)] if n < len(free) else free[rs.randint(len(free))]
        t = rs.uniform(0.25, 0.75) * S
        start = [(t, 0), (S, t), (t, S), (0, t)][side]
        heading = [90, 180, 270, 0][side] + rs.uniform(-30, 30)
        pts = [start]
        length = rs.uniform(0.3, 0.55) * S * (1.0 if K < 4 else 1.25)
        x, y = start
        walked = 0
        while walked < length:
            step = rs.uniform(0.08, 0.14) * S
            heading += rs.uniform(-40, 40)
            a = np.radians(heading)
            x, y = x + step * np.cos(a), y + step * np.sin(a)
            pts.append((x, y))
            walked += step
        paths.append(pts)
    return paths


def chips(S, K, frame, joins):
    """Corners knocked off: only where both sides of a corner are free, so a
    joined mass keeps its outline."""
    rs = R.rng("chip", K, frame)
    corners = []
    for (a, b), (cx, cy) in (((0, 3), (0, 0)), ((0, 1), (S, 0)), ((2, 1), (S, S)), ((2, 3), (0, S))):
        if not joins[a] and not joins[b]:
            corners.append((cx, cy))
    polys = []
    for i, (cx, cy) in enumerate(corners[:CHIPS_OF_ART[K]]):
        sx = 1 if cx == 0 else -1
        sy = 1 if cy == 0 else -1
        d1, d2 = rs.uniform(0.16, 0.26) * S, rs.uniform(0.16, 0.26) * S
        mid = rs.uniform(0.35, 0.6)
        polys.append([(cx, cy), (cx + sx * d1, cy), (cx + sx * d1 * mid, cy + sy * d2 * mid),
                      (cx, cy + sy * d2)])
    return polys


def wall_tile(K, height, frame, S=72):
    joins = tuple(bool(j) for j in FRAME_JOINS[frame])
    fam = FAMILY_OF_ART[K]
    h = HEIGHTS[height]
    base = BASE_OF_ART[K] + h["base"]
    layer = R.Layer(S, S)
    shape = B.paint_block(layer, fam, joins=joins, front=h["front"] * S, base=base,
                          radius=S * 0.08, texture=0.5, seed=(K, frame))
    if height == "low":
        sunk_sides(layer, shape, fam, base, joins, S)
    if height == "high":
        # The dark gap under a raised wall: it stands above the floor.
        if not joins[B.DOWN]:
            gap = R.box(S, S, shape.box[0] + S * 0.06, S - S * 0.09, shape.box[2] - S * 0.06, S)
            layer.paint(gap * (shape.front > 0), palette.tone(fam, 0.0), 0.9)
    for path in crack_paths(S, K, frame, joins):
        c = np.zeros((S, S))
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            c = np.maximum(c, R.segment(S, S, x0, y0, x1, y1, S * (0.05 if K < 4 else 0.06)))
        B.engrave(layer, shape, c, fam, depth_tone=0.15)
    for poly in chips(S, K, frame, joins):
        rim = R.polygon(S, S, poly)
        grown = R.blur(rim, max(1, S // 36))
        layer.paint(np.clip(grown - rim, 0, 1) * (layer.alpha() > 0), palette.tone(fam, 0.4), 0.9)
        layer.erase(rim)
    return layer.to_rgba8()


def sunk_sides(layer, shape, fam, base, joins, S):
    """A sunk wall's inner sides: the far side shows at the top, the left side
    lies in shade, the right side catches the light."""
    x0, y0, x1, _ = shape.box
    ys = np.arange(S)[:, None] + 0.5
    xs = np.arange(S)[None, :] + 0.5
    if not joins[B.UP]:
        band = np.clip(1 - (ys - y0) / (S * 0.2), 0, 1)
        layer.paint(shape.top * (band > 0), palette.tone(fam, np.broadcast_to(base - 0.2 + 0.6 * (1 - band), (S, S))),
                    1.0)
        layer.paint(shape.top * (band > 0), palette.tone(fam, base - 1.2), 0.55 * band[:, :1].repeat(S, 1))
    if not joins[B.LEFT]:
        band = np.clip(1 - (xs - x0) / (S * 0.1), 0, 1)
        layer.paint(shape.top * np.broadcast_to(band, (S, S)), palette.tone(fam, 0.2), 0.6)
    if not joins[B.DOWN]:
        lip = R.box(S, S, max(x0, 0), S - S * 0.07, min(x1, S), S - S * 0.035)
        layer.paint(lip * shape.top, palette.tone(fam, 3.4), 0.8)


SET_HEIGHT = {"_2D_HD": "flat", "HD": "normal", "HD_High": "high", "HD_Low": "low"}


@paints(pattern=r"spr_wall_0([1-4])(_2D_HD|HD|HD_High|HD_Low)")
def wall_set(e):
    import re
    m = re.fullmatch(r"spr_wall_0([1-4])(_2D_HD|HD|HD_High|HD_Low)", e.name)
    K, height = int(m.group(1)), SET_HEIGHT[m.group(2)]
    return [wall_tile(K, height, f % 16, e.w) for f in range(e.frames)]


@paints("spr_cubo_wall")
def classic_wall(e):
    """One light stone block; the game fades it by hit points."""
    p = pixel.block("stone", "square", base=3)
    for x, y in ((3, 4), (4, 4), (8, 7), (8, 8), (3, 9)):
        p.set(x, y, "stone", 2.2)
    return [p.to_rgba8()]


@paints("spr_wall_decoration_hole")
def floor_mark(e):
    """The scorch a broken wall leaves on its cell."""
    S = e.w
    layer = R.Layer(S, e.h)
    rs = R.rng("hole", e.name)
    pts = []
    for i in range(9):
        a = 2 * np.pi * i / 9
        r = S * rs.uniform(0.3, 0.42)
        pts.append((S / 2 + r * np.cos(a), e.h / 2 + r * np.sin(a)))
    c = R.blur(R.polygon(S, e.h, pts), max(1, S // 24))
    layer.paint(c, palette.tone("ink", 0.5), 0.55)
    layer.paint(R.blur(R.circle(S, e.h, S / 2, e.h / 2, S * 0.16), 1), palette.tone("ink", 0.0), 0.5)
    return [layer.to_rgba8()]
