"""Workshop skeletons, one per "workshop" building of the configuration,
named after the row's "name": the building itself (drawn as the buildings
family draws its picture) with its machine beside it, a cog that turns and
smoke that rises while it works, and a golden crown on the roof for the
upgraded looks. Animations: Close, Working and Click, each also with
"_Crown".

  Machine_ConstructComplete  the effect over a finished construction:
                             Idle, ConstructComplete, Train_Idle,
                             Train_ConstructComplete (a ring of stars
                             bursting out, confetti falling)

The skeleton's origin is the footprint's bottom corner (the point the view
places the node at)."""
import math

import palette as P
from palette import darker
from paint import circle, colour, ellipse, fill_stroke, poly, star
from _skeleton import skeleton_files
import buildings

FAMILY = "workshops"
USES_DATABASE = True
USES_FAMILIES = ["buildings"]

GOLD = ("#FFD54F", "#FFE082", "#C49000")


def cog(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    pts = []
    teeth = 8
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        rr = r if i % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    poly(ctx, pts)
    fill_stroke(ctx, P.STONE[1], darker(P.STONE[2], 0.3), 1.2)
    circle(ctx, cx, cy, r * 0.3)
    fill_stroke(ctx, P.STONE[2], darker(P.STONE[2], 0.4), 1)


def machine(ctx, w, h):
    # a small press on legs that the cog drives
    ctx.rectangle(6, h * 0.35, w - 12, h * 0.45)
    fill_stroke(ctx, P.WOOD[1], darker(P.WOOD[2], 0.3), 1.2)
    ctx.rectangle(10, h * 0.8, 5, h * 0.2 - 2)
    ctx.rectangle(w - 15, h * 0.8, 5, h * 0.2 - 2)
    fill_stroke(ctx, P.WOOD[2], darker(P.WOOD[2], 0.4), 1)
    ctx.rectangle(w / 2 - 4, 3, 8, h * 0.35)
    fill_stroke(ctx, P.STONE[1], darker(P.STONE[2], 0.3), 1)


def smoke(ctx, w, h):
    for dx, dy, r in ((0.35, 0.6, 0.28), (0.6, 0.45, 0.3), (0.45, 0.3, 0.22)):
        circle(ctx, w * dx, h * dy, w * r)
        colour(ctx, "#ECEFF1", 0.85)
        ctx.fill()


def crown(ctx, w, h):
    pts = [(3, h - 4), (3, h * 0.35), (w * 0.3, h * 0.6), (w / 2, 3), (w * 0.7, h * 0.6),
           (w - 3, h * 0.35), (w - 3, h - 4)]
    poly(ctx, pts)
    fill_stroke(ctx, GOLD[0], GOLD[2], 1.5)
    for x in (w * 0.3, w / 2, w * 0.7):
        circle(ctx, x, h - 9, 2.5)
        colour(ctx, "#E53935")
        ctx.fill()


def workshop(row):
    """The skeleton of one workshop row."""
    name = row["name"]
    picture = buildings.building_image(row)
    fw = int(float(row.get("grid", "1,1").replace("|", ",").split(",")[0]))
    W, H = picture.w, picture.h
    bones = [{"name": "root"},
             {"name": "body", "parent": "root"},
             {"name": "machine", "parent": "root", "x": W * 0.5 - fw * 32 + 14, "y": 18},
             {"name": "cog", "parent": "machine", "x": 0, "y": 34},
             {"name": "smoke", "parent": "root", "x": -24, "y": H * 0.62},
             {"name": "crown", "parent": "root", "x": W / 2 - fw * 32, "y": H + 8}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "machine", "bone": "machine", "attachment": "machine"},
             {"name": "cog", "bone": "cog", "attachment": "cog"},
             {"name": "smoke", "bone": "smoke"},
             {"name": "crown", "bone": "crown"}]
    skin = {"body": {"body": {"width": W, "height": H, "x": W / 2 - fw * 32, "y": H / 2}},
            "machine": {"machine": {"width": 40, "height": 44, "y": 22}},
            "cog": {"cog": {"width": 26, "height": 26}},
            "smoke": {"smoke": {"width": 36, "height": 30}},
            "crown": {"crown": {"width": 40, "height": 30}}}

    def look(kind, crowned):
        b, sl = {}, {}
        if kind == "Working":
            b["cog"] = {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -180},
                                   {"time": 1.0, "angle": -360}]}
            b["machine"] = {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.25, "x": 1.04, "y": 0.94},
                                      {"time": 0.5, "x": 1, "y": 1}, {"time": 0.75, "x": 1.04, "y": 0.94},
                                      {"time": 1.0, "x": 1, "y": 1}]}
            b["smoke"] = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 8, "y": 36}],
                          "scale": [{"time": 0, "x": 0.4, "y": 0.4}, {"time": 1.0, "x": 1.3, "y": 1.3}]}
            sl["smoke"] = {"attachment": [{"time": 0, "name": "smoke"}]}
        elif kind == "Click":
            b["body"] = {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 1.05, "y": 0.95},
                                   {"time": 0.3, "x": 0.98, "y": 1.03}, {"time": 0.45, "x": 1, "y": 1}]}
            b["cog"] = {"rotate": [{"time": 0, "angle": 0}, {"time": 0.45, "angle": -45}]}
        else:
            b["cog"] = {"rotate": [{"time": 0, "angle": 0}]}
        if crowned:
            sl["crown"] = {"attachment": [{"time": 0, "name": "crown"}]}
        return {"bones": b, "slots": sl}

    animations = {}
    for kind in ("Close", "Working", "Click"):
        animations[kind] = look(kind, False)
        animations[kind + "_Crown"] = look(kind, True)
    parts = [("body", W, H, picture.draw), ("machine", 40, 44, machine), ("cog", 26, 26, cog),
             ("smoke", 36, 30, smoke), ("crown", 40, 30, crown)]
    return skeleton_files(name, parts, bones, slots, skin, animations, width=512)


