// The resource settings list, the persisted user settings, the language rule
// and the global record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Ext/Device/TKDevice.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/Channel.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/ScopedEnv.h"

using namespace engine2d;
using engine2d::extension::TKDevice;
using TillKeep::TKGlobalData;
using TillKeep::TKStaticData;

namespace {

using testkit::ScopedEnv;

// SetUp switches to the game's resources and clears the device's cached values, so each test reads
// device data fresh.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    gamekit::useGameResources();
    TKDevice::purgeCachedValues();
  }
  void TearDown() override {
    TKDevice::purgeCachedValues();
    CCPoolManager::sharedPoolManager()->pop();
  }
  // Points the resource root at the test data and discards the TKStaticData singleton; the next
  // shared() then loads the list from that root instead of reusing the one already loaded.
  static void useFixtureList() {
    CCFileUtilsLinux::setResourceRoot(gamekit::gameTestDataDir());
    TKStaticData::purgeShared();
  }
};

TEST_F(SettingsTest, ShippedListHasEveryKeyAndPointsAtTheLocalServer) {
  TKStaticData* s = TKStaticData::shared();
  for (const char* key :
       {"gateway", "gateway_backup", "upload_url", "action_stat_url", "log_stat_url",
        "hovelink_stat_url", "user_photo_url", "feed_pic_url_base", "feed_trade_pic",
        "google_play_link", "faq_url_base"}) {
    // rfind starting at position 0 can match only at index 0, so this is a prefix test for the
    // loopback server.
    EXPECT_EQ(std::string(s->stringFromKey(key)).rfind("http://127.0.0.1:", 0), 0u) << key;
  }
  for (const char* key : {"GAME_NAME", "DEVICE_NAME", "bundle_identifier_default"}) {
    EXPECT_STRNE(s->stringFromKey(key), "") << key;
  }
  for (const char* key : {"max_resend_count", "max_batch_commands", "connect_timeout",
                          "send_timeout", "max_seconds_inbackground"}) {
    // Every limit in the shipped list must be at least one.
    EXPECT_GE(s->intFromKey(key), 1) << key;
  }
  EXPECT_EQ(std::string(s->stringFromKey("user_photo_url")).back(), '/');
  EXPECT_FALSE(s->booleanFromKey("openStats"));
}

// Against the fixture list, booleanFromKey is false for "false", for "0", for a missing key and
// for a non-text value. stringFromKey returns "" rather than null for a missing key, a non-text
// value or a null key.
TEST_F(SettingsTest, ListReadersAndMissingKeys) {
  useFixtureList();
  TKStaticData* s = TKStaticData::shared();
  EXPECT_STREQ(s->stringFromKey("gateway"), "http://127.0.0.1:9/gateway");
  EXPECT_EQ(s->intFromKey("max_batch_commands"), 3);
  EXPECT_EQ(s->intFromKey("max_resend_count"), 7);  // atoi: blanks, then digits
  struct BoolCase {
    const char* key;
    bool value;
  } bools[] = {{"openStats", true}, {"flag_false", false}, {"flag_zero", false},
               {"flag_true", true}, {"missing", false},    {"nested", false}};
  for (const BoolCase& c : bools) EXPECT_EQ(s->booleanFromKey(c.key), c.value) << c.key;
  EXPECT_STREQ(s->stringFromKey("missing"), "");
  EXPECT_STREQ(s->stringFromKey("nested"), "");  // not a text
  EXPECT_EQ(s->intFromKey("missing"), 0);
  EXPECT_STREQ(s->stringFromKey(nullptr), "");
}

// With a resource root that holds no list, every reader falls back to "", 0 or false instead of
// failing.
TEST_F(SettingsTest, UnreadableListReadsAsEmpty) {
  CCFileUtilsLinux::setResourceRoot(gamekit::makeTempDir());
  TKStaticData::purgeShared();
  TKStaticData* s = TKStaticData::shared();
  EXPECT_STREQ(s->stringFromKey("gateway"), "");
  EXPECT_EQ(s->intFromKey("max_batch_commands"), 0);
  EXPECT_FALSE(s->booleanFromKey("openStats"));
}

