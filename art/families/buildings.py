"""Buildings, workshops, pastures, fruit trees, decorations, obstacles and
chests: "<row name>_1_SW.png" for every building, obstacle and chest row of
the configuration (sheet "buildings"), plus the construction looks, the
barn levels, pasture house parts, expansion walls and the loose arch
pictures.

Every picture stands on its footprint: the w x h diamond ((w + h) x 32
wide, (w + h) x 16 high) touches the picture's left, right and bottom edges;
the building rises above it. A designer changes a building by editing its
row in LOOKS (body, roof, height, accent)."""
import math

import kit
import palette as P
from palette import darker, lighter, mix
from paint import (ball, centre, circle, colour, ellipse, face_quad, fill_stroke, foot, gable_roof, iso_box,
                   leaf, lift, mid, poly, pyramid_roof, rounded_rect, shadow_ellipse, star, text, up)
from _nature import flower, iso_blob, oak, pine, stone, tuft, water

FAMILY = "buildings"
USES_DATABASE = True
SHEET = "buildings"

BRICK = ("#D7A86E", "#E8C9A0", "#A87B45")
CREAM = ("#F3E5C8", "#FFF8E7", "#CBB894")
BARN = ("#C0504D", "#D9736F", "#8E2F2C")
SLATE = ("#607D8B", "#90A4AE", "#37474F")
GREENROOF = ("#689F38", "#9CCC65", "#33691E")
BLUEROOF = ("#5C8DC9", "#8DB3E2", "#2F5E99")

# name: (body tones, roof tones, roof kind, wall height, accent)
LOOKS = {
    "farmhouse": (CREAM, P.ROOF, "gable", 52, "chimney"),
    "mailbox": (P.CASH, P.ROOF, "none", 0, "mailbox"),
    "order board": (P.WOOD, P.ROOF, "none", 0, "board"),
    "train station": (BRICK, SLATE, "gable", 44, "clock"),
    "truck depot": (P.STONE, BLUEROOF, "flat", 34, "garage"),
    "lottery stall": (P.WOOD, P.ROOF, "none", 0, "lottery"),
    "newspaper stand": (P.WOOD, GREENROOF, "pyramid", 30, "paper"),
    "town hall": (CREAM, BLUEROOF, "pyramid", 50, "flag"),
    "lighthouse": (P.WHITE, P.ROOF, "none", 0, "lighthouse"),
    "windmill": (P.STONE, P.WOOD, "pyramid", 60, "blades"),
    "gift box": (P.BERRY, P.COIN, "none", 0, "present"),
    "bus stop": (P.CASH, P.ROOF, "none", 0, "shelter"),
    "post office": (BRICK, BLUEROOF, "gable", 40, "envelope"),
    "event board": (P.WOOD, P.COIN, "none", 0, "event board"),
    "fountain": (P.STONE, P.WATER, "none", 0, "fountain"),
    "bridge": (P.WOOD, P.WOOD, "none", 0, "bridge"),
    "gate": (P.WOOD, P.WOOD, "none", 0, "gate"),
    "signpost": (P.WOOD, P.WOOD, "none", 0, "signpost"),
    "tool shed": (P.WOOD, SLATE, "gable", 34, "tools"),
    "scarecrow": (P.WHEAT, P.WOOD, "none", 0, "scarecrow"),
    "bell tower": (CREAM, P.ROOF, "pyramid", 70, "bell"),
    "stage": (P.WOOD, P.ROOF, "none", 0, "stage"),
    "notice board": (P.WOOD, P.WOOD, "none", 0, "board"),
    "picnic table": (P.WOOD, P.ROOF, "none", 0, "picnic"),
    "treehouse": (P.WOOD, GREENROOF, "none", 0, "treehouse"),
    "pond dock": (P.WOOD, P.WATER, "none", 0, "dock"),
    "flower cart": (P.WOOD, P.BERRY, "none", 0, "cart"),
    "lamp post": (SLATE, P.GOLD, "none", 0, "lamp"),
    "bench": (P.WOOD, P.WOOD, "none", 0, "bench"),
    "weather vane": (P.STONE, P.ROOF, "none", 0, "vane"),
    "garden arch": (P.WHITE, P.BERRY, "none", 0, "arch"),
    "mate house": (P.PINK, P.BERRY, "gable", 34, "heart"),
    "ferris wheel": (P.CASH, P.ROOF, "none", 0, "ferris"),
    "mine": (P.STONE, P.WOOD, "none", 0, "mine"),
    "Ore": (P.STONE, P.WOOD, "none", 0, "mine"),
    "vet clinic": (P.WHITE, P.ROOF, "gable", 38, "cross"),
    "circus": (P.ROOF, P.WHITE, "none", 0, "tent"),
    "jigsaw board": (P.WOOD, P.LEAF, "none", 0, "board"),
    "animal house": (P.WOOD, GREENROOF, "gable", 44, "zoo"),
    "seed barn": (BARN, SLATE, "gable", 50, "barn"),
    "material barn": (P.WOOD, P.ROOF, "gable", 50, "barn"),
    "bakery": (CREAM, P.ROOF, "gable", 40, "oven"),
    "sugar mill": (P.WHITE, BLUEROOF, "gable", 42, "wheel"),
    "jam kitchen": (P.PINK, P.BERRY, "gable", 38, "jar"),
    "dairy": (P.WHITE, BLUEROOF, "gable", 40, "can"),
    "loom": (P.WOOD, P.PLUM, "gable", 40, "yarn"),
    "popcorn pot": (P.ROOF, P.YELLOW, "none", 0, "popcorn"),
    "feed mill": (P.WOOD, SLATE, "gable", 44, "mill"),
    "pet house": (P.ORANGE, P.ROOF, "gable", 30, "bone"),
    "winnower": (P.WOOD, P.WHEAT, "gable", 36, "fan"),
    "red fence": (P.ROOF, P.ROOF, "none", 0, "red fence"),
    "hay bale": (P.WHEAT, P.WHEAT, "none", 0, "hay bale"),
    "stone path": (P.STONE, P.STONE, "none", 0, "stone path"),
    "flower bed": (P.SOIL, P.BERRY, "none", 0, "flower bed"),
    "garden gnome": (P.CASH, P.ROOF, "none", 0, "garden gnome"),
    "bird bath": (P.STONE, P.WATER, "none", 0, "bird bath"),
    "oak bench": (P.WOOD, P.WOOD, "none", 0, "oak bench"),
    "topiary": (P.LEAF, P.LEAF, "none", 0, "topiary"),
    "rose arch": (P.WHITE, P.BERRY, "none", 0, "rose arch"),
    "heart fountain": (P.STONE, P.WATER, "none", 0, "heart fountain"),
    "big letter box": (P.COIN, P.ROOF, "none", 0, "mailbox"),
    "medium letter box": (P.GO_GREEN, P.ROOF, "none", 0, "mailbox"),
    "little letter box": (P.PINK, P.ROOF, "none", 0, "mailbox"),
    "vip box statue": (P.COIN, P.STONE, "none", 0, "statue"),
    "fireworks": (P.ROOF, P.COIN, "none", 0, "fireworks"),
    "bird house": (P.WOOD, P.ROOF, "none", 0, "birdhouse"),
    "mischief scarecrow": (P.WHEAT, P.WOOD, "none", 0, "scarecrow"),
    "back fence": (P.WOOD, P.WOOD, "none", 0, "back fence"),
}
# Obstacles named after a wild tree kind show the scenery's tree of that name.
TREE_KINDS = ("BigNormalTree", "BigPinTree", "SmallNormalTree", "SmallPinTree")
# Retired decorations keep a plain flower pot.
RETIRED = (P.ROOF, P.LEAF, "none", 0, "pot")
TREE_FRUIT = {"apple tree": P.TOMATO, "pear tree": ("#D4E157", "#F0F4C3", "#9E9D24"),
              "cherry tree": P.BERRY, "orange tree": P.ORANGE}
