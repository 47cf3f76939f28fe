"""Reads assets/manifest.txt the way the game does (engine/assets/assets.cpp).

Only what the generators need: every sprite with its size, frames, origin,
shape, colour and alpha, and every sound and music name. Lines the game
would refuse are skipped here too, with the same first-line-wins rule.
"""
from dataclasses import dataclass, field


@dataclass
class SpriteEntry:
    name: str
    w: int
    h: int
    frames: int = 1
    origin: tuple = (0.0, 0.0)
    shape: str = "rect"
    colour: tuple = None   # (r, g, b) 0..255, or None for the name's own colour
    alpha: float = 1.0
    detail: int = 1        # image pixels to a sprite pixel, each way
    line: int = 0


@dataclass
class SoundEntry:
    name: str
    music: bool
    tone: float = 0.0
    ms: float = 0.0
    line: int = 0


@dataclass
class Manifest:
    sprites: list = field(default_factory=list)
    sounds: list = field(default_factory=list)

    def sprite(self, name):
        return next((s for s in self.sprites if s.name == name), None)


def _colour(text):
    if len(text) != 7 or text[0] != "#":
        raise ValueError("colour is #RRGGBB")
    v = int(text[1:], 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def _sprite(words, line):
    s = SpriteEntry(words[1], int(words[2]), int(words[3]), line=line)
    for word in words[4:]:
        key, _, val = word.partition("=")
        if key == "frames":
            s.frames = int(val)
        elif key == "detail":
            s.detail = int(val)
            if not 1 <= s.detail <= 8:
                raise ValueError("detail is 1 to 8")
        elif key == "origin":
            if val in ("centre", "center"):
                s.origin = (s.w / 2, s.h / 2)
            else:
                x, y = val.split(",")
                s.origin = (float(x), float(y))
        elif key == "shape":
            if val not in ("rect", "ellipse", "frame", "none"):
                raise ValueError("bad shape")
            s.shape = val
        elif key in ("colour", "color"):
            s.colour = _colour(val)
        elif key == "alpha":
            s.alpha = float(val)
        elif key == "mask":
            pass
        else:
            raise ValueError("unknown setting " + word)
    if s.w < 1 or s.h < 1 or s.frames < 1:
        raise ValueError("bad size")
    return s


def _sound(words, line):
    s = SoundEntry(words[1], words[0] == "music", line=line)
    for word in words[2:]:
        key, _, val = word.partition("=")
        if key == "tone":
            s.tone = float(val)
        elif key == "ms":
            s.ms = float(val)
        else:
            raise ValueError("unknown setting " + word)
    return s


def read(path):
    m = Manifest()
    seen = set()
    with open(path, encoding="utf-8") as f:
        for n, text in enumerate(f, 1):
            words = text.split()
            if not words or words[0].startswith("#"):
                continue
            try:
                if words[0] == "sprite":
                    entry, key = _sprite(words, n), ("sprite", words[1])
                    target = m.sprites
                elif words[0] in ("sound", "music"):
                    entry, key = _sound(words, n), ("sound", words[1])
                    target = m.sounds
                else:
                    continue
            except (ValueError, IndexError):
                continue  # the game reports it; the generators skip it
            if key in seen:
                continue
            seen.add(key)
            target.append(entry)
    return m
