#!/usr/bin/env python3
"""Writes the small reference images under tests/data/images/.

Every file is built byte by byte here from a fixed pattern (PNG, TIFF, the
PVR containers, CCZ and gzip wrappers) or, for JPEG and WebP, encoded by the
Debian command-line tools (cjpeg from libjpeg-turbo-progs, cwebp/dwebp from
webp) and then decoded back with them to check the pixels. Nothing here uses
the engine's decoders, so the tests compare the engine against an
independent source.

Usage: tools/image_refs/make_image_refs.py [output-dir]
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

# The 4x4 RGBA pattern (straight alpha), top row first. The tests hold the
# same values.
PATTERN = [
    [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)],
    [(0, 0, 0, 255), (128, 128, 128, 255), (255, 0, 0, 128), (0, 0, 0, 0)],
    [(10, 20, 30, 255), (40, 50, 60, 255), (70, 80, 90, 255), (100, 110, 120, 255)],
    [(200, 100, 50, 64), (255, 255, 0, 255), (0, 255, 255, 255), (255, 0, 255, 255)],
]
W = H = 4


def rgba_bytes():
    return bytes(c for row in PATTERN for px in row for c in px)


def make_png():
    return pngfile.rgba(W, H, (bytes(c for px in row for c in px) for row in PATTERN))


def make_tiff():
    """Little-endian, uncompressed, one strip, RGBA with unassociated alpha."""
    pixels = rgba_bytes()
    entries = []  # (tag, type, count, value-or-offset bytes)
    SHORT, LONG = 3, 4
    header = b"II*\x00" + struct.pack("<I", 8)
    n_tags = 11
    ifd_size = 2 + n_tags * 12 + 4
    bits_offset = 8 + ifd_size
    strip_offset = bits_offset + 8

    def short(v):
        return struct.pack("<HH", v, 0)

    def long_(v):
        return struct.pack("<I", v)

    entries = [
        (256, SHORT, 1, short(W)),            # ImageWidth
        (257, SHORT, 1, short(H)),            # ImageLength
        (258, SHORT, 4, long_(bits_offset)),  # BitsPerSample 8,8,8,8
        (259, SHORT, 1, short(1)),            # Compression: none
        (262, SHORT, 1, short(2)),            # Photometric: RGB
        (273, LONG, 1, long_(strip_offset)),  # StripOffsets
        (277, SHORT, 1, short(4)),            # SamplesPerPixel
        (278, SHORT, 1, short(H)),            # RowsPerStrip
        (279, LONG, 1, long_(len(pixels))),   # StripByteCounts
        (284, SHORT, 1, short(1)),            # PlanarConfiguration: chunky
        (338, SHORT, 1, short(2)),            # ExtraSamples: unassociated alpha
    ]
    assert len(entries) == n_tags
    ifd = struct.pack("<H", n_tags)
    for tag, typ, count, value in entries:
        ifd += struct.pack("<HHI", tag, typ, count) + value
    ifd += struct.pack("<I", 0)
    bits = struct.pack("<HHHH", 8, 8, 8, 8)
    return header + ifd + bits + pixels


def make_pvr_v2():
    pixels = rgba_bytes()
    words = [52, H, W, 0, 0x12, len(pixels), 32,
             0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x21525650, 1]
    return struct.pack("<13I", *words) + pixels


def make_pvr_v3():
    pixels = rgba_bytes()
    metadata = b"META" + b"\x00" * 8
    words = [0x03525650, 0, 0x61626772, 0x08080808, 0, 0, H, W, 1, 1, 1, 1, len(metadata)]
    return struct.pack("<13I", *words) + metadata + pixels


def make_ccz(payload):
    return (b"CCZ!" + struct.pack(">HHII", 0, 2, 0, len(payload)) + zlib.compress(payload, 9))


def make_gzip(payload):
    return gzip.compress(payload, mtime=0)


def write_ppm(path, width, height, pixel_at):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(bytes(c for y in range(height) for x in range(width) for c in pixel_at(x, y)))


def read_pam_or_ppm(path):
    """Returns (width, height, depth, bytes) of a binary PPM (P6) or PAM (P7)."""
    data = open(path, "rb").read()
    if data.startswith(b"P7"):
        head, _, body = data.partition(b"ENDHDR\n")
        fields = dict(line.split(b" ", 1) for line in head.split(b"\n")[1:] if b" " in line)
        return int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"DEPTH"]), body
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6"
    return int(parts[1]), int(parts[2]), 3, parts[4]


# JPEG: 16x16, quadrants of flat 8x8 blocks, no chroma subsampling, quality
# 100, so every block decodes to its colour within a small rounding error.
JPEG_QUADRANTS = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]


def jpeg_pixel(x, y):
    return JPEG_QUADRANTS[y // 8][x // 8]


def make_jpeg(tmp):
    ppm = os.path.join(tmp, "q.ppm")
    out = os.path.join(tmp, "q.jpg")
    write_ppm(ppm, 16, 16, jpeg_pixel)
    subprocess.check_call(["cjpeg", "-quality", "100", "-sample", "1x1", "-dct", "int",
                           "-outfile", out, ppm])
    back = os.path.join(tmp, "back.ppm")
    subprocess.check_call(["djpeg", "-pnm", "-outfile", back, out])
    w, h, d, body = read_pam_or_ppm(back)
    assert (w, h, d) == (16, 16, 3)
    for y in range(16):
        for x in range(16):
            got = body[(y * 16 + x) * 3:(y * 16 + x) * 3 + 3]
            want = jpeg_pixel(x, y)
            assert all(abs(a - b) <= 2 for a, b in zip(got, want)), (x, y, tuple(got), want)
    return open(out, "rb").read()


def make_webp(tmp, png_path):
    out = os.path.join(tmp, "p.webp")
    subprocess.check_call(["cwebp", "-quiet", "-lossless", "-exact", png_path, "-o", out])
    back = os.path.join(tmp, "back.pam")
    subprocess.check_call(["dwebp", "-quiet", out, "-pam", "-o", back])
    w, h, d, body = read_pam_or_ppm(back)
    assert (w, h, d) == (W, H, 4)
    assert body == rgba_bytes(), "dwebp does not give the pattern back"
    return open(out, "rb").read()


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "images")
    os.makedirs(out_dir, exist_ok=True)
    files = {
        "pattern.png": make_png(),
        "pattern.tiff": make_tiff(),
        "pattern_v2.pvr": make_pvr_v2(),
        "pattern_v3.pvr": make_pvr_v3(),
        "pattern.pvr.ccz": make_ccz(make_pvr_v2()),
        "pattern.pvr.gz": make_gzip(make_pvr_v2()),
    }
    with tempfile.TemporaryDirectory() as tmp:
        png_path = os.path.join(tmp, "pattern.png")
        with open(png_path, "wb") as f:
            f.write(files["pattern.png"])
        files["quadrants.jpg"] = make_jpeg(tmp)
        files["pattern.webp"] = make_webp(tmp, png_path)
    for name, data in sorted(files.items()):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        print("%-18s %5d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
