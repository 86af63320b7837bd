"""Fruit trees and the event trees' signs: one skeleton per fruit tree
(named after the row's "base_cache_key") with a look per stage ("_1", "_2",
"_3" and the "HALF" looks past half of a cycle, which blossom), the ripe
fruit hanging on a tree ("<key>_<stage>_fruit_<slot>.png", at the row's
"fruitposition" pairs), the withered trees ("<stem>.png" of the stem table,
"Wither_SW.png" for the others and "fruit_wither_stage3.png", a revived tree
seen by a visitor) and the help sign of a mushroom tree.

The skeleton's root stands at the middle of the tree's 2 x 2 footprint; a
fruit picture is placed with its top left at ("fruitposition" x - 64,
150 - y) from the footprint's top corner (the rows' "assetposinfo" origin
64, 150), which is (x - 64, 182 - y) from the root."""
import math

import kit
import palette as P
from palette import darker, lighter
from paint import ball, circle, fill_stroke, poly
from _nature import oak
from _skeleton import skeleton_files

FAMILY = "fruit trees"
USES_DATABASE = True

TONES = {"AppleTree": P.TOMATO, "PearTree": ("#D4E157", "#F0F4C3", "#9E9D24"),
         "CherryTree": P.BERRY, "OrangeTree": P.ORANGE}
# Height of the tree at stages 1 to 3.
HEIGHTS = (70, 120, 150)
PAGE_W = 512
FRUIT = 18
# Which slots each stage picture shows: slot k of stage n uses pair
# offset(n) + k of "fruitposition".
OFFSETS = {1: 0, 2: 2, 3: 5}
COUNTS = {1: 2, 2: 3, 3: 4}
WITHER_STEMS = ("AppleTree_Wither_SW", "Wither_SW", "fruit_wither_stage3")


def tree_part(height, blossom):
    w, h = int(height * 0.9), height + 8

    def draw(ctx, ww, hh):
        oak(ctx, ww / 2, hh - 6, height)
        if blossom:
            r = height * 0.3
            cy = hh - 6 - height * 0.62
            for i in range(9):
                a = i * 2.4
                d = r * (0.3 + 0.6 * ((i * 37) % 10) / 10.0)
                circle(ctx, ww / 2 + math.cos(a) * d, cy + math.sin(a) * d * 0.8, 2.6)
                fill_stroke(ctx, "#FFFFFF", "#F48FB1", 0.8)
    return w, h, draw


def skeleton(key):
    parts, skin = [], {"tree": {}}
    for stage, height in enumerate(HEIGHTS, start=1):
        for blossom in (False, True):
            name = "s%d%s" % (stage, "h" if blossom else "")
            w, h, draw = tree_part(height, blossom)
            parts.append((name, w, h, draw))
            skin["tree"][name] = {"width": w, "height": h, "y": h / 2.0 - 6}
    bones = [{"name": "root"}, {"name": "crown", "parent": "root"}]
    slots = [{"name": "tree", "bone": "crown", "attachment": "s1"}]
    sway = {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 1.5},
                       {"time": 2.0, "angle": 0}]}
    animations = {}
    for stage in (1, 2, 3):
        for half in (False, True):
            look = "%s_%d%s" % (key, stage, "HALF" if half else "")
            animations[look] = {"bones": {"crown": sway}, "slots": {"tree": {"attachment": [
                {"time": 0, "name": "s%d%s" % (stage, "h" if half else "")}]}}}
    return skeleton_files(key, parts, bones, slots, skin, animations, width=PAGE_W)


def fruit(tones):
    def draw(ctx, w, h):
        circle(ctx, w / 2, h / 2 + 1, w / 2 - 2)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 1.4)
        circle(ctx, w / 2 - 3, h / 2 - 2, 2.5)
        fill_stroke(ctx, lighter(tones[0]), lighter(tones[0]), 0.1)
        poly(ctx, [(w / 2, 3), (w / 2 + 5, 0), (w / 2 + 2, 4)])
        fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 0.8)
    return draw


def withered(ctx, w, h, stage3=False):
    """A bare, grey-brown tree on the 2 x 2 footprint (128 wide)."""
    x, y = w / 2, h - 34
    bark = ("#8D6E63", "#A1887F", "#5D4037")
    poly(ctx, [(x - 7, y), (x + 7, y), (x + 4, y - 70), (x - 4, y - 70)])
    fill_stroke(ctx, bark[0], bark[2], 1.4)
    for dx, dy, ex, ey in ((-3, -40, -30, -80), (3, -50, 28, -92), (0, -66, -10, -108), (0, -60, 16, -104)):
        ctx.new_path()
        ctx.move_to(x + dx, y + dy)
        ctx.line_to(x + ex, y + ey)
        ctx.set_line_width(4)
        ctx.set_source_rgb(0.36, 0.25, 0.22)
        ctx.stroke()
    leaves = ("#C5A55A", "#E0C987", "#8D7435") if not stage3 else P.GRASS
    for dx, dy in ((-28, -82), (26, -94), (-8, -110)):
        ball(ctx, x + dx, y + dy, 9 if not stage3 else 18, leaves, 1.0, darker(leaves[2], 0.3))


def build(db):
    out = []
    seen = set()
    for row in db.rows("Building"):
        key = row.get("base_cache_key", "")
        if row.get("type") != "fruit" or not key or key in seen:
            continue
        seen.add(key)
        out += skeleton(key)
        tones = TONES.get(key, P.TOMATO)
        for stage in (1, 2, 3):
            for slot in range(COUNTS[stage]):
                out.append(kit.Image("%s_%d_fruit_%d.png" % (key, stage, slot), FRUIT, FRUIT,
                                     fruit(tones), sheet="treefruit"))
    for stem in WITHER_STEMS:
        out.append(kit.Image(stem + ".png", 128, 154,
                             lambda c, w, h, s=stem: withered(c, w, h, s == "fruit_wither_stage3")))

    def sign(ctx, w, h):
        # A speech bubble with a saw: the tree waits for a friend's help.
        ball(ctx, w / 2, h / 2 - 2, w / 2 - 4, (P.UI_CREAM, P.UI_CREAM, P.UI_BROWN), 2.0, P.UI_BROWN)
        poly(ctx, [(w / 2 - 14, h / 2 - 4), (w / 2 + 14, h / 2 - 12), (w / 2 + 16, h / 2 - 4),
                   (w / 2 - 12, h / 2 + 4)])
        fill_stroke(ctx, "#B0BEC5", "#546E7A", 1.2)
        for i in range(5):
            circle(ctx, w / 2 - 10 + i * 6, h / 2 + 1 - i * 1.8, 1.2)
            fill_stroke(ctx, "#546E7A", "#546E7A", 0.5)
    out.append(kit.Image("MushroomTree_relive.png", 56, 56, sign))
    return out
