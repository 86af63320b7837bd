// The order visitor against the local game server: a completed order takes
// the items from the package, and the server's next order comes back with a
// five-minute cool-down; a completion the server refuses puts the items and
// the reward back on screen; the truck's reward and the VIP points reach the
// server.
#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "VisitorTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/doubles/TKGiftController.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCObject;

namespace {

class Replies : public CCObject {
 public:
  void onSuccess(CCObject* result) {
    auto* r = dynamic_cast<TKNetResult*>(result);
    last = r != nullptr ? r->getResultData() : nullptr;
    CC_SAFE_RETAIN(last);
    ++answers;
  }
  void onFail(CCObject*) { ++answers; }
  ~Replies() override { CC_SAFE_RELEASE(last); }
  CCDictionary* last = nullptr;
  int answers = 0;
};

class VisitorServer : public visitortest::VisitorTest {
 protected:
  void SetUp() override {
    VisitorTest::SetUp();
    clock.reset();  // the server checks envelope times against its own clock
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    TKDatabaseDefault::shared();
    TKGlobalData* global = TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "ios";
    TKNetDefault::clear();
    TKGlobalDefine::shared()->setDeltaTime(0);
    gamekit::resetGui();
    // Commands of earlier cases may have made the network layer without
    // this server.
    TKNetController::purgeShared();
    TKHttpClient::destroyInstance();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(server.start(options));
    server.useAsGameServer();
    TKStaticData::shared();
    TKNetController::shared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  }
  void TearDown() override {
    TKNetController::purgeShared();
    TKHttpClient::destroyInstance();
    TKSigningKey::setKeyFilePath("");
    TKStaticData::purgeShared();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    VisitorTest::TearDown();
  }

  bool login() {
    gamekit::resetGameController();
    TKGameObjectManager::shared()->reset();
    TKNetDefault::setStringValueForKey("uid", "dev:visitor-player");
    TKNetDefault::setIntValueForKey("authcode", 0);
    Replies* replies = new Replies();
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", "visitor-device");
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::onSuccess), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::onFail), nullptr));
    command->doSend();
    const bool answered = gamekit::pumpUntil([&] { return replies->answers > 0; });
    CCDictionary* data = replies->last;
    auto* login =
        data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("login")) : nullptr;
    auto* load =
        data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("loadgame")) : nullptr;
    const bool ok = answered && login != nullptr && load != nullptr;
    if (ok) {
      TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
      TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
      player()->setData(login);
      session()->setLoginData(login);
      session()->setLoadGameData(load);
    }
    replies->release();
    return ok;
  }
  int commandsSeen(const std::string& name) {
    int n = 0;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands) n += seen == name ? 1 : 0;
    return n;
  }
  TKUserOrder* firstOrder() {
    return dynamic_cast<TKUserOrder*>(session()->npcOrderList->objectAtIndex(0));
  }

  gamekit::FarmServer server;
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

TEST_F(VisitorServer, DevPanelDeliversATruckOrderAndCollectsItsReward) {
  ASSERT_TRUE(login());
  ASSERT_NE(session()->orderList, nullptr);
  ASSERT_GT(session()->orderList->count(), 0u);
  player()->level = 6;
  manager()->start();
  ASSERT_TRUE(manager()->hasTruck());
  ASSERT_TRUE(TKDevPanel::run("Visitors", "Deliver a truck order and send the truck"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return manager()->getisLeaving(); }));
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "coin:40,exp:6");
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);
  // Back from the trip (22 s on the scheduler), the reward is collected.
  run(22.5f);
  EXPECT_FALSE(manager()->getisLeaving());
  ASSERT_TRUE(manager()->getcanGetReward());
  const int coins = player()->coin;
  ASSERT_TRUE(TKDevPanel::run("Visitors", "Collect the truck's reward"));
  landFlights();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderGetReward") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(player()->coin, coins + 40);
  EXPECT_FALSE(manager()->getcanGetReward());
  // No buff ever ran: the collection asks for none.
  for (const auto& request : server.captured()) {
    if (request.body.find("order/OrderGetReward") != std::string::npos) {
      EXPECT_EQ(request.body.find("useBuff"), std::string::npos) << request.body;
    }
  }
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "");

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
