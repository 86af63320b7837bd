// Image lookup through the frame index, the frame cache and loose files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Ext/TKTextureController.h"
#include "UiTestEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ControllerState.h"

namespace {

using namespace engine2d;
using TillKeep::TKTextureController;

class TextureController : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // gtest skips the test body after a fatal failure in SetUp, so this return only stops the
    // fixture from reading the controller and clearing logs on a broken base setup.
    if (HasFatalFailure()) return;
    tc = TKTextureController::shared();
    // The stat log is shared across tests, so it is cleared here so that each test's statLogs()
    // checks see only the lines its own calls wrote.
    gamekit::clearStatLogs();
  }
  CCSpriteFrameCache* frames() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
  TKTextureController* tc = nullptr;
};

TEST_F(TextureController, IndexedImageLoadsItsSheetOnceAndTheSheetServesItsOtherImages) {
  // Green must be absent at the start; finding it right after the red lookup then proves that
  // lookup loaded the whole sheet and not just one image.
  ASSERT_EQ(frames()->spriteFrameByName("sheet_green.png"), nullptr);
  CCSpriteFrame* red = tc->createSpriteFrameFromSheet("sheet_red.png");
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(red->getRect().size.equals(CCSize(8, 8)));
  // The whole sheet is now in the frame cache: the sheet's other image comes
  // from there (the sheet list is not read again).
  CCSpriteFrame* green = frames()->spriteFrameByName("sheet_green.png");
  ASSERT_NE(green, nullptr);
  // The strict and the Try lookups both return the very frame object the cache holds, compared by
  // pointer.
  EXPECT_EQ(tc->createSpriteFrameFromSheet("sheet_green.png"), green);
  EXPECT_EQ(tc->createSpriteFrameTryFromSheet("sheet_green.png"), green);
  CCSprite* sprite = tc->createSpriteTryFromSheet("sheet_red.png");
  ASSERT_NE(sprite, nullptr);
  // The sprite is built from the same sheet, so it shares the red frame's texture.
  EXPECT_EQ(sprite->getTexture(), red->getTexture());
  // Every image here was found, so no statistic line was written.
  EXPECT_TRUE(gamekit::statLogs().empty());
}

TEST_F(TextureController, CachedFrameIsAnsweredBeforeTheIndexAndTheFiles) {
  // A frame registered under a name no index entry and no file knows.
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("loose.png");
  ASSERT_NE(texture, nullptr);
  // This builds a format-2 sheet description in memory (frame, offset and sourceSize in the
  // cache's brace notation) with a single 3 x 3 frame at the texture's origin.
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(CCString::create("{{0,0},{3,3}}"), "frame");
  entry->setObject(CCString::create("{0,0}"), "offset");
  entry->setObject(CCString::create("{3,3}"), "sourceSize");
  CCDictionary* list = CCDictionary::create();
  list->setObject(entry, "only_in_cache.png");
  CCDictionary* meta = CCDictionary::create();
  meta->setObject(CCString::create("2"), "format");
  CCDictionary* sheet = CCDictionary::create();
  sheet->setObject(list, "frames");
  sheet->setObject(meta, "metadata");
  frames()->addSpriteFramesWithDictionary(sheet, texture);
  CCSpriteFrame* frame = frames()->spriteFrameByName("only_in_cache.png");
  ASSERT_NE(frame, nullptr);
  // A counter snapshot lets the check below count only the calls in between.
  const int before = tc->getSpriteCreateCount();
  EXPECT_EQ(tc->createSpriteFrameFromSheet("only_in_cache.png"), frame);
  EXPECT_EQ(tc->createSpriteFrame("only_in_cache.png"), frame);
  EXPECT_EQ(tc->createSpriteFrameTryFromSheet("only_in_cache.png"), frame);
  EXPECT_EQ(tc->createSpriteTryFromSheet("only_in_cache.png")->getTexture(), texture);
  EXPECT_EQ(tc->createSpriteFromSheet("only_in_cache.png")->getTexture(), texture);
  // The four sheet-path lookups are answered from the cache and do not raise the counter.
  EXPECT_EQ(tc->getSpriteCreateCount() - before, 1);  // createSpriteFrame only
  // The shared frame cache outlives this test, so the test frame is removed again to keep it out
  // of later tests.
  frames()->removeSpriteFramesFromDictionary(sheet);
}

