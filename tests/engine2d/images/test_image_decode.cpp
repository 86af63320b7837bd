// CCImage decoding: the committed reference files, format detection, the
// expansion of grey, palette and 16-bit PNGs, the alpha rules and damaged
// input.

#include <webp/encode.h>

#include <thread>

#include "ImageTestUtil.h"
#include "platform/CCImage.h"

using engine2d::CCImage;
using namespace images_test;

namespace {

// Takes the bytes by value and passes their size as an int. The default kFmtUnKnown makes CCImage
// detect the format from the data.
bool decode(CCImage* image, Bytes data, CCImage::EImageFormat fmt = CCImage::kFmtUnKnown) {
  return image->initWithImageData(data.data(), static_cast<int>(data.size()), fmt);
}

// One committed 4x4 file, the format to pass for it explicitly, and whether its pixels are
// expected premultiplied.
struct Reference {
  const char* file;
  CCImage::EImageFormat format;
  bool premultiplied;
};

// Test listings show the case, not its bytes.
void PrintTo(const Reference& r, std::ostream* os) { *os << r.file; }

class ReferenceDecode : public ::testing::TestWithParam<Reference> {};

// Each decoder against its hand-checked 4x4 file: size, flags and every byte.
TEST_P(ReferenceDecode, GivesThePatternWithTheDocumentedAlpha) {
  const Reference& ref = GetParam();
  Bytes file = readFile(dataPath(ref.file));
  ASSERT_FALSE(file.empty()) << ref.file;
  // Each file is decoded twice, once with its own format and once with detection, and both passes
  // must give the same result. A fresh ImageHolder per pass keeps the passes apart.
  for (CCImage::EImageFormat fmt : {ref.format, CCImage::kFmtUnKnown}) {
    ImageHolder img;
    ASSERT_TRUE(decode(img.image, file, fmt)) << ref.file << " as format " << fmt;
    EXPECT_EQ(4, img->getWidth());
    EXPECT_EQ(4, img->getHeight());
    EXPECT_EQ(8, img->getBitsPerComponent());
    EXPECT_TRUE(img->hasAlpha());
    EXPECT_EQ(ref.premultiplied, img->isPremultipliedAlpha());
    // 64 bytes = 4 x 4 pixels x 4 bytes of RGBA.
    ASSERT_EQ(64u, img->getDataSize());
    // For example, the half-transparent red (255, 0, 0, 128) must come back as (128, 0, 0, 128)
    // from PNG and TIFF, but unchanged from WebP.
    EXPECT_EQ(patternBytes(ref.premultiplied ? kPatternPremultiplied : kPattern),
              pixelsOf(img.image))
        << ref.file;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceDecode,
                         ::testing::Values(Reference{"pattern.png", CCImage::kFmtPng, true},
                                           Reference{"pattern.tiff", CCImage::kFmtTiff, true},
                                           Reference{"pattern.webp", CCImage::kFmtWebp, false}));

TEST(ImageDecode, JpegReferenceGivesRgbQuadrants) {
  Bytes file = readFile(dataPath("quadrants.jpg"));
  for (CCImage::EImageFormat fmt : {CCImage::kFmtJpg, CCImage::kFmtUnKnown}) {
    ImageHolder img;
    ASSERT_TRUE(decode(img.image, file, fmt));
    EXPECT_EQ(16, img->getWidth());
    EXPECT_EQ(16, img->getHeight());
    EXPECT_EQ(8, img->getBitsPerComponent());
    EXPECT_FALSE(img->hasAlpha());
    EXPECT_FALSE(img->isPremultipliedAlpha());
    // 768 bytes: three per pixel and no alpha channel.
    ASSERT_EQ(16u * 16u * 3u, img->getDataSize());
    // Flat 8x8 blocks at quality 100 without subsampling: only colour
    // conversion rounding remains.
    const Px quadrant[2][2] = {{{255, 0, 0, 0}, {0, 255, 0, 0}},
                               {{0, 0, 255, 0}, {255, 255, 255, 0}}};
    const uint8_t* d = img->getData();
    // Each pixel takes the quadrant at y/8, x/8. For instance, (12, 3) maps to quadrant[0][1],
    // green. The alpha field of quadrant is ignored, and ASSERT stops at the first bad pixel.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Px& want = quadrant[y / 8][x / 8];
        const uint8_t* got = d + (y * 16 + x) * 3;
        ASSERT_NEAR(want.r, got[0], 2) << x << "," << y;
        ASSERT_NEAR(want.g, got[1], 2) << x << "," << y;
        ASSERT_NEAR(want.b, got[2], 2) << x << "," << y;
      }
    }
  }
}

