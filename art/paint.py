"""Drawing helpers shared by every family: canvases, isometric diamonds and
boxes, soft outlines, contact shadows, rounded panels, pills and small
shapes. All drawing is vector (Cairo) at the size the sheet needs; the same
calls always give the same pixels.

Geometry (the map grid): one map cell is a diamond 64 x 32 points; +x runs
down-right (+32, +16 on screen, y down), +y runs down-left (-32, +16). A
footprint of w x h cells is a diamond (w + h) * 32 wide, (w + h) * 16 high.
"""
import math

import cairo

from palette import rgb, darker, lighter, SHADOW

CELL_W, CELL_H = 64, 32
LINE = 1.5          # soft outline width, points
ICON_LINE = 2.0     # item icon outline width


def canvas(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def colour(ctx, c, alpha=1.0):
    if isinstance(c, str):
        r, g, b = rgb(c)
        ctx.set_source_rgba(r, g, b, alpha)
    elif len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgba(c[0], c[1], c[2], alpha)


def fill_stroke(ctx, fill, line=None, width=LINE, alpha=1.0):
    """Fills the current path, then strokes it with `line` (default: a shade
    darker than the fill)."""
    colour(ctx, fill, alpha)
    if line is False:
        ctx.fill()
        return
    ctx.fill_preserve()
    colour(ctx, line if line else darker(fill, 0.35), alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def poly(ctx, pts):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def foot(w, h, top=(0.0, 0.0), cell_w=CELL_W, cell_h=CELL_H):
    """The four corners (top, right, bottom, left) of a w x h footprint whose
    top corner is at `top`."""
    tx, ty = top
    hx, hy = cell_w / 2.0, cell_h / 2.0
    right = (tx + w * hx, ty + w * hy)
    bottom = (tx + (w - h) * hx, ty + (w + h) * hy)
    left = (tx - h * hx, ty + h * hy)
    return [(tx, ty), right, bottom, left]


def lift(pts, z):
    return [(x, y - z) for (x, y) in pts]


def shadow_ellipse(ctx, cx, cy, rx, ry, alpha=None):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(*(SHADOW if alpha is None else (0, 0, 0, alpha)))
    ctx.fill()


def iso_box(ctx, w, h, z, top, tones, line=None, roofless=False):
    """A box standing on footprint w x h (top corner at `top`), z points high.
    tones = (base, light, dark): top face light, left face base, right face
    dark. Returns the corners of the top face."""
    base, light, dark = tones
    t, r, b, l = foot(w, h, top)
    T, R, B, L = lift([t, r, b, l], z)
    ln = line or darker(base, 0.4)
    poly(ctx, [l, b, B, L])
    fill_stroke(ctx, base, ln)
    poly(ctx, [b, r, R, B])
    fill_stroke(ctx, dark, ln)
    if not roofless:
        poly(ctx, [T, R, B, L])
        fill_stroke(ctx, light, ln)
    return [T, R, B, L]


def gable_roof(ctx, top_face, rise, tones, overhang=4, along_x=True):
    """A gable roof over a box top (corners T, R, B, L). The ridge runs along
    the x axis (T-R / L-B edges) when along_x, else along y."""
    base, light, dark = tones
    T, R, B, L = top_face
    if along_x:
        a0, a1 = mid(T, L), mid(R, B)
        left_face = [L, B, up(a1, rise), up(a0, rise)]
        right_face = [T, R, up(a1, rise), up(a0, rise)]
        gable = [R, B, up(a1, rise)]
        ln = darker(base, 0.45)
        poly(ctx, right_face); fill_stroke(ctx, light, ln)
        poly(ctx, gable); fill_stroke(ctx, darker(dark, 0.1), ln)
        poly(ctx, left_face); fill_stroke(ctx, base, ln)
    else:
        a0, a1 = mid(T, R), mid(L, B)
        right_face = [R, B, up(a1, rise), up(a0, rise)]
        left_face = [T, L, up(a1, rise), up(a0, rise)]
        gable = [L, B, up(a1, rise)]
        ln = darker(base, 0.45)
        poly(ctx, left_face); fill_stroke(ctx, light, ln)
        poly(ctx, gable); fill_stroke(ctx, lighter(base, 0.1), ln)
        poly(ctx, right_face); fill_stroke(ctx, dark, ln)


def pyramid_roof(ctx, top_face, rise, tones):
    base, light, dark = tones
    T, R, B, L = top_face
    apex = up(centre(top_face), rise)
    ln = darker(base, 0.45)
    poly(ctx, [T, R, apex]); fill_stroke(ctx, light, ln)
    poly(ctx, [T, L, apex]); fill_stroke(ctx, light, ln)
    poly(ctx, [L, B, apex]); fill_stroke(ctx, base, ln)
    poly(ctx, [B, R, apex]); fill_stroke(ctx, dark, ln)


def mid(a, b, t=0.5):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def up(p, z):
    return (p[0], p[1] - z)


def centre(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def face_quad(a, b, z0, z1, t0=0.0, t1=1.0):
    """A rectangle on a vertical wall between ground points a and b: from t0
    to t1 along the wall, z0 to z1 up."""
    p0, p1 = mid(a, b, t0), mid(a, b, t1)
    return [up(p0, z0), up(p1, z0), up(p1, z1), up(p0, z1)]


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def ball(ctx, cx, cy, r, tones, width=LINE, line=None):
    """A round body lit from the top left: base disc, a light crescent and a
    small highlight."""
    base, light, dark = tones
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, base, line or darker(base, 0.4), width)
    # darker lower-right half
    ctx.save()
    circle(ctx, cx, cy, r - width / 2)
    ctx.clip()
    circle(ctx, cx + r * 0.35, cy + r * 0.35, r * 0.95)
    colour(ctx, dark, 0.45)
    ctx.fill()
    ctx.restore()
    ellipse(ctx, cx - r * 0.38, cy - r * 0.42, r * 0.28, r * 0.18, -0.6)
    colour(ctx, light, 0.9)
    ctx.fill()


def leaf(ctx, x, y, length, angle, tones, width=1.2):
    base, light, dark = tones
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.3, -length * 0.35, length * 0.7, -length * 0.35, length, 0)
    ctx.curve_to(length * 0.7, length * 0.35, length * 0.3, length * 0.35, 0, 0)
    ctx.close_path()
    ctx.restore()
    fill_stroke(ctx, base, dark, width)


def pill(ctx, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, h / 2.0)


def star(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    ctx.new_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        p = (cx + r * math.cos(a), cy + r * math.sin(a))
        if i == 0:
            ctx.move_to(*p)
        else:
            ctx.line_to(*p)
    ctx.close_path()


def text(ctx, s, x, y, size, fill="#FFFFFF", outline=None, bold=True, align="centre",
         face="DejaVu Sans", outline_width=3.0):
    """Text with an optional outline; (x, y) is the baseline point of the
    alignment (centre, left or right)."""
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if align == "centre":
        x = x - ext.x_advance / 2.0
    elif align == "right":
        x = x - ext.x_advance
    ctx.new_path()
    ctx.move_to(x, y)
    ctx.text_path(s)
    if outline:
        colour(ctx, outline)
        ctx.set_line_width(outline_width)
        ctx.stroke_preserve()
    colour(ctx, fill)
    ctx.fill()


def png_bytes(surface):
    import io
    buf = io.BytesIO()
    surface.write_to_png(buf)
    return buf.getvalue()
