#!/usr/bin/env python3
"""Writes the pictures of the six episode scenes as SVG files under assets/art/episodes/.

Every episode gets its own room (background, scrolling clouds, puzzle board, pinwheel) and its own
six items in its own colours; each item's puzzle pieces are upright strips cut from the item's
puzzle picture (the item on a card, laid or widened so that it spans the card), as many as the
episode's puzzle of that item has: every strip carries a part of the item. The pictures the six scenes share (the
stars of the side activity, the flower, the mouths, the badge of a done item) go to common/.

Run from anywhere: python3 tools/episodes/make_episode_art.py
The game needs none of this to run; the SVG files it writes are committed.
"""

from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets" / "art" / "episodes"

# Pieces per item (cake, fork, gift, spoon, hat, car); the episode controllers count the same.
PIECES = {
    "ba": (3, 3, 4, 4, 3, 2),
    "bb": (3, 3, 4, 3, 3, 4),
    "ww": (3, 3, 4, 3, 3, 3),
    "ss": (3, 3, 4, 3, 3, 2),
    "jp": (3, 3, 4, 3, 3, 3),
    "wf": (3, 3, 3, 3, 3, 2),
}

# Per episode: sky top, sky bottom, floor, wall accent, main item colour, second item colour,
# third colour, and the motif drawn on the room and on the cake.
EPISODES = {
    "ba": dict(sky=("#ffd6e8", "#fff3f8"), floor="#f7b267", accent="#ff6fa8", main="#ff8fb8",
               second="#8fd3ff", third="#ffe066", motif="balloons"),
    "bb": dict(sky=("#9ad9ff", "#e4f6ff"), floor="#6cc36c", accent="#e84a4a", main="#ffffff",
               second="#e84a4a", third="#2f6fd6", motif="baseball"),
    "ww": dict(sky=("#7fd0ff", "#d8f3ff"), floor="#2f8fd6", accent="#1f5fa8", main="#5bc0eb",
               second="#fde74c", third="#ffffff", motif="whale"),
    "ss": dict(sky=("#2b1b5a", "#5b3f9e"), floor="#8a7fd6", accent="#ffd23f", main="#b388ff",
               second="#ffd23f", third="#7ae7c7", motif="planets"),
    "jp": dict(sky=("#ffc46b", "#fff0cf"), floor="#9e9e9e", accent="#3d7dd8", main="#ff9f1c",
               second="#3d7dd8", third="#ffffff", motif="plane"),
    "wf": dict(sky=("#a8e6a1", "#effbea"), floor="#8bc34a", accent="#c0392b", main="#f6c85f",
               second="#c0392b", third="#ffffff", motif="barn"),
}

OUTLINE = "#4a3b5c"


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{view}">\n'
            f"{body}\n</svg>\n")


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


# ---- Motifs: small pictures drawn on the rooms and on the cakes ----

