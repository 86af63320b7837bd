"""The wishing well and the unicorn beside it.

  <name of the "wishWell" row>  the well skeleton (its building picture with
                                a bucket over the shaft and sparkles):
                                WishWell_Close (still, looping) and
                                WishWell_Working (the bucket bobs, sparkles
                                rise from the water); the wish dialog
                                plays the same as xuyuanchi_Close and
                                xuyuanchi_Working
  Unicorn                       a white unicorn with a golden horn: Idle
                                (breathes, the horn glints); drawn 120 right
                                of and 290 above its origin, to stand beside
                                the well where the well view puts it

The well skeleton's origin is the footprint's bottom corner (the point the
view places the node at), as for the workshops; the unicorn stands on its
origin."""
import palette as P
from palette import darker
from paint import circle, colour, ellipse, fill_stroke, poly, star
from _animals import animal
from _skeleton import skeleton_files
import buildings

FAMILY = "wishing well"
USES_DATABASE = True
USES_FAMILIES = ["buildings"]


def bucket(ctx, w, h):
    poly(ctx, [(4, 8), (w - 4, 8), (w - 8, h - 3), (8, h - 3)])
    fill_stroke(ctx, P.WOOD[1], darker(P.WOOD[2], 0.3), 1.4)
    ctx.new_path()
    ctx.arc(w / 2, 9, w / 2 - 5, 3.1416, 0)
    colour(ctx, darker(P.STONE[2], 0.3))
    ctx.set_line_width(1.5)
    ctx.stroke()
    ellipse(ctx, w / 2, 10, w / 2 - 6, 3)
    colour(ctx, P.WATER[0])
    ctx.fill()


def sparkle(ctx, w, h):
    star(ctx, w / 2, h / 2, w / 2 - 1, w / 6, 4)
    fill_stroke(ctx, P.GOLD[1], P.GOLD[2], 1)


def well(row):
    name = row["name"]
    picture = buildings.building_image(row)
    fw = int(float(row.get("grid", "1,1").replace("|", ",").split(",")[0]))
    W, H = picture.w, picture.h
    bones = [{"name": "root"},
             {"name": "body", "parent": "root"},
             {"name": "bucket", "parent": "root", "x": W / 2 - fw * 32, "y": H * 0.62},
             {"name": "s0", "parent": "root", "x": W / 2 - fw * 32 - 14, "y": H * 0.4},
             {"name": "s1", "parent": "root", "x": W / 2 - fw * 32 + 16, "y": H * 0.45}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "bucket", "bone": "bucket", "attachment": "bucket"},
             {"name": "s0", "bone": "s0"}, {"name": "s1", "bone": "s1"}]
    skin = {"body": {"body": {"width": W, "height": H, "x": W / 2 - fw * 32, "y": H / 2}},
            "bucket": {"bucket": {"width": 26, "height": 24}},
            "s0": {"sparkle": {"width": 18, "height": 18}},
            "s1": {"sparkle": {"width": 18, "height": 18}}}
    close = {"bones": {"bucket": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 0}]}}}
    working = {"bones": {"bucket": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": -14},
                                                  {"time": 1.2, "x": 0, "y": 0}]}},
               "slots": {}}
    for i, delay in ((0, 0.0), (1, 0.6)):
        working["bones"]["s%d" % i] = {
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": delay, "x": 0, "y": 0},
                          {"time": delay + 0.6, "x": 4 - 8 * i, "y": 30}, {"time": 1.2, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 0.4, "y": 0.4}, {"time": delay + 0.3, "x": 1.1, "y": 1.1},
                      {"time": 1.2, "x": 0.4, "y": 0.4}]}
        working["slots"]["s%d" % i] = {"attachment": [{"time": 0, "name": "sparkle"}]}
    animations = {"WishWell_Close": close, "WishWell_Working": working,
                  "xuyuanchi_Close": close, "xuyuanchi_Working": working}
    parts = [("body", W, H, picture.draw), ("bucket", 26, 24, bucket), ("sparkle", 18, 18, sparkle)]
    return skeleton_files(name, parts, bones, slots, skin, animations, width=512)


def unicorn():
    size = 64

    def body(ctx, w, h):
        animal(ctx, w / 2 + 4, h - 4, size, "horse")
        # a white coat over the horse's and a pink mane
        ellipse(ctx, w / 2 + 4, h - 4 - size * 0.42, size * 0.38, size * 0.22)
        fill_stroke(ctx, P.WHITE[0], P.WHITE[2], 1.4)
        for dx in (0, 6, 12):
            circle(ctx, w / 2 + 4 - size * 0.3 + dx, h - 4 - size * 0.62, 5)
            colour(ctx, P.PINK[2])
            ctx.fill()

    def horn(ctx, w, h):
        poly(ctx, [(2, h - 2), (w - 2, h - 2), (w / 2, 1)])
        fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.2)

    W, H = 96, 84
    # The well view puts the unicorn node 200 left of and 350 below its own
    # origin; the unicorn stands beside the well's front left from there.
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "x": 120, "y": 290},
             {"name": "horn", "parent": "body", "x": -size * 0.38, "y": size * 0.82}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "horn", "bone": "horn", "attachment": "horn"}]
    skin = {"body": {"body": {"width": W, "height": H, "y": H / 2}},
            "horn": {"horn": {"width": 10, "height": 22, "rotation": 20}}}
    idle = {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1.02, "y": 1.05},
                                         {"time": 1.6, "x": 1, "y": 1}]},
                      "horn": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.4, "x": 1.2, "y": 1.2},
                                         {"time": 0.8, "x": 1, "y": 1}]}}}
    parts = [("body", W, H, body), ("horn", 10, 22, horn)]
    return skeleton_files("Unicorn", parts, bones, slots, skin, {"Idle": idle})


def build(db):
    out = []
    for row in db.rows("Building"):
        if row.get("type") == "wishWell":
            out += well(row)
    out += unicorn()
    return out
