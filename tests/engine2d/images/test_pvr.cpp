// CCTexturePVR: version 2 and 3 headers, the level tables, hostile files, and
// uploads into a real GL context read back through a framebuffer object.

#include <GLES2/gl2.h>

#include "CCConfiguration.h"
#include "ImageTestUtil.h"
#include "testkit/GLTestEnv.h"
#include "textures/CCTextureETC.h"
#include "textures/CCTexturePVR.h"

using engine2d::CCConfiguration;
using engine2d::ccPVRTexturePixelFormatInfo;
using engine2d::CCTexturePVR;
using namespace images_test;

namespace {

// Opens the protected level table for inspection.
class PVRProbe : public CCTexturePVR {
 public:
  using CCTexturePVR::cutLevels;
  // Reads entry i of the level table directly, so callers keep i below getNumberOfMipmaps().
  const engine2d::ccPVRMipmap& level(unsigned int i) const { return m_asMipmaps[i]; }
  // Only the first m_uNumberOfMipmaps entries are listed, so a probe whose unpack failed and left
  // the count at 0 gives an empty list.
  std::vector<unsigned int> levelSizes() const {
    std::vector<unsigned int> sizes;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
      sizes.push_back(m_asMipmaps[i].len);
    }
    return sizes;
  }
};

// The new probe starts with one reference, which the destructor gives back when the holder leaves
// scope.
struct ProbeHolder {
  PVRProbe* pvr = new PVRProbe();
  ~ProbeHolder() { pvr->release(); }
  PVRProbe* operator->() { return pvr; }
};

