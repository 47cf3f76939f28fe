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
    """The board's card: a header plate that holds the title, the icons' row
    and, below a rule, the tray of the three slots. The sprite's origin is
    where the board puts the panel, so the pieces land where the board draws
    its title (16 drawn px below the card's top), icons (73) and slots (109)."""
    W, H = e.w, e.h
    k = H / 123.0  # image pixels to a drawn pixel
    layer = panel(W, H, rim=2.2 * k, radius=14 * k, fill_alpha=0.82, base=1.4)
    header = R.box(W, H, 10 * k, 4 * k, W - 10 * k, 30 * k, 9 * k)
    layer.paint(header, palette.tone("teal", 1.2), 0.55)
    layer.paint(R.box(W, H, 14 * k, 29 * k, W - 14 * k, 30.5 * k), palette.tone("teal", 2.6), 0.6)
    tray = R.box(W, H, 18 * k, 96 * k, W - 18 * k, 120 * k, 8 * k)
    layer.paint(tray, palette.tone("ink", 0.6), 0.55)
    layer.paint(R.box(W, H, 24 * k, 95.5 * k, W - 24 * k, 96.5 * k), palette.tone("teal", 2.0), 0.35)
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


@paints("spr_ps_achievement_watch", "spr_ps_achievement_watch_shadow",
        "spr_ps_achievement_clean_block", "spr_ps_achievement_clean_block_shadow")
def pause_target_icon(e):
    """The pause's stars of the moves and of the clean run: a stopwatch and a
    block, each an open frame round the target the pause writes in black over
    it. The frame's middle is where the number stands (its origin lies off
    the middle of the sprite by as much). Held, it shows in its colours; not
    held, the pause shows it faint, so its unearned form is a dark ink frame
    that still reads on the pale card."""
    W, H = e.w, e.h
    shadow = e.name.endswith("_shadow")
    k = W / 28.0  # image pixels to a drawn pixel
    cx, cy = W / 2, H / 2
    layer = R.Layer(W, H)
    if "watch" in e.name:
        frame = R.sdf_cover(W, H, R.sd_ring(cx, cy + 1 * k, 9.6 * k, 2.4 * k))
        crown = np.maximum(R.box(W, H, cx - 1.2 * k, cy - 12.6 * k, cx + 1.2 * k, cy - 9.5 * k, 0.3 * k),
                           R.box(W, H, cx - 3 * k, cy - 13.8 * k, cx + 3 * k, cy - 12.2 * k, 0.6 * k))
        shape = np.maximum(frame, crown)
        fam = "ice"
    else:
        outer = R.sd_box(cx, cy, 10 * k, 10 * k, 3 * k)
        shape = R.sdf_cover(W, H, lambda X, Y: np.maximum(outer(X, Y), -(outer(X, Y) + 2.6 * k)))
        fam = "green"
    if shadow:
        layer.paint(shape, palette.tone("ink", 0.8))
        inner = np.clip(shape - np.roll(np.roll(shape, int(k), 0), int(k), 1), 0, 1)
        layer.paint(inner * shape, palette.tone("ink", 2.6))
    else:
        layer.paint(np.roll(np.roll(R.blur(shape, int(k)), int(k), 0), int(k), 1), palette.tone("ink", 0), 0.45)
        icons.lit(layer, shape, fam, 2.6, glow=0.25)
    return [layer.to_rgba8()] * e.frames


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
