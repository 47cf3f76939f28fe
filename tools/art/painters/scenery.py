"""World pictures and backdrops, one colour of night per world, and the
level select's icons and buttons."""
import re

import numpy as np

import block as B
import icons
import palette
import raster as R
from registry import paints
from painters.ui import panel

WORLD_FAMILY = {1: "blue", 2: "green", 3: "cyan", 4: "gold", 5: "purple", 6: "red", 7: "magenta"}


def backdrop(W, H, world):
    """A dark sky of the world's colour, with soft drifting blocks."""
    fam = WORLD_FAMILY.get(world, "teal")
    layer = R.Layer(W, H)
    ys = (np.arange(H)[:, None] + 0.5) / H
    t = np.round((0.2 + 1.0 * (1 - ys)) * 16) / 16
    layer.paint(np.ones((H, W)), palette.tone(fam, np.broadcast_to(t, (H, W))) * 0.55)
    rs = R.rng("backdrop", world)
    cell = max(4, min(W, H) // 9)
    for i in range(14):
        x, y = rs.uniform(0, W), rs.uniform(0, H)
        s = cell * rs.uniform(0.5, 1.4)
        c = R.box(W, H, x - s / 2, y - s / 2, x + s / 2, y + s / 2, s * 0.15)
        layer.paint(c, palette.tone(fam, 1.6), 0.18)
    return layer.to_rgba8()


def seamless_backdrop(W, H, world):
    """The world's night as a tile that meets itself on every side, for a
    backdrop that drifts across the room: an even sky and soft blocks that
    wrap round its edges."""
    fam = WORLD_FAMILY.get(world, "teal")
    layer = R.Layer(W, H)
    layer.paint(np.ones((H, W)), palette.tone(fam, 0.35) * 0.5)
    rs = R.rng("cutscene backdrop", world)
    cell = max(4, min(W, H) // 7)
    for i in range(12):
        x, y = rs.uniform(0, W), rs.uniform(0, H)
        s = cell * rs.uniform(0.5, 1.4)
        shade = rs.uniform(1.2, 2.0)
        c = np.zeros((H, W))
        for dx in (-W, 0, W):
            for dy in (-H, 0, H):
                c = np.maximum(c, R.box(W, H, x + dx - s / 2, y + dy - s / 2, x + dx + s / 2, y + dy + s / 2,
                                        s * 0.15))
        layer.paint(c, palette.tone(fam, shade), 0.16)
    return layer.to_rgba8()


@paints(pattern=r"bg_cutscene_world_([1-7])")
def cutscene_backdrop(e):
    return [seamless_backdrop(e.w, e.h, int(e.name[-1]))] * e.frames


@paints(pattern=r"(Menu_Bg_|bg_world_0?)([1-7])|bg_level_backdrop")
def world_picture(e):
    m = re.search(r"([1-7])$", e.name)
    return [backdrop(e.w, e.h, int(m.group(1)) if m else 0)] * e.frames


@paints(pattern=r"spr_lvl_btn(_HD)?")
def level_icon(e):
    layer = R.Layer(e.w, e.h)
    B.paint_block(layer, "teal", base=1.8, radius=e.w * 0.2)
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_previousnext_btn_HD|spr_previousnext_btn")
def page_arrow(e):
    layer = R.Layer(e.w, e.h)
    icons.lit(layer, icons.arrow(e.w, e.h, 0, 0.8, 0.6), "white", 3.0)
    return [layer.to_rgba8()] * e.frames


@paints("Btn_Off")
def back_button(e):
    return [panel(e.w, e.h, radius=e.h * 0.35).to_rgba8()] * e.frames


@paints(pattern=r"spr_main_menu_mobile_option_0([1-5])")
def touch_button(e):
    n = int(e.name[-1])
    layer = panel(e.w, e.h, radius=e.w * 0.25)
    s = int(e.w * 0.6)
    heading = {1: 0, 2: 90, 3: 180, 4: 270}.get(n)
    ic = R.Layer(s, s)
    cover = icons.arrow(s, s, heading) if heading is not None else icons.cross(s, s)
    icons.lit(ic, cover, "white", 3.0)
    layer.over(ic, (e.w - s) // 2, (e.h - s) // 2)
    return [layer.to_rgba8()] * e.frames


@paints("spr_SFX_Social_Networks_LD")
def sound_and_social(e):
    """Frame 0 sound on, 1 and 2 the two social pages, 3 sound off."""
    out = []
    W, H = e.w, e.h
    for f in range(e.frames):
        layer = panel(W, H, radius=min(W, H) * 0.3, rim=1)
        k = min(W, H)
        if f % 4 in (0, 3):
            spk = R.polygon(W, H, [(W * .2, H * .4), (W * .35, H * .4), (W * .55, H * .2), (W * .55, H * .8),
                                   (W * .35, H * .6), (W * .2, H * .6)])
            layer.paint(spk, palette.tone("white", 4))
            if f % 4 == 0:
                layer.paint(R.sdf_cover(W, H, lambda X, Y: np.maximum(R.sd_ring(W * .55, H * .5, k * .25, k * .08)(X, Y),
                                                                       W * .6 - X)), palette.tone("white", 4))
            else:
                layer.paint(icons.cross(W, H) * (np.arange(W)[None, :] > W * .55), palette.tone("red", 3))
        else:
            layer.paint(R.circle(W, H, W / 2, H / 2, k * .25), palette.tone("ice" if f == 1 else "cyan", 3.4))
        out.append(layer.to_rgba8())
    return out


@paints("spr_Games_LD")
def store_button(e):
    out = []
    for f in range(e.frames):
        layer = panel(e.w, e.h, "ink", "gold", radius=e.h * 0.3, rim=1)
        glint = R.box(e.w, e.h, e.w * f / max(1, e.frames), 0, e.w * f / max(1, e.frames) + e.w * 0.1, e.h)
        layer.add(glint * (layer.alpha() > 0), palette.tone("gold", 3.5), 0.4)
        out.append(layer.to_rgba8())
    return out


@paints(pattern=r"spr_(bg_grid|grid)")
def grid(e):
    """Lines one room pixel wide (six art pixels at 1/6), so they show at every render scale."""
    layer = R.Layer(e.w, e.h)
    cell = 72 if e.w >= 144 else 12
    g = ((np.arange(e.w)[None, :] % cell < max(1, cell // 12)) |
         (np.arange(e.h)[:, None] % cell < max(1, cell // 12))).astype(np.float64)
    layer.paint(g, palette.tone("white", 3))
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_gamepad_host_level_cursor|spr_aim_cursor")
def cursor(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    k = min(W, H)
    ring = R.sdf_cover(W, H, R.sd_ring(W / 2, H / 2, k * 0.32, max(1.0, k * 0.08)))
    ticks = np.maximum.reduce([R.segment(W, H, W / 2, 0, W / 2, H * 0.25, max(1.0, k * 0.08)),
                               R.segment(W, H, W / 2, H * 0.75, W / 2, H, max(1.0, k * 0.08)),
                               R.segment(W, H, 0, H / 2, W * 0.25, H / 2, max(1.0, k * 0.08)),
                               R.segment(W, H, W * 0.75, H / 2, W, H / 2, max(1.0, k * 0.08))])
    layer.paint(np.maximum(ring, ticks), palette.tone("white", 4))
    return [layer.to_rgba8()] * e.frames
