#!/usr/bin/env python3
"""Synthesises the game's sample sounds from cues.txt into Core Audio files.

    tools/sounds/make_sounds.py [--out Resources]

Each sound becomes <out>/<name>.caf: a 'caff' file with a 'desc' chunk
(linear PCM, 16-bit little-endian, mono, 22050 Hz) and a 'data' chunk. The
same cues always give the same bytes (the noise generator is seeded with
the sound's name).
"""
import argparse
import math
import os
import random
import struct
import sys
import zlib

RATE = 22050
FADE = 0.005  # seconds of fade at both ends of every tone

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(note):
    name, rest = note[0], note[1:]
    step = NOTE_STEPS[name]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((step + 12 * (octave - 4)) / 12.0)


def wave_value(wave, phase):
    frac = phase - math.floor(phase)
    if wave == "sine":
        return math.sin(2 * math.pi * frac)
    if wave == "square":
        return 1.0 if frac < 0.5 else -1.0
    if wave == "triangle":
        return 4 * frac - 1 if frac < 0.5 else 3 - 4 * frac
    if wave == "saw":
        return 2 * frac - 1
    raise ValueError("unknown wave " + wave)


def envelope(i, n):
    fade = max(1, int(FADE * RATE))
    return min(1.0, i / fade, (n - 1 - i) / fade) if n > 1 else 0.0


def render_tone(buf, wave, f0, f1, start, length, volume):
    first = int(round(start * RATE))
    n = int(round(length * RATE))
    need = first + n
    if len(buf) < need:
        buf.extend([0.0] * (need - len(buf)))
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        freq = f0 + (f1 - f0) * t
        buf[first + i] += volume * envelope(i, n) * wave_value(wave, phase)
        phase += freq / RATE


def render_noise(buf, rng, start, length, volume):
    first = int(round(start * RATE))
    n = int(round(length * RATE))
    need = first + n
    if len(buf) < need:
        buf.extend([0.0] * (need - len(buf)))
    for i in range(n):
        buf[first + i] += volume * envelope(i, n) * (rng.random() * 2 - 1)


def read_cues(path):
    sounds = {}  # name -> list of parsed lines, in file order
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            try:
                name, kind, args = parts[0], parts[1], parts[2:]
                if kind == "tone":
                    wave = args[0]
                    wave_value(wave, 0)
                    entry = ("tone", wave) + tuple(float(a) for a in args[1:6])
                    if len(args) != 6:
                        raise ValueError("a tone has 6 values")
                elif kind == "noise":
                    if len(args) != 3:
                        raise ValueError("a noise has 3 values")
                    entry = ("noise",) + tuple(float(a) for a in args)
                elif kind == "melody":
                    wave = args[0]
                    wave_value(wave, 0)
                    notes = args[3:]
                    for n in notes:
                        if n != "-":
                            note_hz(n)
                    entry = ("melody", wave, float(args[1]), float(args[2]), notes)
                else:
                    raise ValueError("unknown kind " + kind)
            except (IndexError, ValueError, KeyError) as e:
                sys.exit("%s:%d: %s" % (path, lineno, e))
            sounds.setdefault(name, []).append(entry)
    return sounds


def render(entries, seed):
    buf = []
    rng = random.Random(seed)
    melody_at = 0.0
    for e in entries:
        if e[0] == "tone":
            _, wave, f0, f1, start, length, vol = e
            render_tone(buf, wave, f0, f1, start, length, vol)
        elif e[0] == "noise":
            _, start, length, vol = e
            render_noise(buf, rng, start, length, vol)
        else:
            _, wave, step, vol, notes = e
            for n in notes:
                if n != "-":
                    hz = note_hz(n)
                    render_tone(buf, wave, hz, hz, melody_at, step * 0.95, vol)
                melody_at += step
            need = int(round(melody_at * RATE))
            if len(buf) < need:
                buf.extend([0.0] * (need - len(buf)))
    peak = max([abs(v) for v in buf] + [1.0])
    return [int(round(max(-1.0, min(1.0, v / peak)) * 32000)) for v in buf]


def caf_bytes(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    out = bytearray(b"caff" + struct.pack(">HH", 1, 0))
    # desc: sample rate, 'lpcm', flags (2 = little-endian integer), bytes per
    # packet, frames per packet, channels, bits per channel.
    desc = struct.pack(">d4sIIIII", float(RATE), b"lpcm", 2, 2, 1, 1, 16)
    out += b"desc" + struct.pack(">q", len(desc)) + desc
    out += b"data" + struct.pack(">q", 4 + len(data)) + struct.pack(">I", 0) + data
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cues", default=os.path.join(here, "cues.txt"))
    ap.add_argument("--out", default=os.path.join(root, "Resources"))
    args = ap.parse_args()
    sounds = read_cues(args.cues)
    os.makedirs(args.out, exist_ok=True)
    for name, entries in sorted(sounds.items()):
        path = os.path.join(args.out, name + ".caf")
        with open(path, "wb") as f:
            # Seeded by the name: a new cue leaves the other sounds' bytes alone.
            f.write(caf_bytes(render(entries, seed=zlib.crc32(name.encode("utf-8")))))
        print(path)


if __name__ == "__main__":
    main()
