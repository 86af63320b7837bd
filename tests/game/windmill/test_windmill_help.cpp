// The windmill help controller against the local game server with two
// players who are friends on the game and the social network: help sent as
// one, collected once as the other, the server's figures taken over the
// screen's, and a refused send or collect taken back exactly.
#include <gtest/gtest.h>

#include "Model/TKWinnowerPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "WindmillTestEnv.h"

namespace windmill {
namespace {

using engine2d::CCArray;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKWinnowerPlayer;

TKWinnowerPlayer* rowOf(CCArray* rows, int gameuid) {
  for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
    auto* row = dynamic_cast<TKWinnowerPlayer*>(rows->objectAtIndex(i));
    if (row != nullptr && row->gameuid == gameuid) return row;
  }
  return nullptr;
}

int cash() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer()->points; }

void collect(TKWinnowerController* wind, int gameuid) {
  wind->refreshReceiveData(gameuid, 2);
  wind->setReceivedToday(wind->getReceivedToday() + 1);
  CCArray* ids = CCArray::create();
  ids->addObject(CCString::create(std::to_string(gameuid)));
  wind->giveWinnowerReward(ids, CCPoint(100, 100));
}

class WindmillHelp : public WindmillTest {};

TEST_F(WindmillHelp, HelpSentByOneIsCollectedOnceByTheOther) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  EXPECT_EQ(wind->getLevel(), 1);
  EXPECT_EQ(wind->getDailyLimit(), 5);
  EXPECT_EQ(wind->getSendItem(), "100020");
  CCArray* rows = CCArray::create();
  wind->parseTableViewData(rows);
  ASSERT_EQ(rows->count(), 1u);
  ASSERT_NE(rowOf(rows, cal), nullptr);
  EXPECT_TRUE(rowOf(rows, cal)->winnowerFlag) << "a friend one may send to starts marked";
  EXPECT_EQ(rowOf(rows, cal)->snsName, "Cal");
  ASSERT_EQ(wind->getSendAllDataCnt(), 1);

  wind->doSendAllAct();
  EXPECT_EQ(wind->getSendAllDataCnt(), 0);
  EXPECT_GE(wind->getSendTime(cal), TillKeep::CommUtil::getCurrentTime() + 86399);
  ASSERT_TRUE(pinwheelAnswered(1));
  const int sentUntil = wind->getSendTime(cal);

  // A second send the same day: the server refuses, the mark comes back and
  // the send time is the first one's.
  wind->refreshSendAllData(cal, true);
  wind->doSendAllAct();
  EXPECT_EQ(wind->getSendAllDataCnt(), 0);
  ASSERT_TRUE(pinwheelAnswered(2));
  ASSERT_TRUE(waitFor([&] { return wind->getSendAllDataCnt() == 1; })) << "the mark is back";
  EXPECT_EQ(wind->getSendTime(cal), sentUntil);

  // Cal finds Bea's help waiting, first in the list, and collects it.
  ASSERT_TRUE(become("dev:wind-cal", bea, "Bea"));
  rows = CCArray::create();
  wind->parseTableViewData(rows);
  ASSERT_GE(rows->count(), 1u);
  auto* waiting = dynamic_cast<TKWinnowerPlayer*>(rows->objectAtIndex(0));
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->gameuid, bea);
  EXPECT_EQ(waiting->winnowerState, 1);
  EXPECT_EQ(waiting->facebookId, accountOf(bea)) << "the server names the sender's account";
  EXPECT_TRUE(wind->canReceive());
  EXPECT_TRUE(wind->canReceivePoint(waiting));
  const int before = cash();
  collect(wind, bea);
  ASSERT_TRUE(pinwheelAnswered(3));
  ASSERT_TRUE(waitFor([&] { return cash() == before + 1; })) << "one unit of cash per help";
  EXPECT_EQ(wind->getReceivedToday(), 1);
  EXPECT_FALSE(wind->canReceive());
  EXPECT_EQ(waiting->winnowerState, 2);

  // The screen still thinks the help waits (say another device collected
  // it): the server refuses and everything is as it was.
  const int waitTime = TillKeep::CommUtil::getCurrentTime() + 3600;
  waiting->winnowerState = 1;
  waiting->winnowerTime = waitTime;
  collect(wind, bea);
  EXPECT_EQ(wind->getReceivedToday(), 2);
  ASSERT_TRUE(pinwheelAnswered(4));
  ASSERT_TRUE(waitFor([&] { return wind->getReceivedToday() == 1; })) << "the count is back";
  gamekit::pumpFrames(120);  // the reward's flight lands
  EXPECT_EQ(waiting->winnowerState, 1);
  EXPECT_EQ(waiting->winnowerTime, waitTime);
  EXPECT_EQ(cash(), before + 1);
}

