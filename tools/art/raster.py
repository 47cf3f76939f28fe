"""Drawing on float RGBA layers with numpy.

Shapes give coverage maps (0..1 a pixel, anti-aliased by 4x4 supersampling);
a Layer composites colours through them. Lit surfaces take their shade from a
height field and the palette's one light, so every object is lit alike.
All of it is deterministic: no clock, no unseeded randomness.
"""
import zlib

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import palette

SS = 4  # supersampling for coverage
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def rng(*keys):
    """A random source seeded from the keys, the same on every run."""
    return np.random.RandomState(zlib.crc32(repr(keys).encode()) & 0x7FFFFFFF)


# ---------------------------------------------------------------- coverage

def _grid(w, h, ss=SS):
    o = (np.arange(ss) + 0.5) / ss
    xs = (np.arange(w)[:, None] + o[None, :]).reshape(-1)
    ys = (np.arange(h)[:, None] + o[None, :]).reshape(-1)
    return np.meshgrid(xs, ys)


def _down(a, w, h, ss=SS):
    return a.reshape(h, ss, w, ss).mean(axis=(1, 3))


def sdf_cover(w, h, sdf):
    """Coverage of the region where sdf(X, Y) <= 0 (coordinates in pixels)."""
    X, Y = _grid(w, h)
    return _down((sdf(X, Y) <= 0).astype(np.float64), w, h)


def sdf_field(w, h, sdf):
    """The signed distance itself at pixel centres."""
    X, Y = np.meshgrid(np.arange(w) + 0.5, np.arange(h) + 0.5)
    return sdf(X, Y)


def sd_box(cx, cy, hw, hh, r=0.0):
    def f(X, Y):
        qx = np.abs(X - cx) - (hw - r)
        qy = np.abs(Y - cy) - (hh - r)
        out = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
        return out + np.minimum(np.maximum(qx, qy), 0) - r
    return f


def sd_circle(cx, cy, r):
    return lambda X, Y: np.hypot(X - cx, Y - cy) - r


def sd_ellipse(cx, cy, rx, ry):
    # Good enough near the rim, which is all coverage needs.
    def f(X, Y):
        k = np.hypot((X - cx) / rx, (Y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return f


def sd_segment(x0, y0, x1, y1, width):
    def f(X, Y):
        dx, dy = x1 - x0, y1 - y0
        L2 = dx * dx + dy * dy or 1e-9
        t = np.clip(((X - x0) * dx + (Y - y0) * dy) / L2, 0, 1)
        return np.hypot(X - (x0 + t * dx), Y - (y0 + t * dy)) - width / 2
    return f


def sd_union(*fs):
    return lambda X, Y: np.minimum.reduce([f(X, Y) for f in fs])


def sd_subtract(a, b):
    return lambda X, Y: np.maximum(a(X, Y), -b(X, Y))


def sd_ring(cx, cy, r, width):
    return lambda X, Y: np.abs(np.hypot(X - cx, Y - cy) - r) - width / 2


def box(w, h, x0, y0, x1, y1, r=0.0):
    return sdf_cover(w, h, sd_box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r))


def circle(w, h, cx, cy, r):
    return sdf_cover(w, h, sd_circle(cx, cy, r))


def segment(w, h, x0, y0, x1, y1, width):
    return sdf_cover(w, h, sd_segment(x0, y0, x1, y1, width))


def polygon(w, h, points):
    """Coverage of a polygon given in pixel coordinates (any shape)."""
    im = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(im).polygon([(x * SS, y * SS) for x, y in points], fill=255)
    return _down(np.asarray(im, dtype=np.float64) / 255.0, w, h)


def star_points(cx, cy, r_out, r_in, n=5, turn=-90.0):
    pts = []
    for i in range(2 * n):
        a = np.radians(turn + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * np.cos(a), cy + r * np.sin(a)))
    return pts


def text_cover(w, h, text, size, cx, cy, face="DejaVuSans-Bold.ttf", spacing=0):
    """Coverage of a line of text centred on (cx, cy)."""
    font = ImageFont.truetype(f"{FONT_DIR}/{face}", int(round(size * SS)))
    im = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(im)
    if spacing:
        widths = [d.textlength(c, font=font) for c in text]
        total = sum(widths) + spacing * SS * (len(text) - 1)
        x = cx * SS - total / 2
        for c, cw in zip(text, widths):
            d.text((x, cy * SS), c, font=font, fill=255, anchor="lm")
            x += cw + spacing * SS
    else:
        d.text((cx * SS, cy * SS), text, font=font, fill=255, anchor="mm")
    return _down(np.asarray(im, dtype=np.float64) / 255.0, w, h)


