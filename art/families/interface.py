"""Interface pictures: dialog frames and nine-slice pieces, buttons, tabs,
tips and bubbles (sheet "ui"); the HUD (sheet "hud"); the tap menu's tool
pictures and badges (sheet "clicktips").

Nine-slice pieces are small and square-cornered enough that any 12-point
inset slices them: the corners hold the rounded border, the middle is flat."""
import math

import kit
import palette as P
from palette import darker, lighter, mix
from paint import (ball, circle, colour, ellipse, fill_stroke, leaf, pill, poly, rounded_rect,
                   shadow_ellipse, star, text)
from _animals import animal
from _ui import (arrow_down, badge, bar, button, check, gold_star, lock, panel, plate, portrait)

FAMILY = "interface"


def P_(fn, *a, **k):
    return lambda ctx, w, h: fn(ctx, w, h, *a, **k)


def bubble(ctx, w, h, tail="bottom"):
    """A cream speech bubble with a tail."""
    th = 12
    if tail == "bottom":
        panel(ctx, w, h - th + 2)
        poly(ctx, [(w * 0.45, h - th - 2), (w * 0.55, h - th - 2), (w * 0.5, h - 2)])
    elif tail == "left":
        ctx.save(); ctx.translate(th - 2, 0); panel(ctx, w - th + 2, h); ctx.restore()
        poly(ctx, [(th + 1, h * 0.4), (th + 1, h * 0.6), (1, h * 0.5)])
    else:
        panel(ctx, w, h)
        return
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 3)
    if tail == "bottom":
        ctx.rectangle(w * 0.45 + 2, h - th - 6, w * 0.1 - 4, 5)
    else:
        ctx.rectangle(th, h * 0.4 + 2, 5, h * 0.2 - 4)
    colour(ctx, P.UI_CREAM); ctx.fill()


def tab(ctx, w, h, selected):
    """A dialog tab. The chosen one is lit: warm gold with a light top and a
    shine across it; the others are muted, a greyed cream with a soft
    border, so the chosen tab reads at a glance."""
    if selected:
        base, light, edge = P.GOLD[0], P.GOLD[1], darker(P.GOLD[2], 0.25)
        rounded_rect(ctx, 2, 2, w - 4, h + 10, 10)
        fill_stroke(ctx, base, edge, 3)
        # The light upper half.
        rounded_rect(ctx, 5, 5, w - 10, h * 0.45, 8)
        colour(ctx, light, 0.85); ctx.fill()
        # The shine: a white streak along the top.
        rounded_rect(ctx, 10, 6, w - 20, max(3, h * 0.14), 3)
        colour(ctx, "#FFFFFF", 0.8); ctx.fill()
    else:
        muted = mix(P.UI_CREAM_DARK, "#9E9E9E", 0.45)
        rounded_rect(ctx, 2, 2, w - 4, h + 10, 10)
        fill_stroke(ctx, muted, mix(P.UI_BROWN, "#9E9E9E", 0.5), 2)
        rounded_rect(ctx, 6, 6, w - 12, h, 8)
        colour(ctx, "#000000", 0.08); ctx.fill()


def editbox(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 8)
    fill_stroke(ctx, "#FFFFFF", mix(P.UI_BROWN, P.UI_CREAM, 0.4), 2)
    rounded_rect(ctx, 4, 4, w - 8, 4, 2)
    colour(ctx, "#000000", 0.06); ctx.fill()


def round_frame(ctx, w, h, tones=P.COIN):
    circle(ctx, w / 2, h / 2, w / 2 - 3)
    fill_stroke(ctx, P.UI_CREAM, darker(tones[2], 0.2), 4)


def progress_ring(ctx, w, h):
    for i in range(12):
        a = i * math.pi / 6
        circle(ctx, w / 2 + math.cos(a) * w * 0.35, h / 2 + math.sin(a) * h * 0.35, w * 0.07)
        colour(ctx, "#FFFFFF", 0.25 + 0.75 * i / 11); ctx.fill()


def white_ring(ctx, w, h):
    circle(ctx, w / 2, h / 2, w / 2 - 6)
    colour(ctx, "#FFFFFF")
    ctx.set_line_width(8)
    ctx.stroke()


def gear_icon(ctx, cx, cy, r, tones=P.STONE):
    ctx.new_path()
    for i in range(16):
        a = i * math.pi / 8
        rr = r if i % 2 == 0 else r * 0.78
        ctx.line_to(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
    ctx.close_path()
    fill_stroke(ctx, tones[0], darker(tones[2], 0.3), 2)
    circle(ctx, cx, cy, r * 0.35); fill_stroke(ctx, tones[1], darker(tones[2], 0.3), 2)


def sickle(ctx, w, h):
    ctx.new_path()
    ctx.arc(w * 0.52, h * 0.42, w * 0.3, math.pi * 1.05, math.pi * 2.0)
    ctx.arc_negative(w * 0.58, h * 0.46, w * 0.22, math.pi * 1.95, math.pi * 1.15)
    ctx.close_path()
    fill_stroke(ctx, P.STONE[1], darker(P.STONE[2], 0.3), 2)
    ctx.save(); ctx.translate(w * 0.3, h * 0.62); ctx.rotate(0.8)
    rounded_rect(ctx, -4, -3, 26, 8, 4); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 2)
    ctx.restore()


def basket(ctx, w, h, fill=None):
    ctx.new_path(); ctx.arc(w / 2, h * 0.5, w * 0.28, math.pi, 0)
    colour(ctx, P.WOOD[2]); ctx.set_line_width(4); ctx.stroke()
    poly(ctx, [(w * 0.16, h * 0.5), (w * 0.84, h * 0.5), (w * 0.74, h * 0.86), (w * 0.26, h * 0.86)])
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    for t in (0.62, 0.74):
        ctx.new_path(); ctx.move_to(w * 0.2, h * t); ctx.line_to(w * 0.8, h * t)
        colour(ctx, P.WOOD[2], 0.7); ctx.set_line_width(1.5); ctx.stroke()
    if fill:
        for dx in (-0.12, 0.1):
            circle(ctx, w * (0.5 + dx), h * 0.45, w * 0.11)
            fill_stroke(ctx, fill[0], fill[2], 1.5)


def can(ctx, w, h, tones=P.CASH):
    rounded_rect(ctx, w * 0.25, h * 0.35, w * 0.45, h * 0.45, 6)
    fill_stroke(ctx, tones[0], tones[2], 2)
    poly(ctx, [(w * 0.68, h * 0.45), (w * 0.9, h * 0.25), (w * 0.92, h * 0.32), (w * 0.7, h * 0.6)])
    fill_stroke(ctx, tones[0], tones[2], 2)
    for i in range(3):
        circle(ctx, w * (0.9 + 0.03 * i), h * (0.38 + 0.1 * i), 2.2)
        colour(ctx, P.WATER[0]); ctx.fill()
    ctx.new_path(); ctx.arc(w * 0.47, h * 0.35, w * 0.16, math.pi, 0)
    colour(ctx, tones[2]); ctx.set_line_width(3); ctx.stroke()


def horn(ctx, w, h):
    poly(ctx, [(w * 0.2, h * 0.45), (w * 0.75, h * 0.2), (w * 0.75, h * 0.8), (w * 0.2, h * 0.55)])
    fill_stroke(ctx, P.COIN[0], darker(P.COIN[2], 0.3), 2)
    ellipse(ctx, w * 0.75, h * 0.5, w * 0.08, h * 0.3)
    fill_stroke(ctx, P.COIN[1], darker(P.COIN[2], 0.3), 2)


def hand(ctx, w, h):
    # a sack over the shoulder: taking from a friend's plot
    ellipse(ctx, w * 0.5, h * 0.58, w * 0.3, h * 0.28)
    fill_stroke(ctx, "#D7B98A", darker("#A1887F", 0.3), 2)
    poly(ctx, [(w * 0.4, h * 0.3), (w * 0.6, h * 0.3), (w * 0.56, h * 0.38), (w * 0.44, h * 0.38)])
    fill_stroke(ctx, "#D7B98A", darker("#A1887F", 0.3), 2)
    ctx.new_path(); ctx.move_to(w * 0.42, h * 0.36); ctx.line_to(w * 0.58, h * 0.36)
    colour(ctx, P.ROOF[2]); ctx.set_line_width(3); ctx.stroke()
    text(ctx, "?", w * 0.5, h * 0.7, h * 0.26, fill=P.UI_BROWN)


