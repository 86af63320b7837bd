// Reading the particle property list: every key to its field, the emitter
// types, the texture paths and the embedded texture.

#include <zlib.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "ParticleTestSupport.h"
#include "cocoa/CCDictionary.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/Pixels.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;
using namespace particle_test;

namespace {

// Loads particle systems from property lists written per test and checks where each key lands,
// which fields stay untouched, and which inputs make the load return null. The local helpers
// produce base64 text of deflated PNG bytes, which goes into textureImageData. The loader decodes,
// inflates and turns that data into a texture. Texture file names resolve against the directory of
// the list when one is given. One test sets the resource root and resets it at its end.
std::string base64(const std::string& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Each full group of three bytes packs into a 24-bit value and leaves as four 6-bit indices into
  // the alphabet. For "Man" the indices are 19, 22, 5 and 46, giving "TWFu".
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += abc[v & 63];
  }
  // One or two bytes are left over. The missing bytes count as zero, and the tail gives two
  // characters plus "==" for one byte, or three characters plus "=" for two.
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) {
      v |= static_cast<unsigned char>(in[i + 1]) << 8;
    }
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    // The third character is real only when a second leftover byte exists. The fourth is always
    // padding, since a full third byte would have gone through the loop.
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string deflated(const std::string& in) {
  // compressBound gives the largest size compress2 can produce for this input, so the buffer
  // cannot run short. len comes back as the actual size, and the string is cut to it.
  uLongf len = compressBound(in.size());
  std::string out(len, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &len, reinterpret_cast<const Bytef*>(in.data()),
            in.size(), 9);
  out.resize(len);
  return out;
}

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A 4 x 4 PNG of one colour, as bytes.
std::string pngBytes(const std::string& dir, testkit::RGBA c) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i) {
    // Sixteen RGBA pixels fill the 4 × 4 image row by row.
    px.insert(px.end(), {c.r, c.g, c.b, c.a});
  }
  // The PNG passes through tmp.png in the scratch directory, which each call overwrites.
  EXPECT_TRUE(testkit::writePng(dir + "tmp.png", 4, 4, px));
  return readAll(dir + "tmp.png");
}

class ParticlePlistTest : public ParticleTest {};

}  // namespace

