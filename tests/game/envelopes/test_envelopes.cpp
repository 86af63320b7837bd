// The reward envelopes against the local game server: the god reward's
// flight by the kind of its item, a claim the server pays once and one it
// refuses (undone), the story only with a whole feed; the add-friend points
// envelope (credited at the flight's end, paid by the server once, nothing
// with no points, the way on to the windmill, the greeting step finished on
// close); the gear envelope (the stored count ends where it was) and the
// greeting showing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/EnvelopePopup/EnvelopeLayer.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeForGearLayer.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;
using namespace TillKeep;

constexpr int kGear = 100041;
constexpr int kWindmill = 230093;

std::string label(CCLabelTTF* l) { return l != nullptr ? l->getString() : "<none>"; }

std::vector<std::string> queueKeys() {
  std::vector<std::string> keys;
  CCArray* queue = TKActivityManager::shared()->getActivityQueue();
  for (unsigned i = 0; i < queue->count(); ++i) {
    keys.push_back(static_cast<CCString*>(queue->objectAtIndex(i))->getCString());
  }
  return keys;
}

bool inQueue(const std::string& key) {
  for (const std::string& k : queueKeys()) {
    if (k == key) return true;
  }
  return false;
}

class Envelopes : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:envelopes", "envelopes-device"));
    gameuid = player()->gameuid;
    ASSERT_TRUE(server.setPlayer(gameuid, "{\"level\":12,\"points\":20}"));
    relogin();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(5);
    if (TKEnvelopeLayer2::hasShared()) TKEnvelopeLayer2::shared()->purgePopup();
    if (TKEnvelopeForGearLayer::hasShared()) TKEnvelopeForGearLayer::shared()->purgePopup();
    if (TKWinnowerRepairPopup::hasShared()) TKWinnowerRepairPopup::shared()->purgePopup();
    EnvelopeLayer::shared()->setBuilding(nullptr);
    TKActivityManager::purgeShared();
    stopServer();
    TKNetDefault::clear();
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  // A new start of the game: the farm loaded again from the server.
  void relogin() {
    ASSERT_TRUE(login("dev:envelopes", "envelopes-device", ++serial));
    loadFarm();
    TKActivityManager::purgeShared();
  }
  void control(const std::string& json) {
    std::string reply;
    ASSERT_TRUE(server.postControl("/control/envelope", json, &reply)) << reply;
  }
  TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  bool settled() {
    return gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // Every reward icon has landed (the flights end in the loot container).
  void flightsEnd() { gamekit::pumpFrames(240); }
  template <class T>
  T* show(T* dialog) {
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  int package(int item) { return session()->getItemCountInPackageById(item); }
  CCDictionary* god(const std::string& reward, const std::string& key) {
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCString::create("Hello"), "title");
    d->setObject(CCString::create("A gift for you"), "message");
    d->setObject(CCString::create(reward), "reward");
    if (!key.empty()) d->setObject(CCString::create(key), "reward_key");
    return d;
  }

  int gameuid = 0;
  int serial = 0;
};

TEST_F(Envelopes, GodRewardFliesByItsCatalogueRow) {
  struct Case {
    const char* reward;
    const char* kind;  // "" = a purse key; null = no flight
    const char* key;
  } cases[] = {
      {"100020:5", "", "points"},               // a purse row flies its key
      {"100021:7", "", "coin"},
      {"230093:1", "decoration", "230093"},     // a decoration
      {"100010:3", "packageReward", "100010"},  // any other item
      {"999999:1", nullptr, nullptr},           // unknown item
      {"100010", nullptr, nullptr},             // no count
      {"100010:0", nullptr, nullptr},
      {"x:2", nullptr, nullptr},
      {"100010:2:3", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    CCDictionary* flight = EnvelopeLayer::flightFor(god(c.reward, "k"));
    if (c.kind == nullptr) {
      EXPECT_EQ(flight, nullptr);
      continue;
    }
    ASSERT_NE(flight, nullptr);
    const std::string count = std::string(c.reward).substr(std::string(c.reward).find(':') + 1);
    if (*c.kind == '\0') {
      EXPECT_EQ(flight->valueForKey(c.key)->m_sString, count);
      continue;
    }
    auto* inner = dynamic_cast<CCDictionary*>(flight->objectForKey(c.kind));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->valueForKey(c.key)->m_sString, count);
  }
}

