// The travelling peddler against the local game server: his state from his
// record, the start by level, activation from his greeting, a wish sent as
// he sets off and his offers back from the server, the walk back once both
// his walk and the reply are done, buying an offer (and a refused purchase
// undone), collecting the item, refusing the offers, and buying days.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/Peddler/PeddlersRestUI.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/RechargeProbe.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::CommUtil;
using TillKeep::TKPeddlersManager;

namespace {

CCString* str(const std::string& s) { return CCString::create(s); }

CCDictionary* offer(const char* id, const char* cnt, const char* price) {
  CCDictionary* o = CCDictionary::create();
  o->setObject(str(id), "id");
  o->setObject(str(cnt), "cnt");
  o->setObject(str(price), "price");
  return o;
}

class Peddler : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/peddler/peddler_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetRechargeLayer();
    peddlers()->reset();
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)));
    engine2d::CCNode* layer = gamekit::isoStage()->getBuildingLayer();
    entered = !layer->isRunning();
    if (entered) layer->onEnter();
  }
  void TearDown() override {
    peddlers()->reset();
    gamekit::resetPopupManager();
    if (entered) gamekit::isoStage()->getBuildingLayer()->onExit();
    gamekit::resetIsoStage();
    gamekit::resetFeatureManagers();
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  static TKPeddlersManager* peddlers() { return TKPeddlersManager::shared(); }
  // The game's server time: the device clock plus the offset the login measured.
  int now() const { return CommUtil::getCurrentTime(); }
  CCDictionary* record() { return peddlers()->getPeddlersData(); }
  // A record as the server keeps one: offers keyed "0", "1", ...
  CCDictionary* makeRecord(int perUse, int service) {
    CCDictionary* d = CCDictionary::create();
    d->setObject(str(std::to_string(perUse)), "perUseTime");
    d->setObject(str(std::to_string(service)), "serviceTime");
    d->setObject(CCDictionary::create(), "finalItem");
    d->setObject(CCDictionary::create(), "selectItem");
    return d;
  }
  // Scheduler time, the device clock moving with it (walks, ticks).
  void run(float seconds) {
    const int steps = static_cast<int>(seconds * 10 + 0.5f);
    for (int i = 0; i < steps; ++i) {
      if (i % 10 == 9) clock->advance(1);
      engine2d::CCDirector::sharedDirector()->getScheduler()->update(0.1f);
    }
  }
  // The server has seen `count` peddler commands and their replies are in.
  bool replied(int count) {
    return gamekit::pumpUntil([&] {
      return commandsSeen("ExpressCommand") >= count &&
             TillKeep::TKNetController::shared()->requestQueueIsEmpty();
    });
  }
  TillKeep::TKIsoPlayerNpc* npc() { return peddlers()->getPeddlerNpc(); }
  // Logs in, starts the peddler and activates him from his greeting.
  bool activated() {
    if (!login()) return false;
    peddlers()->start();
    if (npc() == nullptr || peddlers()->getIsActivate()) return false;
    peddlers()->onClick(npc());
    if (gamekit::currentPopup() != TillKeep::PeddlersBeginUI::shared()) return false;
    return replied(1) && peddlers()->getState() == "IS_OPEN";
  }
  // Activates, wishes for `item` and waits until he is back with offers.
  bool backWithOffers(const char* item) {
    if (!activated()) return false;
    peddlers()->gotoSearchItem(item);
    if (!replied(2)) return false;
    run(10.5f);  // his walk out
    run(8.5f);   // and back
    return peddlers()->getState() == "IS_AVAIABLE" && !npc()->getIsMoving();
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  bool entered = false;
};

TEST_F(Peddler, StateFollowsTheRecordInItsOrderOfPrecedence) {
  const int t = now();
  const struct {
    bool finalItem, offers;
    int perUse, service;
    const char* state;
  } cases[] = {
      {true, true, t, t - 5, "IS_FINISH"},        // an item waits, whatever else
      {false, true, t, t + 100, "IS_AVAIABLE"},   // offers over a rest
      {false, false, 0, t + 100, "IS_OPEN"},
      {false, false, t - 100, t + 100, "IS_COOL"},
      {false, false, t - 100, t - 1, "IS_CLOSE"},  // an ended service over a rest
      {false, false, t - 7200, t + 100, "IS_OPEN"},  // the rest is just over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    CCDictionary* d = makeRecord(c.perUse, c.service);
    if (c.finalItem) {
      CCDictionary* item = CCDictionary::create();
      item->setObject(str("3"), "100002");
      d->setObject(item, "finalItem");
    }
    CCArray* offers = CCArray::create();
    if (c.offers) offers->addObject(offer("100002", "3", "12"));
    d->setObject(offers, "selectItem");
    peddlers()->setPeddlersData(d);
    peddlers()->setState("");
    peddlers()->setPeddlerState();
    EXPECT_EQ(peddlers()->getState(), c.state);
  }
  // No record: the state stays as it was.
  peddlers()->setPeddlersData(nullptr);
  peddlers()->setState("IS_BUSY");
  peddlers()->setPeddlerState();
  EXPECT_EQ(peddlers()->getState(), "IS_BUSY");
}

TEST_F(Peddler, StartAdoptsTheSessionsRecordFromLevelFive) {
  ASSERT_TRUE(login());
  CCDictionary* d = makeRecord(0, now() + 3600);
  CCDictionary* offers = CCDictionary::create();
  offers->setObject(offer("100002", "3", "12"), "0");
  offers->setObject(offer("100002", "6", "20"), "1");
  d->setObject(offers, "selectItem");
  session()->setPeddlersData(d);

  player()->level = 4;
  peddlers()->start();
  EXPECT_EQ(npc(), nullptr);
  EXPECT_FALSE(peddlers()->getIsTicking());
  EXPECT_EQ(record(), nullptr);

  player()->level = 5;
  peddlers()->start();
  ASSERT_NE(npc(), nullptr);
  EXPECT_EQ(npc()->getParent(), gamekit::isoStage()->getBuildingLayer());
  EXPECT_TRUE(peddlers()->getIsActivate());
  EXPECT_TRUE(peddlers()->getIsTicking());
  EXPECT_EQ(record(), session()->getPeddlersData()) << "works on the session's record";
  auto* list = dynamic_cast<CCArray*>(record()->objectForKey("selectItem"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2u);
  EXPECT_STREQ(static_cast<CCDictionary*>(list->objectAtIndex(1))->valueForKey("cnt")->getCString(),
               "6");
  EXPECT_EQ(peddlers()->getState(), "IS_AVAIABLE");
  // Below level 14 a tap shows the level-open dialog only.
  peddlers()->onClick(npc());
  EXPECT_NE(gamekit::currentPopup(), TillKeep::PeddlersBackUI::shared());
  player()->level = 14;
  peddlers()->onClick(npc());
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::PeddlersBackUI::shared());
}

TEST_F(Peddler, ActivationGivesADayAndAWishBringsTheServersOffers) {
  ASSERT_TRUE(activated());
  EXPECT_NEAR(record()->valueForKey("serviceTime")->intValue(), now() + 86400, 2);
  EXPECT_NE(lastBodyWith("doActivate"), "");
  // The greeting counts the day down and leads to the wish chooser.
  TillKeep::PeddlersBeginUI* begin = TillKeep::PeddlersBeginUI::shared();
  begin->onGameTick();
  EXPECT_EQ(begin->getEndTime(), record()->valueForKey("serviceTime")->intValue());
  EXPECT_NE(std::string(begin->getTimeInfoLb()->getString()), "");
  EXPECT_EQ(std::string(begin->getTimeInfoLb()->getString()),
            TillKeep::PeddlersBeginUI::countdownText(begin->getEndTime()));
  begin->onOkClick(nullptr, 0);
  TillKeep::PeddlerChooseUI* chooser = TillKeep::PeddlerChooseUI::shared();
  ASSERT_EQ(gamekit::currentPopup(), chooser);
  EXPECT_FALSE(chooser->getAddBtn()->isEnabled());
  CCArray* first = chooser->getCurListByIdx(0);
  ASSERT_NE(first, nullptr);
  chooser->updateRightLayer(static_cast<CCDictionary*>(first->objectAtIndex(0)));  // barley
  EXPECT_EQ(chooser->getChoosedId(), "100001");
  EXPECT_TRUE(chooser->getAddBtn()->isEnabled());
  chooser->onAddBtn(nullptr, 0);
  EXPECT_EQ(peddlers()->getState(), "IS_BUSY");
  EXPECT_TRUE(npc()->getIsMoving());
  // A tap while he is away finds him busy.
  gamekit::resetPopupManager();
  peddlers()->onClick(npc());
  EXPECT_EQ(gamekit::currentPopup(), nullptr);

  // The wish went as he set off; the reply comes before his 10-s walk
  // ends: he turns back only then.
  ASSERT_TRUE(replied(2));
  EXPECT_NE(lastBodyWith("doSearch").find("\"itemId\":\"100001\""), std::string::npos)
      << lastBodyWith("doSearch");
  EXPECT_EQ(peddlers()->getState(), "IS_AVAIABLE");
  EXPECT_TRUE(peddlers()->getCanBack());
  run(9.0f);
  EXPECT_TRUE(npc()->getIsMoving());
  run(1.5f);  // at the end, and straight back
  EXPECT_TRUE(npc()->getIsMoving());
  EXPECT_FALSE(peddlers()->getCanBack());
  run(8.5f);
  EXPECT_FALSE(npc()->getIsMoving());
  EXPECT_NE(npc()->getSpinNode()->getChildByTag(101), nullptr) << "his first offer's bubble";

  auto* offers = dynamic_cast<CCArray*>(record()->objectForKey("selectItem"));
  ASSERT_NE(offers, nullptr);
  ASSERT_EQ(offers->count(), 3u);
  auto* second = static_cast<CCDictionary*>(offers->objectAtIndex(1));
  EXPECT_STREQ(second->valueForKey("id")->getCString(), "100001");
  // His offers dialog shows the server's counts and prices.
  peddlers()->onClick(npc());
  TillKeep::PeddlersBackUI* back = TillKeep::PeddlersBackUI::shared();
  ASSERT_EQ(gamekit::currentPopup(), back);
  EXPECT_EQ(std::string(back->getNumLabel(1)->getString()),
            std::string(second->valueForKey("cnt")->getCString()) + "x");
  EXPECT_STREQ(back->getCoinLabel(1)->getString(), second->valueForKey("price")->getCString());
}

TEST_F(Peddler, BuyingAnOfferFetchesItAndATapCollectsIt) {
  ASSERT_TRUE(backWithOffers("100002"));
  auto* offers = dynamic_cast<CCArray*>(record()->objectForKey("selectItem"));
  auto* second = static_cast<CCDictionary*>(offers->objectAtIndex(1));
  second->retain();
  const int price = second->valueForKey("price")->intValue();
  const int count = second->valueForKey("cnt")->intValue();
  const int coins = player()->coin;
  const int held = session()->getItemCountInPackageById(100002);

  peddlers()->onClick(npc());
  TillKeep::PeddlersBackUI::shared()->onTwoClick(nullptr, 0);
  EXPECT_EQ(player()->coin, coins - price) << "taken at once";
  EXPECT_EQ(peddlers()->getState(), "IS_BUSY");
  ASSERT_TRUE(replied(3));
  EXPECT_NE(lastBodyWith("doBuy").find("\"itemIndex\":2"), std::string::npos)
      << lastBodyWith("doBuy");
  EXPECT_EQ(peddlers()->getState(), "IS_FINISH");
  auto* final = dynamic_cast<CCDictionary*>(record()->objectForKey("finalItem"));
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->valueForKey("100002")->intValue(), count);
  EXPECT_EQ(player()->coin, coins - price) << "the server's figure";
  run(10.5f);
  run(8.5f);
  EXPECT_FALSE(npc()->getIsMoving());

  // A tap collects: the item into the package, the server told.
  peddlers()->onClick(npc());
  EXPECT_EQ(session()->getItemCountInPackageById(100002), held + count);
  EXPECT_EQ(peddlers()->getState(), "IS_COOL");
  ASSERT_TRUE(replied(4));
  EXPECT_NE(lastBodyWith("doHarvest"), "");
  gamekit::pumpFrames(5);
  EXPECT_EQ(session()->getItemCountInPackageById(100002), held + count) << "kept after the reply";
  // Resting: his rest dialog.
  peddlers()->onClick(npc());
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::PeddlersRestUI::shared());
  second->release();
}

