// The gate for device notifications: per-login limit, minimum delay,
// per-kind counts, and the push-token cache.
#include <gtest/gtest.h>

#include "Support/TKLocalNotification.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKGlobalData;
using TillKeep::TKLocalNotification;
using TillKeep::TKNotificationScheduler;
using TillKeep::TKStaticData;

namespace {

// Each test starts with the send counts reset and the scheduler empty, and TearDown empties the
// scheduler again so accepted notifications never carry into the next test.
class LocalNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    notes->resetNotifySendCount();
    TKNotificationScheduler::shared()->cancelAll();
  }
  void TearDown() override { TKNotificationScheduler::shared()->cancelAll(); }
  // The shared instance is fetched when the fixture is built, so it is already set when SetUp
  // resets its counts; the fixture does not own it.
  TKLocalNotification* notes = TKLocalNotification::shared();
};

// Seven kinds sent once each: the first six are accepted and scheduled, the seventh is refused,
// yet getNotifyCount still shows 1 for all seven because refused attempts count too.
TEST_F(LocalNotificationTest, SixPerLoginEachCounted) {
  const char* kinds[] = {"ln_a", "ln_b", "ln_c", "ln_d", "ln_e", "ln_f", "ln_g"};
  std::vector<bool> results;
  for (const char* kind : kinds) results.push_back(notes->send("ready", 7200, kind));
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, true, true, false}));
  for (const char* kind : kinds) EXPECT_EQ(notes->getNotifyCount(kind), 1) << kind;
  EXPECT_EQ(TKNotificationScheduler::shared()->scheduled().size(), 6u);
  EXPECT_EQ(TKNotificationScheduler::shared()->scheduled().back().body, "ready");

  // After the reset the quota opens again: seven sends of one kind give six acceptances and a
  // count of 7, and a kind never sent counts 0.
  notes->resetNotifySendCount();
  int accepted = 0;
  for (int i = 0; i < 7; ++i) accepted += notes->send("again", 7200, "ln_h") ? 1 : 0;
  EXPECT_EQ(accepted, 6);
  EXPECT_EQ(notes->getNotifyCount("ln_h"), 7);
  EXPECT_EQ(notes->getNotifyCount("ln_never"), 0);
}

// Delays under 3600 seconds are refused, negative ones included, but still counted per kind (3),
// while getSendCount counts only the accepted one.
TEST_F(LocalNotificationTest, NothingDueWithinTheHour) {
  EXPECT_FALSE(notes->send("soon", 3599, "ln_delay"));
  EXPECT_FALSE(notes->send("past", -5, "ln_delay"));
  EXPECT_TRUE(notes->send("hour", 3600, "ln_delay"));
  EXPECT_EQ(notes->getNotifyCount("ln_delay"), 3);
  EXPECT_EQ(notes->getSendCount(), 1);
}

TEST_F(LocalNotificationTest, PushTokenCache) {
  TKGlobalData::shared()->versionCode = 5;
  TKStaticData* settings = TKStaticData::shared();
  struct Case {
    const char* label;
    const char* storedToken;
    int storedVersion;  // -1: never stored
    const char* expected;
  } const cases[] = {
      {"nothing cached: asks the platform", "", -1, ""},
      {"cached at this version", "tok", 5, "tok"},
      {"cached at a later version", "tok", 9, "tok"},
      {"cached at an older version: asks again", "tok", 4, ""},
      {"empty token: asks again", "", 9, ""},
  };
  for (const Case& c : cases) {
    // Resources are reloaded for every case, so no stored token or version from an earlier case
    // remains, and the shared settings pointer is fetched again afterwards.
    gamekit::useGameResources();
    settings = TKStaticData::shared();
    settings->setString("farmPSNT", c.storedToken);
    if (c.storedVersion >= 0) settings->setInt("farmversioncode", c.storedVersion);
    EXPECT_EQ(notes->getPushServiceNotifyToken(), c.expected) << c.label;
    EXPECT_EQ(settings->getString("farmPSNT"), c.expected) << c.label;
    // The platform was asked when the result differs from the stored token or nothing was stored;
    // then the stored version becomes the current 5. For example, "tok" at version 4 gives "" and
    // version 5, while "tok" at 9 stays at 9.
    const bool asked = std::string(c.expected) != c.storedToken || *c.storedToken == '\0';
    EXPECT_EQ(settings->getInt("farmversioncode", 0), asked ? 5 : c.storedVersion) << c.label;
  }
}

}  // namespace
