"""The game's little sounds, each made from nothing here: every episode's palette of six (item
tap, piece pick-up, piece snap, wrong place, item solved, blast), the cubby's and the gift
boxes', and the hub's chimes. Soft attacks, no harsh highs: they are heard on small speakers,
often, by small ears.

  effects.py NAME OUT.wav
"""

import sys

import numpy as np

import synth
from synth import band, chime, decay, glide, glock, hum, marimba, midi_hz, noise, note, partials, pluck, sequence


def arpeggio(notes, step, voice=glock, gain=0.6, length=None):
    events = [(i * step, voice(note(n)), gain) for i, n in enumerate(notes)]
    return sequence(length or step * len(notes) + 0.9, events)


def twinkle(length, count, seed, low=84, high=100, gain=0.25):
    rng = np.random.default_rng(seed)
    events = [(rng.uniform(0, length - 0.5), glock(midi_hz(rng.integers(low, high)), 0.5), gain) for _ in range(count)]
    return sequence(length, events)


def layer(*sounds):
    """Sounds played together from the same moment, however long each is."""
    out = np.zeros(max(x.size for x in sounds))
    for x in sounds:
        out[:x.size] += x
    return out


def burst(length, low, high, half_life, seed=5):
    return band(noise(length, seed), low, high) * decay(length, half_life, 0.002)


def clink(freq, length=0.5):
    return partials(freq, length, [1, 2.32, 4.25, 6.63], [1.0, 0.5, 0.25, 0.1], [0.12, 0.08, 0.05, 0.03], 0.001)


def knock(freq, length=0.15):
    return partials(freq, length, [1, 2.6, 4.1], [1.0, 0.4, 0.15], [0.025, 0.015, 0.01], 0.001)


def drop(f_from, f_to, length=0.12):
    return glide(f_from, f_to, length) * decay(length, length / 3, 0.002)


def flutter(length, rate, seed):
    t = synth.seconds(length)
    beat = 0.5 + 0.5 * np.sin(2 * np.pi * rate * t)
    return band(noise(length, seed), 300, 2000) * beat ** 3 * synth.adsr(length, 0.05, 0.2)


def chirp(at_hz, length=0.09):
    return glide(at_hz, at_hz * 1.4, length) * synth.adsr(length, 0.01, 0.04)


def warble(f_from, f_to, length, rate=7.0):
    t = synth.seconds(length)
    curve = lambda t: f_from * (f_to / f_from) ** (t / length) * (1 + 0.04 * np.sin(2 * np.pi * rate * t))
    return glide(f_from, f_to, length, shape=curve, harmonics=(1.0, 0.2)) * synth.adsr(length, 0.01, 0.1)


def crowd(length, seed):
    """A small, happy 'yay' from a dozen synthetic voices."""
    rng = np.random.default_rng(seed)
    events = []
    for _ in range(12):
        f = rng.uniform(220, 420)
        events.append((rng.uniform(0, 0.12), hum(f, length - 0.2, "ah", vibrato=0.03), 0.12))
    return sequence(length, events)


