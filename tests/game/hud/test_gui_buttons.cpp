// The HUD's buttons over the generated layout: each reaches its feature's
// dialog through the popup manager (recording doubles until the features
// land), the shop's slide-in, the visiting bar and following a friend, the
// ten-day offer's button, the guard timer and the gift-box pig.
#include "gamekit/doubles/DialogOver.h"
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKActivityManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "HudTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "Controller/TKCharmRankController.h"
#include "Util/CommUtil.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "View/Dlg/Offers/TKDiscountLayer.h"
#include "View/Dlg/Offers/TKRechargePkg.h"
#include "Ext/TKConfirmLayer.h"
#include "View/Dlg/Limit/TKLimitDlg.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Widget/TKGuiPigNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "extensions.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "Tutorial/TKTAManager.h"
#include "gamekit/doubles/HudDoubles.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "gamekit/ActivityKit.h"
#include "testkit/LogSink.h"

namespace {

using namespace engine2d;
using engine2d::extension::CCControlButton;
using TillKeep::Gui;
using TillKeep::TKPlayer;

TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }

const std::vector<std::string>& calls() { return gamekit::featureCalls().calls(); }
bool called(const std::string& call) {
  return std::find(calls().begin(), calls().end(), call) != calls().end();
}

// The floating message shown last (the real one, or the recording double's).
std::string lastFloatingText() {
  if (auto* shown = TillKeep::TKShowScrollingText::getCurrent()) {
    if (shown->getLabel() != nullptr) return shown->getLabel()->getString();
  }
  const auto& texts = gamekit::scrollingTexts();
  return texts.empty() ? "" : texts.back();
}

class GuiButtonTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    if (HasFatalFailure()) return;
    // Dialogs go to the game scene's popup layer.
    gamekit::resetContainers();
    gamekit::gameSceneLayer();
    gamekit::resetFeatureManagers();
    gamekit::resetHudDoubles();
    gamekit::resetScrollingTexts();
    TillKeep::TKStaticData::shared()->setIsOpenInGui(0);
    showHud();
    gamekit::featureCalls().clear();
  }
  void TearDown() override {
    // A floating message goes with this test's scene.
    if (auto* shown = TillKeep::TKShowScrollingText::getCurrent()) shown->disposeScrollingText();
    gamekit::resetPopupManager();
    pump.step(30);
    gamekit::resetHudDoubles();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    HudTest::TearDown();
  }
  void press(const char* callback) {
    auto handler = hud->onResolveCCBCCControlSelector(hud, callback);
    ASSERT_NE(handler, nullptr) << callback;
    CCObject* sender = member("shopBtn");
    CCObject* target = hud;
    (target->*handler)(sender, 0);
  }
};

