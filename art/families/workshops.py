"""Workshop skeletons, one per "workshop" building of the configuration,
named after the row's "name": the building itself (drawn as the buildings
family draws its picture) with its machine beside it, a cog that turns and
smoke that rises while it works, and a golden crown on the roof for the
upgraded looks. Animations: Close, Working and Click, each also with
"_Crown".

  Train                      the train (building 230037, drawn here instead
                             of as a workshop): a locomotive and three
                             wagons along the track. Empty, Full (crates on
                             the wagons), Leave and Back (chugging with
                             smoke), Idle (the locked train: rusty, weeds),
                             ConstructComplete (under repair: scaffolding)
  Machine_ConstructComplete  the effect over a finished construction:
                             Idle, ConstructComplete, Train_Idle,
                             Train_ConstructComplete (a ring of stars
                             bursting out, confetti falling; the train's
                             two show the repaired train under them)

The skeleton's origin is the footprint's bottom corner (the point the view
places the node at)."""
import math

import palette as P
from palette import darker
from paint import circle, colour, ellipse, fill_stroke, iso_box, poly, star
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
    bones.append({"name": "train", "parent": "root", "x": -130, "y": 110})
    slots = ([{"name": "train", "bone": "train"}, {"name": "ring", "bone": "ring"}] +
             [{"name": "s%d" % i, "bone": "s%d" % i} for i in range(6)])
    skin = {"ring": {"ring": {"width": 96, "height": 48}},
            "train": {"train": {"width": 520, "height": 300}}}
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
    # The repaired train waits for its tap under a pulsing ring.
    train_idle = {"bones": {"ring": {"scale": [{"time": 0, "x": 1.6, "y": 1.6},
                                               {"time": 0.5, "x": 2.0, "y": 2.0},
                                               {"time": 1.0, "x": 1.6, "y": 1.6}]}},
                  "slots": {"train": {"attachment": [{"time": 0, "name": "train"}]},
                            "ring": {"attachment": [{"time": 0, "name": "ring"}]}}}
    train_burst = burst("paper", 1.4)
    train_burst["slots"]["train"] = {"attachment": [{"time": 0, "name": "train"}]}
    animations = {"Idle": idle, "ConstructComplete": burst("star", 1.2), "Train_Idle": train_idle,
                  "Train_ConstructComplete": train_burst}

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
    parts = [("star", 24, 24, star_part), ("paper", 10, 8, paper), ("ring", 96, 48, ring),
             ("train", 520, 300, whole_train)]
    return skeleton_files("Machine_ConstructComplete", parts, bones, slots, skin, animations,
                          width=1024)


TRAIN_ID = "230037"
# One wagon length along the track (grid +x) in skeleton units (y up).
CAR_STEP = (-106.0, 53.0)


def train_loco(ctx, w, h):
    top = (1.5 * 32 + 4, h - (4 + 1.5) * 16 - 6)
    face = iso_box(ctx, 4, 1.5, 34, top, P.ROOF)
    cab = (face[0][0] + 8, face[0][1] - 0)
    iso_box(ctx, 1.5, 1.5, 30, (cab[0] - 4, cab[1] - 6), P.CASH)
    chim = (face[1][0] - 30, face[1][1] - 4)
    ctx.rectangle(chim[0] - 7, chim[1] - 30, 14, 30)
    fill_stroke(ctx, "#455A64", "#263238", 1.5)
    for i in range(3):
        cx = face[3][0] + 22 + i * 34
        cy = face[3][1] + 48 + i * 17
        circle(ctx, cx, cy, 10)
        fill_stroke(ctx, "#37474F", "#212121", 1.5)

def train_car(ctx, w, h):
    top = (1.5 * 32 + 2, h - (3 + 1.5) * 16 - 4)
    face = iso_box(ctx, 3, 1.5, 26, top, P.WOOD)
    for i in range(2):
        cx = face[3][0] + 20 + i * 52
        cy = face[3][1] + 38 + i * 26
        circle(ctx, cx, cy, 9)
        fill_stroke(ctx, "#37474F", "#212121", 1.5)

def train_cargo(ctx, w, h):
    iso_box(ctx, 1, 1, 16, (w / 2.0, 4), P.GOLD)
    iso_box(ctx, 0.8, 0.8, 12, (w / 2.0 - 20, 14), P.BERRY)



def whole_train(ctx, w, h):
    """The repaired train in one picture: the locomotive at the bottom right,
    three wagons behind it up the track."""
    lx, ly = w - 180, h - 134
    for i in (3, 2, 1):
        ctx.save()
        ctx.translate(lx + CAR_STEP[0] * i + 10, ly - CAR_STEP[1] * i + 26)
        train_car(ctx, 144, 112)
        ctx.restore()
    ctx.save()
    ctx.translate(lx, ly)
    train_loco(ctx, 176, 130)
    ctx.restore()


