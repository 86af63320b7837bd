"""The jigsaw board (sheet "jigsaw").

  puzzle1.png, puzzle2.png        a locked square, piece shape 1 (110 x 97,
                                  tabs up and down) and shape 2 (120 x 68,
                                  tabs left and right): a card face hiding
                                  the picture
  dispuzzle1.png, dispuzzle2.png  an unlocked square: only the piece's
                                  outline, the picture shows through
  nowpuzzle1.png, nowpuzzle2.png  the marker's square: a golden outline
  jigaskbtnDis.png                the help button while the help page shows
  SignInwenhao.png                the help button ("?")
  <animal id>puzzle.png           the picture of each "JigsawPage" animal
                                  (400 x 280, shown at 1.6 times under
                                  the board)
  HuaPig                          the marker: a spotted pig skeleton in the
                                  zoo animals' looks (its "Little_" idles)"""
import math

import palette as P
from palette import darker, lighter
from paint import circle, colour, fill_stroke, star, text
import kit
import zoo

FAMILY = "jigsaw"
USES_DATABASE = True
USES_FAMILIES = ["zoo"]
SHEET = "jigsaw"

SHAPES = {1: (110, 97), 2: (120, 68)}


def piece_path(ctx, w, h, shape):
    """A piece with its two tabs: up and down for shape 1, left and right for
    shape 2 (neighbours have the other shape, so tabs meet notches). One
    path of three sub-paths, filled as their union."""
    m, r, t = 8.0, 6.0, 9.0
    x0, y0, x1, y1 = m, m, w - m, h - m
    ctx.new_path()
    ctx.new_sub_path()
    ctx.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    ctx.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    ctx.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    ctx.arc(x0 + r, y0 + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()
    tabs = ((w / 2, y0 + 1), (w / 2, y1 - 1)) if shape == 1 else ((x0 + 1, h / 2), (x1 - 1, h / 2))
    for cx, cy in tabs:
        ctx.new_sub_path()
        ctx.arc(cx, cy, t, 0, 2 * math.pi)
        ctx.close_path()


def locked(shape):
    def draw(ctx, w, h):
        piece_path(ctx, w, h, shape)
        fill_stroke(ctx, P.UI_CREAM_DARK, P.UI_BROWN, 2)
        star(ctx, w / 2, h / 2, 10, 4, 5)
        fill_stroke(ctx, lighter(P.WOOD[1], 0.2), P.WOOD[2], 1)
    return draw


def outline(shape, tones, width):
    def draw(ctx, w, h):
        piece_path(ctx, w, h, shape)
        colour(ctx, tones[1], 0.12)
        ctx.fill_preserve()
        colour(ctx, tones[2])
        ctx.set_line_width(width)
        ctx.stroke()
    return draw


def help_button(active):
    def draw(ctx, w, h):
        tones = P.GREY if active else P.BLUE
        circle(ctx, w / 2, h / 2, w / 2 - 3)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 2.5)
        text(ctx, "?", w / 2, h / 2 + 11, 30, fill=P.WHITE[1], outline=tones[2])
    return draw


def picture(name, breed):
    def draw(ctx, w, h):
        ctx.rectangle(0, 0, w, h)
        colour(ctx, P.SKY[1])
        ctx.fill()
        ctx.rectangle(0, h * 0.55, w, h * 0.45)
        colour(ctx, P.GRASS[1])
        ctx.fill()
        for x, y, r in ((60, 50, 22), (330, 40, 28)):
            circle(ctx, x, y, r)
            colour(ctx, P.WHITE[1])
            ctx.fill()
        zoo.zoo_animal(ctx, w / 2, h * 0.88, 150, name, breed)
    return draw


def build(db):
    out = []
    for shape, (w, h) in SHAPES.items():
        out += [kit.Image("puzzle%d.png" % shape, w, h, locked(shape), SHEET),
                kit.Image("dispuzzle%d.png" % shape, w, h, outline(shape, P.WOOD, 1.5), SHEET),
                kit.Image("nowpuzzle%d.png" % shape, w, h, outline(shape, P.GOLD, 4), SHEET)]
    out += [kit.Image("jigaskbtnDis.png", 60, 60, help_button(True), SHEET),
            kit.Image("SignInwenhao.png", 60, 60, help_button(False), SHEET)]
    animals = {row["id"]: row for row in db.rows("Animal")}
    for page in db.rows("JigsawPage"):
        row = animals.get(page.get("animal"))
        if row is not None:
            out.append(kit.Image("%spuzzle.png" % page["animal"], 400, 280,
                                 picture(row["name"], row.get("breed", "")), SHEET))
    out += zoo.animal_skeleton("HuaPig", "pig")
    return out
