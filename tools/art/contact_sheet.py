"""One PNG of every sprite, each with its name, size and frames."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import raster

COLS_W = 1600
LABEL_H = 14


def _show(img, w, frames):
    """A strip scaled for looking at: small art enlarged with whole pixels,
    large art shrunk to fit."""
    h_px, w_px = img.shape[:2]
    fw = w_px // frames
    if fw <= 16:
        k = 4
    elif fw <= 40:
        k = 2
    else:
        k = 1
    im = Image.fromarray(img, "RGBA")
    if k > 1:
        im = im.resize((w_px * k, h_px * k), Image.NEAREST)
    limit = COLS_W - 20
    if im.width > limit or im.height > 260:
        s = min(limit / im.width, 260 / im.height)
        im = im.resize((max(1, int(im.width * s)), max(1, int(im.height * s))), Image.LANCZOS)
    return im


def _checker(w, h):
    y, x = np.mgrid[0:h, 0:w]
    c = np.where(((x // 8) + (y // 8)) % 2 == 0, 44, 56).astype(np.uint8)
    return Image.fromarray(np.stack([c, c, c + 8, np.full_like(c, 255)], -1), "RGBA")


def write(path, sheets):
    font = ImageFont.truetype(f"{raster.FONT_DIR}/DejaVuSans.ttf", 11)
    shown = [(e, _show(img, e.w, e.frames)) for e, img in sheets]
    # Shelf packing, in manifest order.
    x = y = 10
    row_h = 0
    places = []
    for e, im in shown:
        cell_w = max(im.width, 10 + int(font.getlength(e.name)))
        if x + cell_w > COLS_W - 10:
            x = 10
            y += row_h + 10
            row_h = 0
        places.append((x, y))
        x += cell_w + 14
        row_h = max(row_h, im.height + LABEL_H + 4)
    H = y + row_h + 10
    sheet = Image.new("RGBA", (COLS_W, H), (24, 26, 34, 255))
    d = ImageDraw.Draw(sheet)
    for (e, im), (x, y) in zip(shown, places):
        d.text((x, y), f"{e.name}", font=font, fill=(220, 225, 235, 255))
        bg = _checker(im.width, im.height)
        sheet.alpha_composite(bg, (x, y + LABEL_H))
        sheet.alpha_composite(im, (x, y + LABEL_H))
    sheet.convert("RGB").save(path, optimize=True)
