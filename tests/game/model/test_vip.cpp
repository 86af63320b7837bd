// VIP data: the "id|count" counter texts, thresholds, box rewards and the
// function availability on the server clock.

#include <gtest/gtest.h>

#include <string>

#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "testkit/LogSink.h"

using namespace TillKeep;

namespace {

// text holds id and count entries joined by '|', read in pairs.
struct CounterCase {
  const char* name;
  const char* text;
  int id;
  const char* raised;  // createNewStr(id, text)
  int count;           // getIntValue(text, id) before raising
};

class VipCounters : public ::testing::TestWithParam<CounterCase> {};

// LogSink captures log output for the row, and createNewStr logs its result after its own name.
TEST_P(VipCounters, RaiseAndRead) {
  const CounterCase& c = GetParam();
  TKVipUserData* data = TKVipUserData::create();
  testkit::LogSink log;
  EXPECT_EQ(c.count, data->getIntValue(c.text, c.id));
  EXPECT_EQ(c.raised, data->createNewStr(c.id, c.text));
  EXPECT_TRUE(log.contains(std::string("TKVipUserData::createNewStr: ") + c.raised));
}

// Trace "3|2" with id 5: no pair has id 5, so "5|1" is appended. Trace "3|1|3|4" with id 3: the
// read returns the first match, 1, and the raise bumps every pair with id 3. A count already at
// the int maximum is left unchanged rather than wrapping.
INSTANTIATE_TEST_SUITE_P(
    Texts, VipCounters,
    ::testing::Values(CounterCase{"EmptyText", "", 5, "5|1", 0},
                      CounterCase{"AppendsNewPair", "3|2", 5, "3|2|5|1", 0},
                      CounterCase{"RaisesFirstPair", "3|2|5|1", 3, "3|3|5|1", 2},
                      CounterCase{"RaisesEveryMatch", "3|1|3|4", 3, "3|2|3|5", 1},
                      CounterCase{"ReadsSecondPair", "3|2|5|1", 5, "3|2|5|2", 1},
                      // An unpaired last entry survives the raise.
                      CounterCase{"KeepsOddTail", "3|2|9", 3, "3|3|9", 2},
                      CounterCase{"CountAtTheTopStays", "5|2147483647", 5, "5|2147483647",
                                  2147483647}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

// Levels beyond the table (7) and below it (-1) both give 90, the same as level 2. Once both texts
// are cleared, the reward reads give an empty id and a count of 0, the count read logs an error,
// and the level threshold reads 0.
TEST(VipUserData, ThresholdsAndRewards) {
  TKVipUserData* data = TKVipUserData::create();
  EXPECT_EQ(0, data->getIntValue("3", 3));  // a lone entry is no pair
  EXPECT_EQ(30, data->getMaxExp(0));
  EXPECT_EQ(90, data->getMaxExp(2));
  EXPECT_EQ(90, data->getMaxExp(7));
  EXPECT_EQ(90, data->getMaxExp(-1));
  // Five pairs: slot 6 wraps round to pair 1.
  EXPECT_EQ("100021", data->getCurrentReward(6));
  EXPECT_EQ(50, data->getCurrentRewardCnt(6));
  EXPECT_EQ("100020", data->getCurrentReward(0));
  EXPECT_EQ(10, data->getCurrentRewardCnt(0));

  data->rewardText.clear();
  data->expThresholdText.clear();
  testkit::LogSink log;
  EXPECT_EQ("", data->getCurrentReward(1));
  EXPECT_EQ(0, data->getCurrentRewardCnt(1));
  EXPECT_TRUE(log.contains("ERROR DATA:getCurrentRewardCnt"));
  EXPECT_EQ(0, data->getMaxExp(0));
}

// openBox adds the box experience and compares the sum with the current level's threshold. Trace:
// 20 + 3 = 23 is below 30, so the level stays 0. 28 + 3 = 31 reaches it, so the level becomes 1.
// With no threshold text the experience keeps adding up: 100 + 3 = 103.
TEST(VipUserData, OpenBoxStartsTheNewLevelWithTheBoxExperience) {
  TKVipUserData* data = TKVipUserData::create();
  data->vipLevel = 0;
  data->vipExp = 20;
  data->boxExp = 3;
  data->openBox();
  EXPECT_EQ(0, data->vipLevel);
  EXPECT_EQ(23, data->vipExp);

  data->vipExp = 28;  // 31 reaches the threshold 30
  data->openBox();
  EXPECT_EQ(1, data->vipLevel);
  EXPECT_EQ(3, data->vipExp);  // the box's 3, not the 1 beyond the threshold

  data->vipExp = 50;
  data->boxExp = 100;  // far beyond the next threshold: still one level
  data->openBox();
  EXPECT_EQ(2, data->vipLevel);
  EXPECT_EQ(100, data->vipExp);

  data->boxExp = 3;
  data->expThresholdText.clear();  // no threshold: no level to reach
  data->openBox();
  EXPECT_EQ(2, data->vipLevel);
  EXPECT_EQ(103, data->vipExp);
}

// The card and user data are made only on the first getter call, and later calls return the same
// objects. boxFuncId defaults to 3.
TEST(GameVip, ListsAreMadeOnFirstUse) {
  TKGameVip* vip = TKGameVip::create();
  EXPECT_EQ(nullptr, vip->cardDataList);
  EXPECT_EQ(nullptr, vip->userData);
  engine2d::CCArray* cards = vip->getCardDataList();
  ASSERT_NE(nullptr, cards);
  EXPECT_EQ(cards, vip->getCardDataList());
  EXPECT_EQ(3, vip->boxFuncId);
  EXPECT_EQ(vip->getUserData(), vip->userData);
}

// The price id * 10 + position gives 70, 81 and 72, so the price shows which of the two id-7 cards
// a lookup found. Removal takes only the first match, and an unknown id removes nothing.
TEST(GameVip, CardsByIdAndRemoval) {
  TKGameVip* vip = TKGameVip::create();
  for (int id : {7, 8, 7}) {
    TKVipCardData* card = TKVipCardData::create();
    card->cardId = id;
    card->cashPrice = id * 10 + static_cast<int>(vip->getCardDataList()->count());
    vip->getCardDataList()->addObject(card);
  }
  ASSERT_NE(nullptr, vip->getCardData(7));
  EXPECT_EQ(70, vip->getCardData(7)->cashPrice);  // the first of the two
  EXPECT_EQ(nullptr, vip->getCardData(9));
  vip->removeCardData(7);
  EXPECT_EQ(72, vip->getCardData(7)->cashPrice);
  vip->removeCardData(9);  // nothing
  EXPECT_EQ(2u, vip->getCardDataList()->count());
}

// The VIP end time is 100 seconds past the fixed clock. A function is available only while it is
// listed, VIP is active and uses stay below maxUses. Uses are recorded in funcUseText as an id and
// count pair. After the use text is cleared, the function is still refused once VIP has ended.
TEST(GameVip, FunctionAvailability) {
  gamekit::ScopedDeviceTime clock(2000000000);
  TKGameVip* vip = TKGameVip::create();
  TKVipFuncData* func = TKVipFuncData::create();
  func->funcId = 4;
  func->maxUses = 2;
  func->listed = 1;
  vip->getFuncDataList()->addObject(func);
  vip->getUserData()->vipEndTime = 2000000100;

  EXPECT_TRUE(vip->isVip());
  EXPECT_EQ(2, vip->getFuncMax(4));
  EXPECT_EQ(0, vip->getFuncMax(5));
  EXPECT_FALSE(vip->isFuncAvailable(5));  // not listed
  EXPECT_TRUE(vip->isFuncAvailable(4));
  vip->addFuncUsed(4);
  EXPECT_EQ(1, vip->getFuncUsed(4));
  EXPECT_TRUE(vip->isFuncAvailable(4));
  vip->addFuncUsed(4);
  EXPECT_EQ("4|2", vip->getUserData()->funcUseText);
  EXPECT_FALSE(vip->isFuncAvailable(4));  // uses exhausted

  vip->getUserData()->funcUseText.clear();
  clock.set(2000000100);  // the end time itself is past
  EXPECT_FALSE(vip->isVip());
  EXPECT_FALSE(vip->isFuncAvailable(4));
}

}  // namespace
