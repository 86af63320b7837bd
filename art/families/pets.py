"""Pet skeletons, one per pet row of the configuration (rows with "pet" 1,
files named after the row's "name"), with the looks the pet node plays, in
the young ("Little_") and the grown form: walking, sleeping, running, eating,
idling (plain and four variants), hungry, mating, being born, being
caressed, lying hungry, walking hungry, swimming and floating."""
import palette as P
from paint import circle, colour, fill_stroke, rounded_rect, poly, text
from _animals import animal
from _skeleton import skeleton_files

FAMILY = "pet skeletons"
USES_DATABASE = True

SIZE = 48
BODY_W, BODY_H = 64, 52


def body(breed):
    def d(ctx, w, h):
        animal(ctx, w / 2 + 4, h - 4, SIZE, breed)
    return d


def bubble(kind):
    def d(ctx, w, h):
        rounded_rect(ctx, 2, 2, w - 4, h - 10, 9)
        fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
        poly(ctx, [(w / 2 - 5, h - 9), (w / 2 + 5, h - 9), (w / 2, h - 2)])
        fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
        ctx.rectangle(w / 2 - 4, h - 12, 8, 4); colour(ctx, P.UI_CREAM); ctx.fill()
        cx, cy = w / 2, (h - 8) / 2
        if kind == "heart":
            circle(ctx, cx - 4, cy - 2, 5); circle(ctx, cx + 4, cy - 2, 5)
            colour(ctx, P.RED[0]); ctx.fill()
            poly(ctx, [(cx - 9, cy), (cx + 9, cy), (cx, cy + 9)]); colour(ctx, P.RED[0]); ctx.fill()
        elif kind == "food":
            circle(ctx, cx, cy, 8); fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.5)
        else:
            text(ctx, "z z", cx, cy + 5, 13, fill=P.UI_BROWN)
    return d


def _keys(name, points):
    return [dict({"time": t}, **v) for t, v in points]


