// The texture cache with real files in a scratch directory and a real GL
// context: keys, decoder routes, removal rules, and the background loader
// driven frame by frame through the director.

#include <GLES2/gl2.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "TextureTestUtil.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;
using namespace texture_test;

namespace {

// SetUp points the file search paths at a fresh scratch directory so bare names resolve there;
// TearDown purges the shared cache and file utilities so each test starts with an empty cache.
class TextureCacheTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    // If the GL fixture failed fatally there is no context, so the remaining setup is skipped.
    if (HasFatalFailure()) {
      return;
    }
    dir_ = scratchDir();
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir_});
    cache_ = CCTextureCache::sharedTextureCache();
  }
  void TearDown() override {
    CCTextureCache::purgeSharedTextureCache();
    CCFileUtils::purgeFileUtils();
  }

  // A PNG of `w` x 1 pixels of one colour in the scratch directory.
  std::string png(const std::string& name, int w = 2, RGBA colour = {10, 20, 30, 255}) {
    // The file is written under the scratch directory, and the returned full path is the form the
    // cache uses as its key.
    EXPECT_TRUE(writePng(dir_ + name, w, 1, std::vector<RGBA>(static_cast<size_t>(w), colour)));
    return dir_ + name;
  }

  std::string dir_;
  // Refreshed in SetUp; a test that purges the cache must fetch it again.
  CCTextureCache* cache_ = nullptr;
};

// Records the callbacks of background loads.
class Receiver : public CCObject {
 public:
  // frame is the number of frames the pump had run when the callback arrived, used to check that
  // callbacks fall in distinct frames.
  struct Got {
    int frame;
    CCTexture2D* texture;
  };
  // A null pump records frame -1.
  explicit Receiver(const testkit::FramePump* pump) : pump_(pump) {}
  void loaded(CCObject* texture) {
    got.push_back({pump_ ? pump_->framesRun() : -1, static_cast<CCTexture2D*>(texture)});
  }
  std::vector<Got> got;

 private:
  const testkit::FramePump* pump_;
};

// Runs frames until `receiver` has `n` callbacks (the worker decodes in real
// time, so frames are spaced by a short sleep), then one frame more.
void pumpUntil(testkit::FramePump& pump, Receiver* receiver, size_t n) {
  // At most 2000 steps of about 2 ms each, stopping early once n callbacks have arrived; the extra
  // step after the loop runs one frame past the last callback.
  for (int i = 0; i < 2000 && receiver->got.size() < n; ++i) {
    pump.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pump.step();
}

}  // namespace

// --- synchronous loads ---------------------------------------------------------

TEST_F(TextureCacheTest, SameFileTwiceGivesOneTextureUnderTheFullPath) {
  // Relative and full names must resolve to one texture stored under the full path.
  const std::string full = png("a.png");
  CCTexture2D* first = cache_->addImage("a.png");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, cache_->addImage("a.png"));
  EXPECT_EQ(first, cache_->addImage(full.c_str()));
  EXPECT_EQ(first, cache_->textureForKey(full.c_str()));
  EXPECT_EQ(first, cache_->textureForKey("a.png"));
  // A retain count of 1 means the cache owns the texture and addImage added no autorelease.
  EXPECT_EQ(1u, first->retainCount()) << "the cache is the only owner, nothing autoreleased";
  EXPECT_EQ(nullptr, cache_->textureForKey("b.png"));
  // Null keys are tolerated by both lookup and load and give null.
  EXPECT_EQ(nullptr, cache_->textureForKey(nullptr));
  EXPECT_EQ(nullptr, cache_->addImage(nullptr));
}

