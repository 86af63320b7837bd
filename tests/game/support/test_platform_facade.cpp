// The platform facade as this build offers it: fixed answers, the
// social-network calls without a service, location through a location service,
// and device notifications scheduled in the process.
#include <gtest/gtest.h>

#include <climits>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Support/SysUtilies.h"
#include "Support/TKFacebookRequestResult.h"
#include "Support/TKLocationManager.h"
#include "Support/TKNotificationScheduler.h"
#include "Support/TKSocialClient.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "network/HttpClient.h"

USING_NS_CC;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::TKNotificationScheduler;

namespace {

// Counts the postings of one name and keeps the last object.
class Counter : public CCObject {
 public:
  // Observes one name from any sender (nullptr object).
  explicit Counter(const char* name) : name_(name) {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(Counter::onPost), name, nullptr);
  }
  // Removing every registration keeps later postings from reaching a Counter that lived on a
  // test's stack.
  ~Counter() override {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  }
  // lastInt keeps its earlier value when the object is not a CCInteger, so -1 means that no
  // integer was ever posted.
  void onPost(CCObject* obj) {
    ++count;
    last = obj;
    if (CCInteger* i = dynamic_cast<CCInteger*>(obj)) lastInt = i->getValue();
  }
  std::string name_;
  int count = 0;
  CCObject* last = nullptr;
  int lastInt = -1;
};

TEST(PlatformFacade, FixedAnswers) {
  gamekit::useGameResources();
  EXPECT_EQ(TKUtilies::getMetaDataValue("SNS_CHANNEL"), "dev");  // the desktop channel
  // Unknown keys get this fixed value.
  EXPECT_EQ(TKUtilies::getMetaDataValue("anything"), "quellan");
  // A build's own settings list may name another value.
  EXPECT_EQ(TKUtilies::getMetaDataValue("GAME_NAME"), "TillKeep Farm");
  EXPECT_FALSE(TKUtilies::gpIsLogin());
  EXPECT_FALSE(TKUtilies::fbIsLogin());
  EXPECT_EQ(TKUtilies::getPushServiceNotifyToken(), "");
  EXPECT_EQ(TKUtilies::getUserNickName("a", "b"), "");
  EXPECT_EQ(SysUtilies::getGameCenterID(), "");
  EXPECT_EQ(SysUtilies::getOpenUDID(), "");
  // Setting the key changes the next answer, so the id is read from the user defaults on every
  // call.
  CCUserDefault::sharedUserDefault()->setStringForKey("account_openudid", "abc");
  EXPECT_EQ(SysUtilies::getOpenUDID(), "abc");
  // The calls from here on have no result to check; they only have to return.
  TKUtilies::sendMessage0("0101", "", "", "");
  TKUtilies::gpLogin();
  TKUtilies::gpLogout();
  TKUtilies::getGPUserId();
  TKUtilies::initCrashReport();
}

// Stats are only sent with openStats on and actionStatUrl set, so both are set before the two
// logs. Afterwards stats are turned off and the HTTP client is destroyed, so no request outlives
// the local server.
TEST(PlatformFacade, CrashReportGoesOutAsAnActionStatistic) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  server.useAsGameServer();
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->openStats = true;
  global->actionStatUrl = server.url("/stats/action");
  SysUtilies::pushErrorLog("SIGSEGV", "bad access", "0x1 0x2");
  SysUtilies::pushErrorLog(nullptr, "r", nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return server.captured().size() >= 2; }));
  std::vector<std::string> acts;
  for (const gamekit::CapturedRequest& r : server.captured()) {
    acts.push_back(gamekit::queryValue(r.target, "act"));
  }
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_NE(acts[0].find(" act=NATIVE_CRASHED name=SIGSEGV reason=bad access backtrace=0x1 0x2"),
            std::string::npos);
  // Null name and backtrace become empty fields rather than being skipped.
  EXPECT_NE(acts[1].find(" act=NATIVE_CRASHED name= reason=r backtrace="), std::string::npos);
  global->openStats = false;
  engine2d::extension::CCHttpClient::destroyInstance();
}

