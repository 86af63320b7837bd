"""The event board's pictures: the truck-order double reward
("orderCarDouble.png", the order truck with a golden "x2" badge) and the
all-players goal bar ("globalActivityBar.png", a tall green fill the goal
page's progress timer grows from bottom to top)."""
import kit
import palette as P
from palette import darker
from paint import circle, fill_stroke, pill, rounded_rect, text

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


def build(db):
    return [kit.Image("orderCarDouble.png", 128, 128, truck_double, SHEET),
            kit.Image("globalActivityBar.png", 40, 256, goal_bar, SHEET)]
