"""Item icons: one 64 x 64 picture "<item id>.png" for every id of the
configuration (items, buildings, animals, obstacles, chests), the object
large and centred with a 2-point outline and a contact shadow, no
background. Seeds go to the sheet "seed" (loaded with the game scene), all
others to "items".

An item icon is a row of ITEMS: silhouette, colours, accent. Items the table
lacks get the silhouette of their type; buildings, obstacles and chests are
their map picture made small; animals are drawn by breed."""
import math

import cairo

import kit
import palette as P
from palette import darker, lighter, mix
from paint import (ball, circle, colour, ellipse, fill_stroke, leaf, pill, poly, rounded_rect,
                   shadow_ellipse, star, text)
from _produce import produce_icon
from _animals import animal
import buildings as B
import zoo

FAMILY = "item icons"
USES_DATABASE = True
USES_FAMILIES = ["buildings", "zoo"]
S = 64

# name: (silhouette, tones, accent)
ITEMS = {
    "points": ("gem", P.CASH, None),
    "coin": ("coin", P.COIN, None),
    "experience": ("star", P.GO_GREEN, None),
    "blue ticket": ("ticket", P.CASH, None),
    "green ticket": ("ticket", P.GO_GREEN, None),
    "red ticket": ("ticket", P.RED, None),
    "gold ticket": ("ticket", P.GOLD, None),
    "star ticket": ("ticket", P.PLUM, "star"),
    "train score": ("token", P.CASH, "train"),
    "visit energy": ("bolt", P.YELLOW, None),
    "big visit energy": ("bolt", P.ORANGE, "big"),
    "gift card": ("card", P.BERRY, "gift"),
    "charm": ("heart", P.BERRY, None),
    "red card": ("card", P.RED, None),
    "football": ("ball", P.WHITE, "football"),
    "apple": ("fruit", P.TOMATO, None),
    "pear": ("pear", ("#D4E157", "#F0F4C3", "#9E9D24"), None),
    "cherry": ("cherry", P.BERRY, None),
    "orange": ("fruit", P.ORANGE, None),
    "milk": ("bottle", P.WHITE, "milk"),
    "egg": ("egg", ("#FFF3E0", "#FFFFFF", "#D7B98A"), None),
    "wool": ("yarn", ("#F5F5F5", "#FFFFFF", "#BDBDBD"), None),
    "truffle": ("lump", ("#5D4037", "#8D6E63", "#3E2723"), None),
    "bread": ("loaf", P.WHEAT, None),
    "corn bread": ("loaf", P.YELLOW, "square"),
    "cookie": ("cookie", ("#D7A86E", "#F0D2A8", "#8D6E3F"), None),
    "sugar": ("cubes", P.WHITE, None),
    "syrup": ("bottle", ("#FFB300", "#FFE082", "#E65100"), "syrup"),
    "apple jam": ("jar", P.TOMATO, None),
    "cherry jam": ("jar", P.BERRY, None),
    "chicken feed": ("sack", P.WHEAT, None),
    "cow feed": ("sack", P.GO_GREEN, None),
    "sheep feed": ("sack", P.CASH, None),
    "cheese": ("wedge", P.YELLOW, None),
    "butter": ("block", ("#FFF59D", "#FFFDE7", "#F9A825"), None),
    "sweater": ("sweater", P.PLUM, None),
    "cotton shirt": ("sweater", P.CASH, "shirt"),
    "popcorn": ("bucket", P.ROOF, None),
    "chili popcorn": ("bucket", P.RED, "chili"),
    "carp": ("fish", P.ORANGE, None),
    "trout": ("fish", ("#90A4AE", "#CFD8DC", "#546E7A"), "spots"),
    "perch": ("fish", P.GO_GREEN, "stripes"),
    "worm": ("worm", P.PINK, None),
    "cricket": ("bug", P.LEAF, None),
    "axe": ("axe", P.STONE, None),
    "saw": ("saw", P.STONE, None),
    "pickaxe": ("pickaxe", P.STONE, None),
    "shovel": ("shovel", P.STONE, None),
    "bolt": ("bolt_nut", P.STONE, None),
    "gear wheel": ("gear", P.STONE, None),
    "plank": ("plank", P.WOOD, None),
    "mining pick": ("pickaxe", P.GOLD, None),
    "blasting powder": ("sack", P.RED, None),
    "coal": ("lump", ("#424242", "#757575", "#212121"), None),
    "iron ore": ("lump", ("#A1887F", "#D7CCC8", "#6D4C41"), None),
    "gold ore": ("lump", P.GOLD, None),
    "gem": ("gem", P.BERRY, None),
}
BY_TYPE = {"material": ("sack", P.WOOD, None), "machine": ("gear", P.STONE, None),
           "gear": ("shovel", P.STONE, None), "ticket": ("ticket", P.CASH, None),
           "fish": ("fish", P.CASH, None), "currency": ("coin", P.COIN, None),
           "energy": ("bolt", P.YELLOW, None), "card": ("card", P.BERRY, None)}