PASTURE = {"cow pasture": ("#FAFAFA", P.BARN if hasattr(P, "BARN") else BARN),
           "chicken coop": (P.WHEAT[0], P.ROOF), "sheep pen": ("#FFFFFF", SLATE),
           "pig sty": (P.PINK[0], P.WOOD)}


def canvas_size(w, h, z):
    return (w + h) * 32, (w + h) * 16 + z


def top_of(w, h, z):
    return (h * 32.0, float(z))


def door(ctx, a, b, t0, t1, z, tones=P.WOOD):
    poly(ctx, face_quad(a, b, 0, z, t0, t1))
    fill_stroke(ctx, tones[2], darker(tones[2], 0.3), 1.2)


def window(ctx, a, b, t0, t1, z0, z1, lit=False):
    poly(ctx, face_quad(a, b, z0, z1, t0, t1))
    fill_stroke(ctx, "#FFF59D" if lit else P.SKY[0], "#5D4037", 1.2)


def house(ctx, w, h, fw, fh, z, body, roof, kind, accent):
    """A house on an fw x fh footprint filling the canvas."""
    top = top_of(fw, fh, canvas_top_z(fw, fh, z, kind))
    c = foot(fw, fh, top)
    ins = 0.12
    # inset footprint so the house sits on a small plinth of grass
    t, r, b, l = c
    cx, cy = (t[0] + b[0]) / 2, (t[1] + b[1]) / 2
    shrink = lambda p: (cx + (p[0] - cx) * (1 - ins), cy + (p[1] - cy) * (1 - ins))
    poly(ctx, c)
    fill_stroke(ctx, lighter(P.GRASS[0], 0.05), P.GRASS[2], 1.2)
    fp = [shrink(p) for p in c]
    # walls
    T, R, B, L = [up(p, z) for p in fp]
    t2, r2, b2, l2 = fp
    ln = darker(body[2], 0.35)
    poly(ctx, [l2, b2, B, L]); fill_stroke(ctx, body[0], ln)
    poly(ctx, [b2, r2, R, B]); fill_stroke(ctx, body[2], ln)
    # timber corner posts and base band
    for p in (l2, b2, r2):
        ctx.new_path(); ctx.move_to(*p); ctx.line_to(p[0], p[1] - z)
        colour(ctx, ln, 0.6); ctx.set_line_width(1.5); ctx.stroke()
    # door and windows on the front faces
    door(ctx, l2, b2, 0.55, 0.8, min(26, z * 0.6))
    window(ctx, l2, b2, 0.15, 0.38, z * 0.4, z * 0.75, lit=False)
    window(ctx, b2, r2, 0.25, 0.45, z * 0.4, z * 0.75)
    window(ctx, b2, r2, 0.6, 0.8, z * 0.4, z * 0.75)
    face = [T, R, B, L]
    rise = (fw + fh) * 9
    if kind == "gable":
        gable_roof(ctx, expand(face, 4), rise, roof, along_x=fw >= fh)
    elif kind == "pyramid":
        pyramid_roof(ctx, expand(face, 4), rise * 1.2, roof)
    elif kind == "flat":
        poly(ctx, expand(face, 2)); fill_stroke(ctx, roof[1], darker(roof[2], 0.3))
    return face, fp


def canvas_top_z(fw, fh, z, kind):
    return z + (fw + fh) * 9 * (1.2 if kind == "pyramid" else 1) + 24


def expand(face, d):
    c = (sum(p[0] for p in face) / 4, sum(p[1] for p in face) / 4)
    out = []
    for p in face:
        dx, dy = p[0] - c[0], p[1] - c[1]
        n = math.hypot(dx, dy) or 1
        out.append((p[0] + dx / n * d, p[1] + dy / n * d))
    return out


def accent(ctx, name, face, fp, z, body, roof):
    T, R, B, L = face
    apex = up(mid(mid(T, L), mid(R, B)), 0)
    if name == "chimney" or name == "oven":
        p = up(mid(T, R, 0.3), 10)
        ctx.rectangle(p[0] - 5, p[1] - 22, 10, 24); fill_stroke(ctx, "#A1887F" if name == "chimney" else BRICK[0], "#5D4037", 1.2)
        for i, (dx, dy, rr) in enumerate(((2, -30, 5), (7, -38, 6), (13, -46, 7))):
            circle(ctx, p[0] + dx, p[1] + dy, rr); colour(ctx, "#FFFFFF", 0.65 - i * 0.15); ctx.fill()
        if name == "oven":
            ball(ctx, B[0] - 2, B[1] + z * 0.55, 8, P.WHEAT, 1.2)   # a loaf sign
    elif name == "wheel" or name == "mill":
        c = mid(mid(fp[1], fp[2]), up(mid(fp[1], fp[2]), z), 0.5)
        c = (c[0] + 14, c[1] + 4)
        for i in range(8):
            a = i * math.pi / 4
            ctx.new_path(); ctx.move_to(*c); ctx.line_to(c[0] + math.cos(a) * 16 * 0.6, c[1] + math.sin(a) * 16)
            colour(ctx, P.WOOD[2]); ctx.set_line_width(2.5); ctx.stroke()
        ellipse(ctx, c[0], c[1], 10, 17); colour(ctx, P.WOOD[2]); ctx.set_line_width(3); ctx.stroke()
        circle(ctx, c[0], c[1], 3); colour(ctx, P.WOOD[2]); ctx.fill()
    elif name == "can":
        p = (fp[2][0] + 10, fp[2][1] - 2)
        rounded_rect(ctx, p[0] - 7, p[1] - 22, 14, 22, 3); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.4)
        rounded_rect(ctx, p[0] - 4, p[1] - 27, 8, 6, 2); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.4)
        ctx.rectangle(p[0] - 7, p[1] - 15, 14, 4); colour(ctx, P.CASH[0]); ctx.fill()
    elif name == "jar":
        p = (fp[2][0] + 10, fp[2][1] - 2)
        rounded_rect(ctx, p[0] - 7, p[1] - 18, 14, 18, 4); fill_stroke(ctx, P.BERRY[0], P.BERRY[2], 1.4)
        ctx.rectangle(p[0] - 8, p[1] - 22, 16, 5); fill_stroke(ctx, "#FFFFFF", P.BERRY[2], 1.2)
    elif name == "blades":
        c = up(mid(fp[1], fp[2], 0.5), z * 0.8)
        c = (c[0] + 6, c[1])
        for i in range(4):
            a = 0.4 + i * math.pi / 2
            ctx.save(); ctx.translate(*c); ctx.rotate(a)
            poly(ctx, [(4, -3), (50, -9), (50, 9), (4, 3)])
            fill_stroke(ctx, "#FFF8E1", P.WOOD[2], 1.5)
            for k in (18, 30, 42):
                ctx.new_path(); ctx.move_to(k, -6); ctx.line_to(k, 6)
                colour(ctx, P.WOOD[2], 0.6); ctx.set_line_width(1); ctx.stroke()
            ctx.restore()
        circle(ctx, c[0], c[1], 5); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.5)
    elif name == "yarn":
        ball(ctx, fp[2][0] + 10, fp[2][1] - 10, 9, P.PLUM, 1.4)
    elif name == "barn":
        a, b = fp[3], fp[2]
        poly(ctx, face_quad(a, b, 0, z * 0.75, 0.3, 0.75)); fill_stroke(ctx, "#FFFFFF", darker(body[2], 0.3), 1.5)
        q = face_quad(a, b, 2, z * 0.75 - 2, 0.33, 0.72)
        ctx.new_path(); ctx.move_to(*q[0]); ctx.line_to(*q[2]); ctx.move_to(*q[1]); ctx.line_to(*q[3])
        colour(ctx, "#FFFFFF"); ctx.set_line_width(2.5); ctx.stroke()
    elif name in ("clock", "envelope", "cross", "heart", "flag", "tools", "zoo", "fan", "bone", "garage"):
        c = up(mid(fp[3], fp[2], 0.3), z * 0.95)
        if name == "clock":
            circle(ctx, c[0], c[1], 7); fill_stroke(ctx, "#FFFFFF", "#5D4037", 1.5)
            ctx.new_path(); ctx.move_to(*c); ctx.line_to(c[0], c[1] - 5); ctx.move_to(*c); ctx.line_to(c[0] + 4, c[1])
            colour(ctx, "#5D4037"); ctx.set_line_width(1.2); ctx.stroke()
        elif name == "cross":
            ctx.rectangle(c[0] - 2.5, c[1] - 7, 5, 14); ctx.rectangle(c[0] - 7, c[1] - 2.5, 14, 5)
            colour(ctx, P.RED[0]); ctx.fill()
        elif name == "heart":
            ctx.new_path(); ctx.move_to(c[0], c[1] + 6)
            ctx.curve_to(c[0] - 10, c[1] - 2, c[0] - 5, c[1] - 9, c[0], c[1] - 3)
            ctx.curve_to(c[0] + 5, c[1] - 9, c[0] + 10, c[1] - 2, c[0], c[1] + 6)
            fill_stroke(ctx, P.BERRY[0], P.BERRY[2], 1.2)
        elif name == "envelope":
            ctx.rectangle(c[0] - 8, c[1] - 5, 16, 11); fill_stroke(ctx, "#FFFFFF", "#8D6E63", 1.2)
        elif name == "flag":
            p = up(apex, (fp[1][0] - fp[3][0]) * 0.25 + 14)
            ctx.new_path(); ctx.move_to(p[0], p[1] + 20); ctx.line_to(p[0], p[1] - 16)
            colour(ctx, "#5D4037"); ctx.set_line_width(2); ctx.stroke()
            poly(ctx, [(p[0], p[1] - 16), (p[0] + 16, p[1] - 11), (p[0], p[1] - 6)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
        elif name == "garage":
            poly(ctx, face_quad(fp[3], fp[2], 0, z * 0.7, 0.2, 0.8)); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.4)
        else:
            circle(ctx, c[0], c[1], 6); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.4)


