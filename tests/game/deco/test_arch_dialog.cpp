// The arch purchase dialog against the local game server: a tap on a
// locked arch opens it, the buy button pays the cash, opens the arch on the
// map and the server keeps it (with the data id it gave); short of cash the
// recharge dialog opens instead; a purchase the server refuses locks the
// arch again and gives the cash back. The farm: level 20, 50 cash.

#include <string>

#include "Controller/TKGameController.h"
#include "DecoTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"
#include "testkit/GLTestEnv.h"

using TillKeep::TKBuyExpandArchUI;
using TillKeep::TKExpandArchManager;
using TillKeep::TKIsoExpandArch;

namespace {

using namespace decotest;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

class ArchDialog : public DecoTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    TillKeep::TKStaticData::purgeShared();
    readGameConfiguration();
    gamekit::resetGui();
    gamekit::resetRechargeLayer();
    gamekit::FarmServer::Options options;
    options.seed = gamekit::gameTestDataDir() + "/deco/deco_farm.json";
    ASSERT_TRUE(startServer(options));
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (arch != nullptr) {
      arch->removeFromParentAndCleanup(true);
      arch->release();
      arch = nullptr;
    }
    stopServer();
    DecoTest::TearDown();
  }
  bool login() { return loginAndLoad("dev:arch-player", "arch-device"); }
  // The locked arch placed on the stage, as the world shows it, and a tap
  // on it.
  TKBuyExpandArchUI* tap(int itemId) {
    TKExpandArchManager::shared()->addUnlockArch(itemId);
    engine2d::CCArray* placed = gamekit::isoStage()->getEntitiesByItemId(itemId);
    if (placed->count() != 1) return nullptr;
    arch = dynamic_cast<TKIsoExpandArch*>(placed->objectAtIndex(0));
    if (arch == nullptr) return nullptr;
    arch->retain();
    arch->onClick();
    gamekit::pumpFrames(2);
    return dynamic_cast<TKBuyExpandArchUI*>(gamekit::currentPopup());
  }
  void buy(TKBuyExpandArchUI* dialog) { dialog->onConfirmClick(dialog->getConfirmButton(), 0); }
  TillKeep::TKEntity* serverArch(int itemId) {
    for (unsigned int i = 0; i < me()->entityList->count(); ++i) {
      auto* model = dynamic_cast<TillKeep::TKEntity*>(me()->entityList->objectAtIndex(i));
      if (model != nullptr && model->itemId == itemId) return model;
    }
    return nullptr;
  }

  TKIsoExpandArch* arch = nullptr;
};

TEST_F(ArchDialog, ATapOnALockedArchBuysItAndTheServerKeepsIt) {
  ASSERT_TRUE(login());
  TKBuyExpandArchUI* dialog = tap(240005);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(240005, dialog->getItemID());
  EXPECT_EQ("10", std::string(dialog->getCashLabel()->getString()));
  EXPECT_EQ(text("Building_the_manor"), dialog->getTitleLabel()->getString());
  EXPECT_EQ(text("buyformoney"), dialog->getButtonTitle()->getString());
  EXPECT_EQ("", std::string(dialog->getBoatLabel()->getString()));
  EXPECT_TRUE(dialog->getIcon()->isVisible());

  buy(dialog);
  EXPECT_EQ(40, me()->points);
  EXPECT_FALSE(TKExpandArchManager::shared()->isLock(240005));
  EXPECT_EQ("Beach_chair.png", arch->getAnimationName());
  gamekit::pumpFrames(2);
  EXPECT_EQ(nullptr, gamekit::currentPopup());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/Buy") == 1; }));
  // the parameters in the order the server reads them, the id as text
  const std::string body = lastBodyWith("building/Buy");
  const size_t itemid = body.find("\"itemid\":\"240005\"");
  const size_t itemtype = body.find("\"itemtype\"");
  const size_t x = body.find("\"iso_x\"");
  const size_t y = body.find("\"iso_y\"");
  const size_t buytype = body.find("\"buytype\"");
  ASSERT_NE(std::string::npos, itemid) << body;
  EXPECT_TRUE(itemid < itemtype && itemtype < x && x < y && y < buytype) << body;
  // the arch takes the data id the server gave it
  ASSERT_TRUE(gamekit::pumpUntil([&] { return arch->getModel()->dataId > 0; }));
  const int given = arch->getModel()->dataId;
  gamekit::pumpFrames(10);
  EXPECT_EQ(40, me()->points);

  ASSERT_TRUE(login());
  EXPECT_EQ(40, me()->points);
  ASSERT_NE(nullptr, serverArch(240005));
  EXPECT_EQ(given, serverArch(240005)->dataId);
}

TEST_F(ArchDialog, ExactlyThePricePassesOneLessOpensTheRecharge) {
  ASSERT_TRUE(login());
  me()->points = 19;  // the slides cost 20
  TKBuyExpandArchUI* dialog = tap(240006);
  ASSERT_NE(nullptr, dialog);
  buy(dialog);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  EXPECT_EQ(19, me()->points);
  EXPECT_TRUE(TKExpandArchManager::shared()->isLock(240006));
  gamekit::resetPopupManager();

  me()->points = 20;
  arch->onClick();
  gamekit::pumpFrames(2);
  dialog = dynamic_cast<TKBuyExpandArchUI*>(gamekit::currentPopup());
  ASSERT_NE(nullptr, dialog);
  buy(dialog);
  EXPECT_EQ(0, me()->points);
  EXPECT_FALSE(TKExpandArchManager::shared()->isLock(240006));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/Buy") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(0, me()->points);  // the server had 50: it charged 20 as well
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
}

TEST_F(ArchDialog, ARefusedPurchaseLocksTheArchAgainAndPaysBack) {
  ASSERT_TRUE(login());
  TKBuyExpandArchUI* dialog = tap(240007);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(text("Decoration_Interaction_tip"), dialog->getBoatLabel()->getString());
  // The screen has the arch a cell off its place: the server refuses.
  arch->getModel()->isoX += 1;
  buy(dialog);
  EXPECT_EQ(20, me()->points);
  EXPECT_FALSE(TKExpandArchManager::shared()->isLock(240007));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/Buy") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return me()->points == 50; }));
  EXPECT_TRUE(TKExpandArchManager::shared()->isLock(240007));
  EXPECT_EQ(TKIsoExpandArch::kLockedImage, arch->getAnimationName());
  EXPECT_LE(arch->getModel()->dataId, 0);
}

TEST_F(ArchDialog, TheDialogDropsAnEarlierSkeletonAndClosesWithoutAnArch) {
  ASSERT_TRUE(login());
  TKBuyExpandArchUI* dialog = tap(240005);
  ASSERT_NE(nullptr, dialog);
  // a skeleton picture left by an earlier showing goes
  dialog->getNode()->addChild(engine2d::CCNode::create(), 0, TKBuyExpandArchUI::kSkeletonTag);
  dialog->onActive();
  EXPECT_EQ(nullptr, dialog->getNode()->getChildByTag(TKBuyExpandArchUI::kSkeletonTag));
  gamekit::resetPopupManager();

  dialog->setItemID(0);
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  gamekit::pumpFrames(30);
  EXPECT_EQ(nullptr, gamekit::currentPopup());
  EXPECT_EQ(0, commandsSeen("building/Buy"));
}

}  // namespace