// Before anything is written, both volumes read 1.0 and gameuid reads 0, and the generic getters
// return the default passed in.
TEST_F(SettingsTest, UserSettingDefaults) {
  TKStaticData* s = TKStaticData::shared();
  EXPECT_FLOAT_EQ(s->getMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(s->getSoundVolume(), 1.0f);
  EXPECT_EQ(s->getGameuid(), 0);
  EXPECT_EQ(s->getInt("never_written", 7), 7);
  EXPECT_EQ(s->getJigSawInt("WarnCase3", 4), 4);
  EXPECT_EQ(s->getString("never_written"), "");
  EXPECT_EQ(s->getLoginCode(), "");
  EXPECT_FALSE(s->getFeedGuide());
  EXPECT_EQ(s->getNewVersion(), "");
}

// Each named setter writes under the store key checked after it. setGameuid keeps the leading
// digits of "123abc", giving 123. setNearInt and getInt reach the same store. A value written
// straight to the store under "loginCode" is what getLoginCode returns.
TEST_F(SettingsTest, NamedSettingsRoundTripUnderTheirKeys) {
  TKStaticData* s = TKStaticData::shared();
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  s->setGameuid(CCString::create("123abc"));
  EXPECT_EQ(s->getGameuid(), 123);
  s->setGameuid(static_cast<const CCString*>(nullptr));
  // The default of -1 distinguishes a stored 0 from a missing key.
  EXPECT_EQ(store->getIntegerForKey("TK_GAMEUID", -1), 0);
  s->setSoundVolume(0.25f);
  EXPECT_FLOAT_EQ(store->getFloatForKey("TK_SOUND"), 0.25f);
  s->setFacebookUid("fb42");
  EXPECT_EQ(store->getStringForKey("TK_FBUID"), "fb42");
  s->setGooglePlayUid("g1");
  EXPECT_EQ(store->getStringForKey("snsUid"), "g1");
  s->setSpeTreeIntroLock(2);
  EXPECT_EQ(store->getIntegerForKey("TK_SPETREELOCK"), 2);
  s->setJigSawInt_3(5);
  EXPECT_EQ(s->getJigSawInt("WarnCase3", 0), 5);
  s->setDelMsgNotShow(true);
  EXPECT_TRUE(store->getBoolForKey("notShowAgain"));
  s->setNewMsgStartTime(99);
  EXPECT_EQ(store->getIntegerForKey("newMsgStartTime"), 99);
  s->setAniLocation("1,2");
  EXPECT_EQ(s->getAniLocation(), "1,2");
  s->setNearInt("nearPeople", 1);
  EXPECT_EQ(s->getInt("nearPeople", 0), 1);  // every family shares one store
  store->setStringForKey("loginCode", "kept");
  EXPECT_EQ(s->getLoginCode(), "kept");
}

// A setter's value must be on disk at once: a second process that reads the
// store sees it although the first never flushed on exit.
TEST_F(SettingsTest, SettersPersistAcrossProcesses) {
  // The child writes through the setters and leaves with _exit, so no destructor or exit-time
  // flush runs. The parent then drops its shared CCUserDefault so the values must come from the
  // file.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TKStaticData::shared()->setMusicVolume(0.5f);
    TKStaticData::shared()->setString("gateway_url", "http://127.0.0.1:8765/other");
    _exit(0);  // no destructors, no flush at exit
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  CCUserDefault::purgeSharedUserDefault();  // read the file again
  EXPECT_FLOAT_EQ(TKStaticData::shared()->getMusicVolume(), 0.5f);
  EXPECT_EQ(TKStaticData::shared()->getString("gateway_url"), "http://127.0.0.1:8765/other");
}

// On the "dev" channel a stored language wins, and with nothing stored the device language maps to
// zh_tw, zh_cn or en. On "quellan" these cases return zh_cn. Even then the device-derived language
// is stored, e.g. zh-Hant stores zh_tw while zh_cn is returned.
TEST_F(SettingsTest, LanguageRule) {
  struct Case {
    const char* stored;
    const char* device;
    bool googleOrIos;
    const char* result;
    const char* storedAfter;
  } cases[] = {
      {"", "zh-Hant", true, "zh_tw", "zh_tw"}, {"", "zh-Hant", false, "zh_cn", "zh_tw"},
      {"", "zh-Hans", true, "zh_cn", "zh_cn"}, {"", "en", true, "en", "en"},
      {"fr", "en", true, "fr", "fr"},          {"fr", "en", false, "zh_cn", "fr"},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh game resources and an empty device cache, so a language stored
    // by an earlier case cannot carry over.
    gamekit::useGameResources();
    TKDevice::purgeCachedValues();
    ScopedEnv device("FARM_DEVICE_LANGUAGE", c.device);
    gamekit::ScopedChannel channel(c.googleOrIos ? "dev" : "quellan");
    TKStaticData* s = TKStaticData::shared();
    if (*c.stored != '\0') s->setLanguage(c.stored);
    EXPECT_EQ(s->getLanguage(), c.result) << c.stored << "/" << c.device;
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("VORN_SET_LANGUAGE"),
              c.storedAfter);
  }
}