TEST_F(TextureController, UnindexedImageFallsBackToTheLooseFile) {
  EXPECT_EQ(tc->createSpriteFrameFromSheet("loose.png"), nullptr);
  EXPECT_EQ(tc->createSpriteFromSheet("loose.png"), nullptr);
  CCSpriteFrame* frame = tc->createSpriteFrameTryFromSheet("loose.png");
  ASSERT_NE(frame, nullptr);
  // Textures are keyed by full path, so the frame's texture is compared with what the texture
  // cache holds under the resolved path of loose.png.
  EXPECT_EQ(frame->getTexture(),
            CCTextureCache::sharedTextureCache()->textureForKey(
                CCFileUtils::sharedFileUtils()->fullPathForFilename("loose.png").c_str()));
  // A frame built from a loose file covers the whole 6 x 6 picture.
  EXPECT_TRUE(frame->getRect().equals(CCRect(0, 0, 6, 6)));
  // Not entered in the frame cache.
  EXPECT_EQ(frames()->spriteFrameByName("loose.png"), nullptr);
}

TEST_F(TextureController, IndexedImageMissingFromItsSheetFallsBackToItsFile) {
  // listed_loose.png has an index entry, but its sheet holds no such frame, so the strict lookup
  // gives null.
  EXPECT_EQ(tc->createSpriteFrameFromSheet("listed_loose.png"), nullptr);
  // Its sheet was loaded all the same.
  EXPECT_NE(frames()->spriteFrameByName("sheet_blue.png"), nullptr);
  CCSprite* sprite = tc->createSpriteTryFromSheet("listed_loose.png");
  ASSERT_NE(sprite, nullptr);
  // The 5 x 5 size comes from the loose file, not from the sheet.
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(5, 5)));
}

TEST_F(TextureController, MissingImageGivesEmptyPngAndOneStatisticLine) {
  CCSprite* sprite = tc->createSprite("no_such_image.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(4, 4)));  // empty.png
  // Exactly one line, in the form "nullimg=<name>", for the missing image.
  EXPECT_EQ(gamekit::statLogs(), std::vector<std::string>{"nullimg=no_such_image.png"});
  // Cleared so that the next check counts only the second call's line.
  gamekit::clearStatLogs();
  CCSprite* tried = tc->createSpriteTryFromSheet("missing_in_sheet.png");
  ASSERT_NE(tried, nullptr);
  EXPECT_TRUE(tried->getContentSize().equals(CCSize(4, 4)));
  EXPECT_EQ(gamekit::statLogs(), std::vector<std::string>{"nullimg=missing_in_sheet.png"});
  // The strict variants return null instead of falling back to empty.png.
  EXPECT_EQ(tc->createSpriteFromSheet("no_such_image.png"), nullptr);
  EXPECT_EQ(tc->createSpriteFrame("no_such_image.png"), nullptr);
  // A malformed index entry names no sheet.
  EXPECT_EQ(tc->createSpriteFrameFromSheet("bad_value.png"), nullptr);
}

TEST_F(TextureController, WithoutEmptyPngAMissingImageGivesAnEmptySprite) {
  // Only a directory without "empty.png" on the search path.
  auto* files = CCFileUtils::sharedFileUtils();
  // The search paths are restored before any ASSERT below. An ASSERT returns early, so a failure
  // after it would otherwise leave the temporary directory as the only search path.
  const std::vector<std::string> saved = files->getSearchPaths();
  files->setSearchPaths({gamekit::makeTempDir()});
  CCSprite* sprite = tc->createSprite("no_such_image.png");
  CCSprite* tried = tc->createSpriteTryFromSheet("no_such_image.png");
  files->setSearchPaths(saved);
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(tried, nullptr);
  // With no empty.png either, the sprite is still created, with a size of 0 x 0.
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(0, 0)));
  EXPECT_EQ(gamekit::statLogs().size(), 4u);  // each image and "empty.png", twice
}