def motif(kind, x, y, s, c):
    if kind == "balloons":
        return "".join(
            f'<line x1="{x + dx}" y1="{y + 30 * s}" x2="{x + dx * 0.3}" y2="{y + 90 * s}" stroke="{OUTLINE}" '
            f'stroke-width="{2 * s}"/><ellipse cx="{x + dx}" cy="{y}" rx="{22 * s}" ry="{28 * s}" fill="{col}" '
            f'stroke="{OUTLINE}" stroke-width="{3 * s}"/>'
            for dx, col in ((-30 * s, c["accent"]), (0, c["second"]), (30 * s, c["third"])))
    if kind == "baseball":
        return (f'<circle cx="{x}" cy="{y}" r="{30 * s}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="{3 * s}"/>'
                f'<path d="M{x - 18 * s},{y - 22 * s} q{12 * s},{22 * s} 0,{44 * s}" fill="none" stroke="#e84a4a" '
                f'stroke-width="{3 * s}"/><path d="M{x + 18 * s},{y - 22 * s} q{-12 * s},{22 * s} 0,{44 * s}" '
                f'fill="none" stroke="#e84a4a" stroke-width="{3 * s}"/>')
    if kind == "whale":
        return (f'<path d="M{x - 45 * s},{y} q{45 * s},{-45 * s} {90 * s},0 q{-45 * s},{35 * s} {-90 * s},0 z" '
                f'fill="#3f7fcf" stroke="{OUTLINE}" stroke-width="{3 * s}"/>'
                f'<path d="M{x + 45 * s},{y} l{20 * s},{-18 * s} l0,{36 * s} z" fill="#3f7fcf" stroke="{OUTLINE}" '
                f'stroke-width="{3 * s}"/><circle cx="{x - 25 * s}" cy="{y - 6 * s}" r="{4 * s}" fill="{OUTLINE}"/>'
                f'<path d="M{x - 10 * s},{y - 30 * s} q-{6 * s},-{18 * s} -{14 * s},-{22 * s} M{x - 10 * s},'
                f'{y - 30 * s} q{6 * s},-{18 * s} {14 * s},-{22 * s}" fill="none" stroke="#9fe0ff" '
                f'stroke-width="{4 * s}" stroke-linecap="round"/>')
    if kind == "planets":
        return (f'<circle cx="{x}" cy="{y}" r="{26 * s}" fill="{c["second"]}" stroke="{OUTLINE}" '
                f'stroke-width="{3 * s}"/><ellipse cx="{x}" cy="{y}" rx="{44 * s}" ry="{10 * s}" fill="none" '
                f'stroke="{c["third"]}" stroke-width="{5 * s}"/>')
    if kind == "plane":
        return (f'<path d="M{x - 50 * s},{y} q{50 * s},-{16 * s} {100 * s},0 q-{50 * s},{16 * s} -{100 * s},0 z" '
                f'fill="#ffffff" stroke="{OUTLINE}" stroke-width="{3 * s}"/>'
                f'<path d="M{x - 6 * s},{y} l-{18 * s},-{34 * s} l{20 * s},0 l{18 * s},{34 * s} z" fill="{c["second"]}" '
                f'stroke="{OUTLINE}" stroke-width="{3 * s}"/><path d="M{x - 44 * s},{y} l-{8 * s},-{18 * s} '
                f'l{12 * s},0 l{8 * s},{18 * s} z" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="{2 * s}"/>')
    # barn
    return (f'<rect x="{x - 35 * s}" y="{y - 20 * s}" width="{70 * s}" height="{50 * s}" rx="{4 * s}" fill="#c0392b" '
            f'stroke="{OUTLINE}" stroke-width="{3 * s}"/><path d="M{x - 42 * s},{y - 18 * s} L{x},{y - 50 * s} '
            f'L{x + 42 * s},{y - 18 * s} z" fill="#8e2b20" stroke="{OUTLINE}" stroke-width="{3 * s}"/>'
            f'<rect x="{x - 12 * s}" y="{y + 4 * s}" width="{24 * s}" height="{26 * s}" fill="#ffffff" '
            f'stroke="{OUTLINE}" stroke-width="{2 * s}"/>')


# ---- The room ----

def background(c):
    top, bottom = c["sky"]
    stars = ""
    if c["motif"] == "planets":
        stars = "".join(f'<circle cx="{(i * 397) % 1920}" cy="{(i * 211) % 640 + 20}" r="{3 + i % 3}" fill="#fff8c4"/>'
                        for i in range(40))
    decorations = "".join(motif(c["motif"], x, y, 1.6, c) for x, y in ((540, 600), (1240, 830)))
    bunting = "".join(
        f'<path d="M{x},150 l40,0 l-20,44 z" fill="{(c["accent"], c["second"], c["third"])[i % 3]}" '
        f'stroke="{OUTLINE}" stroke-width="2"/>' for i, x in enumerate(range(60, 1900, 60)))
    body = f"""<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
<rect width="1920" height="1080" fill="url(#sky)"/>
{stars}
<path d="M0,150 Q960,190 1920,150" fill="none" stroke="{OUTLINE}" stroke-width="3"/>
{bunting}
<rect x="0" y="690" width="1920" height="390" fill="{c["floor"]}"/>
<path d="M0,690 Q480,650 960,690 T1920,690 L1920,720 L0,720 z" fill="{c["accent"]}" opacity="0.35"/>
<rect x="40" y="560" width="1840" height="40" rx="20" fill="{c["accent"]}" opacity="0.55"/>
{decorations}"""
    return svg(1920, 1080, body)


