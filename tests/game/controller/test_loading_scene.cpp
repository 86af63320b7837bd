// The loading scene: the picture's cover scale, the screen it builds, the
// progress steps, the network check, the channel login, "LoginNew" against
// the local game server up to the game scene, the error dialogs and their
// retry, the watchdog's buttons, and a reload demanded while loading.

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "ControllerTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Scene/TKGameScene.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKLoadingScene.h"
#include "View/Widget/TKProgressBar.h"
#include "extensions.h"
#include "gamekit/Channel.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"

using TillKeep::TKLoadingScene;

namespace {

// The text of a language key as the scene shows it.
std::string txt(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

struct Step {
  float percent;
  bool animated;
  bool operator==(const Step& o) const { return percent == o.percent && animated == o.animated; }
};

class LoadingSceneTest : public controllertest::GameControllerTest {
 protected:
  void SetUp() override {
    GameControllerTest::SetUp();
    setUpDirector();
    // A plain scene stands for the game scene: the game's own lives for the
    // process, and the GL context of a test ends with its director.
    gamekit::useGameScene(engine2d::CCScene::create());
    TKLoadingScene::setProgressListener(
        [this](float percent, bool animated) { steps_.push_back({percent, animated}); });
    TKLoadingScene::setNetworkProbe([this] {
      ++networkChecks_;
      return online_;
    });
    TKLoadingScene::setQuitHandler([this] { ++quits_; });
  }

  // The director on a 1024 x 768 window (again after an end()).
  void setUpDirector() {
    engine2d::CCEGLView* view = testkit::ensureGLView(1024, 768);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(1024, 768, engine2d::kResolutionExactFit);
    director_ = engine2d::CCDirector::sharedDirector();
    director_->setOpenGLView(view);
    director_->setProjection(engine2d::kCCDirectorProjection2D);
  }

  void TearDown() override {
    TKLoadingScene::setProgressListener(nullptr);
    TKLoadingScene::setNetworkProbe(nullptr);
    TKLoadingScene::setQuitHandler(nullptr);
    gamekit::resetPopupManager();
    // The farm a test loaded goes as the game lets it go on a new login:
    // with cleanup, which ends its animals' and fishes' callbacks (a fish
    // and the callback its skeleton holds keep each other otherwise).
    if (TillKeep::TKGameIsoStageLayer* stage = TillKeep::TKGameController::shared()->getIsoStage()) {
      stage->dispose();
    }
    engine2d::CCDirector::sharedDirector()->end();
    pump_.step();
    gamekit::useGameScene(nullptr);
    GameControllerTest::TearDown();
  }

  // The local game server, with the game's resources behind its settings
  // list.
  void startGameServer(const gamekit::FarmServer::Options& options = {}) {
    startServer(options);
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
  }

  // A loading scene run by the director, its first-time loads done.
  TKLoadingScene* startScene() {
    // The frame index of the game's resources (an earlier test of this
    // process may have built it over others).
    TillKeep::TKTextureController::shared()->init();
    TKLoadingScene* scene = TKLoadingScene::create();
    director_->runWithScene(scene);
    // Made at the director's start, the scene loaded by itself.
    if (scene->getProgressBar() == nullptr) scene->doFirstTimeInit();
    pump_.step();
    return scene;
  }

  static void postChannelLogin(const char* account) {
    TillKeep::NotifyUtil::shared()->postNotification("channelLoginSucc",
                                                     engine2d::CCString::create(account));
  }

  // Frames until `done` holds or `timeout` passes (the server answers in
  // real time).
  bool framesUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      pump_.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return true;
  }

  bool inGameScene() {
    return engine2d::CCDirector::sharedDirector()->getRunningScene() ==
           TillKeep::TKGameScene::scene();
  }

  testkit::FramePump pump_;
  engine2d::CCDirector* director_ = nullptr;
  std::vector<Step> steps_;
  int networkChecks_ = 0;
  bool online_ = true;
  int quits_ = 0;
};

}  // namespace

