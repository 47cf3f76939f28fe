"""Words drawn as art: the logos, the press-start prompt and the title menu's
entries, in English and Portuguese. Blinking prompts fade through their
frames; "black" entries are the dark forms shown on a light plate."""
import re

import numpy as np

import palette
import raster as R
from registry import paints

WORDS = {
    "press_space": "PRESS SPACE", "PT_press_start": "PRESSIONE START",
    "rotating_option_1": "PLAY", "rotating_option_2": "QUIT", "rotating_option_3": "OPTIONS",
    "rotating_option_4": "VORNIK",
    "PT_play_game": "JOGAR", "PT_options": "OPÇÕES", "PT_quit": "SAIR",
    "vornik": "VORNIK", "kelvra": "JOGAR",
}


def word(W, H, text, frame, frames, dark=False, blink=False):
    layer = R.Layer(W, H)
    size = H * 0.8
    c = R.text_cover(W, H, text, size, W / 2, H / 2)
    # Shrink until the word fits its frame.
    while c[:, :1].max() > 0 or c[:, -1:].max() > 0:
        size *= 0.9
        c = R.text_cover(W, H, text, size, W / 2, H / 2)
    a = 1.0
    if blink and frames > 1:
        a = 0.35 + 0.65 * (0.5 + 0.5 * np.cos(2 * np.pi * frame / frames))
    if dark:
        layer.paint(R.blur(c, 1), palette.tone("white", 4), 0.6 * a)
        layer.paint(c, palette.tone("ink", 1), a)
    else:
        layer.paint(np.roll(np.roll(c, max(1, H // 12), 0), max(1, H // 12), 1), palette.tone("ink", 0), 0.7 * a)
        ys = (np.arange(H)[:, None] + 0.5) / H
        layer.paint(c, palette.tone("white", np.broadcast_to(4 - 1.5 * ys, (H, W))), a)
    return layer.to_rgba8()


@paints(pattern=r"spr_(press_space|PT_press_start|rotating_option_[1-4](_black)?|PT_(play_game|options|quit)_(white|black)"
                r"|vornik_white|kelvra_black)")
def menu_word(e):
    key = re.sub(r"^spr_|_(white|black)$", "", e.name)
    dark = e.name.endswith("_black")
    blink = e.frames > 1
    return [word(e.w, e.h, WORDS[key], f, e.frames, dark, blink) for f in range(e.frames)]


def logo(W, H, text, fam):
    """A name in heavy letters with a row of the game's cubes beneath, kept
    clear of the bottom edge: the title's prompt stands just below it."""
    layer = R.Layer(W, H)
    c = R.text_cover(W, H, text, H * 0.5, W / 2, H * 0.42, spacing=H * 0.04)
    height = R.blur(c, max(1, H // 60)) * H * 0.03
    layer.paint(R.blur(c, max(1, H // 30)), palette.tone(fam, 1.0), 0.8)
    layer.paint(c, palette.tone(fam, R.shade_to_tone(3.0, R.lambert(height), 1.2)))
    cell = H * 0.12
    fams = ["blue", "yellow", "red", "green", "gold"]
    for i, f in enumerate(fams):
        x = W / 2 + (i - 2) * cell * 1.5
        layer.paint(R.box(W, H, x - cell / 2, H * 0.71, x + cell / 2, H * 0.71 + cell, cell * 0.2),
                    palette.tone(f, 2.6))
    return layer.to_rgba8()


@paints("spr_version_number")
def version_mark(e):
    layer = R.Layer(e.w, e.h)
    c = R.text_cover(e.w, e.h, "v1.0", e.h * 0.9, e.w / 2, e.h / 2)
    layer.paint(c, palette.tone("white", 2.5))
    return [layer.to_rgba8()] * e.frames


paints("spr_title_logo")(lambda e: [logo(e.w, e.h, "CUBO", "blue")] * e.frames)
paints("spr_vornik_logo")(lambda e: [logo(e.w, e.h, "VORNIK", "magenta")] * e.frames)
