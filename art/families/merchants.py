"""The merchant board: the kind pictures of the event missions
("<keyword>.png", 64 x 64; "ordercar.png" comes from the interface), the
waiting task's hourglass, the round progress bar's fill, the round reward
box, the exchange toggle (a sun button) and its way back, and the merchant
himself."""
import math

import kit
import palette as P
from palette import darker, lighter
from paint import circle, colour, ellipse, fill_stroke, pill, poly, rounded_rect, star, text
from _ui import badge, button, portrait

FAMILY = "merchant board"
USES_DATABASE = False
SHEET = "merchants"
S = 64


def disc(ctx, tones):
    badge(ctx, S / 2, S / 2, 28, tones)


def head(ctx, cx, cy, r, shirt):
    ellipse(ctx, cx, cy + r * 1.7, r * 1.3, r * 0.9)
    fill_stroke(ctx, shirt[0], darker(shirt[2], 0.2), 1.5)
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, "#FFCC80", darker("#FFCC80", 0.3), 1.5)


def lottery(ctx, w, h):
    disc(ctx, P.PURPLE)
    rounded_rect(ctx, 14, 18, 36, 28, 5)
    fill_stroke(ctx, P.RED[0], darker(P.RED[2], 0.2), 2)
    for i in range(3):
        rounded_rect(ctx, 17 + i * 10.5, 23, 9, 18, 2)
        fill_stroke(ctx, "#FFFFFF", P.GREY[2], 1)
        text(ctx, "7", 21.5 + i * 10.5, 37, 12, fill=P.RED[2])
    ctx.new_path(); ctx.move_to(50, 24); ctx.line_to(55, 16)
    colour(ctx, P.GREY[2]); ctx.set_line_width(2.5); ctx.stroke()
    circle(ctx, 55, 15, 3.5); fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1)


def openboxs(ctx, w, h):
    disc(ctx, P.TEAL)
    rounded_rect(ctx, 14, 28, 36, 20, 3)
    fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 2)
    poly(ctx, [(14, 28), (18, 16), (46, 16), (50, 28)])
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    rounded_rect(ctx, 29, 24, 6, 10, 1.5)
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.5)


def getfriendinfo(ctx, w, h):
    disc(ctx, P.BLUE)
    ctx.save(); circle(ctx, S / 2, S / 2, 27); ctx.clip()
    head(ctx, 24, 26, 8, P.GO_GREEN)
    head(ctx, 41, 29, 8, P.ORANGE)
    ctx.restore()


def tradeshop(ctx, w, h):
    disc(ctx, P.GO_GREEN)
    rounded_rect(ctx, 17, 30, 30, 18, 2)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    for i in range(4):
        poly(ctx, [(13 + i * 9.5, 30), (17 + i * 9.5, 18), (26.5 + i * 9.5, 18), (22.5 + i * 9.5, 30)])
        fill_stroke(ctx, P.RED[0] if i % 2 == 0 else "#FFFFFF", darker(P.RED[2], 0.2), 1.2)
    circle(ctx, 32, 39, 4); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.2)


def friendharverst(ctx, w, h):
    disc(ctx, P.WHEAT)
    for dx, ang in ((-7, -0.35), (0, 0), (7, 0.35)):
        ctx.save(); ctx.translate(32 + dx, 44); ctx.rotate(ang)
        ctx.new_path(); ctx.move_to(0, 0); ctx.line_to(0, -24)
        colour(ctx, P.LEAF[2]); ctx.set_line_width(2); ctx.stroke()
        for k in range(4):
            ellipse(ctx, -2.5, -12 - k * 4, 2.4, 3.6, -0.5); fill_stroke(ctx, P.WHEAT[2], darker(P.WHEAT[2], 0.3), 1)
            ellipse(ctx, 2.5, -12 - k * 4, 2.4, 3.6, 0.5); fill_stroke(ctx, P.WHEAT[2], darker(P.WHEAT[2], 0.3), 1)
        ctx.restore()
    rounded_rect(ctx, 24, 40, 16, 5, 2); fill_stroke(ctx, P.RED[0], P.RED[2], 1)


def heart(ctx, cx, cy, r, tones):
    ctx.new_path()
    ctx.move_to(cx, cy + r)
    ctx.curve_to(cx - r * 1.6, cy - r * 0.2, cx - r * 0.6, cy - r * 1.4, cx, cy - r * 0.45)
    ctx.curve_to(cx + r * 0.6, cy - r * 1.4, cx + r * 1.6, cy - r * 0.2, cx, cy + r)
    ctx.close_path()
    fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 1.5)


