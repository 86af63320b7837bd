"""Particle effects the game names, each with a drawn texture beside it
(loose files, read by the particle system through the list's
"textureFileName"):

  explosion.plist       coins and sparkles bursting when a reward is collected
  Chest_Star.plist      stars twinkling around a treasure chest
  LevelUP.plist         a fountain of stars for the level-up dialog
  dirt.plist            a puff of soil (workshop built, mine)
  particle-stars.plist  slow drifting stars (order bubbles)
  melody_001.plist to melody_003.plist
                        music notes rising from the animal zone's bell

The property lists are written with the sample particle tool's writer."""
import math
import os
import sys

import kit
import palette as P
from palette import darker, rgb
from paint import circle, colour, ellipse, fill_stroke, star

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "particles"))
import make_particles as mp  # noqa: E402

FAMILY = "particles"


def tex_star(ctx, w, h):
    star(ctx, w / 2, h / 2, w / 2 - 2, w / 5)
    colour(ctx, "#FFFFFF"); ctx.fill()


def tex_spark(ctx, w, h):
    star(ctx, w / 2, h / 2, w / 2 - 1, w / 10, 4, 0)
    colour(ctx, "#FFFFFF"); ctx.fill()
    circle(ctx, w / 2, h / 2, w / 6)
    colour(ctx, "#FFFFFF"); ctx.fill()


def tex_dirt(ctx, w, h):
    for dx, dy, r in ((-0.15, 0.05, 0.3), (0.15, -0.05, 0.32), (0.0, 0.12, 0.28)):
        circle(ctx, w / 2 + dx * w, h / 2 + dy * h, r * w)
        colour(ctx, "#FFFFFF", 0.9); ctx.fill()


def tex_coin(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    fill_stroke(ctx, P.COIN[0], darker(P.COIN[2], 0.3), 1.5)
    ellipse(ctx, w / 2 - 1, h / 2 - 1, w / 2 - 6, h / 2 - 6)
    colour(ctx, P.COIN[1], 0.8); ctx.set_line_width(1.5); ctx.stroke()


def tex_note(ctx, w, h):
    ellipse(ctx, w * 0.38, h * 0.74, w * 0.2, h * 0.14, -0.4)
    colour(ctx, "#FFFFFF"); ctx.fill()
    ctx.rectangle(w * 0.54, h * 0.14, w * 0.08, h * 0.6)
    colour(ctx, "#FFFFFF"); ctx.fill()
    ctx.move_to(w * 0.58, h * 0.14); ctx.curve_to(w * 0.8, h * 0.22, w * 0.84, h * 0.36, w * 0.72, h * 0.46)
    colour(ctx, "#FFFFFF"); ctx.set_line_width(w * 0.07); ctx.stroke()


def effect(tex, n, life, speed, size, colour0, colour1, gravity=(0.0, 0.0), duration=0.5, angle=90.0,
           spread=360.0, emitter=0, rps=0.0, radius=(0.0, 0.0), src=(0.0, 0.0), additive=False):
    r0, r1 = rgb(colour0), rgb(colour1)
    return ([("maxParticles", n), ("angle", angle), ("angleVariance", spread),
             ("duration", duration), ("blendFuncSource", 770), ("blendFuncDestination", 1 if additive else 771)] +
            mp.colours("startColor", r0[0], r0[1], r0[2], 1.0) +
            mp.colours("startColorVariance", 0.05, 0.05, 0.05, 0.0) +
            mp.colours("finishColor", r1[0], r1[1], r1[2], 0.0) +
            mp.colours("finishColorVariance", 0.0, 0.0, 0.0, 0.0) +
            [("startParticleSize", float(size)), ("startParticleSizeVariance", size * 0.3),
             ("finishParticleSize", size * 0.4), ("finishParticleSizeVariance", 2.0),
             ("sourcePositionx", 0.0), ("sourcePositiony", 0.0),
             ("sourcePositionVariancex", float(src[0])), ("sourcePositionVariancey", float(src[1])),
             ("rotationStart", 0.0), ("rotationStartVariance", 180.0),
             ("rotationEnd", 180.0), ("rotationEndVariance", 90.0),
             ("emitterType", emitter), ("gravityx", float(gravity[0])), ("gravityy", float(gravity[1])),
             ("speed", float(speed)), ("speedVariance", speed * 0.3),
             ("radialAcceleration", 0.0), ("radialAccelVariance", 0.0),
             ("tangentialAcceleration", 0.0), ("tangentialAccelVariance", 0.0),
             ("maxRadius", float(radius[0])), ("maxRadiusVariance", 4.0),
             ("minRadius", float(radius[1])), ("rotatePerSecond", float(rps)), ("rotatePerSecondVariance", 10.0),
             ("rotationIsDir", False),
             ("particleLifespan", float(life)), ("particleLifespanVariance", life * 0.3),
             ("textureFileName", tex)])


EFFECTS = {
    "explosion.plist": effect("particle_coin.png", 40, 0.8, 220, 22, "#FFE082", "#FFCA28", (0, -420), 0.15),
    "Chest_Star.plist": effect("particle_spark.png", 24, 1.2, 20, 18, "#FFFFFF", "#FFE082", (0, 10), -1.0,
                               src=(40, 24), additive=True),
    "LevelUP.plist": effect("particle_star.png", 80, 1.6, 260, 24, "#FFE082", "#FFA726", (0, -300), 0.6,
                            angle=90.0, spread=35.0, additive=True),
    "dirt.plist": effect("particle_dirt.png", 30, 0.7, 90, 26, "#BCAAA4", "#8D6E63", (0, -60), 0.2,
                         spread=80.0, src=(30, 6)),
    "particle-stars.plist": effect("particle_star.png", 12, 2.0, 12, 14, "#FFFFFF", "#FFF59D", (0, 8), -1.0,
                                   src=(20, 12), additive=True),
    # the bell's melody: three short bursts of notes drifting up and aside
    "melody_001.plist": effect("particle_note.png", 6, 1.6, 40, 22, "#F06292", "#F8BBD0", (0, 20), 0.3,
                               angle=100.0, spread=25.0, src=(10, 4)),
    "melody_002.plist": effect("particle_note.png", 6, 1.6, 40, 22, "#42A5F5", "#90CAF9", (0, 20), 0.3,
                               angle=80.0, spread=25.0, src=(10, 4)),
    "melody_003.plist": effect("particle_note.png", 6, 1.6, 40, 22, "#66BB6A", "#A5D6A7", (0, 20), 0.3,
                               angle=90.0, spread=25.0, src=(10, 4)),
}


def build(db):
    out = [kit.Image("particle_star.png", 32, 32, tex_star),
           kit.Image("particle_spark.png", 32, 32, tex_spark),
           kit.Image("particle_dirt.png", 32, 32, tex_dirt),
           kit.Image("particle_coin.png", 24, 24, tex_coin),
           kit.Image("particle_note.png", 32, 32, tex_note)]
    for name, entries in sorted(EFFECTS.items()):
        text = mp.plist(entries)
        out.append(kit.File(name, "particles", lambda p, t=text: open(p, "w").write(t)))
    return out