TEST_F(Peddler, ARefusedPurchaseGivesTheCoinsBackAndHeReturnsWithHisOffers) {
  ASSERT_TRUE(backWithOffers("100002"));
  // The server's coins run out meanwhile (spent on another device).
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"coin\":1}"));
  const int coins = player()->coin;
  peddlers()->onClick(npc());
  TillKeep::PeddlersBackUI::shared()->onOneClick(nullptr, 0);
  EXPECT_LT(player()->coin, coins);
  ASSERT_TRUE(replied(3));
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(peddlers()->getState(), "IS_AVAIABLE");
  EXPECT_EQ(peddlers()->getBuyItemIndex(), 0);
  run(10.5f);
  EXPECT_TRUE(npc()->getIsMoving()) << "on his way back";
  run(8.5f);
  EXPECT_FALSE(npc()->getIsMoving());
}

TEST_F(Peddler, TooFewCoinsOpenTheRechargeAndSendNothing) {
  ASSERT_TRUE(backWithOffers("100002"));
  player()->coin = 1;
  peddlers()->onClick(npc());
  TillKeep::PeddlersBackUI::shared()->onOneClick(nullptr, 0);
  EXPECT_EQ(player()->coin, 1);
  EXPECT_EQ(peddlers()->getState(), "IS_AVAIABLE");
  EXPECT_FALSE(npc()->getIsMoving());
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("ExpressCommand"), 2);
}

