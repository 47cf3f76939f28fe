"""Our synthesiser: oscillators, noise, envelopes, filters and a loop buffer.

Everything is numpy arrays of floats at RATE samples a second. Filters work
in the frequency domain over the whole buffer, which for a loop is circular:
what rings past the loop's end comes back at its start, so loops have no seam.
Noise is seeded, so every run gives the same samples.
"""
import zlib

import numpy as np

RATE = 44100


def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def noise(n, *seed):
    rs = np.random.RandomState(zlib.crc32(repr(seed).encode()) & 0x7FFFFFFF)
    return rs.uniform(-1, 1, n)


def phase_of(freq, n):
    """Phase (in cycles) of a frequency that may change every sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    return np.cumsum(f) / RATE


def _blep(t, dt):
    # Polynomial band-limiting of a saw's jump, so high notes do not alias.
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1
    b = t > 1 - dt
    x = (t[b] - 1) / dt[b]
    out[b] = x * x + x + x + 1
    return out


def osc(kind, freq, n, duty=0.5):
    ph = phase_of(freq, n)
    t = ph % 1.0
    dt = np.clip(np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,)) / RATE, 1e-6, 0.5)
    if kind == "sine":
        return np.sin(2 * np.pi * ph)
    if kind == "tri":
        return 1 - 4 * np.abs(t - 0.5)
    if kind == "saw":
        return 2 * t - 1 - _blep(t, dt)
    if kind == "square":
        s = np.where(t < duty, 1.0, -1.0)
        return s + _blep(t, dt) - _blep((t + 1 - duty) % 1.0, dt)
    raise KeyError(kind)


def fm(freq, n, ratio=2.0, index=2.0, index_env=None):
    """Two-operator FM: bells and electric pianos."""
    mod = np.sin(2 * np.pi * phase_of(np.asarray(freq) * ratio, n))
    idx = index if index_env is None else index * index_env
    return np.sin(2 * np.pi * phase_of(freq, n) + idx * mod)


def adsr(n, a=0.005, d=0.05, s=0.6, r=0.05, hold=None):
    """Attack, decay, sustain and release in seconds; the release starts at
    `hold` seconds (default: so that it ends with the sound)."""
    t = np.arange(n) / RATE
    total = n / RATE
    hold = total - r if hold is None else hold
    env = np.where(t < a, t / max(a, 1e-9), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-9)))
    rel = np.clip((t - hold) / max(r, 1e-9), 0, 1)
    return env * (1 - rel)


def decay(n, tau, attack=0.002):
    t = np.arange(n) / RATE
    return np.minimum(1, t / max(attack, 1e-9)) * np.exp(-t / tau)


def fade_ends(x, ms=3.0):
    """Soft first and last few milliseconds, so a one-shot sound never clicks."""
    k = max(1, int(RATE * ms / 1000))
    k = min(k, len(x) // 2)
    ramp = np.linspace(0, 1, k)
    x = x.copy()
    x[:k] *= ramp
    x[-k:] *= ramp[::-1]
    return x


# ---------------------------------------------------------------- filters (circular)

def _response(n, fn):
    f = np.fft.rfftfreq(n, 1 / RATE)
    return fn(np.maximum(f, 1e-3))


def lowpass(x, cutoff, order=2):
    H = _response(len(x), lambda f: 1 / np.sqrt(1 + (f / cutoff) ** (2 * order)))
    return np.fft.irfft(np.fft.rfft(x) * H, len(x))


def highpass(x, cutoff, order=2):
    H = _response(len(x), lambda f: 1 / np.sqrt(1 + (cutoff / f) ** (2 * order)))
    return np.fft.irfft(np.fft.rfft(x) * H, len(x))


def bandpass(x, lo, hi, order=2):
    return lowpass(highpass(x, lo, order), hi, order)


def sweep_filter(x, start_hz, end_hz, parts=16):
    """A low-pass whose cutoff glides: the sound cut in short blocks, each
    filtered on its own, cross-faded."""
    n = len(x)
    out = np.zeros(n)
    edges = np.linspace(0, n, parts + 1).astype(int)
    win = max(64, n // parts)
    for i in range(parts):
        c = start_hz * (end_hz / start_hz) ** (i / max(parts - 1, 1))
        a, b = max(0, edges[i] - win // 2), min(n, edges[i + 1] + win // 2)
        seg = np.zeros(n)
        seg[a:b] = x[a:b]
        y = lowpass(seg, c)
        w = np.zeros(n)
        w[edges[i]:edges[i + 1]] = 1
        out += y * w
    return out


def echo(x, delay_s, feedback=0.35, taps=4, damp=3000.0):
    """A circular echo: for a loop, the repeats wrap round to its start."""
    out = x.copy()
    d = int(delay_s * RATE)
    tap = x
    for i in range(taps):
        tap = lowpass(np.roll(tap, d), damp) * feedback
        out += tap
    return out


def soft_limit(x, drive=1.0):
    return np.tanh(x * drive) / np.tanh(drive)


# ---------------------------------------------------------------- measuring

def k_weighted(x):
    """Roughly as loudness meters hear: little bass, a lift above 1.5 kHz."""
    H = _response(len(x), lambda f: (1 / np.sqrt(1 + (38 / f) ** 4)) *
                  (1 + 0.585 * (f / 1500) ** 2 / (1 + (f / 1500) ** 2)))
    return np.fft.irfft(np.fft.rfft(x) * H, len(x))


def db(v):
    return 20 * np.log10(max(float(v), 1e-12))


def loudness(x):
    """K-weighted RMS in dB over the part that sounds (above -50 dB of the
    peak, in 10-ms windows)."""
    y = k_weighted(x)
    w = max(1, RATE // 100)
    n = len(y) // w
    if n == 0:
        return db(np.sqrt(np.mean(y ** 2)))
    ms = np.mean(y[:n * w].reshape(n, w) ** 2, axis=1)
    gate = ms > (np.max(ms) * 1e-5)
    return db(np.sqrt(np.mean(ms[gate])))


def peak(x):
    return db(np.max(np.abs(x)))


# ---------------------------------------------------------------- loops

class Loop:
    """A buffer of a loop's length; what is placed past its end wraps round."""

    def __init__(self, seconds_long):
        self.n = int(round(seconds_long * RATE))
        self.buf = np.zeros(self.n)

    def place(self, at_s, sound, gain=1.0):
        pos = int(round(at_s * RATE)) % self.n
        rest = np.asarray(sound, dtype=np.float64) * gain
        while len(rest):
            k = min(len(rest), self.n - pos)
            self.buf[pos:pos + k] += rest[:k]
            rest = rest[k:]
            pos = 0


