"""The music: a small step sequencer and one stereo loop per track.

A track is a tempo, a key and mode, two chord rounds and its own voices: the
instrument of each part, its drum kit and grooves, where each part stands
between the speakers. It runs through a form of sections (a quiet opening,
the tune, a turn to the second round with an answering line, a break with
the drums out, the tune again with everything), so the loop breathes, and it
comes back to its opening without a seam: everything is placed in a loop
buffer, so notes and echoes that ring past the last bar sound under the first.
"""
from dataclasses import dataclass, field

import numpy as np

import synth as S

MODES = {
    "major":      [0, 2, 4, 5, 7, 9, 11],
    "minor":      [0, 2, 3, 5, 7, 8, 10],
    "harmonic":   [0, 2, 3, 5, 7, 8, 11],
    "dorian":     [0, 2, 3, 5, 7, 9, 10],
    "lydian":     [0, 2, 4, 6, 7, 9, 11],
    "phrygian":   [0, 1, 3, 5, 7, 8, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def _n(sec):
    return max(1, int(round(sec * S.RATE)))


def _t(n):
    return np.arange(n) / S.RATE


# ---------------------------------------------------------------- instruments
# Each takes a frequency, a length in seconds and a brightness (a low-pass
# cut-off in Hz) and returns mono samples that ring out past the length.

def pluck(f, dur, bright=3500):
    n = _n(dur + 0.25)
    x = S.osc("tri", f, n) * 0.7 + S.osc("saw", f * 1.002, n) * 0.3
    return S.lowpass(x, bright) * S.decay(n, 0.18 + dur * 0.3, 0.003)


def bell(f, dur, bright=0):
    n = _n(dur + 0.8)
    return S.fm(f, n, ratio=3.01, index=2.2, index_env=S.decay(n, 0.25)) * S.decay(n, 0.45, 0.002)


def glass(f, dur, bright=0):
    n = _n(dur + 1.2)
    x = S.fm(f, n, ratio=4.0, index=1.2, index_env=S.decay(n, 0.6)) * 0.7 + S.osc("sine", f * 2, n) * 0.2
    return x * S.decay(n, 0.9, 0.004)


def keys(f, dur, bright=0):
    n = _n(dur + 0.3)
    return S.fm(f, n, ratio=1.0, index=1.4, index_env=S.decay(n, 0.3)) * S.adsr(n, 0.004, 0.3, 0.35, 0.25, hold=dur)


def marimba(f, dur, bright=0):
    n = _n(min(dur, 0.4) + 0.35)
    x = S.osc("sine", f, n) + 0.35 * S.osc("sine", f * 4, n) * S.decay(n, 0.03)
    return x * S.decay(n, 0.22, 0.001)


def kalimba(f, dur, bright=0):
    n = _n(0.6)
    x = S.fm(f, n, ratio=5.4, index=0.8, index_env=S.decay(n, 0.02)) + 0.2 * S.osc("sine", f * 2.01, n)
    return x * S.decay(n, 0.28, 0.001)


def organ(f, dur, bright=0):
    n = _n(dur + 0.15)
    x = sum(w * S.osc("sine", f * h, n) for h, w in ((0.5, 0.5), (1, 1.0), (2, 0.5), (3, 0.25), (4, 0.15)))
    trem = 1 + 0.08 * np.sin(2 * np.pi * 5.8 * _t(n))
    return x * trem * S.adsr(n, 0.03, 0.1, 0.9, 0.12, hold=dur) * 0.5


def pad(f, dur, bright=1800):
    n = _n(dur + 0.6)
    x = sum(S.osc("saw", f * d, n) for d in (0.996, 1.0, 1.005)) / 3
    return S.lowpass(x, bright) * S.adsr(n, 0.35, 0.5, 0.8, 0.6, hold=dur)


def strings(f, dur, bright=2400):
    n = _n(dur + 0.8)
    vib = 1 + 0.003 * np.sin(2 * np.pi * 5.2 * _t(n))
    x = sum(S.osc("saw", f * d * vib, n) for d in (0.994, 1.0, 1.007)) / 3
    return S.lowpass(x, bright) * S.adsr(n, 0.5, 0.6, 0.85, 0.7, hold=dur)


def choir(f, dur, bright=0):
    """A sung 'ah': a buzz through three vowel bands."""
    n = _n(dur + 0.8)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 4.8 * _t(n))
    buzz = sum(S.osc("saw", f * d * vib, n) for d in (0.997, 1.003)) / 2
    x = sum(g * S.bandpass(buzz, lo, hi) for lo, hi, g in ((600, 900, 1.0), (1000, 1400, 0.6), (2400, 3000, 0.25)))
    return x * S.adsr(n, 0.45, 0.5, 0.85, 0.7, hold=dur) * 2.0


def bass(f, dur, bright=900):
    n = _n(dur + 0.08)
    x = S.osc("square", f, n, duty=0.4) * 0.6 + S.osc("sine", f, n) * 0.6
    return S.lowpass(x, bright) * S.adsr(n, 0.004, 0.12, 0.55, 0.06, hold=dur)


def sub(f, dur, bright=0):
    n = _n(dur + 0.1)
    x = S.osc("sine", f, n) + 0.15 * S.osc("tri", f * 2, n)
    return x * S.adsr(n, 0.01, 0.2, 0.8, 0.08, hold=dur)


def acid(f, dur, bright=1400):
    n = _n(dur + 0.06)
    x = S.osc("saw", f, n)
    return S.sweep_filter(x, bright * 2.2, bright * 0.35, parts=6) * S.adsr(n, 0.003, 0.08, 0.5, 0.04, hold=dur)


def lead(f, dur, bright=4200):
    n = _n(dur + 0.1)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * _t(n)) * np.clip(_t(n) / 0.2, 0, 1)
    x = S.osc("square", f * vib, n, duty=0.25)
    return S.lowpass(x, bright) * S.adsr(n, 0.01, 0.15, 0.6, 0.08, hold=dur)


