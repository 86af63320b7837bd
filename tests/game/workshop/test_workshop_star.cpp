// Workshop stars against the local game server: the star dialog opened from
// the workshop's tap menu, a star bought with gears and one with the
// missing gears paid in cash (every workshop of a kind sharing it), what
// the dialog shows for a workshop, and a purchase the server refuses put
// back exactly. The farm: the seed farm at level 20 with 50 cash and 5
// gears, the sugar mill (1 star, next star 4 gears), two bakeries (3 stars,
// next star 8 gears) and a feed mill (1 star).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/Shader/TKShaderCache.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopStar.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Widget/TKWorkshopNode.h"
#include "WorkshopServerEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/RechargeProbe.h"
#include "shaders/CCShaderCache.h"

using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCSprite;
using TillKeep::TKIsoWorkshop;
using TillKeep::TKWorkshopStar;
using TillKeep::TKWorkshopUpgradeDlg2;

namespace {

constexpr int kMill = 4;      // sugar mill 230013, 1 star
constexpr int kBakery1 = 5;   // bakery 230012, 3 stars
constexpr int kBakery2 = 6;   // the other bakery
constexpr int kFeedMill = 7;  // feed mill 280001, 1 star
constexpr int kGear = 100041;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

class WorkshopStar : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/workshop/star_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetRechargeLayer();
    gamekit::resetFeatureManagers();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    TKWorkshopUpgradeDlg2::shared()->setIso(nullptr);
    for (TKIsoWorkshop* view : views) view->dispose();
    views.clear();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    WorkshopServerTest::TearDown();
  }
  // Logs in and shows the farm's workshops on the stage.
  bool start() {
    for (TKIsoWorkshop* view : views) view->dispose();
    views.clear();
    if (!login()) return false;
    for (int dataId : {kMill, kBakery1, kBakery2, kFeedMill}) {
      TillKeep::TKWorkshop* model = workshopModel(dataId);
      if (model == nullptr) return false;
      TKIsoWorkshop* view = TKIsoWorkshop::create();
      gamekit::isoStage()->getBuildingLayer()->addChild(view);
      view->initData(model);
      model->setState();
      view->initSkin();
      views.push_back(view);
    }
    return true;
  }
  TKIsoWorkshop* view(int dataId) {
    for (TKIsoWorkshop* v : views) {
      if (v->getModel()->dataId == dataId) return v;
    }
    return nullptr;
  }
  int stars(int dataId) { return workshopModel(dataId)->lv; }
  int gears() { return session()->getItemCountInPackageById(kGear); }
  // The tap menu's upgrade button, as the player presses it.
  TKWorkshopUpgradeDlg2* openFromTapMenu(int dataId) {
    TillKeep::TKWorkshopPanel* panel = TillKeep::TKWorkshopPanel::shared();
    panel->open(view(dataId));
    panel->_onUpgradeInfoClick(nullptr, 0);
    panel->close();
    gamekit::pumpFrames(2);
    return dynamic_cast<TKWorkshopUpgradeDlg2*>(gamekit::currentPopup());
  }
  bool hasMark(int dataId) {
    TillKeep::TKWorkshopNode* node = view(dataId)->getWorkshopNode();
    return node != nullptr && node->getChildByTag(TKIsoWorkshop::kUpgradeMarkTag) != nullptr;
  }

  std::vector<TKIsoWorkshop*> views;
  int savedConfirm = 0;
};

TEST_F(WorkshopStar, GearsEnoughBuyTheStarFromTheTapMenu) {
  ASSERT_TRUE(start());
  ASSERT_EQ(5, gears());
  EXPECT_TRUE(hasMark(kMill));      // 4 gears for its next star
  EXPECT_FALSE(hasMark(kBakery1));  // 8 for theirs
  TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(kMill);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(view(kMill), dialog->getIso());
  EXPECT_EQ(4, dialog->getGearsForNext());
  EXPECT_EQ(0, dialog->getCashNeeded());
  // the bar: gears held of the next star's, white while they suffice
  auto* numbers = dynamic_cast<CCLabelTTF*>(dialog->getProgressLayer()->getChildByTag(2));
  ASSERT_NE(nullptr, numbers);
  EXPECT_EQ("5/4" + text("gear"), numbers->getString());
  EXPECT_EQ(255, numbers->getColor().g);
  EXPECT_FALSE(dialog->getCashLabel()->isVisible());
  EXPECT_FALSE(dialog->getCashSprite()->isVisible());
  EXPECT_TRUE(dialog->getUpgradeLayer()->isVisible());

  const int cash = player()->points;
  dialog->onUpgradeClick(nullptr, 0);
  EXPECT_EQ(2, stars(kMill));
  EXPECT_EQ(1, gears());
  EXPECT_EQ(cash, player()->points);
  EXPECT_EQ(3, stars(kBakery1));  // another kind keeps its stars
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopLevelUp") == 1; }));
  // in the order the server reads them: gear path, nothing paid
  const std::string body = lastBodyWith("WorkshopLevelUp");
  const size_t points = body.find("\"points\"");
  const size_t itemid = body.find("\"itemid\"");
  const size_t useCash = body.find("\"useCash\"");
  ASSERT_NE(std::string::npos, useCash) << body;
  EXPECT_TRUE(points < itemid && itemid < useCash) << body;
  EXPECT_NE(std::string::npos, body.find("\"useCash\":0")) << body;
  gamekit::pumpFrames(20);
  EXPECT_EQ(2, stars(kMill));
  EXPECT_EQ(1, gears());
  EXPECT_FALSE(hasMark(kMill));  // 6 gears for the next one now

  ASSERT_TRUE(start());
  EXPECT_EQ(2, stars(kMill));
  EXPECT_EQ(1, gears());
}