// The same half-transparent red pixel: premultiplied from PNG, straight from
// WebP.
TEST(ImageDecode, HalfAlphaPinsPremultipliedPngAndStraightWebp) {
  // A filter byte 0, then one RGBA pixel; colour type 6 is PNG's RGBA. Premultiplying gives
  // 255*128/255, about 128.
  Bytes rows = {0, 255, 0, 0, 128};
  ImageHolder png;
  ASSERT_TRUE(decode(png.image, buildPng(1, 1, 8, 6, rows)));
  EXPECT_EQ((Bytes{128, 0, 0, 128}), pixelsOf(png.image));
  EXPECT_TRUE(png->isPremultipliedAlpha());

  const uint8_t rgba[4] = {255, 0, 0, 128};
  uint8_t* encoded = nullptr;
  // A stride of 4 bytes for one pixel. The encoder's buffer is copied into webp before WebPFree
  // releases it.
  size_t size = WebPEncodeLosslessRGBA(rgba, 1, 1, 4, &encoded);
  ASSERT_GT(size, 0u);
  Bytes webp(encoded, encoded + size);
  WebPFree(encoded);
  ImageHolder w;
  ASSERT_TRUE(decode(w.image, webp));
  EXPECT_EQ((Bytes{255, 0, 0, 128}), pixelsOf(w.image));
  EXPECT_FALSE(w->isPremultipliedAlpha());
}

TEST(ImageDecode, WebpThreeByTwoGivesTwentyFourRgbaBytes) {
  // Six pixels in 3 rows... rather, in a 3x2 image; the stride is 12 = 3 pixels x 4 bytes.
  const uint8_t rgba[24] = {1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  0,
                            10, 11, 12, 13,  14, 15, 16, 200, 17, 18, 19, 255};
  uint8_t* encoded = nullptr;
  size_t size = WebPEncodeLosslessRGBA(rgba, 3, 2, 12, &encoded);
  ASSERT_GT(size, 0u);
  Bytes webp(encoded, encoded + size);
  WebPFree(encoded);
  ImageHolder img;
  ASSERT_TRUE(decode(img.image, webp, CCImage::kFmtWebp));
  EXPECT_EQ(3, img->getWidth());
  EXPECT_EQ(2, img->getHeight());
  ASSERT_EQ(24u, img->getDataSize());
  // Lossless keeps the colour under zero alpha only with "exact"; compare the
  // visible pixels and every alpha.
  Bytes got = pixelsOf(img.image);
  // Every alpha is compared, but colour only where alpha is non-zero. Pixel 2 (alpha 0) is
  // therefore checked for alpha alone.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rgba[i * 4 + 3], got[i * 4 + 3]) << "alpha of pixel " << i;
    if (rgba[i * 4 + 3] != 0) {
      EXPECT_EQ(Bytes(rgba + i * 4, rgba + i * 4 + 3), Bytes(&got[i * 4], &got[i * 4 + 3]))
          << "pixel " << i;
    }
  }
}

