// The game controller's queues and ticks, the background bookkeeping, the
// server's relogin and reload demands, the chest shake, and the tutorial
// click-permission table the per-frame tick reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTScrollControl.h"
#include "ControllerTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "View/Dlg/TKPopup.h"
#include "Controller/TKInputController.h"
#include "Ext/TKViewport.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "gamekit/ZooCallProbe.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GuiProbe.h"
#include "platform/linux/CCFileUtilsLinux.h"

using controllertest::GameControllerTest;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKTAConfig;

namespace {

TKGameController* controller() { return TKGameController::shared(); }

// A dialog that counts its ticks and may remove an entry while ticked.
class TickingPopup : public TillKeep::GameUIFactory {
 public:
  // Autoreleased. The log is borrowed and must outlive every tick of the popup.
  static TickingPopup* make(std::vector<std::string>* log, const std::string& name) {
    auto* p = new TickingPopup();
    p->autorelease();
    p->log_ = log;
    p->name_ = name;
    return p;
  }
  // Records the tick, then removes the named queue entry while doOnGameTick is still walking the
  // queue.
  void onGameTick() override {
    log_->push_back("tick:" + name_);
    if (!removeOnTick.empty()) controller()->removeGameTickQueue(removeOnTick);
  }
  // Same as onGameTick, but for the enter-frame queue.
  void onEnterFrame() override {
    log_->push_back("frame:" + name_);
    if (!removeOnTick.empty()) controller()->removeEnterFrameQueue(removeOnTick);
  }
  std::string removeOnTick;

 private:
  // Empty overrides, so the popup needs no layout; returning false binds no members.
  void initialize() override {}
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject*, const char*, engine2d::CCNode*) override {
    return false;
  }
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

// A dialog, but not a hand-written one.
class PlainPopup : public TillKeep::TKPopup {
 private:
  // Like TickingPopup, but derived from TKPopup rather than GameUIFactory.
  void initialize() override {}
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject*, const char*, engine2d::CCNode*) override {
    return false;
  }
};

// Counts the entries equal to call; for example {"x","y","x"} with "x" gives 2.
int count(const std::vector<std::string>& calls, const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += c == call ? 1 : 0;
  return n;
}

// A settings list holding only "max_seconds_inbackground" (none when empty).
void useBackgroundLimit(const std::string& seconds) {
  // Writes settings.plist into a fresh temporary directory, then purges the static data and makes
  // that directory the resource root, so the settings are loaded from it again. For example "300"
  // writes an integer entry of 300, and "" writes an empty dict.
  std::string dir = gamekit::makeTempDir();
  std::ofstream(dir + "settings.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      << (seconds.empty()
              ? ""
              : "<key>max_seconds_inbackground</key><integer>" + seconds + "</integer>\n")
      << "</dict>\n</plist>\n";
  TillKeep::TKStaticData::purgeShared();
  engine2d::CCFileUtilsLinux::setResourceRoot(dir);
}

}  // namespace

// Removal during a tick, replacement under a name, and queue entries that are not dialogs.
TEST_F(GameControllerTest, QueuesToleranceOfRemovalReplacementAndWrongTypes) {
  std::vector<std::string> log;
  TickingPopup* a = TickingPopup::make(&log, "a");
  TickingPopup* b = TickingPopup::make(&log, "b");
  TickingPopup* c = TickingPopup::make(&log, "c");
  controller()->addGameTickQueue("a", a);
  controller()->addGameTickQueue("b", b);
  controller()->addGameTickQueue("c", c);
  // A plain string under "x", which the tick has to skip.
  controller()->addGameTickQueue("x", engine2d::CCString::create("not a dialog"));
  a->removeOnTick = "a";  // removes itself
  b->removeOnTick = "c";  // removes the next one
  controller()->doOnGameTick();
  // a ticks and removes itself; b removes c before c's turn, so c never ticks; x is skipped.
  EXPECT_EQ(log, (std::vector<std::string>{"tick:a", "tick:b"}));

  // Replacing under a name: only the new one is ticked, and it goes last.
  log.clear();
  b->removeOnTick.clear();
  TickingPopup* b2 = TickingPopup::make(&log, "b2");
  controller()->addGameTickQueue("c", c);
  controller()->addGameTickQueue("b", b2);
  // Trace: the queue holds b and x; c is added at the end; b2 replaces b and moves last, giving x,
  // c, b2; re-adding c leaves that order unchanged.
  controller()->addGameTickQueue("c", c);  // the same object again: no change
  controller()->doOnGameTick();
  EXPECT_EQ(log, (std::vector<std::string>{"tick:c", "tick:b2"}));
  controller()->removeGameTickQueue("b");
  controller()->removeGameTickQueue("c");
  controller()->removeGameTickQueue("x");
  // Removing a name that is not queued is tolerated.
  controller()->removeGameTickQueue("absent");

  // The enter-frame queue ticks hand-written dialogs only.
  log.clear();
  controller()->addEnterFrameQueue("a", a);
  auto* plain = new PlainPopup();
  plain->autorelease();
  // A TKPopup that is not a GameUIFactory, so the enter-frame walk passes over it.
  controller()->addEnterFrameQueue("plain", plain);
  a->removeOnTick = "a";
  controller()->doOnEnterFrame();
  // The second frame logs nothing, because a removed itself on the first and plain is never
  // ticked.
  controller()->doOnEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"frame:a"}));
  controller()->removeEnterFrameQueue("plain");
}

