"""PNG files for the resource generators, written byte by byte.

Every generator that draws an image writes it through here, so that the
files are the same for the same pixels whichever tool made them.

    pngfile.rgba(width, height, rows)    8-bit RGBA; rows top first, each a
                                         sequence of width * 4 channel values
    pngfile.write_rgba(path, width, height, rows)
    pngfile.encode(width, height, scanlines, depth=8, colour_type=6, ...)
                                         any IHDR, from scanlines that already
                                         carry their filter bytes
    pngfile.chunk(kind, data)            one chunk with its length and CRC
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, scanlines, depth=8, colour_type=6, level=9, plte=b"", trns=b""):
    """A whole file. `level` is zlib's (-1: its default)."""
    out = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type,
                                                 0, 0, 0))
    if plte:
        out += chunk(b"PLTE", plte)
    if trns:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", zlib.compress(bytes(scanlines), level)) + chunk(b"IEND", b"")


def rgba(width, height, rows):
    """8-bit RGBA without filtering (filter byte 0 on every row)."""
    rows = list(rows)
    if len(rows) != height or any(len(row) != width * 4 for row in rows):
        raise ValueError("expected %d rows of %d channel values" % (height, width * 4))
    return encode(width, height, b"".join(b"\x00" + bytes(row) for row in rows))


def write_rgba(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(rgba(width, height, rows))