def saw_lead(f, dur, bright=3600):
    n = _n(dur + 0.12)
    vib = 1 + 0.005 * np.sin(2 * np.pi * 6.0 * _t(n)) * np.clip(_t(n) / 0.25, 0, 1)
    x = (S.osc("saw", f * vib, n) + S.osc("saw", f * 1.006 * vib, n)) / 2
    return S.lowpass(x, bright) * S.adsr(n, 0.008, 0.2, 0.65, 0.1, hold=dur)


def flute(f, dur, bright=0):
    n = _n(dur + 0.12)
    vib = 1 + 0.005 * np.sin(2 * np.pi * 5.0 * _t(n)) * np.clip(_t(n) / 0.3, 0, 1)
    tone = S.osc("sine", f * vib, n) + 0.12 * S.osc("sine", f * 2 * vib, n)
    breath = S.bandpass(S.noise(n, "flute", round(f)), f * 0.8, f * 2.5) * 0.25
    return (tone + breath) * S.adsr(n, 0.05, 0.2, 0.75, 0.1, hold=dur)


# ---------------------------------------------------------------- drums

def kick(kit):
    n = _n(0.35)
    top, low, tau = {"soft": (90, 50, 0.1), "punch": (140, 48, 0.12), "deep": (80, 38, 0.22)}[kit]
    f = low + top * np.exp(-np.arange(n) / (0.03 * S.RATE))
    click = S.highpass(S.noise(n, "kick"), 2000) * S.decay(n, 0.003, 0.0005) * (0.3 if kit == "punch" else 0.1)
    return S.osc("sine", f, n) * S.decay(n, tau, 0.001) + click


def snare(kit):
    n = _n(0.25)
    body = S.osc("tri", 180 if kit == "deep" else 200, n) * S.decay(n, 0.045, 0.001)
    hiss = S.bandpass(S.noise(n, "snare"), 1200, 8000) * S.decay(n, 0.08 if kit == "deep" else 0.06, 0.001)
    return body * 0.5 + hiss * 0.8