def shoo_hand(ctx, w, h):
    # an open palm raised to shoo an animal away
    skin, line = "#F5C9A0", darker("#C68B59", 0.2)
    for i, (dx, top) in enumerate(((-0.2, 0.2), (-0.07, 0.14), (0.06, 0.16), (0.18, 0.24))):
        ctx.save()
        ctx.translate(w * (0.5 + dx), h * 0.5)
        ctx.rotate((i - 1.5) * 0.12)
        rounded_rect(ctx, -w * 0.055, -h * (0.5 - top), w * 0.11, h * 0.34, w * 0.055)
        fill_stroke(ctx, skin, line, 2)
        ctx.restore()
    rounded_rect(ctx, w * 0.28, h * 0.42, w * 0.46, h * 0.36, w * 0.14)
    fill_stroke(ctx, skin, line, 2)
    ctx.save()
    ctx.translate(w * 0.27, h * 0.6)
    ctx.rotate(-0.7)
    rounded_rect(ctx, -w * 0.06, -h * 0.16, w * 0.12, h * 0.26, w * 0.06)
    fill_stroke(ctx, skin, line, 2)
    ctx.restore()
    # motion lines: the wave
    colour(ctx, P.UI_BROWN)
    ctx.set_line_width(2.5)
    for k in range(3):
        ctx.new_path()
        ctx.arc(w * 0.5, h * 0.52, w * (0.4 + 0.05 * k), -2.6, -2.2)
        ctx.stroke()


def turn_arrows(ctx, w, h):
    # the lifted object's turn button: two arrows chasing each other round
    badge(ctx, w / 2, h * 0.46, w * 0.36, P.GO_GREEN)
    cx, cy, r = w / 2, h * 0.46, w * 0.2
    for start in (0.3, math.pi + 0.3):
        ctx.new_path()
        ctx.arc(cx, cy, r, start, start + 2.2)
        colour(ctx, "#FFFFFF"); ctx.set_line_width(w * 0.07); ctx.stroke()
        end = start + 2.2
        tip = (cx + r * math.cos(end), cy + r * math.sin(end))
        along = (-math.sin(end), math.cos(end))
        out = (math.cos(end), math.sin(end))
        s = w * 0.1
        poly(ctx, [(tip[0] + along[0] * s * 1.2, tip[1] + along[1] * s * 1.2),
                   (tip[0] + out[0] * s, tip[1] + out[1] * s),
                   (tip[0] - out[0] * s, tip[1] - out[1] * s)])
        colour(ctx, "#FFFFFF"); ctx.fill()


def store_box(ctx, w, h):
    # the decoration's put-back button: a crate with an arrow going into it
    rounded_rect(ctx, w * 0.2, h * 0.48, w * 0.6, h * 0.34, 4)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    ctx.move_to(w * 0.2, h * 0.6); ctx.line_to(w * 0.8, h * 0.6)
    colour(ctx, P.WOOD[2]); ctx.set_line_width(2); ctx.stroke()
    poly(ctx, [(w * 0.42, h * 0.1), (w * 0.58, h * 0.1), (w * 0.58, h * 0.3), (w * 0.68, h * 0.3),
               (w * 0.5, h * 0.5), (w * 0.32, h * 0.3), (w * 0.42, h * 0.3)])
    fill_stroke(ctx, P.GO_GREEN[0], P.GO_GREEN[2], 2)


def tool(draw):
    def d(ctx, w, h):
        shadow_ellipse(ctx, w / 2, h * 0.88, w * 0.3, h * 0.07)
        draw(ctx, w, h)
    return d


def heart(ctx, cx, cy, s, tones=P.BERRY):
    ctx.new_path()
    ctx.move_to(cx, cy + s * 0.45)
    ctx.curve_to(cx - s * 0.7, cy, cx - s * 0.45, cy - s * 0.55, cx, cy - s * 0.2)
    ctx.curve_to(cx + s * 0.45, cy - s * 0.55, cx + s * 0.7, cy, cx, cy + s * 0.45)
    ctx.close_path()
    fill_stroke(ctx, tones[0], tones[2], 2)


def medal(ctx, w, h, tones=P.COIN, n=None):
    poly(ctx, [(w * 0.35, 2), (w * 0.5, h * 0.4), (w * 0.65, 2)])
    fill_stroke(ctx, P.CASH[0], P.CASH[2], 2)
    badge(ctx, w / 2, h * 0.6, w * 0.32, tones)
    star(ctx, w / 2, h * 0.6, w * 0.18, w * 0.08)
    colour(ctx, lighter(tones[0], 0.5)); ctx.fill()


def flag(ctx, w, h):
    ctx.rectangle(w * 0.2, h * 0.1, 3, h * 0.8); fill_stroke(ctx, P.WOOD[2], P.WOOD[2], 1)
    poly(ctx, [(w * 0.24, h * 0.12), (w * 0.85, h * 0.25), (w * 0.24, h * 0.42)])
    fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2)


