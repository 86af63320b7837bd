"""The fish of the fishponds, skeletons with drawn parts:

  FishShadow   the dark shape of a fish under the water ("FishShadow": the
               tail beats, the body sways)
  Dog          the fish out of the water, played at half size: "Walk" (swims
               in place), "Run" (leaps out and back with a splash), "Idle"
               (caught: held up, flapping)
  Swimming     the fish of a resting pond: "Laps" swims round a small ring;
               also the zoo's laps toy and the ripples under a swimming
               zoo animal ("<Big|Little><Breed>_Swimming" and "_Float")

The body and the tail hang on their own bones so the tail can beat."""
import palette as P
from palette import darker, lighter
from paint import circle, colour, ellipse, fill_stroke
from _skeleton import skeleton_files

FAMILY = "fish skeletons"


def fish_body(tones, alpha=1.0, eye=True):
    def d(ctx, w, h):
        ellipse(ctx, w * 0.55, h / 2, w * 0.44, h / 2 - 2)
        if alpha < 1.0:
            colour(ctx, tones[0], alpha); ctx.fill()
            return
        fill_stroke(ctx, tones[0], darker(tones[2], 0.2), 1.5)
        ellipse(ctx, w * 0.55, h * 0.64, w * 0.3, h * 0.16)
        colour(ctx, lighter(tones[0], 0.35)); ctx.fill()
        ctx.new_path(); ctx.move_to(w * 0.5, h * 0.1); ctx.curve_to(w * 0.6, 0, w * 0.72, h * 0.05, w * 0.78, h * 0.2)
        colour(ctx, darker(tones[2], 0.1)); ctx.set_line_width(2); ctx.stroke()
        if eye:
            circle(ctx, w * 0.82, h * 0.42, h * 0.09); colour(ctx, "#FFFFFF"); ctx.fill()
            circle(ctx, w * 0.83, h * 0.42, h * 0.05); colour(ctx, "#212121"); ctx.fill()
    return d


def fish_tail(tones, alpha=1.0):
    def d(ctx, w, h):
        ctx.new_path(); ctx.move_to(w - 1, h / 2); ctx.line_to(2, 2); ctx.curve_to(w * 0.3, h / 2, w * 0.3, h / 2, 2, h - 2)
        ctx.close_path()
        if alpha < 1.0:
            colour(ctx, tones[0], alpha); ctx.fill()
            return
        fill_stroke(ctx, tones[1], darker(tones[2], 0.2), 1.5)
    return d


def splash(ctx, w, h):
    for i, dx in enumerate((-0.3, -0.12, 0.12, 0.3)):
        circle(ctx, w * (0.5 + dx), h * (0.55 - 0.2 * (i % 2)), 3 + (i % 2)); colour(ctx, "#FFFFFF", 0.9); ctx.fill()
    ellipse(ctx, w / 2, h * 0.8, w * 0.45, h * 0.16); colour(ctx, P.WATER[1], 0.9); ctx.set_line_width(2.5); ctx.stroke()


def fish_bones(scale=1.0):
    return [{"name": "root"}, {"name": "body", "parent": "root"},
            {"name": "tail", "parent": "body", "x": -22 * scale}]


def wiggle(t, sway=6, beat=25):
    """Tail beat and body sway over `t` seconds."""
    return {"tail": {"rotate": [{"time": 0, "angle": -beat}, {"time": t / 2, "angle": beat}, {"time": t, "angle": -beat}]},
            "body": {"rotate": [{"time": 0, "angle": sway / 2}, {"time": t / 2, "angle": -sway / 2}, {"time": t, "angle": sway / 2}]}}


