// The director's statistics display: three character-map labels at the
// bottom left, refreshed twice a second and remade with the design size.

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "label_nodes/CCLabelAtlas.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testkit/GLFixtures.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;

namespace {

// Reaches the director's label fields without a cast.
struct StatsPeek : CCDirector {
  static CCLabelAtlas* CCDirector::*fps() { return &StatsPeek::m_pFPSLabel; }
  static CCLabelAtlas* CCDirector::*spf() { return &StatsPeek::m_pSPFLabel; }
  static CCLabelAtlas* CCDirector::*draws() { return &StatsPeek::m_pDrawsLabel; }
};

int litPixels(int x, int y, int w, int h) {
  const std::vector<uint8_t> px = testkit::readPixels(x, y, w, h);
  int n = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i] > 100 && px[i + 1] > 100 && px[i + 2] > 100) {
      ++n;
    }
  }
  return n;
}

class StatsTest : public testkit::Director2DGLFixture {
 protected:
  void SetUp() override {
    Director2DGLFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  }
};

}  // namespace

TEST_F(StatsTest, DigitsImageHasItsCellsAndIsCached) {
  CCTexture2D* t = CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(256u, t->getPixelsWide());
  EXPECT_EQ(32u, t->getPixelsHigh());
  EXPECT_EQ(kCCTexture2DPixelFormat_RGBA4444, t->getPixelFormat());
}

TEST_F(StatsTest, LabelsAreDrawnAtTheBottomLeftAndRefreshed) {
  director->setDisplayStats(true);
  CCScene* scene = CCScene::create();
  director->runWithScene(scene);
  pump.step(3);
  CCLabelAtlas* fps = director->*StatsPeek::fps();
  CCLabelAtlas* spf = director->*StatsPeek::spf();
  CCLabelAtlas* draws = director->*StatsPeek::draws();
  ASSERT_TRUE(fps && spf && draws);
  EXPECT_FLOAT_EQ(0, fps->getPosition().y);
  EXPECT_FLOAT_EQ(17, spf->getPosition().y);
  EXPECT_FLOAT_EQ(34, draws->getPosition().y);
  // Each label's rectangle holds lit glyph pixels: FPS at the bottom,
  // seconds per frame above it, draws on top.
  EXPECT_GT(litPixels(0, 0, 48, 17), 10);
  EXPECT_GT(litPixels(0, 17, 60, 17), 10);
  EXPECT_GT(litPixels(0, 34, 48, 30), 10);
  EXPECT_EQ(0, litPixels(200, 100, 100, 100));
  // The draw counter restarts every frame.
  EXPECT_EQ(0u, g_uNumberOfDraws);
  // After more than half a second of frames the texts are refreshed.
  pump.step(40);
  EXPECT_STRNE("00.0", fps->getString());
  // The counter restarts after the labels are drawn, so an empty scene
  // shows 0 draws.
  EXPECT_STREQ("   0", draws->getString());
}

TEST_F(StatsTest, LabelsAreRemadeWithTheDesignHeight) {
  director->setDisplayStats(true);
  CCLabelAtlas* before = director->*StatsPeek::fps();
  view->setDesignResolutionSize(960, 640, kResolutionExactFit);
  CCLabelAtlas* after = director->*StatsPeek::fps();
  ASSERT_NE(nullptr, after);
  EXPECT_NE(before, after);
  EXPECT_FLOAT_EQ(2.0f, after->getScale());
  EXPECT_FLOAT_EQ(68, (director->*StatsPeek::draws())->getPosition().y);
  view->setDesignResolutionSize(480, 320, kResolutionExactFit);
}