TEST_F(GuiButtonTest, EachButtonReachesItsDialog) {
  // The growth fund, the ten-day offer, the gift package, the gift box (the
  // code button) and the limited sale are the real dialogs.
  press("onSpecialActTwoClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKDiscountLayer::shared());
  gamekit::resetPopupManager();
  press("onRechargePkgClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargePkg::shared());
  gamekit::resetPopupManager();
  press("onCdKeyBtnClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKFreeGiftBoxLayer::shared());
  gamekit::resetPopupManager();
  TillKeep::TKFreeGiftBoxLayer::shared()->purgePopup();
  press("onGrowthClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKGrowthFundLayer::shared());
  gamekit::resetPopupManager();
  // The limited sale's dialog is the one the manager shows, modal; the
  // offers' buttons report their analytics events.
  testkit::LogSink log;
  press("onLimitIconClick");
  EXPECT_TRUE(log.contains("TKLimitDlg: OpenLimitPopupTimes"));
  // Without a game server here, the offer request the shown dialog sends
  // ends in the protocol's error message, which takes the dialog's place.
  ASSERT_NE(gamekit::currentPopup(), nullptr);
  EXPECT_TRUE(gamekit::currentPopup()->getClassName() == "TKLimitDlg" ||
              gamekit::currentPopup() == TillKeep::TKConfirmLayer::shared())
      << gamekit::currentPopup()->getClassName();
  EXPECT_TRUE(gamekit::currentPopup()->isModal());
  EXPECT_EQ(member("limitIconBtn")->numberOfRunningActions(), 0u);
}

TEST_F(GuiButtonTest, CurrencyButtonsOpenTheRechargeDialog) {
  // The coin, cash and energy buttons show the recharge dialog on their
  // tab; the first-recharge button shows the first-recharge dialog.
  struct Case {
    const char* callback;
    int tab;
  } cases[] = {{"onAddCoinBtn", 1}, {"onAddPointBtn", 0}, {"onEnergyAddClick", 2}};
  for (const Case& c : cases) {
    press(c.callback);
    ASSERT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeLayer::shared()) << c.callback;
    EXPECT_EQ(TillKeep::TKRechargeLayer::shared()->getCurrentTab(), c.tab) << c.callback;
    // The cash button tells the dialog it opened it.
    EXPECT_EQ(TillKeep::TKRechargeLayer::shared()->getisOpenInGui(), c.tab == 0) << c.callback;
    gamekit::resetPopupManager();
  }
  press("onRechargeActClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeActiveDlg::shared());
  gamekit::resetPopupManager();
}

TEST_F(GuiButtonTest, ChargeRankingOpensWhileTheRankingsAreFresh) {
  // A fixed clock: the freshness is judged against it.
  gamekit::ScopedDeviceTime clock(2000000000);
  const int now = TillKeep::CommUtil::getCurrentTime();
  struct Case {
    int stamp;
    bool opens;
  } cases[] = {{now - 100, true}, {now - 53999, true}, {now - 54000, false}, {0, false}};
  for (const Case& c : cases) {
    testkit::LogSink log;
    gamekit::setCharmRankStamp(c.stamp);
    press("onRewardListBtnClick");
    // Fresh: the ranking dialog at once. Stale: the weekly list is asked
    // for, which the game without a charm ranking does not send (the stamp
    // stays, so the next press tries again).
    const bool shown = gamekit::currentPopup() != nullptr &&
                       gamekit::currentPopup() == TillKeep::TKCharmRankLayer::shared();
    EXPECT_EQ(shown, c.opens) << c.stamp;
    EXPECT_EQ(TillKeep::TKCharmRankController::shared()->getWeekFetchTime(), c.stamp);
    // Opening the ranking is an analytics event; asking again is not.
    EXPECT_EQ(log.contains("Level12: Level12_6"), c.opens) << c.stamp;
    gamekit::resetPopupManager();
  }
}

TEST_F(GuiButtonTest, ShopOpensOnTabZeroOverFiveBadgesAndSlidesIn) {
  CCNode* panel = TillKeep::UIUtil::getContainerByTag(2402);
  ASSERT_NE(panel, nullptr);
  panel->setContentSize(CCSize(1024, 400));
  panel->setPosition(CCPointZero);
  TillKeep::ShopUI::shared()->scrollToItem(3, 0, false);
  static_cast<CCLabelTTF*>(member("shopTipNum"))->setString("5");
  press("onShopBtn");
  EXPECT_EQ(TillKeep::ShopUI::shared()->getTabIndex(), 3);
  EXPECT_NEAR(panel->getPositionY(), -200, 0.01);
  auto* backdrop = dynamic_cast<CCLayerColor*>(panel->getChildByTag(111));
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->getOpacity(), 0);
  // The slide runs on the frames of the game scene's panel (that scene is
  // not the running one here: its actions wait until resumed).
  panel->getActionManager()->resumeTarget(panel);
  panel->getActionManager()->resumeTarget(backdrop);
  for (int i = 0; i < 30; ++i) {
    panel->getActionManager()->update(1.0f / 60);
  }
  EXPECT_NEAR(panel->getPositionY(), 0, 0.01);
  EXPECT_EQ(backdrop->getOpacity(), 125);

  gamekit::resetPopupManager();
  static_cast<CCLabelTTF*>(member("shopTipNum"))->setString("6");
  press("onShopBtn");
  EXPECT_EQ(TillKeep::ShopUI::shared()->getTabIndex(), 0);
  EXPECT_EQ(panel->getChildrenCount(), 1u);  // the backdrop is made anew, not added twice
}

TEST(GuiSlideIn, BackdropCoversTheWholeWindowAtEachShape) {
  // The panel rests at the window's bottom, centred, drawn at the popup scale;
  // its backdrop (in the panel's units) must reach every edge of the window.
  struct Case {
    float w, h;
  } cases[] = {{1024, 768}, {1136, 640}, {1920, 1080}, {768, 1024}, {800, 600}, {2560, 600}};
  const float panel = 400;
  for (const Case& c : cases) {
    const float scale = std::min(c.w / 1024, c.h / 768);
    const CCRect r = TillKeep::Gui::slideBackdropRect(CCSize(c.w, c.h), scale, panel);
    const float left = std::max(0.0f, (c.w - 1024 * scale) / 2);  // the panel's world x
    EXPECT_LE(left + r.getMinX() * scale, 0.5f) << c.w << "x" << c.h;
    EXPECT_GE(left + r.getMaxX() * scale, c.w - 0.5f) << c.w << "x" << c.h;
    EXPECT_LE(r.getMinY(), 0.0f) << c.w << "x" << c.h;
    EXPECT_GE(r.getMaxY() * scale, c.h + panel * scale - 0.5f) << c.w << "x" << c.h;
  }
}

TEST_F(GuiButtonTest, ProfileButtonByVisitedPlayer) {
  // Own farm: the profile on tab 1.
  press("onHeadImgClicked");
  EXPECT_EQ(gamekit::currentPopup() != nullptr, true);
  gamekit::resetPopupManager();

  TKPlayer* npc = TKPlayer::create();
  npc->gameuid = 3006;
  {
    gamekit::ScopedNeighbor visit(npc);
    press("onHeadImgClicked");
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
    EXPECT_EQ(lastFloatingText(), "");
  }
  TKPlayer* stranger = TKPlayer::create();
  stranger->gameuid = 555001;
  {
    gamekit::ScopedNeighbor visit(stranger);
    press("onHeadImgClicked");
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
    EXPECT_NE(lastFloatingText(), "");
  }
}

TEST_F(GuiButtonTest, GoingHomeLoadsTheOwnFarmAndEndsTheBushGuide) {
  TKPlayer* friendPlayer = TKPlayer::create();
  friendPlayer->gameuid = 555002;
  gamekit::ScopedNeighbor visit(friendPlayer);
  TillKeep::TKStaticData::shared()->setVisitBush("");
  press("onGoHomeBtn");
  EXPECT_TRUE(called("TKGameController::loadWorld(0,0)"));
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getVisitBush(), "");

  // Going home dropped the friend's farm: visit again.
  TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  TillKeep::TKStaticData::shared()->setVisitBush("InBushHome");
  press("onGoHomeBtn");
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getVisitBush(), "GoHome");
  EXPECT_EQ(TillKeep::TKTAConfig::shared()->getActionState("Gui"), "0");
  TillKeep::TKStaticData::shared()->setVisitBush("");
  TillKeep::TKTAConfig::shared()->setAction("Gui,-1");
}

TEST_F(GuiButtonTest, VisitingBarByFriendType) {
  TillKeep::TKGameSession* s = session();
  auto listed = [](CCArray* list, int uid) {
    TKPlayer* p = TKPlayer::create();
    p->gameuid = uid;
    list->addObject(p);
  };
  listed(s->gameFriendList, 700001);  // type 1
  listed(s->followerList, 700002);    // type 2
  listed(s->lifeFriendList, 700003);  // type 3
  listed(s->snsFriendList, 700004);   // type 4
  struct Case {
    int uid;
    bool follow;
  } cases[] = {{700001, false}, {700002, true}, {700003, false},
               {700004, false}, {700009, true}, {3006, false}};
  for (const Case& c : cases) {
    TKPlayer* friendPlayer = TKPlayer::create();
    friendPlayer->gameuid = c.uid;
    friendPlayer->displayName = "null";
    friendPlayer->level = 12;
    gamekit::ScopedNeighbor visit(friendPlayer);
    hud->updateGohomeBtn();
    EXPECT_TRUE(member("visitFriendLayer")->isVisible()) << c.uid;
    EXPECT_TRUE(member("gohomeBtn")->isVisible()) << c.uid;
    EXPECT_FALSE(member("shopBtn")->isVisible()) << c.uid;
    EXPECT_EQ(member("m_AddFriendBtn")->isVisible(), c.follow) << c.uid;
    EXPECT_EQ(member("concerntrateLb")->isVisible(), c.follow) << c.uid;
    EXPECT_STREQ(static_cast<CCLabelTTF*>(member("m_friendNameTxt"))->getString(),
                 std::to_string(c.uid).c_str());
    EXPECT_STREQ(static_cast<CCLabelTTF*>(member("m_friendLevelTxt"))->getString(), "12");
    // The portrait shows the visited player and opens their profile; only
    // the message group is the own farm's.
    EXPECT_FALSE(member("messagelayer")->isVisible()) << c.uid;
    for (const char* name : {"headImgbtn", "m_myPortrait", "m_myPortraitBg"}) {
      bool shown = true;
      for (CCNode* n = member(name); n != nullptr && n != hud; n = n->getParent()) {
        shown = shown && n->isVisible();
      }
      EXPECT_TRUE(shown) << name << " while visiting " << c.uid;
    }
  }
  for (CCArray* list : {s->gameFriendList, s->followerList, s->lifeFriendList, s->snsFriendList}) {
    list->removeAllObjects();
  }
  hud->updateGohomeBtn();
  EXPECT_FALSE(member("visitFriendLayer")->isVisible());
  EXPECT_TRUE(member("shopBtn")->isVisible());
  EXPECT_TRUE(member("levelBarLayer")->isVisible());
  EXPECT_TRUE(member("m_charmBar")->isVisible());
  EXPECT_FALSE(member("gohomeBtn")->isVisible());
  // The own farm shows the football button while the event runs, and the
  // limited sale from level 10 when it is open.
  EXPECT_FALSE(member("m_redcardBtn")->isVisible());
  gamekit::setWorldCupRunning(true);
  s->openparams = "LimitActivity:1";
  player()->level = 10;
  hud->updateGohomeBtn();
  EXPECT_TRUE(member("m_redcardBtn")->isVisible());
  EXPECT_TRUE(member("limitBuyLayer")->isVisible());
  gamekit::setWorldCupRunning(false);
  s->openparams = "";
}

TEST_F(GuiButtonTest, LanguageRefreshOfTheFollowLabel) {
  TKPlayer* friendPlayer = TKPlayer::create();
  friendPlayer->gameuid = 700040;  // not a friend: the follow button shows
  gamekit::ScopedNeighbor visit(friendPlayer);
  hud->updateGohomeBtn();
  ASSERT_TRUE(member("concerntrateLb")->isVisible());
  auto* follow = static_cast<CCLabelTTF*>(member("concerntrateLb"));
  follow->setString("");
  hud->refreshTxt();
  EXPECT_EQ(std::string(follow->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("concerntrate"));
}

TEST_F(GuiButtonTest, FollowRespectsTheFullListAndExistingFriends) {
  TillKeep::TKGameSession* s = session();
  TKPlayer* lifeFriend = TKPlayer::create();
  lifeFriend->gameuid = 700021;
  s->lifeFriendList->addObject(lifeFriend);
  TKPlayer* stranger = TKPlayer::create();
  stranger->gameuid = 700020;
  // 50 players on the first friend tab: the list is full.
  for (int i = 0; i < 50; ++i) {
    TKPlayer* p = TKPlayer::create();
    p->gameuid = 800000 + i;
    s->friend5List->addObject(p);
  }
  {
    gamekit::ScopedNeighbor visit(stranger);
    press("onVisitFriendClick");
    EXPECT_FALSE(hud->isAddFriendPending());
    EXPECT_NE(lastFloatingText(), "");
  }
  gamekit::resetScrollingTexts();
  {
    // A life friend is never asked for, full list or not.
    gamekit::ScopedNeighbor visit(lifeFriend);
    press("onVisitFriendClick");
    EXPECT_FALSE(hud->isAddFriendPending());
    EXPECT_TRUE(gamekit::scrollingTexts().empty());
  }
  s->friend5List->removeAllObjects();
  s->lifeFriendList->removeAllObjects();
  // A refused request may be tried again.
  hud->addFriendFailBack(nullptr);
  EXPECT_FALSE(hud->isAddFriendPending());
}

TEST_F(GuiButtonTest, TenDayButtonTruthTable) {
  session()->openparams = "DailyTenActivity:1";
  player()->level = 8;
  struct Case {
    int buyday;
    const char* hasaward;
    int isbuy;
    bool show;
    bool visible;
  } cases[] = {
      {3, "0", 1, true, true},    // third day, award not taken
      {3, "0", 1, false, false},  // the caller hides it
      {3, "3", 1, true, false},
      {10, "3", 1, true, true},  // tenth day with its award: counts as
                                 // not bought
      {5, "0", 0, true, true},
      {5, "10", 0, true, false},
      {5, "0", 1, true, false},
  };
  for (const Case& c : cases) {
    CCDictionary* offer = CCDictionary::create();
    offer->setObject(CCString::createWithFormat("%d", c.buyday), "buyday");
    offer->setObject(CCString::create(c.hasaward), "hasaward");
    offer->setObject(CCString::createWithFormat("%d", c.isbuy), "isbuy");
    gamekit::setTenDayOffer(offer);
    hud->updateActivityBtn(2, c.show);
    EXPECT_EQ(member("specialActTwoBtn")->isVisible(), c.visible)
        << c.buyday << " " << c.hasaward << " " << c.isbuy << " " << c.show;
  }
  // Below level 7, without the offer or without the open feature: hidden.
  CCDictionary* offer = CCDictionary::create();
  offer->setObject(CCString::create("5"), "buyday");
  offer->setObject(CCString::create("0"), "hasaward");
  offer->setObject(CCString::create("0"), "isbuy");
  gamekit::setTenDayOffer(offer);
  player()->level = 6;
  hud->updateActivityBtn(2, true);
  EXPECT_FALSE(member("specialActTwoBtn")->isVisible());
  player()->level = 8;
  session()->openparams = "";
  hud->updateActivityBtn(2, true);
  EXPECT_FALSE(member("specialActTwoBtn")->isVisible());
  session()->openparams = "DailyTenActivity:1";
  hud->updateActivityBtn(1, true);  // another kind changes nothing
  EXPECT_FALSE(member("specialActTwoBtn")->isVisible());
}

TEST_F(GuiButtonTest, GuardTimerCountsDownAndEnds) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  // Half a minute left: the countdown reads the real clock, and a loaded
  // machine may take seconds between these lines.
  gamekit::setGuardEndTimes(now + 30, 0);
  hud->showHeadImg();
  EXPECT_TRUE(member("m_guardIcon")->isVisible());
  EXPECT_TRUE(member("m_remainTime")->isVisible());
  advance(1.05f);
  const std::string shown = static_cast<CCLabelTTF*>(member("m_remainTime"))->getString();
  // Below an hour: minutes and seconds only ("00:29").
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown.substr(shown.size() - 5, 3), "00:") << shown;
  EXPECT_NE(shown[shown.size() - 6], ':') << shown;
  gamekit::setGuardEndTimes(now - 1, 0);  // the guard is over
  advance(1.05f);
  EXPECT_FALSE(member("m_guardIcon")->isVisible());
  EXPECT_FALSE(member("m_remainTime")->isVisible());

  // While visiting, the friend's guard counts.
  TKPlayer* friendPlayer = TKPlayer::create();
  friendPlayer->gameuid = 700030;
  gamekit::ScopedNeighbor visit(friendPlayer);
  gamekit::setGuardEndTimes(now + 100, 0);
  hud->showHeadImg();
  EXPECT_FALSE(member("m_guardIcon")->isVisible());
  gamekit::setGuardEndTimes(0, now + 100);
  hud->showHeadImg();
  EXPECT_TRUE(member("m_guardIcon")->isVisible());
}

