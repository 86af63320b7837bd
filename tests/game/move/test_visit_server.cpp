// Neighbour visits and friend lists against the local game server and its
// neighbour farms.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "MoveTestEnv.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"

using TillKeep::TKGameController;
using TillKeep::TKPlayer;

namespace movetest {
namespace {

TKGameController* controller() { return TKGameController::shared(); }
TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }

// Counts exact matches of call among the recorded strings.
int count(const std::vector<std::string>& calls, const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += c == call ? 1 : 0;
  return n;
}

// Logs in as the visitor and clears the recorded feature calls, so each test sees only the calls
// it caused.
class VisitServer : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:visitor"));
    gamekit::featureCalls().clear();
  }
  // The friend list, loaded; the friend of that name.
  TKPlayer* friendNamed(const std::string& name) {
    // Asks for the list only when it is not loaded yet, without forcing; returns null if loading
    // does not finish within pumpUntil or no friend has that display name.
    if (!controller()->getIsFriendListLoaded()) {
      controller()->doLoadFriendData(false);
      if (!gamekit::pumpUntil([] { return controller()->getIsFriendListLoaded(); })) return nullptr;
    }
    engine2d::CCArray* friends = session()->gameFriendList;
    for (unsigned int i = 0; friends != nullptr && i < friends->count(); ++i) {
      auto* player = dynamic_cast<TKPlayer*>(friends->objectAtIndex(i));
      if (player != nullptr && player->displayName == name) return player;
    }
    return nullptr;
  }
};

TEST_F(VisitServer, VisitAFriendsFarmThenGoHome) {
  TKPlayer* bram = friendNamed("Bram");
  ASSERT_NE(bram, nullptr);
  EXPECT_EQ(session()->gameFriendList->count(), 3u);
  // The last argument is false, so no stalls open on arrival (compare the true in the stalls
  // test).
  controller()->visitNeighbor(bram->gameuid, bram->uid, false);
  // Asked for: the ticks pause, the loading popup is up, the farm stays.
  EXPECT_TRUE(controller()->isLoadingWorld());
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::loadScreen::shared());
  // No clear yet: the current farm stays until the server's answer arrives.
  EXPECT_EQ(count(gamekit::featureCalls().calls(), "TKGameController::_clearCurData"), 0);
  ASSERT_TRUE(gamekit::pumpUntil([] { return !controller()->isLoadingWorld(); }));
  // Arrived: the world cleared and built from Bram's farm.
  TKPlayer* shown = controller()->getNeighbor();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(controller()->isVisitFriendHome());
  EXPECT_EQ(shown->displayName, "Bram");
  EXPECT_EQ(shown->gameuid, bram->gameuid);
  EXPECT_EQ(shown->entityList->count(), 4u + 2u + 12u);
  const auto calls = gamekit::featureCalls().calls();
  const auto cleared = std::find(calls.begin(), calls.end(), "TKGameController::_clearCurData");
  const auto built =
      std::find(calls.begin(), calls.end(), "TKGameController::addPlayerMapObjects(player)");
  ASSERT_NE(cleared, calls.end());
  ASSERT_NE(built, calls.end());
  // Both iterators point into the same vector, so this checks that the clear was recorded before
  // the build.
  EXPECT_LT(cleared, built);
  EXPECT_NE(gamekit::currentPopup(), TillKeep::loadScreen::shared());
  // Arrival resets the friend-info flag, so doLoadFriInfoData has to ask again.
  EXPECT_FALSE(controller()->getIsFriendInfoLoaded());
  // The friend counts are the visited farm's.
  controller()->doLoadFriInfoData(false);
  ASSERT_TRUE(gamekit::pumpUntil([] { return controller()->getIsFriendInfoLoaded(); }));
  const auto counts = sent("GetFriendCount");
  ASSERT_EQ(counts.size(), 1u);
  // The first GetFriendCount parameter carries the visited friend's gameuid, not the player's own.
  EXPECT_EQ(counts[0][0].second, std::to_string(bram->gameuid));
  // Home again.
  controller()->loadWorld(true, false);
  EXPECT_EQ(count(gamekit::featureCalls().calls(), "TKGameController::loadWorld(1,0)"), 1);
}

TEST_F(VisitServer, TheStallsOpenOnArrivalWhenAsked) {
  TKPlayer* cleo = friendNamed("Cleo");
  ASSERT_NE(cleo, nullptr);
  controller()->visitNeighbor(cleo->gameuid, cleo->uid, true);
  ASSERT_TRUE(gamekit::pumpUntil([] { return !controller()->isLoadingWorld(); }));
  // The loading popup has gone; the friend's stalls are up.
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TradePopup::shared()->getPopup());
  EXPECT_EQ(controller()->getNeighbor()->friendVip, 1);  // Cleo is a VIP
}

// The device clock is moved 5 or 7 seconds during the load; a "toolang" stat log is expected only
// for 6 seconds or more, so 5 gives 0 and 7 gives 1. Counting against before ignores the earlier
// round's log.
TEST_F(VisitServer, ASlowVisitIsReportedAQuickOneIsNot) {
  TKPlayer* ada = friendNamed("Ada");
  ASSERT_NE(ada, nullptr);
  for (int seconds : {5, 7}) {
    SCOPED_TRACE(seconds);
    // Pins the device clock at the current wall time so advance moves it by exactly the given
    // seconds.
    gamekit::ScopedDeviceTime clock(static_cast<long long>(std::time(nullptr)));
    const auto before = count(gamekit::statLogs(), "toolang");
    controller()->visitNeighbor(ada->gameuid, ada->uid, false);
    clock.advance(seconds);
    ASSERT_TRUE(gamekit::pumpUntil([] { return !controller()->isLoadingWorld(); }));
    EXPECT_EQ(count(gamekit::statLogs(), "toolang") - before, seconds >= 6 ? 1 : 0);
  }
}

