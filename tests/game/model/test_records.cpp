// User records filled from server dictionaries, and the visiting character
// and winnower records.

#include <gtest/gtest.h>

#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKPlayerNpc.h"
#include "Model/TKWinnowerPlayer.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

// Parses JSON text and reports a failed parse, but still returns the null result.
CCDictionary* json(const char* text) {
  CCDictionary* dict = TKJsonReply::parse(text);
  EXPECT_NE(nullptr, dict) << text;
  return dict;
}

TEST(UserRecords, OrderReadsItsKeys) {
  TKUserOrder* order = TKUserOrder::create();
  order->setData(json(R"({"gameuid": "5", "dataid": "99", "order_type": "2",
      "order_input": "100003:4,320001:1", "order_output": "coin:30,exp:5",
      "create_time": "1000", "cool_time": "60", "helped": "1", "helped_uid": "7"})"));
  EXPECT_EQ(5, order->gameuid);
  EXPECT_EQ(99, order->dataId);
  EXPECT_EQ(2, order->orderType);
  EXPECT_EQ("100003:4,320001:1", order->orderInput);
  EXPECT_EQ("coin:30,exp:5", order->orderOutput);
  EXPECT_EQ(1000, order->createTime);
  EXPECT_EQ(60, order->coolTime);
  EXPECT_EQ(1, order->helped);
  EXPECT_EQ(7, order->helpedUid);

  // A refill from a command answer overwrites what is missing too.
  order->setData(json(R"({"dataid": "100", "order_output": "coin:1"})"));
  EXPECT_EQ(0, order->coolTime);
  EXPECT_EQ("", order->orderInput);
  EXPECT_EQ(100, order->dataId);
}

TEST(UserRecords, TradeAndAchievement) {
  TKUserTrade* trade = TKUserTrade::create();
  // itemcnt is a bare JSON number rather than text, and it is expected to read the same as a
  // quoted number.
  trade->setData(json(R"({"gameuid": "5", "dataid": "3", "itemid": "100003", "itemcnt": 10,
      "price": "40", "create_time": "1000", "frienduid": "-1", "finish_time": "2000",
      "putAdTime": "1500", "cell_type": "1"})"));
  EXPECT_EQ(100003, trade->itemId);
  EXPECT_EQ(10, trade->itemCnt);  // a bare number reads the same
  EXPECT_EQ(40, trade->price);
  EXPECT_EQ(-1, trade->friendUid);
  EXPECT_EQ(2000, trade->finishTime);
  EXPECT_EQ(1500, trade->putAdTime);
  EXPECT_EQ(1, trade->cellType);

  TKUserAchievement* achievement = TKUserAchievement::create();
  achievement->setData(json(R"({"gameuid": "5", "dataid": "40031", "score": "17"})"));
  EXPECT_EQ(40031, achievement->dataId);
  EXPECT_EQ(17, achievement->score);
  // status is absent from the entry and reads as an empty string.
  EXPECT_EQ("", achievement->status);
}

TEST(UserRecords, SignInKeepsItsDefinitions) {
  TKUserSignIn* signIn = TKUserSignIn::create();
  CCDictionary* data = json(R"({"nowMonth": "12", "nowDate": "5", "monthDays": "31",
      "awardDef": {"1": "100021:50"}, "remedyDef": "2", "remedy_list": "3",
      "award_get": "1", "sign_month": "12"})");
  engine2d::CCObject* award = data->objectForKey("awardDef");
  // The reference count is taken before the fill, so the assertions below measure only the
  // references the record takes.
  unsigned int before = award->retainCount();
  signIn->setData(data);
  EXPECT_EQ("12", signIn->nowMonth);
  EXPECT_EQ("31", signIn->monthDays);
  EXPECT_EQ("", signIn->signList);
  // itemDef is absent and stays null, while awardDef keeps the parsed object itself.
  EXPECT_EQ(nullptr, signIn->itemDef);
  EXPECT_EQ(award, signIn->awardDef);
  EXPECT_EQ(before + 1, award->retainCount());
  ASSERT_NE(nullptr, signIn->remedyDef);
  EXPECT_EQ("3", signIn->remedyList);

  // Setting the same definition object again must not add a second reference.
  signIn->setData(data);  // the same definitions again: still one reference
  EXPECT_EQ(before + 1, award->retainCount());
  signIn->setData(json(R"({"sign_list": "1,2"})"));
  // A fill without awardDef gives up its reference and nulls the field.
  EXPECT_EQ(before, award->retainCount());
  EXPECT_EQ(nullptr, signIn->awardDef);
  EXPECT_EQ("1,2", signIn->signList);
}

