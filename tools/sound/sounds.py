"""The game's sound effects, one function each, made from the synthesiser.

Every function returns mono samples at synth.RATE. Their levels are set
afterwards by make_sound.py, so here only the shape of each sound matters.
"""
import numpy as np

import synth as S

EFFECTS = {}


def effect(name):
    def reg(fn):
        EFFECTS[name] = fn
        return fn
    return reg


def _n(sec):
    return int(round(sec * S.RATE))


@effect("snd_slide")
def slide():
    """A cube sets off: a short airy whoosh that falls, over a soft push."""
    n = _n(0.22)
    air = S.bandpass(S.noise(n, "slide"), 400, 5000)
    air = S.sweep_filter(air, 4500, 900) * S.adsr(n, 0.02, 0.08, 0.5, 0.1)
    push = S.osc("sine", np.linspace(150, 70, n), n) * S.decay(n, 0.06, 0.004)
    return air * 0.9 + push * 0.6


@effect("snd_explosion")
def explosion():
    """A wall bursts: a crack of noise, a falling boom and a rumble."""
    n = _n(0.55)
    crack = S.highpass(S.noise(n, "crack"), 1500) * S.decay(n, 0.025, 0.001)
    body = S.sweep_filter(S.noise(n, "body"), 3000, 180) * S.decay(n, 0.16, 0.002)
    boom = S.osc("sine", 55 + 90 * np.exp(-np.arange(n) / (0.05 * S.RATE)), n) * S.decay(n, 0.2, 0.003)
    return S.soft_limit(crack * 0.7 + body * 1.2 + boom * 1.1, 1.6)


@effect("snd_laser_shot")
def laser():
    """The cube's shot: a bright zap falling fast."""
    n = _n(0.12)
    f = 1900 * np.exp(-np.arange(n) / (0.035 * S.RATE)) + 300
    zap = S.osc("square", f, n, duty=0.3) * 0.6 + S.osc("saw", f * 1.5, n) * 0.3
    return S.lowpass(zap, 7000) * S.decay(n, 0.05, 0.002)


def blip(notes, step, kind="tri", tail=0.05, gain=1.0, bright=6000):
    """Notes played one after another, each `step` seconds apart."""
    n = _n(step * len(notes) + tail)
    out = np.zeros(n)
    for i, f in enumerate(notes):
        m = _n(step + tail)
        tone = S.osc(kind, f, m) * 0.7 + S.osc("sine", f * 2, m) * 0.25
        tone *= S.decay(m, step * 0.8 + tail * 0.5, 0.002)
        a = _n(step * i)
        out[a:a + m] += tone[: n - a]
    return S.lowpass(out, bright) * gain


@effect("snd_select")
def select():
    """A move in a menu: a quick step up."""
    return blip([880, 1320], 0.04)


@effect("snd_other_select")
def other_select():
    """Onto a button or an arrow: one soft round note."""
    return blip([660], 0.06, "sine")


@effect("snd_no_select")
def no_select():
    """Refused: two low buzzing notes going down."""
    return blip([233, 196], 0.07, "square", bright=2200)


@effect("snd_dialog_entry")
def dialog_entry():
    """A text box opens: three rising notes."""
    return blip([523, 659, 784], 0.045, "tri", tail=0.08)


@effect("snd_dialog_close")
def dialog_close():
    """A text box closes: the same, falling."""
    return blip([784, 587], 0.05, "tri", tail=0.06)


@effect("snd_btn_next_entry")
def next_entry():
    """On to the next line: a small chime."""
    n = _n(0.12)
    return S.fm(1175, n, ratio=3.5, index=1.5, index_env=S.decay(n, 0.03)) * S.decay(n, 0.05, 0.001)


def tick(sec, seed, band, ring_hz, ring_s, mix):
    """A dry tick of filtered noise with a short ring of tone under it."""
    n = _n(sec)
    noise = S.bandpass(S.noise(n, seed), *band) * S.decay(n, ring_s / 2.5, 0.0005)
    ring = S.osc("sine", ring_hz, n) * S.decay(n, ring_s, 0.0005)
    return noise * mix[0] + ring * mix[1]


@effect("snd_btn_click")
def click():
    """A button pressed: a dry tick with a little body."""
    return tick(0.05, "click", (1500, 6000), 1400, 0.012, (0.8, 0.6))


@effect("snd_dialog_typing")
def typing():
    """One letter typed: a tiny soft tick, quiet enough to repeat fast."""
    return tick(0.035, "type", (2000, 7000), 2100, 0.008, (0.6, 0.5))


def generic(entry):
    """A sound with no recipe of its own: a short tone from its manifest line."""
    hz = entry.tone or 660
    sec = (entry.ms or 150) / 1000
    n = _n(sec)
    return (S.osc("tri", hz, n) * 0.7 + S.osc("sine", hz * 2, n) * 0.2) * S.adsr(n, 0.004, sec / 3, 0.4, sec / 3)