TEST_F(VisitServer, ARefusedVisitKeepsTheFarmAndLetsTheTicksRun) {
  TKPlayer* cleo = friendNamed("Cleo");
  ASSERT_NE(cleo, nullptr);
  // gameuid is the logged-in player's own; the loading starts, then ends with neither a visit nor
  // a clear of the farm.
  controller()->visitNeighbor(gameuid, "", false);  // the player's own farm
  EXPECT_TRUE(controller()->isLoadingWorld());
  ASSERT_TRUE(gamekit::pumpUntil([] { return !controller()->isLoadingWorld(); }));
  EXPECT_FALSE(controller()->isVisitFriendHome());
  EXPECT_EQ(count(gamekit::featureCalls().calls(), "TKGameController::_clearCurData"), 0);
  // A transport failure (-1) closes the loading popup as well.
  gamekit::resetPopupManager();
  // One 5xx for whatever command comes next, which here is the visit.
  ASSERT_TRUE(server.setFaults(R"([{"kind":"5xx","count":1}])"));
  controller()->visitNeighbor(cleo->gameuid, cleo->uid, false);
  ASSERT_TRUE(gamekit::pumpUntil([] { return !controller()->isLoadingWorld(); }));
  EXPECT_NE(gamekit::currentPopup(), TillKeep::loadScreen::shared());
  EXPECT_FALSE(controller()->isVisitFriendHome());
}

TEST_F(VisitServer, FriendListsLoadOnceUnlessForced) {
  // No session: nothing goes out, even when forced.
  const int authcode = TillKeep::TKNetDefault::getIntValueForKey("authcode");
  TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
  controller()->doLoadFriendData(true);
  gamekit::pumpFrames(30);
  EXPECT_TRUE(sent("GetFriendList").empty());
  TillKeep::TKNetDefault::setIntValueForKey("authcode", authcode);
  // Before the answer each call asks; once accepted only a forced one.
  controller()->doLoadFriendData(false);
  controller()->doLoadFriendData(false);
  ASSERT_TRUE(gamekit::pumpUntil([] { return controller()->getIsFriendListLoaded(); }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sent("GetFriendList").size() == 2; }));
  controller()->doLoadFriendData(false);
  gamekit::pumpFrames(30);
  EXPECT_EQ(sent("GetFriendList").size(), 2u);
  controller()->doLoadFriendData(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sent("GetFriendList").size() == 3; }));

  // Recommended players (players who are not friends yet: three made as
  // the neighbours' friends): once per login, each marked not added.
  engine2d::CCArray* neighbours = session()->gameFriendList;
  ASSERT_EQ(neighbours->count(), 3u);
  for (unsigned int i = 0; i < neighbours->count(); ++i) {
    auto* neighbour = static_cast<TKPlayer*>(neighbours->objectAtIndex(i));
    std::string reply;
    // Makes a player who is not yet a friend befriend each neighbour, so the recommended list has
    // one candidate per neighbour.
    ASSERT_TRUE(server.postControl("/control/friend",
                                   "{\"gameuid\":" + std::to_string(neighbour->gameuid) + "}",
                                   &reply));
  }
  controller()->doLoadRecommendFriendData();
  ASSERT_TRUE(gamekit::pumpUntil([] { return controller()->getIsRecommendFriendListLoaded(); }));
  engine2d::CCArray* groups = session()->recommendFriendList;
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->count(), 3u);
  for (unsigned int i = 0; i < groups->count(); ++i) {
    auto* group = dynamic_cast<engine2d::CCArray*>(groups->objectAtIndex(i));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->count(), 1u);
    auto* record = dynamic_cast<engine2d::CCDictionary*>(group->objectAtIndex(0));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->valueForKey("hasAdded")->getCString(), "0");
  }
  // A second call in the same login sends no new AddFriendActivity; the count stays at 1.
  controller()->doLoadRecommendFriendData();
  gamekit::pumpFrames(30);
  EXPECT_EQ(sent("relation/AddFriendActivity").size(), 1u);
}

// Binding and the friend upload must travel in one captured request, in that order.
TEST_F(VisitServer, BindAndFriendsTravelInOneRequest) {
  ::TKFacebookRequestResult* account = ::TKFacebookRequestResult::create();
  account->setUserID("fb-1");
  account->setUserName("Me");
  controller()->sendBindAndFriendCommand(account, nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !sent("relation/AddFacebookCenterFriend").empty(); }));
  bool together = false;
  for (const auto& request : server.captured()) {
    if (request.commands == std::vector<std::string>{"user/BindFacebookID",
                                                     "relation/AddFacebookCenterFriend"}) {
      together = true;
    }
  }
  EXPECT_TRUE(together);
  const auto upload = sent("relation/AddFacebookCenterFriend")[0];
  ASSERT_EQ(upload.size(), 2u);
  EXPECT_EQ(upload[0].first, "self");
  // With nullptr as the friend argument, f_list is uploaded as an empty JSON array.
  EXPECT_EQ(upload[1], (std::pair<std::string, std::string>("f_list", "[]")));
  EXPECT_EQ(sent("user/BindFacebookID")[0][0].second, "fb-1");
  // Anything else is not an account.
  const auto requests = server.captured().size();
  // A string instead of an account result must send nothing: the captured request count is
  // unchanged after 30 frames.
  controller()->sendBindAndFriendCommand(engine2d::CCString::create("x"), nullptr);
  gamekit::pumpFrames(30);
  EXPECT_EQ(server.captured().size(), requests);
}

}  // namespace
}  // namespace movetest