Bytes pvr2(uint32_t w, uint32_t h, uint32_t code, uint32_t dataLength, const Bytes& data) {
  Bytes f;
  // Thirteen little-endian words make the 52-byte header: the header size, height, width, a zero,
  // the format code, the data length, 32, four zeros, the tag word (bytes 44 to 47) and a 1; level
  // data starts at byte 52.
  for (uint32_t v : {52u, h, w, 0u, code, dataLength, 32u, 0u, 0u, 0u, 0u, 0x21525650u, 1u}) {
    putLE32(f, v);
  }
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

Bytes pvr3(uint32_t w, uint32_t h, uint32_t low, uint32_t high, uint32_t levels,
           uint32_t metadataLength, const Bytes& rest) {
  Bytes f;
  for (uint32_t v :
       {0x03525650u, 0u, low, high, 0u, 0u, h, w, 1u, 1u, 1u, levels, metadataLength}) {
    putLE32(f, v);
  }
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

// The format pair these tests use for version 3 RGBA8888 files.
const uint32_t kRGBA8888v3Low = 0x61626772, kRGBA8888v3High = 0x08080808;

// The probe's level addresses point into f, so f must outlive every check on them.
bool unpack2(PVRProbe* p, Bytes& f) {
  return p->unpackPVRv2Data(f.data(), static_cast<unsigned int>(f.size()));
}
bool unpack3(PVRProbe* p, Bytes& f) {
  return p->unpackPVRv3Data(f.data(), static_cast<unsigned int>(f.size()));
}

// Unpacking alone needs no GL; a fresh configuration reports no NPOT, PVRTC
// or BGRA support until GPU facts are gathered.
class PVRUnpack : public ::testing::Test {
 protected:
  // Purging before and after keeps GPU facts gathered by other tests out of these cases, which is
  // why the PVRTC, BGRA and NPOT files below fail.
  void SetUp() override { CCConfiguration::purgeConfiguration(); }
  void TearDown() override { CCConfiguration::purgeConfiguration(); }
};

TEST_F(PVRUnpack, ReferenceFilesGiveOneLevelOfThePattern) {
  for (const char* name : {"pattern_v2.pvr", "pattern_v3.pvr"}) {
    Bytes f = readFile(dataPath(name));
    ProbeHolder p;
    const bool v2 = std::string(name) == "pattern_v2.pvr";
    ASSERT_TRUE(v2 ? unpack2(p.pvr, f) : unpack3(p.pvr, f)) << name;
    // Reading with the other version's parser fails, and the read after it still succeeds, so a
    // failed unpack leaves the probe usable.
    EXPECT_FALSE(v2 ? unpack3(p.pvr, f) : unpack2(p.pvr, f)) << name << " read as the other";
    ASSERT_TRUE(v2 ? unpack2(p.pvr, f) : unpack3(p.pvr, f));
    EXPECT_EQ(4u, p->getWidth());
    EXPECT_EQ(4u, p->getHeight());
    EXPECT_EQ(engine2d::kCCTexture2DPixelFormat_RGBA8888, p->getFormat());
    ASSERT_EQ(1u, p->getNumberOfMipmaps());
    // 4 x 4 pixels x 4 bytes.
    ASSERT_EQ(64u, p->level(0).len);
    EXPECT_EQ(patternBytes(kPattern), Bytes(p->level(0).address, p->level(0).address + 64)) << name;
  }
}

TEST_F(PVRUnpack, LevelTablesFollowTheFormatSizes) {
  // Version 3 RGBA8888 of 4 x 2 with one level: 32 bytes.
  {
    // 4 x 2 pixels x 4 bytes = 32, the whole payload.
    Bytes f = pvr3(4, 2, kRGBA8888v3Low, kRGBA8888v3High, 1, 0, Bytes(32, 7));
    ProbeHolder p;
    ASSERT_TRUE(unpack3(p.pvr, f));
    EXPECT_EQ((std::vector<unsigned int>{32}), p->levelSizes());
  }
  // A 4 x 2 RGBA8888 chain down to 1 x 1: 4x2, 2x1, 1x1 pixels.
  {
    // The header's level count is 0, and the 44 bytes cover 32 + 8 + 4 exactly, so three levels
    // are cut from the data length.
    Bytes f = pvr2(4, 2, 0x12, 44, Bytes(44, 1));
    ProbeHolder p;
    ASSERT_TRUE(unpack2(p.pvr, f));
    EXPECT_EQ((std::vector<unsigned int>{32, 8, 4}), p->levelSizes());
    // Level 1 starts after the 52-byte header and level 0's 32 bytes; level 2 starts 8 bytes
    // further on.
    EXPECT_EQ(f.data() + 52 + 32, p->level(1).address);
    EXPECT_EQ(f.data() + 52 + 40, p->level(2).address);
  }
  // 16 levels of 1 x 1 fill the table exactly.
  {
    // 64 bytes of 4-byte 1 x 1 levels make 16 levels, the table's full size; 68 bytes, or 17
    // levels, fail further down.
    Bytes f = pvr2(1, 1, 0x12, 64, Bytes(64, 1));
    ProbeHolder p;
    ASSERT_TRUE(unpack2(p.pvr, f));
    EXPECT_EQ(16u, p->getNumberOfMipmaps());
  }
  // RGB565, RGB888, A8 and AI88 sizes of an 8 x 4 level-0.
  struct {
    uint32_t code;
    unsigned int bytes;
    engine2d::CCTexture2DPixelFormat format;
  } formats[] = {{0x13, 64, engine2d::kCCTexture2DPixelFormat_RGB565},
                 {0x15, 96, engine2d::kCCTexture2DPixelFormat_RGB888},
                 {0x1B, 32, engine2d::kCCTexture2DPixelFormat_A8},
                 {0x16, 32, engine2d::kCCTexture2DPixelFormat_I8},
                 {0x17, 64, engine2d::kCCTexture2DPixelFormat_AI88},
                 {0x10, 64, engine2d::kCCTexture2DPixelFormat_RGBA4444},
                 {0x11, 64, engine2d::kCCTexture2DPixelFormat_RGB5A1}};
  for (const auto& fm : formats) {
    // 8 x 4 = 32 pixels, so 64, 96 and 32 bytes are 2, 3 and 1 bytes per pixel.
    Bytes f = pvr2(8, 4, fm.code, fm.bytes, Bytes(fm.bytes, 0));
    ProbeHolder p;
    ASSERT_TRUE(unpack2(p.pvr, f)) << std::hex << fm.code;
    EXPECT_EQ((std::vector<unsigned int>{fm.bytes}), p->levelSizes()) << std::hex << fm.code;
    EXPECT_EQ(fm.format, p->getFormat());
  }
}

// PVRTC counts whole blocks with at least 2 x 2 of them per level. Mesa has no
// PVRTC, so the rule is checked on the level cutting itself.
TEST_F(PVRUnpack, PvrtcLevelsCountWholeBlocks) {
  // Built by hand because Mesa offers no PVRTC; the sizes below match 4 and 2 bits per pixel.
  const ccPVRTexturePixelFormatInfo pvrtc4 = {
      0x8C02, 0xFFFFFFFFu, 0xFFFFFFFFu, 4, true, true, engine2d::kCCTexture2DPixelFormat_PVRTC4};
  const ccPVRTexturePixelFormatInfo pvrtc2 = {
      0x8C03, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, true, true, engine2d::kCCTexture2DPixelFormat_PVRTC2};
  Bytes data(43776, 0);
  ProbeHolder p;
  // PVRTC4 blocks are 4 x 4 with at least 2 x 2 blocks, so levels from 4 x 4 down clamp to 8 x 8 x
  // 4 / 8 = 32 bytes: 32768 + 8192 + 2048 + 512 + 128 + 4 x 32 = 43776 over 9 levels.
  ASSERT_TRUE(p->cutLevels(data.data(), 43776, &pvrtc4, 256, 256, true, 0));
  EXPECT_EQ((std::vector<unsigned int>{32768, 8192, 2048, 512, 128, 32, 32, 32, 32}),
            p->levelSizes());

  // PVRTC2 blocks are 8 x 4, so the smallest level is 16 x 8 x 2 / 8 = 32 bytes, reached at 8 x 8:
  // 16384 + 4096 + 1024 + 256 + 64 + 4 x 32 = 21952.
  ASSERT_TRUE(p->cutLevels(data.data(), 21952, &pvrtc2, 256, 256, true, 0));
  EXPECT_EQ((std::vector<unsigned int>{16384, 4096, 1024, 256, 64, 32, 32, 32, 32}),
            p->levelSizes());

  // One byte short of the last level, or one level too many for version 3.
  EXPECT_FALSE(p->cutLevels(data.data(), 43775, &pvrtc4, 256, 256, true, 0));
  // A failed cut leaves the table empty, not holding the levels that fitted.
  EXPECT_EQ(0u, p->getNumberOfMipmaps());
  // With false the level count comes from the last argument: 9 levels fill the 43776 bytes and a
  // tenth would need more.
  EXPECT_FALSE(p->cutLevels(data.data(), 43776, &pvrtc4, 256, 256, false, 10));
  EXPECT_TRUE(p->cutLevels(data.data(), 43776, &pvrtc4, 256, 256, false, 9));
}

TEST_F(PVRUnpack, HostileVersionTwoHeadersFail) {
  Bytes pattern = patternBytes(kPattern);
  // A valid 4 x 4 RGBA8888 file; each case below changes one thing about it.
  Bytes good = pvr2(4, 4, 0x12, 64, pattern);
  Bytes badTag = good;
  // Byte 44 lies in the tag word.
  badTag[44] = 'X';
  struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"shorter than the header", Bytes(good.begin(), good.begin() + 51)},
      {"wrong tag", badTag},
      {"data length past the end", pvr2(4, 4, 0x12, 65, pattern)},
      {"data length 4 GiB", pvr2(4, 4, 0x12, 0xFFFFFFFFu, pattern)},
      {"data length 0", pvr2(4, 4, 0x12, 0, pattern)},
      {"partial last level", pvr2(4, 4, 0x12, 64 + 10, Bytes(74, 0))},
      {"17 levels", pvr2(1, 1, 0x12, 68, Bytes(68, 0))},
      {"width 0", pvr2(0, 4, 0x12, 64, pattern)},
      {"width 2^31", pvr2(0x80000000u, 1, 0x12, 64, pattern)},
      {"unknown format", pvr2(4, 4, 0x99, 64, pattern)},
      {"PVRTC 4 without support", pvr2(8, 8, 0x19, 32, Bytes(32, 0))},
      {"BGRA without support", pvr2(4, 4, 0x1A, 64, pattern)},
      {"not a power of two without NPOT support", pvr2(3, 4, 0x12, 48, Bytes(48, 0))},
  };
  for (auto& c : cases) {
    ProbeHolder p;
    EXPECT_FALSE(unpack2(p.pvr, c.data)) << c.name;
    // Every rejection leaves the level count at 0.
    EXPECT_EQ(0u, p->getNumberOfMipmaps()) << c.name;
  }
  ProbeHolder p;
  // A null buffer with a nonzero length is refused as well.
  EXPECT_FALSE(p->unpackPVRv2Data(nullptr, 100));
}

