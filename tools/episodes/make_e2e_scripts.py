#!/usr/bin/env python3
"""Writes the end-to-end scripts of the six episodes: tests/e2e/episode_<code>.tweeko.

The six scripts are one playthrough of the whole game, run in this order on one progress file
and with the seed below (`tweeko --headless --mute --seed 7 --store FILE --script ...`), each a
fresh start of the game on the progress the one before left:

  episode_ba  the first launch (terms and the parents' sum), then the birthday episode
  episode_bb  … episode_wf: the game starts again on the same file, goes the short way in and
              checks first that everything the earlier runs won is still there

In each episode: from home, tap and solve all six items; the vehicle box after the third and the
prop box after the sixth, the gift taken recorded, the cubby opening on its tab, dressing up,
leaving and the character showing the outfit in the episode; home and back keeps the done items;
a done item played again gives no box; the back key during a puzzle freezes it. The last script
checks that the six runs collected every vehicle and every prop.

Which gift a box holds follows from the seed; EPISODES below lists what each episode's boxes give
with seed 7: the script takes the first of the two boxes (and taps the second at once, which gives
nothing more), and in the last run, where one gift of each kind is left, the single box
(GiftBox2). The second item of each run is solved by a child who taps the next item as soon as the
camera is back: the reward plays out and counts first. (The first item's solve also puts the
side activity's stars back, which takes longer than the reward.) Run from anywhere: python3 tools/episodes/make_e2e_scripts.py
"""

from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests" / "e2e"

# Code, letter, scene prefix, character, the vehicle and the prop taken from the boxes.
EPISODES = [
    ("BA", "", "BirthdayAche_", "DL", 4, 3),
    ("BB", "B", "B_", "Tobu", 5, 4),
    ("WW", "V", "V_", "Mipa", 2, 5),
    ("SS", "S", "S_", "Kiv", 1, 2),
    ("JP", "J", "JP_", "DL", 6, 6),
    ("WF", "W", "W_", "Tobu", 3, 1),
]

VEHICLES = ["BPlane", "PPlane", "BCab", "PCab", "BFly", "PFly"]
PROPS = ["Chef", "Astro", "Royal", "SHero", "FF", "Magesain"]
ITEMS = [("Cake", "CAKE"), ("Fork", "FORK"), ("Gift", "GIFT"), ("Spoon", "SPOON"), ("Hat", "HAT"),
         ("Car", "VEHICLE")]

FIRST_LAUNCH = """\
# The first launch: the terms scrolled to their end and accepted, the parents' sum answered.
wait 6
expect active TermsPanel
drag Thumb to @1550,200
tap AcceptButton
wait 1
expect active ParentsGate
tap Answer2Button
wait 6
expect scene IntroVideo
"""

SHORT_WAY_IN = """\
# The game starts again on the progress file: no terms this time, straight to the intro video.
wait 6
expect scene IntroVideo
"""

TO_HOME = """\
tap SkipButton
wait 2
expect scene menuselect
tap {character}Button
tap GoButton
wait 3
expect scene Home
"""


def item_turn(code, letter, item, key, expect_box):
    lines = [f"tap {item}Item", "wait 2.2", "solve", "wait 5", f"expect key {letter}{key} = DONE",
             f"expect active {item}Done"]
    if not expect_box:
        lines.append("expect inactive GiftBoxes")
    return "\n".join(lines) + "\n"


def rewarded_turn(letter, prefix, item, key, next_item):
    # A child who taps the next item as soon as the camera is back: the reward plays out first,
    # and the solved item counts.
    return "\n".join([
        f"tap {item}Item", "wait 2.2", "solve", "wait 0.2", f"tap {next_item}Item", "wait 0.5",
        f'expect state "Main Camera" {prefix}{item[0]}FinalView', f"expect inactive {next_item}Pieces", "wait 3",
        f"expect key {letter}{key} = DONE", f"expect active {item}Done", "expect inactive GiftBoxes"]) + "\n"


