"""The monkey thief that sits by a building: a small brown monkey with a
cream face and a curled tail, and the cage it is caught in.

Animations: "Appear" (drops in from above), "Idle" (sways and swings its
tail, looping), "Catch" (the cage falls over it), "Incage" (sits in the
cage, looping), "Driven" (jumps and runs off to the right) and
"Disappear" (the cage and the monkey shrink away).
"""
import palette as P
from palette import darker, lighter
from paint import circle, colour, ellipse, fill_stroke
from _skeleton import skeleton_files

FAMILY = "monkey skeleton"

FUR = P.BROWN
FACE = P.CREAMY
OUTLINE = darker(P.BROWN[2], 0.3)


def body(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    fill_stroke(ctx, FUR[0], OUTLINE, 1.5)
    ellipse(ctx, w / 2, h / 2 + 3, w / 3.2, h / 3)
    colour(ctx, FACE[2]); ctx.fill()


def head(ctx, w, h):
    for dx in (-15, 15):  # ears
        circle(ctx, w / 2 + dx, h / 2, 7); fill_stroke(ctx, FUR[0], OUTLINE, 1.2)
        circle(ctx, w / 2 + dx, h / 2, 3.5); colour(ctx, FACE[2]); ctx.fill()
    circle(ctx, w / 2, h / 2, w / 2 - 10); fill_stroke(ctx, FUR[0], OUTLINE, 1.5)
    ellipse(ctx, w / 2, h / 2 + 4, w / 2 - 16, h / 2 - 12)
    colour(ctx, FACE[0]); ctx.fill()
    for dx in (-5, 5):  # eyes
        circle(ctx, w / 2 + dx, h / 2 - 1, 2.6); colour(ctx, "#212121"); ctx.fill()
        circle(ctx, w / 2 + dx + 0.9, h / 2 - 1.9, 0.9); colour(ctx, "#FFFFFF"); ctx.fill()
    ctx.arc(w / 2, h / 2 + 5, 4, 0.3, 2.84)  # grin
    ctx.set_line_width(1.4); colour(ctx, OUTLINE); ctx.stroke()


def limb(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
    fill_stroke(ctx, darker(FUR[0], 0.08), OUTLINE, 1.2)
    circle(ctx, w / 2, h - 5, 3.5); colour(ctx, FACE[2]); ctx.fill()


def tail(ctx, w, h):
    ctx.move_to(4, h - 4)
    ctx.curve_to(w * 0.2, h * 0.2, w * 0.9, h * 0.1, w * 0.8, h * 0.5)
    ctx.curve_to(w * 0.7, h * 0.75, w * 0.5, h * 0.6, w * 0.6, h * 0.45)
    ctx.set_line_width(4); colour(ctx, OUTLINE); ctx.stroke()


def cage(ctx, w, h):
    wood = P.WOOD
    ctx.rectangle(3, 6, w - 6, h - 10)
    colour(ctx, (0.0, 0.0, 0.0, 0.08)); ctx.fill()
    for i in range(6):  # bars
        x = 6 + i * (w - 12) / 5
        ctx.move_to(x, 8); ctx.line_to(x, h - 6)
    ctx.set_line_width(2.6); colour(ctx, darker(P.STONE[2], 0.2)); ctx.stroke()
    for y in (2, h - 10):  # top and floor beams
        ctx.rectangle(1, y, w - 2, 8)
        fill_stroke(ctx, wood[0], darker(wood[2], 0.2), 1.2)
    circle(ctx, w / 2, 2, 4); fill_stroke(ctx, lighter(P.STONE[0], 0.1), darker(P.STONE[2], 0.2), 1)


def key(t, **values):
    entry = {"time": t}
    entry.update(values)
    return entry


def monkey():
    bones = [{"name": "root"},
             {"name": "body", "parent": "root", "y": 26},
             {"name": "head", "parent": "body", "y": 28},
             {"name": "armL", "parent": "body", "x": -14, "y": 4},
             {"name": "armR", "parent": "body", "x": 14, "y": 4},
             {"name": "tail", "parent": "body", "x": 20, "y": -6},
             {"name": "cage", "parent": "root", "y": 36}]
    slots = [{"name": "tail", "bone": "tail", "attachment": "tail"},
             {"name": "armL", "bone": "armL", "attachment": "limb"},
             {"name": "body", "bone": "body", "attachment": "body"},
             {"name": "armR", "bone": "armR", "attachment": "limb"},
             {"name": "head", "bone": "head", "attachment": "head"},
             {"name": "cage", "bone": "cage"}]
    skin = {"tail": {"tail": {"width": 30, "height": 30, "x": 12, "y": 8}},
            "armL": {"limb": {"width": 12, "height": 24, "y": -6}},
            "armR": {"limb": {"width": 12, "height": 24, "y": -6}},
            "body": {"body": {"width": 40, "height": 36}},
            "head": {"head": {"width": 50, "height": 40}},
            "cage": {"cage": {"width": 84, "height": 96}}}
    caged = {"cage": {"attachment": [key(0, name="cage")]}}
    anims = {
        "Appear": {"bones": {"root": {"translate": [key(0, x=0, y=80), key(0.3, x=0, y=-4),
                                                    key(0.45, x=0, y=0)],
                                      "scale": [key(0, x=0.6, y=0.6), key(0.3, x=1.1, y=0.9),
                                                key(0.45, x=1, y=1)]}}},
        "Idle": {"bones": {"body": {"rotate": [key(0, angle=-4), key(0.6, angle=4), key(1.2, angle=-4)]},
                           "tail": {"rotate": [key(0, angle=-15), key(0.6, angle=15), key(1.2, angle=-15)]},
                           "armL": {"rotate": [key(0, angle=10), key(0.6, angle=-20), key(1.2, angle=10)]}}},
        "Catch": {"bones": {"cage": {"translate": [key(0, x=0, y=120), key(0.35, x=0, y=-4),
                                                   key(0.5, x=0, y=0)]},
                            "armL": {"rotate": [key(0, angle=0), key(0.35, angle=150)]},
                            "armR": {"rotate": [key(0, angle=0), key(0.35, angle=-150)]}},
                  "slots": caged},
        "Incage": {"bones": {"body": {"scale": [key(0, x=1, y=1), key(0.5, x=1.04, y=0.96), key(1.0, x=1, y=1)]},
                             "armR": {"rotate": [key(0, angle=150), key(0.5, angle=170), key(1.0, angle=150)]},
                             "armL": {"rotate": [key(0, angle=-150), key(0.5, angle=-170), key(1.0, angle=-150)]}},
                   "slots": caged},
        "Driven": {"bones": {"root": {"translate": [key(0, x=0, y=0), key(0.2, x=10, y=30),
                                                    key(0.4, x=40, y=0), key(0.8, x=160, y=10)]},
                             "tail": {"rotate": [key(0, angle=0), key(0.4, angle=40), key(0.8, angle=-20)]}}},
        "Disappear": {"bones": {"root": {"scale": [key(0, x=1, y=1), key(0.15, x=1.15, y=1.15),
                                                   key(0.5, x=0.05, y=0.05)]}},
                      "slots": caged},
    }
    parts = [("body", 40, 36, body), ("head", 50, 40, head), ("limb", 12, 24, limb),
             ("tail", 30, 30, tail), ("cage", 84, 96, cage)]
    return skeleton_files("Monkey", parts, bones, slots, skin, anims, width=256)


def build(db):
    return monkey()
