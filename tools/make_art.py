#!/usr/bin/env python3
"""Writes the hub's pictures as SVG under assets/art/.

Everything is drawn from a few layers: four characters, six vehicles and six props. The outfit
pictures (a character riding a vehicle or wearing a prop) are these layers put together, so a
change to one layer changes every picture that uses it. Run from anywhere:

    python3 tools/make_art.py

The style: bright flat colours, round shapes, thick soft outlines, no words.
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#3b2f5c"
STROKE = f'stroke="{INK}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'
THIN = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def write(folder, name, width, height, body):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(svg(width, height, body))


def group(body, dx=0, dy=0, scale=1.0, rotate=0):
    return f'<g transform="translate({dx} {dy}) rotate({rotate}) scale({scale})">{body}</g>'


# ---- Characters: drawn in a 360 x 480 box, feet at y = 460 ----

def eyes(cx, cy, gap, size=22):
    out = ""
    for x in (cx - gap, cx + gap):
        out += f'<ellipse cx="{x}" cy="{cy}" rx="{size}" ry="{size * 1.2}" fill="white" {THIN}/>'
        out += f'<circle cx="{x + 4}" cy="{cy + 4}" r="{size * 0.55}" fill="{INK}"/>'
        out += f'<circle cx="{x + 9}" cy="{cy - 4}" r="{size * 0.2}" fill="white"/>'
    return out


def smile(cx, cy, width, open_mouth=False):
    if open_mouth:
        return (f'<path d="M{cx - width} {cy} Q{cx} {cy + width * 1.1} {cx + width} {cy} Z" fill="#e2485f" {THIN}/>')
    return f'<path d="M{cx - width} {cy} Q{cx} {cy + width * 0.8} {cx + width} {cy}" fill="none" {STROKE}/>'


def cheeks(cx, cy, gap, colour="#ff8fa3"):
    return "".join(f'<ellipse cx="{x}" cy="{cy}" rx="20" ry="12" fill="{colour}" opacity="0.8"/>'
                   for x in (cx - gap, cx + gap))


def feet(colour, gap=60, y=440):
    return "".join(f'<ellipse cx="{180 + dx}" cy="{y}" rx="48" ry="26" fill="{colour}" {STROKE}/>'
                   for dx in (-gap, gap))


CHARACTERS = {
    # DL: a round orange friend with bear ears.
    "dl": dict(colour="#ff9f2e", dark="#e07b12", draw=lambda c: (
        feet(c["dark"]) +
        f'<circle cx="92" cy="120" r="46" fill="{c["colour"]}" {STROKE}/>'
        f'<circle cx="268" cy="120" r="46" fill="{c["colour"]}" {STROKE}/>'
        f'<circle cx="92" cy="120" r="22" fill="#ffd29c"/><circle cx="268" cy="120" r="22" fill="#ffd29c"/>'
        f'<circle cx="180" cy="270" r="165" fill="{c["colour"]}" {STROKE}/>'
        f'<ellipse cx="180" cy="320" rx="95" ry="80" fill="#ffd29c"/>' +
        eyes(180, 230, 55) + cheeks(180, 290, 100) + smile(180, 310, 40, True))),
    # Tobu: a tall blue friend with one antenna.
    "tobu": dict(colour="#3fa9f5", dark="#1f7fc4", draw=lambda c: (
        feet(c["dark"], 55) +
        f'<path d="M180 70 Q200 20 230 30" fill="none" {STROKE}/><circle cx="232" cy="30" r="20" fill="#ffe14d" {STROKE}/>'
        f'<rect x="45" y="70" width="270" height="380" rx="135" fill="{c["colour"]}" {STROKE}/>'
        f'<rect x="100" y="260" width="160" height="150" rx="75" fill="#bfe6ff"/>' +
        eyes(180, 190, 50, 24) + cheeks(180, 250, 95) + smile(180, 260, 55))),
    # Mipa: a pink friend with long bunny ears.
    "mipa": dict(colour="#ff7eb6", dark="#e0568f", draw=lambda c: (
        feet(c["dark"], 55) +
        f'<ellipse cx="120" cy="80" rx="34" ry="80" fill="{c["colour"]}" {STROKE}/>'
        f'<ellipse cx="240" cy="80" rx="34" ry="80" fill="{c["colour"]}" {STROKE}/>'
        f'<ellipse cx="120" cy="80" rx="14" ry="55" fill="#ffd0e4"/><ellipse cx="240" cy="80" rx="14" ry="55" fill="#ffd0e4"/>'
        f'<path d="M180 130 C300 130 330 300 300 400 Q180 470 60 400 C30 300 60 130 180 130 Z" fill="{c["colour"]}" {STROKE}/>'
        f'<ellipse cx="180" cy="340" rx="80" ry="70" fill="#ffd0e4"/>' +
        eyes(180, 240, 50) + cheeks(180, 300, 90, "#ff4f8b") + smile(180, 305, 32, True))),
    # Kiv: a green friend, square and spiky.
    "kiv": dict(colour="#5ccf5c", dark="#38a638", draw=lambda c: (
        feet(c["dark"], 70) +
        "".join(f'<path d="M{x - 35} 130 L{x} 60 L{x + 35} 130 Z" fill="#ffe14d" {STROKE}/>' for x in (110, 180, 250)) +
        f'<rect x="35" y="120" width="290" height="320" rx="70" fill="{c["colour"]}" {STROKE}/>'
        f'<rect x="95" y="300" width="170" height="110" rx="50" fill="#c9f5c9"/>' +
        eyes(180, 230, 60, 26) + smile(180, 300, 50))),
}


def character(code):
    c = CHARACTERS[code]
    return c["draw"](c)


# ---- Vehicles: drawn in a 480 x 480 box around a seated character ----

BLUE, PINK = "#4f7cff", "#ff5fa2"


def plane(colour, trim):
    back = (f'<path d="M60 300 L10 200 L90 220 L130 300 Z" fill="{trim}" {STROKE}/>'
            f'<ellipse cx="240" cy="320" rx="210" ry="80" fill="{colour}" {STROKE}/>')
    front = (f'<path d="M170 330 L330 330 L300 440 L200 440 Z" fill="{colour}" {STROKE}/>'
             f'<circle cx="450" cy="320" r="22" fill="#ffe14d" {STROKE}/>'
             f'<ellipse cx="462" cy="320" rx="10" ry="70" fill="#ffffff" {THIN}/>'
             + "".join(f'<circle cx="{x}" cy="300" r="16" fill="#bfe6ff" {THIN}/>' for x in (110, 370)))
    return back, front


def cab(colour, trim, bubble=False):
    back = f'<path d="M70 300 Q240 150 410 300 Z" fill="#bfe6ff" opacity="0.8" {STROKE}/>' if bubble else ""
    front = (f'<rect x="30" y="290" width="420" height="120" rx="50" fill="{colour}" {STROKE}/>'
             f'<rect x="60" y="310" width="90" height="40" rx="16" fill="#ffe14d" {THIN}/>'
             + "".join(f'<circle cx="{x}" cy="420" r="42" fill="{INK}"/><circle cx="{x}" cy="420" r="18" fill="{trim}"/>'
                       for x in (120, 360)))
    return back, front


def flyer(colour, trim, rocket=True):
    if rocket:
        back = (f'<path d="M240 130 Q400 250 380 400 L100 400 Q80 250 240 130 Z" fill="{colour}" {STROKE}/>'
                f'<path d="M100 330 L30 430 L120 400 Z" fill="{trim}" {STROKE}/>'
                f'<path d="M380 330 L450 430 L360 400 Z" fill="{trim}" {STROKE}/>')
        front = f'<rect x="110" y="330" width="260" height="90" rx="40" fill="{trim}" {STROKE}/>'
    else:
        back = (f'<ellipse cx="120" cy="220" rx="110" ry="60" fill="{trim}" {STROKE}/>'
                f'<ellipse cx="360" cy="220" rx="110" ry="60" fill="{trim}" {STROKE}/>')
        front = (f'<ellipse cx="240" cy="380" rx="200" ry="70" fill="{colour}" {STROKE}/>'
                 + "".join(f'<circle cx="{x}" cy="380" r="18" fill="#ffe14d" {THIN}/>' for x in (120, 240, 360)))
    return back, front


def vehicle_layers(number, trim="#ffe14d"):
    return {
        1: lambda: plane(BLUE, trim),
        2: lambda: plane(PINK, trim),
        3: lambda: cab(BLUE, trim),
        4: lambda: cab(PINK, trim, bubble=True),
        5: lambda: flyer(BLUE, trim, rocket=True),
        6: lambda: flyer(PINK, trim, rocket=False),
    }[number]()


# ---- Props: drawn over a 360 x 480 character ----

def prop_layer(number):
    if number == 1:  # chef: tall white hat and a neckerchief
        return ('<g><rect x="110" y="40" width="140" height="90" fill="white" ' + STROKE + '/>'
                + "".join(f'<circle cx="{x}" cy="45" r="45" fill="white" {STROKE}/>' for x in (125, 180, 235))
                + f'<path d="M120 420 L180 470 L240 420 Z" fill="#ff4d4d" {STROKE}/></g>')
    if number == 2:  # astronaut: a glass helmet and a backpack
        return (f'<rect x="20" y="200" width="60" height="170" rx="24" fill="#c0c8d8" {STROKE}/>'
                f'<circle cx="180" cy="230" r="175" fill="#bfe6ff" opacity="0.45" {STROKE}/>'
                f'<path d="M90 130 Q130 90 170 100" fill="none" stroke="white" stroke-width="14" stroke-linecap="round"/>')
    if number == 3:  # royal: a gold crown and a red cape
        return (f'<path d="M40 300 Q10 430 60 470 L300 470 Q350 430 320 300 Z" fill="#d9304f" opacity="0.9" {STROKE}/>'
                f'<path d="M100 120 L100 40 L140 80 L180 30 L220 80 L260 40 L260 120 Z" fill="#ffd21f" {STROKE}/>'
                + "".join(f'<circle cx="{x}" cy="100" r="10" fill="#3fa9f5"/>' for x in (140, 180, 220)))
    if number == 4:  # hero: a mask and a blue cape with a star
        return (f'<path d="M40 280 Q0 440 50 470 L310 470 Q360 440 320 280 Z" fill="#4f7cff" opacity="0.9" {STROKE}/>'
                f'<path d="M90 210 Q180 170 270 210 L270 250 Q180 225 90 250 Z" fill="#d9304f" {STROKE}/>'
                + star(180, 400, 40, "#ffe14d"))
    if number == 5:  # fire-fighter: a red helmet with a badge
        return (f'<path d="M60 140 Q180 20 300 140 L330 160 L30 160 Z" fill="#e53935" {STROKE}/>'
                + star(180, 110, 28, "#ffd21f"))
    if number == 6:  # magician: a top hat and a bow tie
        return (f'<rect x="110" y="10" width="140" height="110" rx="10" fill="#3b2f5c" {STROKE}/>'
                f'<rect x="70" y="110" width="220" height="26" rx="12" fill="#3b2f5c" {STROKE}/>'
                f'<rect x="110" y="80" width="140" height="22" fill="#a66cff"/>'
                f'<path d="M140 400 L180 420 L140 440 Z M220 400 L180 420 L220 440 Z" fill="#a66cff" {STROKE}/>')
    raise ValueError(number)


def star(cx, cy, r, colour):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.1f},{cy - radius * math.sin(angle):.1f}")
    return f'<polygon points="{" ".join(points)}" fill="{colour}" {THIN}/>'


# ---- Pictures ----

def characters():
    for code in CHARACTERS:
        write("characters", code, 360, 480, character(code))
        write("characters", f"{code}_button", 260, 260,
              f'<circle cx="130" cy="130" r="122" fill="#fff6d6" {STROKE}/>'
              + group(character(code), 40, 22, 0.5))
        for number in range(1, 7):
            back, front = vehicle_layers(number, CHARACTERS[code]["dark"])
            seated = group(character(code), 120, 70, 0.62)
            write("characters", f"{code}_vehicle_{number}", 480, 480, back + seated + front)
            dressed = group(character(code) + prop_layer(number), 60, 0, 1.0)
            write("characters", f"{code}_prop_{number}", 480, 480, dressed)


def gifts():
    for number in range(1, 7):
        for prefix, trim in (("dl_vehicle", "#ff9f2e"), ("vehicle", "#a66cff")):
            back, front = vehicle_layers(number, trim)
            write("vehicles", f"{prefix}_{number}", 240, 180, group(back + front, 0, -55, 0.5))
        write("props", f"prop_{number}", 200, 200,
              f'<circle cx="100" cy="100" r="94" fill="#fff6d6" {THIN}/>' + group(prop_layer(number), 10, 0, 0.5))
    for number, (box, ribbon) in enumerate((("#ff5fa2", "#ffe14d"), ("#3fa9f5", "#ff9f2e")), start=1):
        write("gifts", f"gift_box_{number}", 320, 320,
              f'<rect x="40" y="120" width="240" height="180" rx="24" fill="{box}" {STROKE}/>'
              f'<rect x="25" y="90" width="270" height="60" rx="20" fill="{box}" {STROKE}/>'
              f'<rect x="140" y="90" width="40" height="210" fill="{ribbon}" {THIN}/>'
              f'<path d="M160 90 Q100 20 90 70 Q100 100 160 90 Q220 20 230 70 Q220 100 160 90 Z" fill="{ribbon}" {STROKE}/>')
        # The open box the offered gift stands in: its front, drawn over the gift's lower half.
        write("gifts", f"gift_box_front_{number}", 320, 180,
              f'<rect x="20" y="20" width="280" height="150" rx="26" fill="{box}" {STROKE}/>'
              f'<rect x="140" y="20" width="40" height="150" fill="{ribbon}" {THIN}/>'
              f'<rect x="20" y="20" width="280" height="34" rx="14" fill="{ribbon}" {THIN}/>'
              + star(70, 110, 22, "#ffffff") + star(250, 110, 22, "#ffffff"))
    # The warm glow behind the box the child chose: soft rings, brightest in the middle.
    rings = "".join(f'<circle cx="160" cy="160" r="{radius}" fill="#fff3a0" fill-opacity="0.22"/>'
                    for radius in (158, 132, 106, 80))
    write("gifts", "glow", 320, 320, rings)
    # The badge on the panel item the character wears or rides: a green tick in a white ring.
    write("gifts", "worn_badge", 120, 120,
          f'<circle cx="60" cy="60" r="52" fill="#5cd65c" stroke="#ffffff" stroke-width="10"/>'
          f'<path d="M34 62 L52 80 L86 42" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" '
          f'stroke-linejoin="round"/>')
    # Where a gift not yet owned will stand: an empty, dashed slot.
    write("gifts", "empty_slot", 220, 170,
          f'<rect x="8" y="8" width="204" height="154" rx="24" fill="#fffaf0" stroke="#d8cfe6" stroke-width="6"/>')


def effects():
    write("effects", "fire", 220, 160,
          f'<path d="M210 80 Q120 0 20 60 Q60 80 20 100 Q120 160 210 80 Z" fill="#ff7a1f" {STROKE}/>'
          '<path d="M200 80 Q130 40 70 75 Q130 120 200 80 Z" fill="#ffe14d"/>')
    write("effects", "bubbles", 320, 320,
          "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#bfe6ff" fill-opacity="0.35" stroke="#7cc8ff" stroke-width="6"/>'
                  f'<circle cx="{x - r / 3:.0f}" cy="{y - r / 3:.0f}" r="{r / 5:.0f}" fill="white"/>'
                  for x, y, r in ((80, 90, 50), (230, 70, 40), (250, 220, 60), (90, 240, 35), (165, 160, 28))))
    write("effects", "jet_fire", 80, 180,
          f'<path d="M10 0 L70 0 Q80 90 40 175 Q0 90 10 0 Z" fill="#ff7a1f" {THIN}/>'
          '<path d="M25 0 L55 0 Q60 60 40 120 Q20 60 25 0 Z" fill="#ffe14d"/>')
    write("effects", "wand", 120, 200,
          f'<rect x="50" y="70" width="20" height="130" rx="8" fill="{INK}"/>'
          '<rect x="50" y="180" width="20" height="20" fill="white"/>' + star(60, 50, 45, "#ffe14d"))
    write("effects", "wings", 360, 240,
          f'<path d="M180 140 Q60 -20 10 60 Q40 120 20 170 Q100 220 180 140 Z" fill="#ffffff" {STROKE}/>'
          f'<path d="M180 140 Q300 -20 350 60 Q320 120 340 170 Q260 220 180 140 Z" fill="#ffffff" {STROKE}/>'
          '<path d="M170 130 Q90 60 60 90 M190 130 Q270 60 300 90" fill="none" stroke="#ffd21f" stroke-width="8"/>')
    write("effects", "sparkle", 300, 300,
          star(150, 150, 110, "#ffe14d") + star(60, 60, 35, "#ff9f2e") + star(250, 70, 30, "#ff5fa2")
          + star(240, 240, 40, "#3fa9f5"))
    write("effects", "trail", 600, 200,
          '<path d="M0 120 Q150 20 300 100 Q450 180 600 80" fill="none" stroke="#ffe14d" stroke-width="36" '
          'stroke-linecap="round" opacity="0.85"/>'
          '<path d="M0 120 Q150 20 300 100 Q450 180 600 80" fill="none" stroke="#ff9f2e" stroke-width="12" '
          'stroke-linecap="round" stroke-dasharray="30 30"/>' + star(560, 80, 50, "#ffe14d"))
    for name, width, height in (("shadow_big", 360, 80), ("shadow_small", 220, 60), ("shadow_vehicle", 260, 60)):
        write("effects", name, width, height,
              f'<ellipse cx="{width / 2}" cy="{height / 2}" rx="{width / 2 - 4}" ry="{height / 2 - 4}" '
              f'fill="{INK}" opacity="0.25"/>')
    write("effects", "tweeko", 160, 160,
          f'<circle cx="80" cy="90" r="60" fill="#ffe14d" {STROKE}/>'
          f'<path d="M40 50 L30 10 L65 40 Z M120 50 L130 10 L95 40 Z" fill="#ffe14d" {STROKE}/>'
          + eyes(80, 85, 22, 12) + smile(80, 115, 18))


def button(colour, glyph):
    return (f'<circle cx="80" cy="84" r="72" fill="{INK}" opacity="0.25"/>'
            f'<circle cx="80" cy="78" r="72" fill="{colour}" {STROKE}/>'
            f'<ellipse cx="60" cy="45" rx="30" ry="14" fill="white" opacity="0.35"/>' + glyph)


WHITE_GLYPH = 'fill="white" stroke="white" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
LINE_GLYPH = 'fill="none" stroke="white" stroke-width="16" stroke-linejoin="round" stroke-linecap="round"'


def icons():
    glyphs = {
        "play": ("#4cc76a", f'<path d="M62 44 L62 112 L118 78 Z" {WHITE_GLYPH}/>'),
        "stop": ("#ff5f5f", f'<rect x="52" y="50" width="56" height="56" rx="8" {WHITE_GLYPH}/>'),
        "restart": ("#ff9f2e", f'<path d="M110 78 A32 32 0 1 1 96 52" {LINE_GLYPH}/>'
                               f'<path d="M86 36 L104 52 L84 64 Z" {WHITE_GLYPH}/>'),
        "skip": ("#3fa9f5", f'<path d="M44 46 L44 110 L86 78 Z M80 46 L80 110 L122 78 Z" {WHITE_GLYPH}/>'),
        "yes": ("#4cc76a", f'<path d="M46 80 L72 104 L116 54" {LINE_GLYPH}/>'),
        "no": ("#ff5f5f", f'<path d="M54 52 L106 104 M106 52 L54 104" {LINE_GLYPH}/>'),
        "back": ("#3fa9f5", f'<path d="M110 78 L54 78 M76 52 L50 78 L76 104" {LINE_GLYPH}/>'),
        "home": ("#ff9f2e", f'<path d="M40 80 L80 44 L120 80 L108 80 L108 114 L52 114 L52 80 Z" {WHITE_GLYPH}/>'),
        "cubby": ("#a66cff", f'<rect x="48" y="40" width="64" height="76" rx="8" {WHITE_GLYPH}/>'
                             f'<path d="M80 44 L80 112" stroke="#a66cff" stroke-width="6"/>'
                             f'<circle cx="72" cy="78" r="5" fill="#a66cff"/><circle cx="88" cy="78" r="5" fill="#a66cff"/>'),
        "parents": ("#8a8fa8", f'<rect x="50" y="70" width="60" height="46" rx="8" {WHITE_GLYPH}/>'
                               f'<path d="M62 72 L62 58 A18 18 0 0 1 98 58 L98 72" {LINE_GLYPH}/>'),
        "music": ("#ff5fa2", f'<path d="M70 102 L70 48 L112 40 L112 94" {LINE_GLYPH}/>'
                             f'<circle cx="62" cy="104" r="14" {WHITE_GLYPH}/><circle cx="104" cy="96" r="14" {WHITE_GLYPH}/>'),
        "okay": ("#3fa9f5", f'<path d="M46 80 L72 104 L116 54" {LINE_GLYPH}/>'),
        "tab_vehicle": ("#ffffff", group(''.join(vehicle_layers(3, "#ff9f2e")), 20, -40, 0.25)),
        "tab_prop": ("#ffffff", group(prop_layer(1), 35, 15, 0.25)),
        "leave": ("#ff9f2e", f'<rect x="46" y="40" width="44" height="76" rx="6" {WHITE_GLYPH}/>'
                             f'<path d="M96 78 L124 78 M110 64 L124 78 L110 92" {LINE_GLYPH}/>'),
        "accept": ("#4cc76a", f'<path d="M46 80 L72 104 L116 54" {LINE_GLYPH}/>'),
        "retry": ("#ff9f2e", f'<path d="M110 78 A32 32 0 1 1 96 52" {LINE_GLYPH}/>'
                             f'<path d="M86 36 L104 52 L84 64 Z" {WHITE_GLYPH}/>'),
        "link": ("#3fa9f5", f'<circle cx="80" cy="78" r="34" {LINE_GLYPH}/>'
                            f'<path d="M46 78 L114 78 M80 44 Q56 78 80 112 Q104 78 80 44" {LINE_GLYPH}/>'),
        "close": ("#8a8fa8", f'<path d="M54 52 L106 104 M106 52 L54 104" {LINE_GLYPH}/>'),
        "characters": ("#ffe14d", "".join(group(character(code), 22 + 30 * i, 46, 0.11)
                                          for i, code in enumerate(CHARACTERS))),
        "goggles": ("#3fa9f5", f'<circle cx="58" cy="78" r="20" {LINE_GLYPH}/><circle cx="102" cy="78" r="20" {LINE_GLYPH}/>'),
        "helmets": ("#e53935", f'<path d="M40 96 Q80 20 120 96 Z" {WHITE_GLYPH}/>'),
        "cars": ("#4cc76a", group(''.join(vehicle_layers(3, "#ff9f2e")), 20, -40, 0.25)),
        "blank": ("#ffe14d", ""),
    }
    for name, (colour, glyph) in glyphs.items():
        write("ui", name, 160, 160, button(colour, glyph))


def episode_buttons():
    pictures = {
        "ba": f'<rect x="60" y="130" width="140" height="80" rx="14" fill="#ff9fcb" {STROKE}/>'
              f'<rect x="60" y="110" width="140" height="30" rx="12" fill="white" {STROKE}/>'
              f'<rect x="122" y="60" width="16" height="50" fill="#ffe14d" {THIN}/>'
              f'<path d="M130 30 Q145 50 130 62 Q115 50 130 30 Z" fill="#ff7a1f"/>',
        "bb": f'<circle cx="130" cy="130" r="70" fill="white" {STROKE}/>'
              '<path d="M85 80 Q110 130 85 180 M175 80 Q150 130 175 180" fill="none" stroke="#e53935" '
              'stroke-width="8" stroke-dasharray="10 8"/>',
        "ww": f'<path d="M40 150 Q60 80 140 90 Q210 100 215 150 Q180 190 110 185 Q60 180 40 150 Z" fill="#4f7cff" {STROKE}/>'
              f'<path d="M215 150 L240 110 L245 170 Z" fill="#4f7cff" {STROKE}/>'
              '<circle cx="90" cy="130" r="9" fill="#3b2f5c"/>'
              '<path d="M120 85 Q115 50 100 45 M120 85 Q130 50 145 45" fill="none" stroke="#7cc8ff" stroke-width="8"/>',
        "ss": f'<path d="M50 120 L210 120 Q200 210 130 210 Q60 210 50 120 Z" fill="#a66cff" {STROKE}/>'
              f'<ellipse cx="130" cy="120" rx="80" ry="18" fill="#ffb347" {THIN}/>'
              + star(90, 70, 22, "#ffe14d") + star(175, 60, 16, "#ffe14d"),
        "jp": group("".join(vehicle_layers(1, "#ffe14d")), 10, -40, 0.5),
        "wf": f'<path d="M130 140 Q60 40 30 100 Q50 160 130 140 Z" fill="white" {STROKE}/>'
              f'<path d="M130 140 Q200 40 230 100 Q210 160 130 140 Z" fill="white" {STROKE}/>'
              f'<circle cx="130" cy="150" r="26" fill="#ffe14d" {STROKE}/>',
    }
    colours = {"ba": "#ffd6e8", "bb": "#d8f5c8", "ww": "#d2ecff", "ss": "#e6dcff", "jp": "#fff0c2", "wf": "#e0f7d8"}
    for code, picture in pictures.items():
        write("ui", f"episode_{code}", 260, 260,
              f'<rect x="10" y="16" width="240" height="240" rx="60" fill="{INK}" opacity="0.25"/>'
              f'<rect x="10" y="8" width="240" height="240" rx="60" fill="{colours[code]}" {STROKE}/>' + picture)


def backgrounds():
    hills = ('<path d="M0 820 Q300 680 640 800 Q980 900 1300 760 Q1620 640 1920 780 L1920 1080 L0 1080 Z" fill="#7ed957"/>'
             '<path d="M0 900 Q400 820 800 920 Q1200 1010 1920 880 L1920 1080 L0 1080 Z" fill="#5ccf5c"/>')
    clouds = "".join(f'<g fill="white" opacity="0.9"><ellipse cx="{x}" cy="{y}" rx="110" ry="50"/>'
                     f'<ellipse cx="{x + 70}" cy="{y - 30}" rx="80" ry="50"/><ellipse cx="{x - 70}" cy="{y - 10}" rx="70" ry="40"/></g>'
                     for x, y in ((300, 200), (1000, 140), (1600, 240)))
    sky = '<rect width="1920" height="1080" fill="#9ad8ff"/>'
    sun = '<circle cx="1700" cy="160" r="90" fill="#ffe14d"/>'
    # The splash is the first thing the game draws, so it is made of small pictures, each no larger
    # than what it shows (the rasteriser's time goes with a picture's area), over the scene's colour
    # fill for the sky: a sun, one cloud drawn three times and the band of hills. The scene places
    # them where they stand on this 1920 x 1080 screen.
    write("backgrounds", "splash_sun", 180, 180, '<circle cx="90" cy="90" r="90" fill="#ffe14d"/>')
    write("backgrounds", "splash_cloud", 290, 130, '<g fill="white" opacity="0.9"><ellipse cx="140" cy="80" rx="110" ry="50"/>'
          '<ellipse cx="210" cy="50" rx="80" ry="50"/><ellipse cx="70" cy="70" rx="70" ry="40"/></g>')
    write("backgrounds", "splash_hills", 1920, 440, group(hills, 0, -640))
    write("backgrounds", "selection", 1920, 1080, '<rect width="1920" height="1080" fill="#ffe9a8"/>'
          + "".join(star(x, y, 30, "#fff6d6") for x, y in ((200, 150), (600, 90), (1300, 120), (1750, 300), (900, 260)))
          + '<path d="M0 760 Q960 640 1920 760 L1920 1080 L0 1080 Z" fill="#ffc46b"/>')
    write("backgrounds", "home", 1920, 1080, sky + clouds + hills
          + f'<rect x="760" y="420" width="400" height="380" rx="30" fill="#ffd29c" {STROKE}/>'
          + f'<path d="M720 440 L960 250 L1200 440 Z" fill="#ff5f5f" {STROKE}/>'
          + f'<rect x="910" y="620" width="100" height="180" rx="40" fill="#a66cff" {STROKE}/>')
    write("backgrounds", "intro", 1920, 1080, '<rect width="1920" height="1080" fill="#3b2f5c"/>'
          '<path d="M0 0 L600 0 Q500 500 560 1080 L0 1080 Z" fill="#d9304f"/>'
          '<path d="M1920 0 L1320 0 Q1420 500 1360 1080 L1920 1080 Z" fill="#d9304f"/>'
          + "".join(f'<circle cx="{160 + 200 * i}" cy="40" r="26" fill="#ffe14d"/>' for i in range(9)))
    write("backgrounds", "terms", 1920, 1080, '<rect width="1920" height="1080" fill="#fff7e0"/>'
          '<rect x="300" y="300" width="1320" height="480" rx="40" fill="white"/>')
    # Drawn over the scrolled terms: the border of their window, open in the middle.
    write("backgrounds", "terms_frame", 1320, 480, f'<rect x="4" y="4" width="1312" height="472" rx="40" fill="none" {STROKE}/>')
    write("backgrounds", "cubby", 1920, 1080, '<rect width="1920" height="1080" fill="#ffe0f0"/>'
          + "".join(f'<rect x="{x}" y="0" width="60" height="1080" fill="#ffd0e6"/>' for x in range(0, 1920, 120))
          + '<rect y="820" width="1920" height="260" fill="#d9a46b"/>'
          + f'<rect x="1500" y="80" width="360" height="200" rx="30" fill="#bfe6ff" {STROKE}/>')
    write("backgrounds", "panel", 780, 520, f'<rect x="8" y="8" width="764" height="504" rx="60" fill="#fff6d6" {STROKE}/>')
    write("backgrounds", "confirm", 900, 560,
          f'<rect x="8" y="8" width="884" height="544" rx="70" fill="#fff6d6" {STROKE}/>'
          + group(character("dl"), 60, 60, 0.4) + group(character("kiv"), 700, 60, 0.4))
    write("backgrounds", "gate", 1920, 1080, '<rect width="1920" height="1080" fill="#e6ecff"/>'
          f'<rect x="360" y="200" width="1200" height="680" rx="60" fill="white" {STROKE}/>')


if __name__ == "__main__":
    characters()
    gifts()
    effects()
    icons()
    episode_buttons()
    backgrounds()
