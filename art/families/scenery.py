"""Background scenery: the repeating grass "newgrass.png" (a loose 256 x 256
tile, power of two so it can repeat) and the sheet "newbg" of roads, the
hill, rivers, the track, ponds, grass and flower patches, bridges, trees,
waterfalls, water plants, stones and holes.

Roads, rivers, the hill, the ground sill and the track (the first two groups
of the scenery) are drawn flat, seen from straight above: their batches are
turned onto the 2:1 grid by the layer, so a square here becomes a diamond
there. Everything else is drawn in the isometric view."""
import math
import random

import kit
import palette as P
from palette import darker, lighter, mix
from paint import (circle, colour, ellipse, fill_stroke, foot, poly, rounded_rect,
                   shadow_ellipse, lift, iso_box)
from _nature import flower, glints, iso_blob, oak, pine, stone, tuft, water

FAMILY = "scenery"
SHEET = "newbg"
T = 144   # side of a flat (top-down) tile: 4 cells once turned onto the grid


def grass_tile(ctx, w, h):
    colour(ctx, P.GRASS[0]); ctx.paint()
    rnd = random.Random(7)
    for i in range(26):
        x, y = rnd.random() * w, rnd.random() * h
        rx, ry = 14 + rnd.random() * 22, 7 + rnd.random() * 10
        for ox in (-w, 0, w):
            for oy in (-h, 0, h):
                ellipse(ctx, x + ox, y + oy, rx, ry)
                colour(ctx, P.GRASS[1] if i % 2 else mix(P.GRASS[0], P.GRASS[2], 0.35), 0.35)
                ctx.fill()
    for i in range(40):
        x, y = rnd.random() * w, rnd.random() * h
        for ox in (-w, 0, w):
            for oy in (-h, 0, h):
                tuft(ctx, x + ox, y + oy, 5 + rnd.random() * 3,
                     (P.GRASS[0], lighter(P.GRASS[1], 0.1), mix(P.GRASS[0], P.GRASS[2], 0.6)))


def wild_grass(light):
    """The locked land: rough, darker grass that repeats seamlessly (its
    tufts wrap at the edges); the highlight is the same, sunlit."""
    base = lighter(P.GRASS[0], 0.25) if light else mix(P.GRASS[0], P.GRASS[2], 0.45)
    blade = (lighter(P.GRASS[1], 0.3) if light else P.GRASS[2], P.GRASS[1],
             darker(P.GRASS[2], 0.2))

    def draw(ctx, w, h):
        colour(ctx, base); ctx.paint()
        rnd = random.Random(11)
        for i in range(22):
            x, y = rnd.random() * w, rnd.random() * h
            for ox in (-w, 0, w):
                for oy in (-h, 0, h):
                    tuft(ctx, x + ox, y + oy, 7 + rnd.random() * 4, blade)
        if light:
            for i in range(6):
                x, y = rnd.random() * w, rnd.random() * h
                flower(ctx, x, y, 3.0, "#FFF59D")
    return draw


# --- flat pieces (groups 1 and 2) -----------------------------------------

def flat_road(kind):
    def draw(ctx, w, h):
        colour(ctx, "#D7B98A")
        m = 40
        if kind in (1, 2):    # straight: 1 along, 2 across
            if kind == 1:
                ctx.rectangle(m, 0, w - 2 * m, h)
            else:
                ctx.rectangle(0, m, w, h - 2 * m)
        elif kind == 3:       # corner
            ctx.rectangle(m, 0, w - 2 * m, h - m)
            ctx.rectangle(m, m, w - m, h - 2 * m)
        else:                 # crossing
            ctx.rectangle(m, 0, w - 2 * m, h)
            ctx.rectangle(0, m, w, h - 2 * m)
        ctx.fill()
        rnd = random.Random(kind)
        for i in range(30):
            x, y = rnd.random() * w, rnd.random() * h
            circle(ctx, x, y, 1.5 + rnd.random() * 1.5)
            colour(ctx, "#BFA070", 0.6); ctx.fill()
    return draw


