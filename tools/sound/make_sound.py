#!/usr/bin/python3
"""Makes every sound and music track of assets/manifest.txt.

  make_sound.py               every sound and track
  make_sound.py NAME ...      only these
  make_sound.py --report      also the listening note: lengths, loop points,
                              peaks and loudness, as sox measures them

Sounds go to assets/sounds/NAME.wav (16-bit mono; short and sample-exact, so
they load without the Vorbis decoder); music to assets/music/NAME.ogg, encoded
by oggenc from a WAV with a fixed stream serial, so re-running gives the same
bytes. Every track is one seamless loop.

Levels: the game plays each sound at its own gain, read here from the game's
own table (core/sound_gains.h, at the highest effects volume of core/rules.h;
the slide at the gain the cubes play it at). Each file is made as loud as
that gain asks for, so what the player hears sits at one level: effects at
EFFECT_TARGET, music a little under them. A sound whose gain is too low for
that is made as loud as a file can hold, and the report says so.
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

EFFECT_TARGET = -30.0   # dB, K-weighted, as heard in the game at full volume
MUSIC_TARGET = -33.0
PEAK_CEILING = -1.0     # dBFS in the file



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
    # Rounded as the decimal the product stands for, so the files do not
    # change with the last bit of a binary product.
    gains = {name: round(float(per_level) * highest, 12) for name, per_level in rows}
    gains["snd_slide"] = constant(gains_h, "slide_gain")
    return gains


GAME_GAIN = game_gains()
# Typing repeats every letter: it sits under the other sounds.
QUIETER = {"snd_dialog_typing": 8.0}


def level(x, target_db):
    """Scales to a loudness, limits the peak to the ceiling. Returns the
    samples and how far short of the target a full file still falls."""
    x = x * 10 ** ((target_db - S.loudness(x)) / 20)
    ceiling = 10 ** (PEAK_CEILING / 20)
    for _ in range(6):
        p = np.max(np.abs(x))
        if p <= ceiling:
            break
        x = S.soft_limit(x / p * ceiling * 1.3, 1.5) * ceiling / np.tanh(1.5) * np.tanh(1.5)
        x = x * min(1.0, ceiling / np.max(np.abs(x)))
    return x, target_db - S.loudness(x)


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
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
        subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", out, wav], check=True)
        os.replace(out, path) if os.path.dirname(path) == d else _move(out, path)


def _move(src, dst):
    tmp = dst + ".tmp"
    with open(src, "rb") as a, open(tmp, "wb") as b:
        b.write(a.read())
    os.replace(tmp, dst)


def sox_stats(path):
    r = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    out = {}
    for line in r.stderr.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            out[parts[0].strip()] = parts[1]
    return out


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
            target = MUSIC_TARGET
            note = f"loop of {bars} bars at {track.bpm:g} bpm, loops from its end to 0"
        else:
            fn = sounds.EFFECTS.get(e.name)
            x = fn() if fn else sounds.generic(e)
            gain = GAME_GAIN.get(e.name, 1.0)
            target = EFFECT_TARGET - 20 * np.log10(gain) - QUIETER.get(e.name, 0.0)
            x = S.fade_ends(x)
            note = f"game gain {gain:g}" + ("" if fn else "; generic tone")
        x, short = level(x, target)
        if e.music:
            os.makedirs(os.path.join(a.assets, "music"), exist_ok=True)
            path = os.path.join(a.assets, "music", e.name + ".ogg")
            write_ogg(path, x, e.name)
        else:
            os.makedirs(os.path.join(a.assets, "sounds"), exist_ok=True)
            path = os.path.join(a.assets, "sounds", e.name + ".wav")
            write_wav(path, x)
        if short > 0.5:
            note += f"; {short:.1f} dB under its level at full file"
        heard = S.loudness(x) + (0 if e.music else 20 * np.log10(GAME_GAIN.get(e.name, 1.0)))
        rows.append((e.name, len(x) / S.RATE, path, heard, note))
        print(f"{e.name}: {path}")
    if a.report:
        print()
        print(f"{'name':22s} {'length s':>8s} {'peak dBFS':>9s} {'RMS dBFS':>9s} {'heard dB':>8s}  note")
        for name, length, path, heard, note in rows:
            st = sox_stats(path)
            print(f"{name:22s} {length:8.3f} {st.get('Pk lev dB', '?'):>9s} {st.get('RMS lev dB', '?'):>9s} "
                  f"{heard:8.1f}  {note}")


if __name__ == "__main__":
    main()
