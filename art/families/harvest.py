"""The crop harvest burst: the skeleton "CropHarvest" (CropHarvest.json,
CropHarvest.atlas and its page CropHarvest.png) with one animation per seed
of the configuration, named after the seed: six pieces of the crop pop out
of the plot in an arc, bounce and shrink away while two sparkles turn.
Written through the skeleton generator (tools/skelgen)."""
import math
import os
import sys

import kit
import palette as P
from paint import circle, colour, ellipse, star
from _produce import produce_icon, sparkle

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "skelgen"))
import make_skeletons as skelgen  # noqa: E402

FAMILY = "crop harvest"
USES_DATABASE = True
NAME = "CropHarvest"
CELL = 40          # one region per crop, CELL x CELL
PIECES = 6
SPARKLES = 2
DURATION = 1.0


def layout(seeds):
    cols = 12
    regions = []
    for i, s in enumerate(seeds):
        regions.append((s, 1 + (i % cols) * (CELL + 2), 1 + (i // cols) * (CELL + 2), CELL, CELL))
    n = len(seeds)
    y = 1 + ((n + cols - 1) // cols) * (CELL + 2)
    regions.append(("sparkle", 1, y, 28, 28))
    regions.append(("puff", 31, y, 36, 20))
    w = 1 + cols * (CELL + 2)
    h = y + 30
    pw = 1
    while pw < w:
        pw *= 2
    ph = 1
    while ph < h:
        ph *= 2
    return regions, pw, ph


def page(seeds):
    regions, _, _ = layout(seeds)

    def draw(ctx, w, h):
        for name, x, y, rw, rh in regions:
            if name == "sparkle":
                sparkle(ctx, x + rw / 2, y + rh / 2, 13, "#FFFDE7")
                circle(ctx, x + rw / 2, y + rh / 2, 3); colour(ctx, "#FFFFFF"); ctx.fill()
            elif name == "puff":
                for dx, r in ((-10, 7), (0, 9), (10, 7)):
                    ellipse(ctx, x + rw / 2 + dx, y + rh / 2 + 2, r, r * 0.7)
                    colour(ctx, "#D7C4A8", 0.9); ctx.fill()
            else:
                produce_icon(ctx, x + rw / 2, y + rh / 2, rw * 0.72, name)
    return draw


def skeleton(seeds):
    bones = [{"name": "root"}]
    slots, skin = [], {}
    for i in range(PIECES + SPARKLES + 1):
        bname = "b%d" % i
        bones.append({"name": bname, "parent": "root"})
        slot = "s%d" % i
        slots.append({"name": slot, "bone": bname})
        if i < PIECES:
            skin[slot] = {s: {"width": CELL, "height": CELL} for s in seeds}
        elif i < PIECES + SPARKLES:
            skin[slot] = {"sparkle": {"width": 28, "height": 28}}
        else:
            skin[slot] = {"puff": {"width": 36, "height": 20}}
    animations = {}
    for s in seeds:
        b, sl = {}, {}
        for i in range(PIECES):
            a = math.pi * (0.15 + 0.7 * i / (PIECES - 1))
            dx = math.cos(a) * 70
            t0 = 0.03 * i
            b["b%d" % i] = {
                "translate": [{"time": 0, "x": 0, "y": 0},
                              {"time": t0 + 0.3, "x": round(dx * 0.6, 2), "y": 78 - abs(dx) * 0.3},
                              {"time": t0 + 0.6, "x": round(dx, 2), "y": 22},
                              {"time": DURATION, "x": round(dx * 1.05, 2), "y": 30}],
                "scale": [{"time": 0, "x": 0.3, "y": 0.3},
                          {"time": t0 + 0.25, "x": 1.15, "y": 1.15},
                          {"time": t0 + 0.6, "x": 1.0, "y": 1.0},
                          {"time": DURATION, "x": 0.1, "y": 0.1}],
                "rotate": [{"time": 0, "angle": 0}, {"time": DURATION, "angle": (i - 2.5) * 24}],
            }
            sl["s%d" % i] = {"attachment": [{"time": 0, "name": s}, {"time": DURATION, "name": None}]}
        for k in range(SPARKLES):
            i = PIECES + k
            x, y = (-34, 70) if k == 0 else (38, 50)
            b["b%d" % i] = {"translate": [{"time": 0, "x": x, "y": y}],
                            "scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3 + 0.15 * k, "x": 1.2, "y": 1.2},
                                      {"time": 0.7 + 0.1 * k, "x": 0, "y": 0}],
                            "rotate": [{"time": 0, "angle": 0}, {"time": DURATION, "angle": 180}]}
            sl["s%d" % i] = {"attachment": [{"time": 0, "name": "sparkle"}, {"time": DURATION, "name": None}]}
        i = PIECES + SPARKLES
        b["b%d" % i] = {"scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 0.25, "x": 1.6, "y": 1.3},
                                  {"time": 0.5, "x": 0, "y": 0}]}
        sl["s%d" % i] = {"attachment": [{"time": 0, "name": "puff"}, {"time": 0.5, "name": None}]}
        animations[s] = {"bones": b, "slots": sl}
    return skelgen.drawn_skeleton_json(bones, slots, skin, animations)


def build(db):
    seeds = sorted(r["name"] for r in db.seeds())
    regions, pw, ph = layout(seeds)
    json_text = skeleton(seeds)
    atlas = skelgen.drawn_atlas_text(NAME + ".png", pw, ph, regions)

    def write(text):
        def w(path):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return w
    return [kit.Image(NAME + ".png", pw, ph, page(seeds)),
            kit.File(NAME + ".json", "skeleton", write(json_text)),
            kit.File(NAME + ".atlas", "skeleton-atlas", write(atlas))]