TEST_F(ParticlePlistTest, EveryKeyReachesItsField) {
  Entries e = {
      {"maxParticles", integer(40)},
      {"angle", real(11)},
      {"angleVariance", real(12)},
      {"duration", real(13)},
      {"blendFuncSource", integer(770)},
      {"blendFuncDestination", integer(1)},
      {"startColorRed", real(0.1)},
      {"startColorGreen", real(0.2)},
      {"startColorBlue", real(0.3)},
      {"startColorAlpha", real(0.4)},
      {"startColorVarianceRed", real(0.01)},
      {"startColorVarianceGreen", real(0.02)},
      {"startColorVarianceBlue", real(0.03)},
      {"startColorVarianceAlpha", real(0.04)},
      {"finishColorRed", real(0.5)},
      {"finishColorGreen", real(0.6)},
      {"finishColorBlue", real(0.7)},
      {"finishColorAlpha", real(0.8)},
      {"finishColorVarianceRed", real(0.05)},
      {"finishColorVarianceGreen", real(0.06)},
      {"finishColorVarianceBlue", real(0.07)},
      {"finishColorVarianceAlpha", real(0.08)},
      {"startParticleSize", real(21)},
      {"startParticleSizeVariance", real(22)},
      {"finishParticleSize", real(23)},
      {"finishParticleSizeVariance", real(24)},
      {"sourcePositionx", real(31)},
      {"sourcePositiony", real(32)},
      {"sourcePositionVariancex", real(33)},
      {"sourcePositionVariancey", real(34)},
      {"rotationStart", real(41)},
      {"rotationStartVariance", real(42)},
      {"rotationEnd", real(43)},
      {"rotationEndVariance", real(44)},
      {"emitterType", integer(0)},
      {"gravityx", real(51)},
      {"gravityy", real(52)},
      {"speed", real(53)},
      {"speedVariance", real(54)},
      {"radialAcceleration", real(55)},
      {"radialAccelVariance", real(56)},
      {"tangentialAcceleration", real(57)},
      {"tangentialAccelVariance", real(58)},
      {"rotationIsDir", "<true/>"},
      {"particleLifespan", real(4)},
      {"particleLifespanVariance", real(0.5)},
  };
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  // maxParticles becomes the total pool size.
  EXPECT_EQ(40u, p->getTotalParticles());
  EXPECT_FLOAT_EQ(11, p->getAngle());
  EXPECT_FLOAT_EQ(12, p->getAngleVar());
  EXPECT_FLOAT_EQ(13, p->getDuration());
  // The blend pair is kept as written, and with destination 1 the system reports itself additive.
  EXPECT_EQ(770u, p->getBlendFunc().src);
  EXPECT_EQ(1u, p->getBlendFunc().dst);
  EXPECT_TRUE(p->isBlendAdditive());
  const ccColor4F sc = p->getStartColor(), scv = p->getStartColorVar();
  const ccColor4F ec = p->getEndColor(), ecv = p->getEndColorVar();
  EXPECT_FLOAT_EQ(0.1f, sc.r);
  EXPECT_FLOAT_EQ(0.2f, sc.g);
  EXPECT_FLOAT_EQ(0.3f, sc.b);
  EXPECT_FLOAT_EQ(0.4f, sc.a);
  EXPECT_FLOAT_EQ(0.01f, scv.r);
  EXPECT_FLOAT_EQ(0.02f, scv.g);
  EXPECT_FLOAT_EQ(0.03f, scv.b);
  EXPECT_FLOAT_EQ(0.04f, scv.a);
  EXPECT_FLOAT_EQ(0.5f, ec.r);
  EXPECT_FLOAT_EQ(0.6f, ec.g);
  EXPECT_FLOAT_EQ(0.7f, ec.b);
  EXPECT_FLOAT_EQ(0.8f, ec.a);
  EXPECT_FLOAT_EQ(0.05f, ecv.r);
  EXPECT_FLOAT_EQ(0.06f, ecv.g);
  EXPECT_FLOAT_EQ(0.07f, ecv.b);
  EXPECT_FLOAT_EQ(0.08f, ecv.a);
  EXPECT_FLOAT_EQ(21, p->getStartSize());
  EXPECT_FLOAT_EQ(22, p->getStartSizeVar());
  EXPECT_FLOAT_EQ(23, p->getEndSize());
  EXPECT_FLOAT_EQ(24, p->getEndSizeVar());
  // The source position moves the node; the source position field stays.
  EXPECT_FLOAT_EQ(31, p->getPosition().x);
  EXPECT_FLOAT_EQ(32, p->getPosition().y);
  EXPECT_FLOAT_EQ(0, p->getSourcePosition().x);
  // The position variance still comes from its own Variance keys.
  EXPECT_FLOAT_EQ(33, p->getPosVar().x);
  EXPECT_FLOAT_EQ(34, p->getPosVar().y);
  EXPECT_FLOAT_EQ(41, p->getStartSpin());
  EXPECT_FLOAT_EQ(42, p->getStartSpinVar());
  EXPECT_FLOAT_EQ(43, p->getEndSpin());
  EXPECT_FLOAT_EQ(44, p->getEndSpinVar());
  EXPECT_EQ(kCCParticleModeGravity, p->getEmitterMode());
  EXPECT_FLOAT_EQ(51, p->getGravity().x);
  EXPECT_FLOAT_EQ(52, p->getGravity().y);
  EXPECT_FLOAT_EQ(53, p->getSpeed());
  EXPECT_FLOAT_EQ(54, p->getSpeedVar());
  EXPECT_FLOAT_EQ(55, p->getRadialAccel());
  EXPECT_FLOAT_EQ(56, p->getRadialAccelVar());
  EXPECT_FLOAT_EQ(57, p->getTangentialAccel());
  EXPECT_FLOAT_EQ(58, p->getTangentialAccelVar());
  EXPECT_TRUE(p->getRotationIsDir());
  EXPECT_FLOAT_EQ(4, p->getLife());
  EXPECT_FLOAT_EQ(0.5f, p->getLifeVar());
  // No rate key is given, so the rate is derived as maxParticles / particleLifespan = 40 / 4 = 10
  // per second.
  EXPECT_FLOAT_EQ(10, p->getEmissionRate());
  // The path the list was read from is kept on the system.
  EXPECT_EQ(dir + "p.plist", p->getPlistFile());
}

