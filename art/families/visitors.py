"""Skeletons of the farm's visitors and the order truck, with drawn parts:

  Girl      the order visitor: a farm girl in a sun hat, with a basket
  Kangaroo  the postman: a kangaroo with a cap and a mail bag; he carries a
            letter or a gift box in his delivery looks
  Banker    the banker of the growth fund: a man in a suit with a top hat
  Peddler   the travelling peddler with his pack (its "_Sale" looks wear a
            sale sign)
  Truck     the order truck, empty or loaded with crates; "FullLoad_getCoin"
            pops a coin

Every character knows every look the character node plays (Cheer, Wait,
Walk, Idle, Back, Go, Rest, Wait_1, Up, Down, Put_GiftBox, Put_Letter,
Send_GiftBox, Send_Letter, Talk, man, and the peddler's "_Sale" forms); the
truck knows its nine looks. The feet stand on the bone origin."""
import palette as P
from paint import circle, colour, ellipse, fill_stroke, poly, rounded_rect, shadow_ellipse, star, text
from _skeleton import skeleton_files

FAMILY = "visitors"

BODY_W, BODY_H = 64, 112


def _keys(points):
    return [dict({"time": t}, **v) for t, v in points]


def figure(coat, trim, hat, extra=None, skin="#F5CBA7"):
    """A standing character, feet at the bottom centre."""
    def d(ctx, w, h):
        cx = w / 2.0
        shadow_ellipse(ctx, cx, h - 4, 18, 5)
        # legs
        for dx in (-7, 4):
            rounded_rect(ctx, cx + dx, h - 30, 7, 26, 3)
            fill_stroke(ctx, P.DARKGREY[0], P.DARKGREY[2], 1.2)
        # body
        rounded_rect(ctx, cx - 16, h - 74, 32, 48, 10)
        fill_stroke(ctx, coat[0], coat[2], 1.6)
        poly(ctx, [(cx - 5, h - 74), (cx + 5, h - 74), (cx, h - 58)])
        fill_stroke(ctx, trim, None)
        # arms
        for dx in (-20, 14):
            rounded_rect(ctx, cx + dx, h - 70, 6, 30, 3)
            fill_stroke(ctx, coat[1], coat[2], 1.2)
        # head
        circle(ctx, cx, h - 86, 13)
        fill_stroke(ctx, skin, "#C08A6A", 1.4)
        circle(ctx, cx - 4, h - 87, 1.6); colour(ctx, "#3E2723"); ctx.fill()
        circle(ctx, cx + 4, h - 87, 1.6); colour(ctx, "#3E2723"); ctx.fill()
        ellipse(ctx, cx, h - 80, 4, 1.6); colour(ctx, "#C62828"); ctx.fill()
        if hat is not None:
            hat(ctx, cx, h - 96)
        if extra is not None:
            extra(ctx, cx, h)
    return d


def sun_hat(ctx, cx, y):
    ellipse(ctx, cx, y + 4, 20, 5); fill_stroke(ctx, P.WHEAT[0], P.WHEAT[2], 1.3)
    rounded_rect(ctx, cx - 10, y - 6, 20, 11, 5); fill_stroke(ctx, P.WHEAT[1], P.WHEAT[2], 1.3)
    ctx.rectangle(cx - 10, y + 1, 20, 3); colour(ctx, P.RED[0]); ctx.fill()


def top_hat(ctx, cx, y):
    ctx.rectangle(cx - 15, y + 3, 30, 4); fill_stroke(ctx, "#263238", "#000000", 1.2)
    ctx.rectangle(cx - 9, y - 14, 18, 18); fill_stroke(ctx, "#37474F", "#000000", 1.2)
    ctx.rectangle(cx - 9, y - 1, 18, 3); colour(ctx, P.GOLD[0]); ctx.fill()