def special(name, ctx, W, H, fw, fh, body, roof):
    """Buildings that are not a house: drawn on the footprint diamond."""
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    t, r, b, l = c
    cx, cy = (t[0] + b[0]) / 2, (t[1] + b[1]) / 2
    poly(ctx, c)
    fill_stroke(ctx, lighter(P.GRASS[0], 0.05), P.GRASS[2], 1.2)
    s = (fw + fh) * 8
    shadow_ellipse(ctx, cx + 4, cy + 2, s * 1.6, s * 0.6, 0.15)
    if name in ("fountain", "well", "bird bath", "heart fountain") and (fw > 1 or name == "well"):
        iso_box(ctx, 2, 2, 14, (cx, cy - s * 0.9), P.STONE)
        ellipse(ctx, cx, cy - 14, s * 1.3, s * 0.65); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.5)
        ellipse(ctx, cx, cy - 14, s * 1.05, s * 0.5); fill_stroke(ctx, P.WATER[0], P.WATER[2], 1.2)
        if name in ("fountain", "heart fountain"):
            ctx.rectangle(cx - 3, cy - 44, 6, 30); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.2)
            for dx in (-10, 0, 10):
                ctx.new_path(); ctx.move_to(cx, cy - 44); ctx.curve_to(cx + dx, cy - 56, cx + dx * 1.6, cy - 40, cx + dx * 1.8, cy - 20)
                colour(ctx, P.WATER[1]); ctx.set_line_width(2.5); ctx.stroke()
        else:
            for dx in (-s, s):
                ctx.rectangle(cx + dx - 2, cy - 50, 4, 38); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
            poly(ctx, [(cx - s - 8, cy - 48), (cx + s + 8, cy - 48), (cx, cy - 66)]); fill_stroke(ctx, roof[0], roof[2], 1.5)
    elif name in ("blades", "windmill"):
        pass
    elif name == "lighthouse":
        poly(ctx, [(cx - 14, cy - 4), (cx + 14, cy - 4), (cx + 9, cy - 90), (cx - 9, cy - 90)]); fill_stroke(ctx, "#FAFAFA", "#90A4AE", 1.5)
        for y in (-30, -60):
            poly(ctx, [(cx - 13 + (-y) * 0.05, cy + y), (cx + 13 - (-y) * 0.05, cy + y), (cx + 12 - (-y) * 0.05, cy + y - 12), (cx - 12 + (-y) * 0.05, cy + y - 12)])
            colour(ctx, P.ROOF[0]); ctx.fill()
        ctx.rectangle(cx - 9, cy - 104, 18, 14); fill_stroke(ctx, "#FFF59D", "#5D4037", 1.5)
        poly(ctx, [(cx - 12, cy - 104), (cx + 12, cy - 104), (cx, cy - 118)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
    elif name in ("tent",):
        poly(ctx, [(l[0] + 10, cy), (cx, b[1] - 8), (r[0] - 10, cy), (cx, cy - 90)])
        fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
        for k in range(1, 6):
            ctx.new_path(); ctx.move_to(cx, cy - 90)
            ctx.line_to(l[0] + 10 + (cx - l[0] - 10) * k / 6 * 2 if k <= 3 else cx + (r[0] - 10 - cx) * (k - 3) / 3, cy + (b[1] - 8 - cy) * (k / 3 if k <= 3 else (6 - k) / 3))
            colour(ctx, "#FFFFFF"); ctx.set_line_width(5); ctx.stroke()
        poly(ctx, [(cx - 8, b[1] - 8), (cx + 8, b[1] - 8), (cx, cy - 20)]); colour(ctx, "#4E342E"); ctx.fill()
        ctx.new_path(); ctx.move_to(cx, cy - 90); ctx.line_to(cx, cy - 106); colour(ctx, "#5D4037"); ctx.set_line_width(2); ctx.stroke()
        poly(ctx, [(cx, cy - 106), (cx + 12, cy - 102), (cx, cy - 98)]); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1)
    elif name == "ferris":
        for dx in (-24, 24):
            ctx.new_path(); ctx.move_to(cx + dx, cy); ctx.line_to(cx, cy - 60)
            colour(ctx, SLATE[2]); ctx.set_line_width(4); ctx.stroke()
        circle(ctx, cx, cy - 60, 44); colour(ctx, P.CASH[0]); ctx.set_line_width(4); ctx.stroke()
        for i in range(8):
            a = i * math.pi / 4
            p = (cx + math.cos(a) * 44, cy - 60 + math.sin(a) * 44)
            ctx.new_path(); ctx.move_to(cx, cy - 60); ctx.line_to(*p); colour(ctx, P.CASH[2]); ctx.set_line_width(1.5); ctx.stroke()
            rounded_rect(ctx, p[0] - 6, p[1] - 2, 12, 10, 3)
            fill_stroke(ctx, [P.ROOF, P.COIN, P.GO_GREEN, P.PLUM][i % 4][0], "#5D4037", 1.2)
    elif name == "mine":
        iso_blob(ctx, cx, cy - 20, s * 1.6, s * 1.1, 5); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.5)
        iso_blob(ctx, cx - 10, cy - 34, s * 1.1, s * 0.8, 6); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.5)
        ctx.new_path(); ctx.arc(cx + 6, cy - 4, 16, math.pi, 0); ctx.close_path(); colour(ctx, "#3E2723"); ctx.fill()
        ctx.new_path(); ctx.arc(cx + 6, cy - 4, 18, math.pi, 0); colour(ctx, P.WOOD[0]); ctx.set_line_width(4); ctx.stroke()
    else:
        small(ctx, name, cx, cy, s, body, roof)


