#!/usr/bin/env python3
"""The art build: draws one family of art/families/ and packs its sheets.

    artbuild.py family NAME --resources DIR --work DIR --sheetpack BIN
                [--database XML] [--fntgen BIN]
    artbuild.py index --resources DIR --work DIR     # all_image_frames.plist
    artbuild.py families                             # one family name a line
    artbuild.py manifest --work DIR [--write]         # art rows of art/manifest.txt

A family writes its sheets (<sheet>.plist + <sheet>.png through the sheet
packer), loose images and other files into the resource folder, and a record
<work>/<family>.json of what it wrote (frames and their sheet, files with
kind and size). The index step merges the records into the frame index. The
output depends only on the sources: same sources, same bytes.
"""
import argparse
import importlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ART = os.path.join(ROOT, "art")
sys.path[:0] = [ART, os.path.join(ART, "families")]

import kit  # noqa: E402
import paint  # noqa: E402


def families():
    d = os.path.join(ART, "families")
    return sorted(f[:-3] for f in os.listdir(d) if f.endswith(".py") and not f.startswith("_"))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def render(img, path):
    surface, ctx = paint.canvas(img.w, img.h)
    img.draw(ctx, img.w, img.h)
    surface.flush()
    surface.write_to_png(path)


def run_family(args):
    mod = importlib.import_module(args.name)
    db = kit.Database(args.database if getattr(mod, "USES_DATABASE", False) else None)
    outputs = mod.build(db) if hasattr(mod, "build") else []
    work = os.path.join(args.work, args.name)
    record_path = os.path.join(args.work, args.name + ".json")
    old = {}
    if os.path.exists(record_path):
        with open(record_path) as f:
            old = json.load(f)
    if os.path.isdir(work):
        shutil.rmtree(work)
    os.makedirs(work)
    res = args.resources
    record = {"family": mod.FAMILY, "frames": {}, "files": {}}
    sheets = {}
    seen = set()
    for o in outputs:
        if o.name in seen:
            sys.exit("artbuild: %s: %s drawn twice" % (args.name, o.name))
        seen.add(o.name)
        if isinstance(o, kit.Image):
            if o.sheet:
                d = os.path.join(work, o.sheet)
                os.makedirs(d, exist_ok=True)
                render(o, os.path.join(d, o.name))
                sheets.setdefault(o.sheet, []).append(o.name)
                record["frames"][o.name] = {"sheet": o.sheet + ".plist", "size": "%dx%d" % (o.w, o.h)}
            else:
                render(o, os.path.join(res, o.name))
                record["files"][o.name] = {"kind": "image", "size": "%dx%d" % (o.w, o.h)}
        else:
            o.write(os.path.join(res, o.name))
            size = o.size
            if o.name.endswith(".png"):
                size = "%dx%d" % png_size(os.path.join(res, o.name))
            record["files"][o.name] = {"kind": o.kind, "size": size}
    for sheet, names in sorted(sheets.items()):
        d = os.path.join(work, sheet)
        cmd = [args.sheetpack, "-o", os.path.join(res, sheet + ".png"),
               "--plist", os.path.join(res, sheet + ".plist"), "--trim", "--padding", "2",
               "--max-size", "4096"] + (["--pot"] if sheet in getattr(mod, "POT_SHEETS", ()) else []) \
            + [os.path.join(d, n) for n in sorted(names)]
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            sys.exit("artbuild: sheetpack failed for %s: %s" % (sheet, r.stderr))
        record["files"][sheet + ".plist"] = {"kind": "sheet", "size": "-"}
        record["files"][sheet + ".png"] = {"kind": "sheet-texture",
                                           "size": "%dx%d" % png_size(os.path.join(res, sheet + ".png"))}
        post = getattr(mod, "after_pack", None)
        if post:
            for extra in post(sheet, res) or []:
                record["files"][extra[0]] = {"kind": extra[1], "size": extra[2]}
    # Files this family wrote before and no longer draws go away.
    for name in old.get("files", {}):
        if name not in record["files"]:
            p = os.path.join(res, name)
            if os.path.exists(p):
                os.remove(p)
    with open(record_path, "w") as f:
        json.dump(record, f, indent=1, sort_keys=True)
        f.write("\n")
    print("art: %s: %d frames in %d sheets, %d files" % (
        args.name, len(record["frames"]), len(sheets), len(record["files"])))


def records(work):
    out = []
    for name in families():
        p = os.path.join(work, name + ".json")
        if os.path.exists(p):
            with open(p) as f:
                out.append((name, json.load(f)))
    return out


def plist_dict(entries):
    from xml.sax.saxutils import escape
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    for k, v in entries:
        lines.append("\t<key>%s</key>" % escape(k))
        lines.append("\t<string>%s</string>" % escape(v))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def run_index(args):
    frames = {}
    for name, rec in records(args.work):
        for frame, info in rec["frames"].items():
            if frame in frames:
                sys.exit("artbuild: frame %s is in two families" % frame)
            frames[frame] = info["sheet"]
    path = os.path.join(args.resources, "all_image_frames.plist")
    data = plist_dict(sorted(frames.items()))
    if not os.path.exists(path) or open(path).read() != data:
        with open(path, "w") as f:
            f.write(data)
    print("art: frame index: %d frames" % len(frames))


def art_rows(work):
    """(name, kind, family, size) of everything the art build makes."""
    rows = []
    for name, rec in records(work):
        fam = rec["family"]
        for frame, info in rec["frames"].items():
            rows.append((frame, "frame", fam, info["size"]))
        for f, info in rec["files"].items():
            rows.append((f, info["kind"], fam, info["size"]))
    rows.append(("all_image_frames.plist", "frame-index", "frame index", "-"))
    return sorted(rows, key=lambda r: (r[2], r[0].lower(), r[0]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["family", "index", "families"])
    ap.add_argument("name", nargs="?")
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "art-work"))
    ap.add_argument("--sheetpack")
    ap.add_argument("--fntgen")
    ap.add_argument("--database", default=os.path.join(ROOT, "Resources", "database.local.xml"))
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    kit.TOOLS = {"fntgen": args.fntgen, "sheetpack": args.sheetpack}
    if args.what == "families":
        print("\n".join(families()))
    elif args.what == "family":
        run_family(args)
    else:
        run_index(args)


if __name__ == "__main__":
    main()