TEST_F(WorkshopStar, MissingGearsArePaidInCashAndTheKindSharesTheStar) {
  ASSERT_TRUE(start());
  TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(kBakery1);
  ASSERT_NE(nullptr, dialog);
  // 8 gears for the fourth star, 5 held: 3 missing at 5 cash
  EXPECT_EQ(15, dialog->getCashNeeded());
  EXPECT_EQ("15", std::string(dialog->getCashLabel()->getString()));
  EXPECT_TRUE(dialog->getCashLabel()->isVisible());
  auto* numbers = dynamic_cast<CCLabelTTF*>(dialog->getProgressLayer()->getChildByTag(2));
  EXPECT_EQ(0, numbers->getColor().g);  // red
  dialog->onUpgradeClick(nullptr, 0);
  gamekit::pumpFrames(2);
  // the question first: nothing taken yet
  ASSERT_EQ(TillKeep::TKConfirmLayer::shared(), gamekit::currentPopup());
  EXPECT_EQ(5, gears());
  EXPECT_EQ(50, player()->points);
  TillKeep::TKConfirmLayer::shared()->onOkClick(nullptr, 0);
  EXPECT_EQ(35, player()->points);
  EXPECT_EQ(0, gears());  // the gears held go in too
  EXPECT_EQ(4, stars(kBakery1));
  EXPECT_EQ(4, stars(kBakery2));
  EXPECT_EQ(1, stars(kMill));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopLevelUp") == 1; }));
  const std::string body = lastBodyWith("WorkshopLevelUp");
  EXPECT_NE(std::string::npos, body.find("\"points\":15")) << body;
  EXPECT_NE(std::string::npos, body.find("\"useCash\":1")) << body;
  gamekit::pumpFrames(20);
  EXPECT_EQ(35, player()->points);

  ASSERT_TRUE(start());
  EXPECT_EQ(35, player()->points);
  EXPECT_EQ(0, gears());
  EXPECT_EQ(4, stars(kBakery1));
  EXPECT_EQ(4, stars(kBakery2));
}

TEST_F(WorkshopStar, ShortOfCashTheRechargeDialogOpensAndNothingIsSent) {
  ASSERT_TRUE(start());
  player()->points = 14;  // one short of the 15
  TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(kBakery1);
  ASSERT_NE(nullptr, dialog);
  dialog->onUpgradeClick(nullptr, 0);
  TillKeep::TKConfirmLayer::shared()->onOkClick(nullptr, 0);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  EXPECT_EQ(14, player()->points);
  EXPECT_EQ(5, gears());
  EXPECT_EQ(3, stars(kBakery1));
  gamekit::pumpFrames(20);
  EXPECT_EQ(0, commandsSeen("building/WorkshopLevelUp"));
}

TEST_F(WorkshopStar, ARefusedStarIsTakenBackExactly) {
  ASSERT_TRUE(start());
  // The screen counts 10 gears the server does not know of: enough for
  // the bakeries' star on the screen, not on the server.
  session()->updatePackageItemCountById(kGear, 10);
  TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(kBakery1);
  ASSERT_NE(nullptr, dialog);
  ASSERT_EQ(0, dialog->getCashNeeded());
  dialog->onUpgradeClick(nullptr, 0);
  EXPECT_EQ(7, gears());
  EXPECT_EQ(4, stars(kBakery2));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopLevelUp") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return stars(kBakery1) == 3; }));
  EXPECT_EQ(3, stars(kBakery2));
  EXPECT_EQ(15, gears());
  EXPECT_EQ(50, player()->points);
}

