"""Bursts, puffs and flashes. The game fades them out by alpha, so each is a
single bright frame: warm for what breaks, cold for what is drawn in."""
import re

import numpy as np

import palette
import raster as R
from registry import paints


def _rays(W, H, n, r0, r1, width, seed, turn=0.0):
    rs = R.rng("rays", seed)
    c = np.zeros((H, W))
    for i in range(n):
        a = np.radians(turn + 360.0 * i / n + rs.uniform(-8, 8))
        l1 = r1 * rs.uniform(0.75, 1.0)
        c = np.maximum(c, R.segment(W, H, W / 2 + r0 * np.cos(a), H / 2 + r0 * np.sin(a),
                                    W / 2 + l1 * np.cos(a), H / 2 + l1 * np.sin(a), width))
    return c


def fireball(W, H, fam="fire", rays=0, seed=""):
    layer = R.Layer(W, H)
    r = min(W, H) / 2
    b = max(1, int(r * 0.15))
    layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, r * 0.85), b), palette.tone(fam, 2.2), 0.85)
    layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, r * 0.58), b), palette.tone(fam, 3.2), 0.95)
    if rays:
        layer.add(_rays(W, H, rays, r * 0.3, r * 0.98, max(1.0, r * 0.16), seed), palette.tone(fam, 3.6), 0.9)
    layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, r * 0.3), max(1, b // 2)), palette.tone(fam, 4))
    return layer.to_rgba8()


# The flash, the debris and the shot (also the big explosion's and the
# implosions' streaks).
@paints("spr_flash", "spr_white_pixel")
def white(e):
    layer = R.Layer(e.w, e.h)
    layer.paint(np.ones((e.h, e.w)), palette.tone("white", 4))
    return [layer.to_rgba8()] * e.frames


@paints("spr_black_pixel", "spr_fade", "spr_unlocked_level_overlay")
def black(e):
    layer = R.Layer(e.w, e.h)
    layer.paint(np.ones((e.h, e.w)), np.zeros(3))
    return [layer.to_rgba8()] * e.frames


@paints("spr_empty")
def empty(e):
    return [np.zeros((e.h, e.w, 4), np.uint8)] * e.frames


@paints(pattern=r"spr_(impact|explosion)_particle|spr_player_bullet_particle")
def debris(e):
    layer = R.Layer(e.w, e.h)
    fam = "fire" if "explosion" in e.name else "stone" if "impact" in e.name else "blue"
    layer.paint(R.box(e.w, e.h, 0, 0, e.w, e.h, min(e.w, e.h) * 0.3), palette.tone(fam, 3.4))
    return [layer.to_rgba8()] * e.frames


@paints("spr_cubo_player_bullet")
def bullet(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.5), max(1, min(W, H) // 6)),
                palette.tone("blue", 3.6), 0.9)
    layer.paint(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.28), palette.tone("white", 4))
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_Explosion_0([12])_(LD|HD)")
def explosion_sized(e):
    warm = re.fullmatch(r"spr_Explosion_01_.*", e.name) is not None
    img = fireball(e.w, e.h) if warm else fireball(e.w, e.h, "gold", rays=8, seed=e.name)
    return [img] * e.frames


@paints(pattern=r"spr_star(_world_0[1-7])?")
def star_dot(e):
    """A star of a star field: a bright point with a faint halo."""
    W, H = e.w, e.h
    m = re.search(r"0([1-7])$", e.name)
    fam = ["white", "ice", "cyan", "gold", "green", "magenta", "fire", "purple"][int(m.group(1)) if m else 0]
    layer = R.Layer(W, H)
    layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.5), 1), palette.tone(fam, 3.0), 0.5)
    layer.paint(R.circle(W, H, W / 2, H / 2, max(0.5, min(W, H) * 0.25)), palette.tone(fam, 4))
    return [layer.to_rgba8()] * e.frames