def flat_river(kind):
    def draw(ctx, w, h):
        colour(ctx, "#D7C49E")
        ctx.rectangle(0, 18, w, h - 36) if kind != 2 else ctx.rectangle(18, 0, w - 36, h)
        ctx.fill()
        colour(ctx, P.WATER[0])
        ctx.rectangle(0, 28, w, h - 56) if kind != 2 else ctx.rectangle(28, 0, w - 56, h)
        ctx.fill()
        colour(ctx, P.WATER[2], 0.25)
        ctx.rectangle(0, h / 2, w, h / 2 - 28) if kind != 2 else ctx.rectangle(w / 2, 0, w / 2 - 28, h)
        ctx.fill()
        rnd = random.Random(kind + 10)
        for i in range(6):
            x, y = rnd.random() * (w - 30) + 15, 40 + rnd.random() * (h - 80)
            if kind == 2:
                x, y = y, x
            ctx.new_path(); ctx.move_to(x - 8, y); ctx.line_to(x + 8, y)
            colour(ctx, "#FFFFFF", 0.7); ctx.set_line_width(2); ctx.stroke()
        if kind == 3:   # a river mouth: water fills the whole tile
            colour(ctx, P.WATER[0]); ctx.rectangle(0, 28, w, h - 28); ctx.fill()
    return draw


def flat_hill(ctx, w, h):
    for k, c in ((0, mix(P.GRASS[2], P.GRASS[0], 0.3)), (1, P.GRASS[0]), (2, P.GRASS[1])):
        iso_blob(ctx, w / 2 - k * 10, h / 2 - k * 10, w / 2 - 8 - k * 26, h / 2 - 8 - k * 26, 3 + k, 11, 0.08)
        fill_stroke(ctx, c, darker(P.GRASS[2], 0.2), 1.5)


def flat_sill(ctx, w, h):
    colour(ctx, P.SOIL[2]); ctx.rectangle(0, h - 40, w, 40); ctx.fill()
    colour(ctx, P.SOIL[0]); ctx.rectangle(0, h - 40, w, 12); ctx.fill()
    colour(ctx, P.GRASS[2]); ctx.rectangle(0, h - 46, w, 6); ctx.fill()


def flat_track(ctx, w, h):
    colour(ctx, "#BCAAA4"); ctx.rectangle(0, h / 2 - 22, w, 44); ctx.fill()
    for x in range(4, w, 14):
        ctx.rectangle(x, h / 2 - 20, 8, 40)
        fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
    for y in (h / 2 - 12, h / 2 + 12):
        ctx.rectangle(0, y - 2, w, 4)
        colour(ctx, "#78909C"); ctx.fill()
        ctx.rectangle(0, y - 2, w, 1.5)
        colour(ctx, "#CFD8DC"); ctx.fill()


# --- isometric pieces (groups 3 and 4) ------------------------------------

def river_piece(seed, mirror=False):
    """A stretch of river. The scenery lays many of these overlapping along
    the river's course, so each is plain water with a few glints and no bank
    or rim of its own: together they read as one body of water."""
    def draw(ctx, w, h):
        cx, cy, rx, ry = w / 2, h / 2, w / 2 - 10, h / 2 - 8
        iso_blob(ctx, cx, cy, rx, ry, seed)
        colour(ctx, P.WATER[0]); ctx.fill()
        glints(ctx, cx, cy, rx, ry, seed)
    return draw


def grass_patch(seed, flowers=None, land=False):
    def draw(ctx, w, h):
        if land:
            iso_blob(ctx, w / 2, h / 2, w / 2 - 4, h / 2 - 3, seed)
            fill_stroke(ctx, "#C8A97E", darker("#A1887F", 0.2), 1.2)
            rnd = random.Random(seed)
            for i in range(10):
                circle(ctx, 10 + rnd.random() * (w - 20), h / 2 + (rnd.random() - 0.5) * (h - 20), 1.5)
                colour(ctx, P.SOIL[2], 0.6); ctx.fill()
            return
        iso_blob(ctx, w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 8, seed)
        colour(ctx, P.GRASS[1], 0.5); ctx.fill()
        rnd = random.Random(seed)
        for i in range(int(w / 9)):
            x = w / 2 + (rnd.random() - 0.5) * (w - 24)
            y = h / 2 + 6 + (rnd.random() - 0.5) * (h - 24)
            if flowers:
                flower(ctx, x, y - 3, 3.5, flowers[i % len(flowers)])
            else:
                tuft(ctx, x, y, 8 + rnd.random() * 4)
    return draw


def expand_wall(k):
    def draw(c, w, h):
        for i in range(4):
            x = 8 + i * (w - 16) / 3.0
            stone(c, x, h - 8 - i * 8 + (k - 2) * 2, 9 + (i + k) % 3 * 2)
    return draw


