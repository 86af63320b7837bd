#pragma once
// Shared helpers of the image tests: the reference pattern, file helpers and
// a PNG builder that writes chunks by hand (zlib only), so decoder inputs do
// not come from the library under test.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CCImage.h"

namespace images_test {

using Bytes = std::vector<uint8_t>;

struct Px {
  uint8_t r, g, b, a;
};

// The 4x4 pattern of the committed reference files (straight alpha), top row
// first. tools/image_refs/make_image_refs.py writes the same values.
inline const Px kPattern[4][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
    {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 0, 0, 128}, {0, 0, 0, 0}},
    {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}, {100, 110, 120, 255}},
    {{200, 100, 50, 64}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}},
};

// The same pattern premultiplied by alpha, worked out by hand with
// round(c * a / 255): (255, 0, 0, 128) -> (128, 0, 0, 128) and
// (200, 100, 50, 64) -> (50, 25, 13, 64); opaque and clear pixels keep
// their values.
inline const Px kPatternPremultiplied[4][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
    {{0, 0, 0, 255}, {128, 128, 128, 255}, {128, 0, 0, 128}, {0, 0, 0, 0}},
    {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}, {100, 110, 120, 255}},
    {{50, 25, 13, 64}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}},
};

inline Bytes patternBytes(const Px (&p)[4][4]) {
  Bytes out;
  for (const auto& row : p) {
    for (const Px& px : row) {
      out.insert(out.end(), {px.r, px.g, px.b, px.a});
    }
  }
  return out;
}

inline std::string dataPath(const std::string& name) {
  return std::string(FARM_TEST_DATA_DIR) + "/images/" + name;
}

inline std::string outputPath(const std::string& name) {
  std::string dir = std::string(FARM_TEST_OUTPUT_DIR) + "/images";
  std::string cmd = "mkdir -p '" + dir + "'";
  EXPECT_EQ(0, std::system(cmd.c_str()));
  return dir + "/" + name;
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline void putBE32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

inline void putLE32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                     static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)});
}

inline Bytes zlibCompress(const Bytes& raw) {
  uLongf len = compressBound(raw.size());
  Bytes out(len);
  EXPECT_EQ(Z_OK, compress2(out.data(), &len, raw.data(), raw.size(), 9));
  out.resize(len);
  return out;
}

inline Bytes gzipCompress(const Bytes& raw) {
  z_stream s{};
  EXPECT_EQ(Z_OK, deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
  Bytes out(deflateBound(&s, raw.size()) + 32);
  s.next_in = const_cast<Bytes::value_type*>(raw.data());
  s.avail_in = static_cast<uInt>(raw.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&s, Z_FINISH));
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline void pngChunk(Bytes& png, const char* type, const Bytes& payload) {
  putBE32(png, static_cast<uint32_t>(payload.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), payload.begin(), payload.end());
  png.insert(png.end(), body.begin(), body.end());
  putBE32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

/// A PNG from raw scanlines (each row already starts with its filter byte).
/// `plte` and `trns` are written when not empty.
inline Bytes buildPng(uint32_t w, uint32_t h, uint8_t bitDepth, uint8_t colorType,
                      const Bytes& rows, const Bytes& plte = {}, const Bytes& trns = {}) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  putBE32(ihdr, w);
  putBE32(ihdr, h);
  ihdr.insert(ihdr.end(), {bitDepth, colorType, 0, 0, 0});
  pngChunk(png, "IHDR", ihdr);
  if (!plte.empty()) {
    pngChunk(png, "PLTE", plte);
  }
  if (!trns.empty()) {
    pngChunk(png, "tRNS", trns);
  }
  pngChunk(png, "IDAT", zlibCompress(rows));
  pngChunk(png, "IEND", {});
  return png;
}

// Owns one image for the test's duration.
struct ImageHolder {
  engine2d::CCImage* image = new engine2d::CCImage();
  ~ImageHolder() { image->release(); }
  engine2d::CCImage* operator->() { return image; }
};

// A copy of the image's decoded pixel bytes.
inline Bytes pixelsOf(engine2d::CCImage* image) {
  return Bytes(image->getData(), image->getData() + image->getDataSize());
}

}  // namespace images_test
