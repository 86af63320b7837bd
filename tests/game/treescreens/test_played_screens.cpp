// The flows played by hand, against the local game server, with a frame
// written after each step for review: a fruit picked from a ripe tree, a
// withered tree revived by a friend and accepted, cows fed and one
// collected, a mushroom tree tapped.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Model/TKActivityGarbages.h"
#include "Model/TKFruit.h"
#include "Model/TKModelRows.h"
#include "Model/TKPasture.h"
#include "game/trees/TreesTestEnv.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Widget/TKFruitNode.h"
#include "gamekit/GroundScene.h"
#include "testkit/FramePump.h"
#include "testkit/Pixels.h"

namespace {

class PlayedScreens : public treestest::ServerTest {
 protected:
  template <class T>
  T* model(int id) {
    return entity<T>(id);
  }
  void shot(testkit::FramePump& pump, const char* tag) {
    pump.step(4);
    const std::string path = testkit::dumpFramebuffer(tag);
    EXPECT_FALSE(path.empty());
    std::printf("screenshot: %s\n", path.c_str());
  }
};

TEST_F(PlayedScreens, PickReviveFeedCollectAndTap) {
  gamekit::GroundScene screen(960, 400);
  testkit::FramePump& pump = screen.pump;
  ASSERT_TRUE(login());
  const int ripe = server.place(gameuid(), "buildings",
                                "{\"itemid\":\"270001\",\"plant_time\":\"now-4000\","
                                "\"harvest_cnt\":\"5\"}");
  const int revived = server.place(gameuid(), "buildings",
                                   "{\"itemid\":\"270002\",\"plant_time\":\"now-100\","
                                   "\"harvest_cnt\":\"9\",\"helped_state\":\"2\","
                                   "\"helped_uid\":\"7\"}");
  const int cows = server.place(gameuid(), "pasture",
                                "{\"itemid\":\"250001\",\"feed_info\":\"10001:0,10001:0\"}");
  ASSERT_GT(cows, 0);
  ASSERT_TRUE(login());
  // Everything in view (the logins reset the controller's stage).
  gamekit::setIsoStageViewPorts(engine2d::CCRect(-100000, -100000, 200000, 200000),
                                engine2d::CCRect(-100000, -100000, 200000, 200000));

  engine2d::CCLayerColor* ground = screen.ground;
  auto put = [&](TillKeep::TKIsoEntity* object, TillKeep::TKEntity* m, float x, float y) {
    object->initData(m);
    object->initSkin();
    object->setPosition(engine2d::CCPoint(x, y));
    ground->addChild(object);
  };
  auto* apple = TillKeep::TKIsoFruit::create();
  put(apple, model<TillKeep::TKFruit>(ripe), 90, 260);
  auto* pear = TillKeep::TKIsoFruit::create();
  put(pear, model<TillKeep::TKFruit>(revived), 260, 260);
  auto* pasture = TillKeep::TKIsoPasture::create();
  put(pasture, model<TillKeep::TKPasture>(cows), 500, 300);
  TillKeep::TKActivityGarbages* event = TillKeep::TKActivityGarbages::create();
  event->dataId = 501;
  event->activityGarbageRow = TillKeep::TKModelRows::activityGarbage(610001);
  auto* mushroom = TillKeep::TKIsoActivityGarbage::create();
  put(mushroom, event, 820, 200);
  screen.director->runWithScene(screen.scene);
  shot(pump, "before");

  // Pick one fruit of the ripe tree.
  engine2d::CCNode* fruit = apple->getFruitLayer()->getChildByTag(0);
  ASSERT_NE(nullptr, fruit);
  treestest::touchAt(fruit->convertToWorldSpace(engine2d::CCPoint(4, 4)));
  {
    treestest::HeldTool held(4, apple);
    apple->onFingerOver();
  }
  // The owner accepts the revival of the pear tree (its redraw puts it at its
  // cell; this picture keeps it in the row).
  pear->onClick();
  pear->setPosition(engine2d::CCPoint(260, 260));
  // Feed both cows for cash (no food in the package) and speed one up.
  auto* list = pasture->getAnimalLayer()->getChildren();
  for (unsigned int i = 0; i < list->count(); ++i) {
    static_cast<TillKeep::TKIsoPastureAnimal*>(list->objectAtIndex(i))->buyNeedSourceBack();
  }
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureFeed") == 2; }));
  auto* cow = static_cast<TillKeep::TKIsoPastureAnimal*>(list->objectAtIndex(0));
  cow->speedUpProducing(cow->getSpeedPoint());
  pasture->onGameTick();
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return commandsSeen("building/FruitHarvest") == 1 &&
           commandsSeen("building/FruitAcceptRevive") == 1 &&
           commandsSeen("building/PastureSpeedUp") == 1;
  }));
  gamekit::pumpFrames(5);
  shot(pump, "picked-revived-fed");

  // Collect the sped-up cow, tap the mushroom tree.
  {
    treestest::HeldTool held(2, pasture);
    const engine2d::CCRect* r = cow->getRect();
    treestest::touchAt(
        pasture->getAnimalLayer()->convertToWorldSpace(engine2d::CCPoint(r->getMidX(), r->getMidY())));
    pasture->onFingerOver();
  }
  treestest::player()->level = 16;
  mushroom->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureHarvest") == 1; }));
  gamekit::pumpFrames(5);
  pasture->onGameTick();
  shot(pump, "collected-tapped");
  EXPECT_TRUE(cow->isFeedable());
  EXPECT_EQ("3", pear->getTreeState());
  EXPECT_EQ(4u, apple->getFruitLayer()->getChildrenCount() + 1);

  screen.finish();
}

}  // namespace