TEST(PlatformFacade, IphoneFromTheModelName) {
  struct Case {
    const char* machine;
    bool iphone;
  } const cases[] = {{"iPhone3,2", true}, {"x86_64", true}, {"iPad4,1", false}, {"pc", false}};
  for (const Case& c : cases) {
    // setenv is undone by hand at the end; EXPECT failures do not stop the loop, so the unsetenv
    // is always reached.
    setenv("FARM_DEVICE_MODEL", c.machine, 1);
    EXPECT_EQ(SysUtilies::isIphone(), c.iphone) << c.machine;
  }
  unsetenv("FARM_DEVICE_MODEL");
}

TEST(PlatformFacade, SocialNetworkWithoutAService) {
  // A settings list without the social service's address: requests fail at
  // once, and the failures reach the game at the next frame like answers.
  const std::string resources = gamekit::makeTempDir();
  {
    // The inner scope closes the stream, so the list is written out before the resource root
    // points at it.
    std::ofstream list(resources + "settings.plist");
    list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>gateway</key><string>http://127.0.0.1:9/gateway</string>\n</dict>\n</plist>\n";
  }
  engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  // Purging makes the static data read the new list, which has a gateway but no social service
  // address.
  TillKeep::TKStaticData::purgeShared();
  EXPECT_EQ(TillKeep::TKSocialClient::baseUrl(), "");
  Counter logout("MFBLogoutSucess"), request("MFBRequestResult"), connect("MFBFBConnectResult"),
      friends("MFBFriendsList"), userId("MFBGetUserId"), login("MFBLoginSucess");
  TKUtilies::fbLogout();
  // Logout posts synchronously, not through the queue.
  EXPECT_EQ(logout.count, 2) << "every logout listener runs twice";

  CCArray* ids = CCArray::create();
  TKUtilies::postFBSelectedFriendList(nullptr, "hello");
  TKUtilies::postFBSelectedFriendList(ids, "");
  ids->addObject(CCString::create("11"));
  TKUtilies::postFBSelectedFriendList(ids, "hello");
  TKUtilies::fbLogin();
  TKUtilies::getFBMeAndFriendList();
  TKUtilies::getFBUserId();
  TKUtilies::getFBAppFriendList(0);
  TKUtilies::getNoFBAppFriendList(0);
  TKUtilies::fbPublishStory("n", "c", "d", "l", "p", "x");
  // The other calls queue their results on CCNotificationQueueTS, so nothing arrives until
  // postNotifications delivers them.
  EXPECT_EQ(request.count + login.count + userId.count, 0) << "nothing before the next frame";
  TillKeep::CCNotificationQueueTS::shared()->postNotifications(0);
  // Only the third friend-list post has both ids and a message; its failure posts the integer 2.
  // Login reports false and the user id arrives as a null object.
  EXPECT_EQ(request.count, 1) << "no ids or no message: nothing sent";
  EXPECT_EQ(request.lastInt, 2);
  EXPECT_EQ(login.count, 1);
  ASSERT_NE(dynamic_cast<CCBool*>(login.last), nullptr);
  EXPECT_FALSE(static_cast<CCBool*>(login.last)->getValue());
  EXPECT_EQ(userId.count, 1);
  EXPECT_EQ(userId.last, nullptr);
  EXPECT_EQ(connect.count + friends.count, 0);
  EXPECT_FALSE(TKUtilies::fbIsLogin());
  // The game resources and their static data are restored, so later tests do not see the temporary
  // list.
  gamekit::useGameResources();
  TillKeep::TKStaticData::purgeShared();
}

TEST(PlatformFacade, FacebookResultKeepsFriendsInOrder) {
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  EXPECT_TRUE(result->getFriendList().empty());
  EXPECT_EQ(result->getUserID(), "");
  // Friends are appended in call order, so index 1 is the second one added.
  result->addFriend("1", "Ann", "", "");
  result->addFriend("2", "Bo", "http://p/2.png", "7");
  result->setUserID("99");
  result->setUserName("Me");
  ASSERT_EQ(result->getFriendList().size(), 2u);
  EXPECT_EQ(result->getFriendList()[1].userName, "Bo");
  EXPECT_EQ(result->getFriendList()[1].score, "7");
  EXPECT_EQ(result->getUserName(), "Me");
}