TEST_F(PVRUnpack, HostileVersionThreeHeadersFail) {
  Bytes pattern = patternBytes(kPattern);
  Bytes good = pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 1, 0, pattern);
  Bytes badVersion = good;
  // Byte 3 is the top byte of the little-endian version word.
  badVersion[3] = 4;
  Bytes twoLevels = pattern;
  // 64 + 16 bytes hold the 4 x 4 and 2 x 2 levels; the 4 bytes of the 1 x 1 level are missing.
  twoLevels.insert(twoLevels.end(), 16, 0);
  struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"shorter than the header", Bytes(good.begin(), good.begin() + 51)},
      {"wrong version", badVersion},
      {"no levels", pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 0, 0, pattern)},
      {"17 levels", pvr3(1, 1, kRGBA8888v3Low, kRGBA8888v3High, 17, 0, Bytes(68, 0))},
      {"4 billion levels", pvr3(1, 1, kRGBA8888v3Low, kRGBA8888v3High, 0xFFFFFFFFu, 0, pattern)},
      {"metadata past the end", pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 1, 1, pattern)},
      {"metadata length near 4 GiB",
       pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 1, 0xFFFFFFF0u, pattern)},
      {"level data cut", pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 1, 0, Bytes(63, 0))},
      {"third level missing", pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 3, 0, twoLevels)},
      {"huge size", pvr3(0x10000000u, 0x10000000u, kRGBA8888v3Low, kRGBA8888v3High, 1, 0, pattern)},
      {"unknown format", pvr3(4, 4, 0x61626772, 0x10101010, 1, 0, pattern)},
      {"PVRTC without support", pvr3(8, 8, 3, 0, 1, 0, Bytes(32, 0))},
      {"BGRA without support", pvr3(4, 4, 0x61726762, 0x08080808, 1, 0, pattern)},
  };
  for (auto& c : cases) {
    ProbeHolder p;
    EXPECT_FALSE(unpack3(p.pvr, c.data)) << c.name;
    EXPECT_EQ(0u, p->getNumberOfMipmaps()) << c.name;
  }
  // The metadata is skipped: level data starts after it.
  Bytes withMeta(12, 0xEE);
  withMeta.insert(withMeta.end(), pattern.begin(), pattern.end());
  Bytes f = pvr3(4, 4, kRGBA8888v3Low, kRGBA8888v3High, 1, 12, withMeta);
  ProbeHolder p;
  ASSERT_TRUE(unpack3(p.pvr, f));
  // Level 0 starts after the 52-byte header and the 12 metadata bytes.
  EXPECT_EQ(f.data() + 52 + 12, p->level(0).address);
}

