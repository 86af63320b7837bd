"""The herding dog of the seven-day login reward ("sevenDog"): the farm's
dog drawn large (facing left) with a wagging tail bone behind it, one animation of the skeleton's
own name that hops in place and wags."""
from paint import fill_stroke, pill
from _animals import animal
from _skeleton import skeleton_files

FAMILY = "seven-day dog"

NAME = "sevenDog"
BODY_W, BODY_H = 120, 96
TAIL_W, TAIL_H = 34, 16


def body(ctx, w, h):
    animal(ctx, w / 2 + 6, h - 6, 92, "dog")


def tail(ctx, w, h):
    pill(ctx, 2, 3, w - 4, h - 6)
    fill_stroke(ctx, "#C68642", "#7B4A1E", 2)


def _keys(points):
    return [dict({"time": t}, **v) for t, v in points]


def build(db):
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "tail", "parent": "body", "x": BODY_W / 2.0 - 30, "y": BODY_H * 0.45,
              "rotation": 35}]
    slots = [{"name": "tail", "bone": "tail", "attachment": "tail"},
             {"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"tail": {"tail": {"width": TAIL_W, "height": TAIL_H, "x": TAIL_W / 2.0 - 4}},
            "body": {"body": {"width": BODY_W, "height": BODY_H, "y": BODY_H / 2.0}}}
    hop = {"translate": _keys([(0, {"x": 0, "y": 0}), (0.3, {"x": 0, "y": 8}), (0.6, {"x": 0, "y": 0}),
                               (1.2, {"x": 0, "y": 0})]),
           "scale": _keys([(0, {"x": 1, "y": 1}), (0.6, {"x": 1.04, "y": 0.96}), (0.75, {"x": 1, "y": 1}),
                           (1.2, {"x": 1, "y": 1})])}
    wag = {"rotate": _keys([(0, {"angle": 20}), (0.15, {"angle": -20}), (0.3, {"angle": 20}),
                            (0.45, {"angle": -20}), (0.6, {"angle": 20}), (0.9, {"angle": -10}),
                            (1.2, {"angle": 20})])}
    anims = {NAME: {"bones": {"body": hop, "tail": wag}}}
    parts = [("body", BODY_W, BODY_H, body), ("tail", TAIL_W, TAIL_H, tail)]
    return skeleton_files(NAME, parts, bones, slots, skin, anims, width=256)
