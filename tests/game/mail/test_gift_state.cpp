// The gift controller and the gear state at a fixed server clock: the
// load-game reading (twice leaves one copy), the one-day window of sent gear
// requests, the 12-hour wait's edges, the speed-up, the gift-box count with
// the god reward's edge, and the index operations' edges.
#include <gtest/gtest.h>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GiftState.h"

namespace {

using namespace engine2d;
using TillKeep::TKAllfriendSeleManager;
using TillKeep::TKGiftController;

constexpr int kNow = 1600000000;

CCDictionary* parse(const std::string& json) {
  CCDictionary* reply = TillKeep::TKJsonReply::parse("{\"data\":" + json + "}");
  return reply != nullptr ? dynamic_cast<CCDictionary*>(reply->objectForKey("data")) : nullptr;
}

class GiftState : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
    gamekit::resetTKGiftController();
    gamekit::resetTKAllfriendSeleManager();
  }
  void TearDown() override {
    gamekit::resetTKGiftController();
    gamekit::resetTKAllfriendSeleManager();
    TillKeep::TKGameObjectManager::shared()->reset();
    CCPoolManager::sharedPoolManager()->pop();
  }
  TKGiftController* gifts() { return TKGiftController::shared(); }
  gamekit::ScopedDeviceTime clock{kNow};
};

TEST_F(GiftState, SentGearRequestsCountForOneDayAndRecordsKeepEveryEntry) {
  TKAllfriendSeleManager* gear = TKAllfriendSeleManager::shared();
  gear->initData(parse(R"({"send":[["7",")" + std::to_string(kNow - 86399) + R"("],["8",")" +
                       std::to_string(kNow - 86400) + R"("]],
      "request":[["9","5"],["9","6"]],"get":[["10","7"]]})"));
  EXPECT_EQ(gear->getsendTimes(), 1);
  ASSERT_EQ(gear->getsendGameuidsArr()->count(), 1u);
  EXPECT_STREQ(static_cast<CCString*>(gear->getsendGameuidsArr()->objectAtIndex(0))->getCString(), "7");
  // Two requests of one friend are two records; no album player, no level.
  ASSERT_EQ(gear->getRequiredArr()->count(), 2u);
  auto* first = static_cast<CCDictionary*>(gear->getRequiredArr()->objectAtIndex(0));
  EXPECT_STREQ(first->valueForKey("itemId")->getCString(), "100041");
  EXPECT_STREQ(first->valueForKey("time")->getCString(), "5");
  EXPECT_EQ(first->objectForKey("level"), nullptr);
  EXPECT_EQ(gear->getAcceptedArr()->count(), 1u);
  // A reply without "send" leaves nothing sent.
  gear->initData(parse(R"({"request":[]})"));
  EXPECT_EQ(gear->getsendTimes(), 0);
  EXPECT_EQ(gear->getsendGameuidsArr()->count(), 0u);
  EXPECT_EQ(gear->getRequiredArr()->count(), 0u);
}

TEST_F(GiftState, TheLoadGameReadTwiceLeavesOneCopy) {
  CCDictionary* load = parse(R"({"giftList":["100004","100005"],
      "giftRecive":[{"date":"1","itemId":"100004","gameuid":"7","time":"1"}],
      "giftRequest":[{"date":"2","itemId":"100005","gameuid":"8","time":"2"}],
      "giftSendUids":["a","b"],"giftRequestUids":["c"],"giftSelf":{"acceptTime":"99"}})");
  gifts()->initData(load);
  gifts()->initData(load);
  EXPECT_EQ(gifts()->giftList->count(), 2u);
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(gifts()->giftRequest->count(), 1u);
  EXPECT_EQ(gifts()->giftSendUids, "a,b");
  EXPECT_EQ(gifts()->giftRequestUids, "c");
  EXPECT_EQ(gifts()->acceptTime, 99);
  auto* entry = static_cast<CCDictionary*>(gifts()->giftList->objectAtIndex(1));
  EXPECT_STREQ(entry->valueForKey("100005")->getCString(), "1");
  // Without "giftSelf" the wait's start stays; null changes nothing.
  gifts()->initData(parse(R"({"giftRecive":[]})"));
  EXPECT_EQ(gifts()->acceptTime, 99);
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
  gifts()->initConGiftData(parse(R"({"1":{"itemid":"290001"},"albumPlayers":{}})"));
  EXPECT_EQ(gifts()->conGiftList->count(), 2u);
  gifts()->initData(nullptr);
  gifts()->initConGiftData(nullptr);
  EXPECT_EQ(gifts()->conGiftList->count(), 2u);
}

