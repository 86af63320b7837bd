#pragma once
// Windmill help tests: the dialog fixture against the local game server with
// control requests, two players on the social network who are friends, and
// helpers that make one of them the game's player with the windmill
// controller started from the server's record and the other one known as a
// social-network friend who plays.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKWinnowerController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/Net/TKNetDefault.h"
#include "game/friendbar/FriendBarTestEnv.h"

namespace windmill {

using TillKeep::TKWinnowerController;

inline std::string accountOf(int gameuid) { return std::to_string(5000000000LL + gameuid); }

class WindmillTest : public friendbar::FriendBarTest {
 protected:
  void SetUp() override {
    FriendBarTest::SetUp();
    if (HasFatalFailure()) return;
    bea = playerOnTheNetwork("dev:wind-bea", "Bea");
    cal = playerOnTheNetwork("dev:wind-cal", "Cal");
    ASSERT_NE(bea, 0);
    ASSERT_NE(cal, 0);
    ASSERT_TRUE(befriend(cal, "dev:wind-bea"));
  }
  void TearDown() override {
    TKWinnowerController::shared()->stop();
    FriendBarTest::TearDown();
  }

  /// Makes `gameuid` (store id `uid`) the game's player, starts the
  /// controller from the record its load-game carries and lets it know
  /// `friendId` as a social-network friend who plays (the friend list
  /// reply's "fbfriendlist" and the network's friend list; the network's
  /// answer only when `withNames`, else `announce` gives it later).
  bool become(const std::string& uid, int friendId, const std::string& friendName,
              bool withNames = true) {
    if (!login(uid, uid + "-device", ++serial)) return false;
    loadFarm();
    // The friend list as the server has it, then the social friend added.
    TillKeep::TKGameController::shared()->doLoadFriendData(true);
    if (!waitFor([] { return TillKeep::TKGameController::shared()->getIsFriendListLoaded(); })) {
      return false;
    }
    auto* record = dynamic_cast<engine2d::CCDictionary*>(loadGameData()->objectForKey("BigPinwheel"));
    if (record == nullptr) return false;
    TKWinnowerController* wind = TKWinnowerController::shared();
    wind->start(record);
    TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
    session->snsFriendList->removeAllObjects();
    TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
    other->gameuid = friendId;
    other->facebookId = accountOf(friendId);
    other->displayName = friendName;
    other->level = 7;
    session->snsFriendList->addObject(other);
    if (withNames) announce(uid, friendId, friendName);
    return true;
  }

  /// The social network's answer for `uid`: its name and `friendId` as a
  /// friend who plays.
  void announce(const std::string& uid, int friendId, const std::string& friendName) {
    TKFacebookRequestResult* network = TKFacebookRequestResult::create();
    network->setUserName(uid);
    network->addFriend(accountOf(friendId), friendName, "", "");
    TKWinnowerController::shared()->onFBConnectResultNotified(network);
  }

  /// Frames until the server answered `n` commands "BigPinwheel" in all
  /// and the answers were handled.
  bool pinwheelAnswered(int n) {
    return waitFor([&] { return commandsSeen("BigPinwheel") >= n; }) &&
           (gamekit::pumpFrames(20), true);
  }

  int bea = 0;
  int cal = 0;
  int serial = 0;
};

}  // namespace windmill