TEST_F(Envelopes, GodRewardIsShownAndPaidOnceByTheServer) {
  control("{\"gameuid\":" + std::to_string(gameuid) +
          ",\"godReward\":{\"title\":\"Hello\",\"message\":\"A gift\",\"reward\":\"100010:3\","
          "\"reward_key\":\"key-1\"}}");
  relogin();
  ASSERT_NE(session()->getgodReward(), nullptr);
  const int before = package(100010);
  EnvelopeLayer* envelope = EnvelopeLayer::shared();
  envelope->setBuilding(nullptr);  // flies from the screen centre
  show(envelope);
  EXPECT_EQ(label(envelope->getLabelTitle()), "Hello");
  EXPECT_EQ(label(envelope->getLabelContent()), "A gift");
  EXPECT_EQ(label(envelope->getLabelGemNum()), "X3");
  envelope->onGetRewardBtnClick();
  EXPECT_EQ(session()->getgodReward(), nullptr);
  EXPECT_NE(gamekit::currentPopup(), envelope);
  ASSERT_TRUE(settled());
  flightsEnd();
  EXPECT_EQ(package(100010), before + 3);
  EXPECT_EQ(commandsSeen("reward/GetRewardCmd"), 1);
  EXPECT_NE(lastBodyWith("key-1"), "");
  // The server paid it and holds no reward any more.
  relogin();
  EXPECT_EQ(package(100010), before + 3);
  EXPECT_EQ(session()->getgodReward(), nullptr);
}

TEST_F(Envelopes, RefusedGodRewardWaitsAgainAndTheCashGoesOut) {
  // A reward the server does not hold: the claim is refused.
  session()->setgodReward(god("100020:5", "not-on-server"));
  const int cash = player()->points;
  EnvelopeLayer* envelope = show(EnvelopeLayer::shared());
  envelope->setBuilding(nullptr);
  envelope->onGetRewardBtnClick();
  ASSERT_TRUE(settled());
  flightsEnd();
  EXPECT_EQ(player()->points, cash);
  ASSERT_NE(session()->getgodReward(), nullptr);
  EXPECT_EQ(session()->getgodReward()->valueForKey("reward_key")->m_sString, "not-on-server");
}

TEST_F(Envelopes, EachEnvelopeHasItsOwnPopupTag) {
  // A non-modal popup is taken off its container by its tag: envelopes that
  // shared one would take each other off the screen.
  const int tags[] = {EnvelopeLayer::shared()->getPopupTag(),
                      TKEnvelopeLayer2::shared()->getPopupTag(),
                      TKEnvelopeForGearLayer::shared()->getPopupTag()};
  EXPECT_EQ(tags[0], 2437) << "the god reward keeps its tag";
  EXPECT_NE(tags[0], tags[1]);
  EXPECT_NE(tags[0], tags[2]);
  EXPECT_NE(tags[1], tags[2]);
}

TEST_F(Envelopes, RefusedDecorationGodRewardLeavesTheStorageAgain) {
  // The flight puts the decoration in the storage as it starts; a refused
  // claim takes it out again at once (not at the next load).
  session()->setgodReward(god("230093:1", "not-on-server"));
  const int stored = player()->getDecorationInOwnCount(kWindmill);
  EnvelopeLayer* envelope = show(EnvelopeLayer::shared());
  envelope->setBuilding(nullptr);
  envelope->onGetRewardBtnClick();
  EXPECT_EQ(player()->getDecorationInOwnCount(kWindmill), stored + 1) << "shown at once";
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->getDecorationInOwnCount(kWindmill), stored);
  flightsEnd();
  EXPECT_EQ(player()->getDecorationInOwnCount(kWindmill), stored) << "the landing adds nothing";
  ASSERT_NE(session()->getgodReward(), nullptr) << "the envelope waits again";
}