TEST_F(GiftState, TheTwelveHourWaitEndsAfter43200Seconds) {
  EXPECT_FALSE(gifts()->canGetGift());  // nothing received
  gamekit::setPendingGiftCount(1);
  gifts()->acceptTime = kNow - 43200;
  EXPECT_FALSE(gifts()->canGetGift());
  gifts()->acceptTime = kNow - 43201;
  EXPECT_TRUE(gifts()->canGetGift());
  gifts()->acceptTime = kNow;
  EXPECT_FALSE(gifts()->canGetGift());
  clock.advance(43201);
  EXPECT_TRUE(gifts()->canGetGift());
}

TEST_F(GiftState, OperationsOutOfRangeOrOnOddElementsSendNothing) {
  gamekit::setPendingGiftCount(2);
  gifts()->acceptTime = 7;
  gifts()->doAcceptAction(-1);
  gifts()->doAcceptAction(2);
  EXPECT_EQ(gifts()->giftRecive->count(), 2u);
  EXPECT_EQ(gifts()->acceptTime, 7);
  // An element that is not a record goes without a command or a new wait.
  gifts()->giftRecive->insertObject(CCString::create("odd"), 0);
  gifts()->doAcceptAction(0);
  EXPECT_EQ(gifts()->giftRecive->count(), 2u);
  EXPECT_EQ(gifts()->acceptTime, 7);
  for (int i : {-1, 0, 5}) gifts()->doGetGear(i);  // the gear lists are empty
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getAcceptedArr()->count(), 0u);
}

TEST_F(GiftState, TheGiftBoxCountsTheGodRewardOnlyWhenOlderThanTheLastLogin) {
  TillKeep::TKGameObjectManager* objects = TillKeep::TKGameObjectManager::shared();
  objects->reset();
  TillKeep::TKGameSession* session = objects->getSession();
  TillKeep::TKPlayer* me = objects->getActivePlayer();
  ASSERT_NE(session, nullptr);
  ASSERT_NE(me, nullptr);
  me->lastLoginTime = 5000;
  gamekit::setPendingGiftCount(2);
  struct Case {
    int created;
    int count;
  } cases[] = {{5000, 2}, {4999, 3}};
  for (const Case& c : cases) {
    session->setgodReward(parse("{\"create_time\":\"" + std::to_string(c.created) + "\"}"));
    EXPECT_EQ(gifts()->getAllGiftsCount(), c.count) << c.created;
  }
}

TEST_F(GiftState, RefusedChangesOfTheWaitAreTakenBackInAnyOrder) {
  // A speed-up and an accept, both refused: whichever refusal comes first,
  // the wait's start ends where it was.
  for (bool acceptFirst : {true, false}) {
    gifts()->acceptTime = 100;
    const int speedUp = gifts()->moveAcceptTime(kNow - 43200);
    const int accept = gifts()->moveAcceptTime(kNow);
    gifts()->undoAcceptTime(acceptFirst ? accept : speedUp);
    gifts()->undoAcceptTime(acceptFirst ? speedUp : accept);
    EXPECT_EQ(gifts()->acceptTime, 100) << acceptFirst;
  }
  // An answered speed-up stays; the refused accept after it goes back to it.
  gifts()->acceptTime = 100;
  const int speedUp = gifts()->moveAcceptTime(kNow - 43200);
  const int accept = gifts()->moveAcceptTime(kNow);
  gifts()->settleAcceptTime(speedUp);
  gifts()->undoAcceptTime(accept);
  EXPECT_EQ(gifts()->acceptTime, kNow - 43200);
}

}  // namespace
