"""Decoration extras: the storage barns' fill tips, the material barn's
skeleton (one animation per storage level, "material barn_1" to "_3"), the
winnower's skeleton (its plain turning, "Level_0" while the wind is still
and "Level_1" to "Level_3" turning faster with its level) and the skeletons
of the click-animated decorations (the fireworks, the bird house and the
mischief scarecrow: "<name>", "<name>_Click", the scarecrow's "_Open").

Both skeletons stand with their picture's bottom centre on the bone origin,
which the game puts on the bottom corner of the footprint."""
import kit
import palette as P
from palette import darker
from paint import colour, ellipse, fill_stroke, poly, rounded_rect
from _skeleton import skeleton_files
import buildings

FAMILY = "decorations"
USES_DATABASE = True
USES_FAMILIES = ["buildings"]
SHEET = "decor"


def _row(db, item_id):
    for row in db.rows("Building"):
        if row["id"] == str(item_id):
            return row
    return None


def tips():
    def bar(ctx, w, h):
        rounded_rect(ctx, 1, 1, w - 2, h - 2, 4); fill_stroke(ctx, P.GO_GREEN[0], P.GO_GREEN[2], 1.5)
        ctx.rectangle(3, 3, 3, h - 6); colour(ctx, "#FFFFFF", 0.4); ctx.fill()

    def base(ctx, w, h):
        rounded_rect(ctx, 1, 1, w - 2, h - 2, 3); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.5)

    def marker(ctx, w, h):
        poly(ctx, [(1, 1), (w - 1, h / 2), (1, h - 1)]); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.5)

    def pile(ctx, w, h):
        for i, (x, y) in enumerate(((4, h - 16), (18, h - 16), (11, h - 28))):
            rounded_rect(ctx, x, y, 16, 13, 2); fill_stroke(ctx, P.WOOD[1] if i % 2 else P.WOOD[0], P.WOOD[2], 1.2)
    return [kit.Image("SeedStorage_tip1.png", 14, 115, bar, SHEET),
            kit.Image("SeedStorage_tip2.png", 24, 12, base, SHEET),
            kit.Image("SeedStorage_tip3.png", 16, 14, marker, SHEET),
            kit.Image("MaterialStorage_tip1.png", 38, 34, pile, SHEET)]


def material_barn(db):
    row = _row(db, 230002)
    if row is None:
        return []
    name = row["name"]
    pictures = [buildings.building_image(row, "_%d_SW.png" % lv) for lv in (1, 2, 3)]
    parts = [("level%d" % lv, p.w, p.h, p.draw) for lv, p in zip((1, 2, 3), pictures)]
    w, h = pictures[0].w, pictures[0].h
    bones = [{"name": "root"}, {"name": "body", "parent": "root"}]
    slots = [{"name": "body", "bone": "body"}]
    skin = {"body": {"level%d" % lv: {"width": w, "height": h, "y": h / 2.0} for lv in (1, 2, 3)}}
    animations = {}
    for lv in (1, 2, 3):
        animations["%s_%d" % (name, lv)] = {
            "slots": {"body": {"attachment": [{"time": 0, "name": "level%d" % lv}]}},
            "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.5, "x": 1, "y": 1.015},
                                         {"time": 3, "x": 1, "y": 1}]}}}
    return skeleton_files(name, parts, bones, slots, skin, animations, width=1024)