TEST(LoadingSceneScale, CoversTheWindowCutAtOnePairOfEdges) {
  struct Case {
    engine2d::CCSize window, picture;
    float scale;
  } cases[] = {
      {{1024, 768}, {960, 640}, 1.2f},     // narrower than the picture: by height
      {{1200, 600}, {960, 640}, 1.25f},    // wider: by width
      {{960, 640}, {960, 640}, 1.0f},      // the same aspect: by height
      {{2048, 768}, {1024, 768}, 2.0f},    // wide window, by width
      {{480, 320}, {960, 640}, 0.5f},      // smaller window
  };
  for (const Case& c : cases) {
    const float s = TKLoadingScene::coverScale(c.window, c.picture);
    EXPECT_FLOAT_EQ(s, c.scale) << c.window.width << "x" << c.window.height;
    // Covered: both sides at least the window's.
    EXPECT_GE(c.picture.width * s + 0.01f, c.window.width);
    EXPECT_GE(c.picture.height * s + 0.01f, c.window.height);
  }
}

TEST_F(LoadingSceneTest, BuildsTheScreenAndStaysPutOnAFailedChannelLogin) {
  TKLoadingScene* scene = startScene();
  EXPECT_FLOAT_EQ(scene->getScreenScale(), 768.0f / 640.0f);
  ASSERT_NE(scene->getChildByTag(TKLoadingScene::kConnectingTipTag), nullptr);
  ASSERT_NE(scene->getChildByTag(TKLoadingScene::kLoadingTipTag), nullptr);
  EXPECT_TRUE(scene->getChildByTag(TKLoadingScene::kConnectingTipTag)->isVisible());
  EXPECT_FALSE(scene->getChildByTag(TKLoadingScene::kLoadingTipTag)->isVisible());
  // The right edges of the two tips meet.
  auto rightEdge = [&](int tag) {
    engine2d::CCNode* n = scene->getChildByTag(tag);
    return n->getPositionX() + n->getContentSize().width * n->getScale() / 2;
  };
  EXPECT_NEAR(rightEdge(4), rightEdge(5), 0.01);
  ASSERT_NE(scene->getProgressBar(), nullptr);
  EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercentage(), 5.0f);
  EXPECT_EQ(steps_, (std::vector<Step>{{5, false}}));
  // No saved game user id: no label.
  EXPECT_EQ(scene->getChildByTag(TKLoadingScene::kGameuidLabelTag), nullptr);
  EXPECT_EQ(networkChecks_, 1);
  EXPECT_EQ(TillKeep::TKNetDefault::getStringValueForKey("uid"), "dev:device-1");
  EXPECT_EQ(TillKeep::TKNetDefault::getIntValueForKey("authcode"), 0);

  // "FAIL" (or anything but a text) logs nothing in.
  postChannelLogin("FAIL");
  TillKeep::NotifyUtil::shared()->postNotification("channelLoginSucc", engine2d::CCInteger::create(3));
  pump_.step(5);
  EXPECT_FALSE(scene->isWatchdogScheduled());
  EXPECT_EQ(steps_.size(), 1u);

  // The label comes once an id is known, and only once.
  TillKeep::TKStaticData::shared()->setGameuid(4711);
  scene->showGameuid();
  scene->showGameuid();
  int labels = 0;
  engine2d::CCObject* child = nullptr;
  CCARRAY_FOREACH(scene->getChildren(), child) {
    if (static_cast<engine2d::CCNode*>(child)->getTag() == TKLoadingScene::kGameuidLabelTag) ++labels;
  }
  EXPECT_EQ(labels, 1);
  auto* label =
      dynamic_cast<engine2d::CCLabelTTF*>(scene->getChildByTag(TKLoadingScene::kGameuidLabelTag));
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->getString(), "Game ID: 4711");
  // Centred horizontally.
  EXPECT_NEAR(label->getPositionX() * 2 + label->getContentSize().width * label->getScale(), 1024,
              0.5);
}