def clouds(c):
    # Two identical screens side by side, so that the strip scrolls without a seam.
    puff = "#ffffff" if c["motif"] != "planets" else "#c9b8ff"
    one = "".join(
        f'<g transform="translate({x},{y})"><ellipse cx="0" cy="0" rx="90" ry="42" fill="{puff}"/>'
        f'<ellipse cx="-60" cy="14" rx="60" ry="32" fill="{puff}"/><ellipse cx="64" cy="16" rx="62" ry="30" '
        f'fill="{puff}"/></g>' for x, y in ((220, 120), (760, 90), (1260, 150), (1700, 100)))
    body = f'<g opacity="0.9">{one}<g transform="translate(1920,0)">{one}</g></g>'
    return svg(3840, 260, body)


def board(c):
    top, bottom = c["sky"]
    body = f"""<rect width="1920" height="1080" fill="{bottom}"/>
<rect x="0" y="0" width="1920" height="1080" fill="{top}" opacity="0.5"/>
<rect x="660" y="240" width="600" height="600" rx="36" fill="#ffffff" stroke="{c["accent"]}" stroke-width="10"
 stroke-dasharray="26 16"/>
<rect x="60" y="200" width="560" height="680" rx="48" fill="{c["floor"]}" opacity="0.45"/>
<rect x="1300" y="200" width="560" height="680" rx="48" fill="{c["floor"]}" opacity="0.45"/>
{motif(c["motif"], 960, 150, 1.2, c)}"""
    return svg(1920, 1080, body)


def pinwheel(c):
    blades = "".join(
        f'<path d="M100,100 L100,10 Q150,30 100,100 z" fill="{col}" stroke="{OUTLINE}" stroke-width="4" '
        f'transform="rotate({angle} 100 100)"/>'
        for angle, col in ((0, c["accent"]), (90, c["second"]), (180, c["third"]), (270, c["main"])))
    return svg(200, 200, f'{blades}<circle cx="100" cy="100" r="14" fill="{OUTLINE}"/>')


# ---- The items (300 x 300) ----

def cake(c):
    topping = motif(c["motif"], 150, 70, 0.8, c)
    return f"""<ellipse cx="150" cy="262" rx="130" ry="22" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="50" y="170" width="200" height="86" rx="18" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="75" y="110" width="150" height="66" rx="16" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M75,128 q19,22 37,0 q19,22 38,0 q19,22 37,0 q19,22 38,0" fill="none" stroke="#ffffff" stroke-width="8"
 stroke-linecap="round"/>
<path d="M50,190 q25,24 50,0 q25,24 50,0 q25,24 50,0 q25,24 50,0" fill="none" stroke="{c["third"]}" stroke-width="8"
 stroke-linecap="round"/>
{topping}"""


def fork(c):
    return f"""<rect x="132" y="140" width="36" height="150" rx="18" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M90,20 L90,110 Q90,150 150,150 Q210,150 210,110 L210,20" fill="#dfe6ee" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M120,20 L120,100 M150,20 L150,100 M180,20 L180,100" stroke="{OUTLINE}" stroke-width="6"
 stroke-linecap="round"/>
<circle cx="150" cy="250" r="10" fill="{c["third"]}" stroke="{OUTLINE}" stroke-width="3"/>"""


