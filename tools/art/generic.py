"""Art for a manifest entry that has no painter of its own yet.

It keeps the entry's shape and colour (as the game's placeholder does) but
lit like everything else: a bevelled tile, a shaded disc or a bevelled rim,
in the palette family nearest the entry's colour.
"""
import zlib

import numpy as np

import block as B
import palette
import raster as R


def name_colour(name):
    """The steady colour the game gives a name without one (engine/assets/assets.cpp)."""
    h = 2166136261
    for c in name.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    hue = (h % 360) / 60.0
    x = 1 - abs(hue % 2.0 - 1)
    r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][min(int(hue), 5)]
    return tuple(70 + v * 150 for v in (r, g, b))


def paint(e):
    rgb = np.array(e.colour if e.colour else name_colour(e.name), dtype=np.float64) / 255.0
    fam = palette.nearest_family(rgb)
    W, H = e.w, e.h
    frames = []
    for f in range(e.frames):
        layer = R.Layer(W, H)
        if e.shape == "none":
            frames.append(layer.to_rgba8())
            continue
        if e.shape == "ellipse":
            sdf = R.sdf_field(W, H, R.sd_ellipse(W / 2, H / 2, W / 2 - 0.5, H / 2 - 0.5))
            cover = R.sdf_cover(W, H, R.sd_ellipse(W / 2, H / 2, W / 2 - 0.5, H / 2 - 0.5))
            height = R.bevel_height(sdf, min(W, H) * 0.4)
        else:
            r = min(W, H) * 0.12
            sdf = R.sdf_field(W, H, R.sd_box(W / 2, H / 2, W / 2, H / 2, r))
            cover = R.sdf_cover(W, H, R.sd_box(W / 2, H / 2, W / 2, H / 2, r))
            if e.shape == "frame":
                rim = max(1.0, min(W, H) / 10)
                inner = R.sdf_cover(W, H, R.sd_box(W / 2, H / 2, W / 2 - rim, H / 2 - rim, max(0, r - rim)))
                cover = np.clip(cover - inner, 0, 1)
                sdf = np.maximum(sdf, -(sdf + rim))
            height = R.bevel_height(sdf, max(1.0, min(W, H) * 0.1))
        t = R.shade_to_tone(2.0, R.lambert(height))
        if e.frames > 1:
            t = t + 0.5 * np.sin(2 * np.pi * f / e.frames)
        layer.paint(cover, palette.tone(fam, t))
        layer.multiply_alpha(e.alpha)
        frames.append(layer.to_rgba8())
    return frames