def cap(ctx, cx, y):
    rounded_rect(ctx, cx - 12, y - 2, 24, 10, 5); fill_stroke(ctx, P.BLUE[0], P.BLUE[2], 1.3)
    ellipse(ctx, cx + 10, y + 7, 8, 2.5); fill_stroke(ctx, P.BLUE[2], None)


def pack_hat(ctx, cx, y):
    poly(ctx, [(cx - 16, y + 6), (cx + 16, y + 6), (cx, y - 8)]); fill_stroke(ctx, P.BROWN[0], P.BROWN[2], 1.3)


def basket(ctx, cx, h):
    ellipse(ctx, cx + 20, h - 42, 10, 6); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.3)


def mail_bag(ctx, cx, h):
    rounded_rect(ctx, cx + 8, h - 54, 20, 16, 4); fill_stroke(ctx, P.BROWN[1], P.BROWN[2], 1.3)
    poly(ctx, [(cx - 12, h - 74), (cx + 18, h - 52)]); colour(ctx, P.BROWN[2]); ctx.set_line_width(2); ctx.stroke()


def tie(ctx, cx, h):
    poly(ctx, [(cx - 3, h - 72), (cx + 3, h - 72), (cx + 4, h - 50), (cx, h - 46), (cx - 4, h - 50)])
    fill_stroke(ctx, P.RED[0], P.RED[2], 1.0)


def pack(ctx, cx, h):
    rounded_rect(ctx, cx - 30, h - 80, 18, 36, 5); fill_stroke(ctx, P.WOOD[0], P.WOOD[2], 1.3)


def kangaroo(ctx, w, h):
    cx = w / 2.0
    shadow_ellipse(ctx, cx, h - 4, 20, 5)
    ellipse(ctx, cx - 14, h - 10, 16, 6); fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.3)
    poly(ctx, [(cx + 10, h - 20), (cx + 30, h - 8), (cx + 26, h - 4), (cx + 6, h - 14)])
    fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.3)
    ellipse(ctx, cx, h - 46, 17, 30); fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.6)
    ellipse(ctx, cx, h - 40, 10, 18); fill_stroke(ctx, P.ORANGE[1], None)
    ellipse(ctx, cx + 2, h - 84, 11, 13); fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.4)
    for dx in (-6, 7):
        ellipse(ctx, cx + dx, h - 100, 4, 9); fill_stroke(ctx, P.ORANGE[0], P.ORANGE[2], 1.2)
    circle(ctx, cx + 6, h - 86, 1.8); colour(ctx, "#3E2723"); ctx.fill()
    circle(ctx, cx + 12, h - 80, 2.2); colour(ctx, "#3E2723"); ctx.fill()
    cap(ctx, cx + 2, h - 96)
    mail_bag(ctx, cx, h)


def letter(ctx, w, h):
    ctx.rectangle(2, 4, w - 4, h - 8); fill_stroke(ctx, P.WHITE[0], P.GREY[2], 1.2)
    poly(ctx, [(2, 4), (w / 2.0, h / 2.0), (w - 2, 4)]); colour(ctx, P.GREY[2]); ctx.set_line_width(1.2); ctx.stroke()


def gift_box(ctx, w, h):
    ctx.rectangle(3, 8, w - 6, h - 10); fill_stroke(ctx, P.PURPLE[0], P.PURPLE[2], 1.3)
    ctx.rectangle(w / 2.0 - 3, 8, 6, h - 10); colour(ctx, P.GOLD[0]); ctx.fill()
    ellipse(ctx, w / 2.0 - 5, 6, 5, 3); fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.0)
    ellipse(ctx, w / 2.0 + 5, 6, 5, 3); fill_stroke(ctx, P.GOLD[0], P.GOLD[2], 1.0)


def sale_sign(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 5); fill_stroke(ctx, P.RED[0], P.RED[2], 1.4)
    text(ctx, "SALE", w / 2.0, h / 2.0 + 4, 11, fill="#FFFFFF")