def blur(a, r):
    """Three box blurs of radius r: close to a gaussian, edges clamped."""
    r = int(r)
    if r <= 0:
        return a
    out = a.astype(np.float64)
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r + 1, r)
            c = np.cumsum(np.pad(out, pad, mode="edge"), axis=axis)
            n = out.shape[axis]
            hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lo = np.take(c, np.arange(0, n), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


# ---------------------------------------------------------------- lighting

def lambert(height, strength=1.0):
    """Brightness of a height field under the one light: 1 on a flat face,
    more where the surface turns to the light, less where it turns away."""
    if min(height.shape) < 2:
        return np.ones_like(height)
    gy, gx = np.gradient(height)
    n = np.stack([-gx * strength, -gy * strength, np.ones_like(height)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    flat = palette.LIGHT[2]
    return (n @ palette.LIGHT) / flat


def bevel_height(sdf_values, width):
    """A height field rising over `width` pixels inward from a shape's rim."""
    t = np.clip(-sdf_values / max(width, 1e-6), 0, 1)
    return t * t * (3 - 2 * t) * width


def shade_to_tone(base_tone, light, spread=1.6):
    """Turns a brightness (1 = flat) into a tone index around a base tone."""
    return np.clip(base_tone + (light - 1.0) * spread * 2.0, 0.0, 4.0)


# ---------------------------------------------------------------- layers

class Layer:
    """Premultiplied RGBA in floats."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = np.zeros((h, w, 4), dtype=np.float64)

    def paint(self, cover, colour, alpha=1.0):
        """Paints colour (an RGB triple or an HxWx3 map) through a coverage map."""
        a = np.clip(np.asarray(cover, dtype=np.float64) * alpha, 0, 1)
        if np.ndim(a) == 0:
            a = np.full((self.h, self.w), float(a))
        col = np.asarray(colour, dtype=np.float64)
        if col.ndim == 1:
            col = np.broadcast_to(col, (self.h, self.w, 3))
        self.px[..., :3] = col * a[..., None] + self.px[..., :3] * (1 - a[..., None])
        self.px[..., 3] = a + self.px[..., 3] * (1 - a)

    def add(self, cover, colour, alpha=1.0):
        """Adds light (glows), keeping alpha at least the added amount."""
        a = np.clip(np.asarray(cover, dtype=np.float64) * alpha, 0, 1)
        col = np.asarray(colour, dtype=np.float64)
        self.px[..., :3] = np.clip(self.px[..., :3] + col * a[..., None], 0, 1)
        self.px[..., 3] = np.clip(np.maximum(self.px[..., 3], a), 0, 1)

    def erase(self, cover):
        """Cuts a hole: coverage 1 leaves nothing behind."""
        k = 1 - np.clip(cover, 0, 1)
        self.px *= k[..., None]

    def over(self, other, x=0, y=0):
        """Composites another layer on top, at an offset."""
        h, w = other.h, other.w
        dst = self.px[y:y + h, x:x + w]
        src = other.px[:dst.shape[0], :dst.shape[1]]
        dst[...] = src + dst * (1 - src[..., 3:4])

    def alpha(self):
        return self.px[..., 3]

    def multiply_alpha(self, k):
        self.px *= k

    def to_rgba8(self):
        a = self.px[..., 3]
        safe = np.where(a > 1e-6, a, 1)
        rgb = np.where(a[..., None] > 1e-6, self.px[..., :3] / safe[..., None], 0)
        out = np.empty((self.h, self.w, 4), dtype=np.uint8)
        out[..., :3] = np.clip(np.round(rgb * 255), 0, 255)
        out[..., 3] = np.clip(np.round(a * 255), 0, 255)
        # Fully transparent pixels carry no colour, so files stay small and equal.
        out[out[..., 3] == 0] = 0
        return out


def strip(frames):
    """Frames side by side, left to right, as the game reads a sprite sheet."""
    return np.concatenate([f.to_rgba8() if isinstance(f, Layer) else f for f in frames], axis=1)


def save_png(path, rgba8):
    Image.fromarray(rgba8, "RGBA").save(path, format="PNG", optimize=True)