TEST_F(GuiButtonTest, GiftBoxPigForSevenSecondsFromLevelSeven) {
  auto pigOf = [](CCNode* button) {
    CCArray* children = button->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      if (dynamic_cast<TillKeep::TKGuiPigNode*>(children->objectAtIndex(i))) return true;
    }
    return false;
  };
  struct Case {
    int level;
    int openedFromHud;
    bool shown;
  } cases[] = {{6, 0, false}, {20, 1, false}, {7, 0, true}};
  for (const Case& c : cases) {
    player()->level = c.level;
    TillKeep::TKStaticData::shared()->setIsOpenInGui(c.openedFromHud);
    hud->initialize();
    CCNode* button = member("cdKeyBtn");
    EXPECT_EQ(button->isVisible(), c.shown) << c.level;
    if (c.shown) {
      EXPECT_TRUE(pigOf(button)) << c.level;
    }
  }
  advance(7.1f);
  EXPECT_FALSE(member("cdKeyBtn")->isVisible());
  EXPECT_FALSE(pigOf(member("cdKeyBtn")));
  TillKeep::TKStaticData::shared()->setIsOpenInGui(0);
}

TEST_F(GuiButtonTest, ReminderButtonsOpenTheirPages) {
  press("onUpdateEnergyClick");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeLayer::shared());
  EXPECT_EQ(TillKeep::TKRechargeLayer::shared()->getCurrentTab(), 2);
  gamekit::resetPopupManager();
  // Without a silo on the farm the upgrade button opens nothing.
  gamekit::featureCalls().clear();
  press("onUpgradeBtnClick");
  EXPECT_TRUE(calls().empty());
}

