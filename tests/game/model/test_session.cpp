// The game session record: a fresh record, the guide queries, ownership of
// the values it holds, the sent-gift lookup and the recharge package offer.

#include <gtest/gtest.h>

#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/AssignRetained.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

using namespace TillKeep;
using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

// A new record starts its three count fields at -1 rather than 0 and leaves the lottery and
// sign-in data null. Its lists and the sign-in image collection are already created and empty, so
// callers may call count() on them without a null check.
TEST(GameSession, FreshRecord) {
  TKGameSession* session = TKGameSession::create();
  ASSERT_NE(nullptr, session);
  EXPECT_FALSE(session->isUserGuideStarted());
  EXPECT_FALSE(session->isNewbieGuideStarted());
  EXPECT_EQ(-1, session->merchantBuffId);
  EXPECT_EQ(-1, session->rawFbFriendsCnt);
  EXPECT_EQ(-1, session->fbFriendCount);
  EXPECT_EQ(0, session->getpayback());
  EXPECT_EQ(nullptr, session->cropPackage);
  EXPECT_EQ(nullptr, session->fishPackage);
  EXPECT_EQ(nullptr, session->getLotteryData());
  EXPECT_EQ(nullptr, session->getUserSigninData());
  // ASSERT_NE inside the loop ends the test at the first null list, so count() is never called
  // through a null pointer.
  for (CCArray* list : {session->allFriendList, session->tradelist, session->pictureInfo,
                        session->sendGiftArr, session->msgArray, session->orderList}) {
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0u, list->count());
  }
  ASSERT_NE(nullptr, session->signInAwardImages);
  EXPECT_EQ(0u, session->signInAwardImages->count());
  EXPECT_NE(nullptr, session->vip);
  ASSERT_NE(nullptr, session->jigsaw);
  EXPECT_EQ(-1, session->jigsaw->getAniIndex()) << "a new session's jigsaw shows no page yet";
  // A new jigsaw reports zero pages alongside the -1 index, so code that reads the page count
  // before any page is loaded gets 0.
  EXPECT_EQ(0, session->jigsaw->getPageCnt());
  EXPECT_NE(nullptr, session->rechargeActivity);
}

// Pointer inequality between the two records shows that each create builds its own VIP data,
// jigsaw, recharge activity and trade list. The guide counter 4, the guide text and the trade
// entry written to the first record therefore never show in the second.
TEST(GameSession, ANewSessionSharesNothingWithTheOld) {
  TKGameSession* first = TKGameSession::create();
  first->useGuide1 = 4;
  first->guideInfo = "FirstOrderFinished";
  first->tradelist->addObject(CCString::create("x"));
  TKGameSession* second = TKGameSession::create();
  EXPECT_EQ(0, second->useGuide1);
  EXPECT_EQ("", second->guideInfo);
  EXPECT_EQ(0u, second->tradelist->count());
  EXPECT_NE(first->vip, second->vip);
  EXPECT_NE(first->jigsaw, second->jigsaw);
  EXPECT_NE(first->rechargeActivity, second->rechargeActivity);
  EXPECT_NE(first->tradelist, second->tradelist);
}

// One table row: flag points to a single int field of TKGameSession, and user and newbie are the
// answers the two guide queries must give when only that field is 1.
struct GuideCase {
  const char* name;
  int TKGameSession::*flag;
  bool user;
  bool newbie;
};

class GuideQueries : public ::testing::TestWithParam<GuideCase> {};

// A fresh record has every guide field at its default, so setting only the row's field through the
// member pointer tests that flag on its own.
TEST_P(GuideQueries, OneFlagSet) {
  TKGameSession* session = TKGameSession::create();
  session->*(GetParam().flag) = 1;
  EXPECT_EQ(GetParam().user, session->isUserGuideStarted());
  EXPECT_EQ(GetParam().newbie, session->isNewbieGuideStarted());
}

// Per the table, newbieGuidePending1 turns on both queries, useGuide1 and newbieGuidePending2 only
// the newbie query, the three userGuidePending fields only the user query, and orderCarTouchCount
// neither. The name lambda reuses each row's name as the test suffix, so names must stay valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Flags, GuideQueries,
    ::testing::Values(GuideCase{"useGuide1", &TKGameSession::useGuide1, false, true},
                      GuideCase{"newbiePending1", &TKGameSession::newbieGuidePending1, true, true},
                      GuideCase{"newbiePending2", &TKGameSession::newbieGuidePending2, false, true},
                      GuideCase{"userPending1", &TKGameSession::userGuidePending1, true, false},
                      GuideCase{"userPending2", &TKGameSession::userGuidePending2, true, false},
                      GuideCase{"userPending3", &TKGameSession::userGuidePending3, true, false},
                      GuideCase{"orderTouches", &TKGameSession::orderCarTouchCount, false, false}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return info.param.name; });

