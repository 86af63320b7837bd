"""The 2 x 2 crop plot: its geometry and the tilled land, shared by the crop
plots and the plot's item icon."""
import math

import palette as P
from palette import darker, lighter
from paint import colour, fill_stroke, foot, poly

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
