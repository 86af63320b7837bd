"""The thank-you letter book and the gift-card reward.

  littlebox, mediumbox, bigbox, hugebox   the four gift boxes of the book's
                                          pages, growing in size and trim
                                          (sheet "letters")
  ThkPage.png                             a blank page of the book (loose)
  ThkBook.png                             the open book's cover behind the pages
                                          (loose)
  ThkTopPage.png, ThkTrailerPage.png      the book's cover page and its end page,
                                          drawn on the blank page (loose)
  ThkRewardBg.png                         the gift-card reward's panel (sheet)
"""
import palette as P
from palette import darker
from paint import circle, colour, fill_stroke, poly, rounded_rect, star, text
import kit

FAMILY = "letters"
SHEET = "letters"
PAGE_W, PAGE_H = 360, 440

# Box look by gift: body tones, ribbon tones and how many stars sit on it.
BOXES = (("littlebox", 72, P.PINK, P.RED, 0),
         ("mediumbox", 84, P.BLUE, P.GOLD, 1),
         ("bigbox", 96, P.GO_GREEN, P.GOLD, 2),
         ("hugebox", 108, P.PURPLE, P.GOLD, 3))


def gift_box(size, body, ribbon, stars):
    def draw(ctx, w, h):
        lid = h * 0.28
        top = h * 0.22
        rounded_rect(ctx, w * 0.12, top + lid * 0.6, w * 0.76, h - top - lid * 0.6 - 4, 6)
        fill_stroke(ctx, body[0], darker(body[2], 0.2), 2.5)
        ctx.rectangle(w * 0.12 + 4, top + lid * 0.6 + 4, w * 0.76 * 0.35, 6)
        colour(ctx, body[1], 0.8)
        ctx.fill()
        rounded_rect(ctx, w * 0.06, top, w * 0.88, lid, 5)
        fill_stroke(ctx, body[1], darker(body[2], 0.2), 2.5)
        ctx.rectangle(w * 0.44, top, w * 0.12, h - top - 4)
        fill_stroke(ctx, ribbon[0], darker(ribbon[2], 0.2), 1.5)
        for side in (-1, 1):
            poly(ctx, [(w / 2, top + 2), (w / 2 + side * w * 0.3, top - h * 0.16),
                       (w / 2 + side * w * 0.32, top + h * 0.02)])
            fill_stroke(ctx, ribbon[1], darker(ribbon[2], 0.2), 1.5)
        circle(ctx, w / 2, top + 1, w * 0.06)
        fill_stroke(ctx, ribbon[0], darker(ribbon[2], 0.2), 1.5)
        for i in range(stars):
            x = w * (0.28 + 0.22 * i) if stars > 1 else w * 0.3
            star(ctx, x, h * 0.72, w * 0.07, w * 0.03)
            fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1)
    return draw


def blank_page(ctx, w, h):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 10)
    fill_stroke(ctx, P.UI_CREAM, P.UI_CREAM_DARK, 3)
    for y in range(60, h - 40, 36):
        ctx.move_to(28, y)
        ctx.line_to(w - 28, y)
    colour(ctx, P.UI_CREAM_DARK, 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()


def book(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 18)
    fill_stroke(ctx, P.WOOD[0], darker(P.WOOD[2], 0.3), 4)
    rounded_rect(ctx, 16, 16, w - 32, h - 32, 12)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 2)
    ctx.rectangle(w / 2 - 6, 10, 12, h - 20)
    colour(ctx, darker(P.WOOD[2], 0.2))
    ctx.fill()


def envelope(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    fill_stroke(ctx, P.WHITE[0], P.STONE[2], 2)
    poly(ctx, [(x, y), (x + w / 2, y + h * 0.6), (x + w, y)])
    fill_stroke(ctx, P.WHITE[1], P.STONE[2], 2)
    circle(ctx, x + w / 2, y + h * 0.55, h * 0.12)
    fill_stroke(ctx, P.RED[0], P.RED[2], 1.5)


def top_page(ctx, w, h):
    blank_page(ctx, w, h)
    text(ctx, "Thank-you", w / 2, h * 0.2, 34, fill=P.UI_TEXT)
    text(ctx, "letters", w / 2, h * 0.29, 34, fill=P.UI_TEXT)
    envelope(ctx, w * 0.25, h * 0.38, w * 0.5, h * 0.24)
    for i, x in enumerate((0.2, 0.5, 0.8)):
        star(ctx, w * x, h * (0.7 if i != 1 else 0.74), 14, 6)
        fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1)


def trailer_page(ctx, w, h):
    blank_page(ctx, w, h)
    text(ctx, "More gifts", w / 2, h * 0.36, 30, fill=P.UI_TEXT)
    text(ctx, "soon", w / 2, h * 0.45, 30, fill=P.UI_TEXT)
    for i in range(3):
        circle(ctx, w * (0.4 + 0.1 * i), h * 0.56, 6)
        colour(ctx, P.UI_BROWN)
        ctx.fill()


def reward_panel(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 22)
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 4)


def build(db):
    out = []
    for name, size, body, ribbon, stars in BOXES:
        out.append(kit.Image(name + ".png", size, size, gift_box(size, body, ribbon, stars),
                             SHEET))
    out += [kit.Image("ThkPage.png", PAGE_W, PAGE_H, blank_page),
            kit.Image("ThkBook.png", 2 * PAGE_W + 60, PAGE_H + 50, book),
            kit.Image("ThkTopPage.png", PAGE_W, PAGE_H, top_page),
            kit.Image("ThkTrailerPage.png", PAGE_W, PAGE_H, trailer_page),
            kit.Image("ThkRewardBg.png", 360, 300, reward_panel, SHEET)]
    return out