TEST(GameSession, SettersHoldTheirValues) {
  TKGameSession* session = TKGameSession::create();
  CCDictionary* lottery = CCDictionary::create();
  // The starting count is read rather than assumed, so the checks count only the setter's own
  // retain.
  unsigned int before = lottery->retainCount();
  session->setLotteryData(lottery);
  EXPECT_EQ(before + 1, lottery->retainCount());
  session->setLotteryData(lottery);  // the value it holds: nothing changes
  EXPECT_EQ(before + 1, lottery->retainCount());
  session->setLotteryData(nullptr);
  EXPECT_EQ(before, lottery->retainCount());
  EXPECT_EQ(nullptr, session->getLotteryData());

  // The setters the record once left unretained hold their values too, so a
  // value replaced later by the load is not released twice.
  CCDictionary* peddlers = CCDictionary::create();
  session->setPeddlersData(peddlers);
  // The expected 2 is the create's own reference plus the setter's.
  EXPECT_EQ(2u, peddlers->retainCount());
  CCArray* sent = CCArray::create();
  session->setsendGiftArr(sent);
  EXPECT_EQ(2u, sent->retainCount());

  TKUserSignIn* signIn = TKUserSignIn::create();
  session->setUserSigninData(signIn);
  EXPECT_EQ(signIn, session->getUserSigninData());
  EXPECT_EQ(2u, signIn->retainCount());
}

// The pool is pushed after chest and pages are made but before the session, so the pop drops the
// session's autoreleased reference while chest and pages keep theirs. A count of 1 afterwards
// means the session released what it held. The VIP object is retained by the test so it can still
// be read after the session goes, and it is released at the end.
TEST(GameSession, ReleasesWhatItHoldsWhenReplaced) {
  // A relogin drops the session: everything it held is let go with it.
  CCDictionary* chest = CCDictionary::create();
  CCArray* pages = CCArray::create();
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TKGameSession* session = TKGameSession::create();
  session->setChestData(chest);
  session->setFpictureInfo(pages);
  TKGameVip* vip = session->vip;
  vip->retain();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(1u, chest->retainCount());
  EXPECT_EQ(1u, pages->retainCount());
  EXPECT_EQ(1u, vip->retainCount());
  vip->release();
}

// Matching compares whole values: "100" does not satisfy 10. With the list set to null, the lookup
// answers false instead of failing.
TEST(GameSession, SentGiftLookup) {
  TKGameSession* session = TKGameSession::create();
  EXPECT_FALSE(session->isSendGiftItem(100));
  session->sendGiftArr->addObject(CCString::create("7"));
  session->sendGiftArr->addObject(engine2d::CCInteger::create(100));
  session->sendGiftArr->addObject(CCString::create("100"));
  EXPECT_TRUE(session->isSendGiftItem(7));
  EXPECT_TRUE(session->isSendGiftItem(100));
  EXPECT_FALSE(session->isSendGiftItem(10));
  session->setsendGiftArr(nullptr);
  EXPECT_FALSE(session->isSendGiftItem(7));
}

// Builds an offer the way the recharge queries read it: start and end times and the remaining
// reward count "can", all as strings.
CCDictionary* offer(const char* start, const char* end, const char* can) {
  CCDictionary* data = CCDictionary::create();
  data->setObject(CCString::create(start), "starttime");
  data->setObject(CCString::create(end), "endtime");
  data->setObject(CCString::create(can), "can");
  return data;
}

// ScopedDeviceTime fixes the device clock at 999 and set() moves it. The table shows that both
// ends of the window count: 1000 and 2000 are visible, 999 and 2001 are not.
TEST(RechargeOffer, VisibleWithinItsWindow) {
  gamekit::ScopedDeviceTime clock(999);
  TKGameSession* session = TKGameSession::create();
  EXPECT_FALSE(session->isRechargePkgVisible());  // no offer at login
  TillKeep::assignRetained(session->rechargePkgData, offer("1000", "2000", "2"));
  struct {
    long long now;
    bool visible;
  } cases[] = {{999, false}, {1000, true}, {1500, true}, {2000, true}, {2001, false}};
  for (const auto& c : cases) {
    clock.set(c.now);
    EXPECT_EQ(c.visible, session->isRechargePkgVisible()) << "at " << c.now;
  }
  // The loop leaves the clock at 2001 when the remaining time is read.
  EXPECT_EQ(2000, session->GetRechargePkgRemTime());
}

// Each taken reward lowers "can" by one and writes it back as text. Trace: 2, then 1, then 0, and
// the third take at zero leaves 0 rather than -1.
TEST(RechargeOffer, TakingRewardsStopsAtZero) {
  TKGameSession* session = TKGameSession::create();
  TillKeep::assignRetained(session->rechargePkgData, offer("0", "1", "2"));
  EXPECT_EQ(2, session->getRechargePkgRewardCount());
  session->getRechargePkgReward();
  EXPECT_EQ(1, session->getRechargePkgRewardCount());
  session->getRechargePkgReward();
  session->getRechargePkgReward();
  EXPECT_EQ(0, session->getRechargePkgRewardCount());
  EXPECT_STREQ("0", session->rechargePkgData->valueForKey("can")->getCString());
}

// At 1500 the offer is inside its window, yet while a friend's farm is current every query answers
// false or 0. Taking a reward leaves "can" at "2".
TEST(RechargeOffer, NothingOnAFriendsFarm) {
  gamekit::ScopedDeviceTime clock(1500);
  TKGameSession* session = TKGameSession::create();
  TillKeep::assignRetained(session->rechargePkgData, offer("1000", "2000", "2"));
  TKPlayer* friendPlayer = TKPlayer::create();
  gamekit::ScopedNeighbor visit(friendPlayer);
  EXPECT_FALSE(session->isRechargePkgVisible());
  EXPECT_EQ(0, session->GetRechargePkgRemTime());
  EXPECT_EQ(0, session->getRechargePkgRewardCount());
  session->getRechargePkgReward();
  EXPECT_STREQ("2", session->rechargePkgData->valueForKey("can")->getCString());
}

}  // namespace