def domate(ctx, w, h):
    disc(ctx, P.PINK)
    heart(ctx, 26, 30, 10, P.BERRY)
    heart(ctx, 39, 36, 9, P.RED)


def fruitrevive(ctx, w, h):
    disc(ctx, P.SKY)
    rounded_rect(ctx, 29, 32, 6, 16, 2); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.5)
    circle(ctx, 32, 26, 13); fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 2)
    for x, y in ((26, 24), (37, 22), (33, 31)):
        circle(ctx, x, y, 2.6); fill_stroke(ctx, P.TOMATO[0], P.TOMATO[2], 1)
    star(ctx, 47, 17, 6, 2.2, 4); fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1)


def helpnpc(ctx, w, h):
    disc(ctx, P.ORANGE)
    ctx.save(); circle(ctx, S / 2, S / 2, 27); ctx.clip()
    head(ctx, 27, 32, 9, P.CASH)
    ctx.restore()
    rounded_rect(ctx, 36, 12, 18, 13, 4); fill_stroke(ctx, "#FFFFFF", P.UI_BROWN, 1.5)
    poly(ctx, [(39, 24), (37, 29), (44, 24)]); fill_stroke(ctx, "#FFFFFF", P.UI_BROWN, 1.5)
    text(ctx, "!", 45, 23, 11, fill=P.RED[2])


def ordertrain(ctx, w, h):
    disc(ctx, P.CASH)
    rounded_rect(ctx, 12, 26, 28, 16, 3); fill_stroke(ctx, P.RED[0], P.RED[2], 2)
    rounded_rect(ctx, 36, 18, 16, 24, 3); fill_stroke(ctx, P.RED[0], P.RED[2], 2)
    rounded_rect(ctx, 39, 21, 10, 8, 2); fill_stroke(ctx, P.SKY[1], P.UI_BROWN, 1)
    rounded_rect(ctx, 16, 18, 6, 9, 1); fill_stroke(ctx, P.DARKGREY[0], P.DARKGREY[2], 1.2)
    for x in (19, 31, 45):
        circle(ctx, x, 45, 5); fill_stroke(ctx, P.DARKGREY[0], P.DARKGREY[2], 1.5)


def destroytree(ctx, w, h):
    disc(ctx, P.LEAF)
    ctx.save(); ctx.translate(32, 33); ctx.rotate(-0.7)
    rounded_rect(ctx, -2.5, -18, 5, 36, 2); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.5)
    poly(ctx, [(-2, -18), (-14, -20), (-15, -6), (-2, -9)])
    fill_stroke(ctx, P.STONE[1], darker(P.STONE[2], 0.2), 1.5)
    ctx.restore()


def hourglass(ctx, w, h):
    disc(ctx, P.GREY)
    for y in (14, 46):
        rounded_rect(ctx, 20, y, 24, 5, 2); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.5)
    poly(ctx, [(23, 19), (41, 19), (33, 32), (41, 46), (23, 46), (31, 32)])
    fill_stroke(ctx, lighter(P.SKY[1], 0.3), P.UI_BROWN, 1.5)
    poly(ctx, [(26, 22), (38, 22), (32, 30)]); colour(ctx, P.WHEAT[2]); ctx.fill()
    poly(ctx, [(27, 45), (37, 45), (32, 39)]); colour(ctx, P.WHEAT[2]); ctx.fill()


def bar_fill(ctx, w, h):
    pill(ctx, 2, 2, w - 4, h - 4)
    fill_stroke(ctx, P.GO_GREEN[0], darker(P.GO_GREEN[2], 0.2), 2)
    pill(ctx, 5, 5, (w - 10) * 0.35, h - 10)
    colour(ctx, P.GO_GREEN[1], 0.7); ctx.fill()


def reward_box(ctx, w, h):
    rounded_rect(ctx, 12, 40, w - 24, h - 52, 6)
    fill_stroke(ctx, P.PURPLE[0], darker(P.PURPLE[2], 0.2), 2.5)
    rounded_rect(ctx, 8, 28, w - 16, 16, 4)
    fill_stroke(ctx, P.PURPLE[1], darker(P.PURPLE[2], 0.2), 2.5)
    rounded_rect(ctx, w / 2 - 7, 28, 14, h - 40, 2)
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.5)
    for dx in (-1, 1):
        ellipse(ctx, w / 2 + dx * 12, 22, 12, 7, dx * 0.5)
        fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.5)
    star(ctx, w * 0.8, h * 0.2, 8, 3, 4); fill_stroke(ctx, "#FFFFFF", P.GOLD[2], 1)


