"""The zoo: one skeleton per zoo animal of the configuration (Animal rows
whose "map_item_id" is the animal house, files named after the row's
"name"), with the walking-animal looks in the grown ("Big_") and the young
("Little_") form; the animal house's level skeleton "FreeRangeAnimal"
(Empty_1..3 at rest, Empty_Click_1..3 on a tap); the mating and petting
effects (skeleton "Mating": Mate_Doing, Caress); the animal zone's pieces:
railing pieces, the gate open and closed (and its own closed picture), the
achievement boards' plain and higher looks, the animal book's statues, the
bell and mate-house skeletons, the pool's water and its four
decorations, the bubbles and their icons, the eating bowl and the breeding
result's gift box. (The laps toy and the swimming ripples are animations of
the fish family's "Swimming" skeleton.)"""
import math

import palette as P
from palette import darker, lighter
from paint import (circle, colour, ellipse, fill_stroke, foot, gable_roof, iso_box, poly,
                   rounded_rect, shadow_ellipse, star, up)
import _animals
from _animals import animal
from _skeleton import skeleton_files
import kit
import pets

FAMILY = "zoo"
USES_DATABASE = True
USES_FAMILIES = ["pets"]
SHEET = "zoo"

HOUSE = pets.ZOO_HOUSE
SIZE = {"pig": 48, "rabbit": 38, "alpaca": 50, "horse": 62}

# Per animal name: the body colour (None keeps the breed's) and a mark.
VARIANTS = {
    "PinkPig": (None, None), "MudPig": ("#BCAAA4", "mud"), "SpottedPig": (None, "spots"),
    "TrufflePig": ("#D7CCC8", "spots"), "BlackPig": ("#5D4037", None),
    "GoldenPig": ("#FFD54F", "star"), "RoyalPig": (None, "crown"),
    "FlowerPig": ("#F8BBD0", "flower"), "YellowPig": ("#FFE082", None),
    "WhiteRabbit": ("#FAFAFA", None), "DutchRabbit": (None, "patch"),
    "LopRabbit": ("#D7B98A", None), "HareRabbit": ("#A1887F", None),
    "AngoraRabbit": ("#FFF8E1", "fluff"), "StarRabbit": ("#B3E5FC", "star"),
    "Creamalpaca": (None, None), "Fawnalpaca": ("#D7B98A", None),
    "Brownalpaca": ("#8D6E63", None), "Silkyalpaca": ("#ECEFF1", "fluff"),
    "Gentlemanalpaca": (None, "hat"), "Snowalpaca": ("#FFFFFF", "star"),
    "Rainbowalpaca": ("#F8BBD0", "rainbow"), "Colorfulalpaca": ("#CE93D8", "rainbow"),
    "BayHorse": (None, None), "PonyHorse": ("#BCAAA4", None), "Hanoverian": ("#6D4C41", None),
    "DappleHorse": ("#CFD8DC", "spots"), "Stallion": ("#3E2723", "star"),
    "UnicornHorse": ("#FAFAFA", "horn"), "BloodBMW": ("#8E2F2C", "crown"),
}


def zoo_rows(db):
    return [r for r in db.rows("Animal") if r.get("map_item_id") == HOUSE]


