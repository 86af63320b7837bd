"""Farm animals and pets in a three-quarter view facing left: a body, a head,
legs and the breed's marks. Shared by the item icons and the animal art."""
import math

import palette as P
from palette import darker, lighter
from paint import ball, circle, colour, ellipse, fill_stroke, poly, shadow_ellipse

# breed: (body, spots, head scale, ears, extra)
BREEDS = {
    "cow": ("#FAFAFA", "#5D4037", 1.0, "horns", None),
    "chick": ("#FFFFFF", None, 0.9, "comb", "beak"),
    "chicken": ("#FFFFFF", None, 0.9, "comb", "beak"),
    "sheep": ("#F5F5F5", None, 0.9, "fluff", None),
    "pig": ("#F8BBD0", None, 1.0, "pig", "snout"),
    "rabbit": ("#E0E0E0", None, 0.9, "long", None),
    "alpaca": ("#F3E5C8", None, 0.9, "fluff", "neck"),
    "horse": ("#A1662F", None, 1.0, "mane", "neck"),
    "dog": ("#C68642", "#7B4A1E", 1.0, "floppy", None),
    "kitten": ("#FFB74D", "#F57C00", 0.95, "cat", None),
    "puppy": ("#D7B98A", "#8D6E63", 1.0, "floppy", None),
    "bunny": ("#FAFAFA", None, 0.9, "long", None),
    "parrot": ("#66BB6A", None, 0.9, "comb", "beak"),
    "hamster": ("#FFCC80", "#FFFFFF", 1.0, "cat", None),
    "turtle": ("#8BC34A", "#558B2F", 0.8, "none", "shell"),
    "fox cub": ("#FF8A65", "#FFFFFF", 0.95, "cat", None),
}


