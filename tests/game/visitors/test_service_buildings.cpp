// The fixed service buildings: binding to their rows, the image each shows,
// the order car's slot bubbles, what a tap opens on the own and on a
// friend's farm, the VIP daily points, the jigsaw rules, the friend
// mailbox's sender tip, the free gift box's looks and the gift building.
#include <fstream>
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/GameEnv.h"
#include <gtest/gtest.h>

#include "View/Dlg/Trade/TradePopup.h"

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKUnmoveable.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Hud/Gui.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Dlg/Peddler/PeddlersRestUI.h"
#include "View/Dlg/Vip/TKVipDlg.h"
#include "View/Dlg/EnvelopePopup/EnvelopeLayer.h"
#include "View/Dlg/giftCardReward/giftCardRewardDlg.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKShowScrollingText.h"
#include "VisitorTestEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/ServiceDialogs.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "gamekit/GiftState.h"
#include "gamekit/ActivityKit.h"
#include "gamekit/doubles/VisitorDialogs.h"
#include "testkit/LogSink.h"

using namespace TillKeep;
using namespace engine2d;

namespace {

// A signing key while it lives, so that the requests a tap sends (the
// market's friend list) wait for a server instead of failing at once with an
// error dialog over the one the tap opens.
struct ScopedSigningKey {
  ScopedSigningKey() {
    const std::string dir = gamekit::makeTempDir();
    std::ofstream(dir + "signing.key") << "TESTSALT0123456789ab\n";
    TKSigningKey::setKeyFilePath(dir + "signing.key");
  }
  ~ScopedSigningKey() {
    TillKeep::TKNetController::purgeShared();
    TKSigningKey::setKeyFilePath("");
  }
};

class ServiceBuildings : public visitortest::VisitorTest {
 protected:
  // No session of an earlier case: a dialog a tap opens (the market asks
  // for the friend list) sends nothing, and nothing it sent retries into
  // the next case.
  void SetUp() override {
    VisitorTest::SetUp();
    TillKeep::TKNetDefault::clear();
  }
  void TearDown() override {
    TillKeep::TKNetController::purgeShared();
    VisitorTest::TearDown();
  }
  TKIsoUnmoveable* building(int id) {
    TKIsoUnmoveable* view = TKIsoUnmoveable::create();
    view->initDataById(id);
    if (view->getModel() == nullptr) return view;
    view->initSkin();
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  std::string rowName(int id) {
    auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
    return row != nullptr ? row->name : "";
  }
  std::string floated() {
    TKShowScrollingText* shown = TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
  }
  std::string text(const char* key) {
    return TKLocalization::sharedLocalization()->getRawText(key);
  }
  const std::vector<std::string>& dialogs() { return gamekit::serviceDialogCalls(); }
  // The session's jigsaw with two animal pages (or none), its play-time
  // refresh due now or in an hour.
  void jigsawRecord(bool pages, bool refreshDue) {
    const std::string next =
        refreshDue ? "0" : std::to_string(CommUtil::getCurrentTime() + 3600);
    CCDictionary* record = CCDictionary::create();
    record->setObject(CCString::create(next), "nexttime");
    CCDictionary* data = CCDictionary::create();
    data->setObject(record, "record");
    data->setObject(CCString::create(pages ? "10051|0|10038|0" : ""), "canPlay");
    session()->jigsaw->setData(data);
  }
  void makeVip(int dailyPoints) {
    TKGameVip* vip = session()->vip;
    vip->getUserData()->vipEndTime = CommUtil::getCurrentTime() + 3600;
    TKVipFuncData* func = TKVipFuncData::create();
    func->funcId = 2;
    func->maxUses = dailyPoints;
    vip->getFuncDataList()->addObject(func);
  }
};

TEST_F(ServiceBuildings, BindToTheirRowsAndAnIdWithoutARowStaysEmpty) {
  for (int id = 200001; id <= 200036; ++id) {
    SCOPED_TRACE(id);
    TKIsoUnmoveable* view = TKIsoUnmoveable::create();
    view->initDataById(CCString::createWithFormat("%d", id));
    ASSERT_NE(view->getModel(), nullptr);
    EXPECT_NE(dynamic_cast<TKUnmoveable*>(view->getModel()), nullptr);
    EXPECT_EQ(view->getBuildingId(), id);
    EXPECT_EQ(view->getModel()->itemId, id);
    view->dispose();
  }
  TKIsoUnmoveable* none = TKIsoUnmoveable::create();
  none->initDataById(100003);  // an item, not a building
  none->initDataById(static_cast<CCString*>(nullptr));
  EXPECT_EQ(none->getModel(), nullptr);
  none->initSkin();
  EXPECT_EQ(none->getSkin(), nullptr) << "no skin without a row";
  none->onClick();
  none->onGameTick();
}

// Every event kind the board announces has its own picture, so the board
// keeps a size to tap; a kind without one keeps the plain board.
TEST_F(ServiceBuildings, TheEventBoardHasAPictureForEachEventKind) {
  player()->level = 20;
  const std::string plain = rowName(200014) + "_1_SW.png";
  const struct {
    const char* kind;
    bool own;
  } cases[] = {{"npcOrder", true},
               {"trainOrder", true},
               {"contributeActivity", true},
               {"animalMate", true},
               {"springFair", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    gamekit::setGlobalActivity(c.kind, false);
    TKIsoUnmoveable* board = building(200014);
    EXPECT_EQ(board->getImageName(),
              c.own ? rowName(200014) + "_" + c.kind + ".png" : plain);
    // A picture of the sheets, not the missing-image stand-in.
    EXPECT_NE(TillKeep::TKTextureController::shared()->createSpriteFrameFromSheet(
                  board->getImageName().c_str()),
              nullptr);
    ASSERT_NE(board->getSkin(), nullptr);
    CCNode* image = board->getSkin()->getChildByTag(200014);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->getContentSize().width, 0.0f);
    EXPECT_GT(image->getContentSize().height, 0.0f);
  }
}

TEST_F(ServiceBuildings, ImageNamesFollowTheIdAndTheState) {
  player()->level = 20;
  EXPECT_EQ(building(200014)->getImageName(), rowName(200014) + "_1_SW.png");
  gamekit::setGlobalActivity("npcOrder", false);
  TKIsoUnmoveable* board = building(200014);
  EXPECT_EQ(board->getImageName(), rowName(200014) + "_npcOrder.png");
  EXPECT_EQ(board->getModel()->level, 1);
  gamekit::setGlobalActivity("trainOrder", true);
  EXPECT_EQ(building(200014)->getImageName(), "GlobalActivityBoard_carOrder.png");
  // A kind from the server that is no plain name never becomes a file name.
  gamekit::setGlobalActivity("../../secret", false);
  EXPECT_EQ(building(200014)->getImageName(), rowName(200014) + "_1_SW.png");

  gamekit::setPendingGiftCount(2);
  EXPECT_EQ(building(200010)->getImageName(), rowName(200010) + "_1_SW.png");
  gamekit::setPendingGiftCount(3);
  EXPECT_EQ(building(200010)->getImageName(), rowName(200010) + "_2_SW.png");
  EXPECT_EQ(building(200020)->getImageName(), rowName(200020) + ".png");
  EXPECT_EQ(building(200036)->getImageName(), rowName(200036) + ".png");
  EXPECT_EQ(building(200005)->getImageName(), rowName(200005) + "_1_SW.png");

  // The free gift box shows its calendar until today is signed.
  TKUserSignIn* record = TKUserSignIn::create();
  record->nowDate = "2026-12-5";
  record->signList = "1,2,3";
  session()->setUserSigninData(record);
  TKIsoUnmoveable* box = building(200011);
  EXPECT_EQ(box->getImageName(), rowName(200011) + "_date.png");
  EXPECT_EQ(box->getModel()->level, 2);
  gamekit::setCanGetGift(true);
  box->onGameTick();
  EXPECT_EQ(box->getModel()->level, 2) << "the calendar stays until today is signed";
  record->signList = "1,2,3,5";
  box->onGameTick();
  EXPECT_EQ(box->getModel()->level, 0);
  EXPECT_EQ(box->getImageName(), rowName(200011) + "_1_SW.png");
  box->onGameTick();
  EXPECT_EQ(box->getModel()->level, 1);
  EXPECT_EQ(box->getImageName(), rowName(200011) + "_1_SW_1.png");
  gamekit::setCanGetGift(false);
  box->onGameTick();
  EXPECT_EQ(box->getModel()->level, 0);
  EXPECT_EQ(building(200011)->getImageName(), rowName(200011) + "_1_SW.png") << "signed today";
}

TEST_F(ServiceBuildings, FarmhouseGrowsWithTheHomeLevel) {
  // Home level from the claimed achievement stages: none 1, 9 flags 4, 27 flags 9.
  const struct {
    int records;
    const char* frame;
    CCPoint skin;
  } cases[] = {
      {0, "_1_SW.png", CCPoint(28, -276)},
      {3, "_2_SW.png", CCPoint(20, -284)},
      {9, "_3_SW.png", CCPoint(13, -292)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    session()->userAchievementList->removeAllObjects();
    for (int i = 0; i < c.records; ++i) {
      TKUserAchievement* record = TKUserAchievement::create();
      record->dataId = 40001 + i;
      record->status = "1,1,1";
      session()->userAchievementList->addObject(record);
    }
    TKIsoUnmoveable* house = building(200002);
    EXPECT_EQ(house->getImageName(), rowName(200002) + c.frame);
    EXPECT_TRUE(house->getSkin()->getPosition().equals(c.skin));
    EXPECT_EQ(house->getModel()->level, session()->getHomeLevel());
    // Not above the level shown: the look stays.
    house->homeSkinUpdate();
    EXPECT_EQ(house->getImageName(), rowName(200002) + c.frame);
  }
  session()->userAchievementList->removeAllObjects();
}

TEST_F(ServiceBuildings, CircusHiddenBelowLevelSixAndNoAchievementBubbleOnAFriendsFarm) {
  player()->level = 5;
  EXPECT_FALSE(building(200017)->getSkin()->isVisible());
  player()->level = 6;
  EXPECT_TRUE(building(200017)->getSkin()->isVisible());
  EXPECT_EQ(building(200002)->getBubbleNode()->getChildrenCount(), 1u) << "own farm";
  TKPlayer* friendPlayer = TKPlayer::create();
  TKGameController::shared()->setNeighbor(friendPlayer);
  EXPECT_EQ(building(200002)->getBubbleNode()->getChildrenCount(), 0u);
  TKGameController::shared()->setNeighbor(nullptr);
}

TEST_F(ServiceBuildings, ReachingLevelSixRevealsTheCircusAndMakesItsFirstBoxFree) {
  player()->level = 5;
  TKIsoUnmoveable* circus = building(200017);
  ASSERT_FALSE(circus->getSkin()->isVisible());
  player()->level = 6;
  TillKeep::TKStaticData::shared()->setIsFreeOpenCircus(0);
  TillKeep::Gui::shared()->revealCircus();
  EXPECT_TRUE(circus->getSkin()->isVisible());
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsFreeOpenCircus(), 1);
  // Shown already: a second pass stores nothing.
  TillKeep::TKStaticData::shared()->setIsFreeOpenCircus(0);
  TillKeep::Gui::shared()->revealCircus();
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsFreeOpenCircus(), 0);
}

TEST_F(ServiceBuildings, OrderCarShowsNineSlotsAtMost) {
  ASSERT_NE(session()->orderList, nullptr);  // the session makes it empty
  for (int i = 1; i <= 11; ++i) {
    TKUserOrder* order = TKUserOrder::create();
    order->dataId = i;
    order->orderInput = "999999:1";
    session()->orderList->addObject(order);
  }
  auto* first = static_cast<TKUserOrder*>(session()->orderList->objectAtIndex(0));
  first->orderInput.clear();  // asks nothing: ready
  auto* second = static_cast<TKUserOrder*>(session()->orderList->objectAtIndex(1));
  second->orderInput.clear();  // deleted, waiting for its next order
  second->coolTime = CommUtil::getCurrentTime() + 900;
  player()->level = 2;
  EXPECT_EQ(building(200003)->getBubbleNode()->getChildrenCount(), 0u) << "below level 3";
  player()->level = 3;
  TKIsoUnmoveable* car = building(200003);
  CCArray* icons = car->getBubbleNode()->getChildren();
  ASSERT_EQ(car->getBubbleNode()->getChildrenCount(), 9u);
  EXPECT_TRUE(static_cast<CCNode*>(icons->objectAtIndex(0))->isVisible());
  EXPECT_FALSE(static_cast<CCNode*>(icons->objectAtIndex(1))->isVisible()) << "cooling down";
  EXPECT_NE(OrderCarLayer::shared()->getAddNewSuc()->objectForKey("2"), nullptr);
  // A refresh by the row name rebuilds the icons, not adds to them.
  NotifyUtil::shared()->postNotification(rowName(200003).c_str());
  EXPECT_EQ(car->getBubbleNode()->getChildrenCount(), 9u);
}

TEST_F(ServiceBuildings, OnAFriendsFarmOnlyMarketNewsAndStationAnswer) {
  ScopedSigningKey key;
  player()->level = 30;
  std::vector<TKIsoUnmoveable*> views;
  for (int id : {200001, 200002, 200003, 200004, 200011, 200020, 200021})
    views.push_back(building(id));
  TKPlayer* friendPlayer = TKPlayer::create();
  friendPlayer->level = 1;
  TKGameController::shared()->setNeighbor(friendPlayer);
  for (TKIsoUnmoveable* view : views) view->onClick();
  TKGameController::shared()->setNeighbor(nullptr);
  EXPECT_TRUE(dialogs().empty());
  ASSERT_NE(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TradePopup::shared())
      << gamekit::currentPopup()->getClassName();
  EXPECT_EQ(Newspaper::shared()->getbuilding(), views[3]);
  EXPECT_EQ(floated(), text("noAdvertisement"));
  for (TKIsoUnmoveable* view : views) EXPECT_FALSE(view->isBouncing()) << view->getBuildingId();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty());
}

