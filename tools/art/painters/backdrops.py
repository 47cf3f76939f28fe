"""The rooms' backdrop slots: tiles that repeat without a seam, since the game
lays them across the room at 1/6 and lets them drift. Slot 0, behind the
levels and the intro, is the night itself; slots 1 to 7 carry a world's colour."""
import re

import numpy as np

import palette
import raster as R
from registry import paints

WORLD_FAMILY = {1: "blue", 2: "green", 3: "cyan", 4: "gold", 5: "purple", 6: "red", 7: "magenta"}


def _waves(W, H, rs, n=6):
    """A smooth field of whole waves across the tile, so its edges meet."""
    X, Y = np.meshgrid((np.arange(W) + 0.5) / W, (np.arange(H) + 0.5) / H)
    f = np.zeros((H, W))
    for _ in range(n):
        kx, ky = rs.randint(-3, 4), rs.randint(1, 4)
        f += np.cos(2 * np.pi * (kx * X + ky * Y) + rs.uniform(0, 2 * np.pi)) / (abs(kx) + ky)
    f = (f - f.min()) / (np.ptp(f) or 1)
    return np.round(f * 6) / 6  # a few flat bands: quiet behind the board, small files


def _wrapped_box(W, H, x, y, s):
    """A rounded square that comes back in on the far side where it leaves the tile."""
    square = R.sd_box(0, 0, s / 2, s / 2, s * 0.2)
    near = lambda v, x0, n: (v - x0 + n / 2) % n - n / 2  # noqa: E731
    return R.sdf_cover(W, H, lambda X, Y: square(near(X, x, W), near(Y, y, H)))


def backdrop_tile(W, H, fam, seed, blocks):
    rs = R.rng("backdrop-tile", seed)
    layer = R.Layer(W, H)
    t = _waves(W, H, rs)
    dark, light = palette.tone("ink", 0), palette.tone(fam, 1)
    layer.paint(np.ones((H, W)), dark[None, None, :] * (1 - 0.35 * t[..., None]) + light * 0.35 * t[..., None])
    for _ in range(blocks):
        s = W * rs.uniform(0.05, 0.14)
        layer.paint(_wrapped_box(W, H, rs.uniform(0, W), rs.uniform(0, H), s), palette.tone(fam, 2), 0.12)
    return layer.to_rgba8()


@paints(*[f"bg_world_0{w}" for w in WORLD_FAMILY])
def world_backdrop(e):
    w = int(re.search(r"([1-7])$", e.name).group(1))
    return [backdrop_tile(e.w, e.h, WORLD_FAMILY[w], e.name, blocks=12)] * e.frames


@paints("bg_level_backdrop")
def level_backdrop(e):
    return [backdrop_tile(e.w, e.h, "teal", e.name, blocks=6)] * e.frames
