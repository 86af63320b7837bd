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
from paint import colour, shadow_ellipse
from _plot import LAND_H, LOOK_H, PLOT_W, draw_land, plant_points
from _produce import plant

FAMILY = "crop plots"
USES_DATABASE = True
SHEET = "Crops"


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
