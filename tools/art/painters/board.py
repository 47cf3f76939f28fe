"""The stage-complete board and the stars: its backdrop and panel, the three
achievement icons (key, stopwatch, clean block) with their unearned grey
forms, and the stars."""
import re

import numpy as np

import block as B
import icons
import palette
import raster as R
from registry import paints
from painters.ui import panel


@paints("spr_score_background")
def backdrop(e):
    """A deep night gradient under a faint cell grid, darker at the rim."""
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    ys = (np.arange(H)[:, None] + 0.5) / H
    xs = (np.arange(W)[None, :] + 0.5) / W
    vign = np.hypot(xs - 0.5, (ys - 0.5) * H / W) * 2
    t = 2.4 - 1.4 * ys - 1.6 * np.clip(vign - 0.3, 0, 1)
    # Whole tone steps in sixteenths keep the big file small.
    t = np.round(t * 16) / 16
    layer.paint(np.ones((H, W)), palette.tone("ink", t))
    cell = 72
    grid = ((np.arange(W)[None, :] % cell < 2) | (np.arange(H)[:, None] % cell < 2)).astype(np.float64)
    layer.paint(grid, palette.tone("teal", 1.0), 0.18)
    layer.multiply_alpha(e.alpha)
    return [layer.to_rgba8()] * e.frames


@paints("spr_score_board_panel")
def board_panel(e):
    W, H = e.w, e.h
    layer = panel(W, H, rim=H * 0.02, radius=H * 0.09, fill_alpha=0.55)
    band = R.box(W, H, W * 0.04, H * 0.05, W * 0.96, H * 0.2, H * 0.05)
    layer.paint(band, palette.tone("teal", 1.3), 0.5)
    return [layer.to_rgba8()] * e.frames


def _clean_block(W, H):
    k = min(W, H) / 72.0
    cube = R.box(W, H, W / 2 - 20 * k, H / 2 - 14 * k, W / 2 + 16 * k, H / 2 + 22 * k, 6 * k)
    spark = R.polygon(W, H, R.star_points(W / 2 + 20 * k, H / 2 - 20 * k, 14 * k, 4 * k, 4, -90))
    return cube, spark


def achievement(e, what, shadow):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    fam = {"key": "gold", "watch": "ice", "clean_block": "green", "clean_spark": "green"}[what]
    if what == "key":
        c = icons.key(W, H)
    elif what == "watch":
        c = icons.stopwatch(W, H)
    elif what == "clean_spark":
        c = R.polygon(W, H, R.star_points(W / 2, H / 2, min(W, H) * 0.48, min(W, H) * 0.14, 4, -90))
    else:
        cube, spark = _clean_block(W, H)
        if shadow:
            icons.shadow_of(layer, np.maximum(cube, spark))
            return layer.to_rgba8()
        shape = B.BlockShape(W, cube, None, np.zeros((H, W)), None, None)
        icons.lit(layer, cube, "green", 2.2)
        icons.lit(layer, spark, "white", 3.4, glow=0.5)
        return layer.to_rgba8()
    if shadow:
        icons.shadow_of(layer, c)
    else:
        icons.lit(layer, c, fam, 2.6, glow=0.3)
    return layer.to_rgba8()


@paints(pattern=r"spr_(vs|ps)_achievement_(key|watch|clean_block|clean_spark)(_shadow)?")
def achievement_icon(e):
    m = re.fullmatch(r"spr_(vs|ps)_achievement_(key|watch|clean_block|clean_spark)(_shadow)?", e.name)
    return [achievement(e, m.group(2), bool(m.group(3)))] * e.frames


@paints(pattern=r"spr_score_board_star(_HD|_shadow_HD)?|spr_lvl_stars")
def board_star(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    c = icons.star(W, H, 0.92)
    if "shadow" in e.name:
        icons.shadow_of(layer, c)
    else:
        layer.paint(np.roll(np.roll(R.blur(c, max(1, W // 40)), max(1, W // 40), 0), max(1, W // 40), 1),
                    palette.tone("ink", 0), 0.5)
        icons.lit(layer, c, "gold", 2.8, glow=0.25 if W > 20 else 0)
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_hub_achievement_([ABCS])")
def records_icon(e):
    """The records panel's four marks, frame 0 not earned, frame 1 earned."""
    what = {"A": "key", "B": "watch", "C": "clean_block", "S": "key"}[e.name[-1]]
    out = []
    for f in range(e.frames):
        if e.name.endswith("S"):
            layer = R.Layer(e.w, e.h)
            c = icons.star(e.w, e.h)
            (icons.shadow_of(layer, c) if f == 0 else icons.lit(layer, c, "magenta", 2.8))
            out.append(layer.to_rgba8())
        else:
            out.append(achievement(e, what, f == 0))
    return out