TEST_F(LoadingSceneTest, OfflineShowsTheExitDialog) {
  online_ = false;
  startScene();
  const gamekit::ConfirmState dialog = gamekit::confirmState();
  EXPECT_EQ(dialog.info, txt("network_error"));
  EXPECT_EQ(dialog.okText, txt("exit_game"));
  EXPECT_EQ(dialog.cancelText, "");
  EXPECT_EQ(dialog.type, "SERVER_ERROR");
  EXPECT_FALSE(dialog.hasCancel);
  EXPECT_FALSE(dialog.hasClose);
  EXPECT_EQ(quits_, 0);
  EXPECT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(quits_, 1);
  // The dialog closes while its scene is still there.
  gamekit::resetPopupManager();
  pump_.step(30);
  gamekit::resetPopupManager();
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST_F(LoadingSceneTest, ChannelLoginThenLoginNewEntersTheGameScene) {
  startGameServer();
  TKLoadingScene* scene = startScene();
  scene->retain();
  postChannelLogin("acct-9");
  const std::string channel = TillKeep::TKGlobalData::shared()->channelId;
  EXPECT_EQ(TillKeep::TKGlobalData::shared()->deviceUid, channel + "acct-9");
  EXPECT_EQ(TillKeep::TKNetDefault::getStringValueForKey("uid"), channel + "acct-9");
  EXPECT_EQ(TillKeep::TKNetDefault::getStringValueForKey("ChannelId"), channel);
  EXPECT_TRUE(scene->isWatchdogScheduled());
  EXPECT_FALSE(scene->getChildByTag(TKLoadingScene::kConnectingTipTag)->isVisible());
  EXPECT_TRUE(scene->getChildByTag(TKLoadingScene::kLoadingTipTag)->isVisible());
  ASSERT_TRUE(framesUntil([&] { return inGameScene(); }));
  EXPECT_EQ(steps_, (std::vector<Step>{{5, false}, {90, true}, {95, false}, {100, false}}));
  EXPECT_NE(TillKeep::TKStaticData::shared()->getGameuid(), 0);
  EXPECT_FALSE(TillKeep::TKGameController::shared()->getIsFirstLoading());
  // The login, then (once the session is there) at most the friend list
  // and the charm ranking's own records (the load-game turns it on).
  const std::vector<std::string> sent = controllertest::commandsSent(server_);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "LoginNew");
  for (std::size_t i = 1; i < sent.size(); ++i) {
    EXPECT_TRUE(sent[i] == "GetFriendList" || sent[i] == "CharmRank") << sent[i];
  }
  // The scene has left: its watchdog and the loading sheet are gone.
  EXPECT_FALSE(scene->isRunning());
  EXPECT_EQ(engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                "loadingTavi.png"),
            nullptr);
  scene->release();
}