def shadow():
    tones = ("#1B3A4B", "#1B3A4B", "#1B3A4B")
    slots = [{"name": "tail", "bone": "tail", "attachment": "tail"},
             {"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"body": {"body": {"width": 40, "height": 18, "x": 2}},
            "tail": {"tail": {"width": 16, "height": 16, "x": -6}}}
    anims = {"FishShadow": {"bones": wiggle(0.8)}}
    parts = [("body", 40, 18, fish_body(tones, 0.45)), ("tail", 16, 16, fish_tail(tones, 0.45))]
    return skeleton_files("FishShadow", parts, fish_bones(0.8), slots, skin, anims)


def dog():
    # Drawn at twice the shadow's size: the game shows it at half size.
    tones = P.ORANGE
    slots = [{"name": "splash", "bone": "root"},
             {"name": "tail", "bone": "tail", "attachment": "tail"},
             {"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"body": {"body": {"width": 80, "height": 40, "x": 4}},
            "tail": {"tail": {"width": 32, "height": 32, "x": -12}},
            "splash": {"splash": {"width": 96, "height": 36, "y": -10}}}
    b = fish_bones(1.6)
    anims = {
        "Walk": {"bones": wiggle(0.6, 8, 20)},
        "Run": {"bones": dict(wiggle(0.4, 10, 30), root={
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.35, "x": 0, "y": 70}, {"time": 0.7, "x": 0, "y": 0}],
            "rotate": [{"time": 0, "angle": 30}, {"time": 0.35, "angle": 0}, {"time": 0.7, "angle": -40}]}),
            "slots": {"splash": {"attachment": [{"time": 0, "name": "splash"}, {"time": 0.2, "name": None},
                                                {"time": 0.6, "name": "splash"}, {"time": 0.7, "name": None}]}}},
        "Idle": {"bones": dict(wiggle(0.3, 16, 35), root={
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 60}, {"time": 1.2, "x": 0, "y": 60}],
            "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 80}, {"time": 1.2, "angle": 80}]}),
            "slots": {"splash": {"attachment": [{"time": 0, "name": "splash"}, {"time": 0.3, "name": None}]}}},
    }
    parts = [("body", 80, 40, fish_body(tones)), ("tail", 32, 32, fish_tail(tones)), ("splash", 96, 36, splash)]
    return skeleton_files("Dog", parts, b, slots, skin, anims)


def swimming():
    tones = ("#4DB6AC", "#B2DFDB", "#00796B")
    slots = [{"name": "tail", "bone": "tail", "attachment": "tail"},
             {"name": "body", "bone": "body", "attachment": "body"}]
    skin = {"body": {"body": {"width": 40, "height": 20, "x": 2}},
            "tail": {"tail": {"width": 16, "height": 16, "x": -6}}}
    bones = [{"name": "root"}, {"name": "ring", "parent": "root"},
             {"name": "body", "parent": "ring", "y": 26, "rotation": 180},
             {"name": "tail", "parent": "body", "x": -18}]
    # The ring turns once in 4 s; the fish on it faces along the way. The
    # ring is flattened into the water's perspective by the root.
    laps = dict(wiggle(0.5, 6, 25))
    laps["ring"] = {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 180},
                               {"time": 3, "angle": 270}, {"time": 4, "angle": 360}]}
    laps["root"] = {"scale": [{"time": 0, "x": 1.4, "y": 0.7}]}
    parts = [("body", 40, 20, fish_body(tones)), ("tail", 16, 16, fish_tail(tones)),
             ("ripple", 120, 40, ripple)]
    anims = {"Laps": {"bones": laps}}
    # The zoo's animals swim with the same skeleton: rings of ripples under
    # a grown or young animal of each breed ("BigPig_Swimming",
    # "LittleHorse_Float"), the fish hidden.
    slots.insert(0, {"name": "ripple", "bone": "ripple"})
    bones.append({"name": "ripple", "parent": "root"})
    skin["ripple"] = {"ripple": {"width": 120, "height": 40, "y": 4}}
    for size, scale in (("Big", 1.0), ("Little", 0.7)):
        for breed, width in (("Pig", 1.0), ("Rabbit", 0.8), ("Alpaca", 1.05), ("Horse", 1.25)):
            k = scale * width
            for look, period in (("Swimming", 0.8), ("Float", 1.6)):
                anims["%s%s_%s" % (size, breed, look)] = {
                    "slots": {"body": {"attachment": [{"time": 0, "name": None}]},
                              "tail": {"attachment": [{"time": 0, "name": None}]},
                              "ripple": {"attachment": [{"time": 0, "name": "ripple"}]}},
                    "bones": {"ripple": {"scale": [{"time": 0, "x": k, "y": k},
                                                   {"time": period / 2, "x": k * 1.12, "y": k * 1.08},
                                                   {"time": period, "x": k, "y": k}]}}}
    return skeleton_files("Swimming", parts, bones, slots, skin, anims)


def ripple(ctx, w, h):
    for i, a in enumerate((0.6, 0.35)):
        ellipse(ctx, w / 2, h / 2, w / 2 - 2 - i * 16, h / 2 - 2 - i * 6)
        colour(ctx, "#FFFFFF", a); ctx.set_line_width(3); ctx.stroke()


def build(db):
    return shadow() + dog() + swimming()
