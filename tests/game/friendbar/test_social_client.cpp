// The social-network layer against the local game server's social service:
// answers reach the game at a later frame as notifications; the login state,
// the account, the friends who play and who do not, app requests, stories
// and the session carried by every request.
#include <gtest/gtest.h>

#include <string>

#include "FriendBarTestEnv.h"
#include "Support/TKFacebookRequestResult.h"
#include "Support/TKUtilies.h"

namespace friendbar {
namespace {

using engine2d::CCArray;
using engine2d::CCBool;
using engine2d::CCInteger;
using engine2d::CCString;
using TillKeep::TKSocialClient;

// The account id is 5000000000 plus the game uid, written in decimal, so gameuid 7 gives
// "5000000007"; the 64-bit literal keeps the sum from overflowing a 32-bit int.
std::string accountOf(int gameuid) { return std::to_string(5000000000LL + gameuid); }

// Adds nothing to FriendBarTest; it only names the suite.
class SocialClient : public FriendBarTest {};

TEST_F(SocialClient, LoginAnswersAtALaterFrameWithTheAccountAndItsPlayingFriends) {
  const int bea = playerOnTheNetwork("dev:bea", "Bea");
  ASSERT_NE(bea, 0);
  ASSERT_TRUE(login("dev:social", "social-device"));
  ASSERT_TRUE(befriend(me(), "dev:bea"));
  // Cal is a friend in the game but not a player on the network, so Cal must not appear in the
  // playing-friends list.
  ASSERT_TRUE(befriend(me(), "dev:cal"));  // a friend who never logged in to the network

  Heard loggedIn("MFBLoginSucess"), connected("MFBFBConnectResult");
  EXPECT_FALSE(TKUtilies::fbIsLogin());
  // Waits until the client's startup request has been answered, so the login check below reflects
  // the service's state rather than an unanswered question.
  ASSERT_TRUE(waitFor([] { return TKSocialClient::shared()->pending() == 0; }));
  EXPECT_FALSE(TKUtilies::fbIsLogin()) << "the service has this session logged out";

  TKUtilies::fbLogin();
  // The answer is posted as a notification on a later frame, never inside fbLogin itself.
  EXPECT_EQ(loggedIn.count, 0) << "never in the same frame";
  ASSERT_TRUE(waitFor([&] { return loggedIn.count == 1; }));
  // The login notification carries a CCBool set to true.
  auto* flag = dynamic_cast<CCBool*>(loggedIn.last);
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->getValue());
  EXPECT_TRUE(TKUtilies::fbIsLogin());
  EXPECT_EQ(TKSocialClient::shared()->getAccountId(), accountOf(me()));

  // The open session asks for the player and the friends who play.
  ASSERT_TRUE(waitFor([&] { return connected.count == 1; }));
  auto* result = dynamic_cast<TKFacebookRequestResult*>(connected.last);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getUserID(), accountOf(me()));
  // Only Bea is listed, because Cal never logged in to the network.
  ASSERT_EQ(result->getFriendList().size(), 1u);
  EXPECT_EQ(result->getFriendList()[0].getUid(), accountOf(bea));
  EXPECT_FALSE(result->getFriendList()[0].getUserName().empty());
}