def mark(ctx, kind, cx, cy, s):
    """The variant's mark over an animal standing at (cx, cy), s long."""
    by = cy - s * 0.42
    hx, hy = cx - s * 0.38, by - s * 0.22
    if kind == "spots" or kind == "mud":
        tone = "#5D4037" if kind == "spots" else "#795548"
        for dx, dy, r in ((0.12, -0.04, 0.08), (-0.12, 0.04, 0.06), (0.25, 0.06, 0.05)):
            ellipse(ctx, cx + dx * s, by + dy * s, r * s, r * s * 0.75)
            colour(ctx, tone, 0.8); ctx.fill()
    elif kind == "patch":
        ellipse(ctx, cx + s * 0.1, by, s * 0.22, s * 0.16)
        colour(ctx, "#424242", 0.85); ctx.fill()
    elif kind == "fluff":
        for dx in (-0.2, 0.0, 0.2):
            circle(ctx, cx + dx * s, by - s * 0.16, s * 0.1)
            fill_stroke(ctx, "#FFFFFF", "#BDBDBD", 1.0)
    elif kind == "star":
        star(ctx, cx + s * 0.12, by - s * 0.02, s * 0.11, s * 0.05)
        fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.0)
    elif kind == "crown":
        x0, y0 = hx - s * 0.1, hy - s * 0.2
        poly(ctx, [(x0, y0), (x0 + s * 0.05, y0 - s * 0.1), (x0 + s * 0.1, y0 - s * 0.03),
                   (x0 + s * 0.15, y0 - s * 0.1), (x0 + s * 0.2, y0)])
        fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.0)
    elif kind == "hat":
        x0, y0 = hx - s * 0.1, hy - s * 0.16
        ctx.rectangle(x0 - s * 0.04, y0, s * 0.28, s * 0.04); fill_stroke(ctx, "#212121", "#000000", 1)
        ctx.rectangle(x0, y0 - s * 0.16, s * 0.2, s * 0.16); fill_stroke(ctx, "#212121", "#000000", 1)
        ctx.rectangle(x0, y0 - s * 0.05, s * 0.2, s * 0.04); colour(ctx, P.RED[0]); ctx.fill()
    elif kind == "horn":
        poly(ctx, [(hx - s * 0.04, hy - s * 0.12), (hx - s * 0.1, hy - s * 0.36),
                   (hx + s * 0.03, hy - s * 0.14)])
        fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1.0)
    elif kind == "flower":
        # Three blossoms along the back.
        for dx, dy, r in ((-0.14, -0.12, 0.07), (0.04, -0.16, 0.08), (0.22, -0.1, 0.06)):
            fx, fy = cx + dx * s, by + dy * s
            for k in range(5):
                a = k * 2 * math.pi / 5
                circle(ctx, fx + math.cos(a) * r * s * 0.6, fy + math.sin(a) * r * s * 0.6,
                       r * s * 0.45)
                fill_stroke(ctx, "#FFFFFF", "#F48FB1", 0.8)
            circle(ctx, fx, fy, r * s * 0.35)
            fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 0.8)
    elif kind == "rainbow":
        for i, tone in enumerate((P.RED[0], P.ORANGE[0], P.YELLOW[0], P.LEAF[0], P.BLUE[0])):
            ctx.new_path()
            ctx.arc(cx + s * 0.05, by + s * 0.05, s * (0.3 - i * 0.035), math.pi * 1.1, math.pi * 1.9)
            colour(ctx, tone, 0.8); ctx.set_line_width(s * 0.03); ctx.stroke()


def zoo_animal(ctx, cx, cy, s, name, breed):
    body, kind = VARIANTS.get(name, (None, None))
    key = breed
    if body is not None:
        # A tint of the breed: a row of its own for this drawing only.
        key = "zoo:" + name
        base = _animals.BREEDS.get(breed, ("#BCAAA4", None, 1.0, "cat", None))
        _animals.BREEDS[key] = (body,) + tuple(base[1:])
    try:
        animal(ctx, cx, cy, s, key)
    finally:
        if key != breed:
            del _animals.BREEDS[key]
    if kind:
        mark(ctx, kind, cx, cy, s)


def animal_skeleton(name, breed):
    s = SIZE.get(breed, 46)
    bw, bh = int(s * 1.35), int(s * 1.15)
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "bubble", "parent": "root", "y": bh + 4}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "bubble", "bone": "bubble"}]
    skin = {"body": {"body": {"width": bw, "height": bh, "y": bh / 2.0}},
            "bubble": {k: {"width": 34, "height": 36, "y": 18} for k in ("zzz", "food", "heart")}}
    anims = {}
    for stem, (duration, timeline, pic) in pets.looks().items():
        for prefix, scale in (("Big_", 1.0), ("Little_", 0.65)):
            tl = {k: [dict(v) for v in vs] for k, vs in timeline.items()}
            if scale != 1.0:
                scales = tl.get("scale") or [{"time": 0, "x": 1, "y": 1},
                                             {"time": duration, "x": 1, "y": 1}]
                tl["scale"] = [dict(v, x=v["x"] * scale, y=v["y"] * scale) for v in scales]
            slot = [{"time": 0, "name": pic}]
            if pic is None:
                slot = [{"time": 0, "name": None}, {"time": duration, "name": None}]
            anims[prefix + stem] = {"bones": {"body": tl}, "slots": {"bubble": {"attachment": slot}}}

    def draw(ctx, w, h):
        zoo_animal(ctx, w / 2 + 4, h - 4, s, name, breed)
    parts = [("body", bw, bh, draw)] + [(k, 34, 36, pets.bubble(k)) for k in ("zzz", "food", "heart")]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=256)


# -- the animal house ------------------------------------------------------------

HOUSE_W = HOUSE_H = 6
HOUSE_PIC_W = (HOUSE_W + HOUSE_H) * 32
HOUSE_Z = 150
HOUSE_PIC_H = (HOUSE_W + HOUSE_H) * 16 + HOUSE_Z


def rail(ctx, a, b, tones=P.WOOD, z=18, posts=4):
    for i in range(posts + 1):
        p = (a[0] + (b[0] - a[0]) * i / posts, a[1] + (b[1] - a[1]) * i / posts)
        ctx.rectangle(p[0] - 2, p[1] - z - 4, 4, z + 4); fill_stroke(ctx, tones[0], tones[2], 1.0)
    for dz in (z * 0.45, z):
        ctx.new_path(); ctx.move_to(a[0], a[1] - dz); ctx.line_to(b[0], b[1] - dz)
        colour(ctx, tones[2]); ctx.set_line_width(3); ctx.stroke()
        ctx.new_path(); ctx.move_to(a[0], a[1] - dz - 1); ctx.line_to(b[0], b[1] - dz - 1)
        colour(ctx, tones[1]); ctx.set_line_width(1.2); ctx.stroke()