def bridge(k):
    def draw(ctx, w, h):
        # planks across a gap, rails at both sides
        t = foot(3, 1, (w / 2 + 16, 8), 48, 24)
        top = lift(t, 0)
        poly(ctx, top)
        fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.4)
        a, b, c, d = top
        for i in range(1, 9):
            s = i / 9.0
            p = (a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s)
            q = (d[0] + (c[0] - d[0]) * s, d[1] + (c[1] - d[1]) * s)
            ctx.new_path(); ctx.move_to(*p); ctx.line_to(*q)
            colour(ctx, P.WOOD[2], 0.7); ctx.set_line_width(1); ctx.stroke()
        for e0, e1 in ((a, b), (d, c)):
            for s in (0.0, 0.5, 1.0):
                p = (e0[0] + (e1[0] - e0[0]) * s, e0[1] + (e1[1] - e0[1]) * s)
                ctx.rectangle(p[0] - 1.5, p[1] - 14, 3, 14)
                fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)
            ctx.new_path(); ctx.move_to(e0[0], e0[1] - 12); ctx.line_to(e1[0], e1[1] - 12)
            colour(ctx, P.WOOD[2]); ctx.set_line_width(3); ctx.stroke()
            ctx.new_path(); ctx.move_to(e0[0], e0[1] - 12.5); ctx.line_to(e1[0], e1[1] - 12.5)
            colour(ctx, P.WOOD[1]); ctx.set_line_width(1.2); ctx.stroke()
    return draw


def tree(kind):
    def draw(ctx, w, h):
        if "Pin" in kind:
            pine(ctx, w / 2, h - 8, h - 12)
        else:
            oak(ctx, w / 2, h - 10, h - 10)
    return draw


def pool(ctx, w, h):
    water(ctx, w / 2, h / 2, w / 2 - 10, h / 2 - 8, 42)
    for x in (w * 0.2, w * 0.75):
        stone(ctx, x, h * 0.7, 7)


def bone(ctx, w, h):
    shadow_ellipse(ctx, w / 2 + 2, h / 2 + 6, w * 0.35, 5)
    for dx, dy, a in ((0, 0, 0.3), (6, -4, -0.4)):
        ctx.save(); ctx.translate(w / 2 + dx, h / 2 + dy); ctx.rotate(a)
        rounded_rect(ctx, -12, -2, 24, 4, 2)
        fill_stroke(ctx, "#F5F5F0", "#BDB7A4", 1)
        for x in (-12, 12):
            for y in (-3, 3):
                circle(ctx, x, y, 3)
                fill_stroke(ctx, "#F5F5F0", "#BDB7A4", 1)
        ctx.restore()


def waterfall(k):
    def draw(ctx, w, h):
        # rocks at both sides, a falling sheet of water and foam at the foot
        for x in (8, w - 8):
            stone(ctx, x, h - 10, 9 + k % 3)
        ctx.rectangle(14, 0, w - 28, h - 14)
        colour(ctx, P.WATER[1]); ctx.fill()
        for i, x in enumerate(range(18, w - 16, 7)):
            ctx.new_path(); ctx.move_to(x, 0); ctx.line_to(x, h - 16)
            colour(ctx, "#FFFFFF" if i % 2 else P.WATER[0], 0.7); ctx.set_line_width(2); ctx.stroke()
        for x in range(16, w - 14, 8):
            circle(ctx, x, h - 14, 5)
            colour(ctx, "#FFFFFF"); ctx.fill()
    return draw


def weeds(ctx, w, h):
    for i, x in enumerate(range(6, w - 4, 6)):
        ctx.new_path(); ctx.move_to(x, h - 2)
        ctx.curve_to(x - 4, h * 0.6, x + 4, h * 0.4, x - 2 + (i % 3), 4 + (i % 4) * 3)
        colour(ctx, P.TEAL[2] if i % 2 else P.TEAL[0]); ctx.set_line_width(2); ctx.stroke()


def reed(ctx, w, h):
    for i, x in enumerate(range(6, w - 4, 7)):
        top = 6 + (i % 3) * 5
        ctx.new_path(); ctx.move_to(x, h - 2); ctx.line_to(x + (i % 2) * 2, top + 8)
        colour(ctx, P.LEAF[2]); ctx.set_line_width(2); ctx.stroke()
        ellipse(ctx, x + (i % 2) * 2, top + 4, 2.5, 6)
        fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1)


def lotus_leaf(seed):
    def draw(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3)
        fill_stroke(ctx, P.LEAF[0], P.LEAF[2], 1.4)
        poly(ctx, [(w / 2, h / 2), (w - 3, h / 2 - 4), (w - 3, h / 2 + 4)])
        colour(ctx, P.WATER[0]); ctx.fill()
        ellipse(ctx, w / 2 - 6, h / 2 - 3, 6, 2)
        colour(ctx, P.LEAF[1], 0.8); ctx.fill()
    return draw


