"""Instruments and helpers that the game's sounds and music are made from.

Everything here is synthesis from nothing: sine partials, plucked strings (Karplus-Strong),
filtered noise and a hummed vowel. Signals are mono float64 arrays at RATE; loudness is measured
the way ITU-R BS.1770 does it, so that every file can be set to one integrated target.
"""

import wave

import numpy as np
from scipy import signal

RATE = 48000


# ---- Time and pitch ----

def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def note(name):
    """Frequency of a note name such as "C4", "F#5" or "Bb3"."""
    letters = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    step = letters[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return midi_hz(midi)


def midi_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- Envelopes ----

def decay(length, half_life, attack=0.004):
    """A soft attack, then an exponential fall with the given half-life."""
    t = seconds(length)
    env = 0.5 ** (t / half_life)
    a = max(1, int(attack * RATE))
    env[:a] *= np.linspace(0.0, 1.0, a)
    return env


def adsr(length, attack, release, sustain=1.0):
    t = seconds(length)
    env = np.full(t.size, sustain)
    a = min(t.size, max(1, int(attack * RATE)))
    r = min(t.size - a, max(1, int(release * RATE)))
    env[:a] = np.linspace(0.0, sustain, a)
    if r > 0:
        env[t.size - r:] *= np.linspace(1.0, 0.0, r)
    return env


def fade_edges(x, fade_in=0.003, fade_out=0.02):
    a = min(x.size, int(fade_in * RATE))
    b = min(x.size, int(fade_out * RATE))
    if a:
        x[:a] *= np.linspace(0.0, 1.0, a)
    if b:
        x[x.size - b:] *= np.linspace(1.0, 0.0, b)
    return x


# ---- Oscillators and instruments ----

def partials(freq, length, ratios, gains, half_lives, attack=0.003, vibrato=0.0):
    """A sum of sine partials, each with its own decay: bells, marimbas, chimes."""
    t = seconds(length)
    wobble = 1.0 + vibrato * np.sin(2 * np.pi * 5.5 * t)
    phase = 2 * np.pi * freq * np.cumsum(wobble) / RATE
    out = np.zeros(t.size)
    for ratio, gain, half in zip(ratios, gains, half_lives):
        if freq * ratio < RATE / 2.2:
            out += gain * np.sin(ratio * phase) * decay(length, half, attack)
    return out


def marimba(freq, length=0.6):
    return partials(freq, length, [1, 3.99, 10.65], [1.0, 0.35, 0.08], [0.16, 0.05, 0.02], 0.002)


def glock(freq, length=1.0):
    return partials(freq, length, [1, 2.76, 5.4, 8.93], [1.0, 0.4, 0.18, 0.08], [0.35, 0.15, 0.07, 0.04], 0.001)


def chime(freq, length=1.2):
    return partials(freq, length, [1, 2.0, 3.0, 4.2], [1.0, 0.3, 0.15, 0.05], [0.45, 0.25, 0.12, 0.06], 0.002)


def soft_sine(freq, length, half_life=0.25):
    return partials(freq, length, [1, 2], [1.0, 0.15], [half_life, half_life / 2], 0.006)


def pluck(freq, length=0.7, brightness=0.5, seed=1):
    """A plucked string: a burst of filtered noise circulating in a delay line."""
    n = int(length * RATE)
    period = max(2, int(round(RATE / freq)))
    rng = np.random.default_rng(seed)
    burst = rng.uniform(-1.0, 1.0, period)
    burst = signal.lfilter([1 - brightness], [1, -brightness], burst)
    # One spare sample at the end stays 0: the first step reads it as the sample before the burst.
    out = np.zeros(n + period + 1)
    out[:period] = burst
    damping = 0.996
    for start in range(period, n, period):
        idx = np.arange(start, min(start + period, n))
        out[idx] = damping * 0.5 * (out[idx - period] + out[idx - period - 1])
    out = out[:n]
    return out * adsr(length, 0.002, 0.05)


def bass(freq, length):
    t = seconds(length)
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(4 * np.pi * freq * t)
    return tone * decay(length, 0.5, 0.01) * adsr(length, 0.01, 0.06)


def pad(freq, length):
    """A soft, slow chord tone: a few detuned sines, swelling in and out."""
    t = seconds(length)
    tone = sum(np.sin(2 * np.pi * freq * d * t + d) for d in (0.997, 1.0, 1.003))
    tone += 0.3 * np.sin(4 * np.pi * freq * t)
    return tone / 3.3 * adsr(length, length * 0.3, length * 0.4)


def noise(length, seed=7):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, int(length * RATE))