# ---------------------------------------------------------------- loudness, as meters measure it

def _biquad_response(b, a, n):
    """The complex response of a biquad at the bins of an n-point rfft."""
    w = 2 * np.pi * np.fft.rfftfreq(n, 1 / RATE) / RATE
    z = np.exp(-1j * w)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_filter_coefficients(rate=RATE):
    """The two stages of the loudness meters' K weighting, worked out for
    `rate` from their analogue shapes: a shelf lifting the highs by 4 dB and
    a high-pass under 38 Hz. Returns [(b, a), (b, a)], a normalised."""
    out = []
    # The shelf: +4 dB above about 1.7 kHz.
    Vh, Vb, Q, fc = 1.584864701130855, 1.258720930232562, 0.7071752369554196, 1681.974450955533
    K = np.tan(np.pi * fc / rate)
    a0 = 1 + K / Q + K * K
    b = [(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0]
    a = [1.0, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0]
    out.append((b, a))
    # The high-pass.
    Q, fc = 0.5003270373238773, 38.13547087602444
    w0 = 2 * np.pi * fc / rate
    alpha = np.sin(w0) / (2 * Q)
    c = np.cos(w0)
    a = [1 + alpha, -2 * c, 1 - alpha]
    out.append(([1.0, -2.0, 1.0], [v / a[0] for v in a]))
    return out


def _channels(x):
    x = np.asarray(x, dtype=np.float64)
    return x[:, None] if x.ndim == 1 else x


def k_weight(x, loop):
    """K-weighted samples (frames x channels). A loop is filtered round its
    end, as it plays; a one-shot as if silence came before and after."""
    x = _channels(x)
    n = len(x)
    pad = 0 if loop else RATE // 2
    m = n + pad
    H = np.ones(m // 2 + 1, dtype=complex)
    for b, a in k_filter_coefficients():
        H *= _biquad_response(b, a, m)
    out = np.empty_like(x)
    for c in range(x.shape[1]):
        seg = np.concatenate([x[:, c], np.zeros(pad)])
        out[:, c] = np.fft.irfft(np.fft.rfft(seg) * H, m)[:n]
    return out


def lufs(x, loop=False):
    """Integrated loudness in LUFS: K-weighted mean square in blocks of 400 ms
    stepping 100 ms, the channels summed, blocks under -70 LUFS and then those
    10 LU under the mean of the rest left out. A sound shorter than a block is
    one block."""
    y = k_weight(x, loop)
    n = len(y)
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    power = np.sum(y * y, axis=1)
    if n <= block:
        z = np.array([np.mean(power)])
    else:
        c = np.concatenate([[0.0], np.cumsum(power)])
        starts = np.arange(0, n - block + 1, hop)
        z = (c[starts + block] - c[starts]) / block
    loud = -0.691 + 10 * np.log10(np.maximum(z, 1e-20))
    z = z[loud > -70]
    if len(z) == 0:
        return -70.0
    rel = -0.691 + 10 * np.log10(np.mean(z)) - 10
    z2 = z[-0.691 + 10 * np.log10(z) > rel]
    return float(-0.691 + 10 * np.log10(np.mean(z2 if len(z2) else z)))


def true_peak(x, loop=False):
    """The peak in dBFS between the samples too, from four times as many. Only
    the stretches whose samples come within 3 dB of the loudest can peak
    higher between them, so only those are made finer."""
    x = _channels(x)
    n = len(x)
    block, margin = 1024, 64
    top = float(np.max(np.abs(x)))
    if top <= 0:
        return db(0)
    k = -(-n // block)
    padded = np.zeros((k * block, x.shape[1]))
    padded[:n] = x
    peaks = np.abs(padded).reshape(k, block, x.shape[1]).max(axis=(1, 2))
    for b in np.nonzero(peaks >= top * 10 ** (-3 / 20))[0]:
        idx = np.arange(b * block - margin, (b + 1) * block + margin)
        idx = idx % n if loop else idx[(idx >= 0) & (idx < n)]
        for c in range(x.shape[1]):
            seg = x[idx, c]
            m = len(seg)
            # Zero-padded at both ends so the stretch is not taken for a loop.
            z = np.concatenate([np.zeros(margin), seg, np.zeros(margin)])
            up = np.fft.irfft(np.fft.rfft(z), 4 * len(z)) * 4
            top = max(top, float(np.max(np.abs(up[4 * margin: 4 * (margin + m)]))))
    return db(top)


def limit(x, ceiling_db, loop=False, ms=2.5):
    """A look-ahead limiter: the gain of each short block is what keeps its
    peak under the ceiling, taken as the least of it and its neighbours and
    glided from block to block, so a loud hit is turned down before it comes
    and let go after it."""
    x = _channels(x).copy()
    n = len(x)
    ceil = 10 ** (ceiling_db / 20)
    w = max(8, int(RATE * ms / 1000))
    k = -(-n // w)
    padded = np.zeros((k * w, x.shape[1]))
    padded[:n] = np.abs(x)
    peaks = padded.reshape(k, w, x.shape[1]).max(axis=(1, 2))
    g = np.minimum(1.0, ceil / np.maximum(peaks, 1e-12))
    nb = np.stack([np.roll(g, 1), g, np.roll(g, -1)]) if loop else np.stack(
        [np.concatenate([[1.0], g[:-1]]), g, np.concatenate([g[1:], [1.0]])])
    g = nb.min(axis=0)
    centres = (np.arange(k) + 0.5) * w
    gain = np.interp(np.arange(n), centres, g)
    return x * gain[:, None]


def pan(x, position):
    """A mono sound placed from -1 (left) to 1 (right), at even power."""
    a = (position + 1) * np.pi / 4
    return np.stack([x * np.cos(a), x * np.sin(a)], axis=1)
