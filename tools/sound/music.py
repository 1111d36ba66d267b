"""The game's music: one family of light, bouncy tunes (a soft bass, a warm pad, a mallet or
plucked lead, a shaker), each place with its own key, pace and lead. Every loop is eight bars
that join end to beginning without a seam: the tune is played twice and the second pass is kept,
so the notes and the room ringing over the join are already in its first bars.

  music.py loop NAME OUT.wav          one loop played twice
  music.py theme OUT.wav SECONDS      the theme song's track with a hummed melody line, twice
"""

import sys

import numpy as np

import synth

# Chords as scale degrees (0 = the key's root chord) over eight bars.
PROGRESSIONS = {
    "bright": [0, 4, 5, 3, 0, 4, 3, 4],
    "gentle": [0, 5, 3, 4, 0, 5, 3, 0],
    "march": [0, 3, 4, 0, 5, 3, 4, 0],
    "float": [0, 3, 0, 4, 5, 3, 1, 4],
}

# Each loop: length in seconds (eight bars of four beats), key root (MIDI), chords, lead,
# how busy the tune is (0..1), a swing of the off-beats, and the seed of its tune.
LOOPS = {
    "music_home": dict(seconds=16.0, root=60, chords="bright", lead="marimba", busy=0.55, swing=0.0, seed=3),
    "music_cubby": dict(seconds=19.2, root=65, chords="gentle", lead="glock", busy=0.4, swing=0.12, seed=11),
    "music_gifts": dict(seconds=16.0, root=67, chords="float", lead="glock", busy=0.5, swing=0.0, seed=5),
    "music_ba": dict(seconds=16.0, root=62, chords="bright", lead="pluck", busy=0.6, swing=0.1, seed=21),
    "music_bb": dict(seconds=15.0, root=64, chords="march", lead="marimba", busy=0.65, swing=0.0, seed=8),
    "music_ww": dict(seconds=20.0, root=57, chords="float", lead="chime", busy=0.35, swing=0.0, seed=14),
    "music_ss": dict(seconds=18.0, root=63, chords="float", lead="bell", busy=0.5, swing=0.0, seed=30),
    "music_jp": dict(seconds=16.0, root=69, chords="march", lead="pluck", busy=0.55, swing=0.0, seed=17),
    "music_wf": dict(seconds=17.0, root=62, chords="gentle", lead="marimba", busy=0.6, swing=0.15, seed=9),
}

MAJOR = [0, 2, 4, 5, 7, 9, 11]


def chord_notes(root, degree):
    """The three notes (MIDI) of the chord on a scale degree of the major key at `root`."""
    return [root + MAJOR[(degree + k) % 7] + 12 * ((degree + k) // 7) for k in (0, 2, 4)]


def lead_sound(kind, freq, length):
    if kind == "marimba":
        return synth.marimba(freq, min(length + 0.4, 0.9))
    if kind == "glock":
        return 0.7 * synth.glock(freq * 2, 1.2)
    if kind == "chime":
        return synth.chime(freq, 1.6)
    if kind == "bell":
        return 0.8 * synth.partials(freq, 1.2, [1, 3.5, 7.0], [1.0, 0.3, 0.1], [0.3, 0.12, 0.05], vibrato=0.003)
    return synth.pluck(freq, min(length + 0.3, 0.8), 0.45, seed=int(freq))


def make_tune(place):
    """(beat, MIDI note, beats long) for eight bars: a phrase, its answer, chord tones on the
    strong beats and steps of the pentatonic scale between them."""
    rng = np.random.default_rng(place["seed"])
    root = place["root"]
    chords = PROGRESSIONS[place["chords"]]
    pentatonic = [root + d + 12 * o for o in (0, 1) for d in (0, 2, 4, 7, 9)] + [root + 24]
    rhythms = [[0, 1, 2, 3], [0, 1, 1.5, 2, 3], [0, 0.5, 1, 2, 3], [0, 1.5, 2, 3], [0, 2, 2.5, 3]]
    weights = np.array([1.0 - place["busy"], place["busy"], place["busy"], 0.6, 0.5])
    phrase = [rhythms[rng.choice(len(rhythms), p=weights / weights.sum())] for _ in range(4)]
    tune = []
    current = pentatonic[4]
    direction = 1
    for bar in range(8):
        beats = phrase[bar % 4]
        if bar == 7:
            beats = [0, 1, 2]  # the answer comes home and rests before the loop begins again
        tones = chord_notes(root + 12, chords[bar])
        for i, beat in enumerate(beats):
            # The tune keeps going one way for a while, as a sung line does, and turns at the
            # edges of its range or now and then.
            if rng.uniform() < 0.3 or not (root + 2 <= current + 3 * direction <= root + 22):
                direction = -direction
            if beat in (0, 2):
                choices = [t for t in tones + [t - 12 for t in tones] if root <= t <= root + 24]
            else:
                choices = [p for p in pentatonic if 0 < (p - current) * direction <= 4] or pentatonic
            current = min(choices, key=lambda t: abs(t - current - 2 * direction) + rng.uniform(0, 2))
            if bar == 7 and i == len(beats) - 1:
                current = root + 12
            following = beats[i + 1] if i + 1 < len(beats) else 4
            tune.append((bar * 4 + beat, current, following - beat))
    return tune


def swung(beat, swing):
    return beat + swing * 0.5 if (beat * 2) % 2 == 1 else beat


def render(place, hummed=None):
    """Eight bars played twice: the second pass, once the room has rung over the join, is the
    loop (the generator keeps it after the reverb)."""
    seconds = place["seconds"]
    beat_s = seconds / 32.0
    n = int(round(seconds * synth.RATE))
    out = np.zeros(2 * n)
    root = place["root"]
    chords = PROGRESSIONS[place["chords"]]
    tune = make_tune(place)
    for rep in range(2):
        base = rep * seconds
        for bar in range(8):
            at = base + bar * 4 * beat_s
            tones = chord_notes(root, chords[bar])
            bass_root = synth.midi_hz(tones[0] - 24)
            fifth = synth.midi_hz(tones[2] - 24)
            for beat, freq in ((0, bass_root), (2, fifth)):
                synth.mix_at(out, synth.bass(freq, 2 * beat_s), at + beat * beat_s, 0.5)
            for t in tones:
                synth.mix_at(out, synth.pad(synth.midi_hz(t), 4 * beat_s), at, 0.07)
            for eighth in range(8):
                hit = synth.band(synth.noise(0.05, seed=eighth + 1), 5000, 12000) * synth.decay(0.05, 0.012)
                synth.mix_at(out, hit, at + swung(eighth * 0.5, place["swing"]) * beat_s, 0.10 if eighth % 2 else 0.05)
        for beat, midi, length in tune:
            sound = lead_sound(place["lead"], synth.midi_hz(midi), length * beat_s)
            synth.mix_at(out, sound, base + swung(beat, place["swing"]) * beat_s, 0.32)
        if hummed:
            for beat, midi, length in tune:
                voice = synth.hum(synth.midi_hz(midi - 12), max(0.2, length * beat_s * 0.95), hummed)
                synth.mix_at(out, voice, base + beat * beat_s, 0.22)
    return out


def main():
    if sys.argv[1] == "loop":
        place = LOOPS[sys.argv[2]]
        synth.write_wav(sys.argv[3], 0.5 * render(place))
    elif sys.argv[1] == "theme":
        place = dict(LOOPS["music_home"], seconds=float(sys.argv[3]))
        synth.write_wav(sys.argv[2], 0.5 * render(place, hummed="oo"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