def house_look(level):
    """The animal house at picture level 1 to 3: a barn in a fenced yard that
    grows a trough, a second hut and flowers."""
    def draw(ctx, w, h):
        top = (HOUSE_H * 32.0, h - (HOUSE_W + HOUSE_H) * 16.0)
        t, r, b, l = foot(HOUSE_W, HOUSE_H, top)
        poly(ctx, [t, r, b, l]); fill_stroke(ctx, lighter(P.GRASS[0], 0.08), P.GRASS[2], 1.2)
        # The yard's back fence, the barn, then the front fence.
        rail(ctx, l, t, posts=6)
        rail(ctx, t, r, posts=6)
        barn_top = foot(3, 3, (t[0], t[1] + 16))[0]
        face = iso_box(ctx, 3, 3, 58, barn_top, P.ROOF if level < 3 else ("#C0504D", "#D9736F", "#8E2F2C"))
        gable_roof(ctx, face, 44, P.WOOD if level == 1 else (P.STONE if level == 2 else P.GOLD))
        fb = foot(3, 3, barn_top)
        door_l, door_r = fb[3], fb[2]
        d0 = (door_l[0] + (door_r[0] - door_l[0]) * 0.3, door_l[1] + (door_r[1] - door_l[1]) * 0.3)
        d1 = (door_l[0] + (door_r[0] - door_l[0]) * 0.7, door_l[1] + (door_r[1] - door_l[1]) * 0.7)
        poly(ctx, [d0, d1, up(d1, 36), up(d0, 36)]); fill_stroke(ctx, P.WOOD[2], darker(P.WOOD[2], 0.3), 1.2)
        ctx.new_path(); ctx.move_to(*up(d0, 36)); ctx.line_to(*d1); ctx.move_to(*d0); ctx.line_to(*up(d1, 36))
        colour(ctx, P.WOOD[1]); ctx.set_line_width(2); ctx.stroke()
        if level >= 2:
            tx, ty = r[0] - 150, r[1] - 10
            iso_box(ctx, 2, 1, 10, (tx, ty), P.WOOD)
            ellipse(ctx, tx + 2, ty + 16, 14, 4); colour(ctx, P.WHEAT[0]); ctx.fill()
        if level >= 3:
            hut = (l[0] + 90, l[1] - 20)
            hf = iso_box(ctx, 2, 2, 34, hut, P.CREAMY)
            gable_roof(ctx, hf, 26, GREENROOF)
            for i in range(6):
                fx, fy = b[0] - 80 + i * 26, b[1] - 52 - (i % 2) * 8 + abs(i - 2.5) * 4
                circle(ctx, fx, fy, 4); colour(ctx, (P.BERRY, P.YELLOW, P.PLUM)[i % 3][0]); ctx.fill()
        rail(ctx, l, b, posts=8)
        rail(ctx, b, r, posts=8)
        if level >= 2:
            ctx.rectangle(b[0] - 14, b[1] - 56, 28, 16); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.2)
            for i in range(level):
                star(ctx, b[0] - 8 + i * 8, b[1] - 48, 3.5, 1.6); colour(ctx, P.GOLD[0]); ctx.fill()
    return draw


GREENROOF = ("#689F38", "#9CCC65", "#33691E")


def house_skeleton():
    bones = [{"name": "root"}, {"name": "house", "parent": "root"}]
    slots = [{"name": "house", "bone": "house", "attachment": "house_1"}]
    skin = {"house": {"house_%d" % n: {"width": HOUSE_PIC_W, "height": HOUSE_PIC_H,
                                       "y": HOUSE_PIC_H / 2.0} for n in (1, 2, 3)}}
    anims = {}
    for n in (1, 2, 3):
        show = {"house": {"attachment": [{"time": 0, "name": "house_%d" % n}]}}
        anims["Empty_%d" % n] = {
            "slots": show,
            "bones": {"house": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.5, "x": 1, "y": 1.01},
                                          {"time": 3.0, "x": 1, "y": 1}]}}}
        anims["Empty_Click_%d" % n] = {
            "slots": show,
            "bones": {"house": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.12, "x": 1.04, "y": 0.94},
                                          {"time": 0.3, "x": 0.98, "y": 1.05},
                                          {"time": 0.5, "x": 1, "y": 1}]}}}
    parts = [("house_%d" % n, HOUSE_PIC_W, HOUSE_PIC_H, house_look(n)) for n in (1, 2, 3)]
    return skeleton_files("FreeRangeAnimal", parts, bones, slots, skin, anims, width=1024)


# -- effects ----------------------------------------------------------------------