// A location service the test answers for.
class TestLocationService : public TKLocationManager::Provider {
 public:
  // Counts every start request; when refusing, it writes the error and reports failure.
  bool startUpdates(TKLocationManager*, std::string* error) override {
    ++starts;
    if (refuse) *error = "denied";
    return !refuse;
  }
  void stopUpdates() override { ++stops; }
  int starts = 0, stops = 0;
  bool refuse = false;
};

TEST(PlatformFacade, LocationFixes) {
  TKLocationManager* manager = TKLocationManager::sharedInstance();
  Counter got("GETLOCATION");

  // This build has no location service: the request fails at once.
  TKUtilies::OpenGPS("open");
  // No provider is set yet, so opening fails at once, stores no position and posts nothing.
  EXPECT_FALSE(manager->isStarted());
  EXPECT_EQ(TKUtilies::getUserLocation(), "");
  EXPECT_EQ(got.count, 0);

  TestLocationService service;
  manager->setProvider(&service);
  TKUtilies::OpenGPS("close");
  EXPECT_EQ(service.starts, 0) << "only \"open\" starts a request";
  manager->didUpdateLocation(9, 9);  // nobody asked: ignored
  EXPECT_EQ(got.count, 0);
  TKUtilies::OpenGPS("open");
  // The second "open" while a request is running does not start the provider again, so starts
  // stays at 1.
  TKUtilies::OpenGPS("open");  // one request at a time
  EXPECT_EQ(service.starts, 1);
  manager->didUpdateLocation(1.5, 2.25);
  // The first position after a request is kept as "latitude,longitude" with six decimals, posted
  // once, and the provider is stopped.
  EXPECT_EQ(TKUtilies::getUserLocation(), "1.500000,2.250000");
  EXPECT_EQ(got.count, 1);
  EXPECT_EQ(service.stops, 1);
  manager->didUpdateLocation(3, 4);  // after the fix: ignored
  EXPECT_EQ(TKUtilies::getUserLocation(), "1.500000,2.250000");

  // A failure posts nothing and allows a new request.
  TKUtilies::OpenGPS("open");
  manager->didFailWithError("no signal");
  EXPECT_FALSE(manager->isStarted());
  service.refuse = true;
  TKUtilies::OpenGPS("open");
  EXPECT_FALSE(manager->isStarted());
  EXPECT_EQ(got.count, 1);
  EXPECT_EQ(service.starts, 3);
  // The service lives on the stack, so the singleton must let go of it before the test ends.
  manager->setProvider(nullptr);
}

// TZ is set to UTC so the night rule works on UTC hours, and the presenter records the bodies
// instead of showing them; TearDown restores both.
class DeviceNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    TKNotificationScheduler::shared()->cancelAll();
    TKNotificationScheduler::shared()->setPresenter([this](const auto& n) {
      shown.push_back(n.body);
      return true;
    });
  }
  void TearDown() override {
    TKNotificationScheduler::shared()->cancelAll();
    TKNotificationScheduler::shared()->setPresenter(nullptr);
    unsetenv("TZ");
    tzset();
  }
  static constexpr long long kMidnight = 1699920000;  // 2023-11-14 00:00:00 UTC
  std::vector<std::string> shown;
};