TEST_F(SocialClient, FriendListsUserIdRequestsAndStories) {
  ASSERT_TRUE(login("dev:social2", "social2-device"));
  const std::string ada = outsider(me(), "Ada");
  // The outsider id has the same ten-character length as the ids that accountOf produces.
  ASSERT_EQ(ada.size(), 10u);
  Heard friends("MFBFriendsList"), userId("MFBGetUserId"), requests("MFBRequestResult");

  // Before the login the lists answer nothing and the user id is empty.
  TKUtilies::getNoFBAppFriendList(10);
  // Before login, the friend-list call posts nothing at all, while the user-id call answers with a
  // null object.
  TKUtilies::getFBUserId();
  ASSERT_TRUE(waitFor([&] { return userId.count == 1; }));
  EXPECT_EQ(userId.last, nullptr);
  // Draining the pending requests first makes the zero count below mean that nothing was sent
  // back, not that the answer has not arrived yet.
  ASSERT_TRUE(waitFor([] { return TKSocialClient::shared()->pending() == 0; }));
  EXPECT_EQ(friends.count, 0);

  Heard loggedIn("MFBLoginSucess");
  TKUtilies::fbLogin();
  ASSERT_TRUE(waitFor([&] { return loggedIn.count == 1; }));

  TKUtilies::getNoFBAppFriendList(10);
  ASSERT_TRUE(waitFor([&] { return friends.count == 1; }));
  auto* others = dynamic_cast<TKFacebookRequestResult*>(friends.last);
  ASSERT_NE(others, nullptr);
  ASSERT_EQ(others->getFriendList().size(), 1u);
  EXPECT_EQ(others->getFriendList()[0].getUid(), ada);
  EXPECT_EQ(others->getFriendList()[0].getUserName(), "Ada");
  TKUtilies::getFBAppFriendList(10);
  ASSERT_TRUE(waitFor([&] { return friends.count == 2; }));
  // No friend of this player plays the game, so the playing-friends list comes back empty.
  EXPECT_TRUE(static_cast<TKFacebookRequestResult*>(friends.last)->getFriendList().empty());

  TKUtilies::getFBUserId();
  ASSERT_TRUE(waitFor([&] { return userId.count == 2; }));
  ASSERT_NE(dynamic_cast<CCString*>(userId.last), nullptr);
  EXPECT_EQ(std::string(static_cast<CCString*>(userId.last)->getCString()), accountOf(me()));

  // App requests reach friends only.
  CCArray* ids = CCArray::create();
  ids->addObject(CCString::create(ada));
  TKUtilies::postFBSelectedFriendList(ids, "Come and farm");
  ASSERT_TRUE(waitFor([&] { return requests.count == 1; }));
  // A request to a friend is expected to report 1, and one to an id outside the friends to report
  // 2.
  EXPECT_EQ(static_cast<CCInteger*>(requests.last)->getValue(), 1);
  CCArray* strangers = CCArray::create();
  strangers->addObject(CCString::create("6999999999"));
  TKUtilies::postFBSelectedFriendList(strangers, "Come and farm");
  ASSERT_TRUE(waitFor([&] { return requests.count == 2; }));
  EXPECT_EQ(static_cast<CCInteger*>(requests.last)->getValue(), 2);

  TKUtilies::fbPublishStory("Farm", "My id", "Add me", "http://x/store", "http://x/feed/a.png",
                            "sharedGameIdByFB");
  ASSERT_TRUE(waitFor([] { return TKSocialClient::shared()->pending() == 0; }));
  // The story is found by its message text; the tag argument does not appear in the body.
  const std::string story = lastBodyWith("Add me");  // (the tag is not sent)
  EXPECT_NE(story.find("My id"), std::string::npos) << story;
  // Expects a run of asterisks in the captured body, and the next check expects that the
  // authcode's digits are absent.
  EXPECT_NE(story.find("***"), std::string::npos) << story;
  // The capture never shows the session code.
  const std::string code = std::to_string(TillKeep::TKNetDefault::getIntValueForKey("authcode"));
  EXPECT_EQ(story.find(code), std::string::npos);
}

TEST_F(SocialClient, LogoutAndANewGameSessionAskTheService) {
  ASSERT_TRUE(login("dev:social3", "social3-device"));
  Heard loggedIn("MFBLoginSucess"), loggedOut("MFBLogoutSucess"), userId("MFBGetUserId");
  TKUtilies::fbLogin();
  ASSERT_TRUE(waitFor([&] { return loggedIn.count == 1; }));

  // A restart: the client knows nothing, the service still has the login.
  ASSERT_TRUE(waitFor([] { return TKSocialClient::shared()->pending() == 0; }));
  // Waits for pending requests before purging the shared client, so no in-flight answer reaches a
  // purged instance; the new client starts knowing nothing.
  TKSocialClient::purgeShared();
  ASSERT_TRUE(login("dev:social3", "social3-device", 2));
  EXPECT_FALSE(TKUtilies::fbIsLogin());
  // The new client learns the login only by asking the service, so it happens a few frames later.
  ASSERT_TRUE(waitFor([] { return TKUtilies::fbIsLogin(); }));

  TKUtilies::fbLogout();
  // Logout notifies at once, within the same call and unlike login, and the counter sees two
  // notifications.
  EXPECT_EQ(loggedOut.count, 2);
  EXPECT_FALSE(TKUtilies::fbIsLogin());
  TKUtilies::getFBUserId();
  ASSERT_TRUE(waitFor([&] { return userId.count == 1; }));
  EXPECT_EQ(userId.last, nullptr) << "the service logged the account out too";
}

TEST_F(SocialClient, PicturesComeFromTheServiceForPlainIdsOnly) {
  // A plain numeric id maps to the local server's picture path with the square type.
  const std::string url = TKSocialClient::pictureUrl("5000100001");
  EXPECT_EQ(url, server.url("/sns/picture/5000100001?type=square"));
  // Each of these yields an empty URL: an empty id, a path with separators, letters, query
  // characters, or a 21-digit number.
  for (const char* bad : {"", "12/../x", "abc", "1?x=2", "123456789012345678901"}) {
    EXPECT_EQ(TKSocialClient::pictureUrl(bad), "") << bad;
  }
}

}  // namespace
}  // namespace friendbar
