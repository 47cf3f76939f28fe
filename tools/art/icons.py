"""Icon shapes drawn at any size: the key, the star, the stopwatch, the
check mark, the cross, arrows. Each returns a coverage map; lit() turns one
into a shaded, raised emblem under the one light."""
import numpy as np

import palette
import raster as R


def key(W, H):
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    bow = R.sdf_cover(W, H, R.sd_ring(cx - 16 * k, cy, 11 * k, 8 * k))
    shaft = R.box(W, H, cx - 6 * k, cy - 4.5 * k, cx + 28 * k, cy + 4.5 * k, 2 * k)
    t1 = R.box(W, H, cx + 12 * k, cy, cx + 19 * k, cy + 14 * k, 1.5 * k)
    t2 = R.box(W, H, cx + 22 * k, cy, cx + 28 * k, cy + 10 * k, 1.5 * k)
    return np.maximum.reduce([bow, shaft, t1, t2])


def door_key(W, H):
    """The door's key: a square bow and a single bit, standing upright, so it
    is never taken for the level's round-bowed key lying on its side."""
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    bow = np.clip(R.box(W, H, cx - 30 * k, cy - 13 * k, cx - 4 * k, cy + 13 * k, 3 * k)
                  - R.box(W, H, cx - 23 * k, cy - 6 * k, cx - 11 * k, cy + 6 * k, 1 * k), 0, 1)
    shaft = R.box(W, H, cx - 6 * k, cy - 5 * k, cx + 30 * k, cy + 5 * k, 2 * k)
    bit = R.box(W, H, cx + 16 * k, cy, cx + 30 * k, cy + 17 * k, 1.5 * k)
    lying = np.maximum.reduce([bow, shaft, bit])
    return lying.T if W == H else lying


def keyhole(W, H):
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    return np.maximum(R.circle(W, H, cx, cy - 7 * k, 9 * k),
                      R.polygon(W, H, [(cx - 4 * k, cy - 4 * k), (cx + 4 * k, cy - 4 * k),
                                       (cx + 8 * k, cy + 18 * k), (cx - 8 * k, cy + 18 * k)]))


def star(W, H, fill=0.92):
    r = min(W, H) / 2 * fill
    return R.polygon(W, H, R.star_points(W / 2, H / 2 + r * 0.06, r, r * 0.45))


def stopwatch(W, H):
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2 + 4 * k
    rim = R.sdf_cover(W, H, R.sd_ring(cx, cy, 24 * k, 8 * k))
    crown = R.box(W, H, cx - 5 * k, cy - 38 * k, cx + 5 * k, cy - 26 * k, 1.5 * k)
    button = R.box(W, H, cx - 10 * k, cy - 40 * k, cx + 10 * k, cy - 34 * k, 2 * k)
    hand = R.segment(W, H, cx, cy, cx + 10 * k, cy - 12 * k, 5 * k)
    hub = R.circle(W, H, cx, cy, 4.5 * k)
    return np.maximum.reduce([rim, crown, button, hand, hub])


def _turned(cx, cy, pts, turn):
    """Points turned about (cx, cy) by `turn` degrees, counter-clockwise on
    screen as the game turns sprites (y runs down)."""
    a = np.radians(turn)
    c, s = np.cos(a), np.sin(a)
    return [(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c) for x, y in pts]


def _strokes(W, H, strokes, width, turn):
    out = np.zeros((H, W))
    for (x0, y0), (x1, y1) in (_turned(W / 2, H / 2, st, turn) for st in strokes):
        out = np.maximum(out, R.segment(W, H, x0, y0, x1, y1, width))
    return out


def check(W, H, turn=0.0):
    """A tick; `turn` draws it turned, for a sprite the game shows turned back."""
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    return _strokes(W, H, [((cx - 22 * k, cy + 2 * k), (cx - 7 * k, cy + 18 * k)),
                           ((cx - 7 * k, cy + 18 * k), (cx + 24 * k, cy - 20 * k))], 11 * k, turn)


def cross(W, H, turn=0.0):
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    d = 19 * k
    return _strokes(W, H, [((cx - d, cy - d), (cx + d, cy + d)), ((cx + d, cy - d), (cx - d, cy + d))],
                    11 * k, turn)


def arrow(W, H, heading=0.0, length=0.8, width=0.5):
    """An arrow head with a short tail; heading in degrees, 0 right, 90 up."""
    k = min(W, H) / 2.0
    cx, cy = W / 2, H / 2
    a = np.radians(heading)
    ux, uy = np.cos(a), -np.sin(a)
    vx, vy = -uy, ux
    tip = (cx + ux * k * length, cy + uy * k * length)
    back = (cx - ux * k * length * 0.1, cy - uy * k * length * 0.1)
    pts = [tip, (back[0] + vx * k * width, back[1] + vy * k * width),
           (back[0] - vx * k * width, back[1] - vy * k * width)]
    head = R.polygon(W, H, pts)
    tail = R.segment(W, H, back[0], back[1], cx - ux * k * length * 0.75, cy - uy * k * length * 0.75,
                     k * width * 0.7)
    return np.maximum(head, tail)


def chevron(W, H, heading=0.0, size=0.6, thick=0.22, offset=0.0):
    k = min(W, H) / 2.0
    cx, cy = W / 2, H / 2
    a = np.radians(heading)
    ux, uy = np.cos(a), -np.sin(a)
    vx, vy = -uy, ux
    ox, oy = cx + ux * k * offset, cy + uy * k * offset
    tip = (ox + ux * k * size * 0.5, oy + uy * k * size * 0.5)
    l = (ox - ux * k * size * 0.5 + vx * k * size, oy - uy * k * size * 0.5 + vy * k * size)
    r = (ox - ux * k * size * 0.5 - vx * k * size, oy - uy * k * size * 0.5 - vy * k * size)
    w = k * thick
    return np.maximum(R.segment(W, H, *tip, *l, w), R.segment(W, H, *tip, *r, w))


def lit(layer, cover, family, base=2.4, relief=None, glow=0.0):
    """Paints a coverage map as a raised, lit emblem."""
    W, H = layer.w, layer.h
    relief = max(1.0, min(W, H) * 0.06) if relief is None else relief
    height = R.blur(cover, max(1, int(relief / 2))) * relief
    t = R.shade_to_tone(base, R.lambert(height, 1.0), 1.4)
    if glow > 0:
        layer.paint(R.blur(cover, max(1, int(min(W, H) * 0.06))), palette.tone(family, 3.5), glow)
    layer.paint(cover, palette.tone(family, t))


def shadow_of(layer, cover, alpha=1.0):
    """The grey, unearned form of an icon."""
    layer.paint(cover, palette.tone("stone", 1.0), alpha)
    inner = np.clip(cover - np.roll(np.roll(cover, 3, 0), 3, 1), 0, 1)
    layer.paint(inner * cover, palette.tone("stone", 1.6), alpha)