// A fire time before 08:00 keeps its minutes but moves to the 08 hour of that day. For example,
// now 10:00 plus 17:20 gives 03:20 the next day, moved to 08:20, which is 32:20 after kMidnight.
TEST_F(DeviceNotificationTest, NoNotificationsAtNight) {
  struct Case {
    const char* label;
    long long now;  // seconds after kMidnight
    int delay;
    long long fire;  // expected, seconds after kMidnight
  } const cases[] = {
      {"03:20 moves to 08:20", 10 * 3600, 17 * 3600 + 20 * 60, 24 * 3600 + 8 * 3600 + 20 * 60},
      {"07:59 moves to 08:59", 3600, 6 * 3600 + 59 * 60, 8 * 3600 + 59 * 60},
      {"00:00 moves to 08:00", 12 * 3600, 12 * 3600, 32 * 3600},
      {"08:00 stays", 3600, 7 * 3600, 8 * 3600},
      {"23:30 stays", 20 * 3600, 3 * 3600 + 1800, 23 * 3600 + 1800},
  };
  for (const Case& c : cases) {
    gamekit::ScopedDeviceTime clock(kMidnight + c.now);
    // Emptying the scheduler per case leaves exactly this case's notification.
    TKNotificationScheduler::shared()->cancelAll();
    SysUtilies::sendLocalNotification("crop", "ready", c.delay);
    ASSERT_EQ(TKNotificationScheduler::shared()->scheduled().size(), 1u) << c.label;
    EXPECT_EQ(TKNotificationScheduler::shared()->scheduled()[0].fireTime, kMidnight + c.fire)
        << c.label;
  }
}

TEST_F(DeviceNotificationTest, ADelayPastThe32BitClockIsScheduledWithoutOverflow) {
  gamekit::ScopedDeviceTime clock(kMidnight);
  SysUtilies::sendLocalNotification("crop", "ready", INT_MAX);
  ASSERT_EQ(TKNotificationScheduler::shared()->scheduled().size(), 1u);
  // kMidnight is a long long, so the expected time is summed in 64 bits.
  EXPECT_EQ(TKNotificationScheduler::shared()->scheduled()[0].fireTime, kMidnight + INT_MAX);
}

// A second notification of a kind replaces the first and goes to the end of the list, so the
// later-sent crop comes after the animal although it is due sooner.
TEST_F(DeviceNotificationTest, OneNotificationPerKindAndDueOnesShown) {
  gamekit::ScopedDeviceTime clock(kMidnight + 10 * 3600);
  SysUtilies::sendLocalNotification("crop", "crops ready", 3600);
  SysUtilies::sendLocalNotification("animal", "animals hungry", 7200);
  SysUtilies::sendLocalNotification("crop", "crops ready again", 5400);
  const auto& waiting = TKNotificationScheduler::shared()->scheduled();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].body, "animals hungry");
  EXPECT_EQ(waiting[1].body, "crops ready again");
  EXPECT_EQ(waiting[1].userInfo, (std::map<std::string, std::string>{{"type", "crop"}}));
  EXPECT_EQ(waiting[1].badge, 1);
  EXPECT_EQ(waiting[1].sound, "default");
  EXPECT_EQ(waiting[1].timeZone, "default");

  auto* scheduler = TKNotificationScheduler::shared();
  // fireDue shows and removes every notification due by the given time: nothing at +5399, the crop
  // at +5400, then the animal.
  EXPECT_EQ(scheduler->fireDue(clock.now() + 5399), 0);
  EXPECT_EQ(scheduler->fireDue(clock.now() + 5400), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"crops ready again"}));
  EXPECT_EQ(scheduler->fireDue(clock.now() + 99999), 1);
  EXPECT_TRUE(scheduler->scheduled().empty());
  // An index past the list's end is ignored.
  scheduler->cancel(5);  // out of range: nothing
}

TEST_F(DeviceNotificationTest, DueNotificationsShowOnTheFrameTimer) {
  gamekit::ScopedDeviceTime clock(kMidnight + 10 * 3600);
  SysUtilies::sendLocalNotification("order", "orders waiting", 3600);
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  // A frame update checks for due notifications; the first one comes an hour too early and shows
  // nothing.
  scheduler->update(1.5f);
  EXPECT_TRUE(shown.empty());
  clock.advance(3600);
  scheduler->update(1.5f);
  EXPECT_EQ(shown, (std::vector<std::string>{"orders waiting"}));
  EXPECT_TRUE(TKNotificationScheduler::shared()->scheduled().empty());
}

TEST_F(DeviceNotificationTest, DesktopWithoutNotificationServiceOnlyLogs) {
  // The session bus address points at a socket that does not exist, so showing on the desktop
  // fails and returns false.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  TKNotificationScheduler::Notification n;
  n.body = "nobody listens";
  EXPECT_FALSE(TKNotificationScheduler::showOnDesktop(n));
}

}  // namespace