// Each file is written under a name whose extension, matched in any letter case, chooses the
// decoder; a name without a known extension is decoded by content.
TEST_F(TextureCacheTest, NamesPickTheDecoderInAnyLetterCase) {
  const Bytes pngData = readFile(dataPath("pattern.png"));
  const Bytes jpgData = readFile(dataPath("quadrants.jpg"));
  const Bytes tiffData = readFile(dataPath("pattern.tiff"));
  const Bytes webpData = readFile(dataPath("pattern.webp"));
  const Bytes pvrCcz = readFile(dataPath("pattern.pvr.ccz"));
  struct Case {
    const char* name;
    const Bytes* data;
    bool loads;
  };
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  const Case cases[] = {
      {"Hero.PNG", &pngData, true},
      {"hero2.Png", &pngData, true},
      {"both.png.jpg", &pngData, true},  // ".png" is found first
      {"photo.JPG", &jpgData, true},
      {"photo2.jpeg", &jpgData, true},
      {"scan.TIF", &tiffData, true},
      {"scan2.tiff", &tiffData, true},
      {"pic.WebP", &webpData, true},
      {"noextension", &pngData, true},  // the decoder recognises the data
      {"lying.jpg", &pngData, false},   // the name decides: JPEG of PNG bytes
      {"notes.txt", &text, false},
      {"map.pvr.ccz", &pvrCcz, true},
      {"Map2.PVR.CCZ", &pvrCcz, true},
      {"tex.pkm", &pngData, false},  // no ETC file loads here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes are written under the case's name, so only the name differs between cases sharing
    // the same data.
    writeFile(dir_ + c.name, *c.data);
    CCTexture2D* t = cache_->addImage(c.name);
    EXPECT_EQ(c.loads, t != nullptr);
    if (t) {
      // The key is the full path even when the load used a bare name.
      EXPECT_EQ(t, cache_->textureForKey((dir_ + c.name).c_str())) << "cached under the full path";
      EXPECT_NE(0u, t->getName());
    }
  }
  EXPECT_EQ(nullptr, cache_->addImage("missing.png"));
}

// Every container must decode to 4 × 4 and, where compared, draw the reference pattern.
TEST_F(TextureCacheTest, EveryContainerRendersTheReferencePattern) {
  const std::vector<RGBA> straight(kPattern, kPattern + 16);
  // PNG and TIFF decode premultiplied, so their expected texels are the pattern premultiplied.
  const std::vector<RGBA> premul = premultiplied(kPattern, 16);
  struct Case {
    const char* file;
    const std::vector<RGBA>* expected;  // null: loads, values not compared
  };
  // PVR data is uploaded as stored (straight); PNG and TIFF decode
  // premultiplied. WebP is lossy-capable, so only its loading is checked.
  const Case cases[] = {
      {"pattern_v2.pvr", &straight}, {"pattern_v3.pvr", &straight}, {"pattern.pvr.ccz", &straight},
      {"pattern.pvr.gz", &straight}, {"pattern.png", &premul},      {"pattern.tiff", &premul},
      {"pattern.webp", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    copyFile(dataPath(c.file), dir_ + c.file);
    CCTexture2D* t = cache_->addImage(c.file);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(4u, t->getPixelsWide());
    EXPECT_EQ(4u, t->getPixelsHigh());
    if (c.expected) {
      EXPECT_TRUE(cellsMatch(drawTexture(t, 4, 4), *c.expected));
    }
  }
}

// The test expects removeUnusedTextures to drop only textures nothing but the cache holds.
TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsWhatOthersHold) {
  png("only_cache.png");
  png("held.png");
  CCTexture2D* onlyCache = cache_->addImage("only_cache.png");
  CCTexture2D* held = cache_->addImage("held.png");
  ASSERT_NE(nullptr, onlyCache);
  ASSERT_NE(nullptr, held);
  held->retain();  // as a sprite would
  // An unchanged m_uID afterwards shows the kept entry is still the same object.
  const unsigned int heldId = held->m_uID;

  cache_->removeUnusedTextures();
  EXPECT_EQ(nullptr, cache_->textureForKey("only_cache.png"));
  EXPECT_EQ(held, cache_->textureForKey("held.png"));
  EXPECT_EQ(heldId, held->m_uID);
  held->release();
  // Once the extra retain is gone, the texture counts as unused and is removed.
  cache_->removeUnusedTextures();
  EXPECT_EQ(nullptr, cache_->textureForKey("held.png"));
  cache_->removeUnusedTextures();  // empty: nothing to do

  // A PVR texture is autoreleased: held by the pool until it drains.
  copyFile(dataPath("pattern_v3.pvr"), dir_ + "p.pvr");
  // Pushing a pool makes the autoreleased PVR texture drain at the pop, so it is held exactly
  // until then.
  CCPoolManager::sharedPoolManager()->push();
  CCTexture2D* pvr = cache_->addImage("p.pvr");
  ASSERT_NE(nullptr, pvr);
  cache_->removeUnusedTextures();
  EXPECT_EQ(pvr, cache_->textureForKey("p.pvr"));
  CCPoolManager::sharedPoolManager()->pop();
  cache_->removeUnusedTextures();
  EXPECT_EQ(nullptr, cache_->textureForKey("p.pvr"));
}