TEST_F(LoadingSceneTest, FailedCommandsShowTheirDialogsAndOkChecksTheNetworkAgain) {
  TKLoadingScene* scene = startScene();
  struct Case {
    int code;
    bool firstLoading;
    const char* data;
    const char* info;
    const char* okText;
    bool stopsWatchdog;
  } cases[] = {
      {-1, true, nullptr, "server_error3", "ok", false},
      {-3, true, nullptr, "server_error2", "ok", false},
      {31, true, "Back at noon", "Back at noon", "refresh_game", true},
      {31, true, nullptr, "StopServer", "refresh_game", true},
      {-2, true, nullptr, "server_error", "ok", false},
      {-1, false, nullptr, "server_error", "ok", false},
      {31, false, "Back at noon", "server_error", "ok", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    gamekit::resetConfirmLayer();
    gamekit::resetPopupManager();
    TillKeep::TKGameController::shared()->setIsFirstLoading(c.firstLoading);
    scene->doLoginNew();  // the watchdog runs
    engine2d::CCObject* data = c.data ? engine2d::CCString::create(c.data) : nullptr;
    scene->onCmdFailed(TillKeep::TKNetResult::create(c.code, data));
    const gamekit::ConfirmState dialog = gamekit::confirmState();
    EXPECT_EQ(dialog.info, c.data != nullptr && c.code == 31 && c.firstLoading ? c.info : txt(c.info));
    EXPECT_EQ(dialog.okText, txt(c.okText));
    EXPECT_EQ(dialog.cancelText, txt("cancel"));
    EXPECT_EQ(dialog.type, "SERVER_ERROR");
    EXPECT_FALSE(dialog.hasCancel);
    EXPECT_EQ(scene->isWatchdogScheduled(), !c.stopsWatchdog);
    const int checks = networkChecks_;
    EXPECT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(networkChecks_, checks + 1);
  }
  // Not a result: nothing at all.
  gamekit::resetConfirmLayer();
  scene->onCmdFailed(engine2d::CCString::create("x"));
  EXPECT_FALSE(gamekit::confirmState().hasOk);
}

TEST_F(LoadingSceneTest, AnswersTheGameCannotUseEndInADialogAndBadVersionInTheUpdatePrompt) {
  TKLoadingScene* scene = startScene();
  auto answer = [](std::vector<std::pair<const char*, engine2d::CCObject*>> entries) {
    auto* data = engine2d::CCDictionary::create();
    for (auto& e : entries) data->setObject(e.second, e.first);
    auto* reply = engine2d::CCDictionary::create();
    reply->setObject(data, "data");
    return TillKeep::TKNetResult::create(0, reply);
  };
  // "badversion" with no message: the default text, the update address kept.
  scene->onLoginNewSuccess(answer({{"error", engine2d::CCString::create("badversion")},
                                   {"UpdateUrl", engine2d::CCString::create("https://up.example/")}}));
  EXPECT_EQ(gamekit::confirmState().info, txt("needNewVersions"));
  EXPECT_EQ(gamekit::confirmState().okText, txt("ok"));
  EXPECT_EQ(TillKeep::TKGameController::shared()->getUpdateUrl(), "https://up.example/");
  scene->onLoginNewSuccess(answer({{"error", engine2d::CCString::create("badversion")},
                                   {"message", engine2d::CCString::create("Update, please")}}));
  EXPECT_EQ(gamekit::confirmState().info, "Update, please");
  EXPECT_EQ(TillKeep::TKGameController::shared()->getUpdateUrl(), "");

  // Another error, no "login", no "loadgame": the error dialog, whose OK
  // starts again from the network check.
  auto* login = engine2d::CCDictionary::create();
  login->setObject(engine2d::CCString::create("77"), "gameuid");
  std::vector<TillKeep::TKNetResult*> unusable = {
      answer({{"error", engine2d::CCString::create("banned")}}),
      answer({{"other", engine2d::CCString::create("1")}}),
      answer({{"login", login}}),
      TillKeep::TKNetResult::create(0, engine2d::CCString::create("not a record")),
  };
  for (TillKeep::TKNetResult* result : unusable) {
    gamekit::resetConfirmLayer();
    gamekit::resetPopupManager();
    steps_.clear();
    scene->onLoginNewSuccess(result);
    EXPECT_EQ(steps_, (std::vector<Step>{{95, false}}));
    EXPECT_EQ(gamekit::confirmState().info, txt("server_error"));
    const int checks = networkChecks_;
    EXPECT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(networkChecks_, checks + 1);
  }
  // Not a result at all: only the statistic.
  gamekit::resetConfirmLayer();
  scene->onLoginNewSuccess(engine2d::CCString::create("x"));
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  EXPECT_FALSE(inGameScene());
}

TEST_F(LoadingSceneTest, TheWatchdogOffersTheConnectionReportOnItsThirtySecondTick) {
  TKLoadingScene* scene = startScene();
  scene->doLoginNew();
  for (int tick = 1; tick <= 31; ++tick) scene->onGameTick(1.0f);
  EXPECT_EQ(scene->getChildByTag(TKLoadingScene::kWatchdogButtonTag), nullptr);
  EXPECT_TRUE(scene->isWatchdogScheduled());
  scene->onGameTick(1.0f);  // the 32nd
  auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(
      scene->getChildByTag(TKLoadingScene::kWatchdogButtonTag));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTitleForState(engine2d::extension::CCControlStateNormal)->m_sString,
            "Connection Report");
  EXPECT_FALSE(scene->isWatchdogScheduled());
  EXPECT_TRUE(button->isEnabled());
  scene->onReportClick(button, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(LoadingSceneTest, OnAChannelThatAsksAgainTheFourthTickRetriesTheChannelLogin) {
  gamekit::ScopedChannel brelo("brelo");
  // The build's channel value is "brelo"; its logins go to the recording
  // adapter (no store session to ask for here).
  gamekit::useRecordingChannel();
  TKLoadingScene* scene = startScene();
  scene->doLoginNew();
  for (int tick = 0; tick < 3; ++tick) scene->onGameTick(1.0f);
  EXPECT_FALSE(scene->isRetried());
  scene->onGameTick(1.0f);
  EXPECT_TRUE(scene->isRetried());
  EXPECT_FALSE(scene->isWatchdogScheduled());
  EXPECT_EQ(scene->getTickCounter(), 1);
  auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(
      scene->getChildByTag(TKLoadingScene::kWatchdogButtonTag));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTitleForState(engine2d::extension::CCControlStateNormal)->m_sString,
            "登录游戏");
  // Only once.
  for (int tick = 0; tick < 5; ++tick) scene->onGameTick(1.0f);
  EXPECT_EQ(scene->getTickCounter(), 6);
}

TEST_F(LoadingSceneTest, AReloadDemandedWhileLoadingSendsLoadGameAndEntersTheGameScene) {
  startGameServer();
  startScene();
  // A session first (the scene's loads cleared the session code): the
  // reload needs a logged-in player.
  controllertest::NotificationCounter* done =
      controllertest::NotificationCounter::create("MReloginSuccess");
  TillKeep::TKGameController::shared()->relogin(false);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "MReloadGame", nullptr);
  ASSERT_TRUE(framesUntil([&] { return inGameScene(); })) << gamekit::confirmState().info;
  std::vector<std::string> sent = controllertest::commandsSent(server_);
  // The load, then the user data the built world asks for (the charm
  // ranking's own records, which the load turns on, and the login
  // greeting's offer requests aside).
  for (const char* aside : {"CharmRank", "other/ActivityBase"}) {
    sent.erase(std::remove(sent.begin(), sent.end(), std::string(aside)), sent.end());
  }
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "LoadGame");
  EXPECT_EQ(sent.back(), "LoadUserData");
  EXPECT_EQ(steps_.back(), (Step{100, false}));
}

