"""Skeletons of the tutorials, with drawn parts:

  Bush      the neighbour who comes out of the bushes: a farmer in green
            dungarees and a straw hat with leaves stuck to it (Walk, Wait,
            Idle, Remind)
  Man_UI    the same neighbour drawn large for the speech dialog
  Girl_UI   the guide girl drawn large for the speech dialog (Idle, Remind)
  Tutorial_Click and the schematic animations of the tutorial dialogs: a
            cream card showing the thing taught and a pointing hand that
            taps it; each skeleton has one animation named like the file.

The feet of the characters stand on the bone origin; the cards are centred
on it."""
import palette as P
from paint import circle, colour, ellipse, fill_stroke, leaf, poly, rounded_rect, star, text
from _skeleton import skeleton_files
from visitors import BODY_W, BODY_H, figure, sun_hat

FAMILY = "tutorials"
USES_FAMILIES = ["visitors"]

CARD_W, CARD_H = 360, 220
HAND_W, HAND_H = 48, 64


def _keys(points):
    return [dict({"time": t}, **v) for t, v in points]


def leafy_hat(ctx, cx, y):
    sun_hat(ctx, cx, y)
    leaf(ctx, cx - 14, y + 2, 10, -2.4, P.LEAF)
    leaf(ctx, cx + 12, y - 2, 9, -0.6, P.LEAF)


def dungarees(ctx, cx, h):
    rounded_rect(ctx, cx - 14, h - 56, 28, 30, 6)
    fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 1.3)
    for dx in (-9, 9):
        circle(ctx, cx + dx, h - 52, 2)
        colour(ctx, P.GOLD[0])
        ctx.fill()


def character_looks(walk_name="Walk"):
    breathe = {"scale": _keys([(0, {"x": 1, "y": 1}), (0.6, {"x": 1.02, "y": 1.04}), (1.2, {"x": 1, "y": 1})])}
    walk = {"translate": _keys([(0, {"x": 0, "y": 0}), (0.2, {"x": 0, "y": 5}), (0.4, {"x": 0, "y": 0}),
                                (0.6, {"x": 0, "y": 5}), (0.8, {"x": 0, "y": 0})]),
            "rotate": _keys([(0, {"angle": 3}), (0.4, {"angle": -3}), (0.8, {"angle": 3})])}
    wave = {"rotate": _keys([(0, {"angle": 0}), (0.3, {"angle": -8}), (0.6, {"angle": 8}),
                             (0.9, {"angle": -8}), (1.2, {"angle": 0})])}
    return {walk_name: walk, "Wait": breathe, "Idle": breathe, "Remind": wave}


def person(name, draw, scale=1.0, looks=None):
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "scaleX": scale, "scaleY": scale}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"body": {"body": {"width": BODY_W, "height": BODY_H, "y": BODY_H / 2.0}}}
    anims = {look: {"bones": {"body": timeline}} for look, timeline in (looks or character_looks()).items()}
    return skeleton_files(name, [("body", BODY_W, BODY_H, draw)], bones, slots, skin, anims, width=128)


# -- the tutorial cards ------------------------------------------------------------

def hand(ctx, w, h):
    """A pointing hand, finger tip at the top centre."""
    cx = w / 2.0
    rounded_rect(ctx, cx - 5, 2, 10, 30, 5)
    fill_stroke(ctx, "#F5CBA7", "#C08A6A", 1.4)
    rounded_rect(ctx, cx - 14, 24, 28, 28, 9)
    fill_stroke(ctx, "#F5CBA7", "#C08A6A", 1.4)
    rounded_rect(ctx, cx - 12, 50, 24, 12, 3)
    fill_stroke(ctx, P.BLUE[0], P.BLUE[2], 1.2)


def ring(ctx, w, h):
    circle(ctx, w / 2.0, h / 2.0, w / 2.0 - 3)
    colour(ctx, P.GOLD[0], 0.9)
    ctx.set_line_width(4)
    ctx.stroke()