// Null and unknown keys are ignored; only the exact entry is removed.
TEST_F(TextureCacheTest, RemoveTextureForKey) {
  png("r.png");
  CCTexture2D* t = cache_->addImage("r.png");
  ASSERT_NE(nullptr, t);
  const unsigned int id = t->m_uID;
  cache_->removeTextureForKey(nullptr);
  EXPECT_EQ(t, cache_->textureForKey("r.png"));
  cache_->removeTextureForKey("other.png");
  EXPECT_EQ(t, cache_->textureForKey("r.png"));
  cache_->removeTextureForKey("r.png");
  EXPECT_EQ(nullptr, cache_->textureForKey("r.png"));
  CCTexture2D* again = cache_->addImage("r.png");
  ASSERT_NE(nullptr, again);
  // A new m_uID shows the second load built a new texture instead of reviving the old one.
  EXPECT_NE(id, again->m_uID) << "a removed file loads anew";
}

// Without a key each call makes a new texture the caller owns; with a key the result is cached,
// and later calls with that key return it whatever image is passed, null included.
TEST_F(TextureCacheTest, AddUIImageCachesOnlyWithAKey) {
  CCImage* image = rawImage(2, 2, std::vector<RGBA>(4, {255, 255, 255, 255}));

  CCTexture2D* a = cache_->addUIImage(image, nullptr);
  CCTexture2D* b = cache_->addUIImage(image, nullptr);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(1u, a->retainCount()) << "without a key the caller owns the texture";
  a->release();
  b->release();

  // The keyed path may autorelease, so a pool is pushed and popped to count the retains left
  // afterwards.
  CCPoolManager::sharedPoolManager()->push();
  CCTexture2D* keyed = cache_->addUIImage(image, "cc_2x2_white_image");
  ASSERT_NE(nullptr, keyed);
  EXPECT_EQ(keyed, cache_->textureForKey("cc_2x2_white_image"));
  CCImage* other = rawImage(1, 1, {{1, 2, 3, 4}});
  EXPECT_EQ(keyed, cache_->addUIImage(other, "cc_2x2_white_image")) << "the cached one wins";
  EXPECT_EQ(keyed, cache_->addUIImage(nullptr, "cc_2x2_white_image"));
  CCPoolManager::sharedPoolManager()->pop();
  // After the pool drains only the cache holds the keyed texture.
  EXPECT_EQ(1u, keyed->retainCount());
  EXPECT_TRUE(cellsMatch(drawTexture(keyed, 2, 2), std::vector<RGBA>(4, {255, 255, 255, 255})));

  // An image that makes no texture leaves nothing under its key.
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  // One pixel wider than GL allows; the pixels are value-initialised since their colour does not
  // matter.
  CCImage* huge = rawImage(max + 1, 1, std::vector<RGBA>(static_cast<size_t>(max) + 1));
  // The failed texture is not stored, so the key stays free.
  EXPECT_EQ(nullptr, cache_->addUIImage(huge, "huge"));
  EXPECT_EQ(nullptr, cache_->textureForKey("huge"));
  EXPECT_EQ(nullptr, cache_->addUIImage(nullptr, nullptr));
  huge->release();
  other->release();
  image->release();
}

// --- background loads ------------------------------------------------------------

