// Sprite frames and the frame cache: the four sheet formats, aliases, loading
// a sheet once (and again after unused frames went), where the texture comes
// from, and unreadable or odd sheets.

#include "SpriteTestSupport.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testkit/LogSink.h"

using namespace engine2d;

namespace {

class FrameCacheTest : public sprite_test::SpriteGLTest {
 protected:
  CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
  CCTexture2D* texture(const std::string& file) {
    return CCTextureCache::sharedTextureCache()->textureForKey(file.c_str());
  }
};

TEST_F(FrameCacheTest, ReadsEveryFormat) {
  struct Case {
    const char* sheet;
    const char* frame;
    CCRect rect;
    bool rotated;
    CCPoint offset;
    CCSize original;
  };
  const Case cases[] = {
      // Format 0: the absolute value of a negative untrimmed width.
      {"format0.plist", "old.png", CCRect(2, 4, 10, 12), false, CCPoint(1.5f, -2), CCSize(64, 32)},
      // Format 1 is never rotated, whatever the entry says.
      {"format1.plist", "one.png", CCRect(0, 0, 64, 32), false, CCPoint(3, -4), CCSize(70, 40)},
      // Format 2 as sheetpack writes it.
      {"frames.plist", "trimmed.png", CCRect(0, 0, 40, 30), false, CCPoint(2, -3), CCSize(64, 64)},
      {"twins_rot.plist", "arrow_r.png", CCRect(0, 0, 12, 6), true, CCPoint(0, 0), CCSize(12, 6)},
      // Format 3: the texture rect's origin with the sprite size.
      {"format3.plist", "a.png", CCRect(10, 20, 30, 40), true, CCPoint(1, 2), CCSize(32, 44)},
      // No metadata: format 0.
      {"frames_bare.plist", "bare.png", CCRect(0, 0, 4, 4), false, CCPoint(0, 0), CCSize(4, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    cache()->addSpriteFramesWithFile(c.sheet);
    CCSpriteFrame* f = cache()->spriteFrameByName(c.frame);
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->getRectInPixels().equals(c.rect))
        << f->getRectInPixels().origin.x << "," << f->getRectInPixels().origin.y << " "
        << f->getRectInPixels().size.width << "x" << f->getRectInPixels().size.height;
    EXPECT_TRUE(f->getRect().equals(c.rect)) << "content scale 1: points are pixels";
    EXPECT_EQ(c.rotated, f->isRotated());
    EXPECT_TRUE(f->getOffsetInPixels().equals(c.offset));
    EXPECT_TRUE(f->getOriginalSizeInPixels().equals(c.original));
    EXPECT_NE(nullptr, f->getTexture());
  }
  // The twin arrow in the rotated sheet sits wherever sheetpack put it; its
  // rectangle keeps the unrotated size.
}

TEST_F(FrameCacheTest, TexturePathFromTheMetadataOrTheSheetName) {
  cache()->addSpriteFramesWithFile("format0.plist");      // "textureFileName" frames.png
  cache()->addSpriteFramesWithFile("frames_bare.plist");  // no metadata
  cache()->addSpriteFramesWithFile("noext");              // a name without "."
  const std::string dir = sprite_test::fixtureDir();
  ASSERT_NE(nullptr, cache()->spriteFrameByName("old.png"));
  EXPECT_EQ(texture(dir + "frames.png"), cache()->spriteFrameByName("old.png")->getTexture());
  ASSERT_NE(nullptr, cache()->spriteFrameByName("bare.png"));
  EXPECT_EQ(texture(dir + "frames_bare.png"), cache()->spriteFrameByName("bare.png")->getTexture());
  ASSERT_NE(nullptr, cache()->spriteFrameByName("noext_frame.png"));
  EXPECT_EQ(texture(dir + "noext.png"),
            cache()->spriteFrameByName("noext_frame.png")->getTexture());
  EXPECT_NE(nullptr, texture(dir + "frames.png"));
}

TEST_F(FrameCacheTest, TextureFileNameIsRelativeToTheSheet) {
  // A sheet in a sub-folder of the resource root names its texture without
  // the folder.
  const std::string dir = sprite_test::scratchDir();
  CCFileUtilsLinux::setResourceRoot(dir);
  ASSERT_EQ(0, system(("mkdir -p '" + dir + "ui'").c_str()));
  sprite_test::copyFile(sprite_test::fixtureDir() + "frames.plist", dir + "ui/icons.plist");
  sprite_test::copyFile(sprite_test::fixtureDir() + "frames.png", dir + "ui/frames.png");
  cache()->addSpriteFramesWithFile("ui/icons.plist");
  CCSpriteFrame* f = cache()->spriteFrameByName("arrow.png");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(texture(dir + "ui/frames.png"), f->getTexture());
}

TEST_F(FrameCacheTest, AliasesAndADanglingAlias) {
  cache()->addSpriteFramesWithFile("format3.plist");
  CCSpriteFrame* a = cache()->spriteFrameByName("a.png");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, cache()->spriteFrameByName("b"));
  EXPECT_EQ(a, cache()->spriteFrameByName("c"));
  EXPECT_NE(nullptr, cache()->spriteFrameByName("d.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("e"));

  cache()->removeSpriteFramesFromFile("format3.plist");
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("a.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("c")) << "the alias stays but finds nothing";

  // Loading the sheet again brings the frame back under its aliases.
  cache()->addSpriteFramesWithFile("format3.plist");
  EXPECT_NE(nullptr, cache()->spriteFrameByName("c"));
}

TEST_F(FrameCacheTest, ASheetLoadsOnceAndAgainAfterUnusedFramesGo) {
  const std::string dir = sprite_test::scratchDir();
  CCFileUtilsLinux::setResourceRoot(dir);
  sprite_test::copyFile(sprite_test::fixtureDir() + "walk.plist", dir + "walk.plist");
  sprite_test::copyFile(sprite_test::fixtureDir() + "walk.png", dir + "walk.png");
  cache()->addSpriteFramesWithFile("walk.plist");
  CCSpriteFrame* first = cache()->spriteFrameByName("walk_1.png");
  ASSERT_NE(nullptr, first);

  // The sheet changes on disk: a frame is renamed. A second load does not
  // read it.
  std::string text = sprite_test::readText(dir + "walk.plist");
  const size_t at = text.find("walk_3.png");
  ASSERT_NE(std::string::npos, at);
  text.replace(at, 10, "walk_9.png");
  sprite_test::writeText(dir + "walk.plist", text);
  cache()->addSpriteFramesWithFile("walk.plist");
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("walk_9.png"));

  // Something holds walk_1; the other frames are unused and go, and with
  // them the memory of the loaded sheet.
  CCSprite* holder = CCSprite::createWithSpriteFrame(first);
  first->retain();
  cache()->removeUnusedSpriteFrames();
  EXPECT_EQ(first, cache()->spriteFrameByName("walk_1.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("walk_2.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("walk_3.png"));

  // Now the sheet is read again; the frame still cached keeps its object.
  cache()->addSpriteFramesWithFile("walk.plist");
  EXPECT_NE(nullptr, cache()->spriteFrameByName("walk_9.png"));
  EXPECT_NE(nullptr, cache()->spriteFrameByName("walk_2.png"));
  EXPECT_EQ(first, cache()->spriteFrameByName("walk_1.png"));
  first->release();
  (void)holder;

  // With nothing unused, nothing is forgotten: the sheet is not read again.
  text.replace(text.find("walk_9.png"), 10, "walk_8.png");
  sprite_test::writeText(dir + "walk.plist", text);
  first->retain();
  CCSpriteFrame* two = cache()->spriteFrameByName("walk_2.png");
  CCSpriteFrame* nine = cache()->spriteFrameByName("walk_9.png");
  two->retain();
  nine->retain();
  cache()->removeUnusedSpriteFrames();
  cache()->addSpriteFramesWithFile("walk.plist");
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("walk_8.png"));
  first->release();
  two->release();
  nine->release();
}

TEST_F(FrameCacheTest, AFrameAlreadyCachedIsNotReplaced) {
  cache()->addSpriteFramesWithFile("format0.plist");
  CCSpriteFrame* old = cache()->spriteFrameByName("old.png");
  // Another sheet naming the same frame leaves it alone.
  CCDictionary* frames = CCDictionary::create();
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(CCString::create("{{0,0},{1,1}}"), "frame");
  frames->setObject(entry, "old.png");
  frames->setObject(entry, "new.png");
  CCDictionary* meta = CCDictionary::create();
  meta->setObject(CCString::create("1"), "format");
  CCDictionary* sheet = CCDictionary::create();
  sheet->setObject(frames, "frames");
  sheet->setObject(meta, "metadata");
  cache()->addSpriteFramesWithDictionary(sheet, nullptr);
  EXPECT_EQ(old, cache()->spriteFrameByName("old.png"));
  ASSERT_NE(nullptr, cache()->spriteFrameByName("new.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("new.png")->getTexture());

  // removeSpriteFramesFromDictionary drops the frames the sheet names.
  cache()->removeSpriteFramesFromDictionary(sheet);
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("old.png"));
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("new.png"));
}

TEST_F(FrameCacheTest, ASheetWhoseTextureIsMissingIsNotMarkedLoaded) {
  const std::string dir = sprite_test::scratchDir();
  CCFileUtilsLinux::setResourceRoot(dir);
  sprite_test::copyFile(sprite_test::fixtureDir() + "notexture.plist", dir + "notexture.plist");
  cache()->addSpriteFramesWithFile("notexture.plist");
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("lost.png"));
  // Once the image is there, the next call reads the sheet.
  sprite_test::copyFile(sprite_test::fixtureDir() + "walk.png", dir + "missing.png");
  cache()->addSpriteFramesWithFile("notexture.plist");
  EXPECT_NE(nullptr, cache()->spriteFrameByName("lost.png"));
}

TEST_F(FrameCacheTest, UnreadableOrUnknownSheetsAddNothing) {
  struct Case {
    const char* sheet;
    const char* logged;
  };
  const Case cases[] = {
      {"no_such_sheet.plist", "cannot read the sheet"},
      {"broken.plist", "cannot read the sheet"},
      {"format7.plist", "unsupported sheet format 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    testkit::LogSink log;
    cache()->addSpriteFramesWithFile(c.sheet);
    cache()->addSpriteFramesWithFile(c.sheet, "walk.png");
    cache()->addSpriteFramesWithFile(c.sheet,
                                     CCTextureCache::sharedTextureCache()->addImage("walk.png"));
    cache()->removeSpriteFramesFromFile(c.sheet);
    EXPECT_TRUE(log.contains(c.logged));
  }
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("seven.png"));
  cache()->addSpriteFramesWithDictionary(nullptr, nullptr);
  cache()->removeSpriteFramesFromDictionary(nullptr);
  EXPECT_EQ(nullptr, cache()->spriteFrameByName(nullptr));
}

TEST_F(FrameCacheTest, AnExplicitTextureFile) {
  cache()->addSpriteFramesWithFile("walk.plist", "quadrants.png");
  CCSpriteFrame* f = cache()->spriteFrameByName("walk_1.png");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(texture(sprite_test::fixtureDir() + "quadrants.png"), f->getTexture());
  // Not remembered as loaded: the plain load still reads the sheet, but the
  // frames already cached stay.
  cache()->addSpriteFramesWithFile("walk.plist");
  EXPECT_EQ(f, cache()->spriteFrameByName("walk_1.png"));
  // A texture file that does not load adds nothing.
  cache()->addSpriteFramesWithFile("format0.plist", "no_such_image.png");
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("old.png"));
}

TEST_F(FrameCacheTest, FramesByFileNameAndCopies) {
  CCSpriteFrame* f = CCSpriteFrame::create("empty.png", CCRect(1, 2, 3, 4));
  EXPECT_TRUE(f->getRect().equals(CCRect(1, 2, 3, 4)));
  EXPECT_TRUE(f->getOriginalSize().equals(CCSize(3, 4)));
  EXPECT_FALSE(f->isRotated());
  CCTexture2D* empty = CCTextureCache::sharedTextureCache()->addImage("empty.png");
  EXPECT_EQ(empty, f->getTexture());
  EXPECT_EQ(nullptr, CCSpriteFrame::create("no_such_image.png", CCRect(0, 0, 1, 1))->getTexture());

  CCSpriteFrame* t = CCSpriteFrame::createWithTexture(empty, CCRect(0, 0, 8, 8), true,
                                                      CCPoint(1, -1), CCSize(10, 12));
  const unsigned int refs = empty->retainCount();
  CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(t->copy());
  EXPECT_NE(t, copy);
  EXPECT_EQ(refs + 1, empty->retainCount()) << "the copy shares the texture";
  EXPECT_EQ(empty, copy->getTexture());
  EXPECT_TRUE(copy->getRectInPixels().equals(CCRect(0, 0, 8, 8)));
  EXPECT_TRUE(copy->isRotated());
  EXPECT_TRUE(copy->getOffsetInPixels().equals(CCPoint(1, -1)));
  EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(CCSize(10, 12)));
  EXPECT_EQ(1u, copy->retainCount());
  copy->release();
  EXPECT_EQ(refs, empty->retainCount());
}

TEST_F(FrameCacheTest, PurgeDropsTheCache) {
  cache()->addSpriteFramesWithFile("walk.plist");
  CCSpriteFrameCache* before = cache();
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();  // twice is harmless
  EXPECT_EQ(nullptr, cache()->spriteFrameByName("walk_1.png"));
  (void)before;
}

}  // namespace