def heart(ctx, cx, cy, r, tones=P.RED):
    circle(ctx, cx - r * 0.5, cy - r * 0.2, r * 0.55)
    circle(ctx, cx + r * 0.5, cy - r * 0.2, r * 0.55)
    colour(ctx, tones[0]); ctx.fill()
    poly(ctx, [(cx - r, cy), (cx + r, cy), (cx, cy + r * 1.1)])
    colour(ctx, tones[0]); ctx.fill()
    circle(ctx, cx - r * 0.55, cy - r * 0.35, r * 0.18); colour(ctx, "#FFFFFF", 0.7); ctx.fill()


def mating_skeleton():
    bones = [{"name": "root"}] + [{"name": "h%d" % i, "parent": "root", "x": (i - 1) * 26}
                                  for i in range(3)] + [{"name": "hand", "parent": "root"}]
    slots = [{"name": "h%d" % i, "bone": "h%d" % i, "attachment": "heart"} for i in range(3)]
    slots.append({"name": "hand", "bone": "hand"})
    skin = {"h%d" % i: {"heart": {"width": 30, "height": 30, "y": 15}} for i in range(3)}
    skin["hand"] = {"sparkle": {"width": 40, "height": 40, "y": 40}}
    rise = {}
    for i in range(3):
        d = 0.3 * i
        rise["h%d" % i] = {
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": d, "x": 0, "y": 0},
                          {"time": d + 1.6, "x": (i - 1) * 8, "y": 90}, {"time": 3.0, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": d + 0.4, "x": 1, "y": 1},
                      {"time": d + 1.6, "x": 0.6, "y": 0.6}, {"time": 3.0, "x": 0.2, "y": 0.2}]}
    hidden = {"h%d" % i: {"attachment": [{"time": 0, "name": None}]} for i in range(3)}
    anims = {
        "Mate_Doing": {"bones": rise, "slots": {"hand": {"attachment": [{"time": 0, "name": None},
                                                                          {"time": 3.0, "name": None}]}}},
        "Caress": {"slots": dict(hidden, hand={"attachment": [{"time": 0, "name": "sparkle"}]}),
                   "bones": {"hand": {"translate": [{"time": 0, "x": -6, "y": 0}, {"time": 0.35, "x": 6, "y": 6},
                                                    {"time": 0.7, "x": -6, "y": 0}],
                                      "scale": [{"time": 0, "x": 0.8, "y": 0.8}, {"time": 0.35, "x": 1.1, "y": 1.1},
                                                {"time": 0.7, "x": 0.8, "y": 0.8}]}}},
    }

    def sparkle(ctx, w, h):
        heart(ctx, w / 2, h / 2 - 4, 10, P.PINK)
        for a in range(4):
            x = w / 2 + math.cos(a * math.pi / 2 + 0.4) * 15
            y = h / 2 + math.sin(a * math.pi / 2 + 0.4) * 15
            star(ctx, x, y, 4, 1.6); colour(ctx, P.GOLD[0]); ctx.fill()
    parts = [("heart", 30, 30, lambda c, w, h: heart(c, w / 2, h / 2 - 2, 11)),
             ("sparkle", 40, 40, sparkle)]
    return skeleton_files("Mating", parts, bones, slots, skin, anims, width=128)


# -- the animal zone ----------------------------------------------------------------

# A rail piece covers three cells along the grid: from the top left of its
# picture it runs down to the right (the pieces of the side rails are the
# same picture mirrored, so they run down to the left). The line the rail
# stands on, in the picture's own pixels, from its first post to its last.
RAIL_W, RAIL_H = 112, 104
RAIL_FROM, RAIL_TO = (8, 44), (104, 92)


def railing_piece(middle):
    """A railing piece three cells long: the end piece has a thick post at
    both ends, the middle one continues a row."""
    def draw(ctx, w, h):
        a, b = RAIL_FROM, RAIL_TO
        shadow_ellipse(ctx, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 3, 52, 8, 0.12)
        rail(ctx, a, b, P.WOOD, z=30, posts=3)
        if not middle:
            for p in (a, b):
                ctx.rectangle(p[0] - 4, p[1] - 40, 8, 40); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.2)
                circle(ctx, p[0], p[1] - 41, 4.5); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.0)
    return draw


# The gate: three cells along the north fence, one deep.
GATE_CELLS = (3, 1)
GATE_W = (GATE_CELLS[0] + GATE_CELLS[1]) * 32
GATE_H = 136


