// The device bridge: model names, the device id's sources, UTF-16 lengths,
// the cached language, the app-info file and which URLs may be opened.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Ext/Device/TKDevice.h"
#include "Support/TKUtilies.h"
#include "gamekit/GameEnv.h"
#include "testkit/ScopedEnv.h"

USING_NS_CC;
using engine2d::extension::TKDevice;

namespace {

using testkit::ScopedEnv;

// Records the URLs handed to the desktop instead of opening them.
class RecordedUrls {
 public:
  RecordedUrls() {
    TKDevice::setUrlOpener([this](const std::string& url) {
      urls.push_back(url);
      return true;
    });
  }
  ~RecordedUrls() { TKDevice::setUrlOpener(nullptr); }
  std::vector<std::string> urls;
};

class DeviceBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { gamekit::useGameResources(); }
};

TEST_F(DeviceBridgeTest, ModelNamesOfMachineStrings) {
  struct Case {
    const char* machine;
    const char* model;
  } const cases[] = {
      {"iPhone3,2", "iPhone 4"},       {"iPhone3,3", "iPhone 4 (CDMA)"},
      {"iPhone6,2", "iPhone 5s"},      {"iPod5,1", "iPod Touch (5 Gen)"},
      {"iPad2,5", "iPad Mini (WiFi)"}, {"iPad4,2", "iPad air (GSM_CDMA)"},
      {"x86_64", "iPhone Simulator"},  {"i386", "iPhone Simulator"},
      {"iPhone7,1", "iPhone7,1"},  // not in the table: unchanged
      {"iphone3,2", "iphone3,2"},  // compared exactly
      {"iPhone3,2 ", "iPhone3,2 "},    {"GT-I9100", "GT-I9100"},
  };
  for (const Case& c : cases) {
    ScopedEnv model("FARM_DEVICE_MODEL", c.machine);
    EXPECT_EQ(TKDevice::getModel(), c.model) << c.machine;
  }
}

TEST_F(DeviceBridgeTest, AKeychainEntryThatIsNoFileIsNotRead) {
  // A FIFO (or a folder) at the entry's path: nothing is read, nothing
  // blocks, and the made id is used.
  std::string dir =
      CCFileUtils::sharedFileUtils()->getWritablePath() + "keychain/" + TKDevice::kKeychainService;
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  const std::string entry = dir + "/" + TKDevice::kKeychainAccount;
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  EXPECT_EQ(TKDevice::getOpenUDIDFromKeyChain(), "");
  EXPECT_EQ(TKDevice::getDeviceUid().size(), 32u);
  ASSERT_EQ(std::remove(entry.c_str()), 0);
  ASSERT_EQ(mkdir(entry.c_str(), 0700), 0);
  EXPECT_EQ(TKDevice::getOpenUDIDFromKeyChain(), "");
  rmdir(entry.c_str());
}

TEST_F(DeviceBridgeTest, DeviceIdSourcesInOrderAndStable) {
  // Nothing stored anywhere: an id is made once and kept.
  const std::string made = TKDevice::getDeviceUid();
  EXPECT_EQ(made.size(), 32u);
  EXPECT_EQ(TKDevice::getDeviceUid(), made);
  CCUserDefault::purgeSharedUserDefault();  // read back from the settings file
  EXPECT_EQ(TKDevice::getDeviceUid(), made);
  EXPECT_EQ(TKDevice::getOpenUDIDFromKeyChain(), "");

  // A keychain entry comes before the made id.
  std::string dir =
      CCFileUtils::sharedFileUtils()->getWritablePath() + "keychain/" + TKDevice::kKeychainService;
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  std::ofstream(dir + "/" + TKDevice::kKeychainAccount) << "keychain-id\n";
  EXPECT_EQ(TKDevice::getOpenUDIDFromKeyChain(), "keychain-id");
  EXPECT_EQ(TKDevice::getDeviceUid(), "keychain-id");

  // The settings value comes first of all.
  CCUserDefault::sharedUserDefault()->setStringForKey("account_openudid", "settings-id");
  EXPECT_EQ(TKDevice::getDeviceUid(), "settings-id");
  // None of the reads wrote anything over the made id.
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("TK_DEVICE_UID"), made);
}

TEST(DeviceStrLen, CountsUtf16Units) {
  struct Case {
    const char* text;
    int units;
  } const cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xE4\xB8\xAD\xE6\x96\x87", 2},  // two Chinese characters
      {"\xC3\xA9", 1},                  // e with acute
      {"\xF0\x9F\x98\x80", 2},          // an emoji beyond U+FFFF
      {"a\xF0\x9F\x98\x80"
       "b",
       4},
      {"\xFF", 1},      // a stray byte
      {"\xE4\xB8", 2},  // a cut character: byte by byte
      {"\xC0\x80", 2},  // overlong form: not a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKDevice::getStrLen(c.text), c.units) << c.text;
  }
}