def small(ctx, name, cx, cy, s, body, roof):
    """Small objects and decorations standing at (cx, cy)."""
    if name in ("mailbox",):
        ctx.rectangle(cx - 2, cy - 30, 4, 30); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
        rounded_rect(ctx, cx - 12, cy - 46, 24, 18, 8); fill_stroke(ctx, body[0], body[2], 1.5)
        poly(ctx, [(cx + 10, cy - 44), (cx + 10, cy - 56), (cx + 18, cy - 52), (cx + 10, cy - 48)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1)
    elif name in ("board", "event board", "signpost", "vane", "lamp"):
        ctx.rectangle(cx - 3, cy - 50, 6, 50); fill_stroke(ctx, body[0], body[2], 1.2)
        if name in ("board", "event board"):
            ctx.rectangle(cx - 30, cy - 58, 60, 34); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
            for i, c in enumerate(("#FFFFFF", P.WHEAT[1], "#FFFFFF")):
                ctx.rectangle(cx - 24 + i * 17, cy - 52, 13, 16); fill_stroke(ctx, c, "#A1887F", 1)
            if name == "event board":
                # the event's star over the notices
                star(ctx, cx, cy - 66, 14, 6); fill_stroke(ctx, roof[0], roof[2], 1.5)
        elif name == "signpost":
            poly(ctx, [(cx - 20, cy - 48), (cx + 16, cy - 48), (cx + 24, cy - 42), (cx + 16, cy - 36), (cx - 20, cy - 36)])
            fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.5)
        elif name == "lamp":
            rounded_rect(ctx, cx - 8, cy - 66, 16, 18, 4); fill_stroke(ctx, "#FFF59D", SLATE[2], 1.5)
            poly(ctx, [(cx - 11, cy - 66), (cx + 11, cy - 66), (cx, cy - 76)]); fill_stroke(ctx, SLATE[0], SLATE[2], 1.5)
        else:
            poly(ctx, [(cx, cy - 62), (cx + 18, cy - 56), (cx, cy - 52)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
            ctx.new_path(); ctx.move_to(cx - 14, cy - 50); ctx.line_to(cx + 14, cy - 50); colour(ctx, body[2]); ctx.set_line_width(2); ctx.stroke()
    elif name == "scarecrow":
        ctx.rectangle(cx - 2, cy - 56, 4, 56); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
        ctx.rectangle(cx - 22, cy - 42, 44, 4); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
        poly(ctx, [(cx - 12, cy - 44), (cx + 12, cy - 44), (cx + 10, cy - 20), (cx - 10, cy - 20)]); fill_stroke(ctx, P.CASH[0], P.CASH[2], 1.5)
        circle(ctx, cx, cy - 52, 8); fill_stroke(ctx, P.WHEAT[1], P.WHEAT[2], 1.5)
        poly(ctx, [(cx - 14, cy - 56), (cx + 14, cy - 56), (cx, cy - 72)]); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.5)
    elif name in ("bench", "picnic", "oak bench"):
        k = s / 16.0 if name == "oak bench" else 1.0   # a 1 x 1 bench is drawn smaller
        iso_box(ctx, 0.8 * k, 0.3 * k, 10 * k, (cx + 8 * k, cy - 14 * k), P.WOOD)
        iso_box(ctx, 0.8 * k, 0.1 * k, 9 * k, (cx + 11 * k, cy - 22 * k), P.WOOD)
    elif name == "present":
        present(ctx, cx, cy, s, body, roof)
    elif name in ("stall", "lottery", "cart", "flower cart", "shelter", "stage", "dock", "bridge", "gate", "arch", "rose arch",
                  "treehouse", "popcorn", "bell", "fan", "tools", "mill", "paper"):
        if name == "treehouse":
            oak(ctx, cx, cy, 110)
            iso_box(ctx, 1, 1, 22, (cx, cy - 80), P.WOOD)
            return
        if name in ("arch", "rose arch", "gate"):
            for dx in (-s, s):
                ctx.rectangle(cx + dx - 3, cy - 54 + abs(dx) * 0.0, 6, 54); fill_stroke(ctx, body[0], body[2], 1.2)
            ctx.new_path(); ctx.arc(cx, cy - 54, s, math.pi, 0); colour(ctx, body[2]); ctx.set_line_width(6); ctx.stroke()
            ctx.new_path(); ctx.arc(cx, cy - 54, s, math.pi, 0); colour(ctx, body[0]); ctx.set_line_width(3.5); ctx.stroke()
            if name != "gate":
                for i in range(7):
                    a = math.pi + i * math.pi / 6
                    circle(ctx, cx + math.cos(a) * s, cy - 54 + math.sin(a) * s, 4)
                    fill_stroke(ctx, roof[0], roof[2], 1)
            return
        if name == "popcorn":
            ellipse(ctx, cx, cy - 10, s * 1.1, s * 0.55); fill_stroke(ctx, "#455A64", "#263238", 1.5)
            poly(ctx, [(cx - s, cy - 10), (cx + s, cy - 10), (cx + s * 0.9, cy - 40), (cx - s * 0.9, cy - 40)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
            for i in range(9):
                circle(ctx, cx - s * 0.7 + (i % 5) * s * 0.35, cy - 44 - (i // 5) * 7, 5); fill_stroke(ctx, "#FFF8E1", "#E0C68A", 1)
            return
        canopy_stall(ctx, cx, cy, s, roof)
        if name == "lottery":
            prize_wheel(ctx, cx + 2, cy - 34, 13)
        else:
            for i, c in enumerate((P.TOMATO, P.WHEAT, P.GO_GREEN)):
                ball(ctx, cx - 12 + i * 12, cy - 26, 5, c, 1)
    elif name in ("red fence", "back fence"):
        tone = P.ROOF if name == "red fence" else body
        for dx in (-14, 0, 14):
            ctx.rectangle(cx + dx - 2.5, cy - 26 + abs(dx) * 0.2, 5, 24); fill_stroke(ctx, tone[0], tone[2], 1.2)
        for y in (-20, -10):
            ctx.new_path(); ctx.move_to(cx - 18, cy + y + 4); ctx.line_to(cx + 18, cy + y - 4)
            colour(ctx, tone[2]); ctx.set_line_width(4); ctx.stroke()
    elif name == "statue":
        iso_box(ctx, 0.7, 0.7, 12, (cx, cy - 12), P.STONE)
        rounded_rect(ctx, cx - 10, cy - 40, 20, 18, 3); fill_stroke(ctx, body[0], body[2], 1.5)
        ctx.rectangle(cx - 2, cy - 40, 4, 18); colour(ctx, P.ROOF[0]); ctx.fill()
        poly(ctx, [(cx - 10, cy - 42), (cx - 6, cy - 52), (cx - 2, cy - 44), (cx + 2, cy - 54), (cx + 6, cy - 44),
                   (cx + 10, cy - 52), (cx + 10, cy - 42)]); fill_stroke(ctx, body[0], body[2], 1.2)
    elif name == "fireworks":
        iso_box(ctx, 0.7, 0.5, 12, (cx, cy - 12), P.WOOD)
        for i, c in enumerate((P.ROOF, P.CASH, P.GO_GREEN)):
            x = cx - 9 + i * 9
            ctx.rectangle(x - 3, cy - 44 + (i % 2) * 6, 6, 22); fill_stroke(ctx, c[0], c[2], 1.2)
            poly(ctx, [(x - 4, cy - 44 + (i % 2) * 6), (x + 4, cy - 44 + (i % 2) * 6), (x, cy - 52 + (i % 2) * 6)])
            fill_stroke(ctx, P.COIN[0], P.COIN[2], 1)
    elif name == "birdhouse":
        ctx.rectangle(cx - 2, cy - 34, 4, 34); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
        ctx.rectangle(cx - 10, cy - 52, 20, 18); fill_stroke(ctx, body[1], body[2], 1.5)
        circle(ctx, cx, cy - 44, 3.5); colour(ctx, "#4E342E"); ctx.fill()
        poly(ctx, [(cx - 14, cy - 52), (cx + 14, cy - 52), (cx, cy - 64)]); fill_stroke(ctx, roof[0], roof[2], 1.5)
    elif name in ("bird bath", "heart fountain"):
        ctx.rectangle(cx - 4, cy - 20, 8, 20); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.2)
        ellipse(ctx, cx, cy - 22, 16, 7); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.4)
        ellipse(ctx, cx, cy - 22, 12, 4.5); fill_stroke(ctx, P.WATER[0], P.WATER[2], 1)
    elif name == "hay bale":
        iso_box(ctx, 0.8, 0.6, 18, (cx + 3, cy - 22), P.WHEAT)
    elif name == "stone path":
        for dx, dy in ((-8, -6), (8, -4), (0, 4)):
            ellipse(ctx, cx + dx, cy + dy - 6, 8, 4); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.2)
    elif name == "flower bed":
        iso_blob(ctx, cx, cy - 6, s * 1.2, s * 0.6, 4); fill_stroke(ctx, P.SOIL[1], P.SOIL[2], 1.2)
        for i, c in enumerate(("#F06292", "#FFFFFF", "#FFD54F", "#BA68C8", "#F06292")):
            flower(ctx, cx - 16 + i * 8, cy - 8 - (i % 2) * 5, 4, c)
    elif name == "garden gnome":
        ellipse(ctx, cx, cy - 12, 8, 10); fill_stroke(ctx, P.CASH[0], P.CASH[2], 1.2)
        circle(ctx, cx, cy - 24, 5); fill_stroke(ctx, "#FFCC80", "#C69C6D", 1.2)
        poly(ctx, [(cx - 7, cy - 26), (cx + 7, cy - 26), (cx, cy - 44)]); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
        poly(ctx, [(cx - 5, cy - 22), (cx + 5, cy - 22), (cx, cy - 12)]); colour(ctx, "#FFFFFF"); ctx.fill()
    elif name == "topiary":
        ctx.rectangle(cx - 2, cy - 14, 4, 14); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
        ball(ctx, cx, cy - 26, 14, P.LEAF, 1.4)
        ball(ctx, cx, cy - 46, 9, P.LEAF, 1.4)
    elif name == "pot":
        poly(ctx, [(cx - 9, cy - 16), (cx + 9, cy - 16), (cx + 6, cy), (cx - 6, cy)])
        fill_stroke(ctx, "#D0734F", "#8D3E26", 1.2)
        for dx, dy in ((-5, -22), (5, -22), (0, -28)):
            ball(ctx, cx + dx, cy + dy, 6, P.LEAF, 1.0)
        flower(ctx, cx, cy - 30, 3.5, "#F06292")
    else:
        ball(ctx, cx, cy - s * 0.6, s * 0.6, body, 1.5)


def canopy_stall(ctx, cx, cy, s, roof):
    """A counter under a striped canopy on two posts, standing at (cx, cy):
    the market stalls, carts and the lottery stall."""
    iso_box(ctx, 1.4, 1.0, 14, (cx + 4, cy - 32), P.WOOD)
    for dx in (-s * 0.9, s * 0.9):
        ctx.rectangle(cx + dx - 2, cy - 56, 4, 44); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
    poly(ctx, [(cx - s * 1.2, cy - 52), (cx + s * 1.2, cy - 52), (cx + s, cy - 70), (cx - s, cy - 70)])
    fill_stroke(ctx, roof[0], roof[2], 1.5)
    for i in range(4):
        poly(ctx, [(cx - s * 1.2 + i * s * 0.6, cy - 52), (cx - s * 1.2 + (i + 0.5) * s * 0.6, cy - 52),
                   (cx - s + (i + 0.5) * s * 0.5, cy - 70), (cx - s + i * s * 0.5, cy - 70)])
        colour(ctx, "#FFFFFF"); ctx.fill()


def prize_wheel(ctx, cx, cy, r):
    """A prize wheel of coloured cells on a stand, its pointer at the top."""
    ctx.rectangle(cx - 2, cy, 4, r + 6); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
    cells = (P.ROOF, P.COIN, P.CASH, P.GO_GREEN, P.BERRY, P.COIN)
    for i, tones in enumerate(cells):
        a0 = -math.pi / 2 + i * 2 * math.pi / len(cells)
        ctx.new_path(); ctx.move_to(cx, cy); ctx.arc(cx, cy, r, a0, a0 + 2 * math.pi / len(cells))
        ctx.close_path(); colour(ctx, tones[0]); ctx.fill()
    circle(ctx, cx, cy, r); colour(ctx, "#5D4037"); ctx.set_line_width(1.6); ctx.stroke()
    circle(ctx, cx, cy, 2.5); fill_stroke(ctx, "#FFFFFF", "#5D4037", 1)
    poly(ctx, [(cx - 3.5, cy - r - 4), (cx + 3.5, cy - r - 4), (cx, cy - r + 3)])
    fill_stroke(ctx, P.RED[0], P.RED[2], 1)


def present(ctx, cx, cy, s, wrap, ribbon):
    """A wrapped present: a box in its paper, a ribbon round both faces and
    over the lid, a bow on top."""
    top = (cx, cy - s * 1.05)
    T, R, B, L = iso_box(ctx, 1.3, 1.3, 38, top, wrap)
    t, r, b, l = foot(1.3, 1.3, top)
    line = darker(ribbon[2], 0.2)
    # the ribbon down the middle of each front face and across the lid
    for a, e, A, E in ((l, b, L, B), (b, r, B, R)):
        poly(ctx, [mid(a, e, 0.43), mid(a, e, 0.57), mid(A, E, 0.57), mid(A, E, 0.43)])
        fill_stroke(ctx, ribbon[0], line, 1)
    for a, e, f, g in ((L, B, T, R), (T, L, R, B)):
        poly(ctx, [mid(a, e, 0.43), mid(a, e, 0.57), mid(f, g, 0.57), mid(f, g, 0.43)])
        fill_stroke(ctx, ribbon[1], line, 1)
    knot = centre([T, R, B, L])
    for side in (-1, 1):
        ctx.new_path(); ctx.move_to(*knot)
        ctx.curve_to(knot[0] + side * 4, knot[1] - 24, knot[0] + side * 24, knot[1] - 20, knot[0], knot[1])
        fill_stroke(ctx, ribbon[0], line, 1.4)
    circle(ctx, knot[0], knot[1] - 1, 4); fill_stroke(ctx, ribbon[1], line, 1.2)


def pasture(name, ctx, W, H, fw, fh):
    """A fenced paddock with a small house in the back corner."""
    wall, roof = PASTURE.get(name, (CREAM, P.ROOF))
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    poly(ctx, c); fill_stroke(ctx, P.GRASS[1], P.GRASS[2], 1.2)
    iso_blob(ctx, (c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2 + 10, 50, 24, 3)
    colour(ctx, "#C5A97A", 0.5); ctx.fill()
    # the house in the back corner
    hf = foot(1.6, 1.6, (c[0][0], c[0][1] + 4))
    face = iso_box(ctx, 1.6, 1.6, 26, (c[0][0], c[0][1] + 4), (wall if isinstance(wall, tuple) else (wall, lighter(wall), darker(wall))))
    gable_roof(ctx, expand(face, 3), 26, roof if isinstance(roof, tuple) and len(roof) == 3 else P.ROOF)
    poly(ctx, face_quad(hf[3], hf[2], 0, 16, 0.35, 0.65)); fill_stroke(ctx, "#4E342E", "#3E2723", 1)
    fence(ctx, c)


def fence(ctx, c, front_only=False, back_only=False):
    t, r, b, l = c
    edges = [(t, r), (l, t), (l, b), (b, r)]
    if front_only:
        edges = edges[2:]
    if back_only:
        edges = edges[:2]
    for a, e in edges:
        n = int(math.hypot(e[0] - a[0], e[1] - a[1]) / 14)
        for i in range(n + 1):
            p = mid(a, e, i / n)
            ctx.rectangle(p[0] - 1.5, p[1] - 14, 3, 14); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1)
        for zz in (6, 11):
            ctx.new_path(); ctx.move_to(a[0], a[1] - zz); ctx.line_to(e[0], e[1] - zz)
            colour(ctx, P.WOOD[2]); ctx.set_line_width(2.5); ctx.stroke()
            ctx.new_path(); ctx.move_to(a[0], a[1] - zz - 0.5); ctx.line_to(e[0], e[1] - zz - 0.5)
            colour(ctx, P.WOOD[1]); ctx.set_line_width(1.2); ctx.stroke()


def fruit_tree(name, ctx, W, H, fw, fh, stage=3):
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    cx, cy = (c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2
    iso_blob(ctx, cx, cy, 40, 18, 9); fill_stroke(ctx, P.SOIL[1], P.SOIL[2], 1)
    oak(ctx, cx, cy + 6, H - 14 - 6, fruit=TREE_FRUIT.get(name, P.TOMATO) if stage else None)


def obstacle(name, ctx, W, H, fw, fh, kind):
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    cx, cy = (c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2
    if kind == "LockedSpace":
        poly(ctx, c); fill_stroke(ctx, mix(P.GRASS[2], "#5D4037", 0.4), "#3E2723", 1.5)
        for i in range(14):
            x = cx + ((i * 37) % 100 - 50) * fw * 0.5
            y = cy + ((i * 53) % 60 - 30) * fh * 0.25
            tuft(ctx, x, y, 8, (P.GRASS[2], P.GRASS[0], darker(P.GRASS[2], 0.3)))
        return
    if "pine" in name:
        pine(ctx, cx, cy + 4, H - 10)
    elif "oak" in name or "mushroom tree" in name or name == "MushroomTree1":
        oak(ctx, cx, cy + 4, H - 10)
        if "mushroom" in name.lower():
            for dx in (-14, 10):
                ellipse(ctx, cx + dx, cy - 4, 7, 4); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
    elif "mushroom" in name.lower():
        ctx.rectangle(cx - 10, cy - 50, 20, 50); fill_stroke(ctx, "#FFF8E1", "#D7CCC8", 1.5)
        ellipse(ctx, cx, cy - 56, 44, 24); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2)
        for dx, dy in ((-18, -4), (8, -12), (22, 2), (-4, 4)):
            circle(ctx, cx + dx, cy - 56 + dy, 4); colour(ctx, "#FFFFFF"); ctx.fill()
    elif "boulder" in name or "rock" in name:
        stone(ctx, cx, cy + 2, 26 if "boulder" in name else 14)
    elif "weeds" in name:
        for dx in (-10, 0, 10):
            tuft(ctx, cx + dx, cy + 2 + abs(dx) * 0.2, 14, (P.LEAF[0], P.LEAF[1], darker(P.LEAF[2], 0.2)))
    elif "workshop" in name:
        face = iso_box(ctx, fw * 0.8, fh * 0.8, 30, (cx, cy - fh * 13), ("#9E9E9E", "#BDBDBD", "#616161"))
        poly(ctx, [face[0], face[1], mid(face[1], face[2], 0.5), mid(face[0], face[3], 0.6)])
        fill_stroke(ctx, darker(P.WOOD[0], 0.2), P.WOOD[2], 1.5)
        for dx in (-12, 14):
            stone(ctx, cx + dx, cy + 10, 8)
    else:
        stone(ctx, cx, cy, 14)


CHEST_TONES = {"wooden chest": P.WOOD, "silver chest": P.STONE, "golden chest": P.GOLD}


def chest(ctx, W, H, tones):
    """A treasure chest: a banded box and a rounded lid, the lock in front."""
    cx, cy = W / 2, H - 10
    shadow_ellipse(ctx, cx + 2, cy, 22, 6)
    band = P.COIN if tones is not P.GOLD else ("#A1662F", "#C68642", "#7B4A1E")
    x0, x1, top, bot = cx - 20, cx + 20, cy - 26, cy - 2
    ctx.rectangle(x0, top, x1 - x0, bot - top); fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 1.5)
    ctx.rectangle(x1 - 10, top, 10, bot - top); colour(ctx, tones[2], 0.5); ctx.fill()
    ctx.new_path(); ctx.move_to(x0, top); ctx.curve_to(x0, top - 16, x1, top - 16, x1, top); ctx.close_path()
    fill_stroke(ctx, tones[1], darker(tones[2], 0.3), 1.5)
    for x in (x0 + 6, x1 - 6):
        ctx.rectangle(x - 2.5, top - 11, 5, bot - top + 11); fill_stroke(ctx, band[0], darker(band[2], 0.3), 1)
    ctx.rectangle(cx - 4, top - 3, 8, 10); fill_stroke(ctx, band[1], darker(band[2], 0.3), 1.2)
    circle(ctx, cx, top + 2, 1.5); colour(ctx, "#3E2723"); ctx.fill()


def sized(fw, fh, z):
    W, H = canvas_size(fw, fh, z)
    return int(math.ceil(W)), int(math.ceil(H))


def building_image(row, suffix="_1_SW.png"):
    name = row["name"]
    fw, fh = [int(float(v)) for v in row.get("grid", "1,1").replace("|", ",").split(",")[:2]]
    kind = row.get("type", "")
    default = RETIRED if name.startswith("retired") else (CREAM, P.ROOF, "gable", 32, None)
    if fw * fh == 1 and name not in LOOKS and not name.startswith("retired"):
        default = (P.STONE, P.ROOF, "none", 0, "pot")
    body, roof, rk, z, acc = LOOKS.get(name, default)
    if kind == "fruit":
        W, H = sized(fw, fh, 90)
        return kit.Image(name + suffix, W, H, lambda c, w, h: fruit_tree(name, c, w, h, fw, fh), SHEET)
    if kind == "pasture":
        W, H = sized(fw, fh, 60)
        return kit.Image(name + suffix, W, H, lambda c, w, h: pasture(name, c, w, h, fw, fh), SHEET)
    if kind == "fish":
        W, H = sized(fw, fh, 10)
        def pond(c, w, h):
            top = (fh * 32.0, h - (fw + fh) * 16.0)
            f = foot(fw, fh, top)
            water(c, (f[0][0] + f[2][0]) / 2, (f[0][1] + f[2][1]) / 2, (fw + fh) * 13, (fw + fh) * 6.5, 12)
        return kit.Image(name + suffix, W, H, pond, SHEET)
    if name == "Beach_chair":
        return kit.Image(name + suffix, 96, 80, beach_chair, SHEET)
    if kind == "wishWell":
        W, H = sized(fw, fh, 70)
        return kit.Image(name + suffix, W, H, lambda c, w, h: special("well", c, w, h, fw, fh, P.STONE, P.ROOF), SHEET)
    if rk != "none":
        zz = canvas_top_z(fw, fh, z, rk)
        W, H = sized(fw, fh, zz)
        def draw(c, w, h, name=name):
            face, fp = house(c, w, h, fw, fh, z, body, roof, rk, acc)
            if acc:
                accent(c, acc, face, fp, z, body, roof)
        return kit.Image(name + suffix, W, H, draw, SHEET)
    tall = {"lighthouse": 130, "ferris": 120, "tent": 120, "treehouse": 120, "mine": 60, "blades": 100}.get(acc, 80)
    W, H = sized(fw, fh, tall)
    return kit.Image(name + suffix, W, H, lambda c, w, h: special(acc or name, c, w, h, fw, fh, body, roof), SHEET)


# A joined piece of a 1 x 1 linkable decoration: its own cell plus the two
# cells towards its partner three cells away (up-left on the screen for
# smaller x; the picture mirrored for smaller y), centred on its own cell so
# that mirroring keeps the cell in place.
LINK_W, LINK_H = 224, 160


def pet_bowl(ctx, w, h, filled):
    ellipse(ctx, w / 2, h / 2 + 2, w / 2 - 2, h / 2 - 4)
    fill_stroke(ctx, P.BLUE[0], P.BLUE[2], 1.5)
    ellipse(ctx, w / 2, h / 2, w / 2 - 6, h / 2 - 7)
    fill_stroke(ctx, P.BLUE[2], P.BLUE[2], 1.0)
    if filled:
        for dx, dy in ((-6, 0), (0, -2), (6, 0), (-3, 2), (3, 2)):
            circle(ctx, w / 2 + dx, h / 2 + dy, 2.2)
            fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 0.8)


def link_piece(name, ctx, W, H, sides):
    px, py = W / 2.0, H - 16.0
    for side in sides:
        ex, ey = px + side * 96, py - 48   # the partner's cell centre
        if name == "red fence":
            for t in (1 / 3.0, 2 / 3.0):
                x, y = px + (ex - px) * t, py + (ey - py) * t
                ctx.rectangle(x - 2.5, y - 26, 5, 24); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
            for dy in (-20, -10):
                ctx.new_path(); ctx.move_to(px, py + dy); ctx.line_to(ex, ey + dy)
                colour(ctx, P.ROOF[2]); ctx.set_line_width(4); ctx.stroke()
        else:
            for i in range(1, 6):
                t = i / 6.0
                x, y = px + (ex - px) * t, py + (ey - py) * t
                ellipse(ctx, x + (i % 2) * 4 - 2, y - 4, 9, 4.5)
                fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.2)
    # the piece's own cell, drawn over the joins
    if name == "red fence":
        ctx.rectangle(px - 3, py - 28, 6, 28); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.2)
    else:
        for dx, dy in ((-8, -6), (8, -4), (0, 4)):
            ellipse(ctx, px + dx, py + dy - 6, 8, 4); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.2)