def door_look(open_):
    """The gate on its 3 x 1 footprint: two posts on the fence line under a
    lintel; closed, a barred panel fills the line between them; open, the
    two wings stand swung in towards the zone."""
    def draw(ctx, w, h):
        top = (GATE_CELLS[1] * 32.0, h - (GATE_CELLS[0] + GATE_CELLS[1]) * 16.0)
        t, r, b, l = foot(GATE_CELLS[0], GATE_CELLS[1], top)
        a = ((l[0] + t[0]) / 2, (l[1] + t[1]) / 2)      # the fence line's ends
        z = ((b[0] + r[0]) / 2, (b[1] + r[1]) / 2)
        shadow_ellipse(ctx, (a[0] + z[0]) / 2, (a[1] + z[1]) / 2 + 4, 56, 10, 0.12)
        ux, uy = (z[0] - a[0]) / 3.0, (z[1] - a[1]) / 3.0   # one cell along the line
        p0 = (a[0] + ux * 0.25, a[1] + uy * 0.25)
        p1 = (z[0] - ux * 0.25, z[1] - uy * 0.25)
        if open_:
            # Each wing hinged on its post, swung a cell in (+y: down left).
            for hinge in (p0, p1):
                tip = (hinge[0] - 22, hinge[1] + 11)
                poly(ctx, [hinge, tip, up(tip, 44), up(hinge, 44)])
                fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
                ctx.new_path(); ctx.move_to(*tip); ctx.line_to(*up(hinge, 44))
                colour(ctx, P.WOOD[2]); ctx.set_line_width(2); ctx.stroke()
        else:
            poly(ctx, [p0, p1, up(p1, 44), up(p0, 44)]); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
            for k in range(1, 6):
                x, y = p0[0] + (p1[0] - p0[0]) * k / 6.0, p0[1] + (p1[1] - p0[1]) * k / 6.0
                ctx.new_path(); ctx.move_to(x, y); ctx.line_to(x, y - 44)
                colour(ctx, P.WOOD[2]); ctx.set_line_width(1.5); ctx.stroke()
            ctx.new_path(); ctx.move_to(*p0); ctx.line_to(*up(p1, 44))
            colour(ctx, P.WOOD[2]); ctx.set_line_width(3); ctx.stroke()
        for p in (p0, p1):
            ctx.rectangle(p[0] - 5, p[1] - 70, 10, 70); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.2)
        ctx.new_path(); ctx.move_to(p0[0] - 8, p0[1] - 70); ctx.line_to(p1[0] + 8, p1[1] - 70)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(7); ctx.stroke()
        ctx.new_path(); ctx.move_to(p0[0] - 8, p0[1] - 72); ctx.line_to(p1[0] + 8, p1[1] - 72)
        colour(ctx, P.WOOD[1]); ctx.set_line_width(2); ctx.stroke()
    return draw


# An achievement board on its 3 x 3 footprint: plain, silver from four
# collected pictures, gold from eight; every look is the same size, since the
# game swaps them on one sprite.
BOARD_CELLS = 3
BOARD_W, BOARD_H = BOARD_CELLS * 64, 176


def board_look(tier, breed):
    tones = P.STONE if tier == 1 else P.GOLD

    def draw(ctx, w, h):
        cx, base = w / 2, h - BOARD_CELLS * 16     # the footprint's middle
        shadow_ellipse(ctx, cx, base, 52, 12, 0.15)
        for dx in (-30, 30):
            ctx.rectangle(cx + dx - 4, base - 78, 8, 80); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
        rounded_rect(ctx, cx - 50, base - 120, 100, 62, 9); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
        rounded_rect(ctx, cx - 43, base - 113, 86, 48, 6); colour(ctx, lighter(P.WOOD[1], 0.35)); ctx.fill()
        ctx.save()
        ctx.translate(cx - (10 if tier else 0), base - 66)
        animal(ctx, 0, 0, 36, breed)
        ctx.restore()
        if tier:
            circle(ctx, cx + 30, base - 100, 13); fill_stroke(ctx, tones[0], tones[2], 1.5)
            star(ctx, cx + 30, base - 100, 8, 3.5); colour(ctx, tones[1]); ctx.fill()
            for side in (-1, 1):
                poly(ctx, [(cx + 30 + side * 3, base - 90), (cx + 30 + side * 10, base - 72),
                           (cx + 30 + side * 3, base - 77)])
                colour(ctx, P.RED[0] if tier == 2 else P.BLUE[0]); ctx.fill()
    return draw


def statue(ctx, w, h, breed, gold):
    """A statue of the animal on a plinth: grey stone or gold."""
    tones = P.GOLD if gold else P.STONE
    cx, base = w / 2, h - 8
    shadow_ellipse(ctx, cx, base, w * 0.32, 5, 0.2)
    pw, ph = w * 0.56, h * 0.22
    rounded_rect(ctx, cx - pw / 2, base - ph, pw, ph, 3); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.5)
    ctx.rectangle(cx - pw / 2 - 3, base - ph - 4, pw + 6, 5); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.2)
    ctx.save()
    s = min(w, h) * 0.58
    # The animal drawn as a silhouette, then tinted as the material.
    ctx.push_group()
    animal(ctx, cx + s * 0.05, base - ph - 4, s, breed)
    pattern = ctx.pop_group()
    colour(ctx, tones[0])
    ctx.mask(pattern)
    ctx.push_group()
    animal(ctx, cx + s * 0.05, base - ph - 4, s, breed)
    pattern = ctx.pop_group()
    ctx.set_source(pattern)
    ctx.paint_with_alpha(0.28)
    ctx.restore()
    # A glint on the shoulder.
    ellipse(ctx, cx - s * 0.12, base - ph - s * 0.55, s * 0.08, s * 0.05)
    colour(ctx, lighter(tones[1], 0.4), 0.8); ctx.fill()


