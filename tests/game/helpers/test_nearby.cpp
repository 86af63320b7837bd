// Nearby players: the answer of "user/Location" becomes the nearby list
// without the own player, the sex filter and the tab, the distance badges,
// the empty answer's label and analytics event; the friend portrait; the
// charm of a building gift; and the command against the local game server.

#include <fstream>
#include <sstream>

#include "HelperTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocationManager.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/FriendBarProbe.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/LogSink.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCNode;
using helpertest::HelperSceneTest;
using helpertest::HelperTest;
using TillKeep::TKPlayer;

namespace {

// The whole file is copied through the stream's buffer in one insertion, so the fixture text
// arrives byte for byte, line breaks included.
std::string fixture(const char* name) {
  std::ifstream in(std::string(FARM_TEST_DATA_DIR) + "/helpers/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wraps a parsed JSON text in a TKNetResult with code 0, so a test can hand onNearListSuc an
// answer without sending any request.
TillKeep::TKNetResult* resultOf(const std::string& json) {
  CCDictionary* reply = TillKeep::TKJsonReply::parse(json);
  return TillKeep::TKNetResult::create(0, reply);
}

// Keeps the players' order, so a test also checks the order of the list. A null array gives an
// empty vector instead of a crash, so a missing list compares equal to {}.
std::vector<int> gameuids(CCArray* players) {
  std::vector<int> ids;
  for (unsigned int i = 0; players != nullptr && i < players->count(); ++i) {
    ids.push_back(static_cast<TKPlayer*>(players->objectAtIndex(i))->gameuid);
  }
  return ids;
}

// SetUp makes 100001 the own player's gameuid. Inline answers that carry that id must lose it when
// the list is built.
class Nearby : public HelperTest {
 protected:
  void SetUp() override {
    HelperTest::SetUp();
    player()->gameuid = 100001;
  }
  // Writes the filter into the shared static data under kNearSexFilterKey, where
  // getNearByDataBySex reads it. These tests use 0 for no filter and 1 or 2 to pick one sex.
  void setSexFilter(int sex) {
    TillKeep::TKStaticData::shared()->setNearInt(TillKeep::TKStaticData::kNearSexFilterKey, sex);
  }
};

// With tab 2 the list is shown: showTabelView(2) appears between the two empty-label calls. The
// expected calls are compared as a sequence, so their order is part of the check.
TEST_F(Nearby, TheAnswerBecomesTheListWithoutTheOwnPlayer) {
  session()->friendListTab = 2;
  session()->onNearListSuc(resultOf(fixture("location_getnear.json")));
  // The fixture's players come out in answer order, and 100001 is not among them.
  EXPECT_EQ((std::vector<int>{100002, 100003, 100004}), gameuids(session()->nearPlayerList));
  EXPECT_EQ((std::vector<std::string>{"unFindNearPeopleLB(0,helpTip)", "showTabelView(2)",
                                      "unFindNearPeopleLB(0,helpTip)", "hidloadLayer"}),
            gamekit::friendBarCalls());
  // A second answer replaces the list.
  session()->onNearListSuc(resultOf(R"({"data": {"0": {"gameuid": "100009", "sex": "1"}}})"));
  // The second answer holds one player, and only that player is left: the list is replaced, not
  // extended.
  EXPECT_EQ((std::vector<int>{100009}), gameuids(session()->nearPlayerList));

  // On another tab the list is kept but not shown.
  gamekit::resetFriendLayer();
  // On tab 1 the calls are the same as on tab 2 but without showTabelView, while the list still
  // gets all three players.
  session()->friendListTab = 1;
  session()->onNearListSuc(resultOf(fixture("location_getnear.json")));
  EXPECT_EQ(3u, session()->nearPlayerList->count());
  EXPECT_EQ((std::vector<std::string>{"unFindNearPeopleLB(0,helpTip)",
                                      "unFindNearPeopleLB(0,helpTip)", "hidloadLayer"}),
            gamekit::friendBarCalls());
}

TEST_F(Nearby, AnEmptyAnswerShowsTheLabelAndCountsTheEvent) {
  // The sink captures log output for this test's scope, so the analytics line written by the
  // callback can be searched afterwards.
  testkit::LogSink log;
  // After the own id is dropped nothing is left. The label with argument 1 and the event come
  // after hidloadLayer, as the expected calls show.
  session()->onNearListSuc(resultOf(R"({"data": {"0": {"gameuid": "100001"}}})"));  // only me
  EXPECT_EQ(0u, session()->nearPlayerList->count());
  EXPECT_EQ((std::vector<std::string>{"unFindNearPeopleLB(0,helpTip)", "hidloadLayer",
                                      "unFindNearPeopleLB(1,unNeartip)"}),
            gamekit::friendBarCalls());
  EXPECT_TRUE(log.contains("analytics event NearPeople: CallBackNull"));
}

// After one good answer, each of these leaves the three players and makes no friend bar call: a
// null result, a bare dictionary instead of a result, data that is a string, and a result with no
// reply.
TEST_F(Nearby, AnswersWithoutDataChangeNothing) {
  session()->onNearListSuc(resultOf(fixture("location_getnear.json")));
  gamekit::resetFriendLayer();
  session()->onNearListSuc(nullptr);
  session()->onNearListSuc(CCDictionary::create());
  session()->onNearListSuc(resultOf(R"({"data": "none"})"));
  session()->onNearListSuc(TillKeep::TKNetResult::create(0, nullptr));
  EXPECT_EQ(3u, session()->nearPlayerList->count());
  EXPECT_TRUE(gamekit::friendBarCalls().empty());
}

// Tabs 0 and 1 give null whatever the filter is. On tab 2, filter 0 gives back the stored array
// itself, while 1 or 2 gives a new array holding only the matching players.
TEST_F(Nearby, SexFilterOnlyOnTheNearbyTab) {
  session()->onNearListSuc(resultOf(fixture("location_getnear.json")));
  session()->friendListTab = 0;
  EXPECT_EQ(nullptr, session()->getNearByDataBySex());
  session()->friendListTab = 1;
  EXPECT_EQ(nullptr, session()->getNearByDataBySex());
  session()->friendListTab = 2;
  setSexFilter(0);
  EXPECT_EQ(session()->nearPlayerList, session()->getNearByDataBySex());
  setSexFilter(2);
  CCArray* women = session()->getNearByDataBySex();
  EXPECT_NE(session()->nearPlayerList, women);
  EXPECT_EQ((std::vector<int>{100002, 100004}), gameuids(women));
  setSexFilter(1);
  EXPECT_EQ((std::vector<int>{100003}), gameuids(session()->getNearByDataBySex()));
  // The static data is a shared instance, so the filter is put back to 0 to keep it out of later
  // tests.
  setSexFilter(0);
}

// The badge changes at 101000, 201000 and 301000, so each pair of cases sits on both sides of a
// step. Negative distances, down to the smallest int (written as -2147483647 - 1 to avoid an
// overflowing literal), give the first badge, and the largest int gives the last.
TEST_F(Nearby, DistanceBadges) {
  const struct {
    int distance;
    const char* badge;
  } cases[] = {
      {0, "friend100.png"},      {100999, "friend100.png"}, {101000, "friend200.png"},
      {200999, "friend200.png"}, {201000, "friend300.png"}, {300999, "friend300.png"},
      {301000, "friend400.png"}, {2147483647, "friend400.png"}, {-5, "friend100.png"},
      {-2147483647 - 1, "friend100.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.badge, session()->onDistance(c.distance)) << c.distance;
}

// The charm is the cash price divided by five, rounded down. An id with no building row gives 0,
// whether it has another row or none.
TEST_F(Nearby, GiftCharmIsAFifthOfTheCashPrice) {
  EXPECT_EQ(2, session()->calSendCharmNum(helpertest::kCashBuilding));  // 14 / 5
  EXPECT_EQ(0, session()->calSendCharmNum(100003));                      // an item row
  EXPECT_EQ(0, session()->calSendCharmNum(424242));                      // no row
}

class Portrait : public HelperSceneTest {};

// The node has five children. The frame, picture, name label and badge are reached by index (0, 1,
// 3, 4), and the picture is also reached by its tag 100.
TEST_F(Portrait, FramePictureMaskNameAndBadge) {
  CCDictionary* friends = TillKeep::TKJsonReply::parse(
      R"({"0": {"gameuid": "100002", "displayname": "Anna", "sex": "2"}})");
  // The dictionary is keyed by position, as in the server's answers. Each entry becomes an album
  // player that can be looked up by gameuid.
  session()->addAlbumPlayer(friends);
  ASSERT_NE(nullptr, session()->getAlbumPlayer(100002));

  CCNode* node = session()->createFriendImgNode(100002);
  ASSERT_NE(nullptr, node);
  ASSERT_EQ(5u, node->getChildrenCount());
  auto child = [&](unsigned int i) { return static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)); };
  auto* frame = dynamic_cast<engine2d::CCSprite*>(child(0));
  auto* picture = dynamic_cast<engine2d::CCSprite*>(child(1));
  auto* label = dynamic_cast<engine2d::CCLabelTTF*>(child(3));
  auto* badge = dynamic_cast<engine2d::CCSprite*>(child(4));
  ASSERT_TRUE(frame && picture && label && badge);
  EXPECT_EQ(100, picture->getTag());
  EXPECT_EQ(picture, node->getChildByTag(100));
  EXPECT_FLOAT_EQ(90, frame->getContentSize().width);  // td_i_picBg.png
  EXPECT_FLOAT_EQ(80, picture->getContentSize().width);  // defaultUserImg.png
  EXPECT_TRUE(frame->getPosition().equals(engine2d::CCPointZero));
  EXPECT_STREQ("Anna", label->getString());
  EXPECT_FLOAT_EQ(25, label->getFontSize());
  EXPECT_STREQ("SecOrigBB.ttf", label->getFontName());
  EXPECT_FLOAT_EQ(0, label->getPositionX());
  // The label is centred on x and placed below the 90-wide frame. Its centre is half of the frame
  // plus its own height under the node's origin.
  EXPECT_FLOAT_EQ(-(90 + label->getContentSize().height) / 2, label->getPositionY());
  EXPECT_FLOAT_EQ(-12, badge->getPositionX());  // sendThankLetter.png: 24 x 20
  EXPECT_FLOAT_EQ(10, badge->getPositionY());

  // An id with no album player still gives a node, and its label at index 3 shows the default
  // name.
  CCNode* stranger = session()->createFriendImgNode(999);
  EXPECT_STREQ("Farmer",
               static_cast<engine2d::CCLabelTTF*>(stranger->getChildren()->objectAtIndex(3))
                   ->getString());
}

// The command against the local game server: a friend who shared a location
// is listed with the distance the server gives, the own player is not.
class NearbyServer : public HelperTest, protected gamekit::ServerFarmEnv {
 protected:
  // Answers every location request at once with the fix the test sets.
  class FixedLocation : public TKLocationManager::Provider {
   public:
    // The receiver is kept so fix can push coordinates straight to it. Returning true with no
    // error text reports that updates started.
    bool startUpdates(TKLocationManager* receiver, std::string*) override {
      receiver_ = receiver;
      return true;
    }
    void stopUpdates() override {}
    // receiver_ is set only in startUpdates, and it is used right after startLocation. A fix is
    // therefore delivered at once, within this call.
    void fix(double lat, double lon) {
      TKLocationManager::sharedInstance()->startLocation();
      receiver_->didUpdateLocation(lat, lon);
    }
    TKLocationManager* receiver_ = nullptr;
  };

  // The provider is installed after the server is up. Any location request made during the test
  // then uses location_ instead of a real source.
  void SetUp() override {
    HelperTest::SetUp();
    // The helpers' configuration stays; the command queue is made anew (an
    // earlier test's scene may have left requests that found no server).
    ASSERT_TRUE(startServer());
    TKLocationManager::sharedInstance()->setProvider(&location_);
  }
  // The provider is removed before the fixture, and its member location_, are destroyed, so the
  // shared location manager keeps no pointer to it.
  void TearDown() override {
    TKLocationManager::sharedInstance()->setProvider(nullptr);
    stopServer();
    HelperTest::TearDown();
  }

  // Logs in (a new player for a new uid) and makes the session's requests
  // that player's; its game user id.
  int loginAs(const std::string& uid) {
    // Clears the stored credentials, so LoginNew with this device id logs in without any earlier
    // player's gameuid or authcode.
    TillKeep::TKNetDefault::setStringValueForKey("uid", uid);
    TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
    TillKeep::TKNetDefault::setStringValueForKey("gameuid", "");
    int gameuid = 0;
    bool answered = false;
    // Sink is a CCObject so it can be the target of the callbacks. It writes through pointers to
    // loginAs's locals, which stay valid because loginAs pumps until answered before returning.
    struct Sink : engine2d::CCObject {
      void ok(engine2d::CCObject* result) {
        // If there is no data or no login dictionary, gameuid stays 0 and the stored credentials
        // stay cleared. The callers assert a nonzero id.
        auto* data = static_cast<TillKeep::TKNetResult*>(result)->getResultData();
        auto* login = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("login"))
                                      : nullptr;
        if (login != nullptr) {
          *gameuid = login->valueForKey("gameuid")->intValue();
          // Stores the new gameuid and authcode, so the session's later commands go out as this
          // player.
          TillKeep::TKNetDefault::setStringValueForKey("gameuid",
                                                       login->valueForKey("gameuid")->getCString());
          TillKeep::TKNetDefault::setIntValueForKey("authcode",
                                                    login->valueForKey("authcode")->intValue());
        }
        *answered = true;
      }
      // A failed request also ends the pump. gameuid then stays 0.
      void failed(engine2d::CCObject*) { *answered = true; }
      int* gameuid;
      bool* answered;
    };
    // Created with one reference, which loginAs gives up after the answer has come.
    auto* sink = new Sink();
    sink->gameuid = &gameuid;
    sink->answered = &answered;
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", uid);
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::ok), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::failed), nullptr));
    command->doSend();
    // If no answer comes, the expectation fails and loginAs returns 0, which the caller's
    // assertion catches.
    EXPECT_TRUE(gamekit::pumpUntil([&] { return answered; }));
    sink->release();
    return gameuid;
  }

  FixedLocation location_;
};

