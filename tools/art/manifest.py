#!/usr/bin/env python3
"""The resource manifest (art/manifest.txt) and its check.

The manifest is one readable list, a row per resource file or sheet frame:
`name | kind | family | size`, families by feature name. Rows of what the art
build draws are written from the build's records; every other row (sounds,
layouts, configuration, demo resources, name patterns the code fills at run
time) is kept by hand.

    manifest.py write --work DIR     # refresh the art rows from a build
    manifest.py check --work DIR     # the test (ctest art_manifest)

The check fails when
  - code (Classes/, proj.linux/), a layout (.ccbi) or the configuration
    (database.local.xml, settings and app plists) names a file the manifest
    lacks (a name with %s/%d must be listed as a pattern); a sound the code
    plays by its bare name ("BirdSing") names its .caf file,
  - the manifest names a file or frame the build does not produce (a pattern
    must match at least one produced name), or lists a wrong size,
  - the art build produces something the manifest lacks,
  - the missing-frame fallback "empty.png" is not a loose file.
"""
import argparse
import json
import os
import plistlib
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MANIFEST = os.path.join(ROOT, "art", "manifest.txt")
sys.path.insert(0, HERE)
import artbuild  # noqa: E402

EXT = r"(?:png|plist|ccbi|ttf|fnt|json|atlas|caf|pvr\.ccz|jpg)"
LITERAL = re.compile(r'"([^"\\\n]{1,120}\.' + EXT + r')"')
BARE = re.compile(rb'([A-Za-z0-9_%./ -]{1,120}\.' + EXT.encode() + rb')(?![A-Za-z0-9])')

# Placeholders in comments ("<file>.json") and web addresses are not files.
SKIP = re.compile(r"[<>]|^[a-z]+://")

HEADER = """\
# Resource manifest: every resource file and sheet frame the code, the layouts
# and the configuration name, and everything the art build draws.
#   name | kind | family | size
# kind: frame (in a sheet, found through all_image_frames.plist), image (loose
# file), sheet / sheet-texture, frame-index, font, bitmap-font, skeleton,
# sound, layout, config, particles, pattern (a name the code fills at run time),
# output (a file the program writes, such as a screenshot). A pattern starting
# with "_" is a suffix the code appends to a configuration name ("_1_SW.png").
# Art rows are rewritten by `tools/art/manifest.py write`; keep other rows by hand.
"""


def read_manifest(path=MANIFEST):
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.rstrip("\n").split(" | ")]
            if len(parts) != 4:
                sys.exit("%s:%d: expected 'name | kind | family | size'" % (path, n))
            rows.append(tuple(parts))
    return rows


def write_manifest(rows, path=MANIFEST):
    w = max(len(r[0]) for r in rows)
    k = max(len(r[1]) for r in rows)
    fw = max(len(r[2]) for r in rows)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        fam = None
        for r in sorted(rows, key=lambda r: (r[2], r[0].lower(), r[0])):
            if r[2] != fam:
                fam = r[2]
                f.write("\n# %s\n" % fam)
            f.write("%s | %s | %s | %s\n" % (r[0].ljust(w), r[1].ljust(k), r[2].ljust(fw), r[3]))


def cmd_write(args):
    art = artbuild.art_rows(args.work)
    art_names = {r[0] for r in art}
    art_families = {r[2] for r in art}
    keep = [r for r in read_manifest() if r[0] not in art_names
            and (r[2] not in art_families or r[1] in ("pattern", "output"))]
    write_manifest(keep + art)
    print("manifest: %d rows (%d drawn)" % (len(keep) + len(art), len(art)))


def pattern_regex(name):
    """%s and %d stand for any text and any number; a name starting with "_"
    is a suffix the code appends to a configuration name."""
    out = ".+" if name.startswith("_") else ""
    for tok in re.split(r"(%s|%d)", name):
        if tok == "%s":
            out += ".+"
        elif tok == "%d":
            out += "-?[0-9]+"
        else:
            out += re.escape(tok)
    return re.compile("^" + out + "$")


def named_by_code():
    found = {}
    for top in ("Classes", "proj.linux"):
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            for fn in files:
                if not fn.endswith((".cpp", ".h", ".hpp", ".cc")):
                    continue
                p = os.path.join(d, fn)
                with open(p, encoding="utf-8", errors="replace") as f:
                    for m in LITERAL.finditer(f.read()):
                        if not SKIP.search(m.group(1)):
                            found.setdefault(m.group(1), os.path.relpath(p, ROOT))
    return found


# A sound the code plays by its bare name: playEffect("BirdSing") reads
# BirdSing.caf.
SOUND_CALL = re.compile(r'\b(?:playEffect|playSound)\(\s*"([A-Za-z0-9_]+)"')


