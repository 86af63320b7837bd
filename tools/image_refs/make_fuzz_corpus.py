#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets under fuzz/corpus/.

Seeds are valid files of each kind plus cut and damaged variants, built from
the same hand-made pattern as the reference images (see make_image_refs.py).
JPEG and WebP variants need cjpeg and cwebp (Debian: libjpeg-turbo-progs,
webp).

Usage: tools/image_refs/make_fuzz_corpus.py [corpus-dir]
"""

import gzip
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pylib"))
import pngfile  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_image_refs as refs  # noqa: E402


def png(width, height, depth, ctype, rows, plte=b"", trns=b""):
    return pngfile.encode(width, height, rows, depth, ctype, level=-1, plte=plte, trns=trns)


def half(data):
    return data[: len(data) // 2]


def pvr_v2(w, h, code, levels):
    return struct.pack("<13I", 52, h, w, 0, code, len(levels), 32, 0, 0, 0, 0,
                       0x21525650, 1) + levels


def pvr_v3(w, h, low, high, count, meta, levels):
    return struct.pack("<13I", 0x03525650, 0, low, high, 0, 0, h, w, 1, 1, 1, count,
                       len(meta)) + meta + levels


def tool(args):
    subprocess.check_call(args)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus")
    seeds = {}
    pattern_png = refs.make_png()
    pattern_tiff = refs.make_tiff()
    v2 = refs.make_pvr_v2()
    v3 = refs.make_pvr_v3()

    seeds["fuzz_png"] = {
        "pattern.png": pattern_png,
        "cut.png": half(pattern_png),
        "grey1.png": png(4, 1, 1, 0, b"\x00\xa0"),
        "palette_trns.png": png(2, 1, 8, 3, b"\x00\x00\x01", b"\xff\x00\x00\x00\x00\xff", b"\x00"),
        "rgba16.png": png(1, 1, 16, 6, b"\x00\xff\xff\x00\x00\x80\x00\x80\x80"),
        "huge_header.png": png(65535, 65535, 8, 6, b"\x00\x01\x02\x03\x04"),
    }
    seeds["fuzz_tiff"] = {
        "pattern.tiff": pattern_tiff,
        "cut.tiff": half(pattern_tiff),
        "bad_ifd.tiff": b"II*\x00" + struct.pack("<I", 0x7FFFFFF0) + pattern_tiff[8:],
    }
    seeds["fuzz_pvr"] = {
        "v2.pvr": v2,
        "v3.pvr": v3,
        "cut_v2.pvr": half(v2),
        "chain_v2.pvr": pvr_v2(4, 2, 0x12, bytes(44)),
        "pvrtc_v2.pvr": pvr_v2(8, 8, 0x19, bytes(32)),
        "many_levels_v3.pvr": pvr_v3(1, 1, 0x61626772, 0x08080808, 17, b"", bytes(68)),
    }
    seeds["fuzz_ccz"] = {
        "v2.ccz": refs.make_ccz(v2),
        "cut.ccz": half(refs.make_ccz(v2)),
        "version3.ccz": refs.make_ccz(v2)[:6] + b"\x00\x03" + refs.make_ccz(v2)[8:],
        "enciphered.ccz": b"CCZp" + refs.make_ccz(v2)[4:],
    }
    seeds["fuzz_gzip"] = {
        "v2.gz": refs.make_gzip(v2),
        "cut.gz": half(refs.make_gzip(v2)),
        "empty_content.gz": gzip.compress(b"", mtime=0),
    }
    # The first byte of an inflate seed picks the buffer hint.
    seeds["fuzz_inflate"] = {
        "zlib": b"\x01" + zlib.compress(v2),
        "gzip": b"\x00" + gzip.compress(bytes(3000), mtime=0),
        "cut_zlib": b"\x02" + half(zlib.compress(bytes(range(256)) * 8)),
        "not_zlib": b"\x05plain text, no stream",
    }

    with tempfile.TemporaryDirectory() as tmp:
        png_path = os.path.join(tmp, "p.png")
        with open(png_path, "wb") as f:
            f.write(pattern_png)
        ppm = os.path.join(tmp, "q.ppm")
        refs.write_ppm(ppm, 16, 16, refs.jpeg_pixel)
        jpegs = {}
        for name, extra in (("baseline.jpg", []), ("progressive.jpg", ["-progressive"]),
                            ("grey.jpg", ["-grayscale"])):
            out = os.path.join(tmp, name)
            tool(["cjpeg", "-quality", "80"] + extra + ["-outfile", out, ppm])
            jpegs[name] = open(out, "rb").read()
        jpegs["cut.jpg"] = half(jpegs["baseline.jpg"])
        seeds["fuzz_jpeg"] = jpegs

        webps = {}
        for name, extra in (("lossless.webp", ["-lossless", "-exact"]), ("lossy.webp", ["-q", "50"])):
            out = os.path.join(tmp, name)
            tool(["cwebp", "-quiet"] + extra + [png_path, "-o", out])
            webps[name] = open(out, "rb").read()
        webps["cut.webp"] = half(webps["lossless.webp"])
        seeds["fuzz_webp"] = webps

    for target, files in sorted(seeds.items()):
        d = os.path.join(root, target)
        os.makedirs(d, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        print("%-13s %d seeds, %d bytes" % (target, len(files), sum(len(v) for v in files.values())))


if __name__ == "__main__":
    main()
