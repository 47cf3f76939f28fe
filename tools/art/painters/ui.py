"""Boxes, buttons, arrows and the screen's sheets."""
import re

import numpy as np

import icons
import palette
import raster as R
from registry import paints


def panel(W, H, family="ink", rim_family="teal", radius=None, rim=None, fill_alpha=1.0, base=2.0):
    """A rounded panel, lit from the upper left, with a thin bright rim."""
    layer = R.Layer(W, H)
    m = min(W, H)
    r = m * 0.18 if radius is None else radius
    rim = max(1.0, m * 0.05) if rim is None else rim
    outer = R.sd_box(W / 2, H / 2, W / 2, H / 2, r)
    ys = (np.arange(H)[:, None] + 0.5) / H
    t = np.broadcast_to(base + 0.8 * (1 - ys), (H, W))
    layer.paint(R.sdf_cover(W, H, outer), palette.tone(family, t), fill_alpha)
    ring = R.sdf_cover(W, H, lambda X, Y: np.maximum(outer(X, Y), -(outer(X, Y) + rim)))
    sdf = R.sdf_field(W, H, outer)
    light = R.lambert(R.bevel_height(sdf, rim * 1.5), 1.0)
    layer.paint(ring, palette.tone(rim_family, R.shade_to_tone(2.4, light)))
    return layer


@paints("spr_dlg_box", "spr_dlg_box_2lines", "spr_fullscreen_dialog", "spr_cutscene_dialog_boxD",
        "spr_stage_complete_box", "message_box")
def dialog_box(e):
    layer = panel(e.w, e.h, rim=max(1.0, min(e.w, e.h) / 24), radius=min(e.w, e.h) * 0.2)
    layer.multiply_alpha(e.alpha)
    return [layer.to_rgba8()] * e.frames