TEST_F(ServiceBuildings, TapsOpenTheirFeatureAboveTheirLevel) {
  ScopedSigningKey key;
  const struct {
    int id;
    int level;
    std::vector<std::string> calls;
  } cases[] = {
      {200001, 5, {}},   // the market dialog itself, below
      {200005, 14, {}},  // the peddler's own dialogs: below
      {200011, 1, {}},  // the real gift box, below
      {200014, 1, {}},  // the real event board, below
      {200017, 6, {}},   // the circus hub itself, below
      {200006, 6, {}},   // the real lottery, below
  };
  session()->setLotteryData(CCDictionary::create());
  // The peddler rests: a tap on his station opens his rest dialog.
  TillKeep::TKPeddlersManager* peddlers = TillKeep::TKPeddlersManager::shared();
  CCDictionary* record = CCDictionary::create();
  const int now = TillKeep::CommUtil::getCurrentTime();
  record->setObject(engine2d::CCString::create(std::to_string(now)), "perUseTime");
  record->setObject(engine2d::CCString::create(std::to_string(now + 86400)), "serviceTime");
  peddlers->setPeddlersData(record);
  peddlers->setIsActivate(true);
  peddlers->setPeddlerState();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    TKIsoUnmoveable* view = building(c.id);
    // One level short: the level-open dialog, nothing else.
    player()->level = c.level - 1;
    if (c.level > 1) {
      gamekit::resetServiceDialogs();
      view->onClick();
      EXPECT_TRUE(dialogs().empty());
      EXPECT_EQ(gamekit::currentPopup(), TKLevelOpenLayer::shared());
      gamekit::resetPopupManager();
    }
    player()->level = c.level;
    gamekit::resetServiceDialogs();
    view->onClick();
    EXPECT_EQ(dialogs(), c.calls);
    if (c.id == 200011 || c.id == 200006) {
      TillKeep::TKPopup* real = TillKeep::LoginEveLayer2::shared();
      if (c.id == 200011) real = TillKeep::TKFreeGiftBoxLayer::shared();
      EXPECT_EQ(gamekit::currentPopup(), real);
      if (c.id == 200011) {
        EXPECT_EQ(TillKeep::TKFreeGiftBoxLayer::shared()->getBuilding(), view);
      } else {
        EXPECT_EQ(TillKeep::LoginEveLayer2::shared()->getTKIsoEntity(), view);
      }
      gamekit::resetPopupManager();
      real->purgePopup();
    }
    if (c.id == 200001) {
      // The tap closes the market's gate until the dialog goes again.
      ASSERT_NE(gamekit::currentPopup(), nullptr);
      EXPECT_EQ(gamekit::currentPopup(), TillKeep::TradePopup::shared())
          << gamekit::currentPopup()->getClassName();
      EXPECT_FALSE(TillKeep::TKGameController::shared()->isStallTapGate());
      TillKeep::TradePopup::shared()->onCloseBtn(nullptr, 0);
      EXPECT_TRUE(TillKeep::TKGameController::shared()->isStallTapGate());
      gamekit::resetPopupManager();
    }
    if (c.id == 200014) {
      EXPECT_EQ(gamekit::currentPopup(), TillKeep::GlobalActivityLayer::shared());
      EXPECT_EQ(TillKeep::GlobalActivityLayer::shared()->getBuilding(), view);
      gamekit::resetPopupManager();
      TillKeep::GlobalActivityLayer::shared()->setBuilding(nullptr);
    }
    if (c.id == 200017) {
      EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKNewCircusLayer::shared());
      gamekit::resetPopupManager();
    }
  }
  gamekit::resetPopupManager();
  player()->level = 14;
  building(200005)->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::PeddlersRestUI::shared());
  gamekit::resetPopupManager();
  peddlers->reset();
  // The album building opens the animal book, which then does not lead to
  // the zoo-animal house dialog.
  TillKeep::TKAnimalBookLayer::shared()->setCanOpenAniDlg(true);
  building(200021)->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKAnimalBookLayer::shared());
  EXPECT_FALSE(TillKeep::TKAnimalBookLayer::shared()->getCanOpenAniDlg());
  gamekit::resetPopupManager();
  // The slot machine without lottery data is under repair.
  session()->setLotteryData(nullptr);
  gamekit::resetServiceDialogs();
  building(200006)->onClick();
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(floated(), text("maintenance"));
}

