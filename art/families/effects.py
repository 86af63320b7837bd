"""Effect skeletons of the farm objects, with drawn attachments:

  TreeDestroy   felling of every tree obstacle: one animation per "destoryAni"
                of the configuration without "Stone" in it; the crown tips
                over and shrinks, leaves scatter, the stump sinks
  StoneDestroy  breaking of every stone obstacle ("destoryAni" with "Stone"):
                three shards fly apart in a puff of dust
  MushroomTree  "MushroomTree" and "Stone_MushroomTree": the event tree falls
  chest         the treasure chest: chest_appear, chest_open,
                chest_disappear_C (closed), chest_disappear_O (open)
  Waterlines    the ring of a splash on water

The game plays the felling skeletons at scale 2, so their parts are drawn at
half size."""
import math

import palette as P
from palette import darker
from paint import circle, colour, ellipse, fill_stroke, poly, star
from _nature import oak, pine, stone
from _skeleton import skeleton_files

FAMILY = "effect skeletons"
USES_DATABASE = True


def tree_kind(name):
    return "pine" if "Pin" in name else ("weed" if "Weed" in name else "oak")


def crown(kind):
    def d(ctx, w, h):
        if kind == "pine":
            pine(ctx, w / 2, h - 2, h - 4)
        elif kind == "weed":
            from _nature import tuft
            tuft(ctx, w / 2, h - 2, h - 4, P.LEAF)
        else:
            oak(ctx, w / 2, h - 2, h - 4)
    return d


def stump(ctx, w, h):
    ellipse(ctx, w / 2, h - 5, w / 2 - 2, 4); colour(ctx, (0, 0, 0, 0.2)); ctx.fill()
    ctx.rectangle(w / 2 - 5, h - 12, 10, 8); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
    ellipse(ctx, w / 2, h - 12, 5, 2); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1)


def leaf_piece(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 2, 0.5); fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 1)


def shard(k):
    def d(ctx, w, h):
        pts = [[(2, h - 2), (w / 2, 2), (w - 2, h * 0.6)], [(2, h * 0.4), (w - 3, 2), (w - 2, h - 2), (4, h - 3)],
               [(w / 2, 2), (w - 2, h - 3), (2, h - 2)]][k]
        poly(ctx, pts); fill_stroke(ctx, P.STONE[k % 2], darker(P.STONE[2], 0.3), 1)
    return d


def dust(ctx, w, h):
    for dx, r in ((-0.25, 0.22), (0.0, 0.3), (0.25, 0.22)):
        ellipse(ctx, w / 2 + dx * w, h / 2, r * w, r * h * 1.3); colour(ctx, "#D7CCC8", 0.9); ctx.fill()


def attach(slot, part, t_end=None):
    keys = [{"time": 0, "name": part}]
    if t_end is not None:
        keys.append({"time": t_end, "name": None})
    return {slot: {"attachment": keys}}


