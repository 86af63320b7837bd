"""The shared PNG writer: structure, pixels and refusal of a wrong size."""
import struct
import unittest
import zlib

import pngfile


def chunks(data):
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        yield kind, body, crc == zlib.crc32(kind + body) & 0xFFFFFFFF
        pos += 12 + length


class PngFileTest(unittest.TestCase):
    def test_rgba_rows_become_unfiltered_scanlines(self):
        rows = [bytes([1, 2, 3, 4, 5, 6, 7, 8]), bytes([9, 10, 11, 12, 13, 14, 15, 16])]
        data = pngfile.rgba(2, 2, rows)
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        found = list(chunks(data))
        self.assertEqual([k for k, _, _ in found], [b"IHDR", b"IDAT", b"IEND"])
        self.assertTrue(all(ok for _, _, ok in found))
        self.assertEqual(found[0][1], struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0))
        self.assertEqual(zlib.decompress(found[1][1]), b"\x00" + rows[0] + b"\x00" + rows[1])

    def test_other_formats_carry_palette_and_transparency(self):
        data = pngfile.encode(2, 1, b"\x00\x00\x01", 8, 3, level=-1, plte=b"\xff\x00\x00" * 2,
                              trns=b"\x00")
        self.assertEqual([k for k, _, _ in chunks(data)],
                         [b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND"])

    def test_rows_of_the_wrong_size_are_refused(self):
        with self.assertRaises(ValueError):
            pngfile.rgba(2, 2, [bytes(8)])
        with self.assertRaises(ValueError):
            pngfile.rgba(2, 1, [bytes(7)])


if __name__ == "__main__":
    unittest.main()