TEST_F(ServiceBuildings, BounceDoesNotRestartWhileItRuns) {
  player()->level = 10;
  TKIsoUnmoveable* view = building(200021);
  CCNode* image = view->getSkin()->getChildByTag(200021);
  ASSERT_NE(image, nullptr);
  view->onClick();
  EXPECT_TRUE(view->isBouncing());
  view->onClick();
  EXPECT_EQ(CCDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(image),
            1u)
      << "one bounce";
  wake(image);
  run(0.3f);
  EXPECT_FALSE(view->isBouncing());
}

TEST_F(ServiceBuildings, OrderCarCollectsAWaitingTruckRewardInsteadOfOpening) {
  player()->level = 5;
  ASSERT_NE(session()->orderList, nullptr);  // the session makes it empty
  TKIsoUnmoveable* car = building(200003);
  car->onClick();
  EXPECT_EQ(gamekit::currentPopup(), OrderCarLayer::shared()) << "the truck orders";
  EXPECT_EQ(OrderCarLayer::shared()->getbuilding(), car);
  gamekit::resetPopupManager();
  manager()->addTruck();
  manager()->gettruckRewardData()->orderOutput = "coin:5";
  manager()->setcanGetReward(true);
  testkit::LogSink log;
  car->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty()) << "collected, not opened";
  // The truck asked the server for its reward (no server here: unsent).
  EXPECT_TRUE(log.contains("order/OrderGetReward not sent")) << "the truck collects";
  landFlights();  // the coins' flight ends here, not in a later case
}