def box(code, character, kind, number, last):
    panel = {"VEHICLE": "DLVehiclesPanel" if character == "DL" else "VehiclesPanel", "PROP": "PropsPanel"}[kind]
    slot = "Vehicle" if kind == "VEHICLE" else "Prop"
    outfit = "VECHICLE" if kind == "VEHICLE" else "PROP"
    milestone = "3ITEMSOPENED_" if kind == "VEHICLE" else "6ITEMSOPENED_"
    pose = (f"{character}_{VEHICLES[number - 1]}_{code}" if kind == "VEHICLE"
            else f"{character}_{PROPS[number - 1]}_Walk_{code}")
    return f"""\
# The {'vehicle' if kind == 'VEHICLE' else 'prop'} box: the gift taken is owned, the cubby opens on its tab, the character
# dresses up, leaves, and wears it in the episode.
expect key {milestone}{code} = YES
expect key VEHICLEORPROP = {kind}
expect active GiftBoxes
shot {code.lower()}-gift-box-{slot.lower()}
{"tap GiftBox2" if last else "tap GiftBox1" + chr(10) + "tap GiftBox2"}
{"" if last else "expect active GiftBox1Glow" + chr(10) + "expect inactive GiftBox2Glow"}
wait 4.5
expect key EXISTED_{kind}_{number} = YES_{number}
expect active MainCanvas
expect active {panel}
shot {code.lower()}-cubby-{slot.lower()}
tap {panel}/{slot}{number}
expect key VORPNAME = {outfit}
expect key VechicleOrPropNumber = {number}
tap LeaveButton
wait 3.5
expect inactive MainCanvas
expect inactive GiftBoxes
expect state Tweeko {pose}
"""


def episode_script(index):
    code, letter, prefix, character, vehicle, prop = EPISODES[index]
    out = [f"# The {code} episode, from home to both gift boxes (run {index + 1} of 6 of one playthrough;",
           "# see tools/episodes/make_e2e_scripts.py).", ""]
    out.append(FIRST_LAUNCH if index == 0 else SHORT_WAY_IN)
    out.append(TO_HOME.format(character=character))
    if index > 0:
        out.append("# What the earlier runs won is still there.")
        for earlier in EPISODES[:index]:
            out.append(f"expect key 6ITEMSOPENED_{earlier[0]} = YES")
            out.extend(f"expect key {earlier[1]}{key} = DONE" for _, key in ITEMS)
            out.append(f"expect key EXISTED_VEHICLE_{earlier[4]} = YES_{earlier[4]}")
            out.append(f"expect key EXISTED_PROP_{earlier[5]} = YES_{earlier[5]}")
        out.append("")
    out.append(f"tap {code}\nwait 4\nexpect scene {code}\nshot {code.lower()}-room\n")

    # Three items, the vehicle box.
    out.append(item_turn(code, letter, *ITEMS[0], False))
    out.append(rewarded_turn(letter, prefix, *ITEMS[1], ITEMS[2][0]))
    out.append(item_turn(code, letter, *ITEMS[2], True))
    out.append(box(code, character, "VEHICLE", vehicle, index == len(EPISODES) - 1))

    out.append(f"""\
# Home and back: the done items stay done.
tap HomeButton
wait 1.5
expect scene Home
wait 3
tap {code}
wait 4
expect scene {code}
expect active CakeDone
expect active ForkDone
expect active GiftDone
expect inactive SpoonDone

# A done item played again gives no box.
{item_turn(code, letter, "Cake", "CAKE", False)}
# The back key during a puzzle freezes it: the camera stops on its way to the board, and the
# pieces show only once the confirmation is answered no.
tap HatItem
wait 0.4
back
expect active NoButton
wait 3
expect state "Main Camera" {prefix}Hat
expect inactive HatPieces
tap NoButton
wait 2
expect inactive NoButton
expect active HatPieces
shot {code.lower()}-puzzle
solve
wait 5
expect key {letter}HAT = DONE
""")
    for item, key in (ITEMS[3], ITEMS[5]):
        out.append(item_turn(code, letter, item, key, item == "Car"))
    out.append(box(code, character, "PROP", prop, index == len(EPISODES) - 1))
    out.append(f"shot {code.lower()}-done\n")

    if index == len(EPISODES) - 1:
        out.append("# The six runs collected every vehicle and every prop.")
        for number in range(1, 7):
            out.append(f"expect key EXISTED_VEHICLE_{number} = YES_{number}")
            out.append(f"expect key EXISTED_PROP_{number} = YES_{number}")
        out.append("")
    return "\n".join(out)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for index, episode in enumerate(EPISODES):
        (OUT / f"episode_{episode[0].lower()}.tweeko").write_text(episode_script(index))


if __name__ == "__main__":
    main()