// The forced language and the higher-priority locale variables are cleared so that LANG alone
// decides. zh_TW and zh_HK give zh-Hant, zh_CN gives zh-Hans, other locales give the part before
// "_" ("fr_FR@euro" gives "fr"), and "C" or empty gives "en".
TEST_F(SettingsTest, DeviceLanguageFromTheLocale) {
  ScopedEnv forced("FARM_DEVICE_LANGUAGE", nullptr);
  ScopedEnv language("LANGUAGE", nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  struct Case {
    const char* lang;
    const char* expected;
  } cases[] = {{"zh_TW.UTF-8", "zh-Hant"},
               {"zh_HK", "zh-Hant"},
               {"zh_CN.UTF-8", "zh-Hans"},
               {"en_GB.UTF-8", "en"},
               {"fr_FR@euro", "fr"},
               {"C", "en"},
               {"", "en"}};
  for (const Case& c : cases) {
    ScopedEnv lang("LANG", c.lang);
    TKDevice::purgeCachedValues();
    EXPECT_EQ(TKDevice::getLanguage(), c.expected) << c.lang;
    EXPECT_EQ(TKDevice::getLocaleString(), c.expected);
  }
  ScopedEnv lang("LANG", "en_US.UTF-8");
  ScopedEnv preferred("LANGUAGE", "zh_TW:en");
  TKDevice::purgeCachedValues();
  // With LANGUAGE set, its first entry wins over LANG.
  EXPECT_EQ(TKDevice::getLanguage(), "zh-Hant");  // the first preferred language
}

// The id is 32 characters long and is stable across calls and across reloading the store from its
// file. Switching to fresh game resources makes a different one.
TEST_F(SettingsTest, DeviceIdIsMadeOnceAndKept) {
  const std::string first = TKDevice::getDeviceUid();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(TKDevice::getDeviceUid(), first);
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_EQ(TKDevice::getDeviceUid(), first);  // read back from the store's file
  gamekit::useGameResources();                 // another installation
  EXPECT_NE(TKDevice::getDeviceUid(), first);
}

// initConfig builds the record from the environment and the fixture list. The model "iPhone5,2,b"
// has its commas replaced by dots, the locale zh-Hans gives language zh_cn, and the list supplies
// the URLs, names, stats flag and batch size.
TEST_F(SettingsTest, GlobalRecordFilledFromDeviceAndList) {
  useFixtureList();
  ScopedEnv model("FARM_DEVICE_MODEL", "iPhone5,2,b");
  ScopedEnv device("FARM_DEVICE_LANGUAGE", "zh-Hans");
  TKGlobalData* g = TKGlobalData::shared();
  EXPECT_EQ(g, TKGlobalData::shared());
  g->initConfig();
  EXPECT_EQ(g->model, "iPhone5.2.b");
  EXPECT_EQ(g->locale, "zh-Hans");
  EXPECT_EQ(g->language, "zh_cn");
  EXPECT_EQ(g->logStatUrl, "http://127.0.0.1:9/log");
  EXPECT_EQ(g->actionStatUrl, "http://127.0.0.1:9/action");
  EXPECT_EQ(g->gameName, "Test Farm");
  EXPECT_EQ(g->deviceName, "probe");
  EXPECT_TRUE(g->openStats);
  EXPECT_EQ(g->maxBatchCommands, 3);
  EXPECT_EQ(g->channelId, "dev");
  EXPECT_EQ(g->deviceUid, TKDevice::getDeviceUid());
  EXPECT_FALSE(g->osVersion.empty());
  EXPECT_EQ(g->manufacturer.find(','), std::string::npos);
  EXPECT_TRUE(g->networkStatus == "wifi" || g->networkStatus == "mobile" ||
              g->networkStatus == "no");
  EXPECT_FALSE(g->miniLayout);
  EXPECT_EQ(TKGlobalData::getPlatform(), "iOS");

  // A missing or zero batch size counts as 5.
  gamekit::useGameResources();
  // An empty resource root leaves no list, so the batch size falls back to 5 and stats are off.
  CCFileUtilsLinux::setResourceRoot(gamekit::makeTempDir());
  g->initConfig();
  EXPECT_EQ(g->maxBatchCommands, 5);
  EXPECT_FALSE(g->openStats);
}

// Width alone decides the class. At 480 or below the screen counts as small and the texture cache
// is cleared; up to 1024 lazyInit is on. Width and height are stored as decimal text.
TEST_F(SettingsTest, ScreenClass) {
  TKGlobalData* g = TKGlobalData::shared();
  struct Case {
    int width;
    bool lazyInit, smallScreen, clearCache;
  } cases[] = {{480, true, true, true},
               {481, true, false, false},
               {1024, true, false, false},
               {1025, false, false, false},
               {320, true, true, true}};
  for (const Case& c : cases) {
    g->setScreenSize(c.width, 640);
    EXPECT_EQ(g->lazyInit, c.lazyInit) << c.width;
    EXPECT_EQ(g->smallScreen, c.smallScreen) << c.width;
    EXPECT_EQ(g->clearTextureCache, c.clearCache) << c.width;
    EXPECT_EQ(g->screenWidth, std::to_string(c.width));
    EXPECT_EQ(g->screenHeight, "640");
  }
}

// The search resumes after each inserted replacement, so "aaa" with "a" replaced by "aa" gives six
// letters and then stops. An empty search string returns the source unchanged.
TEST_F(SettingsTest, ReplaceStringNeverRescansTheReplacement) {
  struct Case {
    const char* source;
    const char* search;
    const char* replacement;
    const char* result;
  } cases[] = {{"iPhone5,2", ",", ".", "iPhone5.2"},
               {"a,b,c", ",", ",,", "a,,b,,c"},
               {"aaa", "a", "aa", "aaaaaa"},
               {"", ",", ".", ""},
               {"abc", "", "x", "abc"},
               {"no commas", ",", ".", "no commas"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TKGlobalData::replaceString(c.source, c.search, c.replacement), c.result) << c.source;
  }
}

}  // namespace
