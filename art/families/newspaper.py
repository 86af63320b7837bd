"""The newspaper: the paper of its pages and the pictures of its front page
and of its promotion and advert entries (sheet "newspaper").

  newsHalf.png        one half of the open newspaper: printed paper with
                      column rules
  newsFrontPage.png   the front page's picture: the farm's own headline
  guard_pages.png     the front page while guard dogs are offered
  mateAct_page.png    the front page during the animal-mate event
  page_swim.png       the promotion entry: the fishpond
  newsPage5.png       the advert entry: the market
"""
import palette as P
from palette import darker
from paint import circle, colour, ellipse, fill_stroke, poly, rounded_rect, star, text
import kit

FAMILY = "newspaper"
SHEET = "newspaper"
HALF_W, HALF_H = 400, 520
PIC_W, PIC_H = 340, 200


def half(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    fill_stroke(ctx, P.UI_CREAM, P.UI_CREAM_DARK, 3)
    ctx.set_line_width(1.5)
    for y in (34, h - 30):
        ctx.move_to(18, y)
        ctx.line_to(w - 18, y)
    colour(ctx, P.UI_BROWN, 0.7)
    ctx.stroke()
    ctx.set_line_width(1)
    for y in range(54, h - 40, 12):
        ctx.move_to(24, y)
        ctx.line_to(w - 24, y)
    colour(ctx, P.UI_CREAM_DARK, 0.35)
    ctx.stroke()


def frame(ctx, w, h, sky, ground):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 10)
    fill_stroke(ctx, sky, P.UI_BROWN, 3)
    ctx.rectangle(6, h * 0.62, w - 12, h * 0.38 - 6)
    colour(ctx, ground)
    ctx.fill()


def front_page(ctx, w, h):
    frame(ctx, w, h, P.BLUE[1], P.GO_GREEN[0])
    poly(ctx, [(w * 0.3, h * 0.62), (w * 0.3, h * 0.36), (w * 0.45, h * 0.22),
               (w * 0.6, h * 0.36), (w * 0.6, h * 0.62)])
    fill_stroke(ctx, P.RED[0], darker(P.RED[2], 0.2), 2)
    ctx.rectangle(w * 0.41, h * 0.46, w * 0.08, h * 0.16)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.5)
    circle(ctx, w * 0.82, h * 0.2, h * 0.09)
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1.5)
    text(ctx, "FARM NEWS", w / 2, h * 0.86, 26, fill=P.UI_TEXT)


def guard_page(ctx, w, h):
    frame(ctx, w, h, P.BLUE[0], P.GO_GREEN[1])
    circle(ctx, w * 0.5, h * 0.45, h * 0.2)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    for side in (-1, 1):
        circle(ctx, w * 0.5 + side * h * 0.16, h * 0.3, h * 0.07)
        fill_stroke(ctx, P.WOOD[2], darker(P.WOOD[2], 0.3), 1.5)
    circle(ctx, w * 0.5, h * 0.5, h * 0.04)
    colour(ctx, P.UI_BROWN)
    ctx.fill()
    text(ctx, "GUARD DOGS", w / 2, h * 0.86, 26, fill=P.UI_TEXT)


def mate_page(ctx, w, h):
    frame(ctx, w, h, P.PINK[1], P.GO_GREEN[0])
    for x in (0.38, 0.62):
        circle(ctx, w * x, h * 0.45, h * 0.15)
        fill_stroke(ctx, P.WHITE[0], P.STONE[2], 2)
    star(ctx, w * 0.5, h * 0.22, h * 0.08, h * 0.035)
    fill_stroke(ctx, P.RED[0], P.RED[2], 1.5)
    text(ctx, "ANIMAL MATES", w / 2, h * 0.86, 26, fill=P.UI_TEXT)


def swim_page(ctx, w, h):
    frame(ctx, w, h, P.BLUE[1], P.GO_GREEN[1])
    ellipse(ctx, w * 0.5, h * 0.62, w * 0.3, h * 0.14)
    fill_stroke(ctx, P.BLUE[0], P.BLUE[2], 2)
    poly(ctx, [(w * 0.42, h * 0.6), (w * 0.55, h * 0.55), (w * 0.6, h * 0.62), (w * 0.55, h * 0.66)])
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1.5)
    text(ctx, "FISHING", w / 2, h * 0.2, 26, fill=P.UI_TEXT)


def market_page(ctx, w, h):
    frame(ctx, w, h, P.BLUE[0], P.GO_GREEN[0])
    for i, body in enumerate((P.RED, P.GOLD, P.BLUE)):
        x = w * (0.2 + 0.22 * i)
        ctx.rectangle(x, h * 0.4, w * 0.18, h * 0.22)
        fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.5)
        poly(ctx, [(x - 4, h * 0.4), (x + w * 0.09, h * 0.28), (x + w * 0.18 + 4, h * 0.4)])
        fill_stroke(ctx, body[0], body[2], 1.5)
    text(ctx, "MARKET", w / 2, h * 0.86, 26, fill=P.UI_TEXT)


def build(db):
    return [kit.Image("newsHalf.png", HALF_W, HALF_H, half, SHEET),
            kit.Image("newsFrontPage.png", PIC_W, PIC_H, front_page, SHEET),
            kit.Image("guard_pages.png", PIC_W, PIC_H, guard_page, SHEET),
            kit.Image("mateAct_page.png", PIC_W, PIC_H, mate_page, SHEET),
            kit.Image("page_swim.png", PIC_W, 160, swim_page, SHEET),
            kit.Image("newsPage5.png", PIC_W, 160, market_page, SHEET)]