def lotus(ctx, w, h):
    lotus_leaf(1)(ctx, w, h)
    for i, a in enumerate((-1.2, -0.6, 0, 0.6, 1.2)):
        ctx.save(); ctx.translate(w / 2, h / 2); ctx.rotate(a)
        ellipse(ctx, 0, -6, 3.4, 7)
        fill_stroke(ctx, P.PINK[0] if i % 2 else P.PINK[1], P.PINK[2], 1)
        ctx.restore()


def hole(seed):
    def draw(ctx, w, h):
        iso_blob(ctx, w / 2, h / 2, w / 2 - 4, h / 2 - 4, seed)
        fill_stroke(ctx, P.SOIL[2], darker(P.SOIL[2], 0.3), 1.4)
        iso_blob(ctx, w / 2 + 2, h / 2 + 2, w / 2 - 14, h / 2 - 10, seed + 1)
        colour(ctx, "#3E2723"); ctx.fill()
    return draw


def pond_piece(seed):
    def draw(ctx, w, h):
        water(ctx, w / 2, h / 2, w / 2 - 8, h / 2 - 6, seed)
    return draw


def build(db):
    out = [kit.Image("newgrass.png", 256, 256, grass_tile)]
    I = lambda n, w, h, f: out.append(kit.Image(n, w, h, f, SHEET))
    for k in (1, 2, 3, 4):
        I("newroad%d.png" % k, T, T, flat_road(k))
    I("newhill.png", 2 * T, 2 * T, flat_hill)
    I("newgroundsill.png", T, T, flat_sill)
    for k in (1, 2, 3):
        I("newriver%d.png" % k, T, T, flat_river(k))
    I("newtrack.png", T, T, flat_track)
    I("river.png", 256, 128, river_piece(1))
    I("river1.png", 192, 96, river_piece(2))
    I("river2.png", 128, 64, river_piece(3))
    for k in list(range(1, 17)) + [18, 19]:
        I("fishpond_%02d.png" % k, 128, 64, pond_piece(100 + k))
    I("newgrass1.png", 96, 48, grass_patch(1))
    I("newgrass2.png", 128, 64, grass_patch(2))
    I("newgrass3.png", 64, 32, grass_patch(3))
    # The locked patches' grass repeats across the patch: loose textures.
    out.append(kit.Image("newgrass4.png", 128, 64, wild_grass(False)))
    out.append(kit.Image("newgrasslight.png", 128, 64, wild_grass(True)))
    # The boundary walls of the locked patches stand on the floor-wall
    # layer, a batch of this sheet.
    for k in (1, 2, 3):
        I("expandwall_%d.png" % k, 96, 64, expand_wall(k))
    I("newland.png", 128, 64, grass_patch(6, land=True))
    I("newflower1.png", 96, 48, grass_patch(7, flowers=["#F06292", "#FFFFFF", "#FFD54F"]))
    I("newflower2.png", 96, 48, grass_patch(8, flowers=["#BA68C8", "#4FC3F7", "#FFFFFF"]))
    for k in range(1, 8):
        I("newbridge%d.png" % k, 144, 96, bridge(k))
    I("BigPinTree_1_SW.png", 96, 150, tree("BigPin"))
    I("SmallPinTree_1_SW.png", 64, 96, tree("SmallPin"))
    I("BigNormalTree_1_SW.png", 112, 140, tree("BigNormal"))
    I("SmallNormalTree_1_SW.png", 72, 90, tree("SmallNormal"))
    I("Pool_1_SW.png", 128, 64, pool)
    I("SheepBone_1_SW.png", 48, 32, bone)
    for k in range(1, 12):
        I("newwaterfall%d.png" % k, 64, 96, waterfall(k))
    I("waterweeds.png", 48, 40, weeds)
    I("reed.png", 48, 56, reed)
    I("pond1.png", 96, 48, pond_piece(200))
    I("lotusleaf1.png", 32, 16, lotus_leaf(1))
    I("lotusleaf2.png", 24, 12, lotus_leaf(2))
    I("lotus.png", 32, 24, lotus)
    I("stone1.png", 40, 28, lambda c, w, h: stone(c, w / 2, h - 6, 14))
    for k in (1, 2, 4, 5, 6, 7, 8):
        I("newhole%d.png" % k, 96, 48, hole(k))
    return out
