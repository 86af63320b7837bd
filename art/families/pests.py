"""Pests that pop up on a harvested object and must be hit away: one small
skeleton creature per kind, all drawn the same way in their own colours.

  farmlandAnimal   a hamster
  pastureAnimal    a rat
  workshopAnimal   a beetle-backed mole
  fruitAnimal      a caterpillar-green grub

Each has the animations "Show" (pops up from the ground), "Exist" (breathes,
looping), "Beat" (squashed by a hit) and "Dead" (flattens and sinks).
"""
import palette as P
from palette import darker, lighter
from paint import circle, colour, ellipse, fill_stroke
from _skeleton import skeleton_files

FAMILY = "pest skeletons"

KINDS = {
    "farmlandAnimal": (P.ORANGE, P.CREAMY),
    "pastureAnimal": (P.GREY, P.PINK),
    "workshopAnimal": (P.DARKGREY, P.BROWN),
    "fruitAnimal": (P.LEAF, P.YELLOW),
}


def body(tones, belly):
    def d(ctx, w, h):
        ellipse(ctx, w / 2, h / 2 + 2, w / 2 - 2, h / 2 - 4)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 1.5)
        ellipse(ctx, w / 2, h / 2 + 6, w / 3, h / 4)
        colour(ctx, belly[1]); ctx.fill()
    return d


def head(tones, belly):
    def d(ctx, w, h):
        for dx in (-9, 9):  # ears
            circle(ctx, w / 2 + dx, 7, 5); fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 1.2)
            circle(ctx, w / 2 + dx, 7, 2.5); colour(ctx, belly[2]); ctx.fill()
        circle(ctx, w / 2, h / 2 + 2, w / 2 - 3); fill_stroke(ctx, lighter(tones[0], 0.1), darker(tones[2], 0.3), 1.5)
        for dx in (-5, 5):  # eyes
            circle(ctx, w / 2 + dx, h / 2, 2.4); colour(ctx, "#212121"); ctx.fill()
            circle(ctx, w / 2 + dx + 0.8, h / 2 - 0.8, 0.8); colour(ctx, "#FFFFFF"); ctx.fill()
        circle(ctx, w / 2, h / 2 + 5, 2); colour(ctx, belly[2]); ctx.fill()
    return d


def dizzy(ctx, w, h):
    for dx in (-6, 6):
        ctx.move_to(w / 2 + dx - 3, h / 2 - 3); ctx.line_to(w / 2 + dx + 3, h / 2 + 3)
        ctx.move_to(w / 2 + dx + 3, h / 2 - 3); ctx.line_to(w / 2 + dx - 3, h / 2 + 3)
    ctx.set_line_width(1.6); colour(ctx, "#212121"); ctx.stroke()


def pest(name, tones, belly):
    # The body stands well above the root: the hit bar goes under the feet.
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 44},
             {"name": "head", "parent": "body", "y": 18}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "head", "bone": "head", "attachment": "head"},
             {"name": "eyes", "bone": "head"}]
    skin = {"body": {"body": {"width": 40, "height": 30}},
            "head": {"head": {"width": 32, "height": 30}},
            "eyes": {"dizzy": {"width": 32, "height": 30}}}
    anims = {
        "Show": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": -30}, {"time": 0.25, "x": 0, "y": 6},
                                                  {"time": 0.4, "x": 0, "y": 0}],
                                    "scale": [{"time": 0, "x": 0.4, "y": 0.4}, {"time": 0.25, "x": 1.1, "y": 1.1},
                                              {"time": 0.4, "x": 1, "y": 1}]}}},
        "Exist": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.05, "y": 0.95},
                                               {"time": 1.0, "x": 1, "y": 1}]},
                            "head": {"rotate": [{"time": 0, "angle": -5}, {"time": 0.5, "angle": 5},
                                                {"time": 1.0, "angle": -5}]}}},
        "Beat": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.1, "x": 1.3, "y": 0.6},
                                              {"time": 0.3, "x": 1, "y": 1}]}},
                 "slots": {"eyes": {"attachment": [{"time": 0, "name": "dizzy"}, {"time": 0.3, "name": None}]}}},
        "Dead": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 1.4, "y": 0.3},
                                              {"time": 0.6, "x": 0.2, "y": 0.1}],
                                    "translate": [{"time": 0.2, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": -12}]}},
                 "slots": {"eyes": {"attachment": [{"time": 0, "name": "dizzy"}]}}},
    }
    parts = [("body", 40, 30, body(tones, belly)), ("head", 32, 30, head(tones, belly)), ("dizzy", 32, 30, dizzy)]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=128)


def build(db):
    out = []
    for name, (tones, belly) in sorted(KINDS.items()):
        out += pest(name, tones, belly)
    return out