TEST_F(GameControllerTest, BirdSongFirstTickThenEveryTwoToTwentyOneTicks) {
  // A fixed seed makes the random intervals the same on every run.
  std::srand(7);
  gamekit::clearPlayedEffects();
  std::vector<int> songs;
  for (int tick = 0; tick < 200; ++tick) {
    size_t before = gamekit::playedEffects().size();
    controller()->onGameTickSound();
    // A song is counted whenever the list of played effects grows during a tick.
    if (gamekit::playedEffects().size() > before) songs.push_back(tick);
  }
  ASSERT_GE(songs.size(), 10u);
  // The very first tick of a run sings; an earlier test of this program may
  // have had it, so the first song here comes within one interval.
  EXPECT_LE(songs[0], 21);
  for (size_t i = 1; i < songs.size(); ++i) {
    int gap = songs[i] - songs[i - 1];
    EXPECT_GE(gap, 2);
    EXPECT_LE(gap, 21);
  }
  EXPECT_EQ(gamekit::playedEffects()[0], "BirdSing.caf");
}

TEST_F(GameControllerTest, EnergyRefreshEvery1800ServerSeconds) {
  startServer();
  // Near the real time: the server refuses envelopes far from its clock.
  const long long start = static_cast<long long>(std::time(nullptr));
  // The device clock is pinned at start; advance moves it on by the given seconds.
  gamekit::ScopedDeviceTime clock(start);
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // With a zero stamp, the first tick sets energyTime to the device clock.
  player->energyTime = 0;
  controller()->doOnGameTick();
  EXPECT_EQ(player->energyTime, start);
  clock.advance(1799);
  controller()->doOnGameTick();
  clock.advance(1);
  controller()->doOnGameTick();
  // The tick at exactly 1800 seconds counts: the stamp moves by the interval to start + 1800.
  EXPECT_EQ(player->energyTime, start + 1800);
  // Waits for the first request, then pumps ten more frames, so a second request would also show
  // up in the count below.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !server_.captured().empty(); }));
  gamekit::pumpFrames(10);
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].commands, std::vector<std::string>{"EnergyCmd"});
  EXPECT_EQ(controllertest::paramValue(server_, "EnergyCmd", "action"), "refresh");

  // The answer adds what came back, never a loss.
  struct Case {
    const char* data;
    int gained;
  } cases[] = {{R"({"newEnergy":"12","oldEnergy":"10"})", 2},
               {R"({"newEnergy":"10","oldEnergy":"10"})", 0},
               {R"({"newEnergy":"3","oldEnergy":"10"})", 0},
               {R"({})", 0}};
  for (const Case& c : cases) {
    CCDictionary* item = CCDictionary::create();
    item->setObject(TillKeep::TKJsonReply::parse(c.data), "data");
    int before = player->visitEnergy;
    // Result code 0, with the parsed reply under "data" as in a server answer.
    controller()->_updateEnergyBack(TillKeep::TKNetResult::create(0, item));
    EXPECT_EQ(player->visitEnergy - before, c.gained) << c.data;
  }
  // A null result must not crash the callback.
  controller()->_updateEnergyBack(nullptr);
}