TEST_F(PVRUnpack, NoLevelsMeansNothingToUpload) {
  ProbeHolder p;
  // With no levels there is nothing to upload: the call succeeds, needs no GL and makes no texture
  // name.
  EXPECT_TRUE(p->createGLTexture());
  EXPECT_EQ(0u, p->getName());
}

TEST(TextureETC, AcceptsNoFile) {
  engine2d::CCTextureETC* etc = new engine2d::CCTextureETC();
  // A PVR file and a null path both fail, leaving name and size at 0.
  EXPECT_FALSE(etc->initWithFile(dataPath("pattern_v2.pvr").c_str()));
  EXPECT_FALSE(etc->initWithFile(nullptr));
  EXPECT_EQ(0u, etc->getName());
  EXPECT_EQ(0u, etc->getWidth());
  EXPECT_EQ(0u, etc->getHeight());
  etc->release();
}

// ------------------------------------------------------------- with GL

class PVRUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    // These tests need a real context; the support flags are then gathered from that GPU.
    engine2d::CCEGLView* view = testkit::ensureGLView(64, 64);
    ASSERT_TRUE(view != nullptr && view->isOpenGLReady());
    CCConfiguration::purgeConfiguration();
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    // Errors left over from setup are drained so that later glGetError checks see only the test's
    // own calls.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override { CCConfiguration::purgeConfiguration(); }

  // Reads a texture's level 0 back through a framebuffer object.
  static Bytes readTexture(GLuint name, int w, int h) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    Bytes px;
    // The framebuffer is complete only for colour-renderable formats; otherwise an empty buffer
    // comes back, which the format cases treat as load-only.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      px.resize(static_cast<size_t>(w) * h * 4);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    // The default framebuffer is bound again before the object is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return px;
  }

  static std::string writeTemp(const std::string& name, const Bytes& data) {
    std::string path = outputPath(name);
    writeFile(path, data);
    return path;
  }
};