// rows holds raw scanlines that already include filter bytes; plte and trns are written only when
// non-empty. hasAlpha also stands for the expected premultiplied flag.
struct PngCase {
  const char* name;
  uint32_t w, h;
  uint8_t bitDepth, colorType;
  Bytes rows, plte, trns;
  bool hasAlpha;
  Bytes expected;
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngExpansion : public ::testing::TestWithParam<PngCase> {};

// Grey, palette and 16-bit PNGs expand to 8-bit RGB or RGBA.
TEST_P(PngExpansion, ExpandsTo8BitRgbOrRgba) {
  const PngCase& c = GetParam();
  ImageHolder img;
  ASSERT_TRUE(
      decode(img.image, buildPng(c.w, c.h, c.bitDepth, c.colorType, c.rows, c.plte, c.trns)))
      << c.name;
  EXPECT_EQ(c.w, img->getWidth());
  EXPECT_EQ(c.h, img->getHeight());
  EXPECT_EQ(8, img->getBitsPerComponent());
  EXPECT_EQ(c.hasAlpha, img->hasAlpha()) << c.name;
  // For these PNGs, premultiplied is expected exactly when the image has alpha.
  EXPECT_EQ(c.hasAlpha, img->isPremultipliedAlpha()) << c.name;
  EXPECT_EQ(c.expected, pixelsOf(img.image)) << c.name;
}

// Each case name becomes the test's suffix. Traces: grey1's 0xA0 is bits 1010, giving white,
// black, white, black. palette's indices 1, 0 give blue, then red. palette4bit's 0x10 holds
// nibbles 1 and 0, giving the same two pixels. rgbTrns marks the 16-bit sample colour (1, 2, 3)
// transparent, so that pixel premultiplies to zeros while (4, 5, 6) stays opaque. rgbSubFilter:
// 10+5, 20+5, 30+5 gives 15, 25, 35.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngExpansion,
    ::testing::Values(
        PngCase{"grey8", 2, 1, 8, 0, {0, 0, 200}, {}, {}, false, {0, 0, 0, 200, 200, 200}},
        // 1-bit grey: 1 -> 255, 0 -> 0.
        PngCase{"grey1",
                4,
                1,
                1,
                0,
                {0, 0xA0},
                {},
                {},
                false,
                {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        PngCase{"grey16", 1, 1, 16, 0, {0, 0x80, 0xFF}, {}, {}, false, {128, 128, 128}},
        // grey 100 at alpha 128 -> 50 after premultiplying.
        PngCase{"greyAlpha8", 1, 1, 8, 4, {0, 100, 128}, {}, {}, true, {50, 50, 50, 128}},
        PngCase{"palette",
                2,
                1,
                8,
                3,
                {0, 1, 0},
                {255, 0, 0, 0, 0, 255},
                {},
                false,
                {0, 0, 255, 255, 0, 0}},
        PngCase{"palette4bit",
                2,
                1,
                4,
                3,
                {0, 0x10},
                {255, 0, 0, 0, 0, 255},
                {},
                false,
                {0, 0, 255, 255, 0, 0}},
        // tRNS gives entry 0 alpha 0 and entry 1 (absent from tRNS) 255.
        PngCase{"paletteTrns",
                2,
                1,
                8,
                3,
                {0, 0, 1},
                {255, 0, 0, 0, 0, 255},
                {0},
                true,
                {0, 0, 0, 0, 0, 0, 255, 255}},
        // Single transparent colour of an RGB image.
        PngCase{"rgbTrns",
                2,
                1,
                8,
                2,
                {0, 1, 2, 3, 4, 5, 6},
                {},
                {0, 1, 0, 2, 0, 3},
                true,
                {0, 0, 0, 0, 4, 5, 6, 255}},
        // 16-bit components keep their high byte.
        PngCase{"rgb16",
                1,
                1,
                16,
                2,
                {0, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00},
                {},
                {},
                false,
                {0x12, 0xAB, 0xFF}},
        // (255, 0, 128, 128) after stripping, then premultiplied.
        PngCase{"rgba16",
                1,
                1,
                16,
                6,
                {0, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00, 0x80, 0x80},
                {},
                {},
                true,
                {128, 0, 64, 128}},
        // Filter 1 (sub): the second pixel adds the first.
        PngCase{"rgbSubFilter",
                2,
                1,
                8,
                2,
                {1, 10, 20, 30, 5, 5, 5},
                {},
                {},
                false,
                {10, 20, 30, 15, 25, 35}}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(ImageDecode, RawDataIsCopiedAsStraightRgba) {
  Bytes white(16, 0xFF);
  ImageHolder img;
  // 16 bytes = 2 x 2 pixels x 4 bytes at 8 bits per component.
  ASSERT_TRUE(img->initWithImageData(white.data(), 16, CCImage::kFmtRawData, 2, 2, 8));
  EXPECT_EQ(2, img->getWidth());
  EXPECT_EQ(2, img->getHeight());
  EXPECT_TRUE(img->hasAlpha());
  EXPECT_FALSE(img->isPremultipliedAlpha());
  EXPECT_EQ(white, pixelsOf(img.image));
  EXPECT_NE(white.data(), img->getData());  // a copy, not the caller's buffer
}

TEST(ImageDecode, RawDataShorterThanItsSizeOrWithoutSizeFails) {
  Bytes white(16, 0xFF);
  struct {
    int len, w, h;
  } cases[] = {{15, 2, 2}, {16, 0, 2}, {16, 2, -1}, {16, 70000, 1}, {16, 3, 2}};
  for (const auto& c : cases) {
    ImageHolder img;
    EXPECT_FALSE(img->initWithImageData(white.data(), c.len, CCImage::kFmtRawData, c.w, c.h, 8))
        << c.len << " bytes for " << c.w << "x" << c.h;
    EXPECT_EQ(nullptr, img->getData());
  }
}

// Each input is either undetectable or valid data of a different format passed with the wrong
// explicit format. The RIFF case carries a form type other than WebP's.
TEST(ImageDecode, DetectionRejectsUnknownDataAndWrongExplicitFormats) {
  Bytes png = readFile(dataPath("pattern.png"));
  Bytes jpg = readFile(dataPath("quadrants.jpg"));
  Bytes tiff = readFile(dataPath("pattern.tiff"));
  Bytes webp = readFile(dataPath("pattern.webp"));
  struct {
    const char* name;
    Bytes data;
    CCImage::EImageFormat fmt;
  } cases[] = {
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
       CCImage::kFmtUnKnown},
      {"png as jpeg", png, CCImage::kFmtJpg},
      {"jpeg as png", jpg, CCImage::kFmtPng},
      {"tiff as webp", tiff, CCImage::kFmtWebp},
      {"webp as tiff", webp, CCImage::kFmtTiff},
      {"riff without webp", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
       CCImage::kFmtUnKnown},
      {"one byte", Bytes{0x89}, CCImage::kFmtUnKnown},
  };
  for (auto& c : cases) {
    ImageHolder img;
    EXPECT_FALSE(decode(img.image, c.data, c.fmt)) << c.name;
  }
  ImageHolder img;
  // A null pointer, a zero length and a negative length all fail before any decoding.
  EXPECT_FALSE(img->initWithImageData(nullptr, 10));
  EXPECT_FALSE(img->initWithImageData(png.data(), 0));
  EXPECT_FALSE(img->initWithImageData(png.data(), -5));
}

// Cut files, damaged checksums and absurd sizes fail without touching memory
// out of bounds (the sanitizers watch) and in bounded time.
TEST(ImageDecode, DamagedFilesFailCleanly) {
  for (const char* name : {"pattern.png", "quadrants.jpg", "pattern.tiff", "pattern.webp"}) {
    Bytes file = readFile(dataPath(name));
    ASSERT_FALSE(file.empty());
    // Every cut loses pixel data (a PNG that only lacks its end chunk still
    // holds the whole image and is accepted).
    for (size_t keep : {size_t{1}, size_t{8}, size_t{16}, file.size() / 2, file.size() * 3 / 4}) {
      // The cast gives the iterator offset a signed type.
      Bytes cut(file.begin(), file.begin() + static_cast<long>(keep));
      ImageHolder img;
      EXPECT_FALSE(decode(img.image, cut)) << name << " cut to " << keep << " bytes";
      EXPECT_EQ(nullptr, img->getData());
    }
  }

  // A flipped bit inside the PNG's IDAT fails its checksum.
  Bytes png = readFile(dataPath("pattern.png"));
  png[45] ^= 0x01;
  ImageHolder damaged;
  EXPECT_FALSE(decode(damaged.image, png));
}

TEST(ImageDecode, HugeOrEmptyDeclaredSizesFail) {
  // Valid headers with absurd sizes and almost no pixel data.
  struct {
    uint32_t w, h;
  } sizes[] = {{0, 1}, {1, 0}, {65536, 1}, {1, 65536}, {65535, 65535}, {0x7FFFFFFF, 0x7FFFFFFF}};
  // Each header claims a zero, oversized or huge size but carries only a filter byte and one RGBA
  // pixel.
  for (const auto& s : sizes) {
    ImageHolder img;
    EXPECT_FALSE(decode(img.image, buildPng(s.w, s.h, 8, 6, {0, 1, 2, 3, 4}))) << s.w << "x" << s.h;
  }

  // A TIFF whose width and height tags say 60000 x 60000 over 64 bytes.
  Bytes tiff = readFile(dataPath("pattern.tiff"));
  // The first two IFD entries are ImageWidth and ImageLength as SHORTs; their
  // values sit at offsets 18 and 30.
  ASSERT_EQ(0x00, tiff[10]);
  ASSERT_EQ(0x01, tiff[11]);
  tiff[18] = 0x60;
  tiff[19] = 0xEA;
  tiff[30] = 0x60;
  tiff[31] = 0xEA;
  ImageHolder img;
  EXPECT_FALSE(decode(img.image, tiff));

  // Grey PNG missing most of its rows.
  ImageHolder shortRows;
  // A 4x4 grey image needs 4 rows of 5 bytes (a filter byte plus 4 pixels), 20 bytes in all, but
  // only one row is given.
  EXPECT_FALSE(decode(shortRows.image, buildPng(4, 4, 8, 0, {0, 1, 2, 3, 4})));
}

TEST(ImageDecode, ReadsFilesThroughFileUtilsAndOnAWorkerThread) {
  const std::string path = dataPath("pattern.png");
  ImageHolder img;
  ASSERT_TRUE(img->initWithImageFile(path.c_str(), CCImage::kFmtPng));
  EXPECT_EQ(patternBytes(kPatternPremultiplied), pixelsOf(img.image));

  ImageHolder detected;
  // Detected as WebP, so the straight pattern comes back.
  ASSERT_TRUE(detected->initWithImageFile(dataPath("pattern.webp").c_str(), CCImage::kFmtUnKnown));
  EXPECT_EQ(patternBytes(kPattern), pixelsOf(detected.image));

  ImageHolder missing;
  EXPECT_FALSE(missing->initWithImageFile(dataPath("no-such-file.png").c_str(), CCImage::kFmtPng));
  EXPECT_FALSE(
      missing->initWithImageFileThreadSafe(dataPath("no-such-file.png").c_str(), CCImage::kFmtPng));

  // Things that open but are no image file fail and leave the image empty.
  const std::string empty = outputPath("empty.png");
  writeFile(empty, Bytes());
  const std::string copied = outputPath("copied-pattern.png");
  writeFile(copied, readFile(path));
  ImageHolder copy;
  ASSERT_TRUE(copy->initWithImageFileThreadSafe(copied.c_str(), CCImage::kFmtPng));
  EXPECT_EQ(patternBytes(kPatternPremultiplied), pixelsOf(copy.image));
  // An empty file and a directory path both open without being images. Both load paths must fail
  // and leave no data.
  for (const std::string& bad : {empty, std::string(FARM_TEST_DATA_DIR) + "/images"}) {
    ImageHolder none;
    EXPECT_FALSE(none->initWithImageFileThreadSafe(bad.c_str(), CCImage::kFmtUnKnown)) << bad;
    EXPECT_FALSE(none->initWithImageFile(bad.c_str(), CCImage::kFmtUnKnown)) << bad;
    EXPECT_EQ(none->getData(), nullptr) << bad;
  }

  // The background loader's way: a new image decoded on another thread.
  bool ok[2] = {false, false};
  Bytes pixels[2];
  const char* files[2] = {"pattern.tiff", "quadrants.jpg"};
  CCImage::EImageFormat formats[2] = {CCImage::kFmtTiff, CCImage::kFmtJpg};
  // The worker creates, decodes, copies and releases each image on its own thread. ok and pixels
  // are read only after join().
  std::thread worker([&] {
    for (int i = 0; i < 2; ++i) {
      CCImage* image = new CCImage();
      ok[i] = image->initWithImageFileThreadSafe(dataPath(files[i]).c_str(), formats[i]);
      if (ok[i]) {
        pixels[i] = Bytes(image->getData(), image->getData() + image->getDataSize());
      }
      image->release();
    }
  });
  worker.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_EQ(patternBytes(kPatternPremultiplied), pixels[0]);
  EXPECT_TRUE(ok[1]);
  // Only the JPEG's size is checked, since its colours are covered elsewhere with a tolerance.
  EXPECT_EQ(16u * 16u * 3u, pixels[1].size());
}

// Decoders keep no shared state: several threads decode at once (run under
// ThreadSanitizer to see races). The images are made up front; only decoding
// happens on the threads.
TEST(ImageDecode, SeveralThreadsDecodeAtOnce) {
  const char* files[4] = {"pattern.png", "quadrants.jpg", "pattern.tiff", "pattern.webp"};
  const size_t sizes[4] = {64, 16 * 16 * 3, 64, 64};
  // 4 threads x 10 rounds x 4 files gives 160 images, all made on this thread.
  const int kThreads = 4, kRounds = 10;
  std::vector<CCImage*> images;
  for (int i = 0; i < kThreads * kRounds * 4; ++i) {
    images.push_back(new CCImage());
  }
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        for (int f = 0; f < 4; ++f) {
          // The index (t*10 + r)*4 + f is unique; for example, t=1, r=2, f=3 gives 51. No image is
          // shared, and each thread counts failures only in its own slot.
          CCImage* image = images[(t * kRounds + r) * 4 + f];
          if (!image->initWithImageFileThreadSafe(dataPath(files[f]).c_str(),
                                                  CCImage::kFmtUnKnown) ||
              image->getDataSize() != sizes[f]) {
            ++failures[t];
          }
        }
      }
    });
  }
  for (std::thread& th : threads) {
    th.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(0, failures[t]) << "thread " << t;
  }
  // Images are released only after every thread has joined.
  for (CCImage* image : images) {
    image->release();
  }
}

TEST(ImageDecode, ASecondInitReplacesTheFirstImage) {
  ImageHolder img;
  ASSERT_TRUE(decode(img.image, readFile(dataPath("quadrants.jpg"))));
  // The same image is reused: the 16x16 RGB JPEG must give way to the 4x4 RGBA WebP, with no bytes
  // left from the first decode.
  ASSERT_TRUE(decode(img.image, readFile(dataPath("pattern.webp"))));
  EXPECT_EQ(4, img->getWidth());
  EXPECT_TRUE(img->hasAlpha());
  EXPECT_EQ(patternBytes(kPattern), pixelsOf(img.image));
}

}  // namespace
