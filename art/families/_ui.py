"""Interface shapes: cream panels with a brown border and rounded corners
(nine-slice pieces), pill buttons, plates, badges, stars and small symbols."""
import math

import palette as P
from palette import darker, lighter, mix
from paint import (circle, colour, ellipse, fill_stroke, pill, poly, rounded_rect, star, text)


def panel(ctx, w, h, fill=P.UI_CREAM, border=P.UI_BROWN, r=12, bw=3, inset=2):
    """A cream panel: 3-point brown border, rounded corners, a soft inner
    highlight along the top."""
    rounded_rect(ctx, inset, inset + 1, w - 2 * inset, h - 2 * inset - 1, r)
    colour(ctx, darker(border, 0.2), 0.35); ctx.fill()
    rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset - 2, r)
    fill_stroke(ctx, fill, border, bw)
    rounded_rect(ctx, inset + bw + 2, inset + bw + 2, w - 2 * (inset + bw + 2), 6, 3)
    colour(ctx, "#FFFFFF", 0.45); ctx.fill()


def button(ctx, w, h, tones, label=None, size=None):
    """A pill button: light top half, base, 2-point darker outline, white
    text with a dark outline."""
    base, light, dark = tones
    pill(ctx, 1, 3, w - 2, h - 4)
    colour(ctx, darker(dark, 0.2)); ctx.fill()
    pill(ctx, 1, 1, w - 2, h - 4)
    fill_stroke(ctx, base, darker(dark, 0.15), 2)
    pill(ctx, 6, 4, w - 12, (h - 4) * 0.42)
    colour(ctx, light, 0.65); ctx.fill()
    if label:
        text(ctx, label, w / 2, h / 2 + (size or h * 0.36) * 0.36, size or h * 0.36,
             fill="#FFFFFF", outline=darker(dark, 0.3))


def plate(ctx, w, h, r=None):
    """The dark translucent plate under HUD numbers."""
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r if r is not None else (h - 2) / 2)
    colour(ctx, (0.16, 0.11, 0.09, 0.55)); ctx.fill_preserve()
    colour(ctx, (1, 1, 1, 0.35)); ctx.set_line_width(1.5); ctx.stroke()


def bar(ctx, w, h, tones, bg=False):
    pill(ctx, 1, 1, w - 2, h - 2)
    if bg:
        fill_stroke(ctx, "#5D4037", "#3E2723", 2)
        pill(ctx, 4, 4, w - 8, h - 8)
        colour(ctx, "#3E2723", 0.6); ctx.fill()
        return
    fill_stroke(ctx, tones[0], tones[2], 1.5)
    pill(ctx, 4, 3, w - 8, (h - 4) * 0.4)
    colour(ctx, tones[1], 0.8); ctx.fill()


def gold_star(ctx, cx, cy, r, full=True):
    star(ctx, cx, cy, r, r * 0.48)
    if full:
        fill_stroke(ctx, P.COIN[0], darker(P.COIN[2], 0.25), 2)
        star(ctx, cx - r * 0.1, cy - r * 0.12, r * 0.5, r * 0.24)
        colour(ctx, P.COIN[1], 0.8); ctx.fill()
    else:
        fill_stroke(ctx, "#D7CCC8", "#8D6E63", 2)


def badge(ctx, cx, cy, r, tones):
    circle(ctx, cx, cy + 1.5, r)
    colour(ctx, darker(tones[2], 0.2)); ctx.fill()
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 2)
    ellipse(ctx, cx - r * 0.3, cy - r * 0.45, r * 0.45, r * 0.22, -0.3)
    colour(ctx, tones[1], 0.8); ctx.fill()


def check(ctx, cx, cy, s, c="#FFFFFF", width=None):
    ctx.new_path()
    ctx.move_to(cx - s * 0.45, cy)
    ctx.line_to(cx - s * 0.1, cy + s * 0.35)
    ctx.line_to(cx + s * 0.5, cy - s * 0.4)
    colour(ctx, darker(P.GO_GREEN[2], 0.3)); ctx.set_line_width((width or s * 0.22) + 2.5); ctx.stroke_preserve()
    colour(ctx, c); ctx.set_line_width(width or s * 0.22); ctx.stroke()


def arrow_down(ctx, cx, cy, s, tones=P.GO_GREEN):
    poly(ctx, [(cx - s * 0.25, cy - s * 0.5), (cx + s * 0.25, cy - s * 0.5), (cx + s * 0.25, cy),
               (cx + s * 0.5, cy), (cx, cy + s * 0.5), (cx - s * 0.5, cy), (cx - s * 0.25, cy)])
    fill_stroke(ctx, tones[0], darker(tones[2], 0.25), 2.5)


def lock(ctx, cx, cy, s):
    ctx.new_path()
    ctx.arc(cx, cy - s * 0.1, s * 0.28, math.pi, 0)
    colour(ctx, "#78909C"); ctx.set_line_width(s * 0.12); ctx.stroke()
    rounded_rect(ctx, cx - s * 0.4, cy - s * 0.1, s * 0.8, s * 0.6, s * 0.1)
    fill_stroke(ctx, P.COIN[0], darker(P.COIN[2], 0.3), 2)
    circle(ctx, cx, cy + s * 0.15, s * 0.08); colour(ctx, "#5D4037"); ctx.fill()


def portrait(ctx, w, h, skin="#FFCC80", hair="#6D4C41", shirt=P.CASH, bg=P.SKY[0]):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 8)
    fill_stroke(ctx, bg, P.UI_BROWN, 3)
    ctx.save(); rounded_rect(ctx, 3.5, 3.5, w - 7, h - 7, 7); ctx.clip()
    ellipse(ctx, w / 2, h * 1.02, w * 0.42, h * 0.32)
    fill_stroke(ctx, shirt[0], shirt[2], 2)
    circle(ctx, w / 2, h * 0.48, w * 0.24)
    fill_stroke(ctx, skin, darker(skin, 0.3), 2)
    ctx.new_path(); ctx.arc(w / 2, h * 0.46, w * 0.25, math.pi * 1.05, math.pi * 1.95)
    ctx.close_path()
    fill_stroke(ctx, hair, darker(hair, 0.3), 2)
    for dx in (-0.09, 0.09):
        circle(ctx, w / 2 + dx * w, h * 0.5, w * 0.025); colour(ctx, "#3E2723"); ctx.fill()
    ctx.new_path(); ctx.arc(w / 2, h * 0.55, w * 0.07, 0.3, math.pi - 0.3)
    colour(ctx, "#8D4A3A"); ctx.set_line_width(1.5); ctx.stroke()
    ctx.restore()
