// The guard dog: its records (the own farm's with the packages, a visited
// friend's), the remaining-time texts, the purchase dialog, and buying guard
// time against the local game server, whose answer is what the farm keeps
// and whose refusal takes back exactly the refused purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "DlgTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"
#include "View/Widget/TKPetNode.h"
#include "gamekit/FarmServer.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/TwoCommands.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace TillKeep;
using engine2d::extension::CCSafeNotificationCenter;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGuardController* guard() { return TKGuardController::shared(); }

std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

CCDictionary* record(const std::string& json) {
  auto* dict = TKJsonReply::parse(json);
  EXPECT_NE(dict, nullptr) << json;
  return dict;
}

// Counts "updateGuardTime" on the thread-safe centre (the HUD's countdown).
class HudEar : public CCObject {
 public:
  HudEar() {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(HudEar::heard), "updateGuardTime", nullptr);
  }
  ~HudEar() override {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  }
  void heard(CCObject*) { ++times; }
  int times = 0;
};

// Four packages, listed out of key order: the record's order is kept.
const char* const kOwnRecord =
    R"({"antiStealConfig":{"z":{"time":"5:8"},"a":{"time":"0:2"},"m":{"time":"30:72"},)"
    R"("b":{"time":"60:168"}},"int_a":"1000000100","antiStealEnable":"1"})";

class GuardRecords : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    guard()->reset();
  }
  void TearDown() override {
    guard()->reset();
    gamekit::resetPopupManager();
    // The dialogs keep their layouts between shows: not into the next test.
    TKGuardLayer::shared()->purgePopup();
    TKHerdingDogLayer::shared()->purgePopup();
    DlgTest::TearDown();
  }
};

TEST_F(GuardRecords, OwnAndFriendRecords) {
  gamekit::ScopedDeviceTime clock(1000000000);
  // A friend's running guard blocks nothing while the feature was never
  // enabled.
  guard()->parseFriendGuardData(record(R"({"int_a":"1000000500"})"));
  EXPECT_EQ(guard()->getFriendGuardEndTime(), 1000000500);
  EXPECT_FALSE(guard()->isFriendGuardingState());

  guard()->parseUserGuardData(record(kOwnRecord));
  EXPECT_TRUE(guard()->getOpenGuard());
  EXPECT_EQ(guard()->getMyGuardEndTime(), 1000000100);
  EXPECT_TRUE(guard()->isGuardState(guard()->getMyGuardEndTime()));
  ASSERT_EQ(guard()->getPackageCount(), 4);
  const int costs[] = {5, 0, 30, 60};
  const int hours[] = {8, 2, 72, 168};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(guard()->getCostPointsByTag(i), costs[i]) << i;
    EXPECT_EQ(guard()->getHoursByTag(i), hours[i]) << i;
  }
  EXPECT_EQ(guard()->getCostPointsByTag(4), -1);
  EXPECT_EQ(guard()->getCostPointsByTag(-1), -1);
  EXPECT_TRUE(guard()->isFriendGuardingState());

  // A friend's record leaves the packages; the feature stays enabled; a
  // missing end is no guard.
  guard()->parseFriendGuardData(record(R"({"antiStealConfig":{"1":{"time":"9:9"}}})"));
  EXPECT_EQ(guard()->getPackageCount(), 4);
  EXPECT_EQ(guard()->getFriendGuardEndTime(), 0);
  EXPECT_FALSE(guard()->isFriendGuardingState());
  EXPECT_TRUE(guard()->getOpenGuard());
  // An own record without packages keeps the ones read.
  guard()->parseUserGuardData(record(R"({"int_a":"999999999","antiStealEnable":"0"})"));
  EXPECT_EQ(guard()->getPackageCount(), 4);
  EXPECT_FALSE(guard()->isGuardState(guard()->getMyGuardEndTime()));
  EXPECT_TRUE(guard()->getOpenGuard());
}

