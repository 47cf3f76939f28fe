"""The cubes: the player, the two copycats, the plain cube and the formation
cube. Each has its own colour, outline and face, so they are told apart
without colour too:
  player            blue, round corners, a ring (an eye) on its face
  copycat           yellow, cut corners, two bars: it copies the move
  inverted copycat  crimson, cut corners, a cross: it moves the other way
  plain cube        pale, round corners, one dot
  formation cube    magenta, square, a grid of nine studs
"""
import numpy as np

import block as B
import pixel
import raster as R
from registry import paints

LOOKS = {
    "player":   dict(family="blue", corners="round", mark="ring"),
    "copycat":  dict(family="yellow", corners="octagon", mark="bars"),
    "inverted": dict(family="red", corners="octagon", mark="cross"),
    "plain":    dict(family="stone", corners="round", mark="dot"),
    "formation": dict(family="magenta", corners="square", mark="studs"),
}

# 12-px faces, laid on the 12x12 body. W: bright, d: deep.
FACES_12 = {
    "ring": ["............",
             "............",
             "............",
             "....WWWW....",
             "...W....W...",
             "...W.dd.W...",
             "...W.dd.W...",
             "...W....W...",
             "....WWWW....",
             "............"],
    "bars": ["............",
             "............",
             "............",
             "...WWWWWW...",
             "...dddddd...",
             "............",
             "...WWWWWW...",
             "...dddddd...",
             "............"],
    "cross": ["............",
              "............",
              "............",
              "...W....W...",
              "....W..W....",
              ".....WW.....",
              ".....WW.....",
              "....W..W....",
              "...W....W...",
              "............"],
    "dot": ["............",
            "............",
            "............",
            "............",
            ".....WW.....",
            "....WddW....",
            "....WddW....",
            ".....WW.....",
            "............"],
    "studs": ["............",
              "............",
              "..W..W..W...",
              "............",
              "............",
              "..W..W..W...",
              "............",
              "............",
              "..W..W..W...",
              "............"],
}


def classic(look):
    L = LOOKS[look]
    p = pixel.block(L["family"], L["corners"], base=2)
    fam = L["family"]
    p.stamp(FACES_12[L["mark"]], {"W": (fam, 4), "d": (fam, 0.4)})
    return p.to_rgba8()


def face_cover(mark, S, cx, cy):
    k = S / 72.0
    if mark == "ring":
        return np.maximum(R.sdf_cover(S, S, R.sd_ring(cx, cy, 13 * k, 6.5 * k)),
                          R.circle(S, S, cx, cy, 4.5 * k))
    if mark == "bars":
        return np.maximum(R.box(S, S, cx - 16 * k, cy - 12 * k, cx + 16 * k, cy - 4 * k, 2 * k),
                          R.box(S, S, cx - 16 * k, cy + 4 * k, cx + 16 * k, cy + 12 * k, 2 * k))
    if mark == "cross":
        d = 13 * k
        return np.maximum(R.segment(S, S, cx - d, cy - d, cx + d, cy + d, 7.5 * k),
                          R.segment(S, S, cx + d, cy - d, cx - d, cy + d, 7.5 * k))
    if mark == "dot":
        return R.circle(S, S, cx, cy, 8 * k)
    if mark == "studs":
        c = np.zeros((S, S))
        for i in (-1, 0, 1):
            for j in (-1, 0, 1):
                c = np.maximum(c, R.circle(S, S, cx + 17 * k * i, cy + 17 * k * j, 5 * k))
        return c
    raise KeyError(mark)


def hd(look, depth25, S=72):
    L = LOOKS[look]
    layer = R.Layer(S, S)
    chamfer = S * 0.2 if L["corners"] == "octagon" else 0.0
    radius = S * (0.2 if L["corners"] == "round" else 0.06)
    shape = B.paint_block(layer, L["family"], front=S * 0.2 if depth25 else 0.0,
                          radius=radius, chamfer=chamfer, base=2.0)
    cx, cy = shape.centre
    face = face_cover(L["mark"], S, cx, cy)
    B.emboss(layer, shape, face, L["family"], face_tone=4.0)
    if L["mark"] == "ring":
        layer.paint(R.circle(S, S, cx, cy, 2.5 * S / 72), R.palette.tone(L["family"], 0.3))
    return layer.to_rgba8()


# Each cube's sprites: view 0, view 1 (flat) and view 2 (2.5D).
SPRITES = [
    ("player", "spr_cubo_player", "spr_blue_block_2D_HD", "spr_blue_block_HD"),
    ("copycat", "spr_cubo_copycat", "spr_yellow_block_2D_HD", "spr_yellow_block_HD"),
    ("inverted", "spr_cubo_inverted_copycat", "spr_red_block_2D_HD", "spr_red_block_HD"),
    ("plain", "spr_cubo_player_special", "spr_cubo_player_special_2D_HD", "spr_cubo_player_special_HD"),
]
for _look, _v0, _v1, _v2 in SPRITES:
    if _v0:
        paints(_v0)(lambda e, k=_look: [classic(k)] * e.frames)
    if _v1:
        paints(_v1)(lambda e, k=_look: [hd(k, False, e.w)] * e.frames)
    if _v2:
        paints(_v2)(lambda e, k=_look: [hd(k, True, e.w)] * e.frames)


@paints("spr_cubo_player_particle")
def trail(e):
    """The glow a sliding cube leaves behind: a soft blue disc."""
    S = e.w
    layer = R.Layer(S, e.h)
    d = R.blur(R.circle(S, e.h, S / 2, e.h / 2, S * 0.32), max(1, S // 12))
    layer.paint(d, R.palette.tone("blue", 3.6), 0.9)
    layer.add(R.circle(S, e.h, S / 2, e.h / 2, S * 0.16), R.palette.tone("blue", 4), 0.6)
    return [layer.to_rgba8()]
