"""The special levels' formation: its nine positions, the loose blocks it
gathers, and the cutscenes' glows and vortex."""
import re

import numpy as np

import block as B
import palette
import raster as R
from registry import paints

# Which sides of a position join the rest of the 3x3 formation.
POSITION_JOINS = {"A": (0, 1, 1, 0), "B": (0, 1, 1, 1), "C": (0, 0, 1, 1), "D": (1, 1, 1, 0),
                  "E": (1, 1, 1, 1), "F": (1, 0, 1, 1), "G": (1, 1, 0, 0), "H": (1, 1, 0, 1),
                  "I": (1, 0, 0, 1)}


@paints(pattern=r"spr_special_level_cubo(_HD|_25HD)?_position([A-I])")
def position(e):
    m = re.fullmatch(r"spr_special_level_cubo(_HD|_25HD)?_position([A-I])", e.name)
    joins = tuple(bool(j) for j in POSITION_JOINS[m.group(2)])
    out = []
    for f in range(e.frames):
        layer = R.Layer(e.w, e.h)
        shape = B.paint_block(layer, "magenta", joins=joins, front=e.h * 0.18 if m.group(1) == "_25HD" else 0,
                              base=2.0 + 0.15 * (f % 4), radius=e.w * 0.12)
        cx, cy = shape.centre
        B.emboss(layer, shape, R.circle(e.w, e.h, cx, cy, e.w * 0.08), "magenta", 4)
        out.append(layer.to_rgba8())
    return out


@paints(pattern=r"spr_special_level_cubo(_HD|_25HD)?_attacher")
def attacher(e):
    layer = R.Layer(e.w, e.h)
    shape = B.paint_block(layer, "magenta", front=e.h * 0.18 if "25HD" in e.name else 0, base=1.6, chamfer=e.w * 0.18)
    cx, cy = shape.centre
    B.emboss(layer, shape, R.sdf_cover(e.w, e.h, R.sd_ring(cx, cy, e.w * 0.18, e.w * 0.06)), "magenta", 4)
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"(spr_)?cutscene_.*|spr_final_CUBO")
def cutscene_piece(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    if "cubo" in e.name.lower() and "particle" not in e.name:
        B.paint_block(layer, "blue", base=2.2)
    elif "shafts" in e.name:
        xs = (np.arange(W)[None, :] + 0.5) / W
        layer.paint(np.broadcast_to(1 - xs, (H, W)), palette.tone("white", 4), 0.8)
    elif "vortex" in e.name and "particle" not in e.name:
        ang = np.arctan2(np.arange(H)[:, None] - H / 2, np.arange(W)[None, :] - W / 2)
        r = np.hypot(np.arange(H)[:, None] - H / 2, np.arange(W)[None, :] - W / 2) / (min(W, H) / 2)
        arms = 0.5 + 0.5 * np.cos(3 * ang + 6 * r)
        layer.paint(np.clip(1 - r, 0, 1) * arms, palette.tone("shadow" in e.name and "ink" or "magenta", 3.4), 0.9)
    else:
        fam = "ink" if "shadow" in e.name else "gold" if "final" in e.name else "ice"
        layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.42), max(1, min(W, H) // 8)),
                    palette.tone(fam, 3.6), 0.9)
    return [layer.to_rgba8()] * e.frames