def decoration_skeleton(name, part_w, part_h, look, extra, below=0):
    """A decoration skeleton: the row name's own animation and `extra` ones.
    Its picture's bottom edge lies `below` points under the skeleton's
    origin."""
    bones = [{"name": "root"}, {"name": "body", "parent": "root"}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"body": {"body": {"width": part_w, "height": part_h, "y": part_h / 2.0 - below}}}
    anims = {name: {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1},
                                                 {"time": 1.2, "x": 1, "y": 1.02},
                                                 {"time": 2.4, "x": 1, "y": 1}]}}}}
    for suffix, bones_tl in extra.items():
        anims[name + suffix] = {"bones": {"body": bones_tl}}
    return skeleton_files(name, [("body", part_w, part_h, look)], bones, slots, skin, anims,
                          width=256)


# The bell stands on a 2 x 2 footprint; the game puts its skeleton's origin
# on the footprint's bottom corner, the picture's bottom edge.
BELL_CELLS = 2
BELL_W, BELL_H = BELL_CELLS * 64, 160


def bell_look(ctx, w, h):
    cx, base = w / 2, h - BELL_CELLS * 16     # the footprint's middle
    shadow_ellipse(ctx, cx, base, 40, 10, 0.15)
    for dx in (-26, 26):
        ctx.rectangle(cx + dx - 4, base - 112, 8, 116); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
    poly(ctx, [(cx - 40, base - 108), (cx, base - 134), (cx + 40, base - 108)])
    fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
    poly(ctx, [(cx - 16, base - 60), (cx - 12, base - 92), (cx, base - 100), (cx + 12, base - 92),
               (cx + 16, base - 60)])
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.5)
    circle(ctx, cx, base - 57, 4); fill_stroke(ctx, P.GOLD[2], darker(P.GOLD[2], 0.3), 1)


# The mate house on its 3 x 3 footprint. The game puts the skeleton's origin
# 64 points above the footprint's bottom corner, so the picture reaches that
# far below it.
MATE_CELLS = 3
MATE_W, MATE_H = MATE_CELLS * 64, 176
MATE_BELOW = 64


def mate_house_look(ctx, w, h):
    top = (MATE_CELLS * 32.0, h - MATE_CELLS * 32.0)
    t, r, b, l = foot(MATE_CELLS, MATE_CELLS, top)
    poly(ctx, [t, r, b, l]); fill_stroke(ctx, lighter(P.GRASS[0], 0.08), P.GRASS[2], 1.2)
    face = iso_box(ctx, 2, 2, 50, (t[0], t[1] + 16), P.PINK)
    gable_roof(ctx, face, 36, P.BERRY)
    heart(ctx, face[2][0], face[2][1] + 22, 9)


def mating_tip(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 12, 10)
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
    poly(ctx, [(w / 2 - 6, h - 11), (w / 2 + 6, h - 11), (w / 2, h - 2)])
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
    ctx.rectangle(w / 2 - 5, h - 14, 10, 4); colour(ctx, P.UI_CREAM); ctx.fill()
    heart(ctx, w / 2, (h - 10) / 2 - 2, 11)


def eat_bowl(ctx, w, h):
    ellipse(ctx, w / 2, h - 12, w / 2 - 3, 9); fill_stroke(ctx, P.BLUE[0], P.BLUE[2], 1.5)
    ellipse(ctx, w / 2, h - 17, w / 2 - 6, 6); fill_stroke(ctx, P.WHEAT[0], P.WHEAT[2], 1.2)
    for dx in (-8, 0, 8):
        circle(ctx, w / 2 + dx, h - 19, 2.5); colour(ctx, P.ORANGE[0]); ctx.fill()


def rainbow(ctx, w, h):
    cx, cy = w / 2, h / 2
    for i in range(16):
        a0 = i * math.pi / 8
        poly(ctx, [(cx, cy), (cx + math.cos(a0) * w / 2, cy + math.sin(a0) * h / 2),
                   (cx + math.cos(a0 + math.pi / 16) * w / 2, cy + math.sin(a0 + math.pi / 16) * h / 2)])
        colour(ctx, (P.RED, P.ORANGE, P.YELLOW, P.LEAF, P.BLUE, P.PURPLE)[i % 6][1], 0.55); ctx.fill()


def gift_lid(ctx, w, h):
    rounded_rect(ctx, 6, h * 0.35, w - 12, h * 0.6, 8); fill_stroke(ctx, P.BERRY[0], P.BERRY[2], 2)
    rounded_rect(ctx, 2, h * 0.25, w - 4, h * 0.18, 6); fill_stroke(ctx, P.BERRY[1], P.BERRY[2], 2)
    ctx.rectangle(w / 2 - 7, h * 0.25, 14, h * 0.7); colour(ctx, P.GOLD[0]); ctx.fill()
    for side in (-1, 1):
        ellipse(ctx, w / 2 + side * 12, h * 0.2, 12, 7, side * 0.4); fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.5)