TEST_F(WindmillHelp, ListsWaitForTheNetworksNamesAndFollowANewAnswer) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  CCArray* rows = CCArray::create();
  wind->parseTableViewData(rows);
  wind->doSendAllAct();
  ASSERT_TRUE(pinwheelAnswered(1));

  // Cal's dialogs ask for their lists before the network has named anyone.
  ASSERT_TRUE(become("dev:wind-cal", bea, "Bea", false));
  ASSERT_NE(wind->getReceiveList(), nullptr);
  ASSERT_EQ(wind->getReceiveList()->count(), 1u);
  CCArray* early = CCArray::create();
  wind->parseCheckViewData(early);
  EXPECT_EQ(early->count(), 0u);
  EXPECT_EQ(wind->getReceiveList()->count(), 1u) << "Bea's waiting help is kept without a name";

  announce("dev:wind-cal", bea, "Bea");
  CCArray* named = CCArray::create();
  wind->parseCheckViewData(named);
  ASSERT_EQ(named->count(), 1u) << "the friend list is built once the names are in";
  EXPECT_EQ(rowOf(named, bea)->snsName, "Bea");
  CCArray* listed = CCArray::create();
  wind->parseTableViewData(listed);
  ASSERT_NE(rowOf(listed, bea), nullptr);
  EXPECT_EQ(rowOf(listed, bea)->winnowerState, 1) << "her help waits to be collected";

  // The session lost its network friends (a list loaded before the account
  // was bound), then the refresh reloads them and the network answers again.
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  CCArray* kept = CCArray::create();
  kept->addObjectsFromArray(session->snsFriendList);
  session->snsFriendList->removeAllObjects();
  announce("dev:wind-cal", bea, "Bea");
  CCArray* none = CCArray::create();
  wind->parseCheckViewData(none);
  EXPECT_EQ(none->count(), 0u);
  session->snsFriendList->addObjectsFromArray(kept);
  announce("dev:wind-cal", bea, "Bea");
  CCArray* again = CCArray::create();
  wind->parseCheckViewData(again);
  EXPECT_EQ(again->count(), 1u) << "a new answer rebuilds the list from the reloaded friends";
}

TEST_F(WindmillHelp, RefreshTakesTheServersRecord) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  ASSERT_TRUE(become("dev:wind-cal", bea, "Bea"));
  EXPECT_FALSE(wind->canReceive());
  // Bea sends help through the server meanwhile.
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  CCArray* rows = CCArray::create();
  wind->parseTableViewData(rows);
  wind->doSendAllAct();
  ASSERT_TRUE(pinwheelAnswered(1));
  ASSERT_TRUE(become("dev:wind-cal", bea, "Bea"));
  wind->setReceivedToday(3);
  TKUtilies::fbLogin();  // the refresh asks only while logged in
  ASSERT_TRUE(waitFor([] { return TKUtilies::fbIsLogin(); }));
  std::string reply;
  ASSERT_TRUE(server.postControl("/control/windmill",
                                 "{\"gameuid\":" + std::to_string(cal) + ",\"level\":3}", &reply));
  wind->onGameTick(1800);
  ASSERT_TRUE(waitFor([&] { return wind->getLevel() == 3; }));
  EXPECT_EQ(wind->getDailyLimit(), 15);
  EXPECT_EQ(wind->getReceivedToday(), 0);
  ASSERT_NE(wind->getReceiveList(), nullptr);
  EXPECT_EQ(wind->getReceiveList()->count(), 1u);
}

TEST_F(WindmillHelp, AnInvitationCountsAsInvitedAsSoonAsItIsSent) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  ASSERT_TRUE(become("dev:wind-cal", bea, "Bea"));
  TKUtilies::fbLogin();
  ASSERT_TRUE(waitFor([] { return TKUtilies::fbIsLogin(); }));
  const std::string dora = outsider(cal, "Dora");
  ASSERT_FALSE(dora.empty());
  EXPECT_EQ(wind->getFriendListDic()->count(), 0u);
  // The level-up counts invited friends: the count follows the invitation
  // without waiting for the next load.
  wind->addToInviteData(dora);
  wind->doInviteAct();
  ASSERT_TRUE(waitFor([&] { return wind->getFriendListDic()->count() == 1u; }));
  auto* invited = dynamic_cast<CCString*>(wind->getFriendListDic()->objectAtIndex(0));
  ASSERT_NE(invited, nullptr);
  EXPECT_EQ(std::string(invited->getCString()), dora);
  // A failed invitation asks nothing again (the list stays as it was).
  wind->onInviteResultNotified(engine2d::CCInteger::create(2));
  gamekit::pumpFrames(10);
  EXPECT_EQ(wind->getFriendListDic()->count(), 1u);
}

}  // namespace
}  // namespace windmill
