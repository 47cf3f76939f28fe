"""The lit block: one body for every cube, wall and sliding block in the
high-definition views.

A block is a rounded square seen from above. Sides joined to a neighbour run
to the cell's edge with no rim, so joined blocks read as one mass. In the 2.5D
view the block also shows its front (the side facing the viewer, at the
bottom), as tall as the block stands.
"""
from dataclasses import dataclass

import numpy as np

import palette
import raster as R

UP, RIGHT, DOWN, LEFT = 0, 1, 2, 3


@dataclass
class BlockShape:
    """Where a painted block lies, so marks and damage can follow it."""
    size: int
    top: np.ndarray        # coverage of the top face
    top_sdf: np.ndarray    # signed distance to the top face's rim
    front: np.ndarray      # coverage of the front face (zeros when flat)
    box: tuple             # the top face's rectangle x0, y0, x1, y1 (may run past the cell)
    centre: tuple          # the visible top face's centre


def geometry(size, joins=(False,) * 4, front=0.0, margin=None, radius=None):
    m = size * 0.035 if margin is None else margin
    r = size * 0.14 if radius is None else radius
    far = size
    x0 = -far if joins[LEFT] else m
    x1 = size + far if joins[RIGHT] else size - m
    y0 = -far if joins[UP] else m
    bottom = size + far if joins[DOWN] else size - m
    y1 = bottom if joins[DOWN] else bottom - front
    return (x0, y0, x1, y1, bottom), r


def paint_block(layer, family, joins=(False,) * 4, front=0.0, base=2.0, bevel=None,
                margin=None, radius=None, texture=0.0, seed=(), chamfer=0.0):
    """Paints a lit block on a square layer and returns its BlockShape.

    base: the top face's tone (0..4 along the family); texture: the strength of
    a faint stone grain; chamfer: cut corners (an octagon) instead of round ones.
    """
    S = layer.w
    (x0, y0, x1, y1, bottom), r = geometry(S, joins, front, margin, radius)
    bevel = S * 0.11 if bevel is None else bevel

    def outline(top_edge, low_edge):
        cx, cy = (x0 + x1) / 2, (top_edge + low_edge) / 2
        hw, hh = (x1 - x0) / 2, (low_edge - top_edge) / 2
        if chamfer > 0:
            b = R.sd_box(cx, cy, hw, hh, 0)
            c = chamfer
            diag = lambda X, Y: (np.abs(X - cx) + np.abs(Y - cy) - (hw + hh - c)) / np.sqrt(2)
            return lambda X, Y: np.maximum(b(X, Y), diag(X, Y))
        return R.sd_box(cx, cy, hw, hh, r)

    # The whole body (top and front) as one silhouette; the top face on it.
    body_sdf = outline(y0, bottom)
    top_sdf_f = outline(y0, y1) if front > 0 and not joins[DOWN] else body_sdf
    body = R.sdf_cover(S, S, body_sdf)
    top = R.sdf_cover(S, S, top_sdf_f)
    top_sdf = R.sdf_field(S, S, top_sdf_f)

    height = R.bevel_height(top_sdf, bevel)
    light = R.lambert(height, 1.0)
    t = R.shade_to_tone(base, light)
    if texture > 0:
        g = R.rng("grain", *seed).rand(S // 3 + 2, S // 3 + 2)
        g = np.kron(g, np.ones((3, 3)))[:S, :S]
        t = t + (R.blur(g, 1) - 0.5) * texture
    layer.paint(top, palette.tone(family, t))

    fr = np.clip(body - top, 0, 1) if front > 0 and not joins[DOWN] else np.zeros((S, S))
    if fr.any():
        ys = np.arange(S)[:, None] + 0.5
        k = np.clip((ys - y1) / max(front, 1), 0, 1)
        ft = np.broadcast_to(base - 1.1 - 0.5 * k, (S, S))
        # Front corners turned to the light catch a little of it.
        xs = np.arange(S)[None, :] + 0.5
        ft = ft + 0.35 * np.clip(1 - (xs - x0) / (bevel * 0.8), 0, 1) \
                - 0.35 * np.clip(1 - (x1 - xs) / (bevel * 0.8), 0, 1)
        layer.paint(fr, palette.tone(family, ft))
        # The lit lip where the top face meets the front.
        lip = R.sdf_cover(S, S, lambda X, Y: np.maximum(np.abs(Y - y1) - S * 0.012,
                                                          top_sdf_f(X, Y - S * 0.03)))
        layer.paint(lip * body, palette.tone(family, base + 1.2), 0.8)

    vis_y1 = min(y1, S)
    cx = (max(x0, 0) + min(x1, S)) / 2
    cy = (max(y0, 0) + vis_y1) / 2
    return BlockShape(S, top, top_sdf, fr, (x0, y0, x1, y1), (cx, cy))


def engrave(layer, shape, cover, family, depth_tone=0.3, lip=True):
    """Cuts a mark into the top face: dark inside, lit on the lower-right lip."""
    c = cover * shape.top
    layer.paint(c, palette.tone(family, depth_tone))
    if lip:
        shifted = np.roll(np.roll(c, 1, axis=0), 1, axis=1)
        layer.paint(np.clip(shifted - c, 0, 1) * shape.top, palette.tone(family, 3.6), 0.55)


def emboss(layer, shape, cover, family, face_tone=3.9, rim_tone=1.0):
    """Raises a mark out of the top face: bright, with a shade on its lower right."""
    c = cover * shape.top
    shadow = np.roll(np.roll(c, 2, axis=0), 2, axis=1)
    layer.paint(np.clip(shadow - c, 0, 1) * shape.top, palette.tone(family, rim_tone), 0.7)
    layer.paint(c, palette.tone(family, face_tone))