def mine_base(ctx, W, H):
    """A rocky hill on a 4 x 4 footprint with its entrance at the front right
    (about (184..244, 134..180) of the picture) and rails leading out."""
    fw = fh = 4
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    t, r, b, l = c
    cx, cy = (t[0] + b[0]) / 2, (t[1] + b[1]) / 2
    poly(ctx, c)
    fill_stroke(ctx, lighter(P.GRASS[0], 0.05), P.GRASS[2], 1.2)
    shadow_ellipse(ctx, cx + 4, cy + 2, 100, 38, 0.15)
    iso_blob(ctx, cx - 6, cy - 24, 104, 70, 5); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.5)
    iso_blob(ctx, cx - 22, cy - 44, 66, 46, 6); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.5)
    ex, ey = 214, 176
    ctx.new_path(); ctx.arc(ex, ey - 4, 24, math.pi, 0); ctx.close_path(); colour(ctx, "#3E2723"); ctx.fill()
    ctx.new_path(); ctx.arc(ex, ey - 4, 27, math.pi, 0); colour(ctx, P.WOOD[0]); ctx.set_line_width(5); ctx.stroke()
    for dx in (-8, 8):
        ctx.new_path(); ctx.move_to(ex + dx, ey); ctx.line_to(ex + dx - 30, ey + 10)
        colour(ctx, P.STONE[2]); ctx.set_line_width(2); ctx.stroke()


