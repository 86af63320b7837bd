// Pictures of the tutorials' characters and tap and schematic animations,
// drawn in a real GL context: each is on screen (not the ground colour over
// a good part of its place) and written out for a look
// (FARM_TEST_OUTPUT_DIR).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKBushNpc.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "Tutorial/TKTNpc.h"
#include "View/Widget/TKBushNode.h"
#include "View/Widget/TKIntroGirlNode.h"
#include "View/Widget/TKTutorialNode.h"
#include "game/iso/IsoTestEnv.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace TillKeep;

namespace {

const ccColor3B kGround = {60, 110, 60};

class TutorScreens : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    view = testkit::ensureGLView(1280, 480);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(1280, 480, kResolutionExactFit);
    director = CCDirector::sharedDirector();
    // Nothing is culled against the stage in these pictures.
    gamekit::setIsoStageViewPorts(CCRect(-100000, -100000, 200000, 200000),
                                  CCRect(-100000, -100000, 200000, 200000));
    director->setOpenGLView(view);
    director->setProjection(kCCDirectorProjection2D);
    scene = CCScene::create();
    ground = CCLayerColor::create(ccc4(kGround.r, kGround.g, kGround.b, 255));
    scene->addChild(ground);
  }
  void TearDown() override {
    ground->removeAllChildrenWithCleanup(true);
    director->end();
    pump.step();
    IsoTest::TearDown();
  }
  // Pixels of the rectangle that are not the ground.
  int notGround(int x, int y, int w, int h) {
    const std::vector<uint8_t> px = testkit::readPixels(x, y, w, h);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      if (!testkit::near({px[i], px[i + 1], px[i + 2], px[i + 3]},
                         {kGround.r, kGround.g, kGround.b, 255}, 6)) {
        ++n;
      }
    }
    return n;
  }
  template <class T>
  T* character(const char* skin, int itemId, float x) {
    TKPlayerNpc* model = TKTNpc::guideModel(10, 10, skin);
    model->itemId = itemId;
    T* npc = T::create();
    npc->initData(model);
    npc->initSkin();
    npc->setPosition(CCPoint(x, 120));
    ground->addChild(npc);
    return npc;
  }

  testkit::FramePump pump;
  CCEGLView* view = nullptr;
  CCDirector* director = nullptr;
  CCScene* scene = nullptr;
  CCLayerColor* ground = nullptr;
};

TEST_F(TutorScreens, GuideCharactersAndSpeechFigures) {
  character<TKTNpc>("Girl", 1, 100);
  TKNewbieNpc* newbie = character<TKNewbieNpc>("Girl", TKNewbieNpc::kItemId, 260);
  newbie->setNPCState(3);
  newbie->showTip("npcTip_plantIntro");
  character<TKBushNpc>("Bush", TKBushNpc::kItemId, 700);
  TKIntroGirlNode* girl = TKIntroGirlNode::create();
  girl->setState(0, true);
  girl->setPosition(CCPoint(900, 40));
  ground->addChild(girl);
  TKBushNode* man = TKBushNode::create();
  man->setState("Man_UI", 2, true);
  man->setPosition(CCPoint(1120, 40));
  ground->addChild(man);
  director->runWithScene(scene);
  pump.step(40);
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("characters").c_str());
  // Each figure covers a good part of its place.
  EXPECT_GT(notGround(70, 90, 60, 110), 60 * 110 / 4);    // the walking girl
  EXPECT_GT(notGround(230, 90, 60, 110), 60 * 110 / 4);   // the newbie girl
  EXPECT_GT(notGround(270, 150, 260, 150), 260 * 150 / 3);  // her speech tip
  EXPECT_GT(notGround(670, 90, 60, 110), 60 * 110 / 4);   // the neighbour
  EXPECT_GT(notGround(850, 40, 100, 210), 100 * 210 / 4);  // the large girl
  EXPECT_GT(notGround(1070, 40, 100, 210), 100 * 210 / 4);  // the large neighbour
}

TEST_F(TutorScreens, TapAndSchematicAnimations) {
  const char* const names[] = {"Tutorial_FarmSchematic", "TutorialCaress", "Tutorial_AniMateSchematic"};
  float x = 220;
  for (const char* name : names) {
    TKTutorialNode* node = TKTutorialNode::create();
    node->setState_Tutorial(name, true, nullptr);
    ASSERT_NE(node->getSkeleton(), nullptr) << name;
    node->setPosition(CCPoint(x, 240));
    ground->addChild(node);
    x += 380;
  }
  TKTutorialNode* click = TKTutorialNode::create();
  click->setState_Tutorial("Tutorial_Click", true, nullptr);
  ASSERT_NE(click->getSkeleton(), nullptr);
  click->setPosition(CCPoint(1220, 400));
  ground->addChild(click);
  director->runWithScene(scene);
  pump.step(30);
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("animations").c_str());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_GT(notGround(220 + i * 380 - 170, 140, 340, 200), 340 * 200 / 2);  // the card
  }
  EXPECT_GT(notGround(1195, 340, 50, 80), 50 * 80 / 8);  // the tapping hand
}

}  // namespace