def animal(ctx, cx, cy, s, breed):
    """An animal standing at (cx, cy) (its feet), about s points long."""
    body, spots, hs, ears, extra = BREEDS.get(breed, ("#BCAAA4", None, 1.0, "cat", None))
    line = darker(body, 0.45)
    shadow_ellipse(ctx, cx + s * 0.05, cy, s * 0.45, s * 0.12)
    bird = extra == "beak"
    if not bird and extra != "shell":
        for dx in (-0.25, -0.1, 0.15, 0.28):
            ctx.rectangle(cx + dx * s - s * 0.04, cy - s * 0.25, s * 0.08, s * 0.25)
            fill_stroke(ctx, darker(body, 0.15), line, 1.2)
    by = cy - s * (0.42 if not bird else 0.35)
    if extra == "shell":
        ellipse(ctx, cx, cy - s * 0.2, s * 0.42, s * 0.25)
        fill_stroke(ctx, spots, darker(spots, 0.3), 1.5)
        for dx in (-0.18, 0.0, 0.18):
            ellipse(ctx, cx + dx * s, cy - s * 0.26, s * 0.08, s * 0.06)
            colour(ctx, body); ctx.fill()
        hx, hy = cx - s * 0.45, cy - s * 0.18
        circle(ctx, hx, hy, s * 0.12); fill_stroke(ctx, body, line, 1.4)
        circle(ctx, hx - s * 0.04, hy - s * 0.03, s * 0.025); colour(ctx, "#3E2723"); ctx.fill()
        return
    if ears == "fluff":
        for dx, dy in ((-0.25, 0), (0, -0.1), (0.25, 0), (-0.12, 0.08), (0.14, 0.08)):
            circle(ctx, cx + dx * s, by + dy * s, s * 0.2)
            fill_stroke(ctx, body, "#BDBDBD", 1.4)
    else:
        ellipse(ctx, cx, by, s * (0.4 if not bird else 0.3), s * (0.24 if not bird else 0.26))
        fill_stroke(ctx, body, line, 1.6)
    if spots:
        for dx, dy, r in ((0.1, -0.05, 0.1), (-0.15, 0.05, 0.08)):
            ellipse(ctx, cx + dx * s, by + dy * s, r * s, r * s * 0.8)
            colour(ctx, spots); ctx.fill()
    ellipse(ctx, cx - s * 0.05, by - s * 0.1, s * 0.2, s * 0.07)
    colour(ctx, "#FFFFFF", 0.35); ctx.fill()
    if bird:
        poly(ctx, [(cx + s * 0.25, by - s * 0.05), (cx + s * 0.45, by - s * 0.25), (cx + s * 0.35, by + s * 0.05)])
        fill_stroke(ctx, body, line, 1.4)
        for dx in (-0.06, 0.06):
            ctx.new_path(); ctx.move_to(cx + dx * s, by + s * 0.24); ctx.line_to(cx + dx * s, cy)
            colour(ctx, P.ORANGE[2]); ctx.set_line_width(2); ctx.stroke()
    # head
    neck = extra == "neck"
    hx = cx - s * (0.38 if not bird else 0.26)
    hy = by - s * (0.32 if neck else 0.14 if not bird else 0.22)
    if neck:
        poly(ctx, [(cx - s * 0.3, by), (cx - s * 0.18, by - s * 0.05), (hx + s * 0.08, hy), (hx - s * 0.04, hy + s * 0.05)])
        fill_stroke(ctx, body, line, 1.4)
    hr = s * 0.17 * hs
    if ears == "horns":
        for dx in (-0.6, 0.6):
            poly(ctx, [(hx + dx * hr, hy - hr * 0.7), (hx + dx * hr * 1.5, hy - hr * 1.4), (hx + dx * hr * 0.4, hy - hr * 0.9)])
            fill_stroke(ctx, "#FFF8E1", "#A1887F", 1.2)
    if ears in ("long",):
        for dx in (-0.35, 0.25):
            ellipse(ctx, hx + dx * hr, hy - hr * 1.4, hr * 0.25, hr * 0.7, dx)
            fill_stroke(ctx, body, line, 1.2)
    if ears in ("cat", "pig"):
        for dx in (-0.6, 0.5):
            poly(ctx, [(hx + dx * hr - hr * 0.3, hy - hr * 0.6), (hx + dx * hr, hy - hr * 1.3), (hx + dx * hr + hr * 0.35, hy - hr * 0.7)])
            fill_stroke(ctx, body, line, 1.2)
    if ears == "mane":
        ellipse(ctx, hx + hr * 0.6, hy - hr * 0.2, hr * 0.4, hr * 1.1, -0.5)
        fill_stroke(ctx, "#5D4037", "#3E2723", 1.2)
    circle(ctx, hx, hy, hr)
    fill_stroke(ctx, body, line, 1.6)
    if ears == "fluff":
        circle(ctx, hx + hr * 0.2, hy - hr * 0.7, hr * 0.55)
        fill_stroke(ctx, "#FFFFFF", "#BDBDBD", 1.2)
        circle(ctx, hx, hy + hr * 0.1, hr * 0.75)
        fill_stroke(ctx, "#8D6E63" if breed == "sheep" else body, line, 1.2)
    if ears == "floppy":
        ellipse(ctx, hx + hr * 0.6, hy + hr * 0.1, hr * 0.3, hr * 0.65, -0.3)
        fill_stroke(ctx, spots or darker(body, 0.2), line, 1.2)
    if ears == "comb":
        for dx in (-0.3, 0.0, 0.3):
            circle(ctx, hx + dx * hr, hy - hr * 1.0, hr * 0.28)
            fill_stroke(ctx, P.RED[0], P.RED[2], 1.0)
    if bird:
        poly(ctx, [(hx - hr * 0.9, hy), (hx - hr * 1.6, hy + hr * 0.2), (hx - hr * 0.9, hy + hr * 0.4)])
        fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.0)
    if extra == "snout" or ears == "horns":
        ellipse(ctx, hx - hr * 0.55, hy + hr * 0.35, hr * 0.45, hr * 0.32)
        fill_stroke(ctx, "#F48FB1" if extra == "snout" else "#FFCCBC", line, 1.2)
        for dx in (-0.7, -0.4):
            circle(ctx, hx + dx * hr, hy + hr * 0.35, hr * 0.07); colour(ctx, "#5D4037"); ctx.fill()
    circle(ctx, hx - hr * 0.25, hy - hr * 0.15, hr * 0.14)
    colour(ctx, "#3E2723"); ctx.fill()
    circle(ctx, hx - hr * 0.29, hy - hr * 0.2, hr * 0.05)
    colour(ctx, "#FFFFFF"); ctx.fill()
