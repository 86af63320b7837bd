"""The circus: the animal boxes, the hub's pictures and the treasure-box
board (sheet "circus").

  circusBox               skeleton of the four animal boxes: circusBox1..4_Idle
                          (the box rocks gently, looping) and circusBox1..4_Effect
                          (the lid flies off with a burst of stars); each box
                          wears its own colours, drawn around its origin
  newCircusSp1..3.png     the hub's pictures: an animal box, the treasure
                          boxes, a jigsaw piece
  Circusbtn.png,          the buy button's face, raised and pressed
  Circusbtn2.png
  other_icon.png,         the treasure board's progress icons over boxes 1-4
  last_icon.png           and over box 5
  reward_monkey.png       the monkey that stops the treasure game
  circusLight.png         a light of the animal box's cycle
  circusLightOff.png      the same light unlit (the cycle's track)
  circusFree.png          the tag beside the cycle's free box (the dialog
                          writes "free" on it)
  circusArrow.png         the hub's arrow pointing at the animal boxes
  treasureGlow.png        the golden frame round the treasure box to open next
  <id>.png                the treasure board's pet hints that are no item of
                          the configuration (the others are its item icons)"""
import palette as P
from palette import darker, lighter
from paint import circle, colour, ellipse, fill_stroke, poly, rounded_rect, star
from _animals import animal
from _skeleton import skeleton_files
import kit

FAMILY = "circus"
USES_DATABASE = True
SHEET = "circus"

# box type: (body, ribbon)
BOXES = {1: (P.ROOF, P.GOLD), 2: (P.BLUE, P.WHITE), 3: (P.PURPLE, P.GOLD), 4: (P.GOLD, P.RED)}
# The treasure board's pet hints, in the board's order, with the look each
# is drawn in when the configuration has no item of that id.
PET_HINTS = [(10100, "kitten"), (10037, "rabbit"), (10101, "puppy"), (10036, "pig"),
             (10045, "rabbit"), (10049, "pig"), (10051, "horse"), (10052, "pig"),
             (10102, "fox cub"), (10103, "hamster")]
BOX_W, BOX_H = 120, 110


def box_body(tones, ribbon):
    def draw(ctx, w, h):
        rounded_rect(ctx, 6, 16, w - 12, h - 22, 8)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 2)
        ctx.rectangle(w / 2 - 8, 16, 16, h - 22)
        fill_stroke(ctx, ribbon[0], darker(ribbon[2], 0.2), 1.2)
        for x, y in ((22, 40), (w - 26, 70), (30, h - 24)):
            star(ctx, x, y, 6, 2.5, 5)
            colour(ctx, lighter(tones[1], 0.3))
            ctx.fill()
    return draw


def box_lid(tones, ribbon):
    def draw(ctx, w, h):
        rounded_rect(ctx, 2, 4, w - 4, h - 8, 6)
        fill_stroke(ctx, tones[1], darker(tones[2], 0.2), 2)
        ctx.rectangle(w / 2 - 8, 4, 16, h - 8)
        fill_stroke(ctx, ribbon[1], darker(ribbon[2], 0.2), 1.2)
        ellipse(ctx, w / 2 - 12, 3, 11, 6)
        ellipse(ctx, w / 2 + 12, 3, 11, 6)
        fill_stroke(ctx, ribbon[0], darker(ribbon[2], 0.2), 1.2)
    return draw


def burst(ctx, w, h):
    star(ctx, w / 2, h / 2, w / 2 - 1, w / 5, 6)
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1)


