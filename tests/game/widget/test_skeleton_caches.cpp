// The skeleton-data cache and the game's three sprite programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "Ext/Shader/TKShaderCache.h"
#include "SkeletonTestEnv.h"
#include "gamekit/GameEnv.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

namespace {

using TillKeep::TKSkeletonDataManager;

class SkeletonDataCache : public widgettest::SkeletonTest {};

// The director's content scale factor, set for the length of a test.
struct ContentScale : engine2d::CCDirector {
  static void set(float f) {
    engine2d::CCDirector::sharedDirector()->*(&ContentScale::m_fContentScaleFactor) = f;
  }
};

TEST_F(SkeletonDataCache, SameNameGivesTheSameDataAndIgnoresALaterScale) {
  spSkeletonData* first = TKSkeletonDataManager::shared()->getSkeletonData("Probe", 1.0f);
  ASSERT_NE(first, nullptr);
  spSkeletonData* second = TKSkeletonDataManager::shared()->getSkeletonData("Probe", 3.0f);
  EXPECT_EQ(second, first);
  EXPECT_FLOAT_EQ(second->bones[1].x, 30);  // read at the first request's scale
  EXPECT_EQ(TKSkeletonDataManager::shared()->getSkeletonData("Probe.json", "Other.atlas", 2),
            first);
}

TEST_F(SkeletonDataCache, ScaleZeroReadsAtOneOverTheContentScale) {
  ContentScale::set(2.0f);
  spSkeletonData* data = TKSkeletonDataManager::shared()->getSkeletonData("Probe", 0);
  ContentScale::set(1.0f);
  ASSERT_NE(data, nullptr);
  EXPECT_FLOAT_EQ(data->bones[1].x, 15);
  EXPECT_FLOAT_EQ(data->slots[0].attachment->width, 12);
}

TEST_F(SkeletonDataCache, AFilePairThatDoesNotReadStaysNullForever) {
  const std::string dir = gamekit::makeTempDir();
  const std::string json = dir + "/Late.json";
  const std::string atlas = dir + "/Late.atlas";
  EXPECT_EQ(TKSkeletonDataManager::shared()->getSkeletonData(json, atlas, 1), nullptr);
  // The files appear afterwards: the cache does not try again.
  std::ifstream srcJson(widgettest::skeletonDir() + "Probe.json");
  std::ofstream(json) << srcJson.rdbuf();
  std::ifstream srcAtlas(widgettest::skeletonDir() + "Probe.atlas");
  std::ofstream(atlas) << srcAtlas.rdbuf();
  EXPECT_EQ(TKSkeletonDataManager::shared()->getSkeletonData(json, atlas, 1), nullptr);
  // Missing atlas with an existing data file: null as well.
  testkit::LogSink quiet;
  EXPECT_EQ(TKSkeletonDataManager::shared()->getSkeletonData(
                widgettest::skeletonDir() + "Train.json", dir + "/NoSuch.atlas", 1),
            nullptr);
  std::remove(json.c_str());
  std::remove(atlas.c_str());
}

// The page picture of the first attachment of `data` that has one.
engine2d::CCTexture2D* pagePicture(const spSkeletonData* data) {
  for (const spSlotData& slot : data->slots)
    for (const auto& a : slot.skin)
      if (a->region != nullptr && a->region->page->texture != nullptr) return a->region->page->texture;
  return nullptr;
}

TEST_F(SkeletonDataCache, ANewGLViewReadsTheSkeletonsAgain) {
  // Pictures belong to the GL context they were loaded in: a skeleton read
  // before a director ended drew other pictures (or black) under the next
  // view.
  spSkeletonData* first = TKSkeletonDataManager::shared()->getSkeletonData("Probe", 1.0f);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(pagePicture(first), nullptr);
  const uint32_t firstWindow = view->getWindowID();
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->end();
  testkit::FramePump pump;
  pump.step();
  view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_NE(view->getWindowID(), firstWindow);
  // The ended director took the file search paths with it.
  engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths({widgettest::skeletonDir()});
  spSkeletonData* again = TKSkeletonDataManager::shared()->getSkeletonData("Probe", 1.0f);
  ASSERT_NE(again, nullptr);
  engine2d::CCTexture2D* picture = pagePicture(again);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture, engine2d::CCTextureCache::sharedTextureCache()->addImage(
                         (widgettest::skeletonDir() + "Probe.png").c_str()));
  EXPECT_TRUE(glIsTexture(picture->getName()));
  // The same view keeps what it read.
  EXPECT_EQ(TKSkeletonDataManager::shared()->getSkeletonData("Probe", 1.0f), again);
}

// A 2 x 2 texture of known colours drawn by a sprite over the whole view with
// each program; the node's colour and opacity must not show.
class GameShaders : public widgettest::SceneTest {};

TEST_F(GameShaders, ProgramsPaintTextureGreyAndHighlightedIgnoringNodeColour) {
  TillKeep::TKShaderCache::shared();
  auto* cache = engine2d::CCShaderCache::sharedShaderCache();
  const unsigned char texel[4] = {200, 100, 50, 128};  // straight alpha
  unsigned char pixels[4 * 4];
  for (int i = 0; i < 4; ++i) std::memcpy(pixels + i * 4, texel, 4);
  auto* texture = new engine2d::CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels, engine2d::kCCTexture2DPixelFormat_RGBA8888, 2, 2,
                                    engine2d::CCSize(2, 2)));
  struct Case {
    const char* program;
    float r, g, b;
  };
  const float r = 200 / 255.0f, g = 100 / 255.0f, b = 50 / 255.0f, a = 128 / 255.0f;
  const float grey = 0.299f * r + 0.587f * g + 0.114f * b;
  const Case cases[] = {
      {"TKShaderEnableNodeRGBA", r, g, b},
      {"TKShaderDisableNodeRGBA", grey, grey, grey},
      {"TKShaderHighlightedNodeRGBA", r + 0.2f * a, g + 0.2f * a, b + 0.2f * a},
  };
  for (const Case& c : cases) {
    engine2d::CCGLProgram* program = cache->programForKey(c.program);
    ASSERT_NE(program, nullptr) << c.program;
    auto* sprite = engine2d::CCSprite::createWithTexture(texture);
    sprite->setShaderProgram(program);
    sprite->setColor(engine2d::ccc3(0, 0, 255));
    sprite->setOpacity(10);
    sprite->setBlendFunc({GL_ONE, GL_ZERO});  // the fragment as computed
    sprite->setAnchorPoint(engine2d::CCPoint(0, 0));
    sprite->setScaleX(480 / 2.0f);
    sprite->setScaleY(320 / 2.0f);
    drawAlone([&] { sprite->visit(); });
    auto byte = [](float v) { return static_cast<uint8_t>(std::min(1.0f, v) * 255 + 0.5f); };
    EXPECT_TRUE(testkit::expectPixel(240, 160, {byte(c.r), byte(c.g), byte(c.b), 128}, 2))
        << c.program;
  }
  texture->release();
}

}  // namespace
