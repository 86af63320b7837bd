"""Crop plots: the tilled land "CropLand_1_SW.png" of the 2 x 2 farm plot and
the six growth looks "<seed name>_<n>.png" (n = 0..5) of every seed of the
configuration, in the sheet "Crops" (Crops.plist + Crops.png).

Look 0 (seed specks) has the land's size and covers it exactly (same top
left). Looks 1-5 are PLOT_W x LOOK_H with the land's diamond along their
bottom edge, so they stand on the plot with anchor (0, 0) at the land's
bottom left; plants rise up to LOOK_H - LAND_H points above the land."""
import math

import kit
import palette as P
from palette import darker, lighter
from paint import colour, fill_stroke, foot, poly, lift, shadow_ellipse
from _produce import plant

FAMILY = "crop plots"
USES_DATABASE = True
SHEET = "Crops"

PLOT = 2                      # the farm plot is 2 x 2 cells
PLOT_W = PLOT * 64            # 128
DIAMOND_H = PLOT * 32         # 64
RIM = 6                       # soil thickness shown below the diamond
LAND_H = DIAMOND_H + RIM      # 70
LOOK_H = LAND_H + 50
TILLED = P.mix(P.SOIL[1], P.SOIL[0], 0.35)   # tilled earth, a little darker than dry soil


def land_corners(oy=0.0):
    return foot(PLOT, PLOT, (PLOT_W / 2.0, oy + 0.5))


def draw_land(ctx, oy=0.0):
    t, r, b, l = land_corners(oy)
    b2 = (b[0], b[1] - 0.5)
    r2, l2 = (r[0] - 0.5, r[1]), (l[0] + 0.5, l[1])
    t = (t[0], t[1])
    # sides of the soil slab
    poly(ctx, [l2, b2, (b2[0], b2[1] + RIM - 0.5), (l2[0], l2[1] + RIM - 0.5)])
    fill_stroke(ctx, P.SOIL[0], darker(P.SOIL[2], 0.2), 1.2)
    poly(ctx, [b2, r2, (r2[0], r2[1] + RIM - 0.5), (b2[0], b2[1] + RIM - 0.5)])
    fill_stroke(ctx, P.SOIL[2], darker(P.SOIL[2], 0.2), 1.2)
    poly(ctx, [t, r2, b2, l2])
    fill_stroke(ctx, TILLED, darker(P.SOIL[2], 0.2), 1.2)
    # furrows along the x axis, light ridge + dark groove
    for i in range(1, 6):
        s = i / 6.0
        a = (t[0] + (l2[0] - t[0]) * s, t[1] + (l2[1] - t[1]) * s)
        c = (r2[0] + (b2[0] - r2[0]) * s, r2[1] + (b2[1] - r2[1]) * s)
        ctx.new_path(); ctx.move_to(a[0] + 3, a[1] + 1.5); ctx.line_to(c[0] - 3, c[1] - 1.5)
        colour(ctx, P.SOIL[2], 0.55); ctx.set_line_width(2.2); ctx.stroke()
        ctx.new_path(); ctx.move_to(a[0] + 3, a[1] - 0.5); ctx.line_to(c[0] - 3, c[1] - 3.5)
        colour(ctx, lighter(TILLED, 0.3), 0.7); ctx.set_line_width(1.2); ctx.stroke()


def plant_points(oy):
    """Nine planting points on a 3 x 3 grid of the plot, back to front."""
    t, r, b, l = land_corners(oy)
    pts = []
    for i in range(3):
        for j in range(3):
            u, v = (i + 0.5) / 3.0, (j + 0.5) / 3.0
            x = t[0] + (r[0] - t[0]) * u + (l[0] - t[0]) * v
            y = t[1] + (r[1] - t[1]) * u + (l[1] - t[1]) * v
            pts.append((x, y))
    return sorted(pts, key=lambda p: (p[1], p[0]))


def look0(ctx, w, h):
    draw_land(ctx)
    for (x, y) in plant_points(0):
        for dx, dy in ((-3, 0), (2, -1), (0, 2)):
            ctx.new_path(); ctx.arc(x + dx, y + dy, 1.3, 0, 2 * math.pi)
            colour(ctx, "#FFF3C4"); ctx.fill_preserve()
            colour(ctx, P.SOIL[2]); ctx.set_line_width(0.6); ctx.stroke()


def look(name, n):
    def draw(ctx, w, h):
        oy = h - LAND_H
        for (x, y) in plant_points(oy):
            shadow_ellipse(ctx, x + 1.5, y + 1, 6, 2.5, 0.15)
            plant(ctx, x, y, n, name)
    return draw


def build(db):
    out = [kit.Image("CropLand_1_SW.png", PLOT_W, LAND_H, lambda c, w, h: draw_land(c), SHEET)]
    for row in db.seeds():
        name = row["name"]
        out.append(kit.Image("%s_0.png" % name, PLOT_W, LAND_H, look0, SHEET))
        for n in range(1, 6):
            out.append(kit.Image("%s_%d.png" % (name, n), PLOT_W, LOOK_H, look(name, n), SHEET))
    return out