TEST(UserRecords, AlbumPage) {
  gamekit::useGameResources();
  // Page 40032 lists four animals in "stage1" (10020 to 10023) and four in
  // "stage2" (10024 to 10027); the "collected" flags come in list order.
  TKUserPicture* page = TKUserPicture::create();
  // The collected flags come keyed "0" to "6", so the page holds seven entries. A flag of "2" at
  // index 6 also counts as collected.
  page->setData(json(R"({"id": "40032", "getReward1": "1", "getReward2": "0",
      "collected": {"0": "1", "1": "0", "2": "0", "3": "0", "4": "0", "5": "0", "6": "2"}})"));
  ASSERT_NE(nullptr, page->achievementRow);
  EXPECT_EQ(40032, page->pictureId);
  EXPECT_EQ(1, page->getReward1);
  EXPECT_EQ(1, page->superAnimal);  // the row marks a super animal
  ASSERT_EQ(7u, page->collected->count());
  struct {
    int index;
    bool got;
  } flags[] = {{-1, false}, {0, true}, {1, false}, {6, true}, {7, false}};
  // Indices outside the seven entries, -1 and 7, report not collected.
  for (const auto& f : flags) {
    EXPECT_EQ(f.got, page->hasGetIndex(f.index)) << f.index;
  }
  // 10025 is the second id of stage2. Stage2 entries follow the four stage1 entries, so 4 + 1
  // gives entry 5.
  page->update(10025);  // the second animal of "stage2": entry 5
  EXPECT_TRUE(page->hasGetIndex(5));
  EXPECT_FALSE(page->hasGetIndex(4));
  page->update(10022);  // the third of "stage1"
  EXPECT_TRUE(page->hasGetIndex(2));
  // 10027 maps to entry 7, past the seven entries, so no entry is added or changed.
  page->update(10027);  // entry 7 does not exist: nothing
  page->update(10002);  // on neither list: nothing
  EXPECT_EQ(7u, page->collected->count());
  EXPECT_FALSE(page->hasGetIndex(3));

  // A refill replaces the flags; a page without a row changes nothing.
  page->setData(json(R"({"id": "999999"})"));
  EXPECT_EQ(0u, page->collected->count());
  EXPECT_EQ(nullptr, page->achievementRow);
  page->update(10020);
  EXPECT_EQ(0u, page->collected->count());
}

TEST(PlayerNpc, SettersHoldOneReference) {
  TKPlayerNpc* npc = TKPlayerNpc::create();
  TKUserOrder* order = TKUserOrder::create();
  npc->setnpcData(order);
  // A created object starts with one reference, and the setter adds one; setting the same object
  // again keeps the count at 2.
  EXPECT_EQ(2u, order->retainCount());
  npc->setnpcData(order);
  EXPECT_EQ(2u, order->retainCount());
  CCDictionary* info = CCDictionary::create();
  npc->setassetposinfo(info);
  npc->setmcDataObj(info);
  // The same dictionary passed to two setters is held once by each, so the count is 3.
  EXPECT_EQ(3u, info->retainCount());
  npc->setmcDataObj(nullptr);
  EXPECT_EQ(2u, info->retainCount());
  npc->setnpcData(nullptr);
  // Setting null releases the held order, leaving only its own reference.
  EXPECT_EQ(1u, order->retainCount());
  npc->setType("peddler");
  npc->setendPoint(engine2d::CCPoint(3, 4));
  EXPECT_EQ("peddler", npc->getType());
  EXPECT_FLOAT_EQ(4.0f, npc->getendPoint().y);
}

TEST(WinnowerPlayer, CopiesSixValues) {
  TKWinnowerPlayer* source = TKWinnowerPlayer::create();
  source->gameuid = 42;
  source->facebookId = "fb42";
  source->snsName = "Ann";
  source->displayName = "Annie";
  source->level = 17;
  source->reserveValue2 = 3;
  source->winnowerState = 1;
  source->winnowerFlag = true;
  source->winnowerCount = 9;
  TKWinnowerPlayer* copy = TKWinnowerPlayer::create();
  // Only the six identity values are copied. The copy's state becomes -1, and its flag and count
  // keep their own values (false and 0) rather than the source's.
  copy->sendData(source);
  EXPECT_EQ(42, copy->gameuid);
  EXPECT_EQ("fb42", copy->facebookId);
  EXPECT_EQ("Ann", copy->snsName);
  EXPECT_EQ("Annie", copy->displayName);
  EXPECT_EQ(17, copy->level);
  EXPECT_EQ(3, copy->reserveValue2);
  EXPECT_EQ(-1, copy->winnowerState);
  EXPECT_FALSE(copy->winnowerFlag);
  EXPECT_EQ(0, copy->winnowerCount);
}

}  // namespace