TEST_F(LoadingSceneTest, LoginThroughTheDesktopChannelRecoversFromServerFaults) {
  const char* faults[] = {"5xx:command=LoginNew,count=-1", "garbage:command=LoginNew,count=-1",
                          "close:command=LoginNew,count=-1",
                          "drop:command=LoginNew,count=-1,seconds=1"};
  const char* expected[] = {"server_error3", "server_error", "server_error3", "server_error3"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(faults[i]);
    gamekit::FarmServer::Options options;
    options.control = true;
    options.faults = {faults[i]};
    server_.stop();
    startGameServer(options);
    gamekit::ScopedChannel dev("dev");
    gamekit::resetConfirmLayer();
    gamekit::resetPopupManager();
    TillKeep::TKGameController::shared()->setIsFirstLoading(true);
    startScene();
    ASSERT_TRUE(framesUntil([&] { return gamekit::confirmState().hasOk; }));
    EXPECT_EQ(gamekit::confirmState().info, txt(expected[i]));
    EXPECT_FALSE(inGameScene());
    controllertest::clearFaults(server_);
    // The channel is logged in already: OK logs in to the game server again.
    EXPECT_TRUE(gamekit::pressConfirmOk());
    ASSERT_TRUE(framesUntil([&] { return inGameScene(); }));
    engine2d::CCDirector::sharedDirector()->end();
    pump_.step();
    setUpDirector();
    gamekit::useGameScene(engine2d::CCScene::create());
  }
  // A slow answer is only slow.
  gamekit::FarmServer::Options slow;
  slow.faults = {"delay:command=LoginNew,seconds=1"};
  server_.stop();
  startGameServer(slow);
  gamekit::ScopedChannel dev("dev");
  gamekit::resetConfirmLayer();
  startScene();
  ASSERT_TRUE(framesUntil([&] { return inGameScene(); }));
  EXPECT_FALSE(gamekit::confirmState().hasOk);
}