def plot(ctx, x, y, s=1.0, crop=None):
    poly(ctx, [(x, y - 16 * s), (x + 32 * s, y), (x, y + 16 * s), (x - 32 * s, y)])
    fill_stroke(ctx, P.SOIL[0], P.SOIL[2], 1.4)
    if crop is not None:
        for dx in (-12, 0, 12):
            ellipse(ctx, x + dx * s, y - 6 * s, 5 * s, 9 * s)
            fill_stroke(ctx, crop[0], crop[2], 1.0)


def chick(ctx, x, y, s=1.0):
    ellipse(ctx, x, y, 12 * s, 10 * s)
    fill_stroke(ctx, P.YELLOW[0], P.YELLOW[2], 1.3)
    circle(ctx, x + 8 * s, y - 8 * s, 6 * s)
    fill_stroke(ctx, P.YELLOW[0], P.YELLOW[2], 1.2)
    poly(ctx, [(x + 13 * s, y - 9 * s), (x + 18 * s, y - 7 * s), (x + 13 * s, y - 5 * s)])
    fill_stroke(ctx, P.ORANGE[0], None)


def house(ctx, x, y, tones):
    rounded_rect(ctx, x - 30, y - 24, 60, 40, 4)
    fill_stroke(ctx, tones[0], tones[2], 1.4)
    poly(ctx, [(x - 36, y - 22), (x, y - 48), (x + 36, y - 22)])
    fill_stroke(ctx, P.ROOF[0], P.ROOF[2], 1.4)
    rounded_rect(ctx, x - 8, y - 6, 16, 22, 3)
    fill_stroke(ctx, P.WOOD[2], None)


def pig(ctx, x, y, s=1.0):
    ellipse(ctx, x, y, 22 * s, 15 * s)
    fill_stroke(ctx, P.PINK[0], P.PINK[2], 1.4)
    circle(ctx, x + 20 * s, y - 6 * s, 10 * s)
    fill_stroke(ctx, P.PINK[0], P.PINK[2], 1.3)
    ellipse(ctx, x + 27 * s, y - 4 * s, 4 * s, 3 * s)
    fill_stroke(ctx, P.PINK[2], None)


def heart(ctx, x, y, s=1.0):
    ctx.move_to(x, y + 8 * s)
    ctx.curve_to(x - 14 * s, y - 2 * s, x - 8 * s, y - 14 * s, x, y - 6 * s)
    ctx.curve_to(x + 8 * s, y - 14 * s, x + 14 * s, y - 2 * s, x, y + 8 * s)
    fill_stroke(ctx, P.RED[0], P.RED[2], 1.2)


def bread(ctx, x, y):
    ellipse(ctx, x, y, 20, 11)
    fill_stroke(ctx, P.WHEAT[2], P.WOOD[2], 1.3)
    for dx in (-8, 0, 8):
        poly(ctx, [(x + dx - 3, y - 6), (x + dx + 3, y + 2)])
        colour(ctx, P.WHEAT[1])
        ctx.set_line_width(2)
        ctx.stroke()


def arrow(ctx, x0, y, x1):
    poly(ctx, [(x0, y - 4), (x1 - 10, y - 4), (x1 - 10, y - 10), (x1, y), (x1 - 10, y + 10), (x1 - 10, y + 4),
               (x0, y + 4)])
    fill_stroke(ctx, P.GO_GREEN[0], P.GO_GREEN[2], 1.2)


def card(scene):
    def d(ctx, w, h):
        rounded_rect(ctx, 3, 3, w - 6, h - 6, 18)
        fill_stroke(ctx, P.UI_CREAM, P.UI_CREAM_DARK, 3)
        scene(ctx, w, h)
    return d


def scene_plant(ctx, w, h):
    plot(ctx, 90, 130)
    arrow(ctx, 140, 130, 210)
    plot(ctx, 270, 130, crop=P.LEAF)


