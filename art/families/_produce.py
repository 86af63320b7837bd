"""Crops and produce, shared by the crop plots, the harvest burst and the
item icons. A crop is a row: look (the silhouette family) and colours. Every
crop grows through the same six looks at the same heights, so a field reads
as a grid: 0 seed specks, 1-2 sprouts, 3 leafy, 4 nearly ripe (first colour
of the fruit), 5 ripe (full colour)."""
import hashlib
import math

import palette as P
from palette import darker, lighter, mix
from paint import (ball, circle, colour, ellipse, fill_stroke, leaf, poly, star)

# seed name: (look, produce tones, leaf tones)
CROPS = {
    "wheat": ("grain", P.WHEAT, P.LEAF),
    "barley": ("grain", ("#E6C16A", "#F3DDA0", "#B8902F"), P.LEAF),
    "rice": ("grain", ("#DCE775", "#F0F4C3", "#9E9D24"), P.LEAF),
    "golden wheat": ("grain", P.GOLD, ("#8BC34A", "#C5E1A5", "#558B2F")),
    "turnip": ("root", ("#CE93D8", "#F3E5F5", "#8E24AA"), P.LEAF),
    "carrot": ("root", P.ORANGE, P.LEAF),
    "potato": ("tuber", ("#C8A165", "#E3C79A", "#8D6E3F"), P.LEAF),
    "corn": ("cob", P.YELLOW, ("#9CCC65", "#C5E1A5", "#558B2F")),
    "sugarcane": ("cane", ("#AED581", "#DCEDC8", "#689F38"), P.LEAF),
    "pumpkin": ("round", P.PUMPKIN, P.LEAF),
    "tomato": ("bush", P.TOMATO, P.LEAF),
    "strawberry": ("berry", P.BERRY, P.LEAF),
    "chili": ("pod", P.RED, P.LEAF),
    "cotton": ("cotton", P.WHITE, ("#8D9F5A", "#B5C48A", "#5B6B2E")),
    "sunflower": ("flower", P.WHEAT, P.LEAF),
    "lavender": ("spike", P.PLUM, ("#81A86B", "#A9C79A", "#4E7339")),
}
LOOKS = ["grain", "root", "tuber", "cob", "cane", "round", "bush", "berry", "pod", "cotton",
         "flower", "spike"]
HUES = [P.WHEAT, P.ORANGE, P.TOMATO, P.BERRY, P.PLUM, P.YELLOW, P.PUMPKIN, P.TEAL]