def winnower(db):
    row = _row(db, 230093)
    if row is None:
        return []
    name = row["name"]
    body = buildings.building_image(row)

    def sail(ctx, w, h):
        for i in range(4):
            ctx.save(); ctx.translate(w / 2, h / 2); ctx.rotate(i * 3.14159 / 2)
            poly(ctx, [(0, -3), (w / 2 - 2, -8), (w / 2 - 2, 8), (0, 3)])
            fill_stroke(ctx, P.WHITE[0], darker(P.WOOD[2], 0.2), 1.2)
            ctx.restore()
        ellipse(ctx, w / 2, h / 2, 6, 6); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.2)
    parts = [("body", body.w, body.h, body.draw), ("sail", 96, 96, sail)]
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "sail", "parent": "root", "y": body.h * 0.72}]
    slots = [{"name": "body", "bone": "body"}, {"name": "sail", "bone": "sail"}]
    skin = {"body": {"body": {"width": body.w, "height": body.h, "y": body.h / 2.0}},
            "sail": {"sail": {"width": 96, "height": 96}}}
    animations = {}
    for anim, turns in ((name, 1), ("Level_0", 0), ("Level_1", 1), ("Level_2", 2), ("Level_3", 3)):
        keys = [{"time": 0, "angle": 0}]
        if turns:
            keys += [{"time": 2.0 / turns * i / 3.0, "angle": -120 * i} for i in (1, 2, 3)]
        animations[anim] = {"slots": {"body": {"attachment": [{"time": 0, "name": "body"}]},
                                      "sail": {"attachment": [{"time": 0, "name": "sail"}]}},
                            "bones": {"sail": {"rotate": keys if turns else keys + [{"time": 2, "angle": 0}]}}}
    return skeleton_files(name, parts, bones, slots, skin, animations, width=512)


def _burst(ctx, w, h):
    from paint import star
    for i, c in enumerate((P.COIN, P.ROOF, P.CASH)):
        star(ctx, w / 2 + (i - 1) * 14, h / 2 - abs(i - 1) * 8, 10, 4)
        fill_stroke(ctx, c[0], c[2], 1.2)


def _bird(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 5); fill_stroke(ctx, P.CASH[0], P.CASH[2], 1.2)
    poly(ctx, [(w - 4, h / 2), (w + 2, h / 2 - 2), (w - 4, h / 2 - 5)]); colour(ctx, P.COIN[0]); ctx.fill()


def _hat(ctx, w, h):
    poly(ctx, [(2, h - 4), (w - 2, h - 4), (w / 2, 2)]); fill_stroke(ctx, P.WHEAT[0], P.WHEAT[2], 1.2)


# Click-animated decorations: (item id, the part that pops, its rest height
# above the ground, the extra animations of the mischief scarecrow).
ANIMATED = ((230095, _burst, 60, ()), (230096, _bird, 40, ()), (230105, _hat, 46, ("_Open",)))


def animated(db, item_id, part, rest, extra):
    """The decoration's own picture as the body and one part that pops out
    on "<name>_Click" (and swings on "<name>_Open")."""
    row = _row(db, item_id)
    if row is None:
        return []
    name = row["name"]
    body = buildings.building_image(row)
    parts = [("body", body.w, body.h, body.draw), ("part", 44, 28, part)]
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "part", "parent": "root", "y": rest}]
    slots = [{"name": "body", "bone": "body"}, {"name": "part", "bone": "part"}]
    skin = {"body": {"body": {"width": body.w, "height": body.h, "y": body.h / 2.0}},
            "part": {"part": {"width": 44, "height": 28}}}
    shown = {"body": {"attachment": [{"time": 0, "name": "body"}]},
             "part": {"attachment": [{"time": 0, "name": "part"}]}}
    animations = {
        name: {"slots": shown, "bones": {"part": {"scale": [{"time": 0, "x": 1, "y": 1},
                                                           {"time": 2, "x": 1, "y": 1}]}}},
        name + "_Click": {"slots": shown, "bones": {"part": {
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0, "y": 40},
                          {"time": 0.8, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.4, "x": 1.6, "y": 1.6},
                      {"time": 0.8, "x": 1, "y": 1}]}}},
    }
    for suffix in extra:
        animations[name + suffix] = {"slots": shown, "bones": {"part": {"rotate": [
            {"time": 0, "angle": -15}, {"time": 0.5, "angle": 15}, {"time": 1, "angle": -15}]}}}
    return skeleton_files(name, parts, bones, slots, skin, animations, width=256)


def build(db):
    out = tips() + material_barn(db) + winnower(db)
    for item_id, part, rest, extra in ANIMATED:
        out += animated(db, item_id, part, rest, extra)
    return out