def construct_complete():
    bones = [{"name": "root"}] + [{"name": "s%d" % i, "parent": "root", "y": 60} for i in range(6)]
    bones.append({"name": "ring", "parent": "root", "y": 60})
    slots = [{"name": "ring", "bone": "ring"}] + [{"name": "s%d" % i, "bone": "s%d" % i} for i in range(6)]
    skin = {"ring": {"ring": {"width": 96, "height": 48}}}
    for i in range(6):
        skin["s%d" % i] = {"star": {"width": 24, "height": 24}, "paper": {"width": 10, "height": 8}}

    def burst(piece, length):
        b, sl = {}, {}
        for i in range(6):
            a = 2 * math.pi * i / 6
            dx, dy = 80 * math.cos(a), 50 * math.sin(a) + 30
            b["s%d" % i] = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": length * 0.5, "x": dx, "y": dy},
                                          {"time": length, "x": dx * 1.2, "y": dy - 70}],
                            "rotate": [{"time": 0, "angle": 0}, {"time": length, "angle": 180 + 40 * i}],
                            "scale": [{"time": 0, "x": 0.3, "y": 0.3}, {"time": length * 0.4, "x": 1.2, "y": 1.2},
                                      {"time": length, "x": 0, "y": 0}]}
            sl["s%d" % i] = {"attachment": [{"time": 0, "name": piece}, {"time": length, "name": None}]}
        b["ring"] = {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": length * 0.6, "x": 2.0, "y": 2.0}]}
        sl["ring"] = {"attachment": [{"time": 0, "name": "ring"}, {"time": length * 0.6, "name": None}]}
        return {"bones": b, "slots": sl}

    idle = {"bones": {"ring": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.0, "x": 1, "y": 1}]}}}
    animations = {"Idle": idle, "ConstructComplete": burst("star", 1.2), "Train_Idle": idle,
                  "Train_ConstructComplete": burst("paper", 1.4)}

    def star_part(ctx, w, h):
        star(ctx, w / 2, h / 2, w / 2 - 1, w / 5, 5)
        fill_stroke(ctx, GOLD[0], GOLD[2], 1)

    def paper(ctx, w, h):
        ctx.rectangle(1, 1, w - 2, h - 2)
        colour(ctx, "#EF5350")
        ctx.fill()

    def ring(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3)
        colour(ctx, "#FFF59D", 0.9)
        ctx.set_line_width(4)
        ctx.stroke()
    parts = [("star", 24, 24, star_part), ("paper", 10, 8, paper), ("ring", 96, 48, ring)]
    return skeleton_files("Machine_ConstructComplete", parts, bones, slots, skin, animations)


def build(db):
    out = []
    for row in db.rows("Building"):
        if row.get("type") == "workshop":
            out += workshop(row)
    out += construct_complete()
    return out
