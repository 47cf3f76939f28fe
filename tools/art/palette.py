"""The game's one palette and its one light.

Every painter takes its colours from here. A family is five tones from deep
shadow to highlight; shading moves along a family, never to another hue, so a
lit face and its shadow always read as the same material.
"""
import numpy as np

# The light comes from the upper left, a little in front: faces turned to the
# top-left are lit, faces turned to the bottom-right are in shade.
LIGHT = np.array([-0.55, -0.65, 1.0])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def hexrgb(h):
    v = int(h.lstrip("#"), 16)
    return np.array([(v >> 16) & 255, (v >> 8) & 255, v & 255], dtype=np.float64) / 255.0


def _family(*tones):
    return np.array([hexrgb(t) for t in tones])


# Families: [deep shadow, shadow, base, light, highlight].
FAMILIES = {
    # the night and the floor: backgrounds, panels, outlines
    "ink":    _family("#06080F", "#0C111D", "#151C2E", "#222C45", "#33405F"),
    # neutral stone for classic walls and frames
    "stone":  _family("#2A3040", "#4C5468", "#7A8398", "#A9B1C4", "#D8DDE8"),
    # the player: blue
    "blue":   _family("#0D1F5C", "#1C3FA8", "#2F66E6", "#6E9BFF", "#C4D7FF"),
    # the copycat that follows: yellow
    "yellow": _family("#5C3F06", "#A8760E", "#E3AE1C", "#FFD65A", "#FFF3C2"),
    # the copycat that goes against: crimson
    "red":    _family("#4A0714", "#931328", "#D5304A", "#FF6F83", "#FFC9D1"),
    # the formation cube of the special levels: magenta
    "magenta": _family("#3D0B45", "#7A1F8A", "#BC45CC", "#E68AF2", "#FAD6FF"),
    # the goal and what is good: green
    "green":  _family("#033A2A", "#0B7352", "#1DBA86", "#5CF0B8", "#CCFFEA"),
    # keys, stars, gold
    "gold":   _family("#5A3A00", "#A66F00", "#F0A81A", "#FFD24D", "#FFF6C9"),
    # wall hit points 4 to 1
    "wall4":  _family("#232A3C", "#3E4862", "#66728F", "#94A0BC", "#C9D1E3"),
    "wall3":  _family("#1C3322", "#345A3C", "#52845B", "#7FB287", "#BEDDBF"),
    "wall2":  _family("#3F2A0C", "#6E4B17", "#A27126", "#CF9E4E", "#EDD3A0"),
    "wall1":  _family("#3A1A14", "#64291E", "#93412E", "#BF6B52", "#E6B3A0"),
    # mechanisms
    "cyan":   _family("#04343C", "#0A6472", "#16A3B5", "#5BD8E6", "#C5F6FB"),
    "purple": _family("#23123F", "#432673", "#6A41AE", "#9A74DC", "#D4C3F5"),
    "teal":   _family("#0B2E3A", "#1A5468", "#2D8099", "#62B2C8", "#BFE6F0"),
    # fire and sparks
    "fire":   _family("#5C1300", "#B23A00", "#FF7A1A", "#FFC04D", "#FFF4D6"),
    # cold light: implosions, portals
    "ice":    _family("#0E2A5C", "#2456A8", "#4F96E8", "#9CCBFF", "#E8F4FF"),
    "white":  _family("#8C93A6", "#B9BFCC", "#DDE1EA", "#F2F4F8", "#FFFFFF"),
}


def tone(family, t):
    """A colour of a family; t runs from 0 (deep shadow) to 4 (highlight) and
    may fall between tones."""
    f = FAMILIES[family]
    t = np.clip(np.asarray(t, dtype=np.float64), 0.0, 4.0)
    lo = np.floor(t).astype(int)
    hi = np.minimum(lo + 1, 4)
    k = (t - lo)[..., None]
    return f[lo] * (1 - k) + f[hi] * k


def nearest_family(rgb):
    """The family whose base tone lies closest to a colour (for generic art)."""
    rgb = np.asarray(rgb, dtype=np.float64)
    best, dist = "stone", 1e9
    for name, f in FAMILIES.items():
        if name in ("ink", "white"):
            continue
        d = float(np.sum((f[2] - rgb) ** 2))
        if d < dist:
            best, dist = name, d
    return best