TEST_F(GuiButtonTest, LevelUpWaitsForTheGuidesSpeechBubble) {
  auto* bubble = new TillKeep::TKIntroduceLayer();
  bubble->setCCBFileName(gamekit::testDialogLayout());
  bubble->setPopupTag(2440);
  TillKeep::TKPopupManager::shared()->showPopup(bubble, true, nullptr, nullptr, true);
  bubble->release();  // the manager keeps it while it shows
  ASSERT_EQ(gamekit::currentPopup(), bubble);
  player()->level = 3;
  auto* data = CCDictionary::create();
  data->setObject(CCString::create("4"), "level");
  data->setObject(CCString::create(std::to_string(player()->exp)), "exp");
  auto* levels = CCDictionary::create();  // the levels reached, as the server names them
  levels->setObject(CCString::create("4"), "0");
  data->setObject(levels, "levels");
  auto* reply = CCDictionary::create();
  reply->setObject(data, "data");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, reply));
  EXPECT_EQ(player()->level, 4);
  EXPECT_TRUE(TillKeep::TKTAManager::shared()->getneedShowLevelUp());
  EXPECT_FALSE(TillKeep::TKLevelUpLayer1::hasShared());
}

TEST_F(GuiButtonTest, CharmTipShowsTheWeeksCharmOnTheOwnFarm) {
  auto* tf3 = static_cast<CCLabelTTF*>(member("ctipInfoTF3"));
  const std::string week = TillKeep::TKLocalization::sharedLocalization()->getRawText("Week_Charm");
  hud->showCharmTip();  // no ranking record yet: 0
  EXPECT_EQ(std::string(tf3->getString()), week + ":0");
  auto* record = CCDictionary::create();
  record->setObject(CCString::create("88"), "score");
  gamekit::setCharmRankRecord(record);
  hud->showCharmTip();
  EXPECT_EQ(std::string(tf3->getString()), week + ":88");
  // While visiting the third line is left alone.
  tf3->setString("");
  TKPlayer* friendPlayer = TKPlayer::create();
  friendPlayer->gameuid = 700050;
  gamekit::ScopedNeighbor visit(friendPlayer);
  hud->showCharmTip();
  EXPECT_EQ(std::string(tf3->getString()), "");
}