def draw_item(ctx, kind, t, acc, name):
    base, light, dark = t
    ln = darker(dark, 0.25)
    cx, cy = S / 2, S / 2
    W = 2.0
    if kind == "coin":
        circle(ctx, cx, cy, 22); fill_stroke(ctx, t[2], ln, W)
        circle(ctx, cx - 1, cy - 1, 19); fill_stroke(ctx, base, False)
        circle(ctx, cx - 1, cy - 1, 13); colour(ctx, dark, 0.5); ctx.set_line_width(2); ctx.stroke()
        text(ctx, "$", cx - 1, cy + 7, 20, fill=light, outline=dark, outline_width=2)
    elif kind == "gem":
        pts = [(cx - 20, cy - 6), (cx - 10, cy - 18), (cx + 10, cy - 18), (cx + 20, cy - 6), (cx, cy + 20)]
        poly(ctx, pts); fill_stroke(ctx, base, ln, W)
        poly(ctx, [(cx - 10, cy - 18), (cx + 10, cy - 18), (cx + 6, cy - 6), (cx - 6, cy - 6)]); colour(ctx, light); ctx.fill()
        poly(ctx, [(cx + 6, cy - 6), (cx + 20, cy - 6), (cx, cy + 20)]); colour(ctx, dark, 0.6); ctx.fill()
    elif kind == "star":
        star(ctx, cx, cy + 1, 23, 11); fill_stroke(ctx, base, ln, W)
        star(ctx, cx - 2, cy - 2, 11, 5); colour(ctx, light, 0.8); ctx.fill()
        text(ctx, "XP", cx, cy + 6, 12, fill="#FFFFFF", outline=dark, outline_width=2)
    elif kind in ("ticket", "card", "token"):
        if kind == "token":
            circle(ctx, cx, cy, 21); fill_stroke(ctx, base, ln, W)
            rounded_rect(ctx, cx - 11, cy - 9, 22, 14, 3); fill_stroke(ctx, "#FFFFFF", dark, 1.5)
            circle(ctx, cx - 6, cy + 8, 3); circle(ctx, cx + 6, cy + 8, 3); colour(ctx, "#FFFFFF"); ctx.fill()
            return
        ctx.save(); ctx.translate(cx, cy); ctx.rotate(-0.25)
        rounded_rect(ctx, -22, -14, 44, 28, 4); fill_stroke(ctx, base, ln, W)
        rounded_rect(ctx, -18, -10, 36, 6, 2); colour(ctx, light, 0.8); ctx.fill()
        if kind == "ticket":
            for y in (-10, -2, 6):
                circle(ctx, 10, y + 2, 1.6); colour(ctx, "#FFFFFF"); ctx.fill()
            star(ctx, -6, 2, 7, 3); colour(ctx, "#FFFFFF"); ctx.fill()
        if acc == "gift":
            ctx.rectangle(-3, -14, 6, 28); colour(ctx, P.COIN[0]); ctx.fill()
        ctx.restore()
    elif kind == "bolt":
        k = 1.15 if acc == "big" else 1.0
        poly(ctx, [(cx + 4 * k, cy - 24 * k), (cx - 14 * k, cy + 3 * k), (cx - 1, cy + 3 * k), (cx - 6 * k, cy + 24 * k),
                   (cx + 14 * k, cy - 4 * k), (cx + 1, cy - 4 * k)])
        fill_stroke(ctx, base, ln, W)
    elif kind == "heart":
        ctx.new_path(); ctx.move_to(cx, cy + 20)
        ctx.curve_to(cx - 30, cy - 2, cx - 16, cy - 26, cx, cy - 10)
        ctx.curve_to(cx + 16, cy - 26, cx + 30, cy - 2, cx, cy + 20)
        fill_stroke(ctx, base, ln, W)
        ellipse(ctx, cx - 9, cy - 7, 5, 3, -0.6); colour(ctx, light); ctx.fill()
    elif kind == "ball":
        circle(ctx, cx, cy, 21); fill_stroke(ctx, "#FFFFFF", "#546E7A", W)
        ctx.save(); circle(ctx, cx, cy, 20); ctx.clip()
        pent = lambda px, py, r, rot: poly(ctx, [(px + r * math.cos(rot + i * 2 * math.pi / 5),
                                                 py + r * math.sin(rot + i * 2 * math.pi / 5)) for i in range(5)])
        pent(cx, cy, 6.5, -math.pi / 2); colour(ctx, "#37474F"); ctx.fill()
        for a in range(5):
            ang = a * 2 * math.pi / 5 - math.pi / 2
            px, py = cx + math.cos(ang) * 19, cy + math.sin(ang) * 19
            pent(px, py, 6, ang + math.pi / 5 * 0); colour(ctx, "#37474F"); ctx.fill()
            ctx.new_path(); ctx.move_to(cx + math.cos(ang) * 6.5, cy + math.sin(ang) * 6.5)
            ctx.line_to(cx + math.cos(ang) * 13, cy + math.sin(ang) * 13)
            colour(ctx, "#90A4AE"); ctx.set_line_width(1.2); ctx.stroke()
        ctx.restore()
        ellipse(ctx, cx - 8, cy - 10, 5, 3, -0.6); colour(ctx, "#FFFFFF", 0.8); ctx.fill()
    elif kind in ("fruit", "pear", "cherry"):
        if kind == "cherry":
            for dx in (-9, 9):
                ball(ctx, cx + dx, cy + 8, 10, t, W)
            ctx.new_path(); ctx.move_to(cx - 9, cy - 1); ctx.curve_to(cx - 6, cy - 14, cx, cy - 18, cx + 2, cy - 20)
            ctx.move_to(cx + 9, cy - 1); ctx.curve_to(cx + 8, cy - 12, cx + 4, cy - 18, cx + 2, cy - 20)
            colour(ctx, P.LEAF[2]); ctx.set_line_width(2); ctx.stroke()
            leaf(ctx, cx + 2, cy - 20, 14, -0.3, P.LEAF, 1.5)
            return
        if kind == "pear":
            ball(ctx, cx, cy + 7, 16, t, W)
            ball(ctx, cx, cy - 6, 10, t, W)
        else:
            ball(ctx, cx, cy + 3, 19, t, W)
        ctx.new_path(); ctx.move_to(cx, cy - 14); ctx.line_to(cx + 2, cy - 22)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(2.5); ctx.stroke()
        leaf(ctx, cx + 2, cy - 19, 14, -0.5, P.LEAF, 1.5)
    elif kind == "bottle":
        rounded_rect(ctx, cx - 12, cy - 8, 24, 30, 6); fill_stroke(ctx, base, ln, W)
        poly(ctx, [(cx - 7, cy - 8), (cx + 7, cy - 8), (cx + 5, cy - 18), (cx - 5, cy - 18)]); fill_stroke(ctx, base, ln, W)
        ctx.rectangle(cx - 6, cy - 24, 12, 6); fill_stroke(ctx, P.CASH[0] if acc == "milk" else P.ROOF[0], ln, 1.5)
        rounded_rect(ctx, cx - 12, cy + 2, 24, 10, 2); colour(ctx, P.CASH[0] if acc == "milk" else dark, 0.8); ctx.fill()
        ctx.rectangle(cx - 8, cy - 4, 4, 20); colour(ctx, "#FFFFFF", 0.6); ctx.fill()
    elif kind == "egg":
        ellipse(ctx, cx, cy + 3, 15, 20); fill_stroke(ctx, base, ln, W)
        ellipse(ctx, cx - 5, cy - 6, 4, 7, 0.3); colour(ctx, "#FFFFFF"); ctx.fill()
    elif kind == "yarn":
        ball(ctx, cx, cy + 2, 20, t, W, "#9E9E9E")
        for a in (-0.6, 0, 0.6):
            ellipse(ctx, cx, cy + 2, 18, 7, a); colour(ctx, "#BDBDBD"); ctx.set_line_width(1.5); ctx.stroke()
    elif kind == "lump":
        ball(ctx, cx - 6, cy + 6, 14, t, W); ball(ctx, cx + 8, cy + 4, 12, t, W); ball(ctx, cx, cy - 6, 11, t, W)
    elif kind == "loaf":
        if acc == "square":
            rounded_rect(ctx, cx - 20, cy - 10, 40, 26, 6); fill_stroke(ctx, base, ln, W)
            rounded_rect(ctx, cx - 20, cy - 12, 40, 10, 5); fill_stroke(ctx, dark, ln, W)
            return
        ellipse(ctx, cx, cy + 4, 24, 15); fill_stroke(ctx, base, ln, W)
        ellipse(ctx, cx, cy + 1, 21, 10); colour(ctx, dark, 0.45); ctx.fill()
        for dx in (-9, 0, 9):
            ctx.new_path(); ctx.move_to(cx + dx - 3, cy - 3); ctx.line_to(cx + dx + 3, cy + 6)
            colour(ctx, light); ctx.set_line_width(2.5); ctx.stroke()
    elif kind == "cookie":
        circle(ctx, cx, cy + 2, 20); fill_stroke(ctx, base, ln, W)
        for dx, dy in ((-8, -4), (6, -8), (8, 6), (-4, 9), (0, 0)):
            circle(ctx, cx + dx, cy + 2 + dy, 2.8); colour(ctx, "#4E342E"); ctx.fill()
    elif kind == "cubes":
        from paint import iso_box
        for dx, dy in ((-9, 4), (9, 4), (0, -8)):
            iso_box(ctx, 0.36, 0.36, 13, (cx + dx, cy + dy - 6), ("#F5F5F5", "#FFFFFF", "#CFD8DC"))
    elif kind == "jar":
        rounded_rect(ctx, cx - 15, cy - 8, 30, 28, 7); fill_stroke(ctx, base, ln, W)
        rounded_rect(ctx, cx - 16, cy - 18, 32, 10, 3); fill_stroke(ctx, "#FAFAFA", "#90A4AE", W)
        ctx.new_path(); ctx.move_to(cx - 16, cy - 13); ctx.line_to(cx + 16, cy - 13)
        colour(ctx, P.ROOF[0]); ctx.set_line_width(2); ctx.stroke()
        rounded_rect(ctx, cx - 9, cy, 18, 12, 2); fill_stroke(ctx, P.UI_CREAM, "#A1887F", 1.2)
    elif kind == "sack":
        ctx.new_path(); ctx.move_to(cx - 10, cy - 14)
        ctx.curve_to(cx - 26, cy + 4, cx - 22, cy + 22, cx, cy + 22)
        ctx.curve_to(cx + 22, cy + 22, cx + 26, cy + 4, cx + 10, cy - 14)
        ctx.close_path(); fill_stroke(ctx, "#E8D3A9", darker("#BFA070", 0.3), W)
        poly(ctx, [(cx - 10, cy - 14), (cx + 10, cy - 14), (cx + 14, cy - 22), (cx - 14, cy - 22)])
        fill_stroke(ctx, "#E8D3A9", darker("#BFA070", 0.3), W)
        ctx.new_path(); ctx.move_to(cx - 11, cy - 14); ctx.line_to(cx + 11, cy - 14)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(2.5); ctx.stroke()
        circle(ctx, cx, cy + 6, 8); fill_stroke(ctx, base, ln, 1.5)
    elif kind == "wedge":
        poly(ctx, [(cx - 22, cy + 14), (cx + 22, cy + 14), (cx + 22, cy - 2), (cx - 22, cy - 2)]); fill_stroke(ctx, dark, ln, W)
        poly(ctx, [(cx - 22, cy - 2), (cx + 22, cy - 2), (cx + 12, cy - 16)]); fill_stroke(ctx, base, ln, W)
        for dx, dy, r in ((-8, 6, 3), (8, 8, 2.5), (14, 3, 2)):
            circle(ctx, cx + dx, cy + dy, r); colour(ctx, darker(dark, 0.2)); ctx.fill()
    elif kind == "block":
        from paint import iso_box
        rounded_rect(ctx, cx - 22, cy + 8, 44, 10, 3); fill_stroke(ctx, "#B3E5FC", "#0288D1", 1.5)
        iso_box(ctx, 0.7, 0.35, 14, (cx + 6, cy - 8), t)
    elif kind == "sweater":
        poly(ctx, [(cx - 12, cy - 18), (cx + 12, cy - 18), (cx + 24, cy - 8), (cx + 20, cy + 2), (cx + 14, cy - 2),
                   (cx + 14, cy + 20), (cx - 14, cy + 20), (cx - 14, cy - 2), (cx - 20, cy + 2), (cx - 24, cy - 8)])
        fill_stroke(ctx, base, ln, W)
        ctx.new_path(); ctx.arc(cx, cy - 18, 6, 0, math.pi); colour(ctx, dark); ctx.set_line_width(2.5); ctx.stroke()
        if acc != "shirt":
            for y in (4, 12):
                ctx.new_path(); ctx.move_to(cx - 14, cy + y); ctx.line_to(cx + 14, cy + y)
                colour(ctx, light); ctx.set_line_width(2.5); ctx.stroke()
    elif kind == "bucket":
        poly(ctx, [(cx - 16, cy - 6), (cx + 16, cy - 6), (cx + 12, cy + 22), (cx - 12, cy + 22)]); fill_stroke(ctx, base, ln, W)
        for dx in (-6, 6):
            poly(ctx, [(cx + dx - 2, cy - 6), (cx + dx + 2, cy - 6), (cx + dx + 1.5, cy + 22), (cx + dx - 1.5, cy + 22)])
            colour(ctx, "#FFFFFF"); ctx.fill()
        for i, (dx, dy) in enumerate(((-10, -10), (0, -13), (10, -10), (-5, -18), (5, -18), (0, -24))):
            circle(ctx, cx + dx, cy + dy, 6); fill_stroke(ctx, "#FFF8E1" if not (acc and i % 2) else P.RED[1], "#D7B98A", 1.2)
    elif kind == "fish":
        ellipse(ctx, cx - 2, cy, 19, 11); fill_stroke(ctx, base, ln, W)
        poly(ctx, [(cx + 14, cy), (cx + 25, cy - 10), (cx + 25, cy + 10)]); fill_stroke(ctx, dark, ln, W)
        circle(ctx, cx - 12, cy - 3, 2.5); colour(ctx, "#263238"); ctx.fill()
        ellipse(ctx, cx - 4, cy - 5, 8, 3); colour(ctx, light, 0.8); ctx.fill()
        if acc == "stripes":
            for dx in (-2, 5):
                ctx.new_path(); ctx.move_to(cx + dx, cy - 9); ctx.line_to(cx + dx, cy + 9)
                colour(ctx, dark); ctx.set_line_width(2); ctx.stroke()
        if acc == "spots":
            for dx, dy in ((0, 2), (6, -2), (-4, 5)):
                circle(ctx, cx + dx, cy + dy, 1.5); colour(ctx, P.PINK[2]); ctx.fill()
    elif kind == "worm":
        ctx.new_path(); ctx.move_to(cx - 18, cy + 8)
        ctx.curve_to(cx - 8, cy - 12, cx, cy + 18, cx + 10, cy - 2); ctx.curve_to(cx + 14, cy - 8, cx + 18, cy - 6, cx + 18, cy - 2)
        colour(ctx, ln); ctx.set_line_width(11); ctx.stroke_preserve()
        colour(ctx, base); ctx.set_line_width(7); ctx.stroke()
    elif kind == "bug":
        ellipse(ctx, cx, cy + 4, 16, 9); fill_stroke(ctx, base, ln, W)
        circle(ctx, cx - 15, cy, 6); fill_stroke(ctx, base, ln, W)
        for dx in (-6, 4):
            ctx.new_path(); ctx.move_to(cx + dx, cy + 10); ctx.line_to(cx + dx + 10, cy + 20)
            colour(ctx, ln); ctx.set_line_width(2); ctx.stroke()
        ctx.new_path(); ctx.move_to(cx - 18, cy - 4); ctx.curve_to(cx - 24, cy - 18, cx - 10, cy - 20, cx - 4, cy - 22)
        colour(ctx, ln); ctx.set_line_width(1.5); ctx.stroke()
    elif kind in ("axe", "pickaxe", "shovel", "saw"):
        ctx.save(); ctx.translate(cx, cy); ctx.rotate(-0.7)
        rounded_rect(ctx, -3, -20, 6, 42, 3); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], W)
        if kind == "axe":
            ctx.new_path(); ctx.move_to(2, -18); ctx.line_to(16, -22); ctx.curve_to(20, -12, 20, -4, 16, 0); ctx.line_to(2, -6); ctx.close_path()
            fill_stroke(ctx, base, ln, W)
        elif kind == "pickaxe":
            ctx.new_path(); ctx.move_to(-22, -10); ctx.curve_to(-10, -24, 10, -24, 22, -10); ctx.curve_to(10, -18, -10, -18, -22, -10)
            fill_stroke(ctx, base, ln, W)
        elif kind == "shovel":
            ctx.new_path(); ctx.move_to(-9, 12); ctx.line_to(9, 12); ctx.line_to(9, 24); ctx.curve_to(9, 30, -9, 30, -9, 24); ctx.close_path()
            fill_stroke(ctx, base, ln, W)
        else:
            ctx.new_path(); ctx.move_to(-6, -24); ctx.line_to(10, -24); ctx.line_to(10, 22); ctx.line_to(-6, 14); ctx.close_path()
            fill_stroke(ctx, base, ln, W)
            for y in range(-20, 18, 5):
                poly(ctx, [(10, y), (14, y + 2.5), (10, y + 5)]); colour(ctx, ln); ctx.fill()
        ctx.restore()
    elif kind == "bolt_nut":
        poly(ctx, [(cx + 12 * math.cos(a), cy - 8 + 12 * math.sin(a)) for a in [i * math.pi / 3 for i in range(6)]])
        fill_stroke(ctx, base, ln, W)
        ctx.rectangle(cx - 5, cy - 2, 10, 24); fill_stroke(ctx, base, ln, W)
        for y in range(2, 22, 4):
            ctx.new_path(); ctx.move_to(cx - 5, cy + y); ctx.line_to(cx + 5, cy + y + 2)
            colour(ctx, ln); ctx.set_line_width(1); ctx.stroke()
    elif kind == "gear":
        ctx.new_path()
        for i in range(24):
            a = i * math.pi / 12
            r = 22 if (i // 2) % 2 == 0 else 16
            ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
        ctx.close_path(); fill_stroke(ctx, base, ln, W)
        circle(ctx, cx, cy, 7); fill_stroke(ctx, light, ln, W)
    elif kind == "plank":
        ctx.save(); ctx.translate(cx, cy); ctx.rotate(-0.4)
        for dy in (-9, 5):
            rounded_rect(ctx, -24, dy, 48, 12, 2); fill_stroke(ctx, base if dy < 0 else light, ln, W)
            ctx.new_path(); ctx.move_to(-18, dy + 6); ctx.line_to(10, dy + 6)
            colour(ctx, dark, 0.5); ctx.set_line_width(1); ctx.stroke()
        ctx.restore()
    else:
        ball(ctx, cx, cy, 18, t, W)


def icon(draw_fn):
    def d(ctx, w, h):
        shadow_ellipse(ctx, w / 2, h - 7, w * 0.3, 4.5)
        draw_fn(ctx, w, h)
    return d


def item_icon(row):
    name, typ = row.get("name", ""), row.get("type", "")
    if typ == "crop" and row.get("data_type") == "seed":
        return icon(lambda c, w, h: produce_icon(c, w / 2, h / 2, 44, name))
    kind, tones, acc = ITEMS.get(name) or BY_TYPE.get(typ) or BY_TYPE.get(row.get("data_type"), ("sack", P.WOOD, None))
    return icon(lambda c, w, h: draw_item(c, kind, tones, acc, name))


def opaque_box(surf):
    """The smallest box holding every pixel that is not fully transparent."""
    data = bytes(surf.get_data())
    stride, w, h = surf.get_stride(), surf.get_width(), surf.get_height()
    rows = [y for y in range(h) if data[y * stride + 3:y * stride + 4 * w:4].strip(b"\0")]
    if not rows:
        return 0, 0, w, h
    x0, x1 = w, 0
    for y in rows:
        a = data[y * stride + 3:y * stride + 4 * w:4]
        left = len(a) - len(a.lstrip(b"\0"))
        right = len(a.rstrip(b"\0"))
        x0, x1 = min(x0, left), max(x1, right)
    return x0, rows[0], x1, rows[-1] + 1


def scaled_picture(img, pad=2):
    """A building or obstacle picture fitted into the icon square: measured
    once, then drawn again as vectors at the icon's scale (sharp when small
    pictures are enlarged)."""
    def d(ctx, w, h):
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, img.w, img.h)
        img.draw(cairo.Context(surf), img.w, img.h)
        surf.flush()
        x0, y0, x1, y1 = opaque_box(surf)
        bw, bh = max(1, x1 - x0), max(1, y1 - y0)
        k = min((w - 2 * pad) / bw, (h - 2 * pad) / bh, 2.0)
        ctx.save()
        ctx.translate((w - bw * k) / 2 - x0 * k, (h - bh * k) / 2 - y0 * k)
        ctx.scale(k, k)
        img.draw(ctx, img.w, img.h)
        ctx.restore()
    return d


