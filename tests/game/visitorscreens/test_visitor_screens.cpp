// Pictures of the visitors' feature in a running scene: the row of service
// buildings with their bubbles, and the order visitor walking in with her
// order bubble next to the banker and the full truck. Written to
// FARM_TEST_OUTPUT_DIR. A program of its own: each case ends the director
// it ran its scene on.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Iso/TKIsoTruck.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GiftState.h"
#include "gamekit/doubles/VisitorDialogs.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using namespace TillKeep;
using namespace engine2d;

namespace {

const ccColor4B kGround = {96, 140, 70, 255};

class VisitorScreens : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    clock.reset(new gamekit::ScopedDeviceTime(2000000000));
    TKGameObjectManager::shared()->reset();
    gamekit::resetVisitorDialogs();
    gamekit::resetTKGiftController();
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
    ground = CCLayerColor::create(kGround);
    scene->addChild(ground);
  }
  void TearDown() override {
    ground->removeAllChildrenWithCleanup(true);
    director->end();
    pump.step();
    TKNpcManager::shared()->stop();
    gamekit::resetVisitorDialogs();
    gamekit::resetTKGiftController();
    TKGameObjectManager::shared()->reset();
    clock.reset();
    IsoTest::TearDown();
  }
  TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  TKNpcManager* manager() { return TKNpcManager::shared(); }
  // Pixels of the window that are not the ground.
  int notGround() {
    const std::vector<uint8_t> px = testkit::readPixels(0, 0, 1280, 480);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      if (!testkit::near({px[i], px[i + 1], px[i + 2], px[i + 3]},
                         {kGround.r, kGround.g, kGround.b, 255}, 6)) {
        ++n;
      }
    }
    return n;
  }
  std::string shoot(const char* tag) {
    const std::string path = testkit::dumpFramebuffer(tag);
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  testkit::FramePump pump;
  CCEGLView* view = nullptr;
  CCDirector* director = nullptr;
  CCScene* scene = nullptr;
  CCLayerColor* ground = nullptr;
};

TEST_F(VisitorScreens, ServiceBuildingsWithTheirBubbles) {
  player()->level = 20;
  ASSERT_NE(session()->orderList, nullptr);  // the session makes it empty
  for (int i = 1; i <= 6; ++i) {
    TKUserOrder* order = TKUserOrder::create();
    order->dataId = i;
    // Odd slots ready (nothing asked), even ones asking for what no package holds.
    if (i % 2 == 0) order->orderInput = "999999:1";
    session()->orderList->addObject(order);
  }
  session()->vip->getUserData()->vipEndTime = CommUtil::getCurrentTime() + 3600;
  TKVipFuncData* points = TKVipFuncData::create();
  points->funcId = 2;
  points->maxUses = 5;
  session()->vip->getFuncDataList()->addObject(points);
  gamekit::setPendingGiftCount(3);
  const int ids[] = {200001, 200003, 200004, 200010, 200012, 200014, 200020, 200021};
  CCNode* row = CCNode::create();
  row->setScale(0.7f);
  ground->addChild(row);
  float x = 120;
  for (int id : ids) {
    TKIsoUnmoveable* building = TKIsoUnmoveable::create();
    building->initDataById(id);
    building->initSkin();
    building->setPosition(CCPoint(x, 640));
    row->addChild(building);
    x += 205;
  }
  director->runWithScene(scene);
  pump.step(3);
  EXPECT_FALSE(shoot("service_buildings").empty());
  EXPECT_GT(notGround(), 1280 * 480 / 10) << "the buildings fill a good part of the row";
}

TEST_F(VisitorScreens, VisitorWalksInWithHerBubbleNextToTheTruck) {
  player()->level = 12;
  TKUserOrder* order = TKUserOrder::create();
  order->orderInput = "100003:2";
  order->orderOutput = "coin:30,exp:4";
  order->coolTime = 1;
  session()->npcOrderList->removeAllObjects();
  session()->npcOrderList->addObject(order);
  manager()->addNpc(true, false);
  TKIsoPlayerNpc* girl = manager()->getOrderNpc();
  ASSERT_NE(girl, nullptr);
  girl->initNpcTip();  // the bubble shows while she walks in this picture
  manager()->setBankerIsInit(true);
  manager()->addBanker();
  manager()->gettruckRewardData()->orderOutput = "coin:40";
  manager()->addTruck();
  // Off the stage, side by side on the picture's ground.
  TKIsoPlayerNpc* banker = nullptr;
  CCArray* placed = girl->getParent()->getChildren();
  for (unsigned int i = 0; i < placed->count(); ++i) {
    auto* npc = dynamic_cast<TKIsoPlayerNpc*>(placed->objectAtIndex(i));
    if (npc != nullptr && npc->isBanker()) banker = npc;
  }
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(manager()->getTruck(), nullptr);
  std::vector<CCNode*> shown = {girl, banker, manager()->getTruck()};
  float x = 200;
  for (CCNode* node : shown) {
    node->retain();
    node->removeFromParentAndCleanup(false);
    node->stopAllActions();
    node->setPosition(CCPoint(x, 120));
    ground->addChild(node);
    node->release();
    x += 330;
  }
  director->runWithScene(scene);
  pump.step(10, 0.05);
  EXPECT_FALSE(shoot("visitors_and_truck").empty());
  EXPECT_GT(notGround(), 1280 * 480 / 40);
  // The bubble hangs over the visitor.
  ASSERT_NE(girl->getSpinNode(), nullptr);
  EXPECT_NE(girl->getSpinNode()->getChildByTag(101), nullptr);
}

}  // namespace