def move_ring(ctx, w, h):
    """The ground mark under a zoo animal the player is moving."""
    ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3); fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 3)
    ellipse(ctx, w / 2, h / 2, w / 2 - 12, h / 2 - 8); colour(ctx, "#FFFFFF", 0.35); ctx.fill()


# -- the pool ------------------------------------

POOL_TILES = 18
POOL_W, POOL_H = POOL_TILES * 64, POOL_TILES * 32


def pool_water(ctx, w, h):
    """The pool: an 18 x 18 tile basin, its front corner at the bottom centre
    of the picture, with a stone rim and a little beach at the back."""
    t, r, b, l = foot(POOL_TILES, POOL_TILES, (w / 2.0, 0.0))
    poly(ctx, [t, r, b, l]); fill_stroke(ctx, P.STONE[1], P.STONE[2], 2)
    inner = [(t[0], t[1] + 14), (r[0] - 28, r[1]), (b[0], b[1] - 14), (l[0] + 28, l[1])]
    poly(ctx, inner); fill_stroke(ctx, P.WATER[0], P.WATER[2], 2)
    ring = [(t[0], t[1] + 40), (r[0] - 80, r[1]), (b[0], b[1] - 40), (l[0] + 80, l[1])]
    poly(ctx, ring); colour(ctx, P.WATER[1], 0.45); ctx.fill()
    for i in range(14):
        u, v = 0.12 + (i * 0.37) % 0.76, 0.12 + (i * 0.59) % 0.76
        x = t[0] + u * (r[0] - t[0]) + v * (l[0] - t[0])
        y = t[1] + u * (r[1] - t[1]) + v * (l[1] - t[1])
        ellipse(ctx, x, y, 16, 4); colour(ctx, "#FFFFFF", 0.35); ctx.fill()


def pool_piece(kind):
    def draw(ctx, w, h):
        cx, cy = w / 2, h - 10
        if kind == 1:       # reeds
            for dx, hh in ((-10, 40), (-2, 52), (8, 44), (14, 34)):
                ctx.new_path(); ctx.move_to(cx + dx, cy); ctx.curve_to(cx + dx, cy - hh / 2, cx + dx + 4,
                                                                   cy - hh * 0.8, cx + dx + 2, cy - hh)
                colour(ctx, P.LEAF[2]); ctx.set_line_width(3); ctx.stroke()
                ellipse(ctx, cx + dx + 2, cy - hh + 6, 3, 7); colour(ctx, P.WOOD[2]); ctx.fill()
        elif kind == 2:     # rocks
            for dx, rr in ((-12, 12), (8, 15), (20, 9)):
                ellipse(ctx, cx + dx, cy - rr * 0.6, rr, rr * 0.7); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.5)
        elif kind == 3:     # lily pads
            for dx, dy in ((-14, -4), (10, -10), (2, 4)):
                ellipse(ctx, cx + dx, cy + dy - 6, 12, 6); fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 1.2)
            circle(ctx, cx + 10, cy - 14, 4); colour(ctx, P.PINK[2]); ctx.fill()
        else:               # a ring buoy
            ellipse(ctx, cx, cy - 12, 22, 11); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
            ellipse(ctx, cx, cy - 12, 11, 5); colour(ctx, P.WATER[0]); ctx.fill()
            for a in (0.6, 2.2, 3.8, 5.3):
                ellipse(ctx, cx + math.cos(a) * 16, cy - 12 + math.sin(a) * 8, 4, 3); colour(ctx, "#FFFFFF"); ctx.fill()
    return draw


def leave_button(ctx, w, h):
    """The round red button over an animal waiting at the mate house: a
    white cross takes it out."""
    r = min(w, h) / 2 - 2
    circle(ctx, w / 2, h / 2, r); fill_stroke(ctx, P.RED[0], P.RED[2], 2)
    circle(ctx, w / 2 - r * 0.2, h / 2 - r * 0.25, r * 0.45); colour(ctx, "#FFFFFF", 0.25); ctx.fill()
    d = r * 0.45
    ctx.set_line_width(5)
    ctx.set_line_cap(1)
    ctx.move_to(w / 2 - d, h / 2 - d); ctx.line_to(w / 2 + d, h / 2 + d)
    ctx.move_to(w / 2 + d, h / 2 - d); ctx.line_to(w / 2 - d, h / 2 + d)
    colour(ctx, "#FFFFFF"); ctx.stroke()


def tip_bubble(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 12, 12)
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
    poly(ctx, [(w / 2 - 7, h - 11), (w / 2 + 7, h - 11), (w / 2, h - 2)])
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2)
    ctx.rectangle(w / 2 - 6, h - 14, 12, 4); colour(ctx, P.UI_CREAM); ctx.fill()