TEST_F(TextureCacheTest, AsyncLoadsCallBackOncePerFrameInRequestOrder) {
  // Three requests are queued; the test expects the callbacks in request order, no two in the same
  // frame.
  testkit::FramePump pump;
  Receiver* receiver = new Receiver(&pump);
  const char* names[] = {"one.png", "two.png", "three.png"};
  const RGBA colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (int i = 0; i < 3; ++i) png(names[i], 1, colours[i]);

  for (const char* name : names) {
    cache_->addImageAsync(name, receiver, callfuncO_selector(Receiver::loaded));
  }
  // One retain is the test's own and one comes from each of the three pending requests.
  EXPECT_EQ(4u, receiver->retainCount()) << "each pending request holds the target";
  // The cache gains a retain while its per-frame step is scheduled; tests use its count to see
  // whether work is pending.
  EXPECT_GT(cache_->retainCount(), 1u) << "the per-frame step is scheduled";
  // Give the worker time to decode all three, so they wait for the frames.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pumpUntil(pump, receiver, 3);

  ASSERT_EQ(3u, receiver->got.size());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    CCTexture2D* t = receiver->got[static_cast<size_t>(i)].texture;
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(t, cache_->textureForKey(names[i])) << "delivered in request order and cached";
    EXPECT_TRUE(cellsMatch(drawTexture(t, 1, 1), {colours[i]}));
    // Frames must strictly increase, so at most one callback is delivered per frame.
    if (i > 0) {
      EXPECT_GT(receiver->got[static_cast<size_t>(i)].frame,
                receiver->got[static_cast<size_t>(i) - 1].frame)
          << "two callbacks in one frame";
    }
  }
  // All three request retains are gone once each callback has run.
  EXPECT_EQ(1u, receiver->retainCount()) << "targets are released after their callback";
  // Dropping back to 1 shows the step unscheduled itself when the queue emptied.
  EXPECT_EQ(1u, cache_->retainCount()) << "the per-frame step is unscheduled";

  // Nothing more arrives.
  pump.step(3);
  // Three extra frames bring no further callbacks.
  EXPECT_EQ(3u, receiver->got.size());
  receiver->release();
}

// A file already in the cache is delivered synchronously, with no frame and no scheduling.
TEST_F(TextureCacheTest, AsyncLoadOfACachedFileCallsBackAtOnce) {
  testkit::FramePump pump;
  png("cached.png");
  CCTexture2D* t = cache_->addImage("cached.png");
  ASSERT_NE(nullptr, t);
  Receiver* receiver = new Receiver(&pump);
  cache_->addImageAsync("cached.png", receiver, callfuncO_selector(Receiver::loaded));
  ASSERT_EQ(1u, receiver->got.size()) << "called before addImageAsync returned";
  EXPECT_EQ(t, receiver->got[0].texture);
  EXPECT_EQ(1u, receiver->retainCount());
  EXPECT_EQ(1u, cache_->retainCount()) << "nothing scheduled";
  // Without a target nothing is called and nothing is queued.
  cache_->addImageAsync("cached.png", nullptr, nullptr);
  // A request with no target for a cached file schedules nothing.
  EXPECT_EQ(1u, cache_->retainCount());
  receiver->release();
}

