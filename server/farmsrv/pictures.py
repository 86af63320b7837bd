"""Reads the head photos players upload: JPEG and PNG only, checked far
enough to know they are whole pictures of a sane size.

picture_info(data) -> (kind, width, height) or raises PictureError. A PNG is
decoded in full (every chunk's checksum, the image data inflated to exactly
the size its header announces); a JPEG is walked marker by marker from the
start of image to the end of image, with its frame header giving the size."""

import struct
import zlib

MAX_BYTES = 512 * 1024       # a 90 x 90 photo is a few kilobytes
MAX_SIDE = 1024
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel of the PNG colour types at 8 bits per sample.
_PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PictureError(ValueError):
    pass


class PictureTooLarge(PictureError):
    pass


def picture_info(data):
    if not isinstance(data, (bytes, bytearray)) or not data:
        raise PictureError("no picture")
    if len(data) > MAX_BYTES:
        raise PictureTooLarge("the picture has more than %d bytes" % MAX_BYTES)
    if data.startswith(PNG_SIGNATURE):
        kind, width, height = "png", *_png(bytes(data))
    elif data[:2] == b"\xff\xd8":
        kind, width, height = "jpeg", *_jpeg(bytes(data))
    else:
        raise PictureError("neither a JPEG nor a PNG")
    if width > MAX_SIDE or height > MAX_SIDE:
        raise PictureTooLarge("the picture is larger than %d x %d" % (MAX_SIDE, MAX_SIDE))
    return kind, width, height


def _png(data):
    pos, header, idat, ended = len(PNG_SIGNATURE), None, [], False
    while pos < len(data):
        if pos + 8 > len(data):
            raise PictureError("a cut PNG chunk")
        length, ctype = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise PictureError("a cut PNG chunk")
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(ctype + body) & 0xffffffff != crc:
            raise PictureError("a PNG chunk with a wrong checksum")
        pos += 12 + length
        if header is None and ctype != b"IHDR":
            raise PictureError("a PNG without its header first")
        if ctype == b"IHDR":
            if length != 13 or header is not None:
                raise PictureError("a bad PNG header")
            header = struct.unpack(">IIBBBBB", body)
        elif ctype == b"IDAT":
            idat.append(body)
        elif ctype == b"IEND":
            ended = True
            break
    if header is None or not ended or not idat:
        raise PictureError("an incomplete PNG")
    width, height, depth, colour, _, _, interlace = header
    if width == 0 or height == 0 or width > MAX_SIDE or height > MAX_SIDE:
        raise PictureTooLarge("a PNG of %d x %d" % (width, height))
    if depth != 8 or colour not in _PNG_CHANNELS or interlace != 0:
        raise PictureError("a PNG kind the game does not read")
    expected = height * (1 + width * _PNG_CHANNELS[colour])
    inflater = zlib.decompressobj()
    try:
        pixels = inflater.decompress(b"".join(idat), expected + 1)
    except zlib.error:
        raise PictureError("PNG image data that do not inflate")
    if len(pixels) != expected or not inflater.eof:
        raise PictureError("PNG image data of the wrong size")
    if any(pixels[row * (expected // height)] > 4 for row in range(height)):
        raise PictureError("a PNG row with an unknown filter")
    return width, height


_SOF = {0xC0, 0xC1, 0xC2}            # baseline, extended, progressive
_STANDALONE = {0x01} | set(range(0xD0, 0xD8))


def _jpeg(data):
    pos, size, scanned = 2, None, False
    while True:
        if pos + 2 > len(data) or data[pos] != 0xFF:
            raise PictureError("a JPEG marker is missing")
        while pos < len(data) and data[pos] == 0xFF:
            pos += 1  # fill bytes
        if pos >= len(data):
            raise PictureError("a cut JPEG")
        marker = data[pos]
        pos += 1
        if marker == 0xD9:
            break
        if marker in _STANDALONE:
            continue
        if pos + 2 > len(data):
            raise PictureError("a cut JPEG segment")
        (length,) = struct.unpack(">H", data[pos:pos + 2])
        if length < 2 or pos + length > len(data):
            raise PictureError("a JPEG segment of a wrong length")
        segment = data[pos + 2:pos + length]
        pos += length
        if marker in _SOF:
            if size is not None or len(segment) < 6:
                raise PictureError("a bad JPEG frame header")
            _, height, width, components = struct.unpack(">BHHB", segment[:6])
            if width == 0 or height == 0 or components not in (1, 3):
                raise PictureError("a JPEG frame the game does not read")
            if len(segment) != 6 + 3 * components:
                raise PictureError("a bad JPEG frame header")
            size = (width, height)
        elif 0xC3 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            raise PictureError("a JPEG kind the game does not read")
        elif marker == 0xDA:
            if size is None:
                raise PictureError("JPEG scan data before the frame header")
            scanned = True
            # Entropy-coded data run to the next marker that is neither a
            # stuffed 0xFF00 nor a restart marker.
            while True:
                nxt = data.find(b"\xff", pos)
                if nxt < 0 or nxt + 1 >= len(data):
                    raise PictureError("a JPEG scan without an end")
                follower = data[nxt + 1]
                if follower == 0x00 or 0xD0 <= follower <= 0xD7 or follower == 0xFF:
                    pos = nxt + 1 if follower == 0xFF else nxt + 2
                    continue
                pos = nxt
                break
    if size is None or not scanned:
        raise PictureError("a JPEG without a frame or scan")
    return size