TEST_F(GuardRecords, BrokenPackagesAreNoPackages) {
  guard()->parseUserGuardData(
      record(R"({"antiStealConfig":{"1":{"time":"5"},"2":{"time":"x:8"},"3":{"time":"5:-1"},)"
             R"("4":{"time":"5:99999999"},"5":{"time":":"},"6":"5:8","7":{"time":"12:24"}}})"));
  // The one that is not a dictionary is not listed; the others are, unusable.
  ASSERT_EQ(guard()->getPackageCount(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(guard()->getCostPointsByTag(i), -1) << i;
    EXPECT_EQ(guard()->getHoursByTag(i), -1) << i;
    EXPECT_FALSE(guard()->purchase(i)) << i;
  }
  EXPECT_EQ(guard()->getCostPointsByTag(5), 12);
  EXPECT_EQ(guard()->getMyGuardEndTime(), 0);
}

TEST_F(GuardRecords, RemainingTimeTexts) {
  ASSERT_FALSE(text("days").empty());
  const std::string d = text("days"), h = text("hours"), m = text("minutes");
  gamekit::ScopedDeviceTime clock(1000000000);
  const int now = 1000000000;
  struct Case {
    int left;
    std::string coarse;
    std::string clockText;
  } cases[] = {
      {93600, "1" + d + "2" + h, "26:00:00"},
      // A day and one hour shows the hour; a whole day or hour is read as
      // one, not as 24 hours or 60 minutes.
      {90000, "1" + d + "1" + h, "25:00:00"},
      {86400, "1" + d, "24:00:00"},
      {3725, "1" + h + "2" + m, "1:02:05"},
      {3601, "1" + h + "0" + m, "1:00:01"},
      {3600, "1" + h + "0" + m, "1:00:00"},
      {65, "1" + m, "01:05"},
      {59, "0" + m, "00:59"},
      {0, "0" + m, "00:00"},
      {-1, "0" + m, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(guard()->getLeftTime(now + c.left), c.coarse);
    EXPECT_EQ(guard()->getRemianTimeToSecond(now + c.left), c.clockText);
  }
}

// --- the dialog

class GuardDialog : public GuardRecords {
 protected:
  TKGuardLayer* open() {
    TKGuardLayer* dialog = TKGuardLayer::shared();
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), dialog);
    return dialog;
  }
  static std::string shown(CCLabelTTF* label) {
    return label != nullptr ? label->getString() : "?";
  }
};