TEST_F(ServiceBuildings, VipDailyPointsOnceThenTheDialog) {
  player()->level = 10;
  player()->points = 3;
  makeVip(6);
  TKIsoUnmoveable* vip = building(200020);
  ASSERT_EQ(vip->getBubbleNode()->getChildrenCount(), 1u) << "the points bubble";
  // The request cannot leave here (no signing key): it fails at once and
  // the points are taken back; the use stays counted.
  testkit::LogSink log;
  vip->onClick();
  EXPECT_TRUE(log.contains("VipCardCmd"));
  EXPECT_EQ(player()->points, 3);
  EXPECT_EQ(session()->vip->getFuncUsed(2), 1);
  EXPECT_EQ(vip->getBubbleNode()->getChildrenCount(), 0u);
  EXPECT_TRUE(dialogs().empty());
  vip->onClick();
  EXPECT_EQ(player()->points, 3);
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKVipDlg::shared()) << "the VIP dialog";
  gamekit::resetPopupManager();
  TillKeep::TKVipDlg::shared()->purgePopup();
  // One level short: the level-open dialog instead.
  player()->level = 6;
  vip->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TKLevelOpenLayer::shared());
  gamekit::resetPopupManager();
  player()->level = 10;
  landFlights();
  EXPECT_EQ(building(200020)->getBubbleNode()->getChildrenCount(), 0u) << "no bubble once used";
}

