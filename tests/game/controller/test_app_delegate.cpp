// The application: the background and foreground notifications and when
// they arrive, and pointing the game at another game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "ControllerTestEnv.h"
#include "Ext/CCNotificationQueueTS.h"
#include "Util/Conf/TKStaticData.h"
#include "gamekit/GameEnv.h"

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;

// Checks the order the app delegate uses: the background notification is posted during
// applicationDidEnterBackground, while the foreground one goes through the thread-safe queue and
// arrives only when a scheduler frame runs postNotifications.
TEST_F(GameControllerTest, BackgroundIsDeliveredAtOnceForegroundOnTheNextFrame) {
  AppDelegate app;
  NotificationCounter* background = NotificationCounter::create("MRunBackground");
  NotificationCounter* foreground = NotificationCounter::create("MRunForeground");
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  engine2d::CCScheduler* scheduler = director->getScheduler();
  // The queue drains on this director's frames (an earlier test may have
  // ended the director the queue first met).
  scheduler->scheduleSelector(
      schedule_selector(TillKeep::CCNotificationQueueTS::postNotifications),
      TillKeep::CCNotificationQueueTS::shared(), 0.0f, false);
  scheduler->update(1.0f / 60);

  app.applicationDidEnterBackground();
  EXPECT_EQ(background->count, 1);
  EXPECT_TRUE(director->isPaused());

  app.applicationWillEnterForeground();
  EXPECT_FALSE(director->isPaused());
  EXPECT_EQ(foreground->count, 0);  // not before a frame has run
  scheduler->update(1.0f / 60);
  EXPECT_EQ(foreground->count, 1);
  // A further frame posts nothing, so the queued foreground notification is delivered once, not on
  // every frame.
  scheduler->update(1.0f / 60);
  EXPECT_EQ(foreground->count, 1);
  EXPECT_EQ(background->count, 1);
  director->stopAnimation();
}

// Each case gives an address, whether useGameServer accepts it and the gateway it should produce.
// Loopback hosts are accepted over http and any host over https; the cases refuse a path, a user
// part, a port above 65535, a scheme other than http or https, and a missing scheme.
TEST_F(GameControllerTest, AnotherServerTakesEveryAddressOfTheSettingsList) {
  struct Case {
    const char* url;
    bool accepted;
    const char* gateway;
  } cases[] = {
      {"http://127.0.0.1:4321", true, "http://127.0.0.1:4321/gateway"},
      {"http://localhost:9/", true, "http://localhost:9/gateway"},
      {"https://farm.example:8443", true, "https://farm.example:8443/gateway"},
      {"https://farm.example", true, "https://farm.example/gateway"},
      {"http://[::1]:7000", true, "http://[::1]:7000/gateway"},
      {"http://127.0.0.2:8765", true, "http://127.0.0.2:8765/gateway"},
      // Another machine over plain http: refused.
      {"http://farm.example:80", false, nullptr},
      {"http://10.0.0.2:8765", false, nullptr},
      // Host names that only look like a loopback address.
      {"http://127.example.com:8080", false, nullptr},
      {"http://127.0.0.1.example.com:8080", false, nullptr},
      {"http://127.1:8080", false, nullptr},
      {"ftp://127.0.0.1:21", false, nullptr},
      {"http://127.0.0.1:8765/gateway", false, nullptr},
      {"http://127.0.0.1:99999", false, nullptr},
      {"http://user@127.0.0.1:1", false, nullptr},
      {"127.0.0.1:8765", false, nullptr},
  };
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  const std::vector<std::string> saved = files->getSearchPaths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Search paths and static data are reset before each case, so a refused address is checked
    // against the default settings list rather than one an earlier case wrote.
    files->setSearchPaths(saved);
    TillKeep::TKStaticData::purgeShared();
    std::string error;
    const bool ok = AppDelegate::useGameServer(c.url, gamekit::makeTempDir() + "s/", &error);
    EXPECT_EQ(ok, c.accepted) << error;
    TillKeep::TKStaticData* settings = TillKeep::TKStaticData::shared();
    if (!c.accepted) {
      EXPECT_FALSE(error.empty());
      // A refused address leaves the default gateway of the settings list in place.
      EXPECT_STREQ(settings->stringFromKey("gateway"), "http://127.0.0.1:8765/gateway");
      continue;
    }
    EXPECT_STREQ(settings->stringFromKey("gateway"), c.gateway);
    // Every address, path kept; other values untouched.
    const std::string origin = std::string(c.gateway).substr(0, std::string(c.gateway).size() - 8);
    EXPECT_EQ(settings->stringFromKey("log_stat_url"), origin + "/stats/log");
    EXPECT_EQ(settings->stringFromKey("hovelink_stat_url"), origin + "/stats/hovelink/");
    EXPECT_STREQ(settings->stringFromKey("SNS_CHANNEL"), "dev");
  }
  // Restored once more after the loop, so later tests read the original settings list again.
  files->setSearchPaths(saved);
  TillKeep::TKStaticData::purgeShared();
}