// First the friend logs in and sends a location, and the test waits until the server has captured
// user/Location. Then the own player logs in from another location and asks for the nearby list.
TEST_F(NearbyServer, ANeighbourWhoSharedALocationIsListedWithItsDistance) {
  const int friendId = loginAs("dev:nearby-friend");
  ASSERT_NE(0, friendId);
  location_.fix(52.390569, 13.064473);  // Potsdam
  session()->OnNearCmd("update");       // fire and forget
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& request : server.captured())
      for (const auto& name : request.commands)
        if (name == "user/Location") return true;
    return false;
  }));
  gamekit::pumpFrames(30);

  const int me = loginAs("dev:nearby-me");
  ASSERT_NE(0, me);
  // The own player takes the id of this login, so the answer's entry for it is dropped from the
  // list.
  player()->gameuid = me;
  location_.fix(52.520008, 13.404954);  // Berlin
  session()->friendListTab = 2;
  session()->OnNearCmd("getNear");
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& call : gamekit::friendBarCalls())
      if (call == "hidloadLayer") return true;
    return false;
  }));
  // Only the friend is listed, which shows the own player was filtered out.
  ASSERT_EQ((std::vector<int>{friendId}), gameuids(session()->nearPlayerList));
  auto* near = static_cast<TKPlayer*>(session()->nearPlayerList->objectAtIndex(0));
  // The distance is kept as the text the server sends, so it is converted with atoi before a badge
  // is chosen.
  EXPECT_EQ("28000", near->distance);
  EXPECT_EQ("friend100.png", session()->onDistance(std::atoi(near->distance.c_str())));
  // Index 1 is the second friend bar call, the same position showTabelView(2) had in the offline
  // test on tab 2.
  EXPECT_EQ("showTabelView(2)", gamekit::friendBarCalls()[1]);

  // The request carried the type and the location text.
  bool seen = false;
  // Looks for one captured body that carries both the getNear type and the location as "lat,lon".
  for (const auto& request : server.captured()) {
    if (request.body.find("\"getNear\"") != std::string::npos &&
        request.body.find("52.520008,13.404954") != std::string::npos) {
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