TEST_F(ServiceBuildings, JigsawRules) {
  ScopedSigningKey key;  // the board's page request waits instead of failing
  TKStaticData* settings = TKStaticData::shared();
  const int saved = settings->getJigGuideInt("Guide", 0);
  settings->setJigGuideInt("Guide", 0);
  player()->level = 9;
  TKIsoUnmoveable* jigsaw = building(200036);
  ASSERT_NE(jigsaw->getArrow(), nullptr);
  EXPECT_FALSE(jigsaw->getArrow()->isVisible()) << "hidden below level 10";
  jigsaw->onClick();
  EXPECT_EQ(floated(), text("comingsoon"));
  jigsawRecord(true, false);
  jigsaw->onClick();
  EXPECT_EQ(floated(), TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "10"));
  EXPECT_EQ(settings->getJigGuideInt("Guide", 0), 0) << "the arrow stays";
  player()->level = 10;
  jigsaw = building(200036);
  EXPECT_TRUE(jigsaw->getArrow()->isVisible());
  jigsaw->onClick();
  EXPECT_FALSE(jigsaw->getArrow()->isVisible());
  EXPECT_EQ(settings->getJigGuideInt("Guide", 0), 1);
  ASSERT_TRUE(TKJigsawDlg::hasShared());
  EXPECT_EQ(gamekit::currentPopup(), TKJigsawDlg::shared()) << "the board opens";
  EXPECT_EQ(building(200036)->getArrow(), nullptr) << "no arrow once the guide ran";
  gamekit::resetPopupManager();
  TKJigsawDlg::shared()->purgePopup();
  jigsawRecord(true, true);
  jigsaw->onClick();
  EXPECT_FALSE(TKJigsawDlg::hasShared()) << "the record refreshes first";
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  settings->setJigGuideInt("Guide", saved);
}