def clap(kit):
    n = _n(0.25)
    hits = np.zeros(n)
    for i, at in enumerate((0, 0.011, 0.022)):
        a = _n(at)
        m = n - a
        hits[a:] += S.noise(m, "clap", i) * S.decay(m, 0.01 if i < 2 else 0.09, 0.0005)
    return S.bandpass(hits, 900, 6000) * 0.9


def rim(kit):
    n = _n(0.08)
    return (S.osc("tri", 1700, n) * 0.5 + S.bandpass(S.noise(n, "rim"), 2000, 6000) * 0.5) * S.decay(n, 0.012, 0.0003)


def hat(kit):
    n = _n(0.06)
    return S.highpass(S.noise(n, "hat"), 7000) * S.decay(n, 0.015, 0.0005)


def open_hat(kit):
    n = _n(0.3)
    return S.highpass(S.noise(n, "open hat"), 6500) * S.decay(n, 0.11, 0.001) * 0.7


def ride(kit):
    n = _n(0.6)
    ping = S.fm(3100, n, ratio=1.48, index=1.5, index_env=S.decay(n, 0.05)) * 0.15
    wash = S.highpass(S.noise(n, "ride"), 5000) * 0.35
    return (ping + wash) * S.decay(n, 0.25, 0.001)


def shaker(kit):
    n = _n(0.09)
    return S.bandpass(S.noise(n, "shaker"), 4000, 10000) * S.adsr(n, 0.02, 0.03, 0.2, 0.04)


def tom(kit, pitch=1.0):
    n = _n(0.4)
    f = 95 * pitch * (1 + 0.5 * np.exp(-np.arange(n) / (0.04 * S.RATE)))
    return S.osc("sine", f, n) * S.decay(n, 0.16, 0.001) + S.bandpass(S.noise(n, "tom"), 200, 2000) * S.decay(n, 0.02) * 0.2


INSTRUMENTS = {f.__name__: f for f in (pluck, bell, glass, keys, marimba, kalimba, organ, pad, strings, choir,
                                         bass, sub, acid, lead, saw_lead, flute)}
# Each drum letter, its sound and where it stands (-1 left, 1 right).
DRUMS = {
    "k": (kick, 0.0), "s": (snare, 0.05), "c": (clap, -0.1), "r": (rim, 0.3),
    "h": (hat, 0.3), "o": (open_hat, 0.3), "y": (ride, -0.35), "x": (shaker, -0.3),
    "t": (lambda kit: tom(kit, 1.5), -0.4), "m": (lambda kit: tom(kit, 1.0), 0.0),
    "l": (lambda kit: tom(kit, 0.7), 0.4),
}


# ---------------------------------------------------------------- a track

@dataclass
class Track:
    bpm: float
    root: int                      # MIDI note of the key's root, around the bass octave
    mode: str
    chords: list                   # scale degrees (0-based) of the first round, one a bar
    turn: list = None              # the second round (default: the first from its third chord)
    arp_voice: str = "pluck"       # the chord's broken notes
    lead_voice: str = "lead"       # the tune
    pad_voice: str = "pad"         # the held chord
    bass_voice: str = "bass"
    answer_voice: str = None       # the answering line of the turn (default: the arp's voice)
    kit: str = "soft"
    groove: list = field(default_factory=lambda: ["k...s...k.k.s...", "..h...h...h...h."])
    break_groove: list = field(default_factory=lambda: ["....x.......x..."])
    bass_line: str = "r.r.f.r.r.r.f.o."  # r root, f fifth, o octave, '-' holds, '.' rests
    arp: str = "0.1.2.1.0.1.2.1."  # chord tones over sixteen steps ('.' rests)
    swing: float = 0.0
    echo: float = 0.375            # beats
    bright: float = 3500
    form: list = field(default_factory=lambda: [("open", 4), ("tune", 8), ("turn", 8), ("break", 4), ("tune", 8)])
    width: float = 0.6             # how far apart the pad's two sides stand
    gains: dict = field(default_factory=dict)


# Which parts play in each section.
SECTIONS = {
    "open":  {"pad", "arp", "break_drums"},
    "tune":  {"pad", "arp", "bass", "drums", "lead"},
    "turn":  {"pad", "arp", "bass", "drums", "lead", "answer"},
    "break": {"pad", "lead", "break_drums", "bass_held"},
}