// Each failed request still produces exactly one callback, with null, in request order and in its
// own frame, and nothing is cached for it.
TEST_F(TextureCacheTest, AsyncFailuresCallBackWithNullAndLeaveNothingPending) {
  testkit::FramePump pump;
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  // Decodes as a PNG but is one pixel wider than GL's texture limit.
  png("big.png", max + 1);
  writeFile(dir_ + "notes.txt", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  copyFile(dataPath("pattern_v3.pvr"), dir_ + "compressed.pvr");
  writeFile(dir_ + "Hero.Png", readFile(dataPath("pattern.png")));

  Receiver* receiver = new Receiver(&pump);
  struct Case {
    const char* name;
    bool loads;
  };
  const Case cases[] = {
      {"missing.png", false},     // cannot be read
      {"notes.txt", false},       // not an image
      {"big.png", false},         // decodes, but too large for a texture
      {"compressed.pvr", false},  // compressed files load only synchronously
      {"Hero.Png", true},         // the extension in any letter case
  };
  // All five are queued before any frame runs.
  for (const Case& c : cases) {
    cache_->addImageAsync(c.name, receiver, callfuncO_selector(Receiver::loaded));
  }
  pumpUntil(pump, receiver, 5);

  ASSERT_EQ(5u, receiver->got.size());
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(cases[i].loads, receiver->got[i].texture != nullptr);
    EXPECT_EQ(cases[i].loads, cache_->textureForKey(cases[i].name) != nullptr)
        << "failures leave nothing cached";
    if (i > 0) {
      EXPECT_GT(receiver->got[i].frame, receiver->got[i - 1].frame);
    }
  }
  EXPECT_EQ(1u, receiver->retainCount()) << "no target stays retained";
  // Failures must not leave the step scheduled.
  EXPECT_EQ(1u, cache_->retainCount()) << "the per-frame step does not stay scheduled";

  // The loader goes on working afterwards.
  png("later.png");
  // A request after the failures shows the loader and its scheduling still work.
  cache_->addImageAsync("later.png", receiver, callfuncO_selector(Receiver::loaded));
  pumpUntil(pump, receiver, 6);
  ASSERT_EQ(6u, receiver->got.size());
  EXPECT_NE(nullptr, receiver->got[5].texture);
  EXPECT_EQ(1u, cache_->retainCount());
  receiver->release();
}

// Two requests for one file must yield the same texture, and a request without a target must still
// fill the cache.
TEST_F(TextureCacheTest, AsyncRequestsForOneFileShareOneTexture) {
  testkit::FramePump pump;
  png("shared.png");
  Receiver* receiver = new Receiver(&pump);
  cache_->addImageAsync("shared.png", receiver, callfuncO_selector(Receiver::loaded));
  cache_->addImageAsync("shared.png", receiver, callfuncO_selector(Receiver::loaded));
  // And a load without anyone to tell: it still ends up cached.
  png("quiet.png");
  cache_->addImageAsync("quiet.png", nullptr, nullptr);
  pumpUntil(pump, receiver, 2);
  // The quiet load has no callback to wait for, so up to 5 more frames run until the cache's
  // retain count shows nothing is scheduled.
  for (int i = 0; i < 5 && cache_->retainCount() > 1; ++i) {
    pump.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(2u, receiver->got.size());
  ASSERT_NE(nullptr, receiver->got[0].texture);
  EXPECT_EQ(receiver->got[0].texture, receiver->got[1].texture);
  EXPECT_EQ(receiver->got[0].texture, cache_->textureForKey("shared.png"));
  EXPECT_NE(nullptr, cache_->textureForKey("quiet.png"));
  EXPECT_EQ(1u, cache_->retainCount());
  receiver->release();
}

// Purging the cache while four requests are pending must drop them, release their targets and
// deliver no callbacks.
TEST_F(TextureCacheTest, PurgingWithLoadsPendingDropsThemCleanly) {
  testkit::FramePump pump;
  for (int i = 0; i < 4; ++i) png("p" + std::to_string(i) + ".png", 64);
  Receiver* receiver = new Receiver(&pump);
  for (int i = 0; i < 4; ++i) {
    cache_->addImageAsync(("p" + std::to_string(i) + ".png").c_str(), receiver,
                          callfuncO_selector(Receiver::loaded));
  }
  // The 64-pixel files give the worker something to decode while the purge happens.
  CCTextureCache::purgeSharedTextureCache();
  EXPECT_EQ(1u, receiver->retainCount()) << "the dropped requests let their target go";
  // Five frames give any stray callback a chance to appear.
  pump.step(5);
  EXPECT_TRUE(receiver->got.empty()) << "no callback after the cache is gone";

  // A new cache loads as usual.
  cache_ = CCTextureCache::sharedTextureCache();
  // The old pointer belongs to the purged cache, so the new shared instance is used from here on.
  cache_->addImageAsync("p0.png", receiver, callfuncO_selector(Receiver::loaded));
  pumpUntil(pump, receiver, 1);
  ASSERT_EQ(1u, receiver->got.size());
  EXPECT_NE(nullptr, receiver->got[0].texture);
  receiver->release();
}