TEST_F(GameControllerTest, BackgroundAbsenceLongerThanTheLimitLogsInAgain) {
  // An empty or "0" setting behaves as a 120-second limit. Being away exactly as long as the limit
  // keeps the session; one second more logs in again.
  struct Case {
    const char* setting;
    long absent;
    bool relogin;
  } cases[] = {{"", 120, false}, {"", 121, true},     {"0", 120, false},
               {"0", 121, true}, {"300", 300, false}, {"300", 301, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.absent));
    useBackgroundLimit(c.setting);
    gamekit::featureCalls().clear();
    controller()->runEnterBackGroundNotified(nullptr);
    EXPECT_FALSE(controller()->getIsInForeGround());
    EXPECT_GE(controller()->getRunInBkTimeStamp(), 1);
    // The stamp is backdated by the absence, because the controller measures against the real
    // clock.
    controller()->setRunInBkTimeStamp(static_cast<long>(std::time(nullptr)) - c.absent);
    controller()->runEnterForeGroundNotified(nullptr);
    EXPECT_TRUE(controller()->getIsInForeGround());
    EXPECT_EQ(gamekit::reloginCount(), c.relogin ? 1 : 0);
    // A relogin clears the stamp to 0; otherwise the stamp is kept.
    EXPECT_EQ(controller()->getRunInBkTimeStamp() == 0, c.relogin);
  }
  // No stamp: never.
  gamekit::featureCalls().clear();
  // A zero stamp means the game never went to the background, so nothing is measured.
  controller()->setRunInBkTimeStamp(0);
  controller()->runEnterForeGroundNotified(nullptr);
  EXPECT_EQ(gamekit::reloginCount(), 0);
}

TEST_F(GameControllerTest, ServerDemandsAndTheNotificationsObserved) {
  // Subscribes the controller to the notifications posted below; it is unsubscribed at the end so
  // later postings do not reach it.
  controller()->registerForNotify();
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // "MReloadGame" before any login relogs in; with a player it reloads.
  center->postNotification("MReloadGame");
  EXPECT_EQ(gamekit::reloginCount(), 1);
  // Clearing the feature log brings the relogin count back to zero, as the next check shows.
  gamekit::featureCalls().clear();
  // A nonzero gameuid counts as a loaded player, so the same notification reloads the world
  // instead.
  TKGameObjectManager::shared()->getActivePlayer()->gameuid = 42;
  center->postNotification("MReloadGame");
  EXPECT_EQ(gamekit::reloginCount(), 0);
  EXPECT_EQ(count(gamekit::featureCalls().calls(), "TKGameController::loadWorld(0,0)"), 1);
  center->postNotification("MReloginGame");
  EXPECT_EQ(gamekit::reloginCount(), 1);
  center->postNotification("MRunBackground");
  EXPECT_FALSE(controller()->getIsInForeGround());
  center->postNotification("MRunForeground");
  EXPECT_TRUE(controller()->getIsInForeGround());
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(controller());
}

TEST_F(GameControllerTest, EverySecondShakeOpensTheChestOnlyOnTheSeventhDay) {
  TillKeep::TKGameSession* session = TKGameObjectManager::shared()->getSession();
  session->sevenDayGet = 6;
  // On day six, two shakes leave the toggle back at 0 and open nothing.
  controller()->shakeChest(nullptr);
  controller()->shakeChest(nullptr);
  EXPECT_EQ(controller()->getShakeToggle(), 0);
  session->sevenDayGet = 7;
  std::vector<int> opened;
  gamekit::ZooCallProbe zoo;
  for (int i = 0; i < 4; ++i) {
    const int before = zoo.calls();
    controller()->shakeChest(nullptr);
    // No chest on the farm: the chest manager calls the zoo animals home.
    opened.push_back(zoo.calls() - before);
  }
  // The chest opens only on the second and fourth shakes, one opening per pair.
  EXPECT_EQ(opened, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(GameControllerTest, FrameTickRunsTheTutorialTicksTheTableAllows) {
  TKTAConfig* config = TKTAConfig::shared();
  TillKeep::TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // "-1" blocks both keys: the frame tick calls neither the tap menu nor any tutorial manager.
  config->setAction("Gui,-1");
  config->setAction("ClickTips,-1");
  controller()->doOnEnterFrame();
  EXPECT_TRUE(gamekit::guiCalls().empty());
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());

  // The tap menu's tick ends a blink the tutorial stopped ("0" becomes
  // "-1"): the tick ran.
  config->setAction("Gui,ShopBtn");
  config->setAction("ClickTips,0");
  // useGuide1 routes the tick to the new tutorial manager; userGuidePending2, below, routes it to
  // the old one.
  session->useGuide1 = 1;
  controller()->doOnEnterFrame();
  EXPECT_EQ(gamekit::guiCalls(), std::vector<std::string>{"doOnGameTick"});
  EXPECT_EQ(gamekit::featureCalls().calls(),
            (std::vector<std::string>{"TKNewTutorialManager::onGameTick"}));
  EXPECT_EQ(config->getActionState("ClickTips"), "-1");
  session->useGuide1 = 0;
  session->userGuidePending2 = 1;
  config->setAction("ClickTips,0");
  gamekit::featureCalls().clear();
  controller()->doOnEnterFrame();
  EXPECT_EQ(gamekit::featureCalls().calls(),
            (std::vector<std::string>{"TKTutorialManager::onGameTick"}));
  EXPECT_EQ(config->getActionState("ClickTips"), "-1");
  session->userGuidePending2 = 0;
  config->setAction("Gui,-1");
  config->setAction("ClickTips,-1");
  // peek does not create the tap menu; clearing its blink leaves the shared menu clean for later
  // tests.
  if (TillKeep::ClickTips* menu = TillKeep::ClickTips::peek()) menu->setBlinkItemId("");
}

// The text before the first comma is the key and the rest is the value, for two or three fields.
// One field, four fields or an empty text leave the table as it was, and a key never written reads
// "-1".
TEST(TutorialConfig, ClickPermissionTable) {
  TKTAConfig* config = TKTAConfig::shared();
  EXPECT_EQ(config->getActionState("neverWritten"), "-1");
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"Gui,ShopBtn", "Gui", "ShopBtn"},
      {"ShopUI,220007,0", "ShopUI", "220007,0"},
      {"ShopUI,1,2,3", "ShopUI", "220007,0"},  // four fields: unchanged
      {"Gui", "Gui", "ShopBtn"},               // one field: unchanged
      {"", "Gui", "ShopBtn"},
      {"donkey,", "donkey", ""},
      {"Gui,-1", "Gui", "-1"},
  };
  for (const Case& c : cases) {
    config->setAction(c.text);
    EXPECT_EQ(config->getActionState(c.key), c.value) << c.text;
  }
}