TEST_F(GuiButtonTest, RechargeActivityGroupWhileTheOfferRuns) {
  TillKeep::TKRecAcGame* offer = session()->rechargeActivity;
  ASSERT_NE(offer, nullptr);
  const int now = TillKeep::CommUtil::getCurrentTime();
  struct Case {
    int level, remain, joined, canBuy;
    bool shown;
  } cases[] = {{6, 100, 0, 1, true},
               {5, 100, 0, 1, false},
               {6, 0, 0, 1, false},
               {6, 100, 1, 1, false},
               {20, 5, 2, 3, true}};
  for (const Case& c : cases) {
    player()->level = c.level;
    offer->setRemainTime(c.remain);
    offer->setJoinCount(c.joined);
    offer->setCanBuyCount(c.canBuy);
    offer->setEndTime(std::to_string(now + 3600));
    hud->initialize();
    EXPECT_EQ(member("rechargeActLayer")->isVisible(), c.shown) << c.level << " " << c.remain;
  }
  auto* button = static_cast<CCControlButton*>(member("rechargeActBtn"));
  EXPECT_STREQ(button->getTitleForState(engine2d::extension::CCControlStateNormal)->getCString(),
               "+100%");
  EXPECT_STRNE(static_cast<CCLabelTTF*>(member("rechargeActEndTimeLb"))->getString(), "");
  // On the way home an ended offer leaves the group as it was.
  offer->setRemainTime(0);
  hud->updateGohomeBtn();
  EXPECT_TRUE(member("rechargeActLayer")->isVisible());
  TillKeep::TKGameController::shared()->removeGameTickQueue("RechargeEndTiemGui");
  offer->setRemainTime(0);
}

