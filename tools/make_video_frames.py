#!/usr/bin/env python3
"""Writes the slides of the theme-song video as SVG into the folder given: the four friends one by
one, then all of them together with the vehicles. Drawn with the same layers as the game's art
(tools/make_art.py), so the video looks like the game."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

W, H = 1920, 1080


def backdrop(colour):
    return (f'<rect width="{W}" height="{H}" fill="{colour}"/>'
            + "".join(art.star(x, y, 40, "#ffffff") for x, y in ((200, 180), (1700, 160), (400, 900), (1500, 880)))
            + f'<path d="M0 860 Q960 720 1920 860 L1920 1080 L0 1080 Z" fill="#ffffff" opacity="0.5"/>')


def slides():
    colours = ["#ffd29c", "#bfe6ff", "#ffd0e4", "#c9f5c9"]
    for i, code in enumerate(art.CHARACTERS):
        body = backdrop(colours[i]) + art.group(art.character(code), 660, 150, 1.6)
        yield f"slide_{i + 1}", body
        back, front = art.vehicle_layers(i + 1, art.CHARACTERS[code]["dark"])
        ride = back + art.group(art.character(code), 120, 70, 0.62) + front
        yield f"slide_{i + 1}_ride", backdrop(colours[i]) + art.group(ride, 480, 60, 2.0)
    together = backdrop("#ffe9a8") + "".join(
        art.group(art.character(code), 140 + 430 * i, 330, 1.1) for i, code in enumerate(art.CHARACTERS))
    yield "slide_5", together


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, body in slides():
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(art.svg(W, H, body))