def gift(c):
    return f"""<rect x="40" y="120" width="220" height="160" rx="16" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="28" y="90" width="244" height="50" rx="12" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="132" y="90" width="36" height="190" fill="{c["third"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M150,90 C110,30 60,50 90,86 Z M150,90 C190,30 240,50 210,86 Z" fill="{c["third"]}" stroke="{OUTLINE}"
 stroke-width="5"/>
<circle cx="150" cy="90" r="14" fill="{c["accent"]}" stroke="{OUTLINE}" stroke-width="4"/>"""


def spoon(c):
    return f"""<rect x="134" y="150" width="32" height="140" rx="16" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<ellipse cx="150" cy="90" rx="62" ry="78" fill="#dfe6ee" stroke="{OUTLINE}" stroke-width="5"/>
<ellipse cx="132" cy="70" rx="18" ry="28" fill="#ffffff" opacity="0.8"/>
<circle cx="150" cy="250" r="10" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="3"/>"""


def hat(c):
    kind = c["motif"]
    if kind in ("balloons", "planets"):
        # A party cone with dots and a pompom.
        return f"""<path d="M150,30 L240,260 Q150,290 60,260 Z" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="120" cy="190" r="12" fill="{c["third"]}"/><circle cx="175" cy="150" r="12" fill="{c["second"]}"/>
<circle cx="160" cy="230" r="12" fill="{c["accent"]}"/>
<circle cx="150" cy="30" r="24" fill="{c["third"]}" stroke="{OUTLINE}" stroke-width="5"/>"""
    if kind in ("baseball", "plane"):
        # A cap with a peak.
        return f"""<path d="M50,200 Q50,70 150,70 Q250,70 250,200 Z" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M40,200 L290,200 Q280,240 200,236 L40,226 Z" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="150" cy="70" r="12" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M150,80 L150,196" stroke="{OUTLINE}" stroke-width="3"/>"""
    # A wide sun hat with a band.
    return f"""<ellipse cx="150" cy="210" rx="140" ry="44" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M80,205 Q80,90 150,90 Q220,90 220,205 Z" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="80" y="170" width="140" height="30" fill="{c["second"]}" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="200" cy="185" r="16" fill="{c["third"]}" stroke="{OUTLINE}" stroke-width="4"/>"""


def car(c):
    return f"""<path d="M30,200 L30,150 Q30,130 60,126 L100,80 Q110,70 130,70 L200,70 Q220,70 230,86 L262,130
 Q280,134 280,160 L280,200 Z" fill="{c["main"]}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M112,90 L134,90 L134,128 L82,128 Z M150,90 L200,90 L226,128 L150,128 Z" fill="#c9f0ff" stroke="{OUTLINE}"
 stroke-width="4"/>
<circle cx="85" cy="210" r="34" fill="{OUTLINE}"/><circle cx="85" cy="210" r="14" fill="{c["third"]}"/>
<circle cx="225" cy="210" r="34" fill="{OUTLINE}"/><circle cx="225" cy="210" r="14" fill="{c["third"]}"/>
<circle cx="268" cy="160" r="9" fill="{c["second"]}"/>"""


ITEMS = (("cake", cake), ("fork", fork), ("gift", gift), ("spoon", spoon), ("hat", hat), ("car", car))


def item_file(body):
    return svg(300, 300, body)


# How an item lies on its puzzle card so that it spans the card from side to side: the fork and
# the spoon lie down, the party cone is widened. Items not named here span it as they stand.
PUZZLE_FITS = {
    "fork": "rotate(-90 150 150)",
    "spoon": "rotate(-90 150 150)",
}
CONE_FIT = "translate(150 0) scale(1.45 1) translate(-150 0)"


