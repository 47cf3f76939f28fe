#!/usr/bin/env python3
"""One PNG of a world's levels, each shown at its first playable frame.

    scripts/contact_sheet.py OUT.png LEVEL... [--cubo build/cubo] [--columns 3] [--mode 2]

Each level is played headless from its stored solution (tests/solutions/Level_N.txt,
or Level_N_Prototype.txt with --mode 2, the second game, which plays in the classic view)
with the presses before its first move, so the opening lines are read and
closed as a player closes them; the frame before that move (for a level that
takes its first move at once, the frame once the room is revealed) is taken
in the flat view at render scale 1 (320 x 180). The frames are laid out in rows on a dark sheet. Only the
standard library is used: the game writes plain 8-bit RGBA PNGs, which are
read and written here with zlib.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAP = 4
BACK = (38, 38, 42, 255)
# A level that takes its first move at once is still being revealed then.
FADED_IN = 120


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour != 6 or interlace:
                raise ValueError(path + ': not 8-bit RGBA without interlace')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\x00' + r for r in rows)
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def first_move_step(script, shots_count):
    """The step of the first move key of a stored solution (or, where
    `shots_count`, of its first shot: the second game may open with shots)."""
    for line in open(script):
        words = line.split()
        if len(words) >= 3 and not words[0].startswith('#') and words[1] == 'key' and \
                words[2] in ('Left', 'Right', 'Up', 'Down'):
            return int(words[0])
        if shots_count and len(words) >= 2 and not words[0].startswith('#') and words[1] == 'click':
            return int(words[0])
    raise ValueError(script + ': no move key')


def frame_of(cubo, level, tmp, mode):
    """The frame before the first move, once the room has faded in: only the
    solution's lines before its first move are played (the opening lines)."""
    room = 'Level_%d_Prototype' % level if mode == 2 else 'Level_%d' % level
    script = os.path.join(ROOT, 'tests', 'solutions', room + '.txt')
    first = first_move_step(script, mode == 2)
    opening = os.path.join(tmp, 'Level_%d.txt' % level)
    with open(opening, 'w') as f:
        for line in open(script):
            words = line.split()
            if words and not words[0].startswith('#') and int(words[0]) < first:
                f.write(line)
    step = max(first - 1, FADED_IN)
    out = os.path.join(tmp, 'Level_%d.png' % level)
    subprocess.run([cubo, '--headless', '--platform', '0', '--scale', '1', '--mode', str(mode),
                    '--level', str(level), '--input', opening, '--steps', str(step + 1), '--screenshot', '%d:%s' % (step, out)],
                   check=True, stdout=subprocess.DEVNULL)
    return read_png(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('out')
    ap.add_argument('levels', type=int, nargs='+')
    ap.add_argument('--cubo', default=os.path.join(ROOT, 'build', 'cubo'))
    ap.add_argument('--columns', type=int, default=3)
    ap.add_argument('--mode', type=int, choices=(1, 2), default=1)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        frames = [frame_of(a.cubo, n, tmp, a.mode) for n in a.levels]
    fw, fh = frames[0][0], frames[0][1]
    cols = min(a.columns, len(frames))
    lines = (len(frames) + cols - 1) // cols
    W, H = cols * fw + (cols + 1) * GAP, lines * fh + (lines + 1) * GAP
    sheet = [bytearray(bytes(BACK) * W) for _ in range(H)]
    for i, (w, h, rows) in enumerate(frames):
        x0 = GAP + (i % cols) * (fw + GAP)
        y0 = GAP + (i // cols) * (fh + GAP)
        for y in range(min(h, fh)):
            sheet[y0 + y][x0 * 4:(x0 + min(w, fw)) * 4] = rows[y][:min(w, fw) * 4]
    write_png(a.out, W, H, [bytes(r) for r in sheet])
    print('%s: %d levels, %d x %d' % (a.out, len(frames), W, H))


if __name__ == '__main__':
    sys.exit(main())
