#!/usr/bin/env python3
"""Draws the sample particle effects under Resources/particles/.

    tools/particles/make_particles.py

fire.png    a soft white dot (32 x 32, alpha falling off from the centre)
fire.plist  a gravity-mode flame reading fire.png beside it
ring.plist  a radius-mode ring whose texture is embedded ("textureImageData":
            base64 of the gzip-compressed dot)
Also writes the seed corpus of the particle property list fuzz target.
"""
import base64
import gzip
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pylib"))
import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def soft_dot(size=32):
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            a = max(0.0, 1.0 - d) ** 1.5
            row += [255, 255, 255, int(round(a * 255))]
        rows.append(row)
    return pngfile.rgba(size, size, rows)


def plist(entries):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for key, value in entries:
        out.append("\t<key>%s</key>" % key)
        if isinstance(value, bool):
            out.append("\t<%s/>" % ("true" if value else "false"))
        elif isinstance(value, int):
            out.append("\t<integer>%d</integer>" % value)
        elif isinstance(value, float):
            out.append("\t<real>%g</real>" % value)
        else:
            out.append("\t<string>%s</string>" % value)
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def colours(prefix, r, g, b, a):
    return [(prefix + "Red", r), (prefix + "Green", g), (prefix + "Blue", b), (prefix + "Alpha", a)]


def fire():
    return ([("maxParticles", 200), ("angle", 90.0), ("angleVariance", 12.0),
             ("duration", -1.0), ("blendFuncSource", 770), ("blendFuncDestination", 1)] +
            colours("startColor", 1.0, 0.55, 0.12, 1.0) +
            colours("startColorVariance", 0.0, 0.1, 0.05, 0.0) +
            colours("finishColor", 0.9, 0.1, 0.0, 0.0) +
            colours("finishColorVariance", 0.0, 0.0, 0.0, 0.0) +
            [("startParticleSize", 36.0), ("startParticleSizeVariance", 10.0),
             ("finishParticleSize", 8.0), ("finishParticleSizeVariance", 4.0),
             ("sourcePositionx", 0.0), ("sourcePositiony", 0.0),
             ("sourcePositionVariancex", 18.0), ("sourcePositionVariancey", 4.0),
             ("rotationStart", 0.0), ("rotationStartVariance", 0.0),
             ("rotationEnd", 0.0), ("rotationEndVariance", 0.0),
             ("emitterType", 0), ("gravityx", 0.0), ("gravityy", 30.0),
             ("speed", 70.0), ("speedVariance", 20.0),
             ("radialAcceleration", 0.0), ("radialAccelVariance", 0.0),
             ("tangentialAcceleration", 0.0), ("tangentialAccelVariance", 0.0),
             ("rotationIsDir", False),
             ("particleLifespan", 1.2), ("particleLifespanVariance", 0.4),
             ("textureFileName", "fire.png")])


def ring(dot):
    data = base64.b64encode(gzip.compress(dot, 9, mtime=0)).decode("ascii")
    return ([("maxParticles", 120), ("angle", 0.0), ("angleVariance", 360.0),
             ("duration", -1.0), ("blendFuncSource", 770), ("blendFuncDestination", 1)] +
            colours("startColor", 0.3, 0.7, 1.0, 1.0) +
            colours("startColorVariance", 0.1, 0.1, 0.0, 0.0) +
            colours("finishColor", 0.8, 0.3, 1.0, 0.0) +
            colours("finishColorVariance", 0.0, 0.0, 0.0, 0.0) +
            [("startParticleSize", 16.0), ("startParticleSizeVariance", 4.0),
             ("finishParticleSize", -1.0), ("finishParticleSizeVariance", 0.0),
             ("sourcePositionx", 0.0), ("sourcePositiony", 0.0),
             ("sourcePositionVariancex", 0.0), ("sourcePositionVariancey", 0.0),
             ("emitterType", 1), ("maxRadius", 60.0), ("maxRadiusVariance", 6.0),
             ("minRadius", 20.0), ("rotatePerSecond", 120.0), ("rotatePerSecondVariance", 20.0),
             ("particleLifespan", 2.0), ("particleLifespanVariance", 0.5),
             ("textureFileName", "ring_dot.png"), ("textureImageData", data)])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def main():
    dot = soft_dot()
    out = os.path.join(ROOT, "Resources", "particles")
    write(os.path.join(out, "fire.png"), dot)
    write(os.path.join(out, "fire.plist"), plist(fire()))
    write(os.path.join(out, "ring.plist"), plist(ring(dot)))
    corpus = os.path.join(ROOT, "fuzz", "corpus", "fuzz_particle_plist")
    write(os.path.join(corpus, "fire.plist"), plist(fire()))
    write(os.path.join(corpus, "ring.plist"), plist(ring(soft_dot(4))))
    write(os.path.join(corpus, "bad_type.plist"),
          plist([("maxParticles", 5), ("emitterType", 2), ("particleLifespan", 1.0)]))


if __name__ == "__main__":
    main()
