"""The goal: a green landing pad whose inner square beats inward, drawn about
its centre because the goal turns. The special levels' goal is gold, with the
formation's nine studs on it; its second frame is its glow."""
import numpy as np

import palette
import pixel
import raster as R
from registry import paints


def classic_goal(frame, frames):
    p = pixel.Pixels(12, 12)
    for i in range(12):
        for j in (0, 11):
            p.set(i, j, "green", 3 if j == 0 else 1.6)
            p.set(j, i, "green", 3 if j == 0 else 1.6)
    for cx, cy in ((0, 0), (11, 0), (0, 11), (11, 11)):
        p.set(cx, cy, "green", 4)
    # The inner square beats inward: big, middle, small, dot.
    r = [4, 3, 2, 1][frame % 4]
    for i in range(6 - r, 6 + r):
        for j in (6 - r, 5 + r):
            p.set(i, j, "green", 3.6)
            p.set(j, i, "green", 3.6)
    p.set(5, 5, "green", 4); p.set(6, 6, "green", 4); p.set(5, 6, "green", 4); p.set(6, 5, "green", 4)
    return p.to_rgba8()


def goal_hd(W, H, frame, frames, shadow=False):
    layer = R.Layer(W, H)
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    phase = (frame % frames) / frames
    fam = "green"
    if shadow:
        # A soft halo of the pad, drawn large and faint behind it.
        c = R.sdf_cover(W, H, lambda X, Y: np.abs(R.sd_box(cx, cy, 26 * k, 26 * k, 8 * k)(X, Y)) - 6 * k)
        layer.paint(R.blur(c, int(4 * k)), palette.tone(fam, 2.2 + 0.6 * np.cos(2 * np.pi * phase)), 0.9)
        return layer.to_rgba8()
    outer = R.sdf_cover(W, H, lambda X, Y: np.abs(R.sd_box(cx, cy, 30 * k, 30 * k, 9 * k)(X, Y)) - 3.2 * k)
    height = R.blur(outer, int(2 * k)) * 3 * k
    layer.paint(R.blur(outer, int(3 * k)), palette.tone(fam, 3.2), 0.35)
    layer.paint(outer, palette.tone(fam, R.shade_to_tone(2.6, R.lambert(height))))
    # Corner ticks pointing in.
    for sx in (-1, 1):
        for sy in (-1, 1):
            pts = [(cx + sx * 20 * k, cy + sy * 20 * k), (cx + sx * 12 * k, cy + sy * 20 * k),
                   (cx + sx * 20 * k, cy + sy * 12 * k)]
            layer.paint(R.polygon(W, H, pts), palette.tone(fam, 3.8))
    # The beating square, from large to small over the frames.
    s = (16 - 11 * phase) * k
    inner = R.sdf_cover(W, H, lambda X, Y: np.abs(R.sd_box(cx, cy, s, s, 2 * k)(X, Y)) - 1.8 * k)
    layer.add(R.blur(inner, int(2 * k)), palette.tone(fam, 3.5), 0.5)
    layer.paint(inner, palette.tone(fam, 4), 0.9 - 0.4 * phase)
    layer.paint(R.circle(W, H, cx, cy, 3.5 * k), palette.tone("white", 4))
    return layer.to_rgba8()


@paints("spr_cubo_goal")
def goal12(e):
    return [classic_goal(f, e.frames) for f in range(e.frames)]


@paints("spr_cubo_goal_HD")
def goal72(e):
    return [goal_hd(e.w, e.h, f, e.frames) for f in range(e.frames)]


@paints("spr_cubo_goal_shadow_HD")
def goal_shadow(e):
    return [goal_hd(e.w, e.h, f, e.frames, shadow=True) for f in range(e.frames)]


def special_goal(W, H, frame, depth25=False):
    layer = R.Layer(W, H)
    k = min(W, H) / 72.0
    cx, cy = W / 2, H / 2
    if frame % 2 == 1:
        glow = R.blur(R.box(W, H, cx - 30 * k, cy - 30 * k, cx + 30 * k, cy + 30 * k, 10 * k), max(1, int(6 * k)))
        layer.paint(glow, palette.tone("gold", 3.6), 0.8)
        return layer.to_rgba8()
    rim = R.sdf_cover(W, H, lambda X, Y: np.abs(R.sd_box(cx, cy, 31 * k, 31 * k, 6 * k)(X, Y)) - 3.5 * k)
    floor = R.box(W, H, cx - 28 * k, cy - 28 * k, cx + 28 * k, cy + 28 * k, 5 * k)
    layer.paint(floor, palette.tone("gold", 0.6), 0.7)
    height = R.blur(rim, max(1, int(2 * k))) * 3 * k
    layer.paint(rim, palette.tone("gold", R.shade_to_tone(2.6, R.lambert(height))))
    for i in (-1, 0, 1):
        for j in (-1, 0, 1):
            stud = R.circle(W, H, cx + 16 * k * i, cy + 16 * k * j, 4.5 * k)
            layer.paint(stud, palette.tone("gold", 3.8 if (i + j) % 2 == 0 else 3.0))
    if depth25:
        lip = R.box(W, H, cx - 31 * k, cy + 27 * k, cx + 31 * k, cy + 33 * k, 2 * k)
        layer.paint(lip, palette.tone("gold", 1.2))
    return layer.to_rgba8()


@paints("spr_cubo_goal_special_level")
def special12(e):
    out = []
    for f in range(e.frames):
        p = pixel.Pixels(e.w, e.h)
        if f % 2 == 1:
            for x in range(12):
                for y in range(12):
                    d = max(abs(x - 5.5), abs(y - 5.5))
                    p.set(x, y, "gold", 3.6, max(0.0, 0.7 - d / 8))
        else:
            for i in range(12):
                for j in (0, 11):
                    p.set(i, j, "gold", 3 if j == 0 else 1.5)
                    p.set(j, i, "gold", 3 if j == 0 else 1.5)
            for x in (3, 5, 8):
                for y in (3, 5, 8):
                    p.set(x, y, "gold", 4)
        out.append(p.to_rgba8())
    return out


paints("spr_cubo_goal_special_level_HD")(lambda e: [special_goal(e.w, e.h, f) for f in range(e.frames)])
paints("spr_cubo_goal_special_level_25HD")(lambda e: [special_goal(e.w, e.h, f, True) for f in range(e.frames)])


def _dot(e, t, a):
    layer = R.Layer(e.w, e.h)
    layer.paint(np.ones((e.h, e.w)), palette.tone("green", t), a)
    return [layer.to_rgba8()]


paints("spr_cubo_goal_particle")(lambda e: _dot(e, 4, 1.0))
paints("spr_cubo_goal_shadow_particle")(lambda e: _dot(e, 2.2, 0.9))