def truck(loaded):
    def d(ctx, w, h):
        shadow_ellipse(ctx, w / 2.0, h - 10, w / 2.0 - 8, 9)
        # bed and cab, seen from the side a little from above
        rounded_rect(ctx, 6, h - 58, 92, 34, 5); fill_stroke(ctx, P.WOOD[1], P.WOOD[2], 1.6)
        rounded_rect(ctx, 96, h - 70, 44, 46, 8); fill_stroke(ctx, P.RED[0], P.RED[2], 1.6)
        rounded_rect(ctx, 104, h - 64, 26, 16, 4); fill_stroke(ctx, P.SKY[1], P.SKY[2], 1.2)
        for x in (30, 118):
            circle(ctx, x, h - 20, 11); fill_stroke(ctx, "#37474F", "#000000", 1.4)
            circle(ctx, x, h - 20, 4); fill_stroke(ctx, P.GREY[1], None)
        if loaded:
            for i, tone in enumerate((P.WOOD, P.PUMPKIN, P.WOOD)):
                ctx.rectangle(12 + i * 27, h - 82, 24, 24); fill_stroke(ctx, tone[0], tone[2], 1.3)
    return d


def coin(ctx, w, h):
    circle(ctx, w / 2.0, h / 2.0, w / 2.0 - 2); fill_stroke(ctx, P.COIN[0], P.COIN[2], 1.5)
    star(ctx, w / 2.0, h / 2.0, w / 4.0, w / 9.0); fill_stroke(ctx, P.COIN[1], None)


def npc_looks():
    """look -> (seconds, body timelines, carried thing or None)."""
    still = {}
    breathe = {"scale": _keys([(0, {"x": 1, "y": 1}), (0.6, {"x": 1.02, "y": 1.04}), (1.2, {"x": 1, "y": 1})])}
    walk = {"translate": _keys([(0, {"x": 0, "y": 0}), (0.2, {"x": 0, "y": 5}), (0.4, {"x": 0, "y": 0}),
                                (0.6, {"x": 0, "y": 5}), (0.8, {"x": 0, "y": 0})]),
            "rotate": _keys([(0, {"angle": 3}), (0.4, {"angle": -3}), (0.8, {"angle": 3})])}
    cheer = {"translate": _keys([(0, {"x": 0, "y": 0}), (0.3, {"x": 0, "y": 18}), (0.6, {"x": 0, "y": 0}),
                                 (0.9, {"x": 0, "y": 18}), (1.2, {"x": 0, "y": 0})])}
    bow = {"rotate": _keys([(0, {"angle": 0}), (0.4, {"angle": -12}), (0.8, {"angle": 0})])}
    up = {"scale": _keys([(0, {"x": 1, "y": 0.85}), (0.5, {"x": 1, "y": 1.05}), (0.8, {"x": 1, "y": 1})])}
    down = {"scale": _keys([(0, {"x": 1, "y": 1}), (0.5, {"x": 1.05, "y": 0.85}), (0.8, {"x": 1.05, "y": 0.85})])}
    looks = {
        "Cheer": (1.2, cheer, None), "Wait": (1.2, breathe, None), "Walk": (0.8, walk, None),
        "Idle": (1.2, breathe, None), "Back": (0.8, walk, None), "Go": (0.8, walk, None),
        "Rest": (1.6, down, None), "Wait_1": (1.2, bow, None), "Up": (0.8, up, None),
        "Down": (0.8, down, None), "Put_GiftBox": (1.2, bow, "gift"), "Put_Letter": (1.2, bow, "letter"),
        "Send_GiftBox": (0.8, walk, "gift"), "Send_Letter": (0.8, walk, "letter"),
        "Talk": (1.0, bow, None), "man": (1.0, still, None),
    }
    return looks


