"""Mechanisms: the transporter pad, the sliding blocks and the steerable
wall, and the switches, arrows, portal and mirror to come. Every directed
piece carries an arrow head, so its direction reads at a glance."""
import re

import numpy as np

import block as B
import icons
import palette
import pixel
import raster as R
from registry import paints


def transporter12(frame, frames):
    p = pixel.Pixels(12, 12)
    for i in range(1, 11):
        for j in (1, 10):
            p.set(i, j, "cyan", 2.6 if j == 1 else 1.4)
            p.set(j, i, "cyan", 2.6 if j == 1 else 1.4)
    # A light runs round the rim.
    ring = [(i, 1) for i in range(1, 11)] + [(10, i) for i in range(2, 11)] + \
           [(i, 10) for i in range(9, 0, -1)] + [(1, i) for i in range(9, 1, -1)]
    n = len(ring)
    for k in range(3):
        x, y = ring[(frame * n // frames + k) % n]
        p.set(x, y, "cyan", 4)
        x, y = ring[(frame * n // frames + k + n // 2) % n]
        p.set(x, y, "cyan", 4)
    for x in range(4, 8):
        for y in range(4, 8):
            p.set(x, y, "cyan", 2.0 if (x + y) % 2 else 2.8)
    return p.to_rgba8()


def transporter_hd(W, H, frame, frames, depth25):
    layer = R.Layer(W, H)
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    phase = frame / frames
    base = R.box(W, H, 5 * k, 5 * k, W - 5 * k, H - 5 * k, 9 * k)
    layer.paint(base, palette.tone("cyan", 0.5), 0.85)
    rim = R.sdf_cover(W, H, lambda X, Y: np.abs(R.sd_box(cx, cy, 30 * k, 30 * k, 9 * k)(X, Y)) - 2.5 * k)
    layer.paint(rim, palette.tone("cyan", 2.2))
    # Lights running round the rim.
    ang = np.degrees(np.arctan2(np.arange(H)[:, None] + 0.5 - cy, np.arange(W)[None, :] + 0.5 - cx))
    for off in (0.0, 0.5):
        d = ((ang / 360.0 - phase - off) % 1.0)
        layer.add(rim * np.clip(1 - d / 0.18, 0, 1), palette.tone("cyan", 4), 1.0)
    # The rest cell in the middle: the cube stops here.
    pad = R.box(W, H, cx - 14 * k, cy - 14 * k, cx + 14 * k, cy + 14 * k, 4 * k)
    layer.paint(pad, palette.tone("cyan", 1.8 + 0.8 * np.sin(2 * np.pi * phase) ** 2))
    layer.paint(R.sdf_cover(W, H, R.sd_ring(cx, cy, 7 * k, 3 * k)), palette.tone("cyan", 4))
    if depth25:
        layer.paint(R.box(W, H, 6 * k, H - 9 * k, W - 6 * k, H - 5 * k, 2 * k), palette.tone("cyan", 0.2))
    return layer.to_rgba8()


paints("spr_cubo_transporter_01")(lambda e: [transporter12(f, e.frames) for f in range(e.frames)])
paints("spr_cubo_transporter_01_2D_HD")(lambda e: [transporter_hd(e.w, e.h, f, e.frames, False)
                                                    for f in range(e.frames)])
paints("spr_cubo_transporter_01_25D_HD")(lambda e: [transporter_hd(e.w, e.h, f, e.frames, True)
                                                     for f in range(e.frames)])


def sliding_block(W, H, family, mark, depth25=False):
    """A sliding block: a lit block with rails along its sides; the steerable
    wall has a ring with four arrows on its face."""
    S = max(W, H)
    layer = R.Layer(S, S)
    shape = B.paint_block(layer, family, front=S * 0.16 if depth25 else 0, base=2.1,
                          radius=S * 0.1, bevel=S * 0.09)
    cx, cy = shape.centre
    if mark == "rails":
        c = np.zeros((S, S))
        for d in (-1, 1):
            c = np.maximum(c, R.box(S, S, cx - S * 0.28, cy + d * S * 0.15 - S * 0.035,
                                    cx + S * 0.28, cy + d * S * 0.15 + S * 0.035))
        B.engrave(layer, shape, c, family, 0.6)
    else:
        B.emboss(layer, shape, R.sdf_cover(S, S, R.sd_ring(cx, cy, S * 0.18, S * 0.06)), family, 3.9)
    # An arrow head on each side: it moves any of four ways.
    for heading in (0, 90, 180, 270):
        a = np.radians(heading)
        ax, ay = cx + np.cos(a) * S * 0.33, cy - np.sin(a) * S * 0.33
        tri = icons.arrow(S, S, heading, 0.18, 0.12)
        tri = np.roll(np.roll(tri, int(round(ay - S / 2)), 0), int(round(ax - S / 2)), 1)
        B.emboss(layer, shape, tri, family, 3.9)
    return layer.to_rgba8()[:H, :W]


def sliding12(size, family, mark):
    p = pixel.block(family, "round", base=2, size=size)
    m = size // 2
    if mark == "rails":
        for x in range(3, size - 3):
            p.set(x, m - 2, family, 0.8)
            p.set(x, m + 1, family, 0.8)
    else:
        r = size // 4
        for a in range(0, 360, 15):
            x = int(round(m - 0.5 + r * np.cos(np.radians(a))))
            y = int(round(m - 0.5 + r * np.sin(np.radians(a))))
            p.set(x, y, family, 4)
    # A bright pip in the middle of each side: it moves any of four ways.
    for x, y in ((m - 1, 1), (m, 1), (m - 1, size - 2), (m, size - 2), (1, m - 1), (1, m),
                 (size - 2, m - 1), (size - 2, m)):
        p.set(x, y, family, 4)
    return p.to_rgba8()


for _name, _fam, _mark in (("spr_movable_wall_small", "purple", "rails"),
                           ("spr_movable_wall", "purple", "rails"),
                           ("spr_movable_wallC", "teal", "steer"),
                           ("spr_controlable_wall", "teal", "steer")):
    paints(_name)(lambda e, f=_fam, m=_mark: [sliding12(e.w, f, m)] * e.frames)
    for _suffix, _d in (("_HD", False), ("_2D_HD", False), ("_25D_HD", True)):
        paints(_name + _suffix)(lambda e, f=_fam, m=_mark, d=_d: [sliding_block(e.w, e.h, f, m, d)] * e.frames)


# ---- names that will come

# What each wall switch shows beside its arrow, so the kinds differ in shape
# as well as colour: the purple switch that shows hidden transporters wears
# the transporter's ring, the green one that turns the speed arrows round
# wears their chevrons, and a sliding block's side switch a bare arrow.
SWITCH_EMBLEMS = {"purple": "ring", "green": "chevrons", "block": "arrow"}


def switch_hd(W, H, family, facing, depth25=False, emblem="arrow"):
    """A wall switch: a plate on one side of its cell with an arrow that
    points where it sends things. facing: 0 left, 1 up, 2 right, 3 down."""
    layer = R.Layer(W, H)
    heading = [180, 90, 0, 270][facing]
    a = np.radians(heading)
    ux, uy = np.cos(a), -np.sin(a)
    k = min(W, H) / 72.0
    # The plate sits against the side opposite its arrow.
    px0 = W / 2 - ux * 26 * k
    py0 = H / 2 - uy * 26 * k
    across = abs(ux) > 0.5
    hw = 6 * k if across else 24 * k
    hh = 24 * k if across else 6 * k
    plate = R.sdf_cover(W, H, R.sd_box(px0, py0, hw, hh, 3 * k))
    icons.lit(layer, plate, family, 2.0)
    if emblem == "chevrons":
        mark = np.maximum(icons.chevron(W, H, heading, 0.34, 0.16, offset=0.1),
                          icons.chevron(W, H, heading, 0.34, 0.16, offset=0.55))
    else:
        mark = icons.arrow(W, H, heading, 0.5, 0.34)
        if emblem == "ring":
            ring = R.sdf_cover(W, H, R.sd_ring(W / 2 + ux * 6 * k, H / 2 + uy * 6 * k, 17 * k, 3.5 * k))
            mark = np.maximum(mark, ring)
    icons.lit(layer, mark, family, 3.2)
    if depth25:
        layer.paint(R.box(W, H, 10 * k, H - 8 * k, W - 10 * k, H - 5 * k, 1.5 * k), palette.tone(family, 0.5), 0.6)
    return layer.to_rgba8()


@paints(pattern=r"spr_(purple|green)_switch_(2D|25D)_HD")
def colour_switch(e):
    m = re.fullmatch(r"spr_(purple|green)_switch_(2D|25D)_HD", e.name)
    fam = m.group(1)
    return [switch_hd(e.w, e.h, fam, f % 4, m.group(2) == "25D", SWITCH_EMBLEMS[fam]) for f in range(e.frames)]


@paints(pattern=r"spr_movable_wall(_small)?_switch(_2D_HD|_25D_HD)?")
def block_switch(e):
    return [switch_hd(e.w, e.h, "purple", f % 4, "25D" in e.name, SWITCH_EMBLEMS["block"]) if e.w > 12 else
            _switch12("purple") for f in range(e.frames)]


def _switch12(family):
    p = pixel.Pixels(12, 12)
    for y in range(2, 10):
        p.set(0, y, family, 1.5)
        p.set(1, y, family, 2.5)
    for i, y in enumerate(range(3, 9)):
        for x in range(3, 3 + min(i, 5 - i) + 1):
            p.set(x + 2, y, family, 3.8)
    return p.to_rgba8()


paints("spr_switch")(lambda e: [_switch12("green")] * e.frames)


def speed_arrow(W, H, frame, frames, family):
    """A speed arrow pointing down (the game turns it); chevrons run down it."""
    layer = R.Layer(W, H)
    k = min(W, H) / 72.0
    layer.paint(R.box(W, H, 4 * k, 4 * k, W - 4 * k, H - 4 * k, 8 * k), palette.tone(family, 0.6), 0.8)
    for i in range(3):
        off = ((i / 3 + frame / frames) % 1.0) * 1.2 - 0.6
        c = icons.chevron(W, H, 270, 0.36, 0.2, offset=-off)
        layer.paint(c, palette.tone(family, 2.4 + 1.6 * (1 - abs(off) / 0.6)))
    return layer.to_rgba8()


ARROW_FAMILIES = {"": "gold", "v1": "gold", "v3": "cyan", "v4": "green", "v5": "fire", "v6": "magenta", "v7": "ice"}


@paints(pattern=r"spr_moving_arrow(_HD(v[1-7]))?")
def moving_arrow(e):
    m = re.fullmatch(r"spr_moving_arrow(_HD(v[1-7]))?", e.name)
    fam = ARROW_FAMILIES.get(m.group(2) or "", "gold")
    return [speed_arrow(e.w, e.h, f, e.frames, fam) for f in range(e.frames)]


@paints(pattern=r"spr_portal(_2D_HD|_25D_HD)?|spr_portal_pulse")
def portal(e):
    out = []
    W, H = e.w, e.h
    for f in range(e.frames):
        layer = R.Layer(W, H)
        r = min(W, H) / 2
        phase = f / e.frames
        for i in range(3):
            rr = r * (0.9 - 0.28 * ((i / 3 + phase) % 1.0))
            c = R.sdf_cover(W, H, R.sd_ring(W / 2, H / 2, rr, max(1.0, r * 0.12)))
            layer.paint(c, palette.tone("magenta", 2.5 + i * 0.6))
        layer.paint(R.circle(W, H, W / 2, H / 2, r * 0.22), palette.tone("magenta", 4))
        out.append(layer.to_rgba8())
    return out


@paints("spr_mirror_sizeA")
def mirror(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    d = R.polygon(W, H, [(W / 2, 0), (W, H / 2), (W / 2, H), (0, H / 2)])
    icons.lit(layer, d, "ice", 2.6)
    layer.paint(R.segment(W, H, W * 0.3, H * 0.5, W * 0.5, H * 0.3, max(1.0, W * 0.06)), palette.tone("white", 4), 0.9)
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_platform_(lr|td)|spr_door|spr_door_key|spr_wall_invisible")
def small_pieces(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    fam = {"spr_door": "wall2", "spr_door_key": "gold"}.get(e.name, "teal")
    if e.name == "spr_door_key":
        # In the door's own wood, not the level key's gold.
        icons.lit(layer, icons.door_key(W, H), "wall2", 3.0)
    elif e.name == "spr_door":
        # Planks and a keyhole, so a door never reads as a worn wall.
        shape = B.paint_block(layer, "wall2", base=2.4)
        for x in (W / 3, 2 * W / 3):
            layer.paint(R.box(W, H, x - 0.5, 1, x + 0.5, H - 1) * shape.top, palette.tone("wall2", 0.8), 0.7)
        layer.paint(icons.keyhole(W, H), palette.tone("ink", 0.3))
    else:
        heading = (0, 180) if e.name.endswith("lr") else (90, 270)
        layer.paint(R.box(W, H, 0, H * 0.3, W, H * 0.7, 1) if heading[0] == 0 else
                    R.box(W, H, W * 0.3, 0, W * 0.7, H, 1), palette.tone(fam, 2.0), 0.8)
        for h in heading:
            layer.paint(icons.arrow(W, H, h, 0.8, 0.35), palette.tone(fam, 3.8))
    return [layer.to_rgba8()] * e.frames
