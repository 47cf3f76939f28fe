#!/usr/bin/python3
"""Makes every sound and music track of assets/manifest.txt.

  make_sound.py               every sound and track
  make_sound.py NAME ...      only these
  make_sound.py --report      also the listening note: lengths, loudness,
                              peaks and how loud each is heard in the game

Sounds go to assets/sounds/NAME.wav (16-bit mono; short and sample-exact, so
they load without the Vorbis decoder); music to assets/music/NAME.ogg (stereo),
encoded by oggenc from a WAV with a fixed stream serial, so re-running gives
the same bytes. Every track is one seamless loop.

Levels: every file is made to one loudness, TARGET_LUFS, as loudness meters
measure it (synth.lufs: K-weighted, gated, integrated; a track measured round
its loop, a sound over its own length), with its peaks, between the samples
too, kept under the ceiling by a look-ahead limiter. The game then plays each
at its own gain (core/sound_gains.h; music at a tenth of the music volume),
which the report shows as what is heard at full volumes.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]

import numpy as np  # noqa: E402

import manifest  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402
import synth as S  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

TARGET_LUFS = -16.0
# dBFS between the samples; a track keeps more room, since the encoder's
# rounding lifts a peak a little.
CEILING = {"sound": -1.0, "music": -1.5}


def game_gains():
    """The gain of each effect as the game plays it at full effects volume."""
    def source(name):
        with open(os.path.join(ROOT, "core", name)) as f:
            return f.read()
    gains_h = source("sound_gains.h")

    def constant(text, name):
        m = re.search(r"\b" + name + r"\s*=\s*([0-9.eE+-]+)\s*;", text)
        if not m:
            sys.exit(f"make_sound.py: no {name} in core/")
        return float(m.group(1))
    highest = constant(source("rules.h"), "highest_volume")
    rows = re.findall(r'\{"(snd_\w+)",\s*&CoreData::\w+,\s*([0-9.eE+-]+)\}', gains_h)
    if not rows:
        sys.exit("make_sound.py: no effect gains in core/sound_gains.h")
    gains = {name: round(float(per_level) * highest, 12) for name, per_level in rows}
    gains["snd_slide"] = constant(gains_h, "slide_gain")
    return gains


GAME_GAIN = game_gains()


def level(x, loop, ceiling_db):
    """Brings a sound to TARGET_LUFS with its true peak under the ceiling.
    The limiter takes a little loudness off; each round makes that up, and a
    few rounds settle it. Returns the samples and how far short of the target
    they still fall (a sound whose peaks will not allow it)."""
    mono = np.ndim(x) == 1
    for _ in range(8):
        x = x * 10 ** ((TARGET_LUFS - S.lufs(x, loop)) / 20)
        if S.true_peak(x, loop) > ceiling_db:
            y = S.limit(x, ceiling_db - 0.3, loop)
            x = y[:, 0] if mono else y
        if abs(S.lufs(x, loop) - TARGET_LUFS) < 0.05 and S.true_peak(x, loop) <= ceiling_db:
            break
    while S.true_peak(x, loop) > ceiling_db:
        x = x * 10 ** ((ceiling_db - S.true_peak(x, loop) - 0.01) / 20)
    return x, TARGET_LUFS - S.lufs(x, loop)


def write_wav(path, x):
    """16-bit PCM: mono from a vector, stereo from frames x 2."""
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(S.RATE)
        w.writeframes(pcm.tobytes())
    os.replace(tmp, path)


def write_ogg(path, x, name):
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "in.wav")
        write_wav(wav, x)
        out = os.path.join(d, "out.ogg")
        serial = zlib.crc32(name.encode()) & 0x7FFFFFFF
        subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", str(serial), "-o", out, wav], check=True)
        os.replace(out, path) if os.path.dirname(path) == d else _move(out, path)


def _move(src, dst):
    tmp = dst + ".tmp"
    with open(src, "rb") as a, open(tmp, "wb") as b:
        b.write(a.read())
    os.replace(tmp, dst)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--report", action="store_true")
    a = ap.parse_args()
    m = manifest.read(os.path.join(a.assets, "manifest.txt"))
    entries = [e for e in m.sounds if not a.names or e.name in a.names]
    rows = []
    for e in entries:
        if e.music:
            track = music.TRACKS.get(e.name)
            if track is None:
                # A track with no score yet: a world-like loop in the entry's key.
                root = int(round(12 * np.log2((e.tone or 220) / 440) + 69)) - 12
                track = music.Track(100, root, "major", [0, 5, 3, 4])
            x, bar, bars = music.render(track, zlib.crc32(e.name.encode()) & 0xFFFF)
            note = f"{bars} bars at {track.bpm:g} bpm in {track.mode}, loops from its end to 0"
            gain = 1.0
        else:
            fn = sounds.EFFECTS.get(e.name)
            x = S.fade_ends(fn() if fn else sounds.generic(e))
            gain = GAME_GAIN.get(e.name, 1.0)
            note = "" if fn else "generic tone"
        kind = "music" if e.music else "sound"
        x, short = level(x, e.music, CEILING[kind])
        if e.music:
            os.makedirs(os.path.join(a.assets, "music"), exist_ok=True)
            path = os.path.join(a.assets, "music", e.name + ".ogg")
            write_ogg(path, x, e.name)
        else:
            os.makedirs(os.path.join(a.assets, "sounds"), exist_ok=True)
            path = os.path.join(a.assets, "sounds", e.name + ".wav")
            write_wav(path, x)
        if short > 0.5:
            note += f"; {short:.1f} LU under the target, its peaks at the ceiling"
        loud = S.lufs(x, e.music)
        rows.append((e.name, len(x) / S.RATE, path, loud, S.true_peak(x, e.music), gain, note))
        print(f"{e.name}: {path}")
    if a.report:
        print()
        print(f"{'name':22s} {'length s':>8s} {'LUFS':>6s} {'peak dBTP':>9s} {'game gain':>9s} {'heard LUFS':>10s}  note")
        for name, length, path, loud, peak, gain, note in rows:
            heard = loud + 20 * np.log10(gain)
            print(f"{name:22s} {length:8.3f} {loud:6.1f} {peak:9.2f} {gain:9.4g} {heard:10.1f}  {note}")


if __name__ == "__main__":
    main()