def character(name, body, sale=False):
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "hand", "parent": "body", "x": 24, "y": 54},
             {"name": "sign", "parent": "body", "x": -28, "y": 86}]
    slots = [{"name": "body", "bone": "body", "attachment": "body"}, {"name": "hand", "bone": "hand"},
             {"name": "sign", "bone": "sign"}]
    skin = {"body": {"body": {"width": BODY_W, "height": BODY_H, "y": BODY_H / 2.0}},
            "hand": {"letter": {"width": 24, "height": 18}, "gift": {"width": 26, "height": 24}},
            "sign": {"sale": {"width": 40, "height": 22}}}
    anims = {}
    for look, (seconds, timeline, carried) in npc_looks().items():
        forms = [(look, None)]
        if sale and look in ("Wait", "Walk", "Back", "Rest", "Wait_1", "Up", "Down"):
            forms.append((look + "_Sale", "sale"))
        for anim_name, sign in forms:
            bones_tl = {"body": {k: [dict(v) for v in vs] for k, vs in timeline.items()}} if timeline else {}
            anim = {"bones": bones_tl,
                    "slots": {"hand": {"attachment": [{"time": 0, "name": carried},
                                                      {"time": seconds, "name": carried}]},
                              "sign": {"attachment": [{"time": 0, "name": sign},
                                                      {"time": seconds, "name": sign}]}}}
            anims[anim_name] = anim
    parts = [("body", BODY_W, BODY_H, body), ("letter", 24, 18, letter), ("gift", 26, 24, gift_box),
             ("sale", 40, 22, sale_sign)]
    return skeleton_files(name, parts, bones, slots, skin, anims, width=256)


def truck_skeleton():
    W, H = 148, 96
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "coin", "parent": "body", "x": 50, "y": 100}]
    slots = [{"name": "body", "bone": "body", "attachment": "empty"}, {"name": "coin", "bone": "coin"}]
    skin = {"body": {"empty": {"width": W, "height": H, "y": H / 2.0},
                     "full": {"width": W, "height": H, "y": H / 2.0}},
            "coin": {"coin": {"width": 28, "height": 28}}}
    rumble = {"translate": _keys([(0, {"x": 0, "y": 0}), (0.1, {"x": 0, "y": 2}), (0.2, {"x": 0, "y": 0})])}
    lean = {"rotate": _keys([(0, {"angle": 0}), (0.5, {"angle": 3}), (1.0, {"angle": 0})])}
    looks = {"Empty": ("empty", 1.0, {}, None), "Empty_Back_1": ("empty", 0.2, rumble, None),
             "Empty_Back_2": ("empty", 0.2, rumble, None), "FullLoad": ("full", 1.0, {}, None),
             "Full_Back_1": ("full", 0.2, rumble, None), "Full_Back_2": ("full", 0.2, rumble, None),
             "Go_1": ("full", 0.2, rumble, None), "Go_2": ("full", 1.0, lean, None),
             "FullLoad_getCoin": ("full", 1.0, {}, "coin")}
    anims = {}
    for look, (body, seconds, timeline, extra) in looks.items():
        anim = {"bones": {"body": timeline} if timeline else {},
                "slots": {"body": {"attachment": [{"time": 0, "name": body}]},
                          "coin": {"attachment": [{"time": 0, "name": extra}, {"time": seconds, "name": extra}]}}}
        if extra is not None:
            anim["bones"]["coin"] = {"translate": _keys([(0, {"x": 0, "y": 0}), (seconds, {"x": 0, "y": 40})])}
        anims[look] = anim
    parts = [("empty", W, H, truck(False)), ("full", W, H, truck(True)), ("coin", 28, 28, coin)]
    return skeleton_files("Truck", parts, bones, slots, skin, anims, width=512)


def build(db):
    out = []
    out += character("Girl", figure(P.PINK, P.WHITE[0], sun_hat, basket))
    out += character("Kangaroo", kangaroo)
    out += character("Banker", figure(("#455A64", "#607D8B", "#263238"), P.WHITE[0], top_hat, tie))
    out += character("Peddler", figure(P.TEAL, P.WHEAT[0], pack_hat, pack), sale=True)
    out += truck_skeleton()
    return out