TEST_F(ParticlePlistTest, RadiusModeKeys) {
  Entries e = basicEntries();
  // The new emitterType is appended before the old one at index 3 is erased. After the erase,
  // index 3 holds startParticleSize and later positions shift down by one.
  e.push_back({"emitterType", integer(1)});
  e.erase(e.begin() + 3);  // the earlier emitterType 0
  e.insert(e.end(), {{"maxRadius", real(61)},
                     {"maxRadiusVariance", real(62)},
                     {"minRadius", real(63)},
                     {"rotatePerSecond", real(64)},
                     {"rotatePerSecondVariance", real(65)},
                     {"speed", real(99)}});
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(kCCParticleModeRadius, p->getEmitterMode());
  EXPECT_FLOAT_EQ(61, p->getStartRadius());
  EXPECT_FLOAT_EQ(62, p->getStartRadiusVar());
  EXPECT_FLOAT_EQ(63, p->getEndRadius());
  // No minRadius variance key exists in the list, so the end radius variance stays 0.
  EXPECT_FLOAT_EQ(0, p->getEndRadiusVar());
  EXPECT_FLOAT_EQ(64, p->getRotatePerSecond());
  EXPECT_FLOAT_EQ(65, p->getRotatePerSecondVar());
  // Gravity keys are not read in radius mode.
  EXPECT_FLOAT_EQ(0, p->getSpeed());
}

TEST_F(ParticlePlistTest, BadInputsFailTheLoad) {
  Entries e = basicEntries();
  // 2 is neither the gravity nor the radius mode, and it fails the whole load.
  e[3] = {"emitterType", integer(2)};
  EXPECT_EQ(nullptr, load(e));
  // A missing file and a file that is not a property list both give null.
  EXPECT_EQ(nullptr, CCParticleSystemQuad::create((dir + "missing.plist").c_str()));
  writeFile(dir + "junk.plist", "not a property list");
  EXPECT_EQ(nullptr, CCParticleSystemQuad::create((dir + "junk.plist").c_str()));
  Entries badData = basicEntries();
  // '!' is outside the base64 alphabet, so the image data cannot be decoded, and the load fails
  // rather than going on without a texture.
  badData.push_back({"textureImageData", text("!!!!")});
  EXPECT_EQ(nullptr, load(badData, "bad1.plist"));
  Entries notZip = basicEntries();
  // Valid base64 of bytes that were never deflated fails at the inflate step.
  notZip.push_back({"textureImageData", text(base64("plain bytes, not deflated"))});
  EXPECT_EQ(nullptr, load(notZip, "bad2.plist"));
  Entries notImage = basicEntries();
  // Deflated bytes that are not an image fail when the texture is built.
  notImage.push_back({"textureImageData", text(base64(deflated("no image here")))});
  EXPECT_EQ(nullptr, load(notImage, "bad3.plist"));
  // Too many particles for 16-bit indices.
  Entries huge = basicEntries();
  // Each particle takes four vertices. 16384 × 4 = 65536 vertices, numbered 0..65535, just fit a
  // 16-bit index; 16385 would need index 65539.
  huge[0] = {"maxParticles", integer(16385)};
  EXPECT_EQ(nullptr, load(huge, "huge.plist"));
  huge[0] = {"maxParticles", integer(16384)};
  EXPECT_NE(nullptr, load(huge, "max.plist"));
}

TEST_F(ParticlePlistTest, EmbeddedTextureDecodes) {
  Entries e = basicEntries();
  e.push_back({"textureFileName", text("embedded_fire.png")});
  // The data is a 4 × 4 red PNG, deflated and then base64-encoded, which the loader undoes in
  // reverse order.
  e.push_back({"textureImageData", text(base64(deflated(pngBytes(dir, {255, 0, 0, 255}))))});
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->getTexture());
  // The width matches the 4 × 4 PNG carried in the data.
  EXPECT_EQ(4u, p->getTexture()->getPixelsWide());
  // Without a texture name or data the load succeeds with no texture.
  CCParticleSystemQuad* bare = load(basicEntries(), "bare.plist");
  ASSERT_NE(nullptr, bare);
  EXPECT_EQ(nullptr, bare->getTexture());
}

