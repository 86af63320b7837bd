// The order visitor against the local game server: a completed order takes
// the items from the package, and the server's next order comes back with a
// five-minute cool-down; a completion the server refuses puts the items and
// the reward back on screen; the truck's reward and the VIP points reach the
// server.
#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/OrderUtil.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Widget/TKTruckNode.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "VisitorTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/GiftState.h"

using namespace TillKeep;
using engine2d::CCDictionary;

namespace {

class VisitorServer : public visitortest::VisitorTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    VisitorTest::SetUp();
    clock.reset();  // the server checks envelope times against its own clock
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    gamekit::resetGui();
    // A request an earlier case left waiting (sent when no server answered)
    // must not reach this case's server and land its reply in this case.
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    stopServer();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    VisitorTest::TearDown();
  }

  // Logs in; the player and the orders of the farm go into the model, its
  // buildings do not.
  bool login() {
    if (!ServerFarmEnv::login("dev:visitor-player", "visitor-device")) return false;
    player()->setData(loginData());
    session()->setLoginData(loginData());
    session()->setLoadGameData(loadGameData());
    return true;
  }
  TKUserOrder* firstOrder() {
    return dynamic_cast<TKUserOrder*>(session()->npcOrderList->objectAtIndex(0));
  }

};

TEST_F(VisitorServer, CompletedOrderBringsTheNextOrderAfterFiveMinutes) {
  ASSERT_TRUE(login());
  ASSERT_NE(session()->npcOrderList, nullptr);
  ASSERT_EQ(session()->npcOrderList->count(), 1u);
  EXPECT_EQ(firstOrder()->orderInput, "100003:2");
  const int wheat = session()->getItemCountInPackageById(100003);
  const int coinsBefore = player()->coin;
  player()->level = 6;  // visitors come from level 5
  manager()->start();
  ASSERT_EQ(visitors("ORDER_NPC").size(), 1u);
  TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
  girl->completeOrderAction(0);
  EXPECT_EQ(session()->getItemCountInPackageById(100003), wheat - 2);
  EXPECT_TRUE(girl->getIsMoving()) << "she cheers, then leaves";
  ASSERT_TRUE(gamekit::pumpUntil([&] { return firstOrder()->dataId == 2; }));
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);
  const int wait = firstOrder()->coolTime - CommUtil::getCurrentTime();
  EXPECT_GT(wait, 290);
  EXPECT_LE(wait, 300);

  landFlights();
  EXPECT_EQ(player()->coin, coinsBefore + 30);

  // The screen offers the new order before its cool-down: the server
  // refuses, and the items and the coins come back.
  const int coins = player()->coin;
  const int left = session()->getItemCountInPackageById(firstOrder()->orderInput.substr(0, 6));
  manager()->stop();
  gamekit::resetIsoStage();
  firstOrder()->coolTime = 0;
  manager()->addNpc(false, false);
  TKIsoPlayerNpc* early = visitors("ORDER_NPC")[0];
  early->completeOrderAction(0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderFinish") == 2; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return session()->getItemCountInPackageById(firstOrder()->orderInput.substr(0, 6)) == left;
  }));
  landFlights();
  EXPECT_EQ(player()->coin, coins);
  manager()->stop();
}

class TruckReply : public engine2d::CCObject {
 public:
  void got(engine2d::CCObject* reply) { OrderUtil::finishBack(reply); }
};