def build(db):
    out = []
    U = lambda n, w, h, f: out.append(kit.Image(n, w, h, f, "ui"))
    H = lambda n, w, h, f: out.append(kit.Image(n, w, h, f, "hud"))
    C = lambda n, w, h, f: out.append(kit.Image(n, w, h, f, "clicktips"))
    # dialog frames and nine-slice pieces
    U("DlgTip.png", 64, 64, P_(panel))
    U("DlgTipVertical.png", 64, 80, P_(bubble, "bottom"))
    U("DlgTipVertical2.png", 64, 80, P_(bubble, "bottom"))
    U("DlgTipHorizontal.png", 80, 64, P_(bubble, "left"))
    U("NpcTip.png", 96, 96, P_(bubble, "bottom"))
    U("achieveTipBg.png", 64, 64, P_(panel, fill=lighter(P.UI_CREAM, 0.3), border=P.COIN[2]))
    U("DlgEditBox.png", 48, 40, editbox)
    U("lockPanel.png", 64, 64, P_(panel, fill="#D7CCC8", border="#8D6E63"))
    U("numBg.png", 40, 26, lambda c, w, h: (pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.UI_CREAM, P.UI_BROWN, 2)))
    U("DlgTabBtnSelected.png", 96, 44, P_(tab, True))
    U("DlgTabBtnUnselected.png", 96, 44, P_(tab, False))
    U("DlgTabBtn2Selected.png", 120, 44, P_(tab, True))
    U("DlgTabBtn2Unselected.png", 120, 44, P_(tab, False))
    # buttons: green go, grey disabled, orange paid, red and yellow
    U("greenNormalBtn.png", 140, 52, P_(button, P.GO_GREEN))
    U("grayNormalBtn.png", 140, 52, P_(button, P.DISABLED))
    U("yellowNormalBtn.png", 140, 52, P_(button, P.WARN_ORANGE))
    U("redNormalBtn.png", 140, 52, P_(button, P.RED))
    # symbols
    U("DownArrow.png", 40, 48, lambda c, w, h: arrow_down(c, w / 2, h / 2, 36))
    U("menu_arrow.png", 32, 32, lambda c, w, h: (poly(c, [(8, 4), (26, 16), (8, 28)]), fill_stroke(c, P.GO_GREEN[0], P.GO_GREEN[2], 2)))
    U("upgradeStar_full.png", 32, 32, lambda c, w, h: gold_star(c, w / 2, h / 2 + 1, 14, True))
    U("upgradeStar_empty.png", 32, 32, lambda c, w, h: gold_star(c, w / 2, h / 2 + 1, 14, False))
    U("selected.png", 36, 36, lambda c, w, h: (badge(c, w / 2, h / 2, 15, P.GO_GREEN), check(c, w / 2, h / 2, 18)))
    U("unselected.png", 36, 36, lambda c, w, h: (circle(c, w / 2, h / 2, 15), fill_stroke(c, "#FFFFFF", "#A1887F", 2.5)))
    U("checkMark.png", 36, 36, lambda c, w, h: check(c, w / 2, h / 2, 28, P.GO_GREEN[0]))
    U("isvip.png", 44, 24, lambda c, w, h: (pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.COIN[0], darker(P.COIN[2], 0.3), 2),
                                             text(c, "VIP", w / 2, h * 0.72, 13, fill="#FFFFFF", outline=darker(P.COIN[2], 0.3))))
    U("orderNail.png", 20, 20, lambda c, w, h: ball(c, w / 2, h / 2, 7, P.ROOF, 1.5))
    U("server_error.png", 96, 96, lambda c, w, h: (badge(c, w / 2, h / 2, 40, P.WARN_ORANGE),
                                                   text(c, "!", w / 2, h * 0.68, 50, fill="#FFFFFF", outline=P.WARN_ORANGE[2])))
    U("defaultUserImg.png", 72, 72, P_(portrait))
    U("DefaultPortrait.png", 72, 72, P_(portrait, hair="#F9A825", shirt=P.GO_GREEN))
    U("npc_head_img.png", 72, 72, P_(portrait, skin="#FFCC80", hair="#8D6E63", shirt=P.ROOF, bg=lighter(P.WHEAT[1], 0.3)))
    U("td_i_picBg.png", 80, 80, P_(panel))
    U("td_i_picM.png", 80, 80, lambda c, w, h: (rounded_rect(c, 4, 4, w - 8, h - 8, 10), fill_stroke(c, (0, 0, 0, 0), P.COIN[2], 4)))
    U("gamefriendVipbg.png", 80, 80, P_(round_frame, P.COIN))
    U("ordinaryFd.png", 80, 80, P_(round_frame, ("#A1887F", "#D7CCC8", "#6D4C41")))
    U("facebookFd.png", 80, 80, P_(round_frame, P.CASH))
    U("sendThankLetter.png", 64, 48, lambda c, w, h: (rounded_rect(c, 4, 6, w - 8, h - 12, 4), fill_stroke(c, "#FFFFFF", "#A1887F", 2),
                                                      poly(c, [(4, 8), (w / 2, h * 0.6), (w - 4, 8)]), fill_stroke(c, "#FFFFFF", "#A1887F", 2),
                                                      heart(c, w / 2, h * 0.62, 12)))
    U("ThankLetterBoxTip.png", 48, 36, lambda c, w, h: (rounded_rect(c, 3, 4, w - 6, h - 8, 4), fill_stroke(c, "#FFFFFF", "#A1887F", 2), heart(c, w / 2, h / 2 + 2, 10)))
    U("mailbox_bubble.png", 64, 72, P_(bubble, "bottom"))
    U("Circle_1.png", 64, 64, lambda c, w, h: (circle(c, w / 2, h / 2, w / 2 - 4), fill_stroke(c, (1, 1, 1, 0.25), "#FFFFFF", 3)))
    U("petlandTopImg.png", 256, 40, lambda c, w, h: (rounded_rect(c, 2, 2, w - 4, h + 16, 14), fill_stroke(c, P.GO_GREEN[0], P.GO_GREEN[2], 3)))
    U("petlandBottomImg.png", 256, 40, lambda c, w, h: (rounded_rect(c, 2, -18, w - 4, h + 16, 14), fill_stroke(c, P.GRASS[0], P.GRASS[2], 3)))
    # the friend badge of the charm ranking's friends' list
    U("friendRankBg.png", 48, 48, lambda c, w, h: (badge(c, w / 2, h / 2, 21, P.GO_GREEN), heart(c, w / 2, h / 2 + 2, 18)))
    # distance badges of nearby players: up to 100, 200, 300 km and beyond
    for band, label in (("100", "100km"), ("200", "200km"), ("300", "300km"), ("400", "300+")):
        U("friend%s.png" % band, 64, 24, lambda c, w, h, label=label: (
            pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.CASH[0], darker(P.CASH[2], 0.2), 2),
            text(c, label, w / 2, h * 0.72, 12, fill="#FFFFFF", outline=darker(P.CASH[2], 0.3))))
    # the lucky wheel
    def wheel_bg(c, w, h):
        # Twelve segments, one under each prize cell (cell i at 30 x i degrees
        # clockwise from the top).
        circle(c, w / 2, h / 2, w / 2 - 4); fill_stroke(c, P.COIN[0], darker(P.COIN[2], 0.3), 8)
        for i in range(12):
            a0 = math.radians(-90 + 30 * i - 15)
            c.new_path(); c.move_to(w / 2, h / 2)
            c.arc(w / 2, h / 2, w / 2 - 18, a0, a0 + math.pi / 6); c.close_path()
            fill_stroke(c, P.UI_CREAM if i % 2 else lighter(P.ROOF[1], 0.3), P.UI_BROWN, 2)
        circle(c, w / 2, h / 2, 44); fill_stroke(c, P.COIN[0], darker(P.COIN[2], 0.3), 4)
        for i in range(24):
            a = i * math.pi / 12
            circle(c, w / 2 + math.cos(a) * (w / 2 - 11), h / 2 + math.sin(a) * (h / 2 - 11), 4)
            colour(c, "#FFFFFF"); c.fill()
    U("rotatebg.png", 480, 480, wheel_bg)
    U("rotatezhizhen.png", 48, 80, lambda c, w, h: (poly(c, [(w / 2, 4), (w - 10, h * 0.6), (w / 2, h - 6), (10, h * 0.6)]),
                                                    fill_stroke(c, P.ROOF[0], P.ROOF[2], 2.5), circle(c, w / 2, h * 0.6, 8),
                                                    fill_stroke(c, P.COIN[0], P.COIN[2], 2)))
    U("rotatecellbg.png", 64, 64, P_(panel, fill=lighter(P.WHEAT[1], 0.4)))
    # the friend mailbox's title bar
    U("mailTitleBg.png", 370, 64, P_(panel, fill=lighter(P.WOOD[1], 0.25), border=P.WOOD[2]))
    U("rotatemode.png", 128, 128, lambda c, w, h: (circle(c, w / 2, h / 2, w / 2 - 4), fill_stroke(c, (1, 0.9, 0.5, 0.35), P.COIN[2], 4)))
    U("MoveProgressUI.png", 64, 64, lambda c, w, h: (circle(c, w / 2, h / 2, w / 2 - 5), fill_stroke(c, (0, 0, 0, 0.3), "#FFFFFF", 5)))
    U("connecting_board.png", 200, 64, P_(panel))
    U("connecting_icon.png", 48, 48, progress_ring)
    U("connecting_flag.png", 40, 40, flag)
    # the shop: tab buttons and their icons, cell badges
    U("shopTabBtn_normal.png", 128, 56, P_(tab, False))
    U("shopTabBtn_selected.png", 128, 56, P_(tab, True))
    # the animal book: a tab per zoo kind, a shadow for animals not owned yet
    def book_tab(c, w, h, selected, kind):
        tab(c, w, h, selected)
        animal(c, w / 2 + 4, h - 12, h * 0.62, kind)
    for i, kind in enumerate(("pig", "rabbit", "alpaca", "horse")):
        U("anibookTab%d_normal.png" % i, 117, 74, P_(book_tab, False, kind))
        U("anibookTab%d_selected.png" % i, 173, 86, P_(book_tab, True, kind))
    for kind in ("pig", "rabbit", "alpaca", "horse"):
        U("%s_empty1.png" % kind, 80, 80, P_(round_frame, P.STONE))
        # the breeding dialog's empty partner place
        U("%sBottom.png" % kind, 110, 110, P_(round_frame, P.GRASS))
    U("roundWhite.png", 84, 84, white_ring)
    def sprout(c, w, h):
        c.new_path(); c.move_to(w / 2, h - 10); c.line_to(w / 2, h * 0.45)
        colour(c, P.LEAF[2]); c.set_line_width(3); c.stroke()
        leaf(c, w / 2, h * 0.5, 16, -2.4, P.LEAF); leaf(c, w / 2, h * 0.55, 16, -0.7, P.LEAF)
        rounded_rect(c, w * 0.2, h - 14, w * 0.6, 8, 3); fill_stroke(c, P.SOIL[0], P.SOIL[2], 2)
    def sack(c, w, h):
        poly(c, [(w * 0.3, h * 0.3), (w * 0.7, h * 0.3), (w * 0.82, h - 8), (w * 0.18, h - 8)])
        fill_stroke(c, P.WHEAT[1], P.WOOD[2], 2.5)
        c.new_path(); c.move_to(w * 0.3, h * 0.36); c.line_to(w * 0.7, h * 0.36)
        colour(c, P.WOOD[2]); c.set_line_width(2.5); c.stroke()
    def axe(c, w, h):
        c.new_path(); c.move_to(w * 0.3, h - 8); c.line_to(w * 0.62, h * 0.22)
        colour(c, P.WOOD[2]); c.set_line_width(5); c.stroke()
        poly(c, [(w * 0.55, h * 0.12), (w * 0.82, h * 0.22), (w * 0.74, h * 0.46), (w * 0.52, h * 0.3)])
        fill_stroke(c, P.STONE[1], P.STONE[2], 2)
    def flower(c, w, h):
        for i in range(5):
            a = i * 2 * math.pi / 5
            circle(c, w / 2 + math.cos(a) * 9, h / 2 + math.sin(a) * 9, 7); fill_stroke(c, P.PINK[0], P.PINK[2], 1.5)
        circle(c, w / 2, h / 2, 6); fill_stroke(c, P.WHEAT[0], P.WHEAT[2], 1.5)
    def gift(c, w, h):
        rounded_rect(c, w * 0.2, h * 0.4, w * 0.6, h * 0.45, 3); fill_stroke(c, P.ROOF[0], P.ROOF[2], 2)
        rounded_rect(c, w * 0.15, h * 0.3, w * 0.7, h * 0.14, 3); fill_stroke(c, P.ROOF[1], P.ROOF[2], 2)
        c.rectangle(w * 0.45, h * 0.3, w * 0.1, h * 0.55); colour(c, P.WHEAT[0]); c.fill()
    tab_icons = {"shop_tab1.png": sprout, "shop_tab2.png": lambda c, w, h: heart(c, w / 2, h / 2, 28, P.PINK),
                 "shop_tab3.png": sack, "shop_tab4.png": axe, "shop_tab5.png": flower,
                 "shop_tab6.png": lambda c, w, h: gear_icon(c, w / 2, h / 2, 15),
                 "shop_tab7.png": gift}
    for name, draw in sorted(tab_icons.items()):
        U(name, 48, 48, draw)
    # the gift mark of a gift note on the message board
    def tag(fill, label, size):
        def d(c, w, h):
            pill(c, 2, 2, w - 4, h - 4); fill_stroke(c, fill[0], darker(fill[2], 0.2), 2)
            text(c, label, w / 2, h * 0.7, size, fill="#FFFFFF", outline=darker(fill[2], 0.3))
        return d
    U("saleOffImg.png", 72, 32, tag(P.RED, "SALE", 16))
    U("hotShopItem.png", 72, 32, tag(P.WARN_ORANGE, "HOT", 16))
    U("shopSaleImg.png", 56, 28, tag(P.ROOF, "%", 16))
    U("shopBadge.png", 36, 36, lambda c, w, h: badge(c, w / 2, h / 2, 15, P.RED))
    U("shopLock.png", 40, 44, lambda c, w, h: lock(c, w / 2, h / 2 + 4, 36))
    U("shopInfo.png", 32, 32, lambda c, w, h: (badge(c, w / 2, h / 2, 13, P.CASH),
                                               text(c, "i", w / 2, h * 0.72, 18, fill="#FFFFFF")))
    U("shopCellDisabled.png", 64, 64, P_(panel, fill="#D7CCC8", border="#8D6E63"))
    # HUD
    H("hudPlate.png", 48, 32, P_(plate))
    H("hudPlateLevel.png", 56, 56, lambda c, w, h: (gold_star(c, w / 2, h / 2 + 2, 26, True)))
    H("hudExpBarBg.png", 160, 22, lambda c, w, h: bar(c, w, h, None, bg=True))
    H("hudExpBar.png", 152, 14, lambda c, w, h: bar(c, w, h, P.GO_GREEN))
    H("hudBarGold.png", 152, 14, lambda c, w, h: bar(c, w, h, P.COIN))
    H("hudPlus.png", 28, 28, lambda c, w, h: (badge(c, w / 2, h / 2, 12, P.GO_GREEN),
                                              text(c, "+", w / 2, h * 0.74, 22, fill="#FFFFFF")))
    def hud_btn(icon):
        def d(c, w, h):
            badge(c, w / 2, h / 2, w / 2 - 3, (P.UI_CREAM, "#FFFFFF", P.UI_BROWN))
            icon(c, w, h)
        return d
    H("hudBtnShop.png", 72, 72, hud_btn(lambda c, w, h: (rounded_rect(c, 20, 30, 32, 24, 4), fill_stroke(c, P.ROOF[0], P.ROOF[2], 2),
                                                             poly(c, [(16, 30), (56, 30), (50, 20), (22, 20)]), fill_stroke(c, "#FFFFFF", P.ROOF[2], 2))))
    H("hudBtnStorage.png", 72, 72, hud_btn(lambda c, w, h: basket(c, w, h, P.TOMATO)))
    H("hudBtnFriends.png", 72, 72, hud_btn(lambda c, w, h: (heart(c, w / 2, h / 2 + 2, 30, P.BERRY))))
    H("hudBtnSettings.png", 72, 72, hud_btn(lambda c, w, h: gear_icon(c, w / 2, h / 2, 20)))
    H("hudBtnHome.png", 72, 72, hud_btn(lambda c, w, h: (poly(c, [(36, 16), (56, 34), (50, 34), (50, 54), (22, 54), (22, 34), (16, 34)]),
                                                             fill_stroke(c, P.ROOF[0], P.ROOF[2], 2))))
    H("hudBtnMove.png", 72, 72, hud_btn(lambda c, w, h: [(poly(c, [(36 + dx * 20, 36 + dy * 20), (36 + dx * 10 - dy * 7, 36 + dy * 10 - dx * 7),
                                                                     (36 + dx * 10 + dy * 7, 36 + dy * 10 + dx * 7)]), fill_stroke(c, P.CASH[0], P.CASH[2], 2))
                                                             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]))
    H("hudBtnAchievement.png", 72, 72, hud_btn(lambda c, w, h: medal(c, w * 0.7, h * 0.7) if False else gold_star(c, w / 2, h / 2, 20)))
    def hourglass(c, w, h):
        # The limited-time sale: a gold-framed hourglass, sand running down.
        for y in (18, 50):
            rounded_rect(c, 22, y, 28, 5, 2); fill_stroke(c, P.COIN[0], P.COIN[2], 2)
        poly(c, [(26, 23), (46, 23), (38, 36), (46, 50), (26, 50), (34, 36)])
        fill_stroke(c, "#E3F2FD", P.UI_BROWN, 2)
        poly(c, [(30, 27), (42, 27), (36, 34)]); colour(c, P.WHEAT[0]); c.fill()
        poly(c, [(36, 40), (44, 50), (28, 50)]); colour(c, P.WHEAT[0]); c.fill()

    def price_tag(c, w, h):
        # The ten-day discount: a red price tag with a per-cent sign.
        poly(c, [(18, 30), (30, 18), (54, 18), (54, 54), (30, 54), (18, 42)])
        fill_stroke(c, P.RED[0], darker(P.RED[2], 0.2), 2.5)
        circle(c, 26, 36, 3); colour(c, "#FFFFFF"); c.fill()
        text(c, "%", 41, 45, 22, fill="#FFFFFF", outline=darker(P.RED[2], 0.3))

    def cup(c, w, h):
        # The charm ranking: a gold cup with a heart on it.
        rounded_rect(c, 27, 50, 18, 6, 2); fill_stroke(c, P.COIN[0], P.COIN[2], 2)
        rounded_rect(c, 33, 42, 6, 9, 1); fill_stroke(c, P.COIN[0], P.COIN[2], 2)
        for x in (19, 53):
            circle(c, x, 28, 6); colour(c, P.COIN[2]); c.set_line_width(3); c.stroke()
        poly(c, [(21, 16), (51, 16), (48, 34), (42, 42), (30, 42), (24, 34)])
        fill_stroke(c, P.COIN[0], P.COIN[2], 2.5)
        heart(c, 36, 29, 14, P.BERRY)

    H("hudBtnLimitSale.png", 72, 72, hud_btn(hourglass))
    H("hudBtnDiscount.png", 72, 72, hud_btn(price_tag))
    H("hudBtnCharmRank.png", 72, 72, hud_btn(cup))
    # notices
    H("seedStorage.png", 64, 64, lambda c, w, h: basket(c, w, h, P.WHEAT))
    H("materialStorage.png", 64, 64, lambda c, w, h: (rounded_rect(c, 12, 18, 40, 36, 4), fill_stroke(c, P.WOOD[1], P.WOOD[2], 2),
                                                      c.move_to(12, 36), c.line_to(52, 36), colour(c, P.WOOD[2]), c.stroke()))
    H("trainStationIcon.png", 64, 64, lambda c, w, h: (rounded_rect(c, 12, 16, 40, 32, 6), fill_stroke(c, P.CASH[0], P.CASH[2], 2),
                                                       rounded_rect(c, 18, 22, 12, 10, 2), fill_stroke(c, P.SKY[1], P.CASH[2], 1.5),
                                                       circle(c, 22, 50, 6), fill_stroke(c, "#455A64", "#263238", 2),
                                                       circle(c, 42, 50, 6), fill_stroke(c, "#455A64", "#263238", 2)))
    H("tipmedal1.png", 48, 56, P_(medal))
    H("achievement1.png", 64, 72, P_(medal, ("#D7A86E", "#F0D2A8", "#8D6E3F")))
    H("achievement2.png", 64, 72, P_(medal, P.STONE))
    H("achievement3.png", 64, 72, P_(medal, P.COIN))
    H("noAchievement.png", 64, 72, P_(medal, P.DISABLED))
    H("AchieveRewardIcon.png", 48, 48, lambda c, w, h: gold_star(c, w / 2, h / 2, 20))
    # tap menu: tools, badges and the caress/mating pictures
    C("220001_harvest.png", 64, 64, tool(sickle))
    C("thief_Harvest.png", 64, 64, tool(hand))
    C("catchHand.png", 64, 64, tool(shoo_hand))  # the monkey board: drive the monkey off
    C("refreshBtn.png", 64, 64, tool(turn_arrows))  # a lifted object's turn button
    C("dec_recover.png", 64, 64, tool(store_box))  # a decoration back into storage
    C("210001_harvest.png", 64, 64, tool(lambda c, w, h: basket(c, w, h, P.TOMATO)))
    C("210001_relive.png", 64, 64, tool(can))
    C("210001_relive_spe.png", 64, 64, tool(lambda c, w, h: can(c, w, h, P.COIN)))
    C("210001_horn.png", 64, 64, tool(horn))
    C("animalCaress_bg.png", 64, 64, lambda c, w, h: badge(c, w / 2, h / 2, 28, (P.UI_CREAM, "#FFFFFF", P.UI_BROWN)))
    C("animalCaress.png", 48, 48, lambda c, w, h: heart(c, w / 2, h / 2, 36, P.PINK))
    C("animalMateing.png", 48, 48, lambda c, w, h: (heart(c, w / 2 - 6, h / 2, 26, P.BERRY), heart(c, w / 2 + 8, h / 2 - 4, 20, P.PINK)))
    C("workshop_canUp.png", 40, 48, lambda c, w, h: arrow_down(c, w / 2, h / 2, 36) if False else
      (poly(c, [(w / 2, 4), (w - 4, h * 0.5), (w * 0.68, h * 0.5), (w * 0.68, h - 4), (w * 0.32, h - 4), (w * 0.32, h * 0.5), (4, h * 0.5)]),
       fill_stroke(c, P.GO_GREEN[0], darker(P.GO_GREEN[2], 0.25), 2.5)))
    C("OrderOkIcon.png", 32, 32, lambda c, w, h: (badge(c, w / 2, h / 2, 13, P.GO_GREEN), check(c, w / 2, h / 2, 16)))
    C("OrderEmptyIcon.png", 32, 32, lambda c, w, h: (badge(c, w / 2, h / 2, 13, P.DISABLED)))
    C("TradeRewardIcon.png", 48, 48, lambda c, w, h: basket(c, w, h, P.PUMPKIN))
    C("TrainOrderHelpIcon.png", 48, 48, lambda c, w, h: (badge(c, w / 2, h / 2, 20, P.CASH), text(c, "?", w / 2, h * 0.7, 26, fill="#FFFFFF")))
    C("340000.png", 48, 48, lambda c, w, h: (badge(c, w / 2, h / 2, 20, P.WARN_ORANGE), text(c, "!", w / 2, h * 0.72, 28, fill="#FFFFFF")))
    # pests, fishing and the activity board
    U("sProgressBarbg1.png", 120, 20, lambda c, w, h: bar(c, w, h, None, bg=True))
    U("sProgressBarBg2.png", 120, 20, lambda c, w, h: (pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.UI_CREAM, P.UI_BROWN, 2)))
    U("sProgressBar.png", 112, 12, lambda c, w, h: bar(c, w, h, P.WARN_ORANGE))
    U("pia.png", 64, 48, splat)
    U("fishRode1.png", 64, 64, tool(rod))
    U("taviad.png", 24, 32, bobber)
    U("GlobalActivityBoard_carOrder.png", 96, 96, board_truck)
    # the light rays behind an opened chest's reward
    def rays(c, w, h):
        for i in range(12):
            a = i * math.pi / 6
            c.new_path(); c.move_to(w / 2, h / 2)
            c.arc(w / 2, h / 2, w / 2 - 2, a - math.pi / 24, a + math.pi / 24); c.close_path()
            colour(c, lighter(P.COIN[0], 0.4), 0.55); c.fill()
        circle(c, w / 2, h / 2, w * 0.18); colour(c, "#FFFFFF", 0.5); c.fill()
    U("chestRainbow.png", 192, 192, rays)
    # workshop stars: what each stage's bonus is and what it applies to
    U("naozhong.png", 64, 64, alarm_clock)
    U("workshopDouble.png", 64, 64, lambda c, w, h: (badge(c, w / 2, h / 2, 27, P.WARN_ORANGE),
                                                      text(c, "x2", w / 2, h * 0.64, 26, fill="#FFFFFF", outline=P.WARN_ORANGE[2])))
    U("ordercar.png", 96, 64, order_truck)
    # the truck order board: an order card per kind of order, the card of a
    # slot waiting for its next order, the ticket and double-reward marks
    for kind, tones in enumerate((P.GO_GREEN, P.WHEAT, P.CASH, P.WOOD, P.COIN, P.BERRY, P.ROOF), 1):
        U("order%d.png" % kind, 150, 130, P_(order_card, tones))
    U("clock.png", 150, 130, order_wait_card)
    U("randomTicket.png", 32, 24, ticket_mark)
    U("doubleRewardTip.png", 48, 32, lambda c, w, h: (pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.RED[0], P.RED[2], 2),
                                                      text(c, "x2", w / 2, h * 0.72, 18, fill="#FFFFFF", outline=P.RED[2])))
    # the train's cargo boxes: open, loaded, asking for help (a friend's farm
    # shows open and loaded boxes in cooler tones), the train's star and the
    # tickets a full train pays
    def cargo_box(c, w, h, tones, mark=None):
        rounded_rect(c, 6, 8, w - 12, h - 14, 10); fill_stroke(c, tones[0], tones[2], 4)
        for x in (w * 0.3, w * 0.7):
            c.new_path(); c.move_to(x, 10); c.line_to(x, h - 8); colour(c, tones[2], 0.5); c.set_line_width(3); c.stroke()
        if mark == "closed":
            rounded_rect(c, 14, h * 0.4, w - 28, h * 0.2, 4); fill_stroke(c, tones[1], tones[2], 3)
        elif mark == "help":
            circle(c, w - 22, h - 22, 16); fill_stroke(c, P.WARN_ORANGE[0], P.WARN_ORANGE[2], 3)
            text(c, "?", w - 22, h - 14, 24, fill="#FFFFFF", outline=P.WARN_ORANGE[2])
    for name, tones, mark in (("openLabel.png", P.COIN, None), ("openLabel_visit.png", P.CASH, None),
                              ("closeLabel.png", P.GRASS, "closed"), ("closeLabel_visit.png", P.STONE, "closed"),
                              ("needHelpLabel.png", P.COIN, "help")):
        U(name, 112, 112, lambda c, w, h, tones=tones, mark=mark: cargo_box(c, w, h, tones, mark))
    U("star.png", 64, 64, lambda c, w, h: (star(c, w / 2, h / 2 + 2, 28, 12), fill_stroke(c, P.COIN[0], P.COIN[2], 3)))
    # the train ranking's movement arrows
    U("rankUp.png", 32, 32, lambda c, w, h: (poly(c, [(w / 2, 4), (w - 4, h - 6), (4, h - 6)]), fill_stroke(c, P.GRASS[0], P.GRASS[2], 2)))
    U("rankDown.png", 32, 32, lambda c, w, h: (poly(c, [(4, 6), (w - 4, 6), (w / 2, h - 4)]), fill_stroke(c, P.BERRY[0], P.BERRY[2], 2)))
    U("rankEqual.png", 32, 32, lambda c, w, h: (rounded_rect(c, 4, h / 2 - 4, w - 8, 8, 3), fill_stroke(c, P.STONE[0], P.STONE[2], 2)))
    for name, tone in (("greenTicket.png", P.GRASS), ("blueTicket.png", P.CASH), ("pinkTicket.png", P.BERRY),
                       ("goldTicket.png", P.COIN)):
        U(name, 80, 56, lambda c, w, h, tone=tone: (rounded_rect(c, 4, 6, w - 8, h - 12, 6), fill_stroke(c, tone[0], tone[2], 3),
                                                    circle(c, w * 0.25, h / 2, 6), fill_stroke(c, "#FFFFFF", tone[2], 2)))
    # market stalls: the stall faces, the price tips, the advert sign and the sliders
    U("tradeStallBg.png", 96, 96, P_(panel, fill=lighter(P.WOOD[1], 0.35), border=P.WOOD[2]))
    U("tradeStallLocked.png", 96, 96, P_(panel, fill="#D7CCC8", border="#8D6E63"))
    for name, label, tone in (("disTip_spe.png", "!", P.RED), ("disTip_70.png", "70", P.WARN_ORANGE),
                              ("disTip_80.png", "80", P.COIN), ("disTip_90.png", "90", P.GRASS)):
        U(name, 72, 32, lambda c, w, h, tone=tone: (pill(c, 2, 2, w - 4, h - 4), fill_stroke(c, tone[0], darker(tone[2], 0.2), 2)))
    U("tradePaper.png", 44, 52, lambda c, w, h: (rounded_rect(c, 4, 6, w - 8, h - 10, 3), fill_stroke(c, "#FFFFFF", "#A1887F", 2),
                                                 c.move_to(10, 20), c.line_to(w - 10, 20), c.move_to(10, 30), c.line_to(w - 10, 30),
                                                 colour(c, "#A1887F"), c.stroke(), ball(c, w / 2, 8, 4, P.ROOF, 1)))
    U("tradeSliderTrack.png", 300, 20, lambda c, w, h: bar(c, w, h, None, bg=True))
    U("tradeSliderKnob.png", 36, 36, lambda c, w, h: ball(c, w / 2, h / 2, 14, P.COIN, 2))
    # the VIP dialog: a badge per VIP function, the daily box closed and open
    vip_marks = {1: (">>", P.GO_GREEN), 2: ("$", P.CASH), 3: ("?", P.COIN), 4: ("+", P.STONE),
                 5: ("T", P.WHEAT), 6: ("H", P.BERRY), 7: ("7", P.RED), 8: ("W", P.SKY),
                 9: ("P", P.WOOD), 10: ("+", P.GRASS)}
    for fid, (mark, tones) in sorted(vip_marks.items()):
        U("vipfunc%d.png" % fid, 64, 64, lambda c, w, h, mark=mark, tones=tones: (
            badge(c, w / 2, h / 2, 27, tones),
            text(c, mark, w / 2, h * 0.66, 28, fill="#FFFFFF", outline=tones[2])))
    def vip_box(c, w, h, opened):
        rounded_rect(c, 10, h * 0.4, w - 20, h * 0.52, 8); fill_stroke(c, P.BERRY[0], P.BERRY[2], 4)
        c.new_path(); c.move_to(w / 2, h * 0.4); c.line_to(w / 2, h * 0.92)
        colour(c, P.COIN[0]); c.set_line_width(8); c.stroke()
        if opened:
            poly(c, [(6, h * 0.36), (w * 0.45, h * 0.08), (w * 0.5, h * 0.2), (14, h * 0.42)])
            fill_stroke(c, P.BERRY[1], P.BERRY[2], 3)
        else:
            rounded_rect(c, 4, h * 0.26, w - 8, h * 0.18, 6); fill_stroke(c, P.BERRY[1], P.BERRY[2], 4)
            circle(c, w / 2, h * 0.22, 10); fill_stroke(c, P.COIN[0], P.COIN[2], 3)
    U("vipBoxClosed.png", 128, 128, lambda c, w, h: vip_box(c, w, h, False))
    U("vipBoxOpen.png", 128, 128, lambda c, w, h: vip_box(c, w, h, True))
    U("vipDollar.png", 40, 40, lambda c, w, h: (badge(c, w / 2, h / 2, 17, P.GRASS),
                                                 text(c, "$", w / 2, h * 0.7, 22, fill="#FFFFFF", outline=P.GRASS[2])))
    # the friend bar: the position-sharing pin, the sex filter, the kinds of
    # friend (game, life, game-centre, social network), the store's
    # add-friend button and the build channel's share picture
    def pin(c, w, h):
        c.new_path(); c.arc(w / 2, h * 0.4, w * 0.3, math.pi, 2 * math.pi)
        c.line_to(w / 2, h - 4); c.close_path()
        fill_stroke(c, P.ROOF[0], P.ROOF[2], 2.5)
        circle(c, w / 2, h * 0.4, w * 0.12); colour(c, "#FFFFFF"); c.fill()
    U("nearGPS.png", 40, 48, pin)
    def sex(c, w, h, tones, male):
        circle(c, w * 0.42, h * 0.58, w * 0.24); fill_stroke(c, (0, 0, 0, 0), tones[2], 4)
        c.new_path()
        if male:
            c.move_to(w * 0.6, h * 0.4); c.line_to(w - 6, 6)
            c.move_to(w - 16, 6); c.line_to(w - 6, 6); c.line_to(w - 6, 16)
        else:
            c.move_to(w * 0.42, h * 0.82); c.line_to(w * 0.42, h - 2)
            c.move_to(w * 0.3, h * 0.92); c.line_to(w * 0.54, h * 0.92)
        colour(c, tones[2]); c.set_line_width(4); c.stroke()
    # the settings: the nearby switch's "off" mark and the mute stroke
    def cross(c, w, h):
        badge(c, w / 2, h / 2, w / 2 - 2, P.RED)
        c.new_path(); c.move_to(w * 0.32, h * 0.32); c.line_to(w * 0.68, h * 0.68)
        c.move_to(w * 0.68, h * 0.32); c.line_to(w * 0.32, h * 0.68)
        colour(c, "#FFFFFF"); c.set_line_width(3); c.stroke()
    U("nearclose.png", 24, 24, cross)
    def mute(c, w, h):
        c.new_path(); c.move_to(6, h - 6); c.line_to(w - 6, 6)
        colour(c, P.RED[2]); c.set_line_width(9); c.stroke()
        c.new_path(); c.move_to(6, h - 6); c.line_to(w - 6, 6)
        colour(c, P.RED[0]); c.set_line_width(5); c.stroke()
    U("muteLine.png", 72, 72, mute)
    # the settings' music, sound and help pictures under their buttons' frames
    def note_icon(c, w, h):
        c.new_path(); c.move_to(w * 0.40, h * 0.74); c.line_to(w * 0.40, h * 0.18)
        c.line_to(w * 0.80, h * 0.10); c.line_to(w * 0.80, h * 0.64)
        colour(c, P.UI_BROWN); c.set_line_width(5); c.stroke()
        c.new_path(); c.move_to(w * 0.40, h * 0.18); c.line_to(w * 0.80, h * 0.10)
        c.line_to(w * 0.80, h * 0.24); c.line_to(w * 0.40, h * 0.32); c.close_path()
        colour(c, P.UI_BROWN); c.fill()
        for cx, cy in ((w * 0.30, h * 0.76), (w * 0.70, h * 0.66)):
            circle(c, cx, cy, w * 0.12); fill_stroke(c, P.COIN[0], P.UI_BROWN, 3)
    U("setMusicIcon.png", 56, 56, note_icon)
    def speaker_icon(c, w, h):
        c.new_path(); c.move_to(w * 0.12, h * 0.38); c.line_to(w * 0.30, h * 0.38)
        c.line_to(w * 0.52, h * 0.18); c.line_to(w * 0.52, h * 0.82); c.line_to(w * 0.30, h * 0.62)
        c.line_to(w * 0.12, h * 0.62); c.close_path()
        fill_stroke(c, P.COIN[0], P.UI_BROWN, 3)
        for r in (0.16, 0.28):
            c.new_path(); c.arc(w * 0.52, h * 0.5, w * r, -0.9, 0.9)
            colour(c, P.UI_BROWN); c.set_line_width(4); c.stroke()
    U("setSoundIcon.png", 56, 56, speaker_icon)
    def help_icon(c, w, h):
        badge(c, w / 2, h / 2, w / 2 - 3, P.CASH)
        c.new_path(); c.arc(w / 2, h * 0.40, w * 0.14, math.pi, math.pi * 2.25)
        c.line_to(w / 2, h * 0.62)
        colour(c, "#FFFFFF"); c.set_line_width(5); c.stroke()
        circle(c, w / 2, h * 0.76, w * 0.05); colour(c, "#FFFFFF"); c.fill()
    U("setHelpIcon.png", 56, 56, help_icon)
    # the language icons: a small waving-free flag per language, in the
    # interface's rounded, outlined look
    def lang_flag(c, w, h, bands, vertical=False, draw=None):
        rounded_rect(c, 2, 2, w - 4, h - 4, 7); c.save(); c.clip()
        n = len(bands)
        for i, tone in enumerate(bands):
            if vertical:
                c.rectangle(2 + (w - 4) * i / n, 0, (w - 4) / n + 1, h)
            else:
                c.rectangle(0, 2 + (h - 4) * i / n, w, (h - 4) / n + 1)
            colour(c, tone); c.fill()
        if draw is not None:
            draw(c, w, h)
        c.restore()
        rounded_rect(c, 2, 2, w - 4, h - 4, 7); colour(c, P.UI_BROWN); c.set_line_width(2.5); c.stroke()
    def disc(tone, r=0.26, x=0.5):
        return lambda c, w, h: (circle(c, w * x, h / 2, h * r), colour(c, tone), c.fill())
    def mark_star(tone, x, y, r):
        return lambda c, w, h: (star(c, w * x, h * y, h * r, h * r * 0.45), colour(c, tone), c.fill())
    def union(c, w, h):
        c.new_path(); c.move_to(0, 0); c.line_to(w, h); c.move_to(w, 0); c.line_to(0, h)
        colour(c, "#FFFFFF"); c.set_line_width(8); c.stroke()
        c.rectangle(w / 2 - 7, 0, 14, h); c.rectangle(0, h / 2 - 7, w, 14); colour(c, "#FFFFFF"); c.fill()
        c.rectangle(w / 2 - 4, 0, 8, h); c.rectangle(0, h / 2 - 4, w, 8); colour(c, "#D32F2F"); c.fill()
    def canton(c, w, h):
        c.rectangle(0, 0, w / 2, h / 2); colour(c, "#1E3A8A"); c.fill()
        circle(c, w / 4, h / 4, h * 0.11); colour(c, "#FFFFFF"); c.fill()
    def taeguk(c, w, h):
        circle(c, w / 2, h / 2, h * 0.24); colour(c, "#1565C0"); c.fill()
        c.new_path(); c.arc(w / 2, h / 2, h * 0.24, math.pi, 2 * math.pi); colour(c, "#D32F2F"); c.fill()
    def crescent(c, w, h):
        circle(c, w * 0.42, h / 2, h * 0.24); colour(c, "#FFFFFF"); c.fill()
        circle(c, w * 0.47, h / 2, h * 0.19); colour(c, "#E53935"); c.fill()
        star(c, w * 0.66, h / 2, h * 0.1, h * 0.045); colour(c, "#FFFFFF"); c.fill()
    def shield(c, w, h):
        circle(c, w * 0.4, h / 2, h * 0.16); fill_stroke(c, "#FFEB3B", "#C62828", 2)
    flags = {
        "en": (["#1E3A8A"], False, union),
        "zh_tw": (["#D32F2F"], False, canton),
        "zh_cn": (["#D32F2F"], False, mark_star("#FFEB3B", 0.26, 0.34, 0.2)),
        "de": (["#212121", "#D32F2F", "#FFCA28"], False, None),
        "it": (["#2E7D32", "#FFFFFF", "#D32F2F"], True, None),
        "ja": (["#FFFFFF"], False, disc("#D32F2F")),
        "ko": (["#FFFFFF"], False, taeguk),
        "nl": (["#C62828", "#FFFFFF", "#1E3A8A"], False, None),
        "pl": (["#FFFFFF", "#D32F2F"], False, None),
        "pt": (["#2E7D32", "#D32F2F", "#D32F2F"], True, shield),
        "tr": (["#E53935"], False, crescent),
        "ru": (["#FFFFFF", "#1565C0", "#D32F2F"], False, None),
        "th": (["#D32F2F", "#FFFFFF", "#1E3A8A", "#1E3A8A", "#FFFFFF", "#D32F2F"], False, None),
        "es": (["#C62828", "#FFCA28", "#FFCA28", "#C62828"], False, None),
        "fr": (["#1E3A8A", "#FFFFFF", "#D32F2F"], True, None),
    }
    for code, (bands, vertical, draw) in flags.items():
        U(code + ".png", 72, 48, P_(lang_flag, bands, vertical, draw))
    U("gender_male.png", 36, 36, P_(sex, P.CASH, True))
    U("gender_female.png", 36, 36, P_(sex, P.PINK, False))
    def kind(c, w, h, tones, label):
        badge(c, w / 2, h / 2, w / 2 - 2, tones)
        text(c, label, w / 2, h * 0.68, 14, fill="#FFFFFF", outline=darker(tones[2], 0.3))
    U("friendone.png", 32, 32, P_(kind, P.GO_GREEN, "G"))
    U("friendtwo.png", 32, 32, P_(kind, P.PINK, "L"))
    U("friendgc.png", 32, 32, P_(kind, P.STONE, "GC"))
    U("friendfb.png", 32, 32, P_(kind, P.CASH, "S"))
    U("wanyou2.png", 140, 52, P_(button, P.WARN_ORANGE, "Store", 18))
    U("dev.png", 140, 52, P_(button, P.CASH, "Share", 18))
    # the picture of the "add me" story (loose: the feed service hands it out)
    out.append(kit.Image("feed_addme.png", 200, 200, lambda c, w, h: (
        panel(c, w, h), portrait(c, w, h * 0.7), text(c, "Add me!", w / 2, h * 0.9, 26,
                                                      fill="#FFFFFF", outline=P.UI_BROWN)), None))
    # the picture of the windmill help's story (loose, as the one above): a
    # windmill's four sails over the panel
    def sails(c, w, h):
        panel(c, w, h)
        cx, cy, r = w / 2, h * 0.42, w * 0.3
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            px, py = -dy, dx
            poly(c, [(cx, cy), (cx + dx * r + px * r * 0.25, cy + dy * r + py * r * 0.25),
                     (cx + dx * r, cy + dy * r)])
            fill_stroke(c, P.COIN[0], P.COIN[2], 2)
        text(c, "Thanks!", w / 2, h * 0.88, 26, fill="#FFFFFF", outline=P.UI_BROWN)
    out.append(kit.Image("feed_winnower.png", 200, 200, sails, None))
    # the recharge dialog: a picture per package (a pile that grows with the
    # cell), the dollar price mark, the hot, plus and best-value badges
    def gem(c, cx, cy, r):
        poly(c, [(cx, cy - r), (cx + r, cy - r * 0.2), (cx, cy + r), (cx - r, cy - r * 0.2)])
        fill_stroke(c, P.CASH[0], P.CASH[2], 2)
        poly(c, [(cx, cy - r), (cx + r * 0.4, cy - r * 0.2), (cx, cy + r * 0.2), (cx - r * 0.4, cy - r * 0.2)])
        colour(c, P.CASH[1]); c.fill()
    def coin(c, cx, cy, r):
        ellipse(c, cx, cy, r, r * 0.6); fill_stroke(c, P.COIN[0], P.COIN[2], 2)
        ellipse(c, cx, cy - 1, r * 0.55, r * 0.3); colour(c, P.COIN[1]); c.fill()
    def pile(c, w, h, n, piece):
        shadow_ellipse(c, w / 2, h - 10, w * 0.4, 8)
        spots = [(0.5, 0.62), (0.32, 0.7), (0.68, 0.7), (0.42, 0.5), (0.6, 0.5), (0.5, 0.36),
                 (0.24, 0.56), (0.76, 0.56), (0.36, 0.3), (0.64, 0.3), (0.5, 0.2)]
        for fx, fy in reversed(spots[:n]):
            piece(c, w * fx, h * fy, 16)
    for i in range(6):
        U("recharge_cash%d.png" % i, 110, 100, lambda c, w, h, i=i: pile(c, w, h, 2 + i * 2 - (i > 3), gem))
        U("recharge_coin%d.png" % i, 110, 100, lambda c, w, h, i=i: pile(c, w, h, 2 + i * 2 - (i > 3), coin))
    # The price mark and the plus badge sit centred on their spots, left of
    # the price and bonus figures that are centred just right of them: the
    # visible mark is drawn at the left of a wider picture so that it ends
    # before the figure starts.
    U("dollar.png", 60, 30, lambda c, w, h: (badge(c, 14, h / 2, 12, P.GO_GREEN),
                                             text(c, "$", 14, h * 0.72, 17, fill="#FFFFFF", outline=P.GO_GREEN[2])))
    for name, label in (("hot.png", "HOT"), ("hot_cn.png", "热卖")):
        U(name, 64, 32, lambda c, w, h, label=label: (pill(c, 1, 1, w - 2, h - 2), fill_stroke(c, P.RED[0], P.RED[2], 2),
                                                      text(c, label, w / 2, h * 0.72, 16, fill="#FFFFFF", outline=P.RED[2])))
    for name, label in (("recharge_value.png", "BEST"), ("recharge_value_cn.png", "超值")):
        U(name, 72, 40, lambda c, w, h, label=label: (star(c, w / 2, h / 2, 20, 10), fill_stroke(c, P.COIN[0], P.COIN[2], 2),
                                                      pill(c, 4, h * 0.45, w - 8, h * 0.5), fill_stroke(c, P.WARN_ORANGE[0], P.WARN_ORANGE[2], 2),
                                                      text(c, label, w / 2, h * 0.86, 14, fill="#FFFFFF", outline=P.WARN_ORANGE[2])))
    # the ten-day offer's box: closed (also once collected) and opened with
    # its cash showing
    from letters import gift_box
    U("discount_closeBox.png", 110, 110, gift_box(110, P.RED, P.GOLD, 1))
    def open_box(c, w, h):
        top = h * 0.42
        rounded_rect(c, w * 0.12, top, w * 0.76, h - top - 4, 6)
        fill_stroke(c, P.RED[0], darker(P.RED[2], 0.2), 2.5)
        c.rectangle(w * 0.44, top, w * 0.12, h - top - 4)
        fill_stroke(c, P.GOLD[0], darker(P.GOLD[2], 0.2), 1.5)
        for fx, fy in ((0.35, 0.36), (0.5, 0.3), (0.65, 0.36), (0.42, 0.22), (0.58, 0.22)):
            gem(c, w * fx, h * fy, 9)
        c.save(); c.translate(w * 0.08, h * 0.2); c.rotate(-0.5)
        rounded_rect(c, 0, 0, w * 0.8, h * 0.18, 5)
        fill_stroke(c, P.RED[1], darker(P.RED[2], 0.2), 2.5)
        c.restore()
    U("discount_openBox.png", 110, 110, open_box)
    U("addImgSp.png", 48, 24, lambda c, w, h: (badge(c, 12, h / 2, 10, P.RED),
                                               text(c, "+", 12, h * 0.76, 17, fill="#FFFFFF", outline=P.RED[2])))
    # the gift box: its tab icons and the calendar's day slots
    def calendar(c, w, h):
        rounded_rect(c, 4, 8, w - 8, h - 12, 6); fill_stroke(c, "#FFFFFF", P.UI_BROWN, 2.5)
        rounded_rect(c, 4, 8, w - 8, h * 0.28, 6); fill_stroke(c, P.RED[0], P.RED[2], 2.5)
        for x in (w * 0.3, w * 0.7):
            pill(c, x - 3, 2, 6, 14); fill_stroke(c, P.STONE[0], P.STONE[2], 1.5)
        text(c, "31", w / 2, h * 0.86, h * 0.38, fill=P.UI_BROWN)
    U("monthImage.png", 56, 56, calendar)
    U("cdKeyIcon.png", 56, 56, lambda c, w, h: (rounded_rect(c, 3, h * 0.22, w - 6, h * 0.56, 6),
                                                fill_stroke(c, P.COIN[0], darker(P.COIN[2], 0.3), 2.5),
                                                text(c, "CODE", w / 2, h * 0.6, 14, fill="#FFFFFF", outline=darker(P.COIN[2], 0.3))))
    U("commoditybg.png", 96, 92, P_(panel, fill=lighter(P.WHEAT[1], 0.4)))
    U("disCommoditybg.png", 96, 92, P_(panel, fill=lighter(P.STONE[1], 0.3), border=P.STONE[2]))
    # the day slot's tap area: nothing drawn (a list's rows come back at full opacity)
    U("signInHitArea.png", 32, 32, lambda c, w, h: None)
    # the slot machine's four lights, off and on
    for group, tones in (("a", P.COIN), ("b", P.RED)):
        U("rotatelight%s0.png" % group, 28, 28, lambda c, w, h, t=tones: (circle(c, w / 2, h / 2, 10),
                                                                          fill_stroke(c, darker(t[1], 0.45), darker(t[2], 0.5), 2)))
        U("rotatelight%s1.png" % group, 28, 28, lambda c, w, h, t=tones: (circle(c, w / 2, h / 2, 12),
                                                                          fill_stroke(c, lighter(t[0], 0.3), t[2], 2),
                                                                          circle(c, w * 0.42, h * 0.4, 3), colour(c, "#FFFFFF"), c.fill()))
    return out


