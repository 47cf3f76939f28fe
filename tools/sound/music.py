"""The music: a small step sequencer and one loop per track.

A track is a tempo, a key and mode, a four-chord round and its instruments.
It runs sixteen bars: the first four quiet, then the beat, then a turn of
the tune, so the loop breathes. Everything is placed in a Loop buffer, so
notes and echoes that ring past the last bar come back under the first.
"""
from dataclasses import dataclass, field

import numpy as np

import synth as S

MODES = {
    "major":      [0, 2, 4, 5, 7, 9, 11],
    "minor":      [0, 2, 3, 5, 7, 8, 10],
    "dorian":     [0, 2, 3, 5, 7, 9, 10],
    "lydian":     [0, 2, 4, 6, 7, 9, 11],
    "phrygian":   [0, 1, 3, 5, 7, 8, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---------------------------------------------------------------- instruments

def _n(sec):
    return max(1, int(round(sec * S.RATE)))


def pluck(f, dur, bright=3500):
    n = _n(dur + 0.25)
    x = S.osc("tri", f, n) * 0.7 + S.osc("saw", f * 1.002, n) * 0.3
    return S.lowpass(x, bright) * S.decay(n, 0.18 + dur * 0.3, 0.003)


def bell(f, dur, bright=0):
    n = _n(dur + 0.8)
    return S.fm(f, n, ratio=3.01, index=2.2, index_env=S.decay(n, 0.25)) * S.decay(n, 0.45, 0.002)


def keys(f, dur, bright=0):
    n = _n(dur + 0.3)
    return S.fm(f, n, ratio=1.0, index=1.4, index_env=S.decay(n, 0.3)) * S.adsr(n, 0.004, 0.3, 0.35, 0.25, hold=dur)


def pad(f, dur, bright=1800):
    n = _n(dur + 0.6)
    x = sum(S.osc("saw", f * d, n) for d in (0.996, 1.0, 1.005)) / 3
    return S.lowpass(x, bright) * S.adsr(n, 0.35, 0.5, 0.8, 0.6, hold=dur)


def bass(f, dur, bright=900):
    n = _n(dur + 0.08)
    x = S.osc("square", f, n, duty=0.4) * 0.6 + S.osc("sine", f, n) * 0.6
    return S.lowpass(x, bright) * S.adsr(n, 0.004, 0.12, 0.55, 0.06, hold=dur)


def lead(f, dur, bright=4200):
    n = _n(dur + 0.1)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * np.arange(n) / S.RATE) * np.clip(np.arange(n) / (0.2 * S.RATE), 0, 1)
    x = S.osc("square", f * vib, n, duty=0.25)
    return S.lowpass(x, bright) * S.adsr(n, 0.01, 0.15, 0.6, 0.08, hold=dur)


def kick(*_):
    n = _n(0.3)
    f = 48 + 110 * np.exp(-np.arange(n) / (0.03 * S.RATE))
    return S.osc("sine", f, n) * S.decay(n, 0.11, 0.001)


def snare(*_):
    n = _n(0.22)
    body = S.osc("tri", 190, n) * S.decay(n, 0.04, 0.001)
    hiss = S.bandpass(S.noise(n, "snare"), 1200, 8000) * S.decay(n, 0.07, 0.001)
    return body * 0.5 + hiss * 0.8


def hat(*_):
    n = _n(0.06)
    return S.highpass(S.noise(n, "hat"), 7000) * S.decay(n, 0.015, 0.0005)


def shaker(*_):
    n = _n(0.09)
    return S.bandpass(S.noise(n, "shaker"), 4000, 10000) * S.adsr(n, 0.02, 0.03, 0.2, 0.04)


INSTRUMENTS = {"pluck": pluck, "bell": bell, "keys": keys, "pad": pad, "bass": bass, "lead": lead}
DRUMS = {"k": kick, "s": snare, "h": hat, "x": shaker}


# ---------------------------------------------------------------- a track

@dataclass
class Track:
    bpm: float
    root: int                      # MIDI note of the key's root, around the bass octave
    mode: str
    chords: list                   # scale degrees (0-based) of the four chords
    melody: str = "pluck"
    harmony: str = "pad"
    drums: list = field(default_factory=lambda: ["k...s...k.k.s...", "..h...h...h...h."])
    arp: str = "0.1.2.1.0.1.2.1."  # chord tones over sixteen steps ('.' rests)
    swing: float = 0.0
    echo: float = 0.375            # beats
    bars: int = 16
    bright: float = 3500
    gains: dict = field(default_factory=dict)


def chord_notes(t, degree, octave=0):
    scale = MODES[t.mode]
    out = []
    for k in (0, 2, 4, 6):
        d = degree + k
        out.append(t.root + 12 * octave + scale[d % 7] + 12 * (d // 7))
    return out


def motif(t, seed):
    """A two-bar tune: scale steps that walk near the chord, some rests."""
    rs = np.random.RandomState(seed)
    steps = []
    pos = 0
    for i in range(16):
        if rs.rand() < (0.3 if i % 2 else 0.15):
            steps.append(None)
            continue
        pos = int(np.clip(pos + rs.choice([-2, -1, 0, 1, 1, 2]), -2, 7))
        steps.append(pos)
    steps[0] = 0
    return steps


def render(t, seed):
    beat = 60.0 / t.bpm
    step = beat / 4
    bar = beat * 4
    loop = S.Loop(bar * t.bars)
    parts = {k: S.Loop(bar * t.bars) for k in ("drums", "bass", "harmony", "arp", "melody")}
    tunes = [motif(t, seed), motif(t, seed + 1)]
    scale = MODES[t.mode]
    play = INSTRUMENTS
    for b in range(t.bars):
        deg = t.chords[b % len(t.chords)]
        ch = chord_notes(t, deg)
        t0 = b * bar
        section = 0 if b < 4 else (2 if b >= 12 else 1)
        # Harmony: the chord held for the bar.
        for m in ch[:3]:
            parts["harmony"].place(t0, play[t.harmony](hz(m + 12), bar * 0.95, t.bright * 0.5))
        # Bass: root on the beat, fifth on the off-beat when the beat runs.
        for i in range(4 if section else 1):
            m = ch[0] - 12 + (7 if (section and i % 2 == 1) else 0)
            parts["bass"].place(t0 + i * beat, bass(hz(m), beat * (0.9 if section else 3.8)))
        # Arpeggio of chord tones.
        for i, c in enumerate(t.arp):
            if c == ".":
                continue
            swing = t.swing * step if i % 2 else 0
            m = ch[int(c) % 4] + 24
            parts["arp"].place(t0 + i * step + swing, play[t.melody](hz(m), step * 1.5, t.bright))
        # The tune, from the fifth bar on; the last four bars take the second motif.
        if section:
            tune = tunes[1 if section == 2 else 0]
            half = (b % 2) * 8
            for i in range(8):
                d = tune[half + i]
                if d is None:
                    continue
                sd = deg + d
                m = t.root + 24 + scale[sd % 7] + 12 * (sd // 7)
                length = step * 2
                if i + 1 < 8 and tune[half + i + 1] is None:
                    length = step * 4
                parts["melody"].place(t0 + i * step * 2, lead(hz(m), length * 0.9, t.bright))
        # Drums from the fifth bar; a lighter pattern at the start.
        if section:
            for row in t.drums:
                for i, c in enumerate(row):
                    if c in DRUMS:
                        swing = t.swing * step if i % 2 else 0
                        parts["drums"].place(t0 + i * step + swing, DRUMS[c]())
        else:
            parts["drums"].place(t0 + 8 * step, shaker())
    g = {"drums": 0.55, "bass": 0.5, "harmony": 0.22, "arp": 0.25, "melody": 0.22}
    g.update(t.gains)
    lead_wet = S.echo(parts["melody"].buf, t.echo * beat, 0.3, 3, 2500)
    arp_wet = S.echo(parts["arp"].buf, t.echo * beat * 2, 0.25, 2, 2000)
    mix = (parts["drums"].buf * g["drums"] + S.highpass(parts["bass"].buf, 35) * g["bass"] +
           parts["harmony"].buf * g["harmony"] + arp_wet * g["arp"] + lead_wet * g["melody"])
    loop.buf = S.highpass(mix, 25)
    return loop.buf, bar, t.bars


# One track a world, and the title's and the level select's.
TRACKS = {
    "music_world_01": Track(100, 48, "major", [0, 5, 3, 4], "pluck", "pad"),
    "music_world_02": Track(108, 45, "minor", [0, 5, 2, 6], "keys", "pad",
                            arp="0.2.1.2.3.2.1.2.", swing=0.12),
    "music_world_03": Track(96, 50, "dorian", [0, 3, 0, 6], "bell", "pad",
                            drums=["k.....k.s.......", "h.h.h.h.h.h.h.hx"]),
    "music_world_04": Track(116, 40, "minor", [0, 6, 5, 4], "pluck", "pad",
                            drums=["k..k..k.s..k..s.", "hhhhhhhhhhhhhhhh"], arp="0120312001203120", bright=3000),
    "music_world_05": Track(90, 41, "lydian", [0, 1, 0, 4], "bell", "pad",
                            drums=["k.......s.......", "....h.......h..."], arp="0...2...1...3..."),
    "music_world_06": Track(122, 43, "minor", [0, 3, 4, 0], "keys", "pad",
                            drums=["k.k...k.s..k.ks.", "..h.h.h...h.h.hh"], arp="0.1.2.3.2.1.0.1."),
    "music_world_07": Track(84, 47, "phrygian", [0, 1, 0, 6], "bell", "pad",
                            drums=["k.......s.....k.", "..x...x...x...x."], arp="0..1..2..3..2..1", bright=2600),
    "music_title_screen": Track(104, 48, "mixolydian", [0, 6, 3, 0], "bell", "pad",
                                drums=["k...s...k...s...", "h.h.h.h.h.h.h.h."]),
    "music_main_menu": Track(92, 45, "major", [0, 4, 5, 3], "keys", "pad",
                             drums=["k.......s.......", "..h...h...h...h."], arp="0.2.1.2.0.2.1.3."),
}