TEST_F(ParticlePlistTest, TextureFileIsFoundBesideThePropertyList) {
  // Each case gives the texture name written in the list, the directory passed to
  // initWithDictionary, and the cache key the resulting texture must be stored under.
  struct Case {
    const char* name;
    const char* dirname;
    const char* expected;
  };
  const Case cases[] = {
      {"fire.png", "particles/", "particles/fire.png"},
      {"a/fire.png", "a/", "a/fire.png"},
      {"a/fire.png", "b/", "b/fire.png"},
      // The empty directory of a property list at the resource root is a
      // directory too: the texture is looked for beside the list.
      {"a/fire.png", "", "fire.png"},
      {"/Users/someone/art/fire.png", "", "fire.png"},
      {"fire.png", "", "fire.png"},
      // No directory given at all: the name stays as written.
      {"a/fire.png", nullptr, "a/fire.png"},
      {"fire.png", nullptr, "fire.png"},
  };
  // Relative names resolve under the scratch directory for the rest of this test.
  CCFileUtilsLinux::setResourceRoot(dir);
  for (const char* sub : {"particles", "a", "b"}) {
    ASSERT_EQ(0, std::system(("mkdir -p '" + dir + sub + "'").c_str()));
  }
  const std::string png = pngBytes(dir, {0, 255, 0, 255});
  // The same green PNG sits at every place a case may look, so the cache key alone shows which
  // path was chosen.
  for (const char* file : {"fire.png", "particles/fire.png", "a/fire.png", "b/fire.png"}) {
    writeFile(dir + file, png);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " +
                 (c.dirname ? "'" + std::string(c.dirname) + "'" : "no directory"));
    Entries e = basicEntries();
    e.push_back({"textureFileName", text(c.name)});
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(
        (writeFile(dir + "t.plist", plistText(e)), (dir + "t.plist").c_str()));
    ASSERT_NE(nullptr, dict);
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    // Calling initWithDictionary directly lets each case pass its own directory, including
    // nullptr, instead of one derived from the list's path.
    ASSERT_TRUE(p->initWithDictionary(dict, c.dirname));
    // The key proves the path taken: "a/fire.png" with directory "b/" must come from b/fire.png.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(c.expected), p->getTexture());
    EXPECT_NE(nullptr, p->getTexture());
    p->release();
  }
  // Read through a property list path without "/": a/fire.png is looked for
  // as fire.png at the resource root.
  Entries e = basicEntries();
  e.push_back({"textureFileName", text("a/fire.png")});
  writeFile(dir + "root.plist", plistText(e));
  // A bare list name has an empty directory part, so the empty-directory rule of the cases above
  // applies.
  CCParticleSystemQuad* p = CCParticleSystemQuad::create("root.plist");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("fire.png"), p->getTexture());
  EXPECT_NE(nullptr, p->getTexture());
  // Resets the root so later tests in this process do not resolve relative names under this test's
  // directory.
  CCFileUtilsLinux::setResourceRoot("");
}

// "maxParticles" negative fails the load; a value that is not a number reads
// as 0 and gives an empty pool that never emits.
TEST_F(ParticlePlistTest, PoolSizeThatIsNegativeOrNotANumber) {
  Entries e = basicEntries();
  e[0] = {"maxParticles", integer(-1)};
  EXPECT_EQ(nullptr, load(e, "negative.plist"));
  // A string stands where an integer is expected.
  e[0] = {"maxParticles", text("many")};
  CCParticleSystemQuad* p = load(e, "text.plist");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0u, p->getTotalParticles());
  // With no particles, the derived rate is 0 / 2 = 0.
  EXPECT_FLOAT_EQ(0, p->getEmissionRate());
  // A full second of stepping still emits nothing into the empty pool.
  p->update(1.0f);
  EXPECT_EQ(0u, p->getParticleCount());
}