def train():
    """The train's skeleton: locomotive in front (towards grid +x), three
    wagons behind it."""
    def rust(ctx, w, h):
        # Rust over the locomotive's side, weeds along the track, a plank
        # nailed across: the train nobody has run for years.
        for cx, cy, rx, ry in ((60, 62, 26, 14), (104, 80, 20, 11), (40, 88, 14, 8),
                               (132, 58, 16, 9)):
            ellipse(ctx, cx, cy, rx, ry)
            colour(ctx, "#795548", 0.75)
            ctx.fill()
        poly(ctx, [(18, 50), (150, 96), (146, 106), (14, 60)])
        fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.5)
        for i in range(14):
            x = 4 + i * 13
            poly(ctx, [(x, h - 2), (x + 5, h - 26 - (i % 4) * 7), (x + 10, h - 2)])
            fill_stroke(ctx, "#7CB342", "#33691E", 1)

    def scaffold(ctx, w, h):
        colour(ctx, "#8D6E63")
        ctx.set_line_width(4)
        for x in (8, w / 2.0, w - 8):
            ctx.move_to(x, h - 2)
            ctx.line_to(x, 4)
        for y in (h * 0.3, h * 0.65):
            ctx.move_to(4, y)
            ctx.line_to(w - 4, y)
        ctx.stroke()
        ctx.set_line_width(2.5)
        ctx.move_to(8, h - 2)
        ctx.line_to(w / 2.0, 4)
        ctx.move_to(w / 2.0, h - 2)
        ctx.line_to(w - 8, 4)
        ctx.stroke()

    bones = [{"name": "root"}, {"name": "loco", "parent": "root", "x": 0, "y": 0}]
    for i in (1, 2, 3):
        bones.append({"name": "car%d" % i, "parent": "root", "x": CAR_STEP[0] * i - 20,
                      "y": CAR_STEP[1] * i - 10})
        bones.append({"name": "cargo%d" % i, "parent": "car%d" % i, "x": 0, "y": 40})
    bones += [{"name": "smoke", "parent": "loco", "x": 34, "y": 96},
              {"name": "rust", "parent": "root", "x": 0, "y": 50},
              {"name": "scaffold", "parent": "root", "x": -60, "y": 60}]
    slots = [{"name": "car3", "bone": "car3", "attachment": "car"},
             {"name": "cargo3", "bone": "cargo3"},
             {"name": "car2", "bone": "car2", "attachment": "car"},
             {"name": "cargo2", "bone": "cargo2"},
             {"name": "car1", "bone": "car1", "attachment": "car"},
             {"name": "cargo1", "bone": "cargo1"},
             {"name": "loco", "bone": "loco", "attachment": "loco"},
             {"name": "smoke", "bone": "smoke"},
             {"name": "rust", "bone": "rust"},
             {"name": "scaffold", "bone": "scaffold"}]
    skin = {"loco": {"loco": {"width": 176, "height": 130, "y": 50}},
            "smoke": {"smoke": {"width": 36, "height": 30}},
            "rust": {"rust": {"width": 190, "height": 130}},
            "scaffold": {"scaffold": {"width": 160, "height": 130}}}
    for i in (1, 2, 3):
        skin["car%d" % i] = {"car": {"width": 144, "height": 112, "y": 40}}
        skin["cargo%d" % i] = {"cargo": {"width": 60, "height": 40}}

    def show(*names):
        return {n: {"attachment": [{"time": 0, "name": n.rstrip("0123456789")}]} for n in names}

    def chug(length, loaded):
        b = {"root": {"translate": [{"time": t * length / 4, "x": 0, "y": 2 if t % 2 else 0}
                                    for t in range(5)]},
             "smoke": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": length / 2, "x": -10, "y": 40},
                                     {"time": length, "x": -20, "y": 80}],
                       "scale": [{"time": 0, "x": 0.4, "y": 0.4}, {"time": length, "x": 1.6, "y": 1.6}]}}
        sl = show("smoke")
        if loaded:
            sl.update(show("cargo1", "cargo2", "cargo3"))
        return {"bones": b, "slots": sl}

    still = {"bones": {"smoke": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 8}]}},
             "slots": show("smoke")}
    full = {"bones": dict(still["bones"]), "slots": dict(show("smoke", "cargo1", "cargo2", "cargo3"))}
    idle = {"bones": {"loco": {"rotate": [{"time": 0, "angle": -3}, {"time": 1.0, "angle": -3}]}},
            "slots": show("rust")}
    repair = {"bones": {"scaffold": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 3},
                                                   {"time": 1.0, "x": 0, "y": 0}]}},
              "slots": show("scaffold")}
    animations = {"Empty": still, "Full": full, "Back": chug(2.0, False), "Leave": chug(2.0, True),
                  "Idle": idle, "ConstructComplete": repair}
    parts = [("loco", 176, 130, train_loco), ("car", 144, 112, train_car),
             ("cargo", 60, 40, train_cargo),
             ("smoke", 36, 30, smoke), ("rust", 190, 130, rust), ("scaffold", 160, 130, scaffold)]
    return skeleton_files("Train", parts, bones, slots, skin, animations, width=512)


def build(db):
    out = []
    for row in db.rows("Building"):
        if str(row.get("id")) == TRAIN_ID:
            out += train()
        elif row.get("type") == "workshop":
            out += workshop(row)
    out += construct_complete()
    return out