TEST_F(GuardDialog, OffersTheListedPackagesWhileNoGuardRuns) {
  gamekit::ScopedDeviceTime clock(1000000000);
  guard()->parseUserGuardData(
      record(R"({"antiStealConfig":{"1":{"time":"5:8"},"2":{"time":"0:2"}},"int_a":"999999000"})"));
  TKGuardLayer* dialog = open();
  ASSERT_NE(dialog->getCostLayer(), nullptr);
  EXPECT_TRUE(dialog->getCostLayer()->isVisible());
  EXPECT_FALSE(dialog->getRemainTimeLabel()->isVisible());
  EXPECT_EQ(shown(dialog->getContentLabel()), text("Guard_Content"));
  EXPECT_EQ(shown(dialog->getHintLabel()), text("Guard_Hint"));
  EXPECT_EQ(shown(dialog->getTimeLabel(0)), "8" + text("hours"));
  EXPECT_EQ(shown(dialog->getCostLabel(0)), "5");
  EXPECT_EQ(shown(dialog->getTimeLabel(1)), "2" + text("hours"));
  EXPECT_EQ(shown(dialog->getCostLabel(1)), text("forFree"));
  for (int i = 0; i < TKGuardLayer::kPackages; ++i) {
    ASSERT_NE(dialog->getBuyButton(i), nullptr) << i;
    EXPECT_EQ(dialog->getBuyButton(i)->getTag(), i);
    // Only the two packages listed are offered.
    EXPECT_EQ(dialog->getBuyButton(i)->isVisible(), i < 2) << i;
    EXPECT_EQ(dialog->getTimeLabel(i)->isVisible(), i < 2) << i;
    EXPECT_EQ(dialog->getCostLabel(i)->isVisible(), i < 2) << i;
  }
  ASSERT_NE(dialog->getDogLayer(), nullptr);
  EXPECT_EQ(dialog->getDogLayer()->getChildrenCount(), 1u);

  dialog->onClosedClick(nullptr, 0);
  pump.step(30, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST_F(GuardDialog, ShowsTheTimeLeftWhileTheGuardRuns) {
  gamekit::ScopedDeviceTime clock(1000000000);
  guard()->parseUserGuardData(record(kOwnRecord));  // 100 s left
  TKGuardLayer* dialog = open();
  EXPECT_FALSE(dialog->getCostLayer()->isVisible());
  EXPECT_TRUE(dialog->getRemainTimeLabel()->isVisible());
  EXPECT_EQ(shown(dialog->getRemainTimeLabel()), text("SpecialLbTime") + "1" + text("minutes"));
  EXPECT_EQ(shown(dialog->getContentLabel()), text("Guarding_State"));
  // Shown again once the guard is over: the offer.
  gamekit::resetPopupManager();
  clock.advance(101);
  open();
  EXPECT_TRUE(dialog->getCostLayer()->isVisible());
  EXPECT_FALSE(dialog->getRemainTimeLabel()->isVisible());
}

// --- the herding dog's information dialog

TEST_F(GuardRecords, HerdingDogDialogTextsBarkAndDog) {
  TKHerdingDogLayer* dialog = TKHerdingDogLayer::shared();
  for (int show = 1; show <= 2; ++show) {
    SCOPED_TRACE(show);
    gamekit::clearPlayedEffects();
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    ASSERT_EQ(gamekit::currentPopup(), dialog);
    ASSERT_NE(dialog->getTitleLabel(), nullptr);
    EXPECT_EQ(std::string(dialog->getTitleLabel()->getString()), text("ShepherdDogTitle"));
    EXPECT_EQ(std::string(dialog->getInfoLabel(0)->getString()), text("ShepherdDogInfo1"));
    EXPECT_EQ(std::string(dialog->getInfoLabel(1)->getString()), text("ShepherdDogInfo2"));
    const auto& played = gamekit::playedEffects();
    EXPECT_EQ(std::count(played.begin(), played.end(), "HerdingDog.caf"), 1);
    // One dog, made anew at every show.
    ASSERT_EQ(dialog->getDogLayer()->getChildrenCount(), 1u);
    auto* dog = dynamic_cast<TKPetNode*>(dialog->getDogLayer()->getChildren()->objectAtIndex(0));
    ASSERT_NE(dog, nullptr);
    EXPECT_FLOAT_EQ(dog->getScale(), 1.5f);
    EXPECT_EQ(dog->getState(), 5);
    gamekit::resetPopupManager();
  }
}

// --- buying, against the local game server

class GuardServer : public GuardDialog, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    GuardDialog::SetUp();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});  // the server's settings list
    ASSERT_TRUE(startServer());
    useGameFiles();
    gamekit::resetRechargeLayer();
  }
  void TearDown() override {
    stopServer();
    TKNetDefault::clear();
    gamekit::resetRechargeLayer();
    GuardDialog::TearDown();
  }
  // Logs in and hands the load-game record to the guard dog, as the game
  // controller does.
  bool login() {
    if (!loginAndLoad("dev:guard-player", "guard-device")) return false;
    auto* own = dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("friendAntiStealTime"));
    if (own == nullptr) return false;
    guard()->parseUserGuardData(own);
    return true;
  }
  int purchases() { return commandsSeen("other/ActivityBase"); }
  // Clicks the dialog's button of package `index`.
  void click(TKGuardLayer* dialog, int index) {
    dialog->onBuyClick(dialog->getBuyButton(index), 0);
  }
  bool settled() {
    if (!gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); })) {
      return false;
    }
    gamekit::pumpFrames(5);  // the reply is handled on a later frame
    return true;
  }
  // The server's packages and two it does not sell: 7 cash for 8 hours and
  // a free one.
  void withUnsoldPackages() {
    auto* own = dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("friendAntiStealTime"));
    auto* config = own != nullptr
                       ? dynamic_cast<CCDictionary*>(own->objectForKey("antiStealConfig"))
                       : nullptr;
    ASSERT_NE(config, nullptr);
    for (const auto& [key, time] :
         {std::pair<const char*, const char*>{"5", "7:8"}, {"6", "0:2"}}) {
      CCDictionary* package = CCDictionary::create();
      package->setObject(CCString::create(time), "time");
      config->setObject(package, key);
    }
    guard()->parseUserGuardData(own);
    ASSERT_EQ(guard()->getPackageCount(), 6);
  }
};