TEST_F(DeviceBridgeTest, LanguageIsReadOnceAndKept) {
  ScopedEnv first("FARM_DEVICE_LANGUAGE", "fr");
  TKDevice::purgeCachedValues();
  EXPECT_EQ(TKDevice::getLanguage(), "fr");
  ScopedEnv second("FARM_DEVICE_LANGUAGE", "de");
  EXPECT_EQ(TKDevice::getLanguage(), "fr");
  EXPECT_EQ(TKDevice::getLocaleString(), "fr");
  TKDevice::purgeCachedValues();
}

TEST_F(DeviceBridgeTest, BuildFactsFromTheAppInfoFileAndSettings) {
  EXPECT_EQ(TKDevice::getVersionName(), "1.0.0");
  EXPECT_EQ(TKDevice::getVersionCode(), 1);
  EXPECT_EQ(TKDevice::getProduct(), "org.tillkeep.farm");
  EXPECT_EQ(TKDevice::getBoard(), "linuxBoard");
  EXPECT_EQ(TKDevice::getScaledTouchSlop(), 6.25f);
  EXPECT_TRUE(TKDevice::supportOfferwall());
  EXPECT_EQ(TKDevice::getMarketUrl(), "");
  EXPECT_EQ(TKDevice::getReferrer(), "");
  EXPECT_EQ(TKDevice::isNetworkAvaible(), TKDevice::getNetworkStatus() != "no");

  // Another build's app-info file.
  std::string dir = gamekit::makeTempDir();
  std::ofstream(dir + "app_info.plist")
      << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
         "<key>CFBundleShortVersionString</key><string>2.5.1</string>"
         "<key>CFBundleVersion</key><string>42</string></dict></plist>";
  std::vector<std::string> paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
  paths.insert(paths.begin(), dir);
  CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
  EXPECT_EQ(TKDevice::getVersionName(), "2.5.1");
  EXPECT_EQ(TKDevice::getVersionCode(), 42);
}

TEST_F(DeviceBridgeTest, OnlyWebMailAndStoreLinksAreOpened) {
  RecordedUrls opened;
  struct Case {
    const char* url;
    bool opens;
  } const cases[] = {
      {"https://farm.example/help", true},
      {"http://127.0.0.1:8765/faq/", true},
      {"HTTPS://farm.example/", true},
      {"mailto:help@farm.example", true},
      {"itms-apps://itunes.apple.com/app/id0", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},
      {"farm.example/no-scheme", false},
      {"", false},
      {"https://farm.example/a b", false},
      {"https://farm.example/\nfile:///etc", false},
      // Mail links may carry header fields, but none that attaches files.
      {"mailto:help@farm.example?subject=Hi&body=Farm%20id%2042", true},
      {"mailto:help@farm.example?cc=a@farm.example&bcc=b@farm.example", true},
      {"mailto:help@farm.example?attach=/etc/passwd", false},
      {"mailto:help@farm.example?subject=x&attachment=file:///home/me/.ssh/id_rsa", false},
      {"MailTo:help@farm.example?ATTACHMENT=/etc/passwd", false},
      {"mailto:help@farm.example?subject=x&%61ttach=/etc/passwd", false},
      {"mailto:help@farm.example?attachments=/etc/passwd", false},
      {"https://farm.example/?attach=/etc/passwd", true},  // not a mail link
  };
  for (const Case& c : cases) {
    opened.urls.clear();
    EXPECT_EQ(TKDevice::openURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.urls.size(), c.opens ? 1u : 0u) << c.url;
  }
  opened.urls.clear();
  TKDevice::rateApp();
  TKUtilies::fbShowFansWall("https://fans.example/farm");
  EXPECT_EQ(opened.urls,
            (std::vector<std::string>{"itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                      "viewContentsUserReviews?type=Purple+Software&id=0",
                                      "https://fans.example/farm"}));
}

TEST_F(DeviceBridgeTest, OperationsWithoutCounterpartDoNothingHarmful) {
  TKDevice::clipboardSetText("no window system in this test");
  TKDevice::onUploadPhoto(0, 0, 2);
  TKDevice::onTapjoyOffersWall("x");
  TKDevice::onUMEvent("event", "value");
  TKDevice::onAFEvent("event", "value");
  TKDevice::mobileAppTrackAction("a");
  TKDevice::kochavaTrackAction("a");
}

TEST(DeviceExit, EndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TKDevice::exitGame(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
