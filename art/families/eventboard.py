"""The event board's pictures: the truck-order double reward
("orderCarDouble.png", the order truck with a golden "x2" badge) and the
all-players goal bar ("globalActivityBar.png", a tall green fill the goal
page's progress timer grows from bottom to top), and the reward tiers page:
its wide bar ("tierBar.png", grown from left to right) over its empty
track ("tierBarTrack.png", a sunken wooden groove), the pointer over
the bar's tip ("tierPointer.png"), a tier not reached yet (a closed, locked
gift box, "tierLocked.png") and a claimed tier (an open box with a green
tick, "tierClaimed.png"), the invitation picture (two farmers waving,
"geInviteImg.png") and the train-order picture ("geTrainOrderImg.png")."""
import kit
import palette as P
from palette import darker
from paint import circle, fill_stroke, pill, poly, rounded_rect, text

FAMILY = "event board"
USES_DATABASE = False
SHEET = "eventboard"


def truck_double(ctx, w, h):
    rounded_rect(ctx, 10, 40, w * 0.54, h * 0.42, 6)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2.5)
    rounded_rect(ctx, w * 0.6, 50, w * 0.3, h * 0.34, 7)
    fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 2.5)
    rounded_rect(ctx, w * 0.66, 56, w * 0.16, h * 0.13, 3)
    fill_stroke(ctx, "#E3F2FD", "#90A4AE", 1.5)
    for x in (w * 0.2, w * 0.46, w * 0.8):
        circle(ctx, x, h * 0.86, 9)
        fill_stroke(ctx, "#455A64", "#263238", 2)
    circle(ctx, w * 0.74, 26, 22)
    fill_stroke(ctx, P.COIN[0], P.COIN[2], 3)
    text(ctx, "x2", w * 0.74, 34, 22, fill="#FFFFFF", outline=darker(P.COIN[2], 0.3))


def goal_bar(ctx, w, h):
    pill(ctx, 2, 2, w - 4, h - 4)
    fill_stroke(ctx, P.GO_GREEN[0], darker(P.GO_GREEN[2], 0.2), 2)
    pill(ctx, 6, 6, (w - 12) * 0.35, h - 12)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()


def tier_bar(ctx, w, h):
    pill(ctx, 2, 2, w - 4, h - 4)
    fill_stroke(ctx, P.GOLD[0], darker(P.GOLD[2], 0.2), 2)
    pill(ctx, 6, 5, w - 12, (h - 10) * 0.4)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def tier_track(ctx, w, h):
    # The groove the bar fills: dark wood with a shaded inner edge.
    pill(ctx, 1, 1, w - 2, h - 2)
    fill_stroke(ctx, P.WOOD[1], darker(P.WOOD[2], 0.3), 2)
    pill(ctx, 5, 5, w - 10, h - 10)
    fill_stroke(ctx, darker(P.WOOD[2], 0.45), darker(P.WOOD[2], 0.6), 1.5)
    pill(ctx, 8, h - 13, w - 16, 5)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.fill()


def tier_pointer(ctx, w, h):
    poly(ctx, [(4, 4), (w - 4, 4), (w / 2, h - 3)])
    fill_stroke(ctx, P.RED[0], P.RED[2], 2)


def gift_box(ctx, w, h, open_lid):
    rounded_rect(ctx, 10, h * 0.42, w - 20, h * 0.5, 5)
    fill_stroke(ctx, P.BERRY[0], P.BERRY[2], 2.5)
    ctx.rectangle(w / 2 - 6, h * 0.42, 12, h * 0.5)
    colour_fill = P.GOLD[0]
    fill_stroke(ctx, colour_fill, P.GOLD[2], 1.5)
    lid_y = h * 0.14 if open_lid else h * 0.3
    rounded_rect(ctx, 6, lid_y, w - 12, h * 0.14, 4)
    fill_stroke(ctx, P.BERRY[1], P.BERRY[2], 2.5)


def tier_locked(ctx, w, h):
    gift_box(ctx, w, h, False)
    rounded_rect(ctx, w * 0.62, h * 0.6, w * 0.3, h * 0.3, 4)
    fill_stroke(ctx, P.GREY[0], P.DARKGREY[2], 2)
    circle(ctx, w * 0.77, h * 0.75, 3)
    fill_stroke(ctx, P.DARKGREY[2], None, 1)


def tier_claimed(ctx, w, h):
    gift_box(ctx, w, h, True)
    circle(ctx, w * 0.74, h * 0.72, w * 0.2)
    fill_stroke(ctx, P.GO_GREEN[0], P.GO_GREEN[2], 2)
    text(ctx, "\u2713", w * 0.74, h * 0.8, 22, fill="#FFFFFF")


def invite_picture(ctx, w, h):
    for cx, tones in ((w * 0.34, P.BLUE), (w * 0.66, P.ORANGE)):
        rounded_rect(ctx, cx - 18, h * 0.52, 36, h * 0.38, 10)
        fill_stroke(ctx, tones[0], tones[2], 2.5)
        circle(ctx, cx, h * 0.38, 16)
        fill_stroke(ctx, P.CREAMY[2], darker(P.CREAMY[2], 0.3), 2)
    circle(ctx, w / 2, h * 0.16, 12)
    fill_stroke(ctx, P.PINK[2], darker(P.PINK[2], 0.3), 2)


def train_picture(ctx, w, h):
    rounded_rect(ctx, 10, h * 0.4, w * 0.46, h * 0.36, 5)
    fill_stroke(ctx, P.RED[0], P.RED[2], 2.5)
    rounded_rect(ctx, w * 0.58, h * 0.46, w * 0.34, h * 0.3, 5)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2.5)
    rounded_rect(ctx, 18, h * 0.22, 18, h * 0.2, 3)
    fill_stroke(ctx, P.DARKGREY[0], P.DARKGREY[2], 2)
    for x in (w * 0.16, w * 0.4, w * 0.66, w * 0.86):
        circle(ctx, x, h * 0.82, 9)
        fill_stroke(ctx, "#455A64", "#263238", 2)


def build(db):
    return [kit.Image("orderCarDouble.png", 128, 128, truck_double, SHEET),
            kit.Image("globalActivityBar.png", 40, 256, goal_bar, SHEET),
            kit.Image("tierBar.png", 460, 28, tier_bar, SHEET),
            kit.Image("tierBarTrack.png", 524, 44, tier_track, SHEET),
            kit.Image("tierPointer.png", 24, 20, tier_pointer, SHEET),
            kit.Image("tierLocked.png", 72, 72, tier_locked, SHEET),
            kit.Image("tierClaimed.png", 72, 72, tier_claimed, SHEET),
            kit.Image("geInviteImg.png", 128, 128, invite_picture, SHEET),
            kit.Image("geTrainOrderImg.png", 128, 96, train_picture, SHEET)]