TEST_F(PVRUpload, ReferenceFilesUploadThePatternThroughEveryWrapper) {
  // Upper-case names still pick the reader from a lower-cased copy.
  std::string upperCcz = writeTemp("PATTERN.PVR.CCZ", readFile(dataPath("pattern.pvr.ccz")));
  // Plain version 2 and 3 files, the CCZ and gzip wrappers, and the upper-case copy all give the
  // same texture.
  for (std::string path : {dataPath("pattern_v2.pvr"), dataPath("pattern_v3.pvr"),
                           dataPath("pattern.pvr.ccz"), dataPath("pattern.pvr.gz"), upperCcz}) {
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str())) << path;
    EXPECT_NE(0u, pvr->getName());
    EXPECT_EQ(4u, pvr->getWidth());
    EXPECT_EQ(4u, pvr->getHeight());
    EXPECT_EQ(1u, pvr->getNumberOfMipmaps());
    EXPECT_EQ(engine2d::kCCTexture2DPixelFormat_RGBA8888, pvr->getFormat());
    EXPECT_EQ(patternBytes(kPattern), readTexture(pvr->getName(), 4, 4)) << path;

    GLint minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, pvr->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // A single level is sampled with GL_LINEAR; a full chain gets GL_LINEAR_MIPMAP_NEAREST, as the
    // chain test shows.
    EXPECT_EQ(GL_LINEAR, minFilter);
    pvr->release();
  }
}

TEST_F(PVRUpload, EachUncompressedFormatUploadsWithItsGLType) {
  // The BGRA8888 case needs this support.
  ASSERT_TRUE(CCConfiguration::sharedConfiguration()->supportsBGRA8888())
      << "Mesa offers GL_EXT_texture_format_BGRA8888";
  struct {
    const char* name;
    uint32_t code;
    Bytes level;     // 2 x 2 pixels
    Bytes expected;  // read back as RGBA; empty: not colour-renderable, load only
    int tolerance;
  } cases[] = {
      {"RGBA8888",
       0x12,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       0},
      // Stored B, G, R, A.
      {"BGRA8888",
       0x1A,
       {30, 20, 10, 255, 0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0},
       {10, 20, 30, 255, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0},
       0},
      // 0xF80F: R 15, G 8, B 0, A 15 -> (255, 136, 0, 255).
      {"RGBA4444",
       0x10,
       {0x0F, 0xF8, 0x0F, 0xF8, 0x0F, 0xF8, 0x0F, 0xF8},
       {255, 136, 0, 255, 255, 136, 0, 255, 255, 136, 0, 255, 255, 136, 0, 255},
       1},
      // 0xFC00: R 31, G 32, B 0.
      {"RGB565",
       0x13,
       {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC},
       {255, 130, 0, 255, 255, 130, 0, 255, 255, 130, 0, 255, 255, 130, 0, 255},
       1},
      // 0xFC01: R 31, G 16, B 0, A 1.
      {"RGB5A1",
       0x11,
       {0x01, 0xFC, 0x01, 0xFC, 0x01, 0xFC, 0x01, 0xFC},
       {255, 132, 0, 255, 255, 132, 0, 255, 255, 132, 0, 255, 255, 132, 0, 255},
       1},
      {"RGB888", 0x15, Bytes(12, 9), {}, 0},
      {"A8", 0x1B, Bytes(4, 9), {}, 0},
      {"I8", 0x16, Bytes(4, 9), {}, 0},
      {"AI88", 0x17, Bytes(8, 9), {}, 0},
  };
  for (auto& c : cases) {
    std::string path =
        writeTemp(std::string("format_") + c.name + ".pvr",
                  pvr2(2, 2, c.code, static_cast<uint32_t>(c.level.size()), c.level));
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str())) << c.name;
    if (!c.expected.empty()) {
      Bytes got = readTexture(pvr->getName(), 2, 2);
      ASSERT_EQ(c.expected.size(), got.size()) << c.name;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(c.expected[i], got[i], c.tolerance) << c.name << " byte " << i;
      }
    }
    pvr->release();
  }
}