def sun(ctx, cx, cy, r):
    for k in range(12):
        a = k * math.pi / 6
        poly(ctx, [(cx + math.cos(a - 0.12) * r, cy + math.sin(a - 0.12) * r),
                   (cx + math.cos(a) * r * 1.45, cy + math.sin(a) * r * 1.45),
                   (cx + math.cos(a + 0.12) * r, cy + math.sin(a + 0.12) * r)])
        fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1)
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 2)


def sun_button(ctx, w, h):
    badge(ctx, w / 2, h / 2, w / 2 - 4, P.SKY)
    sun(ctx, w / 2, h / 2, w * 0.22)


def return_button(ctx, w, h):
    badge(ctx, w / 2, h / 2, w / 2 - 4, P.GO_GREEN)
    poly(ctx, [(w * 0.28, h * 0.5), (w * 0.5, h * 0.3), (w * 0.5, h * 0.42), (w * 0.72, h * 0.42),
               (w * 0.72, h * 0.58), (w * 0.5, h * 0.58), (w * 0.5, h * 0.7)])
    fill_stroke(ctx, "#FFFFFF", darker(P.GO_GREEN[2], 0.3), 2)


def merchant(ctx, w, h):
    portrait(ctx, w, h, skin="#FFCC80", hair="#4E342E", shirt=P.PURPLE, bg=lighter(P.WHEAT[1], 0.3))
    # a traveller's hat
    ellipse(ctx, w / 2, h * 0.3, w * 0.34, h * 0.06)
    fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 2)
    rounded_rect(ctx, w * 0.34, h * 0.12, w * 0.32, h * 0.18, 4)
    fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 2)


def buff(kind):
    """The exchange's three buffs: the truck's coins doubled, its exp
    doubled, the workshops faster."""
    def draw(ctx, w, h):
        badge(ctx, w / 2, h / 2, 28, P.GOLD if kind == 1 else P.GO_GREEN if kind == 2 else P.CASH)
        if kind == 1:
            for dx in (-6, 6):
                circle(ctx, w / 2 + dx, h / 2 + 2, 11)
                fill_stroke(ctx, P.COIN[0], darker(P.COIN[2], 0.3), 2)
            text(ctx, "x2", w / 2, h * 0.9, 14, fill="#FFFFFF", outline=P.UI_BROWN)
        elif kind == 2:
            star(ctx, w / 2, h / 2, 16, 7)
            fill_stroke(ctx, P.WHEAT[0], darker(P.WHEAT[2], 0.3), 2)
            text(ctx, "x2", w / 2, h * 0.9, 14, fill="#FFFFFF", outline=P.UI_BROWN)
        else:
            circle(ctx, w / 2, h / 2, 15)
            fill_stroke(ctx, "#FFFFFF", P.UI_BROWN, 2)
            ctx.new_path(); ctx.move_to(w / 2, h / 2); ctx.line_to(w / 2, h / 2 - 10)
            ctx.move_to(w / 2, h / 2); ctx.line_to(w / 2 + 8, h / 2 + 3)
            colour(ctx, P.UI_BROWN); ctx.set_line_width(2.5); ctx.stroke()
            text(ctx, "-15%", w / 2, h * 0.93, 12, fill="#FFFFFF", outline=P.UI_BROWN)
    return draw


KEYWORDS = (("lottery", lottery), ("openboxs", openboxs), ("getfriendinfo", getfriendinfo),
            ("tradeshop", tradeshop), ("friendharverst", friendharverst), ("domate", domate),
            ("fruitrevive", fruitrevive), ("helpnpc", helpnpc), ("ordertrain", ordertrain),
            ("destroytree", destroytree))


def build(db):
    out = [kit.Image(name + ".png", S, S, draw, SHEET) for name, draw in KEYWORDS]
    out += [kit.Image("missionNling.png", S, S, hourglass, SHEET),
            kit.Image("missionBarFill.png", 28, 260, bar_fill, SHEET),
            kit.Image("missionBox.png", 96, 96, reward_box, SHEET),
            kit.Image("missionjidutiao1.png", 110, 110, sun_button, SHEET),
            kit.Image("misssionReturn.png", 110, 110, return_button, SHEET),
            kit.Image("merchantMan.png", 120, 140, merchant, SHEET)]
    out += [kit.Image("merchantBuff%d.png" % k, S, S, buff(k), SHEET) for k in (1, 2, 3)]
    return out
