// Friend lists from the friend-list reply, their orders, the membership and
// type queries, and the add-friend answer.

#include "Ext/TKLocalization.h"
#include "SessionTestEnv.h"
#include "Support/TKSocialClient.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/Channel.h"
#include "gamekit/FriendBarProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using sessiontest::gameuids;
using sessiontest::json;
using TillKeep::TKPlayer;
using Ids = std::vector<std::string>;

namespace {

// A player entry of a friend list.
std::string friendJson(int gameuid, int level, int help = 0, const std::string& extra = "") {
  // Builds one friend-list entry with every value as a quoted string and displayname "f<gameuid>".
  // extra is pasted just before the closing brace, so it must begin with a comma, e.g.
  // ",\"end\":\"5\"".
  return "{\"gameuid\":\"" + std::to_string(gameuid) + "\",\"level\":\"" + std::to_string(level) +
         "\",\"help\":\"" + std::to_string(help) + "\",\"displayname\":\"f" +
         std::to_string(gameuid) + "\"" + extra + "}";
}

// Wraps the data under "data" in the shape the session's reply handlers read; a bad JSON text
// fails the test inside json().
TillKeep::TKNetResult* resultOf(const std::string& dataJson) {
  return TillKeep::TKNetResult::create(0, json("{\"data\":" + dataJson + "}"));
}

// A bare player with only gameuid and level set, for lists the tests fill by hand.
TKPlayer* playerWith(int gameuid, int level = 1) {
  TKPlayer* player = TKPlayer::create();
  player->gameuid = gameuid;
  player->level = level;
  return player;
}

using FriendTest = sessiontest::SessionTest;

// One reply carries every list key, so a single initFriendList call fills all lists and counts.
// Entry 101 appears twice in the life list and only its first (level 20) entry is kept.
TEST_F(FriendTest, FriendListReplyFillsEveryList) {
  const std::string data =
      "{\"lifefriendlist\":[" + friendJson(3006, 1) + "," + friendJson(101, 20) + "," +
      friendJson(102, 20, 2) + "," + friendJson(101, 30) + "]," +  // 101 twice: first wins
      "\"gamefriendlist\":[" + friendJson(103, 25) + "," + friendJson(104, 3, 1) + "]," +
      "\"gcfriendlist\":[" + friendJson(105, 8) + "]," + "\"fbfriendlist\":[" + friendJson(106, 9) +
      "," + friendJson(107, 10) + "]," + "\"followerlist\":[" + friendJson(108, 4) + "]," +
      "\"friendApplylist\":[" + friendJson(109, 5) + "]," +
      "\"rawfbfriendscnt\":\"1\",\"rewardCount\":\"6\",\"followerCount\":\"12\"}";
  TillKeep::TKGameSession* s = session();
  s->initFriendList(resultOf(data));

  // The second 101 (level 30) is dropped, leaving three life friends.
  EXPECT_EQ(gameuids(s->lifeFriendList), (Ids{"3006", "101", "102"}));
  EXPECT_EQ(gameuids(s->gameFriendList), (Ids{"103", "104"}));
  EXPECT_EQ(gameuids(s->gcFriendList), (Ids{"105"}));
  // Not logged in to the social network: its friends are not listed, and on
  // a store channel the bind marker comes first.
  EXPECT_EQ(gameuids(s->fbFriendList), Ids{});
  // Life and game friends merged. 3006 comes first, then levels descending: 103 (25), 101 (20),
  // 102 (20), 104 (3). 101 and 102 share level 20 and keep server order. The store channel puts
  // the marker in front.
  EXPECT_EQ(gameuids(s->allFriendList), (Ids{"marker", "3006", "103", "101", "102", "104"}));
  // The marker is the CCString "facebookBind", not a player, which is why gameuids() reports it as
  // "marker".
  EXPECT_EQ(sessiontest::strings(s->allFriendList)[0], "facebookBind");
  // Only entries with help above zero: 102 (help 2) and 104 (help 1).
  EXPECT_EQ(gameuids(s->needHelpFriendList), (Ids{"102", "104"}));
  EXPECT_EQ(gameuids(s->followerList), (Ids{"108"}));
  EXPECT_EQ(gameuids(s->friendApplyList), (Ids{"109"}));
  // Helpers first, then by level; equal levels in server order; 3006 first.
  EXPECT_EQ(gameuids(s->friend5List), (Ids{"3006", "102", "104", "103", "101"}));
  // Game Center and social-network friends merged by level descending: 107 (10), 106 (9), 105 (8).
  EXPECT_EQ(gameuids(s->snsFriendList), (Ids{"107", "106", "105"}));
  EXPECT_EQ(gameuids(s->followerList2), (Ids{"108"}));
  EXPECT_EQ(s->rawFbFriendsCnt, 1);
  // Counts the two fbfriendlist entries even though fbFriendList itself stays empty.
  EXPECT_EQ(s->fbFriendCount, 2);
  EXPECT_EQ(s->friendRewardCount, 6);
  EXPECT_EQ(s->followerCount, 12);
  EXPECT_EQ(s->getFriend5Count(), 5);

  // Another channel gets no marker.
  gamekit::ScopedChannel other("quellan");
  s->initFriendList(resultOf(data));
  EXPECT_EQ(gameuids(s->allFriendList)[0], "3006");

  // Clearing empties the lists and resets followerCount. fbFriendCount keeps the 2 it had, which
  // the checks below rely on.
  s->clearFriendList();
  EXPECT_EQ(s->allFriendList->count() + s->friend5List->count() + s->snsFriendList->count(), 0u);
  EXPECT_EQ(s->followerCount, 0);

  // Results that are not results, or carry no data, change nothing.
  s->initFriendList(nullptr);
  s->initFriendList(CCString::create("x"));
  s->initFriendList(TillKeep::TKNetResult::create(0, CCString::create("error")));
  EXPECT_EQ(s->fbFriendCount, 2);
}

TEST_F(FriendTest, AFeaturedFriendStandsBehindTheNonPlayerFarmUntilItsEnd) {
  gamekit::ScopedChannel other("quellan");  // no marker
  // The life list holds 3006, six friends at levels 49 down to 44, and friend 200 at featuredLevel
  // with an "end" server time.
  auto listWith = [](int featuredLevel, long long end) {
    std::string life = "[" + friendJson(3006, 1);
    for (int i = 1; i <= 6; ++i) life += "," + friendJson(100 + i, 50 - i);
    life += "," + friendJson(200, featuredLevel, 0, ",\"end\":\"" + std::to_string(end) + "\"");
    return "{\"lifefriendlist\":" + life + "]}";
  };
  // With end 100 seconds ahead and level 2, 200 would sort last; being featured, it sits right
  // behind 3006 and becomes showFriendId.
  session()->initFriendList(resultOf(listWith(2, sessiontest::kNow + 100)));
  EXPECT_EQ(session()->showFriendId, 200);
  EXPECT_EQ(gameuids(session()->allFriendList),
            (Ids{"3006", "200", "101", "102", "103", "104", "105", "106"}));

  // Already just behind it: stays.
  session()->initFriendList(resultOf(listWith(60, sessiontest::kNow + 100)));
  EXPECT_EQ(gameuids(session()->allFriendList)[1], "200");

  // One second before its end it is still featured; at its end second it
  // is sorted like any other, and so after.
  clock->advance(99);
  session()->initFriendList(resultOf(listWith(2, sessiontest::kNow + 100)));
  EXPECT_EQ(gameuids(session()->allFriendList)[1], "200");
  clock->advance(1);
  session()->initFriendList(resultOf(listWith(2, sessiontest::kNow + 100)));
  EXPECT_EQ(gameuids(session()->allFriendList).back(), "200");
  clock->advance(100);
  session()->initFriendList(resultOf(listWith(2, sessiontest::kNow + 100)));
  EXPECT_EQ(gameuids(session()->allFriendList).back(), "200");
}

TEST_F(FriendTest, NoPlayerPassesTheNonPlayerFarm) {
  gamekit::ScopedChannel other("quellan");  // no marker
  session()->initFriendList(resultOf("{\"lifefriendlist\":[" + friendJson(101, 1) + "," +
                                     friendJson(102, 5) + "," + friendJson(3006, 1) + "," +
                                     friendJson(103, 2) + "," + friendJson(104, 50) + "]}"));
  // 3006 stays at its server index 2, and each side is sorted separately by level. Before it: 102
  // (5), 101 (1). After it: 104 (50), 103 (2).
  EXPECT_EQ(gameuids(session()->allFriendList), (Ids{"102", "101", "3006", "104", "103"}));
}

TEST_F(FriendTest, QueriesOverTheLists) {
  TillKeep::TKGameSession* s = session();
  TKPlayer* both = playerWith(1);
  s->lifeFriendList->addObject(both);
  s->gameFriendList->addObject(both);
  s->gameFriendList->addObject(playerWith(2));
  s->snsFriendList->addObject(playerWith(3));
  s->nearPlayerList->addObject(playerWith(4));
  s->followerList->addObject(playerWith(5));
  TKPlayer* fb = playerWith(6);
  fb->facebookId = "12345";
  s->fbFriendList->addObject(fb);
  struct Case {
    int gameuid;
    int type;
  } cases[] = {{1, 3}, {2, 1}, {3, 4}, {4, 0}, {5, 2}, {99, 0}};
  // Type 3 is a life and game friend, 1 game only, 4 sns, 2 follower. A near player and an unknown
  // id both give 0.
  for (const Case& c : cases) EXPECT_EQ(s->getFriendType(c.gameuid), c.type) << c.gameuid;

  // Membership is looked up per list: 6 is only in fbFriendList, 2 only in gameFriendList, 3 only
  // in snsFriendList.
  EXPECT_TRUE(s->isFbFriend(6));
  EXPECT_TRUE(s->isNewspaperFriend(2));
  EXPECT_TRUE(s->isRealFriend(3, ""));
  EXPECT_FALSE(s->isRealFriend(2, ""));
  EXPECT_EQ(s->getFacebookId(6), "12345");
  EXPECT_EQ(s->getFacebookId(1), "");
  // Follower 5 is found while life/game friend 1 is not.
  EXPECT_EQ(s->getFacebookPlayer(5), s->followerList->objectAtIndex(0));
  EXPECT_EQ(s->getFacebookPlayer(1), nullptr);
  // The album list answers for 4 first; 3, absent there, is found in snsFriendList.
  TKPlayer* album = playerWith(4);
  s->albumPlayerList->addObject(album);
  EXPECT_EQ(s->getAlbumPlayer(4), album);
  EXPECT_EQ(s->getAlbumPlayer(3), s->snsFriendList->objectAtIndex(0));

  // The picture address comes from the friend list when the player has none;
  // an id that is not a plain number never reaches the address.
  // (The social service's picture of that account.)
  const std::string picture = TillKeep::TKSocialClient::pictureUrl("12345");
  EXPECT_EQ(fb->getFacebookPictureUrl(), picture);
  // A player with gameuid 6 and no id takes the id of fbFriendList's entry 6, and the lookup also
  // writes it onto the player.
  TKPlayer* noId = playerWith(6);
  EXPECT_EQ(noId->getFacebookPictureUrl(), picture);
  EXPECT_EQ(noId->facebookId, "12345");
  // An id with characters other than digits gives an empty address instead of being put into it.
  noId->facebookId = "evil.example/x?";
  EXPECT_EQ(noId->getFacebookPictureUrl(), "");
  EXPECT_EQ(playerWith(77)->getFacebookPictureUrl(), "");
}

TEST_F(FriendTest, FriendLimitAndChannelFriends) {
  TillKeep::TKGameSession* s = session();
  // 30 life and 20 game friends do not reach the limit; one more game friend does.
  for (int i = 0; i < 30; ++i) s->lifeFriendList->addObject(playerWith(i));
  for (int i = 0; i < 20; ++i) s->gameFriendList->addObject(playerWith(100 + i));
  EXPECT_FALSE(s->isReachFriendLimit());
  s->gameFriendList->addObject(playerWith(500));
  EXPECT_TRUE(s->isReachFriendLimit());

  // A channel friend record stored under key "a" with text values; lookups match on its "uid"
  // text.
  s->channalFriendDict->setObject(
      sessiontest::texts({{"uid", "chan-7"}, {"displayname", "Chan"}, {"level", "33"}}), "a");
  TKPlayer* channel = playerWith(70);
  channel->uid = "chan-7";
  s->allFriendList->addObject(channel);
  EXPECT_TRUE(s->isChannalFriend("chan-7"));
  // The uid match is enough even though gameuid 999 is on no list, while gameuid 70 matches
  // through allFriendList with an empty uid.
  EXPECT_TRUE(s->isFriend(999, "chan-7"));
  EXPECT_FALSE(s->isFriend(999, "chan-8"));
  EXPECT_TRUE(s->isFriend(70, ""));
  // Copies the record's displayname and its level text "33" as the number 33 onto the player with
  // uid "chan-7".
  s->setChannalFriendProperty(channel);
  EXPECT_EQ(channel->displayName, "Chan");
  EXPECT_EQ(channel->level, 33);
}

TEST_F(FriendTest, DatasourceByTab) {
  TillKeep::TKGameSession* s = session();
  struct Case {
    int tab;
    bool storeChannel;
    const char* expected;
  } cases[] = {{0, true, "friend5"},
               {1, true, "marker"},
               {1, false, "sns"},
               {2, true, "near"},
               {3, true, "null"}};
  for (const Case& c : cases) {
    // "dev" stands for a store channel and "quellan" for one without the bind marker.
    gamekit::ScopedChannel channel(c.storeChannel ? "dev" : "quellan");
    s->friendListTab = c.tab;
    CCArray* list = s->getFriendListDatasource();
    // Lists are told apart by pointer identity with the session's own arrays. Only tab 1 on a
    // store channel yields a new array holding just the marker.
    std::string got = list == nullptr                                     ? "null"
                      : list == s->friend5List                            ? "friend5"
                      : list == s->snsFriendList                          ? "sns"
                      : list == s->nearPlayerList                         ? "near"
                      : sessiontest::strings(list) == Ids{"facebookBind"} ? "marker"
                                                                          : "other";
    EXPECT_EQ(got, c.expected) << c.tab;
  }
}

TEST_F(FriendTest, CareListAddRemoveAndHelp) {
  TillKeep::TKGameSession* s = session();
  TKPlayer* friendPlayer = playerWith(10);
  // A care add puts the player in the game, life, friend5 and all lists. The repeated call adds
  // nothing more.
  s->addCareList(friendPlayer, 1);
  s->addCareList(friendPlayer, 1);  // only once per list
  EXPECT_EQ(gameuids(s->gameFriendList), Ids{"10"});
  EXPECT_EQ(gameuids(s->lifeFriendList), Ids{"10"});
  EXPECT_EQ(gameuids(s->friend5List), Ids{"10"});
  EXPECT_EQ(gameuids(s->allFriendList), Ids{"10"});
  // Removing with 0 takes the player out of all four lists again.
  s->removeCareList(friendPlayer, 0);
  EXPECT_EQ(s->gameFriendList->count() + s->lifeFriendList->count() + s->friend5List->count() +
                s->allFriendList->count(),
            0u);

  TKPlayer* helper = playerWith(11);
  helper->help = 2;
  s->needHelpFriendList->addObject(helper);
  // With help 2 the first call leaves the player listed. The second takes it out, and help ends at
  // 0.
  s->updateNeedHelpFrind(11);
  EXPECT_EQ(s->needHelpFriendList->count(), 1u);
  s->updateNeedHelpFrind(11);
  EXPECT_EQ(s->needHelpFriendList->count(), 0u);
  EXPECT_EQ(helper->help, 0);
}

TEST_F(FriendTest, AddFriendAnswers) {
  struct Case {
    int retCode;
    const char* messageKey;  // "" for an empty message
    bool life;
    bool care;
  } cases[] = {{1, "newAddCareSuccessMsg", false, true}, {2, "newAddFriendSuccessMsg", true, true},
               {3, "addFriendfail", false, false},       {4, "FriendListFullTip", false, false},
               {5, "friAlready", false, false},          {6, "", false, false}};
  for (const Case& c : cases) {
    // A fresh object manager, text log and friend-bar probe per case, so each case counts only its
    // own effects.
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetScrollingTexts();
    gamekit::resetFriendLayer();
    TillKeep::TKGameSession* s = session();
    // The reply's friendinfo carries the values the added player must show, including the icon
    // index nested in user_album.
    s->onSuccessAddFriend(
        resultOf("{\"retCode\":\"" + std::to_string(c.retCode) +
                 "\",\"friendinfo\":{\"gameuid\":\"55\",\"level\":\"9\",\"displayname\":\"Ann\","
                 "\"isvip\":\"1\",\"facebookId\":\"77\",\"user_album\":{\"icon_index\":\"2\"}}}"));
    // retCode 6 still posts exactly one text, an empty one. The others post the localized raw text
    // of their key.
    std::string expected =
        *c.messageKey ? TillKeep::TKLocalization::sharedLocalization()->getRawText(c.messageKey)
                      : "";
    EXPECT_EQ(gamekit::scrollingTexts(), Ids{expected}) << c.retCode;
    EXPECT_EQ(s->isInTKPlayerList(s->lifeFriendList, 55), c.life) << c.retCode;
    EXPECT_EQ(s->isInTKPlayerList(s->gameFriendList, 55), c.care) << c.retCode;
    EXPECT_EQ(s->isInTKPlayerList(s->allFriendList, 55), c.care) << c.retCode;
    // The friend bar refreshes once exactly when the player is added to the care lists (codes 1
    // and 2).
    EXPECT_EQ(gamekit::friendBarRefreshes(), c.care ? 1 : 0) << c.retCode;
    if (c.care) {
      auto* added = static_cast<TKPlayer*>(s->gameFriendList->objectAtIndex(0));
      EXPECT_EQ(added->level, 9);
      EXPECT_EQ(added->displayName, "Ann");
      EXPECT_EQ(added->isVip, 1);
      EXPECT_EQ(added->facebookId, "77");
      EXPECT_EQ(added->getIconIndex(), 2);
    }
  }
  // Not a result: nothing at all.
  gamekit::resetScrollingTexts();
  // A null result shows no text at all.
  session()->onSuccessAddFriend(nullptr);
  EXPECT_TRUE(gamekit::scrollingTexts().empty());
}

TEST_F(FriendTest, FriendInfoKeepsTheLastData) {
  session()->initFriendInfoList(resultOf("{\"fbfriendcount\":\"3\"}"));
  ASSERT_NE(session()->getFriInfoDic(), nullptr);
  EXPECT_STREQ(session()->getFriInfoDic()->valueForKey("fbfriendcount")->getCString(), "3");
  // A null reply keeps the dictionary from the previous call.
  session()->initFriendInfoList(nullptr);
  EXPECT_NE(session()->getFriInfoDic(), nullptr);
}

}  // namespace
