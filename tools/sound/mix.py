"""The mix: sets a rendered clip to its loudness target and to the exact length the game's table
gives it, and measures finished files for the loudness table in assets/README.md.

  mix.py finish KIND SECONDS IN.wav OUT.wav   KIND is voice, effect or loop
  mix.py measure FILE.wav...                  one line a file: LUFS, dBTP, seconds
"""

import sys

import numpy as np
from scipy import ndimage

import synth

# Integrated loudness targets. The voice is the loudest thing the child hears; music and effects
# sit 5 LU below it, and the game plays the music lower still and ducks it under every line.
TARGETS = {"voice": -16.0, "effect": -21.0, "loop": -21.0}
# Sample peaks stay under these. A file's true peak then stays below -1 dBTP after encoding, and
# a line and a little sound that play together still leave the game's mix some headroom: the
# mixer adds them, and a sum past full scale would clip there.
CEILINGS_DB = {"voice": -3.0, "effect": -6.0, "loop": -6.0}


def limit(x, ceiling, circular):
    """A look-ahead peak limiter: a smooth gain that never lets a sample pass the ceiling.
    A loop is limited as a circle, so that its end still joins its beginning."""
    width = int(0.006 * synth.RATE)
    pad = 2 * width
    mode = "wrap" if circular else "edge"
    padded = np.pad(x, pad, mode=mode)
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(padded), 1e-9))
    held = ndimage.minimum_filter1d(need, size=2 * width + 1)
    smooth = np.convolve(held, np.ones(width) / width, mode="same")
    return (padded * smooth)[pad:-pad]


def normalise(x, kind):
    target = TARGETS[kind]
    ceiling = 10 ** (CEILINGS_DB[kind] / 20)
    circular = kind == "loop"
    y = x
    for _ in range(8):
        y = limit(y * 10 ** ((target - synth.loudness(y)) / 20), ceiling, circular)
        if abs(synth.loudness(y) - target) < 0.1:
            break
    return y


def sounding_length(x, floor_db=-60.0):
    loud = np.nonzero(np.abs(x) > 10 ** (floor_db / 20))[0]
    return 0 if loud.size == 0 else loud[-1] + 1


def finish(kind, seconds, source, dest):
    x = synth.read_wav(source)
    samples = int(round(float(seconds) * synth.RATE))
    if kind == "loop":
        if x.size != samples:
            sys.exit(f"mix: {dest}: a loop of {x.size / synth.RATE:.3f} s, but the table says {seconds} s")
        y = normalise(x, kind)
    else:
        sounding = sounding_length(x)
        if sounding > samples:
            sys.exit(f"mix: {dest}: sounds for {sounding / synth.RATE:.3f} s, longer than the table's {seconds} s")
        y = normalise(synth.fade_edges(x[:sounding].copy(), 0.002, 0.01), kind)
        y = np.concatenate([y, np.zeros(samples - y.size)])
    synth.write_wav(dest, y)


def measure(paths):
    for path in paths:
        x = synth.read_wav(path)
        print(f"{path} {synth.loudness(x):.1f} {synth.true_peak_db(x):.1f} {x.size / synth.RATE:.3f}")


if __name__ == "__main__":
    if sys.argv[1] == "finish":
        finish(*sys.argv[2:6])
    elif sys.argv[1] == "measure":
        measure(sys.argv[2:])
    else:
        sys.exit(__doc__)