@paints("spr_dlg_image")
def portrait(e):
    """The speaker's picture: the player's cube in a frame."""
    import painters.cubes as cubes
    W, H = e.w, e.h
    layer = panel(W, H, radius=min(W, H) * 0.15)
    inner = int(min(W, H) * 0.7) // 2 * 2
    cube = R.Layer(inner, inner)
    cube.px[...] = cubes.hd("player", False, inner).astype(np.float64) / 255.0
    cube.px[..., :3] *= cube.px[..., 3:4]
    layer.over(cube, (W - inner) // 2, (H - inner) // 2)
    return [layer.to_rgba8()] * e.frames


@paints("spr_btn_next_arrow")
def next_arrow(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    pts = [(W * 0.15, H * 0.08), (W * 0.92, H * 0.5), (W * 0.15, H * 0.92)]
    c = R.polygon(W, H, pts)
    layer.paint(np.roll(np.roll(c, 1, 0), 1, 1), palette.tone("ink", 0), 0.7)
    layer.paint(c, palette.tone("white", 3.6))
    return [layer.to_rgba8()] * e.frames


@paints("spr_opening_panels")
def opening_panel(e):
    """One of the two sheets that part to show the room; its lower edge is
    the seam where they meet."""
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    ys = (np.arange(H)[:, None] + 0.5) / H
    layer.paint(np.ones((H, W)), palette.tone("ink", np.broadcast_to(1.2 + 0.6 * ys, (H, W))))
    layer.paint(R.box(W, H, 0, H - 1, W, H), palette.tone("teal", 3.0))
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"spr_vs_btn_(menu|replay|next)(_selected)?")
def board_button(e):
    """The board's and the pause's buttons: a plate with its icon on the left
    (the label is written by the game); the selected one is lit."""
    m = re.fullmatch(r"spr_vs_btn_(menu|replay|next)(_selected)?", e.name)
    selected = bool(m.group(2))
    W, H = e.w, e.h
    layer = panel(W, H, "teal" if selected else "ink", "white" if selected else "teal",
                  radius=H * 0.3, base=1.2 if selected else 2.0)
    # The icon keeps to the plate's left end, clear of the label, which starts
    # 29 drawn px (174 of these) left of the middle, 31 on the replay button.
    s = int(H * 0.42)
    ic = R.Layer(s, s)
    c = {"menu": _menu_icon, "replay": _replay_icon, "next": _next_icon}[m.group(1)](s)
    icons.lit(ic, c, "white", 3.2)
    layer.over(ic, int(H * 0.08), (H - s) // 2)
    return [layer.to_rgba8()] * e.frames


def _menu_icon(s):
    c = np.zeros((s, s))
    for i in range(3):
        for j in range(3):
            x, y = s * (0.22 + 0.28 * i), s * (0.22 + 0.28 * j)
            c = np.maximum(c, R.box(s, s, x - s * 0.1, y - s * 0.1, x + s * 0.1, y + s * 0.1, s * 0.03))
    return c


def _replay_icon(s):
    ring = R.sdf_cover(s, s, lambda X, Y: np.maximum(R.sd_ring(s / 2, s / 2, s * 0.3, s * 0.12)(X, Y),
                                                      -(Y - s / 2) * (X > s / 2) - 0.01))
    head = R.polygon(s, s, [(s * 0.8, s * 0.5), (s * 0.96, s * 0.3), (s * 0.6, s * 0.3)])
    return np.maximum(ring, np.roll(head, int(s * 0.1), 0))


def _next_icon(s):
    return np.maximum(R.polygon(s, s, [(s * 0.15, s * 0.15), (s * 0.6, s * 0.5), (s * 0.15, s * 0.85)]),
                      R.polygon(s, s, [(s * 0.45, s * 0.15), (s * 0.9, s * 0.5), (s * 0.45, s * 0.85)]))


@paints("spr_vs_background")
def pause_panel(e):
    """A pale card, for the pause writes its title and targets on it in black:
    a bright header plate for the title, a light field for the stars, and a
    darker foot where the buttons stand. The pause shows it at half its alpha
    over the frozen level, so it is drawn opaque and its parts strongly apart."""
    W, H = e.w, e.h
    k = H / 158.0  # image pixels to a drawn pixel
    layer = panel(W, H, "white", "teal", rim=2.6 * k, radius=16 * k, base=2.2)
    layer.paint(R.box(W, H, 12 * k, 5 * k, W - 12 * k, 27 * k, 9 * k), palette.tone("white", 4.0))
    layer.paint(R.box(W, H, 16 * k, 27 * k, W - 16 * k, 28.5 * k), palette.tone("teal", 2.0), 0.8)
    foot = R.box(W, H, 5 * k, 124 * k, W - 5 * k, H - 5 * k, 12 * k)
    layer.paint(foot, palette.tone("teal", 1.0), 0.9)
    return [layer.to_rgba8()] * e.frames


@paints("spr_vs_checkbox")
def checkbox(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    outer = R.sd_box(W / 2, H / 2, W / 2 - 2, H / 2 - 2, W * 0.2)
    ring = R.sdf_cover(W, H, lambda X, Y: np.abs(outer(X, Y) + W * 0.04) - W * 0.04)
    layer.paint(R.sdf_cover(W, H, outer), palette.tone("ink", 1.5), 0.75)
    icons.lit(layer, ring, "white", 2.6)
    return [layer.to_rgba8()] * e.frames


# The board shows its tick and cross turned 45 degrees (as it turns its
# sparks), so they are drawn turned back by as much and stand upright there.
BOARD_MARK_TURN = -45.0
paints("spr_vs_checkbox_v")(
    lambda e: [_icon(e, lambda W, H: icons.check(W, H, BOARD_MARK_TURN), "green")] * e.frames)
paints("spr_vs_checkbox_x")(
    lambda e: [_icon(e, lambda W, H: icons.cross(W, H, BOARD_MARK_TURN), "red")] * e.frames)


def _icon(e, fn, fam, base=2.4, glow=0.0):
    layer = R.Layer(e.w, e.h)
    c = fn(e.w, e.h)
    layer.paint(np.roll(np.roll(R.blur(c, 2), 3, 0), 3, 1), palette.tone("ink", 0), 0.6)
    icons.lit(layer, c, fam, base, glow=glow)
    return layer.to_rgba8()


@paints(pattern=r"spr_(locket|padlock)")
def padlock(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    k = min(W, H)
    shackle = R.sdf_cover(W, H, lambda X, Y: np.maximum(R.sd_ring(W / 2, H * 0.4, W * 0.26, max(1.0, k * 0.14))(X, Y),
                                                         Y - H * 0.45))
    body = R.box(W, H, W * 0.1, H * 0.42, W * 0.9, H, k * 0.12)
    hole = R.box(W, H, W * 0.45, H * 0.6, W * 0.55, H * 0.85)
    layer.paint(shackle, palette.tone("stone", 3.2))
    layer.paint(body, palette.tone("gold", 2.8))
    layer.paint(hole, palette.tone("gold", 0.5))
    return [layer.to_rgba8()] * e.frames