def chord_notes(t, degree, octave=0):
    scale = MODES[t.mode]
    out = []
    for k in (0, 2, 4, 6):
        d = degree + k
        out.append(t.root + 12 * octave + scale[d % 7] + 12 * (d // 7))
    return out


def motif(seed, rests=(0.15, 0.3)):
    """A two-bar tune: scale steps that walk near the chord, some rests."""
    rs = np.random.RandomState(seed)
    steps = []
    pos = 0
    for i in range(16):
        if rs.rand() < (rests[1] if i % 2 else rests[0]):
            steps.append(None)
            continue
        pos = int(np.clip(pos + rs.choice([-2, -1, 0, 1, 1, 2]), -2, 7))
        steps.append(pos)
    steps[0] = 0
    return steps


class Mix:
    """Stereo parts of one loop's length."""

    def __init__(self, seconds_long):
        self.n = int(round(seconds_long * S.RATE))
        self.parts = {}

    def place(self, part, at_s, sound, position=0.0, gain=1.0):
        buf = self.parts.setdefault(part, np.zeros((self.n, 2)))
        st = S.pan(np.asarray(sound, dtype=np.float64) * gain, position) if np.ndim(sound) == 1 else sound * gain
        pos = int(round(at_s * S.RATE)) % self.n
        while len(st):
            k = min(len(st), self.n - pos)
            buf[pos:pos + k] += st[:k]
            st = st[k:]
            pos = 0

    def part(self, name):
        return self.parts.get(name, np.zeros((self.n, 2)))


def ping_pong(x, delay_s, feedback=0.3, taps=4, damp=2500.0):
    """An echo that answers from alternate sides, round the loop's end."""
    out = x.copy()
    d = int(delay_s * S.RATE)
    tap = x
    for i in range(taps):
        tap = np.stack([S.lowpass(np.roll(tap[:, 1], d), damp), S.lowpass(np.roll(tap[:, 0], d), damp)], axis=1)
        tap = tap * feedback
        out += tap
    return out


def room(x, amount=0.18):
    """A little space: a few short, dulled reflections, different on each side."""
    out = x.copy()
    for c, delays in ((0, (0.023, 0.041, 0.067, 0.089)), (1, (0.029, 0.047, 0.061, 0.097))):
        wet = np.zeros(len(x))
        for i, d in enumerate(delays):
            wet += np.roll(x[:, c] * 0.6 + x[:, 1 - c] * 0.4, int(d * S.RATE)) * (0.7 ** i)
        out[:, c] += S.lowpass(wet, 3000) * amount
    return out


def render(t, seed):
    beat = 60.0 / t.bpm
    step = beat / 4
    bar = beat * 4
    bars = sum(b for _, b in t.form)
    mix = Mix(bar * bars)
    scale = MODES[t.mode]
    turn = t.turn or (t.chords[2:] + t.chords[:2])
    tunes = {"tune": [motif(seed), motif(seed + 1)], "turn": [motif(seed + 2), motif(seed + 3)],
             "break": [motif(seed + 4, (0.4, 0.6)), motif(seed + 5, (0.4, 0.6))]}
    answer = motif(seed + 6, (0.3, 0.5))
    play = INSTRUMENTS
    b = 0
    for section, length in t.form:
        parts = SECTIONS[section]
        round_ = turn if section in ("turn", "break") else t.chords
        for k in range(length):
            deg = round_[k % len(round_)]
            ch = chord_notes(t, deg)
            t0 = b * bar
            last_bar = k == length - 1
            if "pad" in parts:
                for i, m in enumerate(ch[:3]):
                    side = t.width * (1 if i % 2 else -1)
                    mix.place("pad", t0, play[t.pad_voice](hz(m + 12), bar * 0.95, t.bright * 0.5), side * 0.7)
                mix.place("pad", t0, play[t.pad_voice](hz(ch[0] + 12) * 1.003, bar * 0.95, t.bright * 0.5), -t.width)
            if "bass" in parts:
                for i, c in enumerate(t.bass_line):
                    if c in "rfo":
                        m = ch[0] - 12 + {"r": 0, "f": 7, "o": 12}[c]
                        length_steps = 1
                        while i + length_steps < 16 and t.bass_line[i + length_steps] == "-":
                            length_steps += 1
                        swing = t.swing * step if i % 2 else 0
                        mix.place("bass", t0 + i * step + swing,
                                  play[t.bass_voice](hz(m), step * length_steps * 0.9, 900))
            if "bass_held" in parts:
                mix.place("bass", t0, play[t.bass_voice](hz(ch[0] - 12), bar * 0.9, 600), gain=0.8)
            if "arp" in parts:
                quiet = 0.6 if section == "open" else 1.0
                for i, c in enumerate(t.arp):
                    if c == ".":
                        continue
                    swing = t.swing * step if i % 2 else 0
                    m = ch[int(c) % 4] + 24
                    mix.place("arp", t0 + i * step + swing, play[t.arp_voice](hz(m), step * 1.5, t.bright),
                              -0.35 + 0.2 * (int(c) % 4) / 3, quiet)
            if "lead" in parts:
                tune = tunes[section][(k // 2) % 2]
                half = (k % 2) * 8
                for i in range(8):
                    d = tune[half + i]
                    if d is None:
                        continue
                    sd = deg + d
                    m = t.root + 24 + scale[sd % 7] + 12 * (sd // 7)
                    length_ = step * 2
                    if i + 1 < 8 and tune[half + i + 1] is None:
                        length_ = step * 4
                    mix.place("lead", t0 + i * step * 2, play[t.lead_voice](hz(m), length_ * 0.9, t.bright), 0.08)
            if "answer" in parts and k % 2 == 1:
                voice = play[t.answer_voice or t.arp_voice]
                for i in range(8, 16):
                    d = answer[i]
                    if d is None:
                        continue
                    sd = deg + d + 2
                    m = t.root + 36 + scale[sd % 7] + 12 * (sd // 7)
                    mix.place("answer", t0 + bar / 2 + (i - 8) * step, voice(hz(m), step * 1.8, t.bright), 0.4, 0.8)
            rows = t.groove if "drums" in parts else (t.break_groove if "break_drums" in parts else [])
            if last_bar and "drums" in parts:  # a fill of toms into the next section
                rows = [r[:12] + "mtlt" if j == 0 else r for j, r in enumerate(rows)]
            for row in rows:
                for i, c in enumerate(row):
                    if c in DRUMS:
                        fn, where = DRUMS[c]
                        swing = t.swing * step if i % 2 else 0
                        accent = 1.0 if i % 4 == 0 else 0.8
                        mix.place("drums", t0 + i * step + swing, fn(t.kit), where, accent)
            b += 1
    g = {"drums": 0.55, "bass": 0.5, "pad": 0.2, "arp": 0.24, "lead": 0.22, "answer": 0.18}
    g.update(t.gains)
    lead_wet = ping_pong(mix.part("lead"), t.echo * beat, 0.3, 3, 2500)
    arp_wet = ping_pong(mix.part("arp"), t.echo * beat * 2, 0.25, 2, 2000)
    answer_wet = ping_pong(mix.part("answer"), t.echo * beat * 1.5, 0.3, 3, 3000)
    bass_part = mix.part("bass")
    bass_part = np.stack([S.highpass(bass_part[:, c], 35) for c in (0, 1)], axis=1)
    out = (mix.part("drums") * g["drums"] + bass_part * g["bass"] + mix.part("pad") * g["pad"] +
           arp_wet * g["arp"] + lead_wet * g["lead"] + answer_wet * g["answer"])
    out = room(out)
    out = np.stack([S.highpass(out[:, c], 25) for c in (0, 1)], axis=1)
    return out, bar, bars


# One track a world, and the title's and the level select's: each its own key,
# tempo and voices.
TRACKS = {
    # The first world: bright and friendly, plucked broken chords over a round bass.
    "music_world_01": Track(100, 48, "major", [0, 5, 3, 4], [3, 4, 0, 5], "pluck", "lead", "pad", "bass",
                            kit="soft"),
    # The second: a swung electric piano in A minor, a breathy tune, strings and a deep bass.
    "music_world_02": Track(112, 45, "minor", [0, 5, 2, 6], [3, 6, 0, 4], "keys", "flute", "strings", "sub",
                            answer_voice="kalimba", kit="soft", swing=0.14, arp="0.2.1.2.3.2.1.2.",
                            groove=["k..k..s...k...s.", "r.h.r.h.r.h.r.hr"], bass_line="r--.r.f-r--.o.f.",
                            break_groove=["r.......r.....r."]),
    # The third: wooden mallets and an organ in D dorian, a broken beat with toms.
    "music_world_03": Track(94, 50, "dorian", [0, 3, 0, 6], [1, 4, 3, 0], "marimba", "bell", "organ", "bass",
                            answer_voice="flute", kit="punch", arp="0.1.2.3.2.1.3.1.",
                            groove=["k.....k.s.....m.", "h.h.h.h.h.h.h.hx"], bass_line="r..r..f.r.o..f.r",
                            break_groove=["m.....t.....l..."]),
    # The fourth: driving, a saw line in sixteenths over four on the floor in E minor.
    "music_world_04": Track(128, 40, "minor", [0, 6, 5, 4], [5, 3, 6, 4], "pluck", "saw_lead", "pad", "acid",
                            answer_voice="bell", kit="punch", arp="0120312001203120", bright=3000,
                            groove=["k...k...k...k...", "..o...o...o...o.", "....c.......c..."],
                            bass_line="rrorrrorrrorrfro", break_groove=["..h...h...h...h."]),
    # The fifth: slow and wide, glassy bells and a choir in F lydian, half-time.
    "music_world_05": Track(80, 41, "lydian", [0, 1, 0, 4], [5, 1, 2, 4], "glass", "bell", "choir", "sub",
                            answer_voice="kalimba", kit="deep", arp="0...2...1...3...",
                            groove=["k.......s.......", "....h.......h..."], bass_line="r-------f-------",
                            break_groove=["........x......."], width=0.9,
                            form=[("open", 4), ("tune", 8), ("turn", 8), ("break", 4), ("tune", 4)]),
    # The sixth: fast and tense, a square lead in G harmonic minor over busy drums.
    "music_world_06": Track(138, 43, "harmonic", [0, 3, 4, 0], [5, 3, 1, 4], "pluck", "lead", "strings", "bass",
                            answer_voice="keys", kit="punch", arp="0.1.2.3.2.1.0.1.",
                            groove=["k.k...k...kk..k.", "....s.......s..s", "hhhhhhhhhhhhhhhh"],
                            bass_line="r.ror.rfr.ror.fo", bright=4200,
                            form=[("open", 4), ("tune", 8), ("turn", 8), ("break", 4), ("tune", 8), ("turn", 4)]),
    # The last: dark and slow, a choir, deep drums and tolling bells in B phrygian.
    "music_world_07": Track(76, 47, "phrygian", [0, 1, 0, 6], [5, 6, 1, 0], "bell", "strings", "choir", "sub",
                            answer_voice="glass", kit="deep", arp="0..1..2..3..2..1", bright=2600,
                            groove=["k.......m.....l.", "..y...y...y...y."], bass_line="r-------r---f---",
                            break_groove=["l.......m......."], width=0.9,
                            form=[("open", 4), ("tune", 8), ("turn", 8), ("break", 4)]),
    "music_title_screen": Track(104, 46, "mixolydian", [0, 6, 3, 0], [3, 4, 6, 0], "bell", "lead", "pad", "bass",
                                answer_voice="pluck", kit="soft",
                                groove=["k...s...k...s...", "h.h.h.h.h.h.h.h."]),
    "music_main_menu": Track(92, 44, "major", [0, 4, 5, 3], [1, 4, 0, 5], "keys", "flute", "strings", "sub",
                             answer_voice="marimba", kit="soft", arp="0.2.1.2.0.2.1.3.",
                             groove=["k.......s.......", "..h...h...h...h."], bass_line="r...f...r...o.f."),
}