TEST_F(ServiceBuildings, NewspaperPollWaitsFiveMinutesAndTriesAgainAfterAFailure) {
  player()->level = 10;
  Newspaper* paper = Newspaper::shared();
  paper->callTime = CommUtil::secondNow() - 200;
  TKIsoUnmoveable* stand = building(200004);
  ASSERT_TRUE(stand->isNewsPollReady());
  stand->onGameTick();
  EXPECT_EQ(paper->callTime, CommUtil::secondNow() - 200) << "not yet: 200 s since the last";
  paper->callTime = CommUtil::secondNow() - 300;
  testkit::LogSink log;
  stand->onGameTick();
  // Here the request cannot leave (no signing key) and fails at once: the
  // stand polls again five minutes later instead of never.
  EXPECT_TRUE(log.contains("mailbox/GetMailboxData"));
  EXPECT_TRUE(stand->isNewsPollReady());
  EXPECT_GE(paper->callTime, CommUtil::secondNow() - 1);
}

CCDictionary* mail(const char* key, int uid) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::createWithFormat("%d", uid), key);
  return d;
}

TEST_F(ServiceBuildings, MailboxTipRotatesOverCappedListsEveryThirtyOneTicks) {
  CCArray* pets = CCArray::create();
  for (int i = 1; i <= 7; ++i) pets->addObject(mail("gameuid", 100 + i));
  TKGameController::shared()->setPetMessageArr(pets);
  CCArray* received = CCArray::create();
  received->addObject(mail("gameuid", 200));
  CCArray* continuous = CCArray::create();
  CCDictionary* gift = mail("fgameuid", 300);
  gift->setObject(CCString::create("100003"), "itemid");  // an item, not a building: no sender
  continuous->addObject(gift);
  gamekit::setGiftLists(received, continuous, nullptr);
  TKIsoUnmoveable* box = building(200012);
  ASSERT_NE(box->getTipButton(), nullptr);
  EXPECT_TRUE(box->getTipButton()->isVisible());

  // 5 pets (of 7), 1 gift, 1 continuous gift: 7 places, then back to the start.
  std::vector<int> uids;
  for (int tick = 0; tick < 31 * 8; ++tick) {
    const int before = box->getTipUid();
    box->onGameTick();
    if (tick % 31 == 0) {
      uids.push_back(box->getTipUid());
    } else {
      EXPECT_EQ(box->getTipUid(), before) << "tick " << tick;
    }
  }
  EXPECT_EQ(uids, (std::vector<int>{101, 102, 103, 104, 105, 200, 0, 101}));

  // The sender 0 cannot be visited; any other is.
  testkit::LogSink log;
  NotifyUtil::shared()->postNotification(rowName(200012).c_str());  // restarts the rotation
  EXPECT_EQ(box->getTipIndex(), 0);
  for (int i = 0; i < 31 * 6 + 1; ++i) box->onGameTick();
  ASSERT_EQ(box->getTipUid(), 0);
  box->onTouchDown(nullptr, 0);
  EXPECT_TRUE(log.contains("ErrorUid0"));
  for (int i = 0; i < 31; ++i) box->onGameTick();
  ASSERT_EQ(box->getTipUid(), 101);
  box->onTouchDown(nullptr, 0);
  // The visit has begun: the world is loading the friend's farm.
  EXPECT_TRUE(TKGameController::shared()->isLoadingWorld());
  TKGameController::shared()->setLoadingWorld(false);
  gamekit::resetPopupManager();

  // On a friend's farm the button stays hidden and the avatar unchanged.
  TKPlayer* friendPlayer = TKPlayer::create();
  TKGameController::shared()->setNeighbor(friendPlayer);
  for (int i = 0; i < 40; ++i) box->onGameTick();
  EXPECT_FALSE(box->getTipButton()->isVisible());
  TKGameController::shared()->setNeighbor(nullptr);
}