TEST_F(WorkshopStar, WhatTheDialogShows) {
  ASSERT_TRUE(start());
  // the game's grey and plain sprite programs, as the game registers them at start
  TillKeep::TKShaderCache::shared()->loadAllShader();
  engine2d::CCSpriteFrame* fullFrame =
      TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(
          "upgradeStar_full.png");
  ASSERT_NE(nullptr, fullFrame);
  struct Case {
    const char* name;
    int dataId;
    int lv;
    int level;
    bool offered;
    bool askFriends;
    const char* firstBonus;
    const char* lastBonus;
  };
  const Case cases[] = {
      {"ordinary, 1 star, level 15", kMill, 1, 15, true, false, "10%", "5%"},
      {"ordinary, 5 stars, level 16", kMill, 5, 16, false, true, "10%", "5%"},
      {"shared star, 3 stars", kBakery1, 3, 20, true, true, "5%", "25%"},
      {"shared star, feed mill", kFeedMill, 1, 20, true, true, "5%", "25%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workshopModel(c.dataId)->lv = c.lv;
    player()->level = c.level;
    TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(c.dataId);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(c.offered, dialog->getUpgradeLayer()->isVisible());
    EXPECT_EQ(c.offered, dialog->getProgressLayer()->isVisible());
    EXPECT_EQ(c.askFriends, dialog->getSendRequireLayer()->isVisible());
    auto bonus = [&](int panel) {
      auto* label = dynamic_cast<CCLabelTTF*>(dialog->getPanelLayer(panel)->getChildByTag(1));
      return label != nullptr ? std::string(label->getString()) : std::string("?");
    };
    EXPECT_EQ(c.firstBonus, bonus(0));
    EXPECT_EQ(c.lastBonus, bonus(4));
    // stars lit up to the count, the panels reached in colour
    int lit = 0;
    for (int tag = 1; tag <= 5; ++tag) {
      auto* star = dynamic_cast<CCSprite*>(dialog->getStarLayer()->getChildByTag(tag));
      ASSERT_NE(nullptr, star);
      lit += star->isFrameDisplayed(fullFrame) ? 1 : 0;
    }
    EXPECT_EQ(c.lv, lit);
    // a stage not reached yet is greyed: its pictures draw with the disabled shader
    engine2d::CCGLProgram* grey =
        engine2d::CCShaderCache::sharedShaderCache()->programForKey("TKShaderDisableNodeRGBA");
    ASSERT_NE(nullptr, grey);
    int shaded = 0;
    for (int panel = 0; panel < 5; ++panel) {
      for (int tag = 2; tag <= 4; ++tag) {
        auto* sprite = dynamic_cast<engine2d::CCNodeRGBA*>(dialog->getPanelLayer(panel)->getChildByTag(tag));
        if (sprite == nullptr) continue;
        ++shaded;
        EXPECT_EQ(panel >= c.lv, sprite->getShaderProgram() == grey)
            << "panel " << panel << " tag " << tag;
      }
    }
    EXPECT_GE(shaded, 10);
    gamekit::resetPopupManager();
  }
}

TEST_F(WorkshopStar, StageTextsAndAskingFriends) {
  ASSERT_TRUE(start());
  auto* loc = TillKeep::TKLocalization::sharedLocalization();
  TKWorkshopUpgradeDlg2* dialog = openFromTapMenu(kMill);
  ASSERT_NE(nullptr, dialog);
  const std::string mill = text("sugar mill");
  EXPECT_EQ(loc->getTextEx("level1", mill.c_str()), dialog->getStageInfo(101));
  EXPECT_EQ(loc->getTextEx("level3", mill.c_str(), "15"), dialog->getStageInfo(103));
  EXPECT_EQ(loc->getTextEx("workshopStar_2", mill.c_str()), dialog->getStageInfo(105));
  EXPECT_EQ("", dialog->getStageInfo(106));
  // a tap on a panel shows its stage in the bubble; the next touch hides it
  auto* button = dynamic_cast<CCNode*>(dialog->getPanelLayer(2)->getChildByTag(103));
  ASSERT_NE(nullptr, button);
  dialog->onPanelBtnClick(button, 0);
  EXPECT_TRUE(dialog->getInfoLayer()->isVisible());
  EXPECT_EQ(dialog->getStageInfo(103), dialog->getInfoLabel()->getString());
  dialog->ccTouchBegan(nullptr, nullptr);
  EXPECT_FALSE(dialog->getInfoLayer()->isVisible());
  gamekit::resetPopupManager();

  // the bakery has the time texts on every stage
  dialog = openFromTapMenu(kBakery1);
  ASSERT_NE(nullptr, dialog);
  const std::string bakery = text("bakery");
  EXPECT_EQ(loc->getTextEx("level3", bakery.c_str(), "5"), dialog->getStageInfo(101));
  EXPECT_EQ(loc->getTextEx("level3", bakery.c_str(), "25"), dialog->getStageInfo(105));
  // friends are asked for gears through the gear picker
  dialog->onSendRequireBtnclick(nullptr, 0);
  gamekit::pumpFrames(2);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKAllFriendSelectLayer::shared());
  EXPECT_EQ(0, commandsSeen("building/WorkshopLevelUp"));
}

}  // namespace
