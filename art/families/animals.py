"""Pasture animal skeletons, one per animal kind of the configuration (files
named after the Animal row's "name"), with the five looks the pasture plays:
"Hungry" (a bubble asking for its feed), "Grow" (idle breathing), "Harvest"
(a bubble showing the product), "Walk" (hopping steps) and "Harvesting" (a
squash and the product popping out). Pets (rows with "pet" 1) and the zoo's
animals (the animal house's) are left to their own families."""
import cairo

import palette as P
from paint import colour, fill_stroke, pill, poly, rounded_rect, shadow_ellipse
from _animals import animal
from _skeleton import skeleton_files
import icons

FAMILY = "animal skeletons"
USES_DATABASE = True
USES_FAMILIES = ["icons", "buildings"]

SIZE = {"cow": 64, "horse": 64, "pig": 48, "sheep": 48, "alpaca": 50, "chick": 38, "chicken": 38,
        "rabbit": 36, "dog": 44}


def body(breed, s, w, h):
    def d(ctx, ww, hh):
        animal(ctx, ww / 2 + 4, hh - 4, s, breed)
    return d


def bubble(item_row):
    kind, tones, acc = icons.ITEMS.get(item_row.get("name", ""), ("sack", P.WOOD, None)) if item_row else ("sack", P.WOOD, None)

    def d(ctx, w, h):
        rounded_rect(ctx, 2, 2, w - 4, h - 12, 10)
        fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2.5)
        poly(ctx, [(w / 2 - 6, h - 11), (w / 2 + 6, h - 11), (w / 2, h - 2)])
        fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2.5)
        ctx.rectangle(w / 2 - 5, h - 14, 10, 4); colour(ctx, P.UI_CREAM); ctx.fill()
        ctx.save()
        ctx.translate(w / 2 - 16, 3)
        ctx.scale(0.5, 0.5)
        icons.draw_item(ctx, kind, tones, acc, "")
        ctx.restore()
    return d


def skeleton(name, breed, product, feed):
    s = SIZE.get(breed, 44)
    bw, bh = int(s * 1.25), int(s * 1.0)
    bones = [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "bubble", "parent": "root", "y": bh + 6}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"}, {"name": "bubble", "bone": "bubble"}]
    skin = {"body": {"body": {"width": bw, "height": bh, "y": bh / 2.0}},
            "bubble": {"hungry": {"width": 40, "height": 44, "y": 22}, "ready": {"width": 40, "height": 44, "y": 22}}}
    breathe = {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1.02, "y": 1.05}, {"time": 1.2, "x": 1, "y": 1}]}
    bob = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 5}, {"time": 1.0, "x": 0, "y": 0}],
           "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.08, "y": 1.08}, {"time": 1.0, "x": 1, "y": 1}]}
    anims = {
        "Hungry": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": -4},
                                                 {"time": 1.2, "angle": 0}]}, "bubble": bob},
                   "slots": {"bubble": {"attachment": [{"time": 0, "name": "hungry"}]}}},
        "Grow": {"bones": {"body": breathe}},
        "Harvest": {"bones": {"body": breathe, "bubble": bob},
                    "slots": {"bubble": {"attachment": [{"time": 0, "name": "ready"}]}}},
        "Walk": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.15, "x": 0, "y": 5},
                                                  {"time": 0.3, "x": 0, "y": 0}, {"time": 0.45, "x": 0, "y": 5},
                                                  {"time": 0.6, "x": 0, "y": 0}],
                                    "rotate": [{"time": 0, "angle": 3}, {"time": 0.3, "angle": -3},
                                               {"time": 0.6, "angle": 3}]}}},
        "Harvesting": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 1.15, "y": 0.85},
                                                    {"time": 0.35, "x": 0.95, "y": 1.1}, {"time": 0.6, "x": 1, "y": 1}]},
                                 "bubble": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": 30}],
                                            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 0.2, "y": 0.2}]}},
                       "slots": {"bubble": {"attachment": [{"time": 0, "name": "ready"}, {"time": 0.6, "name": None}]}}},
    }
    parts = [("body", bw, bh, body(breed, s, bw, bh)), ("hungry", 40, 44, bubble(feed)),
             ("ready", 40, 44, bubble(product))]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=128)


def build(db):
    items = {r["id"]: r for r in db.rows("Item")}
    out, seen = [], set()
    for row in db.rows("Animal"):
        # Pets and the zoo's animals have families of their own.
        if row.get("pet") == "1" or row.get("map_item_id") == "220051" or row["name"] in seen:
            continue
        seen.add(row["name"])
        product = items.get(row.get("output", "").split(":")[0])
        feed = items.get(row.get("input_id", "").split(",")[0])
        out += skeleton(row["name"], row.get("breed", ""), product, feed)
    return out