def order_card(ctx, w, h, tones):
    """A pinned paper order with a header in the colour of its kind."""
    rounded_rect(ctx, 4, 6, w - 8, h - 10, 8); fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 2.5)
    rounded_rect(ctx, 8, 10, w - 16, 18, 5); fill_stroke(ctx, tones[0], tones[2], 1.5)
    ball(ctx, w / 2, 12, 6, P.ROOF, 1.5)


def order_wait_card(ctx, w, h):
    """The card of a slot waiting for its next order: a clock on it."""
    order_card(ctx, w, h, P.DISABLED)
    ctx.save(); ctx.translate(w / 2 - 32, h / 2 - 26); alarm_clock(ctx, 64, 64); ctx.restore()


def ticket_mark(ctx, w, h):
    """A small ticket with notched ends."""
    rounded_rect(ctx, 2, 3, w - 4, h - 6, 3); fill_stroke(ctx, P.WARN_ORANGE[0], P.WARN_ORANGE[2], 1.5)
    for x in (2, w - 2):
        circle(ctx, x, h / 2, 3.5); colour(ctx, "#FFFFFF"); ctx.fill()
    text(ctx, "?", w / 2, h * 0.72, 13, fill="#FFFFFF", outline=P.WARN_ORANGE[2])


def splat(ctx, w, h):
    """A squashed pest: a soft splat with drops."""
    cx, cy = w / 2, h / 2
    ctx.new_path()
    for i in range(16):
        a = i * math.pi / 8
        r = (18 if i % 2 == 0 else 12)
        ctx.line_to(cx + math.cos(a) * r * 1.2, cy + math.sin(a) * r * 0.7)
    ctx.close_path()
    fill_stroke(ctx, "#9CCC65", "#558B2F", 2)
    for dx, dy in ((-26, -10), (24, 12), (20, -14)):
        circle(ctx, cx + dx, cy + dy, 3); fill_stroke(ctx, "#9CCC65", "#558B2F", 1.2)


