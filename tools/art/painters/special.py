"""The special levels' formation: its nine positions, the loose blocks it
gathers, and the cutscenes' glows and vortex."""
import os
import re

import numpy as np

import block as B
import palette
import raster as R
from registry import paints

# The formation as the game states it (special/formation.h): its nine cells
# and the cube's frame for each set of live edges. Read from there, so the art
# follows the game's table instead of a copy of it.
FORMATION_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "special", "formation.h")


def _formation():
    text = open(FORMATION_H).read()
    cells = {}
    for k, dx, dy, letter, corner, first, second in re.findall(
            r"\{(\d), (-?\d), (-?\d), '([A-I])', (true|false), (\d), (\d)\}", text):
        cells[letter] = (int(k), int(dx), int(dy), corner == "true", int(first), int(second))
    frames_block = re.search(r"kCubeFrames\{(.*?)\};", text, re.S).group(1)
    cube_frames = [int(n) for n in re.findall(r"^\s*(\d+),", frames_block, re.M)]
    if len(cells) != 9 or len(cube_frames) != 16:
        raise SystemExit(f"{FORMATION_H}: could not read the formation's cells and frames")
    return cells, cube_frames


CELLS, CUBE_FRAMES = _formation()
_AT = {(dx, dy): k for k, dx, dy, *_ in CELLS.values()}
_SIDES = ((0, -1), (1, 0), (0, 1), (-1, 0))  # up, right, down, left


def live_cells(letter, frame):
    """The cells live beside this one when the game shows it in this frame."""
    k, _dx, _dy, corner, first, second = CELLS[letter]
    if k == 5:
        bits = CUBE_FRAMES.index(frame) if frame in CUBE_FRAMES else 0
        return {n for b, n in enumerate((2, 4, 6, 8)) if bits & (1 << b)}
    if corner:  # 0 the first, 1 the second, 2 both
        return [{first}, {second}, {first, second}][min(frame, 2)]
    # An edge always holds on to the cube; its frame adds its two corners.
    return {5} | ({first} if frame & 1 else set()) | ({second} if frame & 2 else set())


def joins(letter, frame):
    """Which sides (up, right, down, left) run into a live neighbour."""
    _k, dx, dy, *_ = CELLS[letter]
    live = live_cells(letter, frame)
    return tuple(_AT.get((dx + sx, dy + sy)) in live for sx, sy in _SIDES)


@paints(pattern=r"spr_special_level_cubo(_HD|_25HD)?_position([A-I])")
def position(e):
    """A piece of the formation: one magenta block joined on the sides that a
    live neighbour holds in each frame, so the live pieces read as one mass;
    the cube in the middle has a ring, the slots a dot."""
    m = re.fullmatch(r"spr_special_level_cubo(_HD|_25HD)?_position([A-I])", e.name)
    letter = m.group(2)
    out = []
    for f in range(e.frames):
        layer = R.Layer(e.w, e.h)
        shape = B.paint_block(layer, "magenta", joins=joins(letter, f),
                              front=e.h * 0.18 if m.group(1) == "_25HD" else 0, base=2.0, radius=e.w * 0.12)
        cx, cy = shape.centre
        mark = (R.sdf_cover(e.w, e.h, R.sd_ring(cx, cy, e.w * 0.2, e.w * 0.07)) if letter == "E"
                else R.circle(e.w, e.h, cx, cy, e.w * 0.08))
        B.emboss(layer, shape, mark, "magenta", 4)
        out.append(layer.to_rgba8())
    return out


@paints(pattern=r"spr_special_level_cubo(_HD|_25HD)?_attacher")
def attacher(e):
    layer = R.Layer(e.w, e.h)
    shape = B.paint_block(layer, "magenta", front=e.h * 0.18 if "25HD" in e.name else 0, base=1.6, chamfer=e.w * 0.18)
    cx, cy = shape.centre
    B.emboss(layer, shape, R.sdf_cover(e.w, e.h, R.sd_ring(cx, cy, e.w * 0.18, e.w * 0.06)), "magenta", 4)
    return [layer.to_rgba8()] * e.frames


@paints(pattern=r"(spr_)?cutscene_.*|spr_final_CUBO")
def cutscene_piece(e):
    W, H = e.w, e.h
    layer = R.Layer(W, H)
    name = e.name.lower()
    shadow = "shadow" in name
    if "cubo" in name and "particle" not in name:
        # The ring's cubes are the player's blue; the final cube is gold.
        B.paint_block(layer, "gold" if "final" in name else "blue", base=2.2)
    elif "shafts" in name:
        # A ray drawn from its left end and stretched over the room: bright
        # along its middle, soft at its two edges.
        ys = (np.arange(H)[:, None] + 0.5) / H
        across = np.broadcast_to(np.cos((ys - 0.5) * np.pi) ** 2, (H, W))
        layer.paint(across, palette.tone("gold", 4), 0.85)
    elif "sparkles" in name:
        layer.paint(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.5), palette.tone("white", 4))
    elif "vortex" in name and "particle" not in name:
        ang = np.arctan2(np.arange(H)[:, None] - H / 2, np.arange(W)[None, :] - W / 2)
        r = np.hypot(np.arange(H)[:, None] - H / 2, np.arange(W)[None, :] - W / 2) / (min(W, H) / 2)
        arms = 0.5 + 0.5 * np.cos(3 * ang + 6 * r)
        layer.paint(np.clip(1 - r, 0, 1) * arms, palette.tone(shadow and "ink" or "magenta", 3.4), 0.9)
    else:
        # Glows and particles: the vortex's in its magenta, the cube's in its
        # blue, the final glow in gold, the plain glow pale.
        fam = ("ink" if shadow else "magenta" if "vortex" in name else "blue" if "cubo" in name
               else "gold" if "final" in name else "ice")
        layer.paint(R.blur(R.circle(W, H, W / 2, H / 2, min(W, H) * 0.42), max(1, min(W, H) // 8)),
                    palette.tone(fam, 3.6), 0.9)
    return [layer.to_rgba8()] * e.frames
