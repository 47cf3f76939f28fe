"""The level select's world pictures: a window of the world's colour behind
the grid of icons, see-through enough for the drifting backdrop and the
stars around it, with the world's number large and faint inside."""
import numpy as np

import palette
import raster as R
from painters.scenery import WORLD_FAMILY
from registry import paints


def world_window(W, H, world):
    fam = WORLD_FAMILY.get(world, "teal")
    layer = R.Layer(W, H)
    x0, y0, x1, y1 = W * 0.1, H * 0.15, W * 0.9, H * 0.8
    r = H * 0.08
    glow = R.blur(R.box(W, H, x0, y0, x1, y1, r), max(2, H // 30))
    layer.paint(glow, palette.tone(fam, 1.0), 0.35)
    ys = (np.arange(H)[:, None] + 0.5) / H
    shade = palette.tone(fam, np.broadcast_to(0.6 + 1.2 * (1 - ys), (H, W)))
    layer.paint(R.box(W, H, x0, y0, x1, y1, r), shade, 0.55)
    number = R.text_cover(W, H, str(world), int(H * 0.55), W / 2, (y0 + y1) / 2)
    layer.paint(number, palette.tone(fam, 3.2), 0.12)
    rim = R.sdf_cover(W, H, lambda X, Y: np.maximum(R.sd_box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2,
                                                            (y1 - y0) / 2, r)(X, Y),
                                                     -(R.sd_box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2,
                                                                (y1 - y0) / 2, r)(X, Y) + 1.5)))
    layer.paint(rim, palette.tone(fam, 3.4), 0.8)
    return layer.to_rgba8()


@paints(*[f"Menu_Bg_{w}" for w in range(1, 8)])
def world_picture(e):
    return [world_window(e.w, e.h, int(e.name[-1]))] * e.frames
