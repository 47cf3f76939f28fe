"""The level's key and the special levels' star, in each view."""
import numpy as np

import icons
import palette
import pixel
import raster as R
from registry import paints

KEY_12 = ["............",
          "............",
          "............",
          "..OOO.......",
          ".OHHHO......",
          ".OH.HOOOOOO.",
          ".OHHHOHHHHHO",
          "..OOO.OOHOHO",
          ".......OHOHO",
          "........O.O.",
          "............"]

STAR_12 = ["............",
           ".....OO.....",
           ".....HO.....",
           "....OHHO....",
           "OOOOHHHHOOOO",
           ".OHHHHHHHHO.",
           "..OHHHHHHO..",
           "...OHHHHO...",
           "..OHHOOHHO..",
           "..OHO..OHO..",
           ".OO......OO.",
           "............"]


def classic(rows):
    p = pixel.Pixels(12, 12)
    p.stamp(rows, {"O": ("gold", 1.0), "H": ("gold", 3.4)})
    return p.to_rgba8()


def hd(cover_fn, W, H, raised=False):
    layer = R.Layer(W, H)
    c = cover_fn(W, H)
    if raised:
        # Floating above the floor: its shadow lies below it.
        sh = R.blur(R.sdf_cover(W, H, R.sd_ellipse(W / 2, H * 0.86, W * 0.26, H * 0.07)), max(1, W // 24))
        layer.paint(sh, palette.tone("ink", 0), 0.6)
        c = np.roll(c, -int(H * 0.08), axis=0)
    icons.lit(layer, c, "gold", base=2.6, glow=0.35)
    return layer.to_rgba8()


paints("spr_floating_key")(lambda e: [classic(KEY_12)])
paints("spr_floating_key_HD")(lambda e: [hd(icons.key, e.w, e.h)])
paints("spr_floating_star")(lambda e: [classic(STAR_12)])
paints("spr_floating_star_HD")(lambda e: [hd(lambda W, H: icons.star(W, H, 0.78), e.w, e.h)])
paints("spr_floating_star_25HD")(lambda e: [hd(lambda W, H: icons.star(W, H, 0.72), e.w, e.h, raised=True)])