def felling(name, names, kinds):
    """TreeDestroy: crown (b1) tips over on the stump (b0); leaves b2..b4."""
    bones = [{"name": "root"}, {"name": "stump", "parent": "root"}, {"name": "crown", "parent": "root"}]
    bones += [{"name": "leaf%d" % i, "parent": "root", "y": 30} for i in range(3)]
    slots = [{"name": "stump", "bone": "stump"}, {"name": "crown", "bone": "crown"}]
    slots += [{"name": "leaf%d" % i, "bone": "leaf%d" % i} for i in range(3)]
    skin = {"stump": {"stump": {"width": 24, "height": 16, "y": 4}},
            "crown": {"crown_" + k: {"width": 48, "height": 64, "y": 34} for k in sorted(set(kinds.values()))},
            }
    for i in range(3):
        skin["leaf%d" % i] = {"leaf": {"width": 10, "height": 6}}
    animations = {}
    for n in names:
        k = kinds[n]
        b = {"crown": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 6},
                                  {"time": 0.6, "angle": -88}],
                       "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": -20, "y": -26}],
                       "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1, "y": 1},
                                 {"time": 0.9, "x": 0, "y": 0}]},
             "stump": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1, "y": 1},
                                 {"time": 1.0, "x": 0, "y": 0}]}}
        sl = {}
        sl.update(attach("stump", "stump", 1.0))
        sl.update(attach("crown", "crown_" + k, 0.9))
        for i in range(3):
            dx = (-1, 0.3, 1.2)[i] * 30
            b["leaf%d" % i] = {"translate": [{"time": 0, "x": 0, "y": 20}, {"time": 0.5, "x": dx, "y": 46 - i * 8},
                                             {"time": 1.0, "x": dx * 1.4, "y": 0}],
                               "rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 300 - 120 * i}]}
            sl.update(attach("leaf%d" % i, "leaf", 1.0))
        animations[n] = {"bones": b, "slots": sl}
    parts = [("stump", 24, 16, stump), ("leaf", 10, 6, leaf_piece)]
    parts += [("crown_" + k, 48, 64, crown(k)) for k in sorted(set(kinds.values()))]
    return skeleton_files(name, parts, bones, slots, skin, animations)


def breaking(name, names):
    bones = [{"name": "root"}] + [{"name": "s%d" % i, "parent": "root", "y": 10} for i in range(3)]
    bones.append({"name": "dust", "parent": "root", "y": 8})
    slots = [{"name": "s%d" % i, "bone": "s%d" % i} for i in range(3)] + [{"name": "dust", "bone": "dust"}]
    skin = {"s%d" % i: {"shard%d" % i: {"width": 16, "height": 14}} for i in range(3)}
    skin["dust"] = {"dust": {"width": 40, "height": 20}}
    animations = {}
    for n in names:
        b, sl = {}, {}
        for i in range(3):
            dx = (-28, 4, 30)[i]
            b["s%d" % i] = {"translate": [{"time": 0, "x": (i - 1) * 6, "y": 10}, {"time": 0.1, "x": (i - 1) * 6, "y": 12},
                                          {"time": 0.45, "x": dx, "y": 34 - abs(dx) * 0.4},
                                          {"time": 0.8, "x": dx * 1.3, "y": 0}],
                            "rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": (i - 1) * 160}],
                            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1, "y": 1},
                                      {"time": 0.9, "x": 0, "y": 0}]}
            sl.update(attach("s%d" % i, "shard%d" % i, 0.9))
        b["dust"] = {"scale": [{"time": 0, "x": 0.3, "y": 0.3}, {"time": 0.3, "x": 1.4, "y": 1.2},
                               {"time": 0.7, "x": 0, "y": 0}]}
        sl.update(attach("dust", "dust", 0.7))
        animations[n] = {"bones": b, "slots": sl}
    parts = [("shard%d" % i, 16, 14, shard(i)) for i in range(3)] + [("dust", 40, 20, dust)]
    return skeleton_files(name, parts, bones, slots, skin, animations)


def chest_body(tones, open_):
    def d(ctx, w, h):
        poly(ctx, [(4, 14), (w - 4, 14), (w - 6, h - 2), (6, h - 2)]); fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 1.5)
        ctx.rectangle(4, 18, w - 8, 4); colour(ctx, P.COIN[2]); ctx.fill()
        ctx.rectangle(w / 2 - 4, 16, 8, 10); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.2)
        if open_:
            ellipse(ctx, w / 2, 14, w / 2 - 6, 4); colour(ctx, P.COIN[1]); ctx.fill()
            for dx in (-8, 0, 8):
                circle(ctx, w / 2 + dx, 12, 4); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1)
    return d


def chest_lid(ctx, w, h):
    ctx.new_path(); ctx.move_to(4, h - 2); ctx.curve_to(4, 2, w - 4, 2, w - 4, h - 2); ctx.close_path()
    fill_stroke(ctx, P.WOOD[1], darker(P.WOOD[2], 0.3), 1.5)
    ctx.rectangle(w / 2 - 3, 4, 6, h - 6); colour(ctx, P.COIN[0]); ctx.fill()