TEST_F(ServiceBuildings, GiftBuildingLooksAndLeavesAtNoGifts) {
  gamekit::setPendingGiftCount(3);
  manager()->addGiftBuild();
  TKIsoUnmoveable* gift = manager()->_getGiftBuild();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->getImageName(), rowName(200010) + "_2_SW.png");
  gamekit::setPendingGiftCount(2);
  manager()->addGiftBuild();  // a second gift refreshes the same building
  EXPECT_EQ(manager()->_getGiftBuild(), gift);
  EXPECT_EQ(gift->getImageName(), rowName(200010) + "_1_SW.png");
  // The gift dialogs by what waits.
  session()->setGiftCardReward(CCDictionary::create());
  gift->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::giftCardRewardDlg::shared());
  gamekit::resetPopupManager();
  session()->setGiftCardReward(nullptr);
  session()->setgodReward(CCDictionary::create());
  gift->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::EnvelopeLayer::shared());
  EXPECT_EQ(TillKeep::EnvelopeLayer::shared()->getBuilding(), gift);
  gamekit::resetPopupManager();
  session()->setgodReward(nullptr);
  gift->onClick();  // nothing to send back: nothing opens
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_TRUE(dialogs().empty());
  // Collecting the gift card's reward: the request cannot leave here (no
  // signing key), so the barley flown into the package goes out again and
  // the gift waits in the building.
  CCDictionary* pending = CCDictionary::create();
  pending->setObject(CCString::create("3"), "100001");
  session()->setGiftCardReward(pending);
  const int barley = session()->getItemCountInPackageById(100001);
  testkit::LogSink log;
  manager()->getGiftCardReward();
  EXPECT_TRUE(log.contains("ThanksLetterCmd"));
  EXPECT_EQ(session()->getItemCountInPackageById(100001), barley);
  EXPECT_EQ(session()->getGiftCardReward(), pending);
  session()->setGiftCardReward(nullptr);
  gamekit::setPendingGiftCount(0);
  gift->retain();
  gift->resetGiftBuildSkin();
  EXPECT_EQ(gift->getParent(), nullptr);
  EXPECT_EQ(manager()->_getGiftBuild(), nullptr);
  gift->release();
}

}  // namespace
