#!/usr/bin/python3
"""Draws every sprite of assets/manifest.txt into assets/sprites/NAME.png.

  make_art.py                 every sprite of the manifest
  make_art.py NAME ...        only these
  make_art.py --sheet FILE    also a contact sheet of every sprite, named
  make_art.py --list          which painter draws each entry

Frames lie side by side, left to right, at the manifest's size. Re-running
gives the same files byte for byte. An entry with no painter of its own gets
generic art from its shape and colour, so a new entry always gets a file.
"""
import argparse
import dataclasses
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]

import numpy as np  # noqa: E402

import generic  # noqa: E402
import manifest  # noqa: E402
import painters  # noqa: E402,F401
import raster  # noqa: E402
from registry import painter_for  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def detailed(entry):
    """The entry as its image is painted: a sprite of detail d holds d image
    pixels to each of its own, so it is painted at d times its size."""
    d = entry.detail
    if d == 1:
        return entry
    return dataclasses.replace(entry, w=entry.w * d, h=entry.h * d,
                               origin=(entry.origin[0] * d, entry.origin[1] * d), detail=1)


def draw(entry):
    entry = detailed(entry)
    fn = painter_for(entry.name)
    frames = fn(entry) if fn else generic.paint(entry)
    if len(frames) != entry.frames:
        raise SystemExit(f"{entry.name}: painted {len(frames)} frames, the manifest says {entry.frames}")
    for f in frames:
        if f.shape != (entry.h, entry.w, 4) or f.dtype != np.uint8:
            raise SystemExit(f"{entry.name}: painted {f.shape[1]}x{f.shape[0]}, the manifest says "
                             f"{entry.w}x{entry.h}")
    return raster.strip(frames), fn is not None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--sheet")
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args()

    m = manifest.read(os.path.join(a.assets, "manifest.txt"))
    entries = [e for e in m.sprites if not a.names or e.name in a.names]
    missing = set(a.names) - {e.name for e in entries}
    if missing:
        raise SystemExit("not in the manifest: " + ", ".join(sorted(missing)))
    if a.list:
        for e in entries:
            fn = painter_for(e.name)
            print(f"{e.name:44s} {fn.__module__ + '.' + fn.__name__ if fn else '(generic)'}")
        return
    out_dir = os.path.join(a.assets, "sprites")
    os.makedirs(out_dir, exist_ok=True)
    sheets = []
    generic_names = []
    for e in entries:
        img, own = draw(e)
        raster.save_png(os.path.join(out_dir, e.name + ".png"), img)
        sheets.append((e, img))
        if not own:
            generic_names.append(e.name)
    if generic_names:
        print("generic art (no painter yet): " + ", ".join(generic_names))
    print(f"{len(entries)} sprites written to {out_dir}")
    if a.sheet:
        import contact_sheet
        contact_sheet.write(a.sheet, sheets)
        print("contact sheet: " + a.sheet)


if __name__ == "__main__":
    main()