def puzzle_body(name, body, c):
    fit = PUZZLE_FITS.get(name)
    if name == "hat" and c["motif"] in ("balloons", "planets"):
        fit = CONE_FIT
    card = (f'<rect x="5" y="5" width="290" height="290" rx="22" fill="{c["sky"][1]}" stroke="{c["accent"]}" '
            f'stroke-width="6"/>')
    return card + (f'<g transform="{fit}">{body}</g>' if fit else body)


def piece_file(body, index, count):
    # Strip `index` of `count` of the item's 300 x 300 puzzle picture, shown at the puzzle's 560 px
    # height.
    width = 300 / count
    x = width * index
    pixels = 560 / count
    frame = (f'<rect x="{x + 2}" y="2" width="{width - 4}" height="296" rx="10" fill="none" stroke="#ffffff" '
             f'stroke-width="4" opacity="0.8"/>')
    return svg(f"{pixels:g}", 560, f'<rect x="{x}" y="0" width="{width}" height="300" fill="#ffffff" opacity="0.6"/>'
               f"{body}{frame}", view=f"{x:g} 0 {width:g} 300")


# ---- Shared pictures ----

COMMON = {
    "flower.svg": svg(160, 160, "".join(
        f'<ellipse cx="80" cy="36" rx="20" ry="34" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="3" '
        f'transform="rotate({a} 80 80)"/>' for a in range(0, 360, 60))
        + f'<circle cx="80" cy="80" r="22" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3"/>'),
    "star.svg": svg(100, 100, f'<path d="M50,6 L62,38 L96,38 L68,58 L78,92 L50,72 L22,92 L32,58 L4,38 L38,38 Z" '
                              f'fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'),
    "star_place.svg": svg(100, 100, f'<path d="M50,6 L62,38 L96,38 L68,58 L78,92 L50,72 L22,92 L32,58 L4,38 '
                                    f'L38,38 Z" fill="#ffffff" fill-opacity="0.5" stroke="{OUTLINE}" '
                                    f'stroke-width="4" stroke-dasharray="8 6" stroke-linejoin="round"/>'),
    "mark.svg": svg(60, 60, f'<circle cx="30" cy="30" r="12" fill="#fff3a0" stroke="{OUTLINE}" stroke-width="3"/>'),
    "mouth.svg": svg(70, 36, f'<path d="M8,6 Q35,44 62,6 Z" fill="#ff6f7f" stroke="{OUTLINE}" stroke-width="5" '
                             f'stroke-linejoin="round"/>'),
    "second_mouth.svg": svg(70, 70, f'<circle cx="35" cy="35" r="26" fill="#bfefff" fill-opacity="0.7" '
                                    f'stroke="#ffffff" stroke-width="5"/><circle cx="26" cy="26" r="7" fill="#ffffff"/>'),
    "done_badge.svg": svg(90, 90, f'<circle cx="45" cy="45" r="40" fill="#5cd65c" stroke="{OUTLINE}" stroke-width="5"/>'
                                  f'<path d="M24,46 L40,62 L68,30" fill="none" stroke="#ffffff" stroke-width="10" '
                                  f'stroke-linecap="round" stroke-linejoin="round"/>'),
}


def main():
    for code, colours in EPISODES.items():
        folder = ROOT / code
        write(folder / "background.svg", background(colours))
        write(folder / "clouds.svg", clouds(colours))
        write(folder / "board.svg", board(colours))
        write(folder / "pinwheel.svg", pinwheel(colours))
        for (name, draw), count in zip(ITEMS, PIECES[code]):
            body = draw(colours)
            write(folder / f"{name}.svg", item_file(body))
            puzzle = puzzle_body(name, body, colours)
            write(folder / f"{name}_puzzle.svg", item_file(puzzle))
            for stale in folder.glob(f"{name}_piece_*.svg"):
                stale.unlink()
            for index in range(count):
                write(folder / f"{name}_piece_{index + 1}.svg", piece_file(puzzle, index, count))
    for name, text in COMMON.items():
        write(ROOT / "common" / name, text)


if __name__ == "__main__":
    main()