TEST_F(Peddler, RefusingRestsHimAndTheTickWakesHimAfterTwoHours) {
  ASSERT_TRUE(backWithOffers("100002"));
  TillKeep::TKLocalNotification* notes = TillKeep::TKLocalNotification::shared();
  const int before = notes->getNotifyCount("tomReady");
  peddlers()->onClick(npc());
  TillKeep::PeddlersBackUI::shared()->notChooseClick(nullptr, 0);
  EXPECT_EQ(peddlers()->getState(), "IS_COOL");
  EXPECT_EQ(notes->getNotifyCount("tomReady"), before < 1 ? 1 : before);
  ASSERT_TRUE(replied(3));
  EXPECT_NE(lastBodyWith("doNochoose"), "");
  // A second refusal later asks for no second reminder.
  EXPECT_TRUE(peddlers()->getIsTicking());
  // Two seconds short of the two hours' end the record holds (the server's
  // answer may have set its own time: the test's clock stands still while a
  // loaded machine's real one runs on).
  const int restEnds = record()->valueForKey("perUseTime")->intValue() + 7200;
  clock->advance(restEnds - now() - 2);
  run(1.0f);
  EXPECT_EQ(peddlers()->getState(), "IS_COOL");
  run(1.0f);
  EXPECT_EQ(peddlers()->getState(), "IS_OPEN");
  EXPECT_FALSE(peddlers()->getIsTicking());
}

TEST_F(Peddler, DaysBoughtAreCountedFromNowAndARefusalPutsTheOldTimesBack) {
  ASSERT_TRUE(activated());
  // Five days at U: U + 432000, whatever was left.
  const int cash = player()->points;
  player()->updateCashAndCoin(60, 0);  // what the service-time dialog takes
  peddlers()->gotoBuyTime("5", 2, 60);
  EXPECT_EQ(peddlers()->getState(), "IS_OPEN");
  EXPECT_NEAR(record()->valueForKey("serviceTime")->intValue(), now() + 432000, 1);
  ASSERT_TRUE(replied(2));
  EXPECT_NE(lastBodyWith("doBuyTime").find("\"timeId\":2"), std::string::npos);
  EXPECT_EQ(player()->points, cash - 60);
  const std::string end = record()->valueForKey("serviceTime")->getCString();

  // The server has no cash left for ten days: all as it was.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":0}"));
  player()->updateCashAndCoin(100, 0);
  peddlers()->gotoBuyTime("10", 3, 100);
  ASSERT_TRUE(replied(3));
  EXPECT_EQ(player()->points, cash - 60);
  EXPECT_EQ(std::string(record()->valueForKey("serviceTime")->getCString()), end);
}

}  // namespace