TEST_F(PVRUpload, MipmapChainsUploadEveryLevel) {
  // 64 + 16 + 4 bytes are the 4 x 4, 2 x 2 and 1 x 1 RGBA8888 levels.
  Bytes levels(64 + 16 + 4, 0x80);
  std::string path = writeTemp("chain.pvr", pvr2(4, 4, 0x12, 84, levels));
  CCTexturePVR* pvr = new CCTexturePVR();
  ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str()));
  EXPECT_EQ(3u, pvr->getNumberOfMipmaps());
  GLint minFilter = 0;
  glBindTexture(GL_TEXTURE_2D, pvr->getName());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, minFilter);
  // Uploading every level raises no GL error.
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
  pvr->release();
}

TEST_F(PVRUpload, NonPowerOfTwoLoadsWhenTheGpuSupportsIt) {
  // Here NPOT is supported, unlike in the purged PVRUnpack fixture, where a 3 x 4 file fails.
  ASSERT_TRUE(CCConfiguration::sharedConfiguration()->supportsNPOT());
  std::string path = writeTemp("npot.pvr", pvr2(3, 1, 0x12, 12, Bytes(12, 0x40)));
  CCTexturePVR* pvr = new CCTexturePVR();
  ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str()));
  EXPECT_EQ(3u, pvr->getWidth());
  pvr->release();
}

// A failed load releases the reader itself; a second reference taken before
// the call shows the count dropping by one.
TEST_F(PVRUpload, FailedLoadsReleaseTheReader) {
  // The PVRTC case below relies on the GPU having no PVRTC.
  ASSERT_FALSE(CCConfiguration::sharedConfiguration()->supportsPVRTC());
  Bytes cczHeaderOnly = readFile(dataPath("pattern.pvr.ccz"));
  // 12 bytes are fewer than a CCZ header holds.
  cczHeaderOnly.resize(12);
  struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", outputPath("no_such.pvr")},
      {"empty file", writeTemp("empty.pvr", {})},
      {"PVRTC on a GPU without it", writeTemp("pvrtc.pvr", pvr2(8, 8, 0x19, 32, Bytes(32, 0)))},
      {"not a PVR", writeTemp("text.pvr", Bytes(100, 'x'))},
      {"CCZ shorter than its header", writeTemp("short.pvr.ccz", cczHeaderOnly)},
      {"gzip that is cut", writeTemp("cut.pvr.gz", gzipCompress(Bytes(5000, 1)))},
  };
  // Make the last one truncated.
  {
    Bytes gz = readFile(cases[5].path);
    // The stream was written whole, so it is cut to half here.
    gz.resize(gz.size() / 2);
    writeFile(cases[5].path, gz);
  }
  for (auto& c : cases) {
    CCTexturePVR* pvr = new CCTexturePVR();
    // The extra reference makes the count 2; a failed load drops it to 1, and the release below
    // frees the object.
    pvr->retain();
    EXPECT_FALSE(pvr->initWithContentsOfFile(c.path.c_str())) << c.name;
    EXPECT_EQ(1u, pvr->retainCount()) << c.name;
    EXPECT_EQ(0u, pvr->getName()) << c.name;
    pvr->release();
  }
  CCTexturePVR* pvr = new CCTexturePVR();
  pvr->retain();
  // A null path follows the same rule.
  EXPECT_FALSE(pvr->initWithContentsOfFile(nullptr));
  EXPECT_EQ(1u, pvr->retainCount());
  pvr->release();
}

TEST_F(PVRUpload, RetainNameKeepsTheTextureAfterTheReaderDies) {
  CCTexturePVR* kept = new CCTexturePVR();
  ASSERT_TRUE(kept->initWithContentsOfFile(dataPath("pattern_v3.pvr").c_str()));
  GLuint keptName = kept->getName();
  // With the name kept, releasing the reader leaves the GL texture alive, and the caller deletes
  // it.
  kept->setRetainName(true);
  kept->release();
  EXPECT_EQ(GL_TRUE, glIsTexture(keptName));
  EXPECT_EQ(patternBytes(kPattern), readTexture(keptName, 4, 4));
  glDeleteTextures(1, &keptName);

  CCTexturePVR* dropped = new CCTexturePVR();
  ASSERT_TRUE(dropped->initWithContentsOfFile(dataPath("pattern_v3.pvr").c_str()));
  GLuint droppedName = dropped->getName();
  dropped->release();
  // Without setRetainName the texture is deleted along with the reader.
  EXPECT_EQ(GL_FALSE, glIsTexture(droppedName));
}

}  // namespace