def mine_boards(ctx, W, H):
    """Planks nailed across the mine's entrance, a red sign on them."""
    for i, (y0, y1) in enumerate(((10, 30), (30, 12), (22, 44))):
        ctx.new_path(); ctx.move_to(4, y0); ctx.line_to(W - 4, y1)
        colour(ctx, darker(P.WOOD[2], 0.2)); ctx.set_line_width(11); ctx.stroke()
        ctx.new_path(); ctx.move_to(4, y0); ctx.line_to(W - 4, y1)
        colour(ctx, P.WOOD[0 if i % 2 else 1]); ctx.set_line_width(8); ctx.stroke()
    rounded_rect(ctx, W / 2 - 14, 16, 28, 18, 3); fill_stroke(ctx, P.RED[0], darker(P.RED[2], 0.3), 1.5)
    ctx.new_path(); ctx.move_to(W / 2 - 6, 20); ctx.line_to(W / 2 + 6, 30)
    ctx.move_to(W / 2 + 6, 20); ctx.line_to(W / 2 - 6, 30)
    colour(ctx, "#FFFFFF"); ctx.set_line_width(2.5); ctx.stroke()


def mine_scaffold(ctx, W, H):
    """Poles, boards and a hoist over the hill while the mine is built."""
    for x in (14, W / 2, W - 14):
        ctx.new_path(); ctx.move_to(x, 10); ctx.line_to(x, H - 6)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(4); ctx.stroke()
    for y in (30, 70, 106):
        ctx.new_path(); ctx.move_to(8, y); ctx.line_to(W - 8, y - 10)
        colour(ctx, P.WOOD[1]); ctx.set_line_width(5); ctx.stroke()
    ctx.new_path(); ctx.move_to(W / 2, 10); ctx.line_to(W - 14, 10); ctx.line_to(W - 14, 40)
    colour(ctx, P.STONE[2]); ctx.set_line_width(2); ctx.stroke()
    rounded_rect(ctx, W - 22, 40, 16, 12, 2); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
    poly(ctx, [(16, 74), (W - 16, 64), (W - 16, 94), (16, 104)])
    colour(ctx, P.WARN_ORANGE[0], 0.35); ctx.fill()