TEST_F(Envelopes, GodRewardOfAnUnknownItemOrWithoutFeedPictureSendsNoClaimOrStory) {
  // Unknown item: no flight, no claim; the reward is cleared and it closes.
  session()->setgodReward(god("999999:2", "k"));
  EnvelopeLayer* envelope = show(EnvelopeLayer::shared());
  envelope->onGetRewardBtnClick();
  EXPECT_EQ(session()->getgodReward(), nullptr);
  EXPECT_NE(gamekit::currentPopup(), envelope);
  // A feed without its picture: the reward is claimed, no story goes out.
  CCDictionary* reward = god("100010:1", "k2");
  CCDictionary* feed = CCDictionary::create();
  feed->setObject(CCString::create("story-title"), "title");
  feed->setObject(CCString::create("story-text"), "description");
  reward->setObject(feed, "fb_feed");
  session()->setgodReward(reward);
  show(envelope)->onGetRewardBtnClick();
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("reward/GetRewardCmd"), 1);
  EXPECT_EQ(lastBodyWith("story-title"), "");
  // With its picture the story is published.
  reward = god("100010:1", "k3");
  feed = CCDictionary::create();
  feed->setObject(CCString::create("whole-title"), "title");
  feed->setObject(CCString::create("story-text"), "description");
  feed->setObject(CCString::create("http://127.0.0.1/p.png"), "imgurl");
  reward->setObject(feed, "fb_feed");
  session()->setgodReward(reward);
  show(envelope)->onGetRewardBtnClick();
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !lastBodyWith("whole-title").empty(); }));
}

TEST_F(Envelopes, AddFriendPointsArriveWithTheFlightAndTheServerPaysOnce) {
  control("{\"gameuid\":" + std::to_string(gameuid) + ",\"friendPoints\":5}");
  session()->friendRewardCount = 5;
  const int cash = player()->points;
  TKEnvelopeLayer2* envelope = show(TKEnvelopeLayer2::shared());
  EXPECT_EQ(label(envelope->getLabelGemNum()), "X5");
  EXPECT_EQ(label(envelope->getLabelBtnTip()),
            TKLocalization::sharedLocalization()->getRawText("GetReward"));
  envelope->onGetRewardBtnClick();
  EXPECT_EQ(player()->points, cash);  // not before the flight ends
  ASSERT_TRUE(settled());
  flightsEnd();
  EXPECT_EQ(player()->points, cash + 5);
  EXPECT_EQ(session()->friendRewardCount, 0);
  EXPECT_EQ(commandsSeen("relation/GetAcceptLifeFriendsReward"), 1);
  EXPECT_EQ(TKStaticData::shared()->getInt("GetAddFriendPoint", 0), 2);
  relogin();
  EXPECT_EQ(player()->points, cash + 5);
}

TEST_F(Envelopes, AddFriendClaimRefusedIsUndone) {
  session()->friendRewardCount = 4;  // the server holds none
  const int cash = player()->points;
  show(TKEnvelopeLayer2::shared())->onGetRewardBtnClick();
  ASSERT_TRUE(settled());
  flightsEnd();
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(session()->friendRewardCount, 4);
}

TEST_F(Envelopes, NoAddFriendPointsOnlyLeadsOnToTheWindmill) {
  session()->friendRewardCount = 0;
  const int cash = player()->points;
  TKEnvelopeLayer2* envelope = show(TKEnvelopeLayer2::shared());
  EXPECT_EQ(label(envelope->getLabelGemNum()), "?");
  EXPECT_EQ(label(envelope->getLabelBtnTip()),
            TKLocalization::sharedLocalization()->getRawText("TryIt"));
  envelope->onGetRewardBtnClick();  // no windmill: it only closes
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  ASSERT_TRUE(settled());
  flightsEnd();
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(commandsSeen("relation/GetAcceptLifeFriendsReward"), 0);

  // The windmill owned and in storage: the repair popup offers to place it.
  TKEntity* windmill = TKEntity::create();
  windmill->buildingRow =
      dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(kWindmill));
  ASSERT_NE(windmill->buildingRow, nullptr);
  player()->entityList->addObject(windmill);
  player()->recoverDecoration(kWindmill, 0);
  TKWinnowerRepairPopup::shared()->setType(0);
  show(TKEnvelopeLayer2::shared())->onGetRewardBtnClick();
  ASSERT_TRUE(gamekit::pumpUntil([] {
    return TKWinnowerRepairPopup::hasShared() &&
           gamekit::currentPopup() == TKWinnowerRepairPopup::shared();
  }));
  EXPECT_EQ(TKWinnowerRepairPopup::shared()->getType(), 1);
}