TEST_F(GuardServer, APackageIsPaidAndTheServersEndKept) {
  ASSERT_TRUE(login());
  ASSERT_EQ(guard()->getPackageCount(), 4);
  ASSERT_TRUE(guard()->getOpenGuard());
  const int cash = player()->points;
  const int cost = guard()->getCostPointsByTag(0);
  const int hours = guard()->getHoursByTag(0);
  ASSERT_GT(cost, 0);
  ASSERT_LE(cost, cash);
  HudEar ear;
  TKGuardLayer* dialog = open();
  const int now = CommUtil::getCurrentTime();
  click(dialog, 0);
  // At once: paid, guarded, the HUD told, the dialog closed.
  EXPECT_EQ(player()->points, cash - cost);
  EXPECT_NEAR(guard()->getMyGuardEndTime(), now + hours * 3600, 2);
  EXPECT_EQ(ear.times, 1);
  pump.step(30, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  // The server's answer: its end and price; a new login shows the same.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return purchases() == 1; }));
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("AntiStealActivity");
  EXPECT_NE(body.find(R"("activityParams":{"buyshift":")" + std::to_string(cost) + "\""),
            std::string::npos)
      << body;
  const int kept = guard()->getMyGuardEndTime();
  ASSERT_TRUE(login());
  EXPECT_EQ(guard()->getMyGuardEndTime(), kept);
  EXPECT_EQ(player()->points, cash - cost);
  // Reopened while the guard runs: no offer.
  dialog = open();
  EXPECT_FALSE(dialog->getCostLayer()->isVisible());
  gamekit::resetPopupManager();

  // Bought again while it runs: the hours are added to its end, here and on
  // the server.
  ASSERT_TRUE(guard()->purchase(0));
  EXPECT_EQ(guard()->getMyGuardEndTime(), kept + hours * 3600);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return purchases() == 2; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(guard()->getMyGuardEndTime(), kept + hours * 3600);
  EXPECT_EQ(player()->points, cash - 2 * cost);
}

TEST_F(GuardServer, AFreePackageTakesNoCashAndARefusalTakesItsTimeBack) {
  ASSERT_TRUE(login());
  withUnsoldPackages();
  const int cash = player()->points;
  const int now = CommUtil::getCurrentTime();
  ASSERT_EQ(guard()->getCostPointsByTag(5), 0);
  ASSERT_TRUE(guard()->purchase(5));  // free, two hours
  EXPECT_EQ(player()->points, cash);
  EXPECT_NEAR(guard()->getMyGuardEndTime(), now + 2 * 3600, 2);
  // This server sells no free guard: the time goes again.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return purchases() == 1; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(guard()->getMyGuardEndTime(), 0);
  EXPECT_EQ(player()->points, cash);
}

TEST_F(GuardServer, ShortCashOpensTheRechargeAndBuysNothing) {
  ASSERT_TRUE(login());
  const int dear = guard()->getPackageCount() - 1;
  ASSERT_GT(guard()->getCostPointsByTag(dear), player()->points);
  const int cash = player()->points;
  TKGuardLayer* dialog = open();
  click(dialog, dear);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(guard()->getMyGuardEndTime(), 0);
  gamekit::pumpFrames(30);
  EXPECT_EQ(purchases(), 0);
}

TEST_F(GuardServer, ARefusedPurchaseIsTakenBackAlone) {
  ASSERT_TRUE(login());
  struct Case {
    const char* what;
    int first;
    int second;
    int paid;  // what the two cost together
  } cases[] = {
      {"the second refused", 0, 4, 5},
      {"the first refused", 5, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    withUnsoldPackages();
    const int cash = player()->points;
    gamekit::TwoCommands two;
    two.first = [&] { EXPECT_TRUE(guard()->purchase(c.first)); };
    two.second = [&] { EXPECT_TRUE(guard()->purchase(c.second)); };
    two.screen = [] {
      return gamekit::figure("cash", player()->points) +
             gamekit::figure("guard end", guard()->getMyGuardEndTime());
    };
    two.reload = [&] { return login(); };
    EXPECT_TRUE(gamekit::screenMatchesServer(two));
    EXPECT_EQ(player()->points, cash - c.paid);
  }
}

}  // namespace