// setScenceTouch sets the map viewport's movable and touchable flags from its two arguments; with
// no viewport set it does nothing.
TEST(ScrollControl, LocksAndUnlocksTheMapViewport) {
  gamekit::resetFeatureManagers();
  TKGameController::shared()->setMapViewport(nullptr);
  TillKeep::TKTScrollControl::setScenceTouch(false, false);  // no viewport: nothing
  TillKeep::TKViewport* viewport = TillKeep::TKViewport::create();
  ASSERT_NE(nullptr, viewport);
  // Retained so the viewport outlives this test's use of the autorelease pool; it is released at
  // the end.
  viewport->retain();
  EXPECT_TRUE(viewport->getMovable());
  TKGameController::shared()->setMapViewport(viewport);
  TillKeep::TKTScrollControl::setScenceTouch(false, true);
  EXPECT_FALSE(viewport->getMovable());
  EXPECT_TRUE(viewport->getTouchable());
  TillKeep::TKTScrollControl::setScenceTouch(true, false);
  EXPECT_TRUE(viewport->getMovable());
  EXPECT_FALSE(viewport->getTouchable());
  TKGameController::shared()->setMapViewport(nullptr);
  TillKeep::TKInputController::shared()->removeStandardTouchEnabledLayer(viewport);
  viewport->release();
}

// reset replaces the player and the session with fresh models, so values set before reset read
// back as zero.
TEST(GameObjectManager, ResetMakesNewEmptyModels) {
  TKGameObjectManager* manager = TKGameObjectManager::shared();
  manager->getActivePlayer()->gameuid = 9;
  manager->getSession()->isNew = 1;
  manager->reset();
  EXPECT_EQ(manager->getActivePlayer()->gameuid, 0);
  EXPECT_EQ(manager->getSession()->isNew, 0);
}

// Control is on so the server's clock can be moved; relogin loads the seed farm from the server.
TEST_F(GameControllerTest, EnergyComesBackFromTheServersClock) {
  gamekit::FarmServer::Options options;
  options.control = true;
  startServer(options);
  controllertest::NotificationCounter* done =
      controllertest::NotificationCounter::create("MReloginSuccess");
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  const int before = player->visitEnergy;  // the seed farm: 20 of 21 at level 3
  ASSERT_EQ(before, 20);
  // Half an hour later on both clocks, the next tick refreshes.
  ASSERT_TRUE(server_.advanceClock(1800));
  // The device clock moves by the same 1800 seconds, keeping envelopes close to the server's
  // clock.
  gamekit::ScopedDeviceTime clock(static_cast<long long>(std::time(nullptr)) + 1800);
  // A stamp exactly one refresh interval old, so the next tick sends the refresh.
  player->energyTime = static_cast<int>(clock.now()) - 1800;
  controller()->doOnGameTick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player->visitEnergy != before; }));
  // The refresh brings one point after half an hour: 20 becomes 21.
  EXPECT_EQ(player->visitEnergy, 21);
}