def construct(ctx, W, H, fw, fh, done):
    """Scaffolding around a half-built frame; `done` shows the frame finished
    with a ribbon."""
    top = (fh * 32.0, H - (fw + fh) * 16.0)
    c = foot(fw, fh, top)
    poly(ctx, c); fill_stroke(ctx, P.SOIL[1], P.SOIL[2], 1.2)
    cx, cy = (c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2
    face = iso_box(ctx, fw * 0.75, fh * 0.75, 36 if done else 22, (cx, cy - (fw + fh) * 12), CREAM if done else P.WOOD)
    if done:
        gable_roof(ctx, expand(face, 3), 24, P.ROOF)
        ctx.new_path(); ctx.move_to(c[3][0] + 10, c[3][1] - 20); ctx.line_to(c[1][0] - 10, c[1][1] - 20)
        colour(ctx, P.ROOF[0]); ctx.set_line_width(4); ctx.stroke()
        star(ctx, cx, cy - 20, 10, 4); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.2)
        return
    for p in c:
        ctx.new_path(); ctx.move_to(p[0], p[1]); ctx.line_to(p[0], p[1] - 56)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(3); ctx.stroke()
    for zz in (20, 40):
        for a, b in ((c[3], c[2]), (c[2], c[1])):
            ctx.new_path(); ctx.move_to(a[0], a[1] - zz); ctx.line_to(b[0], b[1] - zz)
            colour(ctx, P.WOOD[1]); ctx.set_line_width(3); ctx.stroke()
    poly(ctx, [(c[3][0], c[3][1] - 40), (c[2][0], c[2][1] - 40), (c[2][0], c[2][1] - 20), (c[3][0], c[3][1] - 20)])
    colour(ctx, P.WARN_ORANGE[0], 0.25); ctx.fill()


