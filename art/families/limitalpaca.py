"""The two alpacas of the limited-time sale: "Farmeralpaca" (cream, with a
straw hat) and "Rockalpaca" (grey, with a red crest), each a skeleton whose
body sways and whose head bobs, with the sale dialog's two idle animations
"Big_Idle_4" (a calm sway) and "Big_Idle_2" (a quicker hop)."""
from paint import circle, ellipse, fill_stroke, poly
from _animals import BREEDS, animal
from _skeleton import skeleton_files

FAMILY = "sale alpacas"

BODY_W, BODY_H = 140, 120
TOP_W, TOP_H = 60, 34

# breed entries of their own, so the body drawing knows the two coats
BREEDS.setdefault("farmer alpaca", ("#F3E5C8", None, 0.9, "fluff", "neck"))
BREEDS.setdefault("rock alpaca", ("#B0BEC5", "#78909C", 0.9, "fluff", "neck"))


def _body(breed):
    def draw(ctx, w, h):
        animal(ctx, w / 2 + 8, h - 6, 110, breed)
    return draw


def straw_hat(ctx, w, h):
    ellipse(ctx, w / 2, h * 0.72, w * 0.46, h * 0.2)
    fill_stroke(ctx, "#F6D365", "#A1771E", 2)
    ellipse(ctx, w / 2, h * 0.45, w * 0.24, h * 0.3)
    fill_stroke(ctx, "#F9E08B", "#A1771E", 2)
    ctx.rectangle(w * 0.27, h * 0.52, w * 0.46, h * 0.1)
    fill_stroke(ctx, "#E53935", None)


def crest(ctx, w, h):
    poly(ctx, [(w * 0.15, h * 0.95), (w * 0.3, h * 0.1), (w * 0.45, h * 0.7), (w * 0.55, h * 0.05),
               (w * 0.7, h * 0.7), (w * 0.85, h * 0.15), (w * 0.9, h * 0.95)])
    fill_stroke(ctx, "#E53935", "#8E1B1B", 2)
    circle(ctx, w * 0.5, h * 0.85, 3)
    fill_stroke(ctx, "#FFFFFF", None)


def _keys(points):
    return [dict({"time": t}, **v) for t, v in points]


def _animations():
    calm = {"body": {"rotate": _keys([(0, {"angle": 0}), (0.8, {"angle": 3}), (1.6, {"angle": 0})]),
                     "scale": _keys([(0, {"x": 1, "y": 1}), (0.8, {"x": 1.02, "y": 0.98}),
                                     (1.6, {"x": 1, "y": 1})])},
            "top": {"rotate": _keys([(0, {"angle": 0}), (0.8, {"angle": -8}), (1.6, {"angle": 0})])}}
    hop = {"body": {"translate": _keys([(0, {"x": 0, "y": 0}), (0.25, {"x": 0, "y": 10}),
                                        (0.5, {"x": 0, "y": 0}), (1.0, {"x": 0, "y": 0})])},
           "top": {"rotate": _keys([(0, {"angle": 0}), (0.25, {"angle": 10}), (0.5, {"angle": -6}),
                                    (1.0, {"angle": 0})])}}
    return {"Big_Idle_4": {"bones": calm}, "Big_Idle_2": {"bones": hop}}


def _alpaca(name, breed, top):
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "top", "parent": "body", "x": -BODY_W * 0.22, "y": BODY_H * 0.86}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "top", "bone": "top", "attachment": "top"}]
    skin = {"body": {"body": {"width": BODY_W, "height": BODY_H, "y": BODY_H / 2.0}},
            "top": {"top": {"width": TOP_W, "height": TOP_H, "y": TOP_H / 2.0 - 6}}}
    parts = [("body", BODY_W, BODY_H, _body(breed)), ("top", TOP_W, TOP_H, top)]
    return skeleton_files(name, parts, bones, slots, skin, _animations(), width=256)


def build(db):
    return (_alpaca("Farmeralpaca", "farmer alpaca", straw_hat) +
            _alpaca("Rockalpaca", "rock alpaca", crest))