TEST_F(VisitorServer, DeliveredTruckOrderRidesOffAndTheTruckTapCollectsIt) {
  ASSERT_TRUE(login());
  ASSERT_NE(session()->orderList, nullptr);
  ASSERT_GT(session()->orderList->count(), 0u);
  player()->level = 6;
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":6}"));
  manager()->start();
  ASSERT_TRUE(manager()->hasTruck());
  // What the order dialog's deliver button does.
  auto* replies = new TruckReply();  // the callback keeps it
  replies->autorelease();
  OrderUtil::selectTab = dynamic_cast<TKUserOrder*>(session()->orderList->objectAtIndex(0));
  OrderUtil::doCompleteAction(
      engine2d::CCCallFuncO::create(replies, callfuncO_selector(TruckReply::got), nullptr), 0);
  manager()->truckLeave();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return manager()->getisLeaving(); }));
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "coin:40,exp:6");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderFinish") == 1; }));
  // Back from the trip (22 s on the scheduler), a tap on the truck collects.
  run(22.5f);
  EXPECT_FALSE(manager()->getisLeaving());
  ASSERT_TRUE(manager()->getcanGetReward());
  const int coins = player()->coin;
  truckOnStage()->onClick();
  landFlights();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderGetReward") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(player()->coin, coins + 40);
  EXPECT_FALSE(manager()->getcanGetReward());
  // Its coin popped, the truck is unloaded.
  run(TKIsoTruck::kCoinPopSeconds + 0.2f);
  ASSERT_NE(truckOnStage()->getTruckNode(), nullptr);
  EXPECT_EQ(truckOnStage()->getTruckNode()->getState(), 0) << "empty after the collection";
  // No buff ever ran: the collection asks for none.
  for (const auto& request : server.captured()) {
    if (request.body.find("order/OrderGetReward") != std::string::npos) {
      EXPECT_EQ(request.body.find("useBuff"), std::string::npos) << request.body;
    }
  }
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "");
  OrderUtil::selectTab = nullptr;
  manager()->stop();
}

TEST_F(VisitorServer, TheTrucksTickAsksForATruckOrderWhoseWaitIsOver) {
  ASSERT_TRUE(login());
  ASSERT_GT(session()->orderList->count(), 0u);
  player()->level = 6;
  manager()->start();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  // No order board on this farm: the truck's tick is the dialog's clock.
  auto* slot = dynamic_cast<TKUserOrder*>(session()->orderList->objectAtIndex(0));
  slot->orderInput.clear();
  slot->orderOutput.clear();
  slot->coolTime = CommUtil::getCurrentTime() - 1;
  OrderCarLayer::shared()->getAddNewSuc()->setObject(engine2d::CCInteger::create(slot->dataId),
                                                     std::to_string(slot->dataId));
  truck->onGameTick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderAddNew") == 1; }));
  gamekit::pumpFrames(20);
  truck->onGameTick();
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 1) << "asked once";
  gamekit::resetPopupManager();  // the server's answer for a slot it never emptied
  OrderCarLayer::shared()->getAddNewSuc()->removeAllObjects();
  manager()->stop();
}

TEST_F(VisitorServer, VipDailyPointsStayOnlyWhenTheServerAgrees) {
  ASSERT_TRUE(login());
  player()->level = 10;
  // The screen thinks the player a VIP; the server does not.
  session()->vip->getUserData()->vipEndTime = CommUtil::getCurrentTime() + 3600;
  TKVipFuncData* func = TKVipFuncData::create();
  func->funcId = 2;
  func->maxUses = 5;
  session()->vip->getFuncDataList()->addObject(func);
  const int points = player()->points;
  TKIsoUnmoveable* building = TKIsoUnmoveable::create();
  building->initDataById(200020);
  building->initSkin();
  building->onClick();
  EXPECT_EQ(player()->points, points + 5);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("VipCardCmd") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == points; }));
  landFlights();
  building->dispose();
}

TEST_F(VisitorServer, GiftTheServerDoesNotHoldGoesBackToTheBuilding) {
  ASSERT_TRUE(login());
  player()->level = 10;
  gamekit::setPendingGiftCount(1);
  manager()->addGiftBuild();
  ASSERT_NE(manager()->_getGiftBuild(), nullptr);
  // The screen holds a gift the server does not: it comes back.
  CCDictionary* pending = CCDictionary::create();
  pending->setObject(engine2d::CCString::create("3"), "100001");
  session()->setGiftCardReward(pending);
  const int barley = session()->getItemCountInPackageById(100001);
  manager()->getGiftCardReward();
  EXPECT_EQ(session()->getItemCountInPackageById(100001), barley + 3);
  EXPECT_EQ(session()->getGiftCardReward(), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ThanksLetterCmd") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getGiftCardReward() != nullptr; }));
  EXPECT_EQ(session()->getItemCountInPackageById(100001), barley);
  landFlights();  // the gift's flight ends at the HUD
  session()->setGiftCardReward(nullptr);
}

}  // namespace