def named_by_sound_calls():
    found = {}
    for top in ("Classes", "proj.linux"):
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            for fn in files:
                if not fn.endswith((".cpp", ".cc")):
                    continue
                p = os.path.join(d, fn)
                with open(p, encoding="utf-8", errors="replace") as f:
                    for m in SOUND_CALL.finditer(f.read()):
                        found.setdefault(m.group(1) + ".caf", os.path.relpath(p, ROOT))
    return found


def named_by_layouts(res):
    found = {}
    for d, _, files in os.walk(res):
        for fn in files:
            if fn.endswith(".ccbi"):
                p = os.path.join(d, fn)
                data = open(p, "rb").read()
                for m in BARE.finditer(data):
                    name = m.group(1).decode("utf-8", "replace").strip()
                    found.setdefault(name, os.path.relpath(p, ROOT))
    return found


def named_by_config(res):
    found = {}
    db = os.path.join(res, "database.local.xml")
    if os.path.exists(db):
        for m in re.finditer(r'="([^"]*\.' + EXT + ')"', open(db, encoding="utf-8").read()):
            found.setdefault(m.group(1), "Resources/database.local.xml")
    for fn in ("settings.plist", "app_info.plist"):
        p = os.path.join(res, fn)
        if os.path.exists(p):
            for m in re.finditer(r"<string>([^<]*\." + EXT + ")</string>", open(p, encoding="utf-8").read()):
                if not SKIP.search(m.group(1)):
                    found.setdefault(m.group(1), "Resources/" + fn)
    return found


def produced(res):
    """Files under the resource folder (relative names) and every frame of
    every sheet property list under it."""
    files, frames = set(), set()
    for d, _, names in os.walk(res):
        for fn in names:
            rel = os.path.relpath(os.path.join(d, fn), res)
            files.add(rel)
            if fn.endswith(".plist"):
                try:
                    with open(os.path.join(d, fn), "rb") as f:
                        pl = plistlib.load(f)
                except Exception:
                    continue
                if isinstance(pl, dict) and isinstance(pl.get("frames"), dict):
                    frames.update(pl["frames"].keys())
    return files, frames


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return "%dx%d" % struct.unpack(">II", head[16:24])


def cmd_check(args):
    res = args.resources
    rows = read_manifest()
    errors = []
    names = {r[0]: r for r in rows}
    patterns = [(pattern_regex(r[0]), r) for r in rows if r[1] == "pattern"]
    for source in (named_by_code(), named_by_sound_calls(), named_by_layouts(res),
                   named_by_config(res)):
        for name, where in sorted(source.items()):
            if name in names:
                continue
            errors.append("%s names %s, which the manifest lacks" % (where, name))
    files, frames = produced(res)
    everything = files | frames
    art = {r[0]: r for r in artbuild.art_rows(args.work)}
    for name, kind, fam, size in rows:
        if kind == "output":  # written by the program, never read
            continue
        if kind == "pattern":
            rx = pattern_regex(name)
            if not any(rx.match(os.path.basename(x)) or rx.match(x) for x in everything):
                errors.append("pattern %s matches nothing the build produces" % name)
            continue
        # The game names its layouts by their bare file names; they live in
        # the resources' "layouts" folder.
        if kind == "layout" and "/" not in name and "layouts/" + name in everything:
            continue
        if name not in everything:
            errors.append("manifest lists %s (%s), which the build does not produce" % (name, fam))
            continue
        if name in art and art[name][3] != size:
            errors.append("%s: manifest size %s, drawn %s" % (name, size, art[name][3]))
        elif size not in ("-", "") and "x" in size and name in files and name.endswith(".png"):
            actual = png_size(os.path.join(res, name))
            if actual and actual != size:
                errors.append("%s: manifest size %s, file %s" % (name, size, actual))
    for name, r in art.items():
        if name not in names:
            errors.append("the art build draws %s (%s), which the manifest lacks" % (name, r[2]))
    empty = os.path.join(res, "empty.png")
    if not os.path.isfile(empty) or png_size(empty) is None:
        errors.append("the missing-frame fallback empty.png is not a loose PNG file")
    for e in errors:
        print("manifest: " + e)
    if errors:
        print("manifest: after a change to the art or the configuration, refresh the drawn rows with\n"
              "  tools/art/manifest.py write --work %s\n"
              "and add rows by hand for names the code, a layout or the configuration adds" % args.work)
    print("manifest: %d rows, %d produced names, %d errors" % (len(rows), len(everything), len(errors)))
    return 1 if errors else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["write", "check"])
    ap.add_argument("--work", required=True)
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    args = ap.parse_args()
    if args.what == "write":
        cmd_write(args)
        return 0
    return cmd_check(args)


if __name__ == "__main__":
    sys.exit(main())