def looks():
    """stem -> (duration, body bone timelines, bubble picture or None)."""
    hop = {"translate": _keys("t", [(0, {"x": 0, "y": 0}), (0.2, {"x": 0, "y": 6}), (0.4, {"x": 0, "y": 0}),
                                     (0.6, {"x": 0, "y": 6}), (0.8, {"x": 0, "y": 0})]),
           "rotate": _keys("r", [(0, {"angle": 4}), (0.4, {"angle": -4}), (0.8, {"angle": 4})])}
    run = {"translate": _keys("t", [(0, {"x": 0, "y": 0}), (0.12, {"x": 0, "y": 9}), (0.25, {"x": 0, "y": 0}),
                                     (0.37, {"x": 0, "y": 9}), (0.5, {"x": 0, "y": 0})]),
           "rotate": _keys("r", [(0, {"angle": 8}), (0.25, {"angle": -6}), (0.5, {"angle": 8})])}
    breathe = {"scale": _keys("s", [(0, {"x": 1, "y": 1}), (0.6, {"x": 1.03, "y": 1.06}), (1.2, {"x": 1, "y": 1})])}
    lie = {"scale": _keys("s", [(0, {"x": 1.1, "y": 0.75}), (0.75, {"x": 1.12, "y": 0.8}), (1.5, {"x": 1.1, "y": 0.75})])}
    peck = {"rotate": _keys("r", [(0, {"angle": 0}), (0.2, {"angle": 18}), (0.4, {"angle": 0}),
                                  (0.6, {"angle": 18}), (0.8, {"angle": 0})])}
    wiggle = {"rotate": _keys("r", [(0, {"angle": 0}), (0.25, {"angle": -10}), (0.5, {"angle": 10}),
                                    (0.75, {"angle": 0})])}
    jump = {"translate": _keys("t", [(0, {"x": 0, "y": 0}), (0.35, {"x": 0, "y": 22}), (0.7, {"x": 0, "y": 0})]),
            "scale": _keys("s", [(0, {"x": 1.1, "y": 0.9}), (0.35, {"x": 0.95, "y": 1.08}), (0.7, {"x": 1, "y": 1})])}
    spin = {"rotate": _keys("r", [(0, {"angle": 0}), (0.5, {"angle": -180}), (1.0, {"angle": -360})])}
    turn = {"scale": _keys("s", [(0, {"x": 1, "y": 1}), (0.4, {"x": -1, "y": 1}), (0.8, {"x": -1, "y": 1}),
                                 (1.2, {"x": 1, "y": 1})])}
    stretch = {"scale": _keys("s", [(0, {"x": 1, "y": 1}), (0.5, {"x": 0.9, "y": 1.15}), (1.0, {"x": 1, "y": 1})])}
    born = {"scale": _keys("s", [(0, {"x": 0.1, "y": 0.1}), (0.5, {"x": 1.15, "y": 1.15}), (0.8, {"x": 1, "y": 1})])}
    swim = {"translate": _keys("t", [(0, {"x": 0, "y": -8}), (0.5, {"x": 0, "y": -4}), (1.0, {"x": 0, "y": -8})]),
            "rotate": _keys("r", [(0, {"angle": -5}), (0.5, {"angle": 5}), (1.0, {"angle": -5})])}
    float_ = {"translate": _keys("t", [(0, {"x": 0, "y": -10}), (0.8, {"x": 0, "y": -6}), (1.6, {"x": 0, "y": -10})])}
    return {
        "Walk": (0.8, hop, None), "Sleep": (1.5, lie, "zzz"), "Run": (0.5, run, None),
        "Eat": (0.8, peck, "food"), "Idle": (1.2, breathe, None), "Idle_1": (1.2, breathe, None),
        "Idle_2": (0.75, wiggle, None), "Idle_3": (1.0, spin, None), "Idle_4": (1.2, turn, None),
        "Hungry": (1.2, breathe, "food"), "Mating": (1.0, stretch, "heart"), "Born": (0.8, born, None),
        "Caress": (0.7, jump, "heart"), "Hungry_Lie": (1.5, lie, "food"), "Hungry_Walk": (0.8, hop, "food"),
        "Swimming": (1.0, swim, None), "Float": (1.6, float_, None),
    }


def skeleton(name, breed):
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "bubble", "parent": "root", "y": BODY_H + 4}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"}, {"name": "bubble", "bone": "bubble"}]
    skin = {"body": {"body": {"width": BODY_W, "height": BODY_H, "y": BODY_H / 2.0}},
            "bubble": {k: {"width": 34, "height": 36, "y": 18} for k in ("zzz", "food", "heart")}}
    anims = {}
    for stem, (duration, timeline, pic) in looks().items():
        for prefix, scale in (("", 1.0), ("Little_", 0.7)):
            tl = {k: [dict(v) for v in vs] for k, vs in timeline.items()}
            if scale != 1.0:
                scales = tl.get("scale") or [{"time": 0, "x": 1, "y": 1}, {"time": duration, "x": 1, "y": 1}]
                tl["scale"] = [dict(v, x=v["x"] * scale, y=v["y"] * scale) for v in scales]
            body_tl = {"body": tl}
            anim = {"bones": body_tl}
            slot = [{"time": 0, "name": pic}]
            if pic is None:
                slot = [{"time": 0, "name": None}, {"time": duration, "name": None}]
            anim["slots"] = {"bubble": {"attachment": slot}}
            anims[prefix + stem] = anim
    parts = [("body", BODY_W, BODY_H, body(breed))] + [(k, 34, 36, bubble(k)) for k in ("zzz", "food", "heart")]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=128)


# Animals kept in the zoo-animal house walk and are bought like pets, but the
# zoo family draws their skeletons.
ZOO_HOUSE = "220051"


def build(db):
    out, seen = [], set()
    for row in db.rows("Animal"):
        if row.get("pet") != "1" or row.get("map_item_id") == ZOO_HOUSE or row["name"] in seen:
            continue
        seen.add(row["name"])
        out += skeleton(row["name"], row["name"])
    return out
