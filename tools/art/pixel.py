"""Classic 12-pixel art: whole pixels, no smoothing, tones of one family.

A sprite is a grid of tones (0..4 of a palette family, or None for a clear
pixel). Bodies are made by code; marks are small character maps laid over
them, so the face of each cube is plain to read here.
"""
import numpy as np

import palette


class Pixels:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.tone = [[None] * w for _ in range(h)]
        self.fam = [[None] * w for _ in range(h)]
        self.alpha = [[1.0] * w for _ in range(h)]

    def set(self, x, y, family, t, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.tone[y][x], self.fam[y][x], self.alpha[y][x] = t, family, a

    def clear(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.tone[y][x] = None

    def filled(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h and self.tone[y][x] is not None

    def stamp(self, rows, legend, ox=0, oy=0):
        """Lays a character map over the sprite; legend maps a character to
        (family, tone) or to None for a clear pixel; '.' leaves the pixel."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == ".":
                    continue
                v = legend[ch]
                if v is None:
                    self.clear(ox + i, oy + j)
                else:
                    self.set(ox + i, oy + j, *v)

    def to_rgba8(self):
        out = np.zeros((self.h, self.w, 4), dtype=np.uint8)
        for y in range(self.h):
            for x in range(self.w):
                t = self.tone[y][x]
                if t is None:
                    continue
                c = palette.tone(self.fam[y][x], t)
                out[y, x, :3] = np.clip(np.round(c * 255), 0, 255)
                out[y, x, 3] = int(round(255 * self.alpha[y][x]))
        return out


def block(family, corners="round", base=2, size=12, joins=(False,) * 4):
    """A lit block: highlight on its top and left rims, shade on the bottom
    and right, as the one light falls. corners: square, round (one pixel off)
    or octagon (two pixels off)."""
    p = Pixels(size, size)
    n = size - 1
    for y in range(size):
        for x in range(size):
            t = base
            if y == 0 and not joins[0] or x == 0 and not joins[3]:
                t = base + 1.5
            if y == n and not joins[2] or x == n and not joins[1]:
                t = base - 1.2
            if (y == 1 and not joins[0]) or (x == 1 and not joins[3]):
                t = max(t, base + 0.6) if t >= base else t
            p.set(x, y, family, min(4, max(0, t)))
    cut = {"square": 0, "round": 1, "octagon": 2}[corners]
    for cx, cy in ((0, 0), (n, 0), (0, n), (n, n)):
        for k in range(cut):
            for j in range(cut - k):
                p.clear(abs(cx - k), abs(cy - j))
    return p