def build(db):
    out = []
    for row in db.rows("Building"):
        # The train is drawn by its skeleton only (workshops family), the
        # zoo's railings (in pieces), pool, gate and achievement boards by the
        # zoo family.
        if row.get("type") == "farmland" or str(row.get("id")) in (
                "230037", "200022", "200023", "200025", "200026", "200027", "200028", "200029",
                "200030", "200031", "200033"):
            continue
        out.append(building_image(row))
        if row.get("type") == "pasture":
            name = row["name"]
            fw, fh = [int(v) for v in row["grid"].split(",")[:2]]
            W, H = sized(fw, fh, 60)
            def base(c, w, h, name=name, fw=fw, fh=fh):
                top = (fh * 32.0, h - (fw + fh) * 16.0)
                f = foot(fw, fh, top)
                poly(c, f); fill_stroke(c, P.GRASS[1], P.GRASS[2], 1.2)
                fence(c, f, back_only=True)
            def front(c, w, h, fw=fw, fh=fh):
                top = (fh * 32.0, h - (fw + fh) * 16.0)
                fence(c, foot(fw, fh, top), front_only=True)
            # The pasture's parts are named after its row name less the last
            # five characters.
            out.append(kit.Image(name[:-5] + "_House_basemc.png", W, H, base, SHEET))
            out.append(kit.Image(name[:-5] + "_House_frontmc.png", W, H, front, SHEET))
        if row.get("type") == "pethouse":
            # The pet food bowls in front of the house: empty and filled.
            for state in (0, 1):
                out.append(kit.Image("%s_1_SW_bow_%d.png" % (row["name"], state), 36, 22,
                                     lambda c, w, h, f=state: pet_bowl(c, w, h, f), SHEET))
        if row.get("can_link") == "1" or row["name"] == "red fence":
            # Joined towards smaller x (mirrored: towards smaller y), and both.
            for suffix, sides in (("_1_1_SW.png", (-1,)), ("_2_1_SW.png", (-1, 1))):
                out.append(kit.Image(row["name"] + suffix, LINK_W, LINK_H,
                                     lambda c, w, h, n=row["name"], s=sides: link_piece(n, c, w, h, s),
                                     SHEET))
        if row["id"] in ("230001", "230002"):
            for lv in (2, 3):
                out.append(building_image(row, "_%d_SW.png" % lv))
        if row["id"] == "200010":
            out.append(building_image(row, "_2_SW.png"))
        if row["id"] == "200011":
            out.append(building_image(row, "_date.png"))
            out.append(building_image(row, "_1_SW_1.png"))
        if row["id"] == "200002":
            # The farmhouse grows with the home level.
            for stage in (2, 3):
                out.append(building_image(row, "_%d_SW.png" % stage))
        if row["id"] in ("200020", "200036"):
            out.append(building_image(row, ".png"))
        if row["id"] == "200014":
            # One picture per event kind the board can announce.
            for kind in ("npcOrder", "trainOrder", "contributeActivity", "animalMate"):
                out.append(building_image(row, "_%s.png" % kind))
        if row["id"] == "200010":
            out.append(building_image(row, "_1_SW_1.png"))
    for g in ("Garbage", "ActivityGarbage"):
        for row in db.rows(g):
            if row["name"] in TREE_KINDS:
                continue  # the scenery draws the wild trees
            fw, fh = [int(v) for v in row.get("grid", "1,1").split(",")[:2]]
            z = {"LockedSpace": 10}.get(row.get("type"), 40 + 40 * min(fw, 3))
            W, H = sized(fw, fh, z)
            out.append(kit.Image(row["name"] + "_1_SW.png", W, H,
                                 lambda c, w, h, r=row, fw=fw, fh=fh: obstacle(r["name"], c, w, h, fw, fh, r.get("type")), SHEET))
    for row in db.rows("Chest"):
        tones = CHEST_TONES.get(row["name"], P.WOOD)
        out.append(kit.Image(row["name"] + "_1_SW.png", 64, 56, lambda c, w, h, t=tones: chest(c, w, h, t), SHEET))
    for n, done in (("Machine_Construct_1_SW.png", False), ("Machine_ConstructComplete_1_SW.png", True)):
        W, H = sized(3, 3, 80)
        out.append(kit.Image(n, W, H, lambda c, w, h, d=done: construct(c, w, h, 3, 3, d), SHEET))
    # The mine's base and its overlays, which the mine view places at fixed
    # offsets from the base's top left: the boarded entrance (180, 130) over
    # the base's entrance, the scaffolding (121, 18) on the hill's top right.
    out.append(kit.Image("Mine_Base.png", *sized(4, 4, 60), mine_base, SHEET))
    out.append(kit.Image("Mine_Close.png", 72, 54, mine_boards, SHEET))
    out.append(kit.Image("Mine_construction.png", 124, 126, mine_scaffold, SHEET))
    out.append(kit.Image("Mine_ConstructCompleteTip.png", 48, 48,
                         lambda c, w, h: (star(c, w / 2, h / 2, 20, 9), fill_stroke(c, P.COIN[0], P.COIN[2], 2)), SHEET))
    # loose pictures (read as image files)
    out.append(kit.Image("UnlockExpandArch.png", 128, 128, arch_locked))
    out.append(kit.Image("Beach_chair.png", 96, 80, beach_chair))
    out.append(kit.Image("The_water_slides.png", 160, 160, slide))
    out.append(kit.Image("Boat_pier.png", 160, 112, boat_pier))
    return out


def arch_locked(ctx, w, h):
    for dx in (-40, 40):
        ctx.rectangle(w / 2 + dx - 6, 40, 12, h - 48); fill_stroke(ctx, P.STONE[0], P.STONE[2], 1.5)
    ctx.new_path(); ctx.arc(w / 2, 44, 40, math.pi, 0); colour(ctx, P.STONE[2]); ctx.set_line_width(12); ctx.stroke()
    ctx.new_path(); ctx.arc(w / 2, 44, 40, math.pi, 0); colour(ctx, P.STONE[0]); ctx.set_line_width(8); ctx.stroke()
    from _ui import lock
    lock(ctx, w / 2, h * 0.6, 40)


def beach_chair(ctx, w, h):
    shadow_ellipse(ctx, w / 2, h - 10, 36, 8)
    poly(ctx, [(14, h - 14), (w - 30, h - 30), (w - 14, h - 60), (30, h - 44)])
    fill_stroke(ctx, P.CASH[0], P.CASH[2], 1.5)
    for i in range(3):
        poly(ctx, [(18 + i * 20, h - 18 - i * 5), (26 + i * 20, h - 20 - i * 5), (40 + i * 18, h - 52 - i * 4), (32 + i * 18, h - 50 - i * 4)])
        colour(ctx, "#FFFFFF"); ctx.fill()


def boat_pier(ctx, w, h):
    """A wooden pier over a strip of water with a small rowing boat."""
    water(ctx, w / 2, h - 34, w / 2 - 6, 26, 7)
    for i in range(5):
        x0 = 18 + i * 22
        poly(ctx, [(x0, h - 60 + i * 8), (x0 + 22, h - 60 + i * 8 + 8), (x0 + 30, h - 64 + i * 8 + 8), (x0 + 8, h - 64 + i * 8)])
        fill_stroke(ctx, P.WOOD[1] if i % 2 else P.WOOD[0], P.WOOD[2], 1.2)
    for x, y in ((20, h - 58), (120, h - 22)):
        ctx.rectangle(x - 3, y - 18, 6, 22); fill_stroke(ctx, P.WOOD[2], darker(P.WOOD[2], 0.3), 1.2)
    ellipse(ctx, w - 44, h - 30, 26, 10); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
    ellipse(ctx, w - 44, h - 33, 18, 5); colour(ctx, P.WOOD[1]); ctx.fill()


def slide(ctx, w, h):
    iso_box(ctx, 1.2, 1.2, 70, (w * 0.35, 30), P.CASH)
    ctx.new_path(); ctx.move_to(w * 0.45, 40); ctx.curve_to(w * 0.9, 60, w * 0.5, 120, w - 10, h - 20)
    colour(ctx, P.ORANGE[2]); ctx.set_line_width(14); ctx.stroke()
    ctx.new_path(); ctx.move_to(w * 0.45, 40); ctx.curve_to(w * 0.9, 60, w * 0.5, 120, w - 10, h - 20)
    colour(ctx, P.ORANGE[0]); ctx.set_line_width(9); ctx.stroke()
    water(ctx, w - 30, h - 18, 26, 12, 3)
