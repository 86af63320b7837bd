// The HUD over its generated layout: binding, fitting, bars, fly targets,
// whole-HUD visibility, reminders and the level bar.
#include <gtest/gtest.h>

#include <cmath>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKStaticData.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "HudTestEnv.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "extensions.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/FriendBarProbe.h"
#include "Ext/TKTextureController.h"
#include "Controller/TKGameController.h"

namespace {

using namespace engine2d;
using engine2d::extension::CCControlButton;
using engine2d::extension::CCSafeNotificationCenter;
using hudtest::HudTest;
using TillKeep::Gui;

// The shared active player. The tests set its fields directly and do not restore them.
TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

// A bar laid out by the bar convention, with optional children.
CCLayer* makeBar(bool fill, bool text, bool second, float referenceScale) {
  // Builds a bar by the tag convention that updateProgressBar reads: tag 1 is the fill sprite, tag
  // 2 the text label and tag 4 a second label. Tag 100 is a reference node whose x scale is the
  // fill's full scale. A reference scale of zero or less leaves that node out.
  CCLayer* bar = CCLayer::create();
  if (fill) bar->addChild(CCSprite::create(), 0, 1);
  if (text) bar->addChild(CCLabelTTF::create("", "Arial", 12), 0, 2);
  if (second) bar->addChild(CCLabelTTF::create("", "Arial", 12), 0, 4);
  if (referenceScale > 0) {
    CCNode* reference = CCNode::create();
    reference->setScaleX(referenceScale);
    bar->addChild(reference, 0, 100);
  }
  return bar;
}

std::string labelText(CCNode* node, int tag) {
  auto* label = dynamic_cast<CCLabelTTF*>(node->getChildByTag(tag));
  return label == nullptr ? "<none>" : label->getString();
}

TEST_F(HudTest, LayoutBindsEveryMemberAndCallbackOnlyForTheHud) {
  showHud();
  // The generated layout binds all 83 member names. All 24 callbacks resolve for the HUD as target
  // but not for another node, and unknown names and the menu-item form give null.
  EXPECT_EQ(Gui::memberNames().size(), 83u);
  EXPECT_EQ(Gui::callbackNames().size(), 24u);
  EXPECT_EQ(hud->getBoundMemberCount(), 83u);
  for (const std::string& name : Gui::memberNames()) {
    EXPECT_NE(member(name.c_str()), nullptr) << name;
  }
  for (const std::string& name : Gui::callbackNames()) {
    EXPECT_NE(hud->onResolveCCBCCControlSelector(hud, name.c_str()), nullptr) << name;
    EXPECT_EQ(hud->onResolveCCBCCControlSelector(uiLayer, name.c_str()), nullptr) << name;
  }
  EXPECT_EQ(hud->onResolveCCBCCControlSelector(hud, "onNothing"), nullptr);
  EXPECT_EQ(hud->onResolveCCBCCMenuItemSelector(hud, "onShopBtn"), nullptr);

  // Another target, an unknown name or a node of the wrong type binds nothing.
  CCNode* before = member("levelTxt");
  CCLabelTTF* other = CCLabelTTF::create("x", "Arial", 10);
  EXPECT_FALSE(hud->onAssignCCBMemberVariable(uiLayer, "levelTxt", other));
  EXPECT_FALSE(hud->onAssignCCBMemberVariable(hud, "levelTxtX", other));
  EXPECT_FALSE(hud->onAssignCCBMemberVariable(hud, "levelTxt", CCSprite::create()));
  EXPECT_EQ(member("levelTxt"), before);
  // A new binding replaces (and releases) the old one.
  EXPECT_TRUE(hud->onAssignCCBMemberVariable(hud, "levelTxt", other));
  EXPECT_EQ(member("levelTxt"), other);
  EXPECT_EQ(other->retainCount(), 2u);  // the autorelease pool's and the HUD's
}

TEST_F(HudTest, SetUpHidesTheTipsRemindersAndVisitingBar) {
  showHud();
  // Showing the HUD leaves all of these hidden. The charm bar and the message group stay shown,
  // and the level bar's tag-2 label is hidden.
  for (const char* name : {"ltipInfoLayer", "ctipInfoLayer", "gohomeBtn", "shopTip", "shopTipNum",
                           "visitFriendLayer", "m_showStorageLayer", "m_msgTip", "growthBtn",
                           "zelkBuyBtn", "zelkPRBtn", "m_fansLikeBtn", "m_redcardBtn"}) {
    EXPECT_FALSE(member(name)->isVisible()) << name;
  }
  EXPECT_TRUE(member("m_charmBar")->isVisible());
  EXPECT_TRUE(member("messagelayer")->isVisible());
  EXPECT_FALSE(member("levelBarLayer")->getChildByTag(2)->isVisible());
}

TEST_F(HudTest, FitResolutionFollowsTheDesignSize) {
  struct Case {
    float w, h, r;
  };
  // In every case here the expected rate is the design height over 768, whatever the width. For
  // example, 480x320 gives 0.4167 and 2048x1536 gives 2.
  const Case cases[] = {{1024, 768, 1.0f}, {2048, 1536, 2.0f}, {480, 320, 320.0f / 768},
                        {1136, 640, 640.0f / 768}, {960, 640, 640.0f / 768}};
  showHud();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  // The view is shared with later tests, so its design size is saved here and restored at the end.
  // EXPECT failures do not return early, so the restore still runs.
  const CCSize saved = view->getDesignResolutionSize();
  for (const Case& c : cases) {
    view->setDesignResolutionSize(c.w, c.h, kResolutionExactFit);
    hud->fitResolution();
    const float r = c.r;
    EXPECT_NEAR(hud->getResolutionRateValue(), r, 1e-4) << c.w;
    CCNode* bottomLeft = member("m_bottomLeftLayer");
    CCNode* topLeft = member("m_topLeftLayer");
    CCNode* topRight = member("m_topRightLayer");
    CCNode* bottomRight = member("m_bottomRightLayer");
    // The corner groups hang from the edges at distances scaled by the rate. The top row sits
    // 100*r below the top. The top-right group sits 250*r in from the right and 15 below the
    // top-left one, and the bottom-right group sits on the right edge.
    EXPECT_NEAR(topLeft->getPositionY(), c.h - 100 * r, 1e-3) << c.w;
    EXPECT_NEAR(topLeft->getPositionX(), bottomLeft->getPositionX(), 1e-3);
    EXPECT_NEAR(topRight->getPositionX(), c.w - 250 * r, 1e-3) << c.w;
    EXPECT_NEAR(topRight->getPositionY(), topLeft->getPositionY() - 15, 1e-3);
    EXPECT_NEAR(bottomRight->getPositionX(), c.w, 1e-3);
    EXPECT_NEAR(bottomRight->getPositionY(), bottomLeft->getPositionY(), 1e-3);
    for (CCNode* n : {topLeft, topRight, bottomLeft, bottomRight}) EXPECT_FLOAT_EQ(n->getScale(), r);
    // The reminders scale with the rate only when shrinking. Above 1, as at 2048x1536, they keep
    // their design offsets.
    const float small = std::min(r, 1.0f);
    EXPECT_NEAR(member("m_showStorageLayer")->getPositionY(), c.h - 160 * small + 60, 1e-3);
    EXPECT_NEAR(member("m_energyRemindLayer")->getPositionY(), c.h - 80 * small, 1e-3);
  }
  // The cases the notes name, as numbers.
  view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  hud->fitResolution();
  // At 480x320, r = 0.4167. The top-right x is 480 - 250*0.4167 = 480 - 104.2, and the storage
  // reminder's y is 320 - 160*0.4167 + 60 = 320 - 6.7.
  EXPECT_NEAR(member("m_topRightLayer")->getPositionX(), 480 - 104.2, 0.05);
  EXPECT_NEAR(member("m_showStorageLayer")->getPositionY(), 320 - 6.7, 0.05);
  view->setDesignResolutionSize(saved.width, saved.height, kResolutionExactFit);
}

TEST_F(HudTest, ProgressBarFollowsTheBarConvention) {
  // Uses the process's singleton, because each bar under test is built here rather than taken from
  // a layout.
  Gui* gui = Gui::shared();
  struct Case {
    bool fill, text, second;
    float reference, value, max;
    const char* suffix;
    const char* wantText;
    const char* wantSecond;
    float wantScale;
  };
  // The text is "value/max" plus the suffix, and the second label is the same without the suffix.
  // The value is cut to a whole number only in text: 7.9 shows "7/10" but fills 0.79. The ratio is
  // held at 1 and multiplied by the reference scale, so 150/100 with reference 0.5 fills 0.5. A
  // maximum of 0 fills nothing.
  const Case cases[] = {
      {true, true, false, 0, 150, 100, "", "150/100", "<none>", 1.0f},
      {true, true, false, 0.5f, 150, 100, "", "150/100", "<none>", 0.5f},
      {true, true, true, 0, 5, 6, " xp", "5/6 xp", "5/6", 5.0f / 6},
      {true, true, false, 0, 7.9f, 10, "", "7/10", "<none>", 0.79f},
      {true, false, true, 0, 3, 10, "", "<none>", "3/10", 1.0f},  // no label: fill untouched
      {false, true, false, 0, 3, 10, "", "", "<none>", 1.0f},      // no fill: label untouched
      {true, true, false, 0, 5, 0, "", "5/0", "<none>", 0.0f},     // no maximum: empty
  };
  for (const Case& c : cases) {
    CCLayer* bar = makeBar(c.fill, c.text, c.second, c.reference);
    gui->updateProgressBar(bar, c.value, c.max, "null", c.suffix);
    EXPECT_EQ(labelText(bar, 2), c.wantText) << c.wantText;
    EXPECT_EQ(labelText(bar, 4), c.wantSecond) << c.wantText;
    // Without a fill sprite there is no scale to check.
    if (c.fill) {
      EXPECT_NEAR(bar->getChildByTag(1)->getScaleX(), c.wantScale, 1e-4) << c.wantText;
    }
  }
  gui->updateProgressBar(nullptr, 1, 1, "", "");  // nothing to fill
}

TEST_F(HudTest, FlyTargetsAnswerTheirNodesWorldPositions) {
  showHud();
  // Each kind names a member, and "ticket" shares the shop button. The expected point converts the
  // node's position from its parent's space into world space.
  const std::pair<const char*, const char*> targets[] = {
      {"exp", "expBtn"},         {"coin", "coinIcon"},        {"point", "pointIcon"},
      {"visitEnerge", "energyIcon"}, {"storage", "m_storageIcon"}, {"shop", "shopBtn"},
      {"ticket", "shopBtn"},     {"charm", "charmSp"},        {"easteractreward", "m_fansLikeBtn"},
  };
  for (const auto& t : targets) {
    CCNode* n = member(t.second);
    const CCPoint want = n->getParent()->convertToWorldSpace(n->getPosition());
    const CCPoint got = hud->getTargetPos(t.first);
    EXPECT_FLOAT_EQ(got.x, want.x) << t.first;
    EXPECT_FLOAT_EQ(got.y, want.y) << t.first;
  }
  // The coin icon sits in the top-right group, near the top right corner.
  const CCPoint coin = hud->getTargetPos("coin");
  EXPECT_GT(coin.x, 700);
  EXPECT_GT(coin.y, 650);
  // Kinds are matched by exact name. "coins", an empty name and "easteract" all give the zero
  // point, even though "easteract" bumps a button.
  for (const char* kind : {"easteract", "football", "", "coins"}) {
    EXPECT_TRUE(hud->getTargetPos(kind).equals(CCPointZero)) << kind;
  }
}

TEST_F(HudTest, OverlappingBumpsEndAtTheFirstRecordedScale) {
  showHud();
  CCNode* coin = member("coinIcon");
  // Read before any bump. The test expects both overlapping bumps to end at this scale, with no
  // action left 0.6 s later.
  const float rest = coin->getScale();
  hud->doTargetAction("coin");
  advance(0.1f);
  hud->doTargetAction("coin");  // lands while the first bump runs
  advance(0.5f);
  EXPECT_FLOAT_EQ(coin->getScale(), rest);
  EXPECT_EQ(coin->numberOfRunningActions(), 0u);
  // "easteract" bumps the event button; "storage" bumps nothing.
  hud->doTargetAction("storage");
  EXPECT_EQ(member("m_storageIcon")->numberOfRunningActions(), 0u);
  hud->doTargetAction("easteract");
  EXPECT_EQ(member("m_fansLikeBtn")->numberOfRunningActions(), 1u);
  // Lets the event button's action end before teardown.
  advance(0.5f);
}

TEST_F(HudTest, ModalPopupsHideTheHudUntilTheyClose) {
  showHud();
  auto* center = CCSafeNotificationCenter::sharedNotificationCenter();
  const char* corners[] = {"m_topLeftLayer", "m_topRightLayer", "m_bottomLeftLayer",
                           "m_bottomRightLayer"};
  // The notification hides the four corner groups at once, before any frame runs.
  center->postNotification("MModelPopupOpened");
  for (const char* name : corners) EXPECT_FALSE(member(name)->isVisible()) << name;
  EXPECT_FALSE(hud->getAllGuiIsShow());
  // No popup is current: the 3-s check brings the HUD back.
  advance(3.1f);
  EXPECT_TRUE(hud->getAllGuiIsShow());
  for (const char* name : corners) EXPECT_TRUE(member(name)->isVisible()) << name;

  // Opening and then closing at once must leave everything shown. That includes the money group
  // and the second top-right group, which the shop case hides.
  center->postNotification("MModelPopupOpened");
  center->postNotification("MModelPopupClosed");
  EXPECT_TRUE(hud->getAllGuiIsShow());
  for (const char* name : corners) EXPECT_TRUE(member(name)->isVisible()) << name;
  EXPECT_TRUE(member("moneyLayer")->isVisible());
  EXPECT_TRUE(member("topRightTwoLayer")->isVisible());
}

TEST_F(HudTest, ValuesFollowThePlayer) {
  showHud();
  TillKeep::TKPlayer* p = player();
  p->coin = 1234;
  p->points = 56;
  p->charm = 78;
  p->level = 0;
  p->exp = 2;
  // The labels refresh as soon as this notification is posted, before any frame runs.
  TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  EXPECT_STREQ(static_cast<CCLabelTTF*>(member("coinNumTxt"))->getString(), "1234");
  EXPECT_STREQ(static_cast<CCLabelTTF*>(member("pointNumTxt"))->getString(), "56");
  EXPECT_STREQ(static_cast<CCLabelTTF*>(member("caressprogressTTF"))->getString(), "78");
  EXPECT_STREQ(static_cast<CCLabelTTF*>(member("levelTxt"))->getString(), "1");  // level 0
}

TEST_F(HudTest, LevelBarBelowTheThresholdAsksNothing) {
  showHud();
  TillKeep::TKPlayer* p = player();
  struct Case {
    int level, exp, energy;
    const char* expText;
    float expFill;
    const char* energyText;
  };
  // Levels 0 and 1 end at 6 experience and show 8 energy at most; level 2
  // runs from 10 to 28 experience, level 3 from 28 to 62 ("levelupexpC").
  const Case cases[] = {{1, 5, 4, "5/6", 5.0f / 6, "4/8"},
                        {2, 20, 0, "10/18", 10.0f / 18, "0/21"},
                        {3, 45, 20, "17/34", 17.0f / 34, "20/21"}};
  for (const Case& c : cases) {
    p->level = c.level;
    p->exp = c.exp;
    p->visitEnergy = c.energy;
    hud->updateLevelBar();
    EXPECT_EQ(labelText(member("levelBarLayer"), 2), c.expText);
    EXPECT_NEAR(member("levelBarLayer")->getChildByTag(1)->getScaleX(), c.expFill, 1e-4);
    EXPECT_EQ(labelText(member("energyBarLayer"), 2), c.energyText);
    // No case reaches its level's end, so no level-up request is pending and the player's level
    // stays as set.
    EXPECT_FALSE(hud->isLevelUpPending());
    EXPECT_EQ(p->level, c.level);
  }
}

TEST_F(HudTest, StorageReminders) {
  showHud();
  TillKeep::TKPlayer* p = player();
  p->seedMax = 150;
  CCNode* layer = member("m_showStorageLayer");
  // The full-storage reminder for crops shows the player's seedMax, 150, together with the upgrade
  // button.
  hud->showFullStorageLayer("crop");
  EXPECT_TRUE(layer->isVisible());
  EXPECT_TRUE(member("m_upgradeBtn")->isVisible());
  EXPECT_EQ(std::string(static_cast<CCLabelTTF*>(member("m_storageFullNumLb"))->getString()),
            "150");
  // The same kind again while it shows: nothing happens.
  gamekit::resetGui();
  hud->showFullStorageLayer("crop");
  EXPECT_TRUE(gamekit::guiCalls().empty());
  // A count of 750 never offers the upgrade button.
  hud->showStorageLayer("machine", 750, 800);
  EXPECT_FALSE(member("m_upgradeBtn")->isVisible());
  EXPECT_FLOAT_EQ(member("m_storageBg")->getScaleX(), 0.7f);
  // The fade ends with the reminder hidden.
  advance(3.2f);
  EXPECT_FALSE(layer->isVisible());
  // An unknown kind shows nothing.
  hud->showStorageLayer("ticket", 0, 0);
  EXPECT_FALSE(layer->isVisible());
}

TEST_F(HudTest, EnergyReminderBarAndHiding) {
  showHud();
  TillKeep::TKPlayer* p = player();
  p->level = 2;  // "maxVisitEnergy" 21
  // The fill is energy over 21, held at 1: 3 fills 3/21, 30 fills 1 and 0 fills nothing. Tag 2
  // shows "/21" and tag 20 shows the energy.
  const std::pair<int, float> cases[] = {{3, 3.0f / 21}, {30, 1.0f}, {0, 0.0f}};
  CCNode* layer = member("m_energyRemindLayer");
  for (const auto& c : cases) {
    p->visitEnergy = c.first;
    // Hidden before each call, so finding it shown proves that this call showed it.
    layer->setVisible(false);
    hud->showEnergyRemind();
    ASSERT_TRUE(layer->isVisible());
    EXPECT_NEAR(layer->getChildByTag(1)->getScaleX(), c.second, 1e-4) << c.first;
    EXPECT_EQ(labelText(layer, 2), "/21");
    EXPECT_EQ(labelText(layer, 20), std::to_string(c.first));
  }
  // The reminder hides itself within 5.1 s.
  advance(5.1f);
  EXPECT_FALSE(layer->isVisible());
  // The storage reminder hides the energy reminder.
  hud->showEnergyRemind();
  hud->showStorageLayer("crop", 10, 100);
  EXPECT_FALSE(layer->isVisible());
}

TEST_F(HudTest, LimitedSaleTimeText) {
  auto* loc = TillKeep::TKLocalization::sharedLocalization();
  const std::string hours = loc->getRawText("hours");
  const std::string days = loc->getRawText("days");
  // Below a day the text gives whole hours, and from a day on it gives whole days, cut toward
  // zero. 5 h 59 min reads 5 hours, 3 days less a second reads 2 days, and minus 25 hours reads -1
  // day.
  const std::pair<int, std::string> cases[] = {
      {5 * 3600 + 59 * 60, "5" + hours},
      {86400 + 2 * 3600, "1" + days},
      {-2 * 3600, "-2" + hours},
      {3 * 86400 - 1, "2" + days},
      {-(86400 + 3600), "-1" + days},
  };
  for (const auto& c : cases) EXPECT_EQ(Gui::limitTimeText(c.first), c.second) << c.first;
}

TEST_F(HudTest, TutorialBlinkPulsesOnlyTheNamedButton) {
  showHud();
  hud->updateGohomeBtn();  // own farm: shop and friend buttons shown
  CCNode* shop = member("shopBtn");
  CCNode* friends = member("friendBtn");
  ASSERT_TRUE(shop->isVisible());
  ASSERT_TRUE(friends->isVisible());
  // The state names come from the tutorial click table.
  TillKeep::TKTAConfig::shared()->setAction("Gui,ShopBtn");
  // The tick reads the tutorial state and starts a pulse on the named button only.
  hud->doOnGameTick();
  EXPECT_GT(shop->numberOfRunningActions(), 0u);
  EXPECT_EQ(friends->numberOfRunningActions(), 0u);
  // "Gui,0" stops the pulse and puts the shop button's scale back to 1.
  TillKeep::TKTAConfig::shared()->setAction("Gui,0");
  hud->doOnGameTick();
  EXPECT_EQ(shop->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(shop->getScale(), 1.0f);
  // The tutorial config is shared, so it is set away from the shop button before the test ends.
  TillKeep::TKTAConfig::shared()->setAction("Gui,-1");
}

TEST_F(HudTest, AchievementAnnouncedOncePerPlayerByWholeIds) {
  showHud();
  // Ids are compared as whole entries of the stored list (4003 is not 40031).
  const std::tuple<const char*, int, bool> lists[] = {
      {"40031", 4003, false}, {"40031,4003", 4003, true}, {"", 40001, false},
      {"40001", 40001, true}, {"140001,400011", 40001, false}};
  for (const auto& c : lists) {
    EXPECT_EQ(Gui::announcedListHas(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << std::get<0>(c);
  }
  char key[64];
  std::snprintf(key, sizeof key, "achievement_%d", TillKeep::TKStaticData::shared()->getGameuid());
  auto* settings = TillKeep::TKStaticData::shared();
  settings->setString(key, "40031");
  // Announcing 40003 appends it to this player's stored list, so asking again with another stage
  // shows nothing new.
  hud->showAchievementFinishLayer(40003, 5);
  CCNode* first = hud->getAchieveTip();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(settings->getString(key), "40031,40003");
  // Retained because the next banner takes it off the HUD. The reference keeps the pointer valid
  // for the comparisons below, and it is released after them.
  first->retain();
  // Announced already: nothing new.
  hud->showAchievementFinishLayer(40003, 6);
  EXPECT_EQ(hud->getAchieveTip(), first);
  // A second banner within 4 s replaces the first at once.
  hud->showAchievementFinishLayer(40004, 1);
  EXPECT_NE(hud->getAchieveTip(), first);
  EXPECT_EQ(first->getParent(), nullptr);
  first->release();
  // No row: no banner, nothing stored.
  hud->showAchievementFinishLayer(49999, 1);
  EXPECT_EQ(settings->getString(key), "40031,40003,40004");
  // After 4.2 s the banner is gone, and the HUD answers no tip.
  advance(4.2f);
  EXPECT_EQ(hud->getAchieveTip(), nullptr);
  // Emptied because the settings store is shared with the achievement tests.
  settings->setString(key, "");
}

TEST_F(HudTest, PortraitOfTheShownPlayer) {
  showHud();
  // True only when the background sprite and the frame from the sheet both exist and the sprite
  // shows that frame.
  auto framed = [this](const char* image) {
    auto* bg = dynamic_cast<engine2d::CCSprite*>(member("m_myPortraitBg"));
    CCSpriteFrame* frame =
        TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(image);
    return bg != nullptr && frame != nullptr && bg->isFrameDisplayed(frame);
  };
  // The own, ordinary player: the plain frame.
  hud->showHeadImg();
  EXPECT_TRUE(framed("ordinaryFd.png"));
  // A VIP friend's farm: the friend's portrait in the VIP frame.
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  friendPlayer->gameuid = 4242;
  friendPlayer->isVip = 1;
  // With a neighbor set, the HUD shows that player's portrait. The neighbor is cleared afterwards,
  // so later code sees the own farm again.
  TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  hud->showHeadImg();
  EXPECT_TRUE(framed("gamefriendVipbg.png"));
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  EXPECT_FALSE(member("m_guardIcon")->isVisible());
}

TEST_F(HudTest, OverTheShopTheMoneyStays) {
  showHud();
  // With the probe reporting the shop as open, the modal notification keeps the money and
  // top-right groups shown and hides the other groups.
  gamekit::setShopShowing(true);
  auto* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->postNotification("MModelPopupOpened");
  EXPECT_TRUE(member("m_topRightLayer")->isVisible());
  EXPECT_TRUE(member("moneyLayer")->isVisible());
  EXPECT_FALSE(member("topRightTwoLayer")->isVisible());
  EXPECT_FALSE(member("m_topLeftLayer")->isVisible());
  EXPECT_FALSE(member("m_bottomLeftLayer")->isVisible());
  // The 3-s check finds the shop still open: the same picture.
  advance(3.1f);
  EXPECT_FALSE(member("m_topLeftLayer")->isVisible());
  EXPECT_TRUE(member("moneyLayer")->isVisible());
  gamekit::setShopShowing(false);
  center->postNotification("MModelPopupClosed");
  EXPECT_TRUE(member("m_topLeftLayer")->isVisible());
  EXPECT_TRUE(member("topRightTwoLayer")->isVisible());
  // The friend bar keeps the HUD hidden.
  gamekit::setFriendBarShowing(true);
  // showAllGui keeps the HUD hidden while the friend bar reports itself shown, and shows the HUD
  // once the bar is gone.
  hud->showAllGui();
  EXPECT_FALSE(member("m_topLeftLayer")->isVisible());
  gamekit::setFriendBarShowing(false);
  hud->showAllGui();
  EXPECT_TRUE(member("m_topLeftLayer")->isVisible());
}

}  // namespace