def crop_spec(name):
    """The row of a seed; a seed the table lacks still gets a steady look from
    its name."""
    if name in CROPS:
        return CROPS[name]
    h = int(hashlib.sha1(name.encode()).hexdigest(), 16)
    return (LOOKS[h % len(LOOKS)], HUES[(h // 16) % len(HUES)], P.LEAF)


# Plant height (points above the ground point) for looks 1..5.
HEIGHT = {1: 7, 2: 12, 3: 19, 4: 25, 5: 28}


def _stem(ctx, x, y, h, tones, width=2.0):
    ctx.new_path()
    ctx.move_to(x, y)
    ctx.curve_to(x - 1, y - h * 0.4, x + 1, y - h * 0.7, x, y - h)
    colour(ctx, tones[2])
    ctx.set_line_width(width)
    ctx.stroke()


def sprout(ctx, x, y, h, leaves):
    _stem(ctx, x, y, h * 0.8, leaves, 1.6)
    leaf(ctx, x, y - h * 0.6, h * 0.55, -2.5, leaves, 1.0)
    leaf(ctx, x, y - h * 0.75, h * 0.55, -0.6, leaves, 1.0)


def leafy(ctx, x, y, h, leaves, n=5):
    for i in range(n):
        a = -math.pi / 2 + (i - (n - 1) / 2) * 0.55
        leaf(ctx, x, y - 1, h, a, leaves, 1.0)


def plant(ctx, x, y, stage, name):
    """One plant standing at ground point (x, y) in look `stage` (1..5)."""
    look, fruit, leaves = crop_spec(name)
    h = HEIGHT[stage]
    if stage <= 2:
        sprout(ctx, x, y, h, leaves)
        return
    ripe = stage == 5
    early = stage == 4
    f = fruit if ripe else ((mix(fruit[0], leaves[0], 0.55), mix(fruit[1], leaves[1], 0.5),
                             mix(fruit[2], leaves[2], 0.5)) if early else None)
    if look in ("grain", "spike"):
        for dx, lean in ((-3, -0.25), (0, 0), (3, 0.25)):
            top = (x + dx + lean * h * 0.5, y - h)
            ctx.new_path()
            ctx.move_to(x + dx * 0.4, y)
            ctx.curve_to(x + dx * 0.6, y - h * 0.5, top[0], top[1] + h * 0.3, top[0], top[1])
            colour(ctx, (f or leaves)[2] if look == "grain" else leaves[2])
            ctx.set_line_width(1.4)
            ctx.stroke()
            if stage >= 4 or look == "grain":
                head = f or leaves
                ellipse(ctx, top[0], top[1] + 4, 2.4, 6 if stage >= 4 else 4, lean * 0.6)
                fill_stroke(ctx, head[0], head[2], 1.0)
        leaf(ctx, x, y - 2, h * 0.45, -2.6, leaves, 1.0)
        leaf(ctx, x, y - 2, h * 0.45, -0.5, leaves, 1.0)
    elif look in ("root", "tuber"):
        if f:
            if look == "root":
                poly(ctx, [(x - 5, y - 3), (x + 5, y - 3), (x, y + 5)])
                fill_stroke(ctx, f[0], f[2], 1.0)
            else:
                ellipse(ctx, x, y - 1, 6, 4)
                fill_stroke(ctx, f[0], f[2], 1.0)
        leafy(ctx, x, y - (3 if f else 0), h * (0.55 if ripe else 0.7), leaves, 5)
        if ripe:   # the crop shows in front of its leaves
            if look == "root":
                poly(ctx, [(x - 4, y - 4), (x + 4, y - 4), (x, y + 4)])
            else:
                ellipse(ctx, x + 3, y, 5, 3.5)
            fill_stroke(ctx, f[0], f[2], 1.0)
    elif look == "cob":
        _stem(ctx, x, y, h + 4, leaves, 3)
        leaf(ctx, x, y - h * 0.3, h * 0.6, -2.7, leaves)
        leaf(ctx, x, y - h * 0.5, h * 0.6, -0.4, leaves)
        leaf(ctx, x, y - h * 0.8, h * 0.5, -2.2, leaves)
        if f:
            ellipse(ctx, x + 3, y - h * 0.62, 3.2, 7, 0.3)
            fill_stroke(ctx, f[0], f[2], 1.0)
            leaf(ctx, x + 1, y - h * 0.45, 9, -1.1, leaves, 1.0)
    elif look == "cane":
        for dx in (-4, 0, 4):
            hh = h + 6 - abs(dx)
            ctx.new_path()
            ctx.move_to(x + dx, y)
            ctx.line_to(x + dx * 1.2, y - hh)
            colour(ctx, (f or leaves)[2])
            ctx.set_line_width(3.2)
            ctx.stroke()
            ctx.move_to(x + dx, y)
            ctx.line_to(x + dx * 1.2, y - hh)
            colour(ctx, (f or leaves)[0])
            ctx.set_line_width(1.8)
            ctx.stroke()
            leaf(ctx, x + dx * 1.2, y - hh + 2, 8, -0.5 if dx >= 0 else -2.6, leaves, 1.0)
    elif look in ("round", "bush", "berry", "pod", "cotton"):
        big = look == "round"
        leafy(ctx, x, y, h * (0.55 if big else 0.75), leaves, 5 if big else 6)
        if f:
            if big:
                ellipse(ctx, x, y - 5, 8 if ripe else 6, 6 if ripe else 4.5)
                fill_stroke(ctx, f[0], f[2], 1.2)
                ctx.new_path(); ctx.move_to(x - 3, y - 10); ctx.line_to(x - 3, y - 1)
                ctx.move_to(x + 3, y - 10); ctx.line_to(x + 3, y - 1)
                colour(ctx, f[2], 0.6); ctx.set_line_width(1.0); ctx.stroke()
                ellipse(ctx, x - 3, y - 8, 2, 1.2)
                colour(ctx, f[1], 0.9); ctx.fill()
            else:
                spots = [(-5, -h * 0.45), (4, -h * 0.55), (0, -h * 0.8), (-2, -h * 0.3), (6, -h * 0.3)]
                for sx, sy in spots[:5 if ripe else 3]:
                    if look == "pod":
                        ellipse(ctx, x + sx, y + sy, 1.8, 4.2, 0.3)
                    elif look == "cotton":
                        circle(ctx, x + sx, y + sy, 3.4)
                    else:
                        circle(ctx, x + sx, y + sy, 2.8 if look == "bush" else 2.4)
                    fill_stroke(ctx, f[0], f[2], 0.9)
    elif look == "flower":
        _stem(ctx, x, y, h + 2, leaves, 2.2)
        leaf(ctx, x, y - h * 0.4, 9, -2.6, leaves, 1.0)
        leaf(ctx, x, y - h * 0.55, 9, -0.5, leaves, 1.0)
        cy = y - h - 2
        if f:
            for i in range(10):
                a = i * math.pi / 5
                ellipse(ctx, x + math.cos(a) * 5, cy + math.sin(a) * 4, 3.4, 1.6, a)
                fill_stroke(ctx, f[0], f[2], 0.7)
            circle(ctx, x, cy, 3.4)
            fill_stroke(ctx, "#6D4C41", "#4E342E", 0.8)
        else:
            circle(ctx, x, cy, 3)
            fill_stroke(ctx, leaves[0], leaves[2], 1.0)


def produce_icon(ctx, cx, cy, s, name):
    """The harvested crop as an object centred at (cx, cy), about s points
    across (item icons and the harvest burst)."""
    look, f, leaves = crop_spec(name)
    r = s / 2.0
    if look in ("grain", "spike"):
        for i, a in enumerate((-0.35, 0.0, 0.35)):
            ctx.save()
            ctx.translate(cx, cy + r * 0.9)
            ctx.rotate(a)
            ctx.new_path(); ctx.move_to(0, 0); ctx.line_to(0, -r * 1.5)
            colour(ctx, (f if look == "grain" else leaves)[2]); ctx.set_line_width(max(1.5, s / 24)); ctx.stroke()
            for k in range(4 if look == "grain" else 6):
                yy = -r * 1.0 - k * r * (0.16 if look == "grain" else 0.1)
                ellipse(ctx, -r * 0.1, yy, r * 0.1, r * 0.18, -0.5)
                fill_stroke(ctx, f[0], f[2], 1.0)
                ellipse(ctx, r * 0.1, yy, r * 0.1, r * 0.18, 0.5)
                fill_stroke(ctx, f[0], f[2], 1.0)
            ctx.restore()
        # a ribbon tying the sheaf
        ctx.new_path(); ctx.move_to(cx - r * 0.3, cy + r * 0.25); ctx.line_to(cx + r * 0.3, cy + r * 0.25)
        colour(ctx, P.WOOD[2]); ctx.set_line_width(max(2, s / 14)); ctx.stroke()
    elif look == "root":
        poly(ctx, [(cx - r * 0.45, cy - r * 0.3), (cx + r * 0.45, cy - r * 0.3), (cx + r * 0.05, cy + r * 0.95)])
        if f is P.ORANGE:
            fill_stroke(ctx, f[0], f[2], 2)
        else:
            ctx.new_path()
            ctx.arc(cx, cy + r * 0.1, r * 0.52, 0, 2 * math.pi)
            fill_stroke(ctx, "#FAFAFA", darker(f[0], 0.3), 2)
            ctx.save(); ctx.arc(cx, cy + r * 0.1, r * 0.5, 0, 2 * math.pi); ctx.clip()
            ctx.rectangle(cx - r, cy - r, 2 * r, r * 0.9); colour(ctx, f[0]); ctx.fill(); ctx.restore()
        for a in (-0.5, 0, 0.5):
            leaf(ctx, cx, cy - r * 0.3, r * 0.75, -math.pi / 2 + a, leaves, 1.5)
    elif look == "tuber":
        ellipse(ctx, cx, cy + r * 0.1, r * 0.75, r * 0.55, -0.2)
        fill_stroke(ctx, f[0], f[2], 2)
        for dx, dy in ((-0.3, -0.05), (0.2, 0.2), (0.35, -0.15)):
            circle(ctx, cx + dx * r, cy + dy * r, r * 0.05); colour(ctx, f[2]); ctx.fill()
        ellipse(ctx, cx - r * 0.35, cy - r * 0.15, r * 0.2, r * 0.1, -0.5); colour(ctx, f[1]); ctx.fill()
    elif look == "cob":
        ellipse(ctx, cx + r * 0.05, cy, r * 0.38, r * 0.85, 0.35)
        fill_stroke(ctx, f[0], f[2], 2)
        for k in range(-3, 4):
            ellipse(ctx, cx + r * 0.05 - k * r * 0.07, cy + k * r * 0.2, r * 0.22, r * 0.05, 0.35)
            colour(ctx, f[2], 0.35); ctx.fill()
        leaf(ctx, cx - r * 0.1, cy + r * 0.8, r * 1.1, -1.9, leaves, 1.5)
        leaf(ctx, cx + r * 0.2, cy + r * 0.8, r * 1.0, -1.1, leaves, 1.5)
    elif look == "cane":
        for dx, a in ((-0.3, -0.2), (0.0, 0.0), (0.3, 0.2)):
            ctx.save(); ctx.translate(cx + dx * r, cy); ctx.rotate(a)
            ctx.rectangle(-r * 0.1, -r * 0.9, r * 0.2, r * 1.8)
            fill_stroke(ctx, f[0], f[2], 1.5)
            for k in (-0.4, 0.2):
                ctx.new_path(); ctx.move_to(-r * 0.1, k * r); ctx.line_to(r * 0.1, k * r)
                colour(ctx, f[2]); ctx.set_line_width(1.5); ctx.stroke()
            ctx.restore()
    elif look in ("round",):
        ellipse(ctx, cx, cy + r * 0.1, r * 0.85, r * 0.65)
        fill_stroke(ctx, f[0], f[2], 2)
        for dx in (-0.35, 0, 0.35):
            ellipse(ctx, cx + dx * r, cy + r * 0.1, r * 0.18, r * 0.6)
            colour(ctx, f[2], 0.35); ctx.set_line_width(1.5); ctx.stroke()
        ctx.rectangle(cx - r * 0.08, cy - r * 0.75, r * 0.16, r * 0.3); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
        ellipse(ctx, cx - r * 0.4, cy - r * 0.15, r * 0.18, r * 0.1, -0.5); colour(ctx, f[1]); ctx.fill()
    elif look in ("bush", "berry"):
        if look == "berry":
            poly(ctx, [(cx - r * 0.7, cy - r * 0.35), (cx + r * 0.7, cy - r * 0.35), (cx, cy + r * 0.9)])
            ctx.new_path()
            ctx.move_to(cx - r * 0.72, cy - r * 0.3)
            ctx.curve_to(cx - r * 0.8, cy + r * 0.3, cx - r * 0.2, cy + r * 0.85, cx, cy + r * 0.9)
            ctx.curve_to(cx + r * 0.2, cy + r * 0.85, cx + r * 0.8, cy + r * 0.3, cx + r * 0.72, cy - r * 0.3)
            ctx.curve_to(cx + r * 0.3, cy - r * 0.5, cx - r * 0.3, cy - r * 0.5, cx - r * 0.72, cy - r * 0.3)
            ctx.close_path()
            fill_stroke(ctx, f[0], f[2], 2)
            for dx, dy in ((-0.3, 0), (0.3, 0), (0, 0.35), (-0.1, -0.2), (0.15, 0.15), (0, 0.6)):
                ellipse(ctx, cx + dx * r, cy + dy * r, r * 0.04, r * 0.07); colour(ctx, P.YELLOW[1]); ctx.fill()
        else:
            ball(ctx, cx, cy + r * 0.1, r * 0.75, f, 2)
        for a in (-0.9, -0.3, 0.3, 0.9):
            leaf(ctx, cx, cy - r * 0.4, r * 0.45, -math.pi / 2 + a * 1.3, leaves, 1.2)
    elif look == "pod":
        ctx.new_path()
        ctx.move_to(cx - r * 0.3, cy - r * 0.6)
        ctx.curve_to(cx + r * 0.6, cy - r * 0.5, cx + r * 0.5, cy + r * 0.4, cx - r * 0.1, cy + r * 0.95)
        ctx.curve_to(cx + r * 0.05, cy + r * 0.3, cx - r * 0.2, cy - r * 0.2, cx - r * 0.55, cy - r * 0.4)
        ctx.close_path()
        fill_stroke(ctx, f[0], f[2], 2)
        ctx.rectangle(cx - r * 0.6, cy - r * 0.85, r * 0.3, r * 0.35)
        fill_stroke(ctx, leaves[0], leaves[2], 1.5)
    elif look == "cotton":
        for dx, dy in ((-0.35, 0.05), (0.35, 0.05), (0, -0.3), (0, 0.25)):
            circle(ctx, cx + dx * r, cy + dy * r, r * 0.42)
            fill_stroke(ctx, "#FFFFFF", "#B0BEC5", 1.5)
        poly(ctx, [(cx - r * 0.6, cy + r * 0.5), (cx + r * 0.6, cy + r * 0.5), (cx, cy + r * 0.95)])
        fill_stroke(ctx, leaves[0], leaves[2], 1.5)
    elif look == "flower":
        for i in range(12):
            a = i * math.pi / 6
            ellipse(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.32, r * 0.14, a)
            fill_stroke(ctx, f[0], f[2], 1.2)
        circle(ctx, cx, cy, r * 0.38)
        fill_stroke(ctx, "#795548", "#4E342E", 1.5)
        for dx, dy in ((-0.12, -0.1), (0.12, 0.05), (-0.02, 0.15)):
            circle(ctx, cx + dx * r, cy + dy * r, r * 0.05); colour(ctx, "#4E342E"); ctx.fill()
    if look == "spike":
        pass


def sparkle(ctx, cx, cy, r, c="#FFFFFF"):
    star(ctx, cx, cy, r, r * 0.28, 4, 0)
    colour(ctx, c)
    ctx.fill()