def rod(ctx, w, h):
    """The fishing rod held at the lower right; its tip, where the line
    starts, at the middle of the left edge."""
    ctx.new_path(); ctx.move_to(w * 0.9, h * 0.88); ctx.curve_to(w * 0.6, h * 0.62, w * 0.3, h * 0.5, w * 0.04, h * 0.5)
    colour(ctx, P.WOOD[2]); ctx.set_line_width(3.5); ctx.stroke()
    ctx.new_path(); ctx.move_to(w * 0.9, h * 0.88); ctx.line_to(w * 0.7, h * 0.72)
    colour(ctx, P.ROOF[2]); ctx.set_line_width(6); ctx.stroke()
    circle(ctx, w * 0.66, h * 0.74, 6); fill_stroke(ctx, P.STONE[1], P.STONE[2], 1.5)
    circle(ctx, w * 0.66, h * 0.74, 2); colour(ctx, P.STONE[2]); ctx.fill()


def bobber(ctx, w, h):
    """The cast bait: a float, red above the water line, white below."""
    ctx.new_path(); ctx.move_to(w / 2, 1); ctx.line_to(w / 2, h * 0.3)
    colour(ctx, P.WOOD[2]); ctx.set_line_width(2); ctx.stroke()
    ctx.save(); ellipse(ctx, w / 2, h * 0.62, w * 0.4, h * 0.32); ctx.clip()
    ctx.rectangle(0, 0, w, h * 0.62); colour(ctx, P.ROOF[0]); ctx.fill()
    ctx.rectangle(0, h * 0.62, w, h); colour(ctx, "#FFFFFF"); ctx.fill()
    ctx.restore()
    ellipse(ctx, w / 2, h * 0.62, w * 0.4, h * 0.32); colour(ctx, P.ROOF[2]); ctx.set_line_width(1.5); ctx.stroke()


