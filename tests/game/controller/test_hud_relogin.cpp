// The HUD after a new login against the local game server: the first
// recharge offer's group follows the record the new login brought (the
// login that follows a store payment, or one after the offer ran out), not
// the one the HUD was drawn with.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "ControllerTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "View/Scene/TKGameScene.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"

namespace {

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;
using namespace engine2d;

class HudRelogin : public GameControllerTest {
 protected:
  void logIn() {
    NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
    TillKeep::TKGameController::shared()->setIsFirstLoading(false);
    TillKeep::TKGameController::shared()->relogin(true);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
    // The login's own requests (the friend list) are answered too.
    ASSERT_TRUE(gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
    gamekit::pumpFrames(5);
  }

  /// A 1136x640 view, the local server with control requests, the game's
  /// resources and English texts, and a first login.
  void startAndLogIn() {
    CCEGLView* view = testkit::ensureGLView(1136, 640);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kCCDirectorProjection2D);
    gamekit::FarmServer::Options options;
    options.control = true;
    startServer(options);
    auto* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
    TillKeep::TKTextureController::shared()->init();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    logIn();
  }

  /// The game scene with its HUD, as after loading.
  void enterGameScene() {
    TillKeep::TKPopup::setPopupScale(std::min(1136 / 1024.0f, 640 / 768.0f));
    gamekit::resetContainers();
    gamekit::gameSceneLayer();
    CCScene* scene = TillKeep::TKGameScene::scene();
    ASSERT_NE(scene, nullptr);
    CCDirector::sharedDirector()->runWithScene(scene);
    pump_.step(3);
  }

  void endGame() {
    TillKeep::TKGameController::shared()->removeGameTickQueue("RechargeEndTiemGui");
    CCDirector::sharedDirector()->end();
    pump_.step();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  int gameuid() { return TillKeep::TKStaticData::shared()->getGameuid(); }

  testkit::FramePump pump_;
};

TEST_F(HudRelogin, TheFirstRechargeGroupFollowsTheNewLoginsRecord) {
  ASSERT_NO_FATAL_FAILURE(startAndLogIn());
  // The offer opens at level 6.
  ASSERT_TRUE(server_.setPlayer(gameuid(), R"({"level":6})"));
  ASSERT_NO_FATAL_FAILURE(logIn());
  ASSERT_EQ(session()->rechargeActivity->getCanBuyCount(), 1);
  ASSERT_NO_FATAL_FAILURE(enterGameScene());
  TillKeep::Gui* hud = TillKeep::Gui::shared();
  ASSERT_NE(hud->getDisplyObject(), nullptr);
  ASSERT_NE(hud->getMember("rechargeActLayer"), nullptr);
  EXPECT_TRUE(hud->getMember("rechargeActLayer")->isVisible());

  // A login a week and a day later: the offer is over and its group goes.
  ASSERT_TRUE(server_.advanceClock(8 * 86400));
  ASSERT_NO_FATAL_FAILURE(logIn());
  pump_.step(3);
  EXPECT_LT(session()->rechargeActivity->getRemainTime(), 1);
  EXPECT_FALSE(hud->getMember("rechargeActLayer")->isVisible());
  endGame();
}

// The limited sale's icon follows the login: a sale started while the game
// runs shows it at the next login (not only at a fresh start), one that has
// ended hides it again.
TEST_F(HudRelogin, TheLimitedSaleIconFollowsTheNewLogin) {
  ASSERT_NO_FATAL_FAILURE(startAndLogIn());
  ASSERT_TRUE(server_.setPlayer(gameuid(), R"({"level":12})"));
  ASSERT_NO_FATAL_FAILURE(logIn());
  ASSERT_NO_FATAL_FAILURE(enterGameScene());
  TillKeep::Gui* hud = TillKeep::Gui::shared();
  CCNode* group = hud->getMember("limitBuyLayer");
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->isVisible()) << "no sale runs";

  std::string reply;
  ASSERT_TRUE(server_.postControl(
      "/control/activity", R"({"key":"SuperPigActivity","action":"start","seconds":172800})",
      &reply))
      << reply;
  ASSERT_NO_FATAL_FAILURE(logIn());
  pump_.step(3);
  EXPECT_TRUE(group->isVisible()) << session()->openparams;
  EXPECT_GT(hud->getMember("limitIconBtn")->numberOfRunningActions(), 0u) << "it pulses";
  auto* left = dynamic_cast<CCLabelTTF*>(hud->getMember("limitEndTime"));
  ASSERT_NE(left, nullptr);
  const std::string shown = left->getString();
  EXPECT_NE(shown.find(TillKeep::TKLocalization::sharedLocalization()->getRawText("days")),
            std::string::npos)
      << shown;

  ASSERT_TRUE(server_.advanceClock(172800 + 60));
  ASSERT_NO_FATAL_FAILURE(logIn());
  pump_.step(3);
  EXPECT_FALSE(group->isVisible()) << "the sale is over";
  endGame();
}

}  // namespace