def scene_harvest(ctx, w, h):
    plot(ctx, 90, 130, crop=P.WHEAT)
    arrow(ctx, 140, 130, 210)
    for i in range(3):
        ellipse(ctx, 250 + i * 18, 120, 6, 14)
        fill_stroke(ctx, P.WHEAT[0], P.WHEAT[2], 1.0)


def scene_farm(ctx, w, h):
    plot(ctx, 70, 140, crop=P.LEAF)
    house(ctx, 180, 140, P.WOOD)
    bread(ctx, 290, 140)


def scene_chick_house(ctx, w, h):
    house(ctx, 180, 150, P.CREAMY)
    chick(ctx, 260, 160)


def scene_chicks(ctx, w, h):
    for i, x in enumerate((110, 180, 250)):
        chick(ctx, x, 140 + (i % 2) * 12, 1.3)


def scene_chick_feed(ctx, w, h):
    chick(ctx, 110, 140, 1.4)
    arrow(ctx, 150, 140, 210)
    ellipse(ctx, 260, 140, 16, 12)
    fill_stroke(ctx, P.WHITE[0], P.GREY[2], 1.2)


def scene_chick_harvest(ctx, w, h):
    chick(ctx, 110, 140, 1.4)
    arrow(ctx, 150, 140, 210)
    ellipse(ctx, 260, 140, 10, 13)
    fill_stroke(ctx, P.CREAMY[0], P.CREAMY[2], 1.3)


def scene_caress(ctx, w, h):
    pig(ctx, 170, 145, 1.6)
    heart(ctx, 250, 90, 1.4)


def scene_mate(ctx, w, h):
    pig(ctx, 100, 150, 1.2)
    heart(ctx, 180, 110, 1.6)
    pig(ctx, 250, 150, 1.2)


def scene_pig_feed(ctx, w, h):
    pig(ctx, 130, 145, 1.4)
    ellipse(ctx, 250, 160, 26, 10)
    fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.3)
    for dx in (-10, 0, 10):
        circle(ctx, 250 + dx, 152, 4)
        fill_stroke(ctx, P.WHEAT[0], None)


def scene_workshop(ctx, w, h):
    house(ctx, 130, 150, P.WOOD)
    arrow(ctx, 180, 140, 240)
    bread(ctx, 285, 140)


def scene_buy_house(ctx, w, h):
    rounded_rect(ctx, 60, 80, 100, 90, 12)
    fill_stroke(ctx, P.WHITE[0], P.GREY[2], 2)
    house(ctx, 110, 150, P.CREAMY)
    arrow(ctx, 175, 130, 235)
    plot(ctx, 285, 140)


def scene_buy_chick(ctx, w, h):
    rounded_rect(ctx, 60, 80, 100, 90, 12)
    fill_stroke(ctx, P.WHITE[0], P.GREY[2], 2)
    chick(ctx, 110, 130, 1.4)
    star(ctx, 290, 120, 20, 9)
    fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.2)


# name -> (scene, hand path: (x, y) card points the hand visits, tapping at each)
CARDS = {
    "TutorialFarmPlant": (scene_plant, [(90, 130), (270, 130)]),
    "TutorialHarvest": (scene_harvest, [(90, 120)]),
    "Tutorial_FarmSchematic": (scene_farm, [(70, 130), (180, 130), (290, 135)]),
    "TutorialBuyChickhouse": (scene_buy_house, [(110, 130), (285, 140)]),
    "TutorialBuyChick": (scene_buy_chick, [(110, 130)]),
    "TutorialChickFeed": (scene_chick_feed, [(260, 140), (110, 140)]),
    "TutorialHarvestChick": (scene_chick_harvest, [(110, 140)]),
    "TutorialCaress": (scene_caress, [(170, 140)]),
    "TutorialCaress2": (scene_caress, [(190, 135), (150, 150)]),
    "Tutorial_AniMateSchematic": (scene_mate, [(100, 150), (250, 150)]),
    "TutorialPigFeed": (scene_pig_feed, [(250, 160), (130, 145)]),
    "TutorialWorkshopAdd": (scene_workshop, [(130, 140), (285, 140)]),
}


