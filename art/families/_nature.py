"""Trees, stones, water and grass shared by the scenery, the obstacles and
the decorations."""
import math
import random

import palette as P
from palette import darker, lighter, mix
from paint import (ball, circle, colour, ellipse, fill_stroke, leaf, poly, shadow_ellipse)


def pine(ctx, x, y, h, tones=P.LEAF, trunk=P.WOOD):
    """A pine standing at ground point (x, y), h points tall."""
    shadow_ellipse(ctx, x + 3, y, h * 0.28, h * 0.1)
    ctx.rectangle(x - h * 0.04, y - h * 0.18, h * 0.08, h * 0.2)
    fill_stroke(ctx, trunk[2], darker(trunk[2], 0.3), 1.2)
    dark = mix(tones[2], "#1B5E20", 0.4)
    for i, (w, top, bot) in enumerate(((0.34, 0.55, 0.12), (0.27, 0.78, 0.36), (0.19, 1.0, 0.6))):
        pts = [(x, y - h * top), (x + h * w, y - h * bot), (x - h * w, y - h * bot)]
        poly(ctx, pts)
        fill_stroke(ctx, tones[0] if i else dark, darker(tones[2], 0.3), 1.4)
        poly(ctx, [(x, y - h * top), (x + h * w, y - h * bot), (x + h * w * 0.1, y - h * bot)])
        colour(ctx, tones[2], 0.5); ctx.fill()
        poly(ctx, [(x, y - h * top), (x - h * w * 0.55, y - h * (bot + (top - bot) * 0.45)),
                   (x - h * w * 0.2, y - h * (bot + (top - bot) * 0.5))])
        colour(ctx, tones[1], 0.6); ctx.fill()


def oak(ctx, x, y, h, tones=P.GRASS, trunk=P.WOOD, fruit=None):
    """A round leafy tree at ground point (x, y)."""
    shadow_ellipse(ctx, x + 4, y, h * 0.34, h * 0.12)
    poly(ctx, [(x - h * 0.06, y), (x + h * 0.06, y), (x + h * 0.04, y - h * 0.45), (x - h * 0.04, y - h * 0.45)])
    fill_stroke(ctx, trunk[0], darker(trunk[2], 0.3), 1.2)
    r = h * 0.3
    cy = y - h * 0.62
    for dx, dy, rr in ((-0.55, 0.25, 0.62), (0.55, 0.25, 0.62), (0, -0.35, 0.7), (0, 0.2, 0.75)):
        ball(ctx, x + dx * r, cy + dy * r, r * rr, (tones[0], tones[1], tones[2]), 1.4,
             darker(tones[2], 0.3))
    if fruit:
        rnd = random.Random(int(h * 10))
        for i in range(7):
            a = rnd.random() * math.pi * 2
            d = rnd.random() * r * 0.85
            circle(ctx, x + math.cos(a) * d, cy + math.sin(a) * d * 0.8, max(2.2, h * 0.035))
            fill_stroke(ctx, fruit[0], fruit[2], 1.0)


def stone(ctx, x, y, r, tones=P.STONE):
    shadow_ellipse(ctx, x + 2, y, r * 1.1, r * 0.4)
    pts = [(x - r, y), (x - r * 0.8, y - r * 0.6), (x - r * 0.2, y - r * 0.95), (x + r * 0.6, y - r * 0.75),
           (x + r, y - r * 0.2), (x + r * 0.7, y + r * 0.1), (x - r * 0.3, y + r * 0.15)]
    poly(ctx, pts)
    fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 1.4)
    poly(ctx, [(x - r * 0.8, y - r * 0.6), (x - r * 0.2, y - r * 0.95), (x + r * 0.6, y - r * 0.75),
               (x + r * 0.1, y - r * 0.35), (x - r * 0.5, y - r * 0.3)])
    colour(ctx, tones[1]); ctx.fill()
    poly(ctx, [(x + r * 0.6, y - r * 0.75), (x + r, y - r * 0.2), (x + r * 0.7, y + r * 0.1), (x + r * 0.2, y - r * 0.1)])
    colour(ctx, tones[2], 0.7); ctx.fill()


def tuft(ctx, x, y, s, tones=P.GRASS):
    for a in (-0.5, -0.15, 0.2, 0.55):
        ctx.new_path()
        ctx.move_to(x + a * s * 0.6, y)
        ctx.curve_to(x + a * s * 0.7, y - s * 0.5, x + a * s * 1.4, y - s * 0.8, x + a * s * 1.6, y - s)
        ctx.line_to(x + a * s * 0.6 + s * 0.12, y)
        ctx.close_path()
        colour(ctx, tones[2] if a < 0 else tones[1])
        ctx.fill()


def flower(ctx, x, y, r, c):
    for i in range(5):
        a = i * 2 * math.pi / 5
        circle(ctx, x + math.cos(a) * r * 0.7, y + math.sin(a) * r * 0.5, r * 0.55)
        fill_stroke(ctx, c, darker(c, 0.25), 0.6)
    circle(ctx, x, y, r * 0.4)
    colour(ctx, "#FFEB3B"); ctx.fill()


def iso_blob(ctx, cx, cy, rx, ry, seed, bumps=9, jitter=0.12):
    """A soft irregular isometric patch (an ellipse 2:1 with bumps)."""
    rnd = random.Random(seed)
    pts = []
    for i in range(bumps):
        a = i * 2 * math.pi / bumps
        k = 1 + (rnd.random() - 0.5) * 2 * jitter
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    ctx.new_path()
    n = len(pts)
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        m = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        if i == 0:
            ctx.move_to(*m)
        else:
            ctx.curve_to(p0[0], p0[1], p0[0], p0[1], m[0], m[1])
    p0 = pts[0]
    m = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
    ctx.curve_to(p0[0], p0[1], p0[0], p0[1], m[0], m[1])
    ctx.close_path()


def water(ctx, cx, cy, rx, ry, seed, bank=True):
    """A pond: a sandy bank, the water with a light rim and a few glints."""
    if bank:
        iso_blob(ctx, cx, cy + 2, rx + 6, ry + 4, seed)
        fill_stroke(ctx, "#D7C49E", darker("#B59F72", 0.2), 1.2)
    iso_blob(ctx, cx, cy, rx, ry, seed)
    fill_stroke(ctx, P.WATER[0], P.WATER[2], 1.4)
    iso_blob(ctx, cx + rx * 0.08, cy + ry * 0.12, rx * 0.8, ry * 0.72, seed + 1)
    colour(ctx, P.WATER[2], 0.25); ctx.fill()
    glints(ctx, cx, cy, rx, ry, seed)


def glints(ctx, cx, cy, rx, ry, seed):
    """Three short white strokes of light on water, placed by the seed."""
    rnd = random.Random(seed)
    for i in range(3):
        gx = cx + (rnd.random() - 0.5) * rx
        gy = cy + (rnd.random() - 0.5) * ry
        ctx.new_path(); ctx.move_to(gx - 6, gy); ctx.line_to(gx + 6, gy)
        colour(ctx, "#FFFFFF", 0.75); ctx.set_line_width(1.5); ctx.stroke()