def pool_icon(ctx, w, h):
    poly(ctx, [(w / 2, 4), (w - 10, h * 0.6), (w / 2, h - 4), (10, h * 0.6)])
    ctx.new_path(); ctx.move_to(w / 2, 4)
    ctx.curve_to(w - 4, h * 0.5, w - 8, h - 4, w / 2, h - 4)
    ctx.curve_to(8, h - 4, 4, h * 0.5, w / 2, 4)
    fill_stroke(ctx, P.WATER[0], P.WATER[2], 2)
    ellipse(ctx, w * 0.4, h * 0.6, 5, 8, -0.3); colour(ctx, "#FFFFFF", 0.7); ctx.fill()


def boat_cap(ctx, w, h):
    poly(ctx, [(6, h * 0.55), (w - 6, h * 0.55), (w - 14, h - 8), (14, h - 8)])
    fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 2)
    ctx.rectangle(w / 2 - 2, 8, 4, h * 0.5); colour(ctx, P.WOOD[2]); ctx.fill()
    poly(ctx, [(w / 2 + 2, 10), (w - 12, h * 0.45), (w / 2 + 2, h * 0.48)])
    fill_stroke(ctx, "#FFFFFF", P.STONE[2], 1.5)


BOARDS = {"200027": "pig", "200028": "rabbit", "200029": "alpaca", "200030": "horse"}
DOOR = "200031"
POOL = "200033"
# The animal book's statues by item id: (kind, gold), two per book tab.
STATUES = {"230072": ("pig", False), "230073": ("pig", True),
           "230089": ("rabbit", False), "230090": ("rabbit", True),
           "230074": ("alpaca", False), "230075": ("alpaca", True),
           "230091": ("horse", False), "230092": ("horse", True)}


def build(db):
    out, seen = [], set()
    for row in zoo_rows(db):
        if row["name"] in seen:
            continue
        seen.add(row["name"])
        out += animal_skeleton(row["name"], row.get("breed", ""))
    out += house_skeleton()
    out += mating_skeleton()
    out += [kit.Image("BrownRailings_1_SW.png", RAIL_W, RAIL_H, railing_piece(False), SHEET),
            kit.Image("BrownRailings_1_1_SW.png", RAIL_W, RAIL_H, railing_piece(True), SHEET),
            kit.Image("AnimalDoor_1_SW.png", GATE_W, GATE_H, door_look(True), SHEET),
            kit.Image("AnimalDoor_1_SW_close.png", GATE_W, GATE_H, door_look(False), SHEET),
            kit.Image("newanimalMatingTip.png", 48, 52, mating_tip, SHEET),
            kit.Image("aniEatBow.png", 56, 32, eat_bowl, SHEET),
            kit.Image("Rainbow.png", 160, 160, rainbow, SHEET),
            kit.Image("gai.png", 96, 96, gift_lid, SHEET),
            kit.Image("aniMoveBg.png", 112, 56, move_ring, SHEET)]
    buildings = {r["id"]: r for r in db.rows("Building")}
    door = buildings.get(DOOR)
    if door is not None:
        # The gate's own picture before the game sets its state: closed.
        out.append(kit.Image(door["name"] + "_1_SW.png", GATE_W, GATE_H, door_look(False),
                             SHEET))
    for board, breed in sorted(BOARDS.items()):
        row = buildings.get(board)
        if row is None:
            continue
        out.append(kit.Image("%s_1_SW.png" % row["name"], BOARD_W, BOARD_H, board_look(0, breed),
                             SHEET))
        for tier in (1, 2):
            out.append(kit.Image("%s_%d_1_SW.png" % (row["name"], tier), BOARD_W, BOARD_H,
                                 board_look(tier, breed), SHEET))
    bell = buildings.get("200032")
    if bell is not None:
        ring = {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 8},
                           {"time": 0.45, "angle": -8}, {"time": 0.75, "angle": 5},
                           {"time": 1.0, "angle": 0}]}
        out += decoration_skeleton(bell["name"], BELL_W, BELL_H, bell_look, {"_Click": ring})
    mate = buildings.get("200034")
    if mate is not None:
        out += decoration_skeleton(mate["name"], MATE_W, MATE_H, mate_house_look, {},
                                   below=MATE_BELOW)
    pool = buildings.get(POOL)
    if pool is not None:
        out.append(kit.Image(pool["name"] + "_1_SW.png", POOL_W, POOL_H, pool_water))
        for n in (1, 2, 3, 4):
            out.append(kit.Image("%s%d.png" % (pool["name"], n), 64, 64, pool_piece(n), SHEET))
    out += [kit.Image("frienddelete.png", 40, 40, leave_button, SHEET)]
    out += [kit.Image("newanimalMatingTip1.png", 56, 60, tip_bubble, SHEET),
            kit.Image("poolIcon.png", 40, 44, pool_icon, SHEET),
            kit.Image("boatCap.png", 48, 44, boat_cap, SHEET)]
    return out