TEST_F(GuiButtonTest, GiftPackageGroupWhileTheOfferIsInItsWindow) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  struct Case {
    int from, to;  // the window, relative to now; from > to: no offer
    bool shown;
  } cases[] = {{-60, 3600, true}, {60, 3600, false}, {-3600, -60, false}, {1, 0, false}};
  for (const Case& c : cases) {
    engine2d::CCDictionary* offer = nullptr;
    if (c.from <= c.to) {
      offer = engine2d::CCDictionary::create();
      offer->setObject(engine2d::CCString::create(std::to_string(now + c.from)), "starttime");
      offer->setObject(engine2d::CCString::create(std::to_string(now + c.to)), "endtime");
      offer->setObject(engine2d::CCString::create("3"), "can");
    }
    CC_SAFE_RELEASE_NULL(session()->rechargePkgData);
    session()->rechargePkgData = offer;
    CC_SAFE_RETAIN(offer);
    hud->initialize();
    EXPECT_EQ(member("rechargepkgLayer")->isVisible(), c.shown) << c.from << " " << c.to;
    // A dialog over the farm hides the HUD; closing it brings the group
    // back as the offer says.
    hud->onModelPopupOpenedNotified(nullptr);
    hud->onModelPopupClosedNotified(nullptr);
    EXPECT_EQ(member("rechargepkgLayer")->isVisible(), c.shown) << c.from << " " << c.to;
  }
  CC_SAFE_RELEASE_NULL(session()->rechargePkgData);
}

TEST_F(GuiButtonTest, FirstRechargeOfferPulsesTheCashButton) {
  CCNode* cash = member("addPointBtn");
  // The login greeting opens the offer for a player of level 5 without VIP.
  TillKeep::TKActivityManager::purgeShared();
  session()->openparams = "firstpayact:1";
  player()->level = 5;
  player()->vipLevel = 0;
  TillKeep::TKActivityManager* greeting = TillKeep::TKActivityManager::shared();
  greeting->start();
  EXPECT_TRUE(greeting->isFirstRecharge());
  hud->updateFirstRechargeBtn(true);
  EXPECT_GT(cash->numberOfRunningActions(), 0u);
  advance(0.25f);
  hud->updateFirstRechargeBtn(false);
  EXPECT_EQ(cash->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(cash->getScale(), 1.0f);
  EXPECT_FALSE(greeting->isFirstRecharge());  // the offer ends with the pulse
  session()->openparams = "";
  TillKeep::TKActivityManager::purgeShared();
}

}  // namespace