def circus_box():
    parts, skin = [], {}
    bones = [{"name": "root"}]
    slots = []
    animations = {}
    for t, (tones, ribbon) in sorted(BOXES.items()):
        parts += [("body%d" % t, BOX_W, BOX_H - 20, box_body(tones, ribbon)),
                  ("lid%d" % t, BOX_W + 8, 30, box_lid(tones, ribbon))]
    parts.append(("burst", 40, 40, burst))
    bones += [{"name": "box", "parent": "root"},
              {"name": "lid", "parent": "box", "y": BOX_H - 20},
              {"name": "star0", "parent": "box", "x": -30, "y": BOX_H - 10},
              {"name": "star1", "parent": "box", "x": 30, "y": BOX_H}]
    slots = [{"name": "body", "bone": "box", "attachment": "body1"},
             {"name": "lid", "bone": "lid", "attachment": "lid1"},
             {"name": "star0", "bone": "star0"}, {"name": "star1", "bone": "star1"}]
    skin = {"body": {}, "lid": {}, "star0": {"burst": {"width": 40, "height": 40}},
            "star1": {"burst": {"width": 40, "height": 40}}}
    for t in BOXES:
        skin["body"]["body%d" % t] = {"width": BOX_W, "height": BOX_H - 20, "y": (BOX_H - 20) / 2}
        skin["lid"]["lid%d" % t] = {"width": BOX_W + 8, "height": 30, "y": 4}
    for t in BOXES:
        show = {"body": {"attachment": [{"time": 0, "name": "body%d" % t}]},
                "lid": {"attachment": [{"time": 0, "name": "lid%d" % t}]}}
        idle = {"slots": dict(show),
                "bones": {"box": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 3},
                                             {"time": 1.0, "angle": -3}, {"time": 1.5, "angle": 0}]}}}
        effect_slots = dict(show)
        for s in ("star0", "star1"):
            effect_slots[s] = {"attachment": [{"time": 0, "name": None}, {"time": 0.3, "name": "burst"}]}
        effect = {"slots": effect_slots,
                  "bones": {"box": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 1.1, "y": 0.9},
                                              {"time": 0.3, "x": 1, "y": 1}]},
                            "lid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": 0, "y": 0},
                                                  {"time": 0.9, "x": 40, "y": 120}],
                                    "rotate": [{"time": 0.3, "angle": 0}, {"time": 0.9, "angle": -120}]},
                            "star0": {"translate": [{"time": 0.3, "x": 0, "y": 0}, {"time": 1.0, "x": -30, "y": 60}]},
                            "star1": {"translate": [{"time": 0.3, "x": 0, "y": 0}, {"time": 1.0, "x": 30, "y": 70}]}}}
        animations["circusBox%d_Idle" % t] = idle
        animations["circusBox%d_Effect" % t] = effect
    return skeleton_files("circusBox", parts, bones, slots, skin, animations, width=512)


def hub_box(ctx, w, h):
    box_body(P.ROOF, P.GOLD)(ctx, w, h)
    animal(ctx, w / 2, 40, 40, "pig")


def hub_treasure(ctx, w, h):
    for i, tones in enumerate((P.WOOD, P.GOLD, P.WOOD)):
        x = 14 + i * (w - 28) / 3
        rounded_rect(ctx, x, h * 0.45, (w - 28) / 3 - 6, h * 0.4, 6)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 2)
    star(ctx, w / 2, h * 0.28, 22, 9, 5)
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1.4)


def hub_jigsaw(ctx, w, h):
    rounded_rect(ctx, w * 0.2, h * 0.2, w * 0.6, h * 0.6, 8)
    fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 2)
    circle(ctx, w * 0.8, h * 0.5, 12)
    fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 2)
    circle(ctx, w * 0.5, h * 0.2, 12)
    fill_stroke(ctx, P.LEAF[1], P.LEAF[2], 2)


def buy_face(pressed):
    def draw(ctx, w, h):
        tones = P.GOLD if not pressed else (P.GOLD[2], P.GOLD[0], darker(P.GOLD[2], 0.2))
        rounded_rect(ctx, 3, 3 + (3 if pressed else 0), w - 6, h - 9, h / 2 - 4)
        fill_stroke(ctx, tones[0], darker(P.GOLD[2], 0.3), 2)
    return draw