def board_truck(ctx, w, h):
    ctx.rectangle(w / 2 - 3, h * 0.6, 6, h * 0.38); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
    rounded_rect(ctx, 6, 8, w - 12, h * 0.58, 8); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2.5)
    rounded_rect(ctx, 14, 16, w - 28, h * 0.42, 4); fill_stroke(ctx, P.UI_CREAM, "#A1887F", 1.5)
    rounded_rect(ctx, 24, 26, 34, 18, 3); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.5)
    rounded_rect(ctx, 58, 31, 14, 13, 3); fill_stroke(ctx, P.CASH[0], P.CASH[2], 1.5)
    for x in (32, 64):
        circle(ctx, x, 46, 4.5); fill_stroke(ctx, "#455A64", "#263238", 1.2)


def alarm_clock(ctx, w, h):
    """A round alarm clock with two bells: production time."""
    cx, cy = w / 2, h / 2 + 3
    for dx in (-15, 15):
        circle(ctx, cx + dx, cy - 21, 8); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2)
    circle(ctx, cx, cy, 24); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2.5)
    circle(ctx, cx, cy, 18); fill_stroke(ctx, "#FFFFFF", "#A1887F", 1.5)
    ctx.new_path(); ctx.move_to(cx, cy); ctx.line_to(cx, cy - 12); ctx.move_to(cx, cy); ctx.line_to(cx + 9, cy + 4)
    colour(ctx, P.UI_BROWN); ctx.set_line_width(3); ctx.stroke()
    for dx in (-14, 14):
        ctx.new_path(); ctx.move_to(cx + dx * 0.8, cy + 20); ctx.line_to(cx + dx, cy + 27)
        colour(ctx, P.ROOF[2]); ctx.set_line_width(3); ctx.stroke()


def order_truck(ctx, w, h):
    """The order truck seen from the side: coins for orders."""
    rounded_rect(ctx, 6, 14, w * 0.56, h * 0.5, 5); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    rounded_rect(ctx, w * 0.62, 22, w * 0.3, h * 0.42, 6); fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2)
    rounded_rect(ctx, w * 0.68, 27, w * 0.16, h * 0.16, 3); fill_stroke(ctx, "#E3F2FD", "#90A4AE", 1.5)
    for x in (w * 0.2, w * 0.46, w * 0.8):
        circle(ctx, x, h * 0.8, 7); fill_stroke(ctx, "#455A64", "#263238", 1.5)
        circle(ctx, x, h * 0.8, 2.5); colour(ctx, "#B0BEC5"); ctx.fill()