SOUNDS = {
    # ---- The hub ----
    "tap": lambda: sequence(0.2, [(0, knock(1200, 0.12), 0.6), (0, synth.soft_sine(note("E6"), 0.18, 0.04), 0.4)]),
    "pop": lambda: drop(500, 1400, 0.14) + 0.2 * burst(0.14, 1500, 5000, 0.01),
    "opening": lambda: arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.32, voice=chime, gain=0.5, length=3.0),
    "video_start": lambda: synth.swept_noise(1.0, 400, 3000, 0.5) * synth.adsr(1.0, 0.3, 0.5) * 0.5
    + 0.2 * glide(300, 1200, 1.0) * synth.adsr(1.0, 0.2, 0.6),
    "right_answer": lambda: arpeggio(["E5", "G5", "C6"], 0.14, voice=marimba, gain=0.7, length=1.2),
    "wrong_answer": lambda: warble(330, 250, 0.5) * 0.5,
    "reward": lambda: arpeggio(["C5", "E5", "G5", "C6", "G5", "C6"], 0.16, gain=0.5, length=2.0)
    + twinkle(2.0, 8, 4),
    # ---- The gift boxes ----
    "gift_rustle": lambda: sequence(0.6, [(0.16 * k, burst(0.25, 800, 5000, 0.04, seed=k), 0.6) for k in range(3)]),
    "gift_tap": lambda: sequence(1.5, [(0, knock(180, 0.2), 0.8), (0.05, drop(400, 1600, 0.15), 0.5),
                                       (0.15, arpeggio(["G5", "C6", "E6", "G6", "C7"], 0.09, gain=0.45), 1.0)]),
    "gift_sparkle": lambda: twinkle(1.2, 10, 12, gain=0.3),
    # ---- The cubby ----
    "cubby_rustle": lambda: sequence(0.5, [(0.07 * k, burst(0.2, 1500, 7000, 0.03, seed=k), 0.4) for k in range(5)]),
    "cubby_box_open": lambda: sequence(0.8, [(0, knock(220, 0.2), 0.7), (0.06, drop(300, 900, 0.2), 0.5),
                                             (0.12, synth.swept_noise(0.4, 800, 4000, 0.4) * synth.adsr(0.4, 0.05, 0.3), 0.4)]),
    "cubby_sparkle": lambda: twinkle(1.0, 9, 21, gain=0.3),
    "cubby_try_on": lambda: sequence(1.0, [(0, synth.swept_noise(0.5, 600, 5000, 0.4) * synth.adsr(0.5, 0.1, 0.3), 0.5),
                                           (0.3, arpeggio(["C6", "E6", "G6"], 0.08, gain=0.4), 1.0)]),
    # ---- Birthday: glasses, party horns, confetti ----
    "ba_item_tap": lambda: clink(note("E6"), 0.5),
    "ba_pick_up": lambda: clink(note("B6"), 0.3) * 0.6,
    "ba_snap": lambda: sequence(0.4, [(0, drop(900, 300, 0.1), 0.6), (0.02, burst(0.08, 1000, 4000, 0.01), 0.3),
                                      (0.06, clink(note("G6"), 0.3), 0.4)]),
    "ba_wrong": lambda: hum(200, 0.45, "ah", vibrato=0.05) * np.linspace(1, 0.7, int(0.45 * synth.RATE)),
    "ba_solved": lambda: arpeggio(["C6", "E6", "G6", "C7"], 0.12, gain=0.5, length=1.4),
    "ba_blast": lambda: burst(1.2, 1000, 6000, 0.12) * 0.6 + twinkle(1.2, 12, 3, gain=0.2),
    # ---- Baseball: wood, gloves, a slide whistle, the crowd ----
    "bb_item_tap": lambda: knock(520, 0.2),
    "bb_pick_up": lambda: layer(burst(0.12, 100, 900, 0.02), 0.5 * knock(150, 0.1)),
    "bb_snap": lambda: sequence(0.3, [(0, burst(0.06, 2000, 5000, 0.008), 0.5), (0, knock(900, 0.15), 0.7)]),
    "bb_wrong": lambda: glide(900, 500, 0.45, harmonics=(1.0, 0.05)) * synth.adsr(0.45, 0.03, 0.15) * 0.5,
    "bb_solved": lambda: arpeggio(["G4", "C5", "E5", "G5", "E5", "G5"], 0.13, voice=marimba, gain=0.6, length=1.5),
    "bb_blast": lambda: crowd(1.4, 6) + 0.3 * sum(np.roll(burst(1.4, 800, 4000, 0.01, seed=s), int(s * 0.11 * synth.RATE))
                                                  for s in range(8)),
    # ---- Whale watching: drops, bubbles, splashes, a whale's song ----
    "ww_item_tap": lambda: drop(400, 1200, 0.1),
    "ww_pick_up": lambda: sequence(0.25, [(0, drop(600, 1600, 0.07), 0.6), (0.08, drop(900, 2000, 0.06), 0.4)]),
    "ww_snap": lambda: layer(burst(0.35, 500, 4000, 0.06) * 0.6, drop(300, 900, 0.12)),
    "ww_wrong": lambda: hum(180, 0.5, "oo", vibrato=0.03) * np.linspace(1.0, 0.6, int(0.5 * synth.RATE)),
    "ww_solved": lambda: sequence(1.6, [(0, hum(260, 1.2, "oo", vibrato=0.04), 0.6),
                                        (0.3, arpeggio(["A5", "C#6", "E6"], 0.15, voice=chime, gain=0.4), 1.0)]),
    "ww_blast": lambda: synth.swept_noise(1.2, 3000, 400, 0.5) * synth.adsr(1.2, 0.02, 0.8) * 0.7
    + sequence(1.2, [(0.3 + 0.12 * k, drop(500 + 150 * k, 1500 + 200 * k, 0.07), 0.3) for k in range(5)]),
    # ---- Space soup: blips, bwips, a wobbly warble, twinkling stars ----
    "ss_item_tap": lambda: glide(1300, 900, 0.09, harmonics=(1.0, 0.2, 0.1)) * decay(0.09, 0.03, 0.002),
    "ss_pick_up": lambda: glide(400, 1600, 0.09, harmonics=(1.0, 0.2)) * synth.adsr(0.09, 0.005, 0.03),
    "ss_snap": lambda: sequence(0.3, [(0, synth.soft_sine(660, 0.1, 0.03), 0.6), (0.09, synth.soft_sine(990, 0.15, 0.04), 0.6)]),
    "ss_wrong": lambda: warble(500, 300, 0.5, rate=9.0) * 0.5,
    "ss_solved": lambda: sequence(1.5, [(0.09 * k, partials(midi_hz(75 + [0, 3, 5, 7, 10, 12][k]), 0.8, [1, 3.5],
                                                                   [1.0, 0.3], [0.2, 0.08]), 0.4) for k in range(6)]),
    "ss_blast": lambda: glide(200, 1800, 1.0, harmonics=(1.0, 0.3)) * synth.adsr(1.0, 0.05, 0.5) * 0.3
    + twinkle(1.2, 12, 9, low=88, high=103, gain=0.2)[:int(1.0 * synth.RATE)],
    # ---- Jet: airport chimes, whooshes, seat-belt clunks ----
    "jp_item_tap": lambda: chime(note("G5"), 0.7) * 0.6,
    "jp_pick_up": lambda: synth.swept_noise(0.22, 500, 2500, 0.4) * synth.adsr(0.22, 0.06, 0.1),
    "jp_snap": lambda: sequence(0.3, [(0, knock(300, 0.12), 0.7), (0.07, knock(420, 0.12), 0.6)]),
    "jp_wrong": lambda: (0.6 + 0.4 * np.sin(2 * np.pi * 22 * synth.seconds(0.4)))
    * glide(160, 120, 0.4, harmonics=(1.0, 0.4, 0.2, 0.1)) * synth.adsr(0.4, 0.03, 0.12) * 0.5,
    "jp_solved": lambda: sequence(1.6, [(0, chime(note("E5")), 0.5), (0.3, chime(note("C5")), 0.5),
                                        (0.6, chime(note("G5")), 0.5)]),
    "jp_blast": lambda: synth.swept_noise(1.3, 300, 3000, 0.6) * synth.adsr(1.3, 0.5, 0.7) * 0.8,
    # ---- Farm and wings: birds, woodblocks, a cowbell, a goose, flapping wings ----
    "wf_item_tap": lambda: sequence(0.25, [(0, chirp(2500), 0.5), (0.11, chirp(2800), 0.5)]),
    "wf_pick_up": lambda: knock(1500, 0.12),
    "wf_snap": lambda: partials(540, 0.4, [1, 1.48, 2.3], [1.0, 0.6, 0.2], [0.08, 0.06, 0.03]),
    "wf_wrong": lambda: hum(300, 0.3, "ah", vibrato=0.0) * 0.8,
    "wf_solved": lambda: sequence(1.4, [(0.08 * k, chirp(2200 + 180 * (k % 4)), 0.4) for k in range(6)]
                                  + [(0.5, arpeggio(["D5", "F#5", "A5", "D6"], 0.1, voice=lambda f: pluck(f, 0.5)), 1.0)]),
    "wf_blast": lambda: flutter(1.2, 16, 4) * 0.8 + sequence(1.2, [(0.4, chirp(3000), 0.3), (0.6, chirp(3300), 0.3)]),
}


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in SOUNDS:
        sys.exit(__doc__)
    synth.write_wav(sys.argv[2], 0.5 * np.asarray(SOUNDS[sys.argv[1]](), dtype=float))