def tap_timeline(points):
    """The hand moves to each point (card coordinates) and taps it."""
    moves, scales, t = [], [], 0.0
    for x, y in points:
        bx, by = x - CARD_W / 2.0, CARD_H / 2.0 - y - HAND_H / 2.0
        moves.append((t, {"x": bx, "y": by}))
        moves.append((t + 0.5, {"x": bx, "y": by}))
        scales += [(t, {"x": 1, "y": 1}), (t + 0.25, {"x": 0.85, "y": 0.85}), (t + 0.5, {"x": 1, "y": 1})]
        t += 0.8
    return _keys(moves), _keys(scales), t


def tutorial_card(name, scene, points):
    bones = [{"name": "root"}, {"name": "card", "parent": "root"}, {"name": "hand", "parent": "root"},
             {"name": "ring", "parent": "hand", "y": HAND_H / 2.0}]
    slots = [{"name": "card", "bone": "card", "attachment": "card"},
             {"name": "ring", "bone": "ring", "attachment": "ring"},
             {"name": "hand", "bone": "hand", "attachment": "hand"}]
    skin = {"card": {"card": {"width": CARD_W, "height": CARD_H}},
            "ring": {"ring": {"width": 40, "height": 40}},
            "hand": {"hand": {"width": HAND_W, "height": HAND_H}}}
    moves, scales, seconds = tap_timeline(points)
    ring_scale = []
    t = 0.0
    for _ in points:
        ring_scale += [(t, {"x": 0.2, "y": 0.2}), (t + 0.25, {"x": 0.2, "y": 0.2}), (t + 0.6, {"x": 1.2, "y": 1.2})]
        t += 0.8
    anims = {name: {"bones": {"hand": {"translate": moves, "scale": scales},
                              "ring": {"scale": _keys(ring_scale)}}}}
    parts = [("card", CARD_W, CARD_H, card(scene)), ("ring", 40, 40, ring), ("hand", HAND_W, HAND_H, hand)]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=512)


def click_skeleton():
    """The tap animation over the map and in the shop: a hand that taps."""
    name = "Tutorial_Click"
    bones = [{"name": "root"}, {"name": "hand", "parent": "root", "y": -HAND_H / 2.0},
             {"name": "ring", "parent": "root"}]
    slots = [{"name": "ring", "bone": "ring", "attachment": "ring"},
             {"name": "hand", "bone": "hand", "attachment": "hand"}]
    skin = {"ring": {"ring": {"width": 40, "height": 40}},
            "hand": {"hand": {"width": HAND_W, "height": HAND_H}}}
    anims = {name: {"bones": {
        "hand": {"translate": _keys([(0, {"x": 0, "y": -24}), (0.35, {"x": 0, "y": 0}), (0.5, {"x": 0, "y": 0}),
                                     (1.0, {"x": 0, "y": -24})]),
                 "scale": _keys([(0, {"x": 1, "y": 1}), (0.4, {"x": 0.85, "y": 0.85}), (0.6, {"x": 1, "y": 1})])},
        "ring": {"scale": _keys([(0, {"x": 0.2, "y": 0.2}), (0.4, {"x": 0.2, "y": 0.2}), (0.9, {"x": 1.3, "y": 1.3}),
                                 (1.0, {"x": 1.3, "y": 1.3})])}}}}
    parts = [("ring", 40, 40, ring), ("hand", HAND_W, HAND_H, hand)]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=128)


def build(db):
    neighbour = figure(P.BROWN, P.WHITE[0], leafy_hat, dungarees)
    girl = figure(P.PINK, P.WHITE[0], sun_hat)
    out = []
    out += person("Bush", neighbour)
    out += person("Man_UI", neighbour, scale=2.0)
    out += person("Girl_UI", girl, scale=2.0,
                  looks={k: v for k, v in character_looks().items() if k in ("Idle", "Remind")})
    out += click_skeleton()
    for name, (scene, points) in sorted(CARDS.items()):
        out += tutorial_card(name, scene, points)
    return out