def band(x, low, high, order=2):
    sos = signal.butter(order, [low, high], btype="bandpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def swept_noise(length, f_from, f_to, width=0.5, seed=3):
    """Noise through a band that glides from one centre to another (whooshes, splashes)."""
    x = noise(length, seed)
    frame = 1024
    hop = frame // 4
    window = np.hanning(frame)
    out = np.zeros(x.size + frame)
    freqs = np.fft.rfftfreq(frame, 1 / RATE)
    starts = range(0, x.size, hop)
    steps = max(1, len(starts) - 1)
    for i, start in enumerate(starts):
        chunk = np.zeros(frame)
        piece = x[start:start + frame]
        chunk[:piece.size] = piece
        centre = f_from * (f_to / f_from) ** (i / steps)
        shape = np.exp(-0.5 * (np.log(np.maximum(freqs, 1.0) / centre) / width) ** 2)
        out[start:start + frame] += np.fft.irfft(np.fft.rfft(chunk * window) * shape, frame) * window
    return out[:x.size]


def glide(f_from, f_to, length, shape=None, harmonics=(1.0,)):
    """A tone that slides in pitch (a whale's call, a slide whistle, a falling 'oops')."""
    t = seconds(length)
    curve = f_from * (f_to / f_from) ** (t / length) if shape is None else shape(t)
    phase = 2 * np.pi * np.cumsum(curve) / RATE
    return sum(g * np.sin((k + 1) * phase) for k, g in enumerate(harmonics))


def hum(freq, length, vowel="oo", vibrato=0.012, breath=0.02):
    """A hummed or sung vowel: harmonics of a voice shaped by its formants."""
    formants = {
        "mm": [(250, 60, 1.0), (1700, 150, 0.04), (2600, 200, 0.02)],
        "oo": [(320, 80, 1.0), (800, 100, 0.35), (2400, 200, 0.04)],
        "ah": [(750, 90, 1.0), (1200, 110, 0.5), (2600, 200, 0.12)],
    }[vowel]
    t = seconds(length)
    # The vibrato grows in after the onset, as a singer's does.
    depth = vibrato * np.clip(t / 0.25, 0.0, 1.0)
    f0 = freq * (1.0 + depth * np.sin(2 * np.pi * 5.2 * t))
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    out = np.zeros(t.size)
    for k in range(1, 40):
        h = k * freq
        if h > 5000:
            break
        gain = sum(a / (1.0 + ((h - fc) / bw) ** 2) for fc, bw, a in formants) / k ** 0.6
        out += gain * np.sin(k * phase)
    out += breath * band(noise(length, 11), 300, 3000)
    return out * adsr(length, 0.06, min(0.15, length * 0.4))


# ---- Placing sounds in time ----

def mix_at(dest, sound, at, gain=1.0):
    """Adds `sound` into `dest` starting at `at` seconds; what falls past the end is dropped."""
    start = int(round(at * RATE))
    if start >= dest.size:
        return dest
    end = min(dest.size, start + sound.size)
    dest[start:end] += gain * sound[:end - start]
    return dest


def sequence(length, events):
    """A clip of `length` seconds from (time, sound, gain) events."""
    out = np.zeros(int(round(length * RATE)))
    for at, sound, gain in events:
        mix_at(out, sound, at, gain)
    return out


# ---- Loudness (ITU-R BS.1770) ----

def k_weighted(x):
    # The two stages of the K filter, at 44.1 kHz and 48 kHz alike (bilinear designs).
    shelf_b, shelf_a = _shelf()
    high_b, high_a = _rlb()
    return signal.lfilter(high_b, high_a, signal.lfilter(shelf_b, shelf_a, x))


def _shelf():
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / RATE)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return b, a


def _rlb():
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / RATE)
    a0 = 1 + k / q + k * k
    return [1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]


def loudness(x):
    """Integrated loudness in LUFS of a mono signal. A clip shorter than one 400 ms block is
    measured as one block over its whole length."""
    y = k_weighted(x)
    block = int(0.4 * RATE)
    if y.size < block:
        power = np.mean(y * y)
        return -0.691 + 10 * np.log10(max(power, 1e-12))
    hop = block // 4
    powers = np.array([np.mean(y[i:i + block] ** 2) for i in range(0, y.size - block + 1, hop)])
    level = -0.691 + 10 * np.log10(np.maximum(powers, 1e-12))
    gated = powers[level > -70.0]
    if gated.size == 0:
        return -70.0
    relative = -0.691 + 10 * np.log10(np.mean(gated)) - 10.0
    kept = powers[(level > -70.0) & (level > relative)]
    return -0.691 + 10 * np.log10(np.mean(kept))


def true_peak_db(x):
    """The peak after four-times oversampling, in dBTP."""
    up = signal.resample_poly(x, 4, 1)
    return 20 * np.log10(max(np.max(np.abs(up)), 1e-9))


# ---- Files ----

def read_wav(path):
    with wave.open(str(path), "rb") as f:
        assert f.getsampwidth() == 2 and f.getframerate() == RATE, f"{path}: 16-bit at {RATE} Hz expected"
        data = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
        return data.reshape(-1, f.getnchannels()).mean(axis=1)


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(pcm.tobytes())