TEST_F(TextureController, Scale9SpriteFromSheetFileOrNothing) {
  auto* fromSheet = tc->createScale9Sprite("dlg_panel.png");
  ASSERT_NE(fromSheet, nullptr);
  // dlg_panel.png comes from a sheet and keeps its 48 x 48 size.
  EXPECT_TRUE(fromSheet->getContentSize().equals(CCSize(48, 48)));
  auto* fromFile = tc->createScale9Sprite("loose.png");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_TRUE(fromFile->getContentSize().equals(CCSize(6, 6)));
  gamekit::clearStatLogs();
  // Unlike createSprite, the nine-slice variant returns null for a missing image and writes one
  // statistic line.
  EXPECT_EQ(tc->createScale9Sprite("no_such_image.png"), nullptr);
  EXPECT_EQ(gamekit::statLogs(), std::vector<std::string>{"nullimg=no_such_image.png"});
}

TEST_F(TextureController, CreateCountRisesOnEveryCreateSpriteFrameFallbacksIncluded) {
  // Each case holds a label for failure messages, the call under test and the counter rise it must
  // cause.
  struct Case {
    const char* what;
    std::function<void()> call;
    int calls;
  };
  // The table shows the counter rises on every createSpriteFrame, including fallbacks, while
  // frames answered from a sheet leave it alone.
  const Case cases[] = {
      {"frame of a loose file", [&] { tc->createSpriteFrame("loose.png"); }, 1},
      {"frame of a missing image", [&] { tc->createSpriteFrame("nothing.png"); }, 1},
      {"sheet frame only", [&] { tc->createSpriteFrameFromSheet("sheet_red.png"); }, 0},
      {"try sheet, hit", [&] { tc->createSpriteFrameTryFromSheet("sheet_red.png"); }, 0},
      {"try sheet, file", [&] { tc->createSpriteFrameTryFromSheet("loose.png"); }, 1},
      {"sprite try, file", [&] { tc->createSpriteTryFromSheet("loose.png"); }, 1},
      // createSprite of a missing image, then "empty.png" through the sheet
      // lookup and createSprite again.
      {"sprite of a missing image", [&] { tc->createSprite("nothing.png"); }, 2},
      {"scale9 of a loose file", [&] { tc->createScale9Sprite("loose.png"); }, 1},
  };
  for (const Case& c : cases) {
    // Each case is measured against its own snapshot, so the cases do not depend on each other's
    // order or on earlier frames being cached.
    const int before = tc->getSpriteCreateCount();
    c.call();
    EXPECT_EQ(tc->getSpriteCreateCount() - before, c.calls) << c.what;
  }
}

TEST_F(TextureController, PurgedSheetIsLoadedAgainOnItsNextUse) {
  ASSERT_NE(tc->createSpriteFrameFromSheet("sheet_blue.png"), nullptr);
  // The purge drops the sheet's frames from the frame cache, as the next check shows.
  tc->removeUnusedTextureCache();
  EXPECT_EQ(frames()->spriteFrameByName("sheet_blue.png"), nullptr);
  // The next lookup reads the index again and reloads the sheet with a valid texture.
  CCSpriteFrame* again = tc->createSpriteFrameFromSheet("sheet_blue.png");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->getTexture(), nullptr);
}

TEST_F(TextureController, KeptPicturesSurviveThePurgeUntilKeepingEnds) {
  ASSERT_NE(tc->createSpriteFrameFromSheet("sheet_blue.png"), nullptr);
  // While keeping is on, the purge leaves the sheet's frames in the cache.
  tc->setKeepsUnusedTextures(true);
  tc->removeUnusedTextureCache();
  EXPECT_NE(frames()->spriteFrameByName("sheet_blue.png"), nullptr);
  // Once keeping is switched off, the same purge removes them.
  tc->setKeepsUnusedTextures(false);
  tc->removeUnusedTextureCache();
  EXPECT_EQ(frames()->spriteFrameByName("sheet_blue.png"), nullptr);
}

TEST_F(TextureController, PreloadLoadsTheTextureOnTheLoaderThread) {
  tc->preloadImage(nullptr);  // nothing
  const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename("Circle_1.png");
  // The texture is dropped first, so only the preload below can put it back into the cache.
  CCTextureCache::sharedTextureCache()->removeTextureForKey(path.c_str());
  tc->preloadImage("Circle_1.png");
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  // The loop polls up to 500 times with a 5 ms sleep, about 2.5 s at most. Each pass steps the
  // scheduler, so a loaded texture handed back through a scheduled callback on this thread can
  // reach the cache.
  for (int i = 0;
       i < 500 && CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()) == nullptr;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    scheduler->update(0.01f);
  }
  EXPECT_NE(CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()), nullptr);
}

}  // namespace
