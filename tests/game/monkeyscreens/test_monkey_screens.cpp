// The monkey thief drawn by the engine against the local game server, with a
// frame written after each step for review: a monkey idling by the sugar
// mill, one driven off, one caught in its cage with the reward bubble, and
// the caged one tapped (the reward collected, the monkey vanishing).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "Controller/CursorController.h"
#include "Controller/TKMonkeyManager.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoMonkey.h"
#include "View/Widget/TKMonkeyNode.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "testkit/FramePump.h"
#include "testkit/Pixels.h"

using TillKeep::TKIsoMonkey;
using TillKeep::TKMonkeyNode;

namespace {

constexpr int kMill = 4;

class MonkeyScreens : public isotest::WorkshopServerTest {
 protected:
  void shot(testkit::FramePump& pump, const char* tag) {
    pump.step(2);
    const std::string path = testkit::dumpFramebuffer(tag);
    EXPECT_FALSE(path.empty());
    std::printf("screenshot: %s\n", path.c_str());
  }
  void drop(TKIsoMonkey* monkey, int kind) {
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->kind = kind;
    tool->target = monkey;
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    monkey->onFingerOver();
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
  }
  bool steps(testkit::FramePump& pump, const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      pump.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST_F(MonkeyScreens, OnABuildingDrivenOffCaughtAndCollected) {
  testkit::FramePump pump;
  engine2d::CCEGLView* view = testkit::ensureGLView(960, 400);
  view->setDesignResolutionSize(960, 400, engine2d::kResolutionExactFit);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.bringMonkey(player()->gameuid, kMill));
  const std::time_t was = std::time(nullptr);
  while (std::time(nullptr) == was) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(login());
  TillKeep::TKEntity* mill = player()->getBuilding(kMill);
  ASSERT_NE(mill, nullptr);
  // Everything in view (the logins reset the controller's stage).
  gamekit::setIsoStageViewPorts(engine2d::CCRect(-100000, -100000, 200000, 200000),
                                engine2d::CCRect(-100000, -100000, 200000, 200000));

  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCLayerColor* ground = engine2d::CCLayerColor::create(engine2d::ccc4(96, 140, 70, 255));
  scene->addChild(ground);
  TKIsoMonkey* monkeys[3] = {};
  for (int i = 0; i < 3; ++i) {
    const float x = 170.0f + 300.0f * static_cast<float>(i);
    if (engine2d::CCSprite* building =
            TillKeep::TKTextureController::shared()->createSpriteTryFromSheet(
                "sugar mill_1_SW.png")) {
      building->setAnchorPoint(engine2d::CCPoint(0.5f, 0));
      building->setPosition(engine2d::CCPoint(x - 40, 110));
      ground->addChild(building);
    }
    monkeys[i] = TKIsoMonkey::create();
    monkeys[i]->setCurBuilding(mill);
    monkeys[i]->initSkin();
    monkeys[i]->setPosition(engine2d::CCPoint(x + 40, 100));
    ground->addChild(monkeys[i]);
  }
  director->runWithScene(scene);
  ASSERT_TRUE(steps(pump, [&] { return monkeys[2]->getState() == TKMonkeyNode::IDLE; }));
  shot(pump, "monkey_by_the_mill");

  // The third is caught with the seed farm's net and shows its reward.
  ASSERT_EQ(session()->getItemCountInPackageById(350001), 1);
  drop(monkeys[2], TKIsoMonkey::kNetTool);
  ASSERT_TRUE(steps(pump, [&] { return monkeys[2]->getArrestReward() != nullptr; }));
  // The second is driven off (the server has no second monkey to pay for).
  player()->visitEnergy = 2;
  drop(monkeys[1], TKIsoMonkey::kHandTool);
  for (int i = 0; i < 20; ++i) pump.step();
  EXPECT_EQ(monkeys[1]->getState(), TKMonkeyNode::DRIVEN);
  EXPECT_NE(monkeys[2]->getMonkeyNode()->getChildByTag(TKIsoMonkey::kBubbleTag), nullptr);
  shot(pump, "monkey_idle_driven_caged");

  // The caged one tapped: its reward goes and the monkey vanishes.
  monkeys[2]->onClick();
  for (int i = 0; i < 12; ++i) pump.step();
  EXPECT_EQ(monkeys[2]->getState(), TKMonkeyNode::DISAPPEAR);
  shot(pump, "monkey_reward_collected");

  for (TKIsoMonkey* monkey : monkeys) monkey->dispose();
  ground->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
  gamekit::pumpFrames(30);
  TillKeep::TKMonkeyManager::shared()->stop();
}

}  // namespace