TEST_F(Envelopes, GearEnvelopeShowsTheGearsAndTheCountEndsWhereItWas) {
  control("{\"gameuid\":" + std::to_string(gameuid) + ",\"gears\":3}");
  relogin();
  ASSERT_EQ(session()->gearCnt, 3);
  const int stored = package(kGear);
  ASSERT_GE(stored, 3);
  TKEnvelopeForGearLayer* envelope = show(TKEnvelopeForGearLayer::shared());
  EXPECT_EQ(label(envelope->getLabelGemNum()), "3");
  EXPECT_EQ(envelope->getGearCount(), 3);
  envelope->onGetRewardBtnClick();
  EXPECT_NE(gamekit::currentPopup(), envelope);
  flightsEnd();
  EXPECT_EQ(package(kGear), stored);
  EXPECT_EQ(commandsSeen("reward/GetRewardCmd") + commandsSeen("relation/GetAcceptLifeFriendsReward"),
            0);
  // The server reported them once.
  relogin();
  EXPECT_EQ(session()->gearCnt, 0);
  EXPECT_EQ(package(kGear), stored);
}

TEST_F(Envelopes, GreetingShowsTheGearEnvelopeOnlyWithGearsAndGoesOnWhenItCloses) {
  // Without gears the step passes at once.
  TKActivityManager* first = TKActivityManager::shared();
  for (const char* step : {"newVersion", "DailyTenActivity", "sevenDaysAct", "evaluate",
                           "farmlandCompen", "showNews", "GetAddFriendPoint", "showWinnower"}) {
    first->finish(step);
  }
  first->start();
  EXPECT_FALSE(inQueue("showGear"));
  EXPECT_FALSE(TKEnvelopeForGearLayer::hasShared());

  control("{\"gameuid\":" + std::to_string(gameuid) + ",\"gears\":2}");
  relogin();
  // The steps before it are done (their own tests show them).
  TKActivityManager* greeting = TKActivityManager::shared();
  for (const char* step : {"newVersion", "DailyTenActivity", "sevenDaysAct", "evaluate",
                           "farmlandCompen", "showNews", "GetAddFriendPoint", "showWinnower"}) {
    greeting->finish(step);
  }
  greeting->start();
  ASSERT_TRUE(gamekit::pumpUntil([] {
    return TKEnvelopeForGearLayer::hasShared() &&
           gamekit::currentPopup() == TKEnvelopeForGearLayer::shared();
  })) << ::testing::PrintToString(queueKeys());
  EXPECT_TRUE(inQueue("showGear"));
  TKEnvelopeForGearLayer::shared()->close();
  EXPECT_FALSE(inQueue("showGear"));
}

// The add-friend envelope drawn with and without points (PNGs in the test
// output folder, for a look): the letter covers the middle and the two
// states differ.
TEST_F(Envelopes, AddFriendEnvelopeDrawsItsTwoStates) {
  const struct {
    int points;
    const char* file;
  } states[] = {{0, "envelope_try_it.png"}, {5, "envelope_points.png"}};
  // The greeting has nothing left to show (closing an envelope goes on
  // with it).
  for (const char* step : {"newVersion", "DailyTenActivity", "sevenDaysAct", "evaluate",
                           "farmlandCompen", "showNews", "GetAddFriendPoint", "showWinnower",
                           "showGear"}) {
    TKActivityManager::shared()->finish(step);
  }
  std::vector<std::vector<uint8_t>> shots;
  for (const auto& state : states) {
    SCOPED_TRACE(state.file);
    gamekit::resetPopupManager();
    if (TKEnvelopeLayer2::hasShared()) TKEnvelopeLayer2::shared()->purgePopup();
    session()->friendRewardCount = state.points;
    show(TKEnvelopeLayer2::shared());
    gamekit::pumpFrames(3);
    ASSERT_EQ(gamekit::currentPopup(), TKEnvelopeLayer2::shared())
        << (gamekit::currentPopup() != nullptr ? gamekit::currentPopup()->getClassName() : "-");
    drawScene();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    shots.push_back(testkit::readPixels(0, 0, 1024, 768));
    EXPECT_TRUE(testkit::writePng(std::string(FARM_TEST_OUTPUT_DIR) + "/" + state.file, 1024, 768,
                                  shots.back()));
    const std::vector<uint8_t> centre = testkit::readPixels(512, 384, 1, 1);
    EXPECT_FALSE(centre[0] == 0 && centre[1] == 0 && centre[2] == 0);  // the letter is drawn
  }
  EXPECT_NE(shots[0], shots[1]);
}

}  // namespace