def progress_icon(last):
    def draw(ctx, w, h):
        tones = P.GOLD if last else P.BLUE
        rounded_rect(ctx, 2, 2, w - 4, h - 4, h / 2 - 2)
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 1.6)
    return draw


def monkey(ctx, w, h):
    cx, cy = w / 2, h / 2 + 6
    for dx in (-26, 26):
        circle(ctx, cx + dx, cy - 18, 12)
        fill_stroke(ctx, P.BROWN[0], P.BROWN[2], 1.6)
    circle(ctx, cx, cy - 4, 30)
    fill_stroke(ctx, P.BROWN[0], P.BROWN[2], 2)
    ellipse(ctx, cx, cy + 8, 20, 16)
    fill_stroke(ctx, P.CREAMY[0], P.CREAMY[2], 1.4)
    for dx in (-10, 10):
        circle(ctx, cx + dx, cy - 10, 4)
        colour(ctx, P.DARKGREY[2])
        ctx.fill()
    ctx.arc(cx, cy + 8, 8, 0.2, 2.9)
    colour(ctx, P.DARKGREY[2])
    ctx.set_line_width(2)
    ctx.stroke()


def light(ctx, w, h):
    circle(ctx, w / 2, h / 2, w / 2 - 2)
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1.6)
    circle(ctx, w / 2 - 3, h / 2 - 3, 3)
    colour(ctx, P.WHITE[1])
    ctx.fill()


def light_off(ctx, w, h):
    circle(ctx, w / 2, h / 2, w / 2 - 2)
    fill_stroke(ctx, P.CREAMY[2], darker(P.CREAMY[2], 0.3), 1.6)


def free_tag(ctx, w, h):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, h / 2 - 3)
    fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 2)


def arrow(ctx, w, h):
    # Points down: a shaft and a wide head.
    poly(ctx, [(w * 0.32, 4), (w * 0.68, 4), (w * 0.68, h * 0.45), (w - 4, h * 0.45),
               (w / 2, h - 4), (4, h * 0.45), (w * 0.32, h * 0.45)])
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 2.4)


def box_glow(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 14)
    colour(ctx, P.GOLD[1], 0.6)
    ctx.set_line_width(7)
    ctx.stroke()
    rounded_rect(ctx, 5, 5, w - 10, h - 10, 13)
    colour(ctx, P.GOLD[2])
    ctx.set_line_width(3)
    ctx.stroke()


def build(db):
    out = circus_box()
    out += [kit.Image("newCircusSp1.png", 160, 160, hub_box, SHEET),
            kit.Image("newCircusSp2.png", 160, 160, hub_treasure, SHEET),
            kit.Image("newCircusSp3.png", 160, 160, hub_jigsaw, SHEET),
            kit.Image("Circusbtn.png", 180, 64, buy_face(False), SHEET),
            kit.Image("Circusbtn2.png", 180, 64, buy_face(True), SHEET),
            kit.Image("other_icon.png", 96, 20, progress_icon(False), SHEET),
            kit.Image("last_icon.png", 96, 20, progress_icon(True), SHEET),
            kit.Image("reward_monkey.png", 96, 96, monkey, SHEET),
            kit.Image("circusLight.png", 28, 28, light, SHEET),
            kit.Image("circusLightOff.png", 28, 28, light_off, SHEET),
            kit.Image("circusFree.png", 84, 34, free_tag, SHEET),
            kit.Image("circusArrow.png", 44, 56, arrow, SHEET),
            kit.Image("treasureGlow.png", 136, 136, box_glow, SHEET)]
    known = {row["id"] for group in ("Item", "Animal", "Building") for row in db.rows(group)}
    for pid, breed in PET_HINTS:
        if str(pid) not in known:
            out.append(kit.Image("%d.png" % pid, 64, 64,
                                 lambda c, w, h, b=breed: animal(c, w / 2 + 4, h - 8, 50, b), SHEET))
    return out