def build(db):
    out = []
    for rid, group, row in db.item_ids():
        name = "%s.png" % rid
        if group == "Item":
            sheet = "seed" if row.get("data_type") == "seed" else "items"
            out.append(kit.Image(name, S, S, item_icon(row), sheet))
        elif group == "Animal":
            breed = row.get("breed", "")
            if row.get("pet") == "1":
                breed = row["name"]
            if breed == "pet":
                breed = row["name"]
            if row.get("map_item_id") == zoo.HOUSE:
                # A zoo animal wears its kind's colours and mark.
                out.append(kit.Image(name, S, S, lambda c, w, h, n=row["name"], b=breed:
                                     zoo.zoo_animal(c, w / 2 + 4, h - 8, 50, n, b), "items"))
                continue
            out.append(kit.Image(name, S, S, lambda c, w, h, b=breed: animal(c, w / 2 + 4, h - 8, 50, b), "items"))
        elif group == "Building" and row.get("type") == "farmland":
            import _plot
            from _produce import plant
            out.append(kit.Image(name, S, S, scaled_picture(kit.Image("x", _plot.PLOT_W, _plot.LOOK_H,
                                                                      lambda c, w, h: (c.translate(0, h - _plot.LAND_H), _plot.draw_land(c),
                                                                                       [plant(c, x, y, 5, "wheat") for x, y in _plot.plant_points(0)]))), "items"))
        elif str(rid) in zoo.STATUES:
            kind, gold = zoo.STATUES[str(rid)]
            out.append(kit.Image(name, S, S, lambda c, w, h, k=kind, g=gold: zoo.statue(c, w, h, k, g),
                                 "items"))
        else:
            if group == "Building" and row.get("name") == "winnower":
                # The map draws the windmill's sails as a turning skeleton
                # over a plain body; its icon shows the whole windmill.
                pic = B.building_image({"name": "windmill", "grid": row.get("grid", "3,3")})
            elif group == "Building":
                pic = B.building_image(row)
            elif group == "Chest":
                tones = B.CHEST_TONES.get(row["name"], P.WOOD)
                pic = kit.Image("x", 64, 56, lambda c, w, h, t=tones: B.chest(c, w, h, t))
            else:
                fw, fh = [int(v) for v in row.get("grid", "1,1").split(",")[:2]]
                pic = kit.Image("x", *B.sized(fw, fh, 40 + 40 * min(fw, 3)),
                                lambda c, w, h, r=row, fw=fw, fh=fh: B.obstacle(r["name"], c, w, h, fw, fh, r.get("type")))
            out.append(kit.Image(name, S, S, scaled_picture(pic), "items"))
    # Icons the game names by id beyond the configuration's rows.
    # "100022_1" is the experience star as the lucky wheel shows it.
    extra = {"100024": ("gem", P.GO_GREEN, None), "231000": ("heart", P.PINK, None),
             "100022_1": ("star", P.COIN, None), "100042": ("gem", P.PLUM, None),
             "333011": ("sack", P.GO_GREEN, None)}
    have = {o.name for o in out}
    for rid, (k, t, a) in sorted(extra.items()):
        if rid + ".png" not in have:
            out.append(kit.Image(rid + ".png", S, S, icon(lambda c, w, h, k=k, t=t, a=a: draw_item(c, k, t, a, "")), "items"))
    return out