def chest():
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 20},
             {"name": "lid", "parent": "body", "x": -20, "y": 16}, {"name": "glow", "parent": "root", "y": 50}]
    slots = [{"name": "body", "bone": "body", "attachment": "chest_body"},
             {"name": "lid", "bone": "lid", "attachment": "chest_lid"},
             {"name": "glow", "bone": "glow"}]
    skin = {"body": {"chest_body": {"width": 48, "height": 36}, "chest_body_open": {"width": 48, "height": 36}},
            "lid": {"chest_lid": {"width": 48, "height": 18, "x": 20, "y": 8}},
            "glow": {"glow": {"width": 40, "height": 40}}}
    anims = {
        "chest_appear": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 120}, {"time": 0.35, "x": 0, "y": 0},
                                                          {"time": 0.45, "x": 0, "y": 10}, {"time": 0.55, "x": 0, "y": 0}],
                                            "scale": [{"time": 0, "x": 0.6, "y": 0.6}, {"time": 0.35, "x": 1.15, "y": 0.85},
                                                      {"time": 0.55, "x": 1, "y": 1}]}}},
        "chest_open": {"bones": {"lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 70}]},
                                 "glow": {"scale": [{"time": 0.2, "x": 0, "y": 0}, {"time": 0.5, "x": 1.3, "y": 1.3},
                                                    {"time": 0.8, "x": 0, "y": 0}],
                                          "rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 90}]}},
                       "slots": {"body": {"attachment": [{"time": 0.25, "name": "chest_body_open"}]},
                                 "glow": {"attachment": [{"time": 0.2, "name": "glow"}, {"time": 0.8, "name": None}]}}},
        "chest_disappear_C": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 1.1, "y": 1.1},
                                                           {"time": 0.5, "x": 0, "y": 0}]}}},
        "chest_disappear_O": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 1.1, "y": 1.1},
                                                           {"time": 0.5, "x": 0, "y": 0}]},
                                        "lid": {"rotate": [{"time": 0, "angle": 70}]}},
                              "slots": {"body": {"attachment": [{"time": 0, "name": "chest_body_open"}]}}},
    }
    def glow(ctx, w, h):
        star(ctx, w / 2, h / 2, w / 2 - 1, w / 8, 4, 0); colour(ctx, "#FFF59D"); ctx.fill()
    parts = [("chest_body", 48, 36, chest_body(P.WOOD, False)), ("chest_body_open", 48, 36, chest_body(P.WOOD, True)),
             ("chest_lid", 48, 18, chest_lid), ("glow", 40, 40, glow)]
    return skeleton_files("chest", parts, bones, slots, skin, anims)


def waterlines():
    bones = [{"name": "root"}, {"name": "r0", "parent": "root"}, {"name": "r1", "parent": "root"}]
    slots = [{"name": "r0", "bone": "r0"}, {"name": "r1", "bone": "r1"}]
    skin = {s: {"ring": {"width": 64, "height": 32}} for s in ("r0", "r1")}
    b = {"r0": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.8, "x": 1.3, "y": 1.3}]},
         "r1": {"scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0.2, "y": 0.2}, {"time": 1.0, "x": 1.0, "y": 1.0}]}}
    sl = {"r0": {"attachment": [{"time": 0, "name": "ring"}, {"time": 0.8, "name": None}]},
          "r1": {"attachment": [{"time": 0.25, "name": "ring"}, {"time": 1.0, "name": None}]}}

    def ring(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3); colour(ctx, "#FFFFFF", 0.9); ctx.set_line_width(3); ctx.stroke()
    return skeleton_files("Waterlines", [("ring", 64, 32, ring)], bones, slots, skin, {"Waterlines": {"bones": b, "slots": sl}})


def build(db):
    anis = sorted({r.get("destoryAni") for g in ("Garbage", "ActivityGarbage") for r in db.rows(g) if r.get("destoryAni")})
    trees = [a for a in anis if "Stone" not in a and "MushroomTree" not in a]
    stones = [a for a in anis if "Stone" in a and "MushroomTree" not in a]
    out = []
    if trees:
        out += felling("TreeDestroy", trees, {n: tree_kind(n) for n in trees})
    if stones:
        out += breaking("StoneDestroy", stones)
    out += felling("MushroomTree", ["MushroomTree", "Stone_MushroomTree"],
                   {"MushroomTree": "oak", "Stone_MushroomTree": "oak"})
    out += chest()
    out += waterlines()
    return out
