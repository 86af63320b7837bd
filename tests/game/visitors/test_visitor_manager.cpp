// The visitor manager: who comes at start by level, the order visitor's
// cool-down tick, the postman's deliveries and the banker, and the routes
// the characters walk, run on the director's scheduler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKPeddlersManager.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKInitDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Order/TKNpcOrderLayer.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "VisitorTestEnv.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/ServiceDialogs.h"
#include "gamekit/ActivityKit.h"
#include "gamekit/doubles/VisitorDialogs.h"

using namespace TillKeep;
using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCPoint;

namespace {

/// Counts the notifications of one name.
class NotifyCount : public CCObject {
 public:
  // Registers on construction and unregisters in the destructor, so counting lasts exactly as long
  // as the object's scope.
  explicit NotifyCount(const char* name) : name_(name) {
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(NotifyCount::seen), name, nullptr);
  }
  ~NotifyCount() override { NotifyUtil::shared()->removeAllObservers(this); }
  void seen(CCObject*) { ++count; }
  int count = 0;

 private:
  const char* name_;
};

// The grid cell under a view's position.
GridPoint cellOf(engine2d::CCNode* view) { return TKMap::openGlToGrid(view->getPosition()); }

using Visitors = visitortest::VisitorTest;

// Expected: the truck from level 4 and the order visitor from level 5. The banker comes for levels
// 10 to 20, and above 20 only once the growth fund was bought (level 21 with buylv 3). A visitor
// present at start stands at once on (30, 30).
TEST_F(Visitors, StartBringsWhoTheLevelAllows) {
  const struct {
    int level;
    int buylv;
    bool truck, visitor, banker;
  } cases[] = {
      {3, 0, false, false, false}, {4, 0, true, false, false}, {5, 0, true, true, false},
      {9, 0, true, true, false},   {10, 0, true, true, true},  {20, 0, true, true, true},
      {21, 0, true, true, false},  {21, 3, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " buylv " + std::to_string(c.buylv));
    // The stage and the banker flag are reset so no visitor or banker from the previous case
    // carries over.
    gamekit::resetIsoStage();
    manager()->setBankerIsInit(false);
    player()->level = c.level;
    session()->growthFundBuyLevel = c.buylv;
    // A coolTime of 0 makes the visitor due at start.
    giveVisitorOrder("100003:1", "coin:10", 0);
    manager()->start();
    EXPECT_EQ(truckOnStage() != nullptr, c.truck);
    EXPECT_EQ(visitors("ORDER_NPC").size(), c.visitor ? 1u : 0u);
    EXPECT_EQ(visitors("BANKER_NPC").size(), c.banker ? 1u : 0u);
    if (c.visitor) {
      TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
      EXPECT_FALSE(girl->getIsMoving()) << "stands at once";
      EXPECT_EQ(cellOf(girl), GridPoint(30, 30));
    }
    manager()->stop();
  }
  // A closed growth fund brings no banker.
  gamekit::resetIsoStage();
  // Level 12 lies within the banker's range, yet a closed fund keeps him away.
  manager()->setBankerIsInit(false);
  player()->level = 12;
  session()->growthFundClose = 1;
  manager()->start();
  EXPECT_TRUE(visitors("BANKER_NPC").empty());
}

TEST_F(Visitors, GuideFlagAndFriendsFarmKeepTheVisitorAway) {
  player()->level = 6;
  giveVisitorOrder("100003:1", "coin:10", 0);
  // With this flag, start brings no visitor, but addNpc still brings one, and a second addNpc
  // while she stands changes neither the count nor the stage.
  session()->useGuide1 = 1;
  manager()->start();
  EXPECT_TRUE(visitors("ORDER_NPC").empty());
  manager()->addNpc(false, false);
  EXPECT_EQ(visitors("ORDER_NPC").size(), 1u) << "the tutorial brings her itself";
  // Asking again while she stands changes nothing.
  const int count = manager()->getOrderNpcCount();
  manager()->addNpc(true, true);
  EXPECT_EQ(manager()->getOrderNpcCount(), count);
  EXPECT_EQ(visitors("ORDER_NPC").size(), 1u);

  // On a friend's farm only the truck comes.
  gamekit::resetIsoStage();
  session()->useGuide1 = 0;
  TKPlayer* friendPlayer = TKPlayer::create();
  // A neighbor set means a friend's farm. It is cleared right after the calls so later tests play
  // on the own farm; the stage keeps what was added.
  TKGameController::shared()->setNeighbor(friendPlayer);
  manager()->start();
  manager()->addPostman(2);
  manager()->addBanker();
  TKGameController::shared()->setNeighbor(nullptr);
  EXPECT_TRUE(visitors("ORDER_NPC").empty());
  EXPECT_TRUE(visitors("POSTMAN_NPC").empty());
  EXPECT_TRUE(visitors("BANKER_NPC").empty());
  EXPECT_NE(truckOnStage(), nullptr);
}

TEST_F(Visitors, TickBringsTheVisitorWhenTheCoolDownHasRunOut) {
  player()->level = 6;
  const int now = CommUtil::getCurrentTime();
  // A wait 3 s ahead: the tick brings no one at 2 s, but by 3.5 s she has come and the wait is
  // cleared to 0.
  TKUserOrder* order = giveVisitorOrder("100003:1", "coin:10", now + 3);
  manager()->start();
  EXPECT_TRUE(visitors("ORDER_NPC").empty());
  // Read before the first arrival: that arrival moves according to this flag, and every later one
  // walks in.
  const bool walksIn = manager()->getNpcWalkIn();
  run(2.0f);
  EXPECT_TRUE(visitors("ORDER_NPC").empty()) << "still cooling down";
  run(1.5f);
  ASSERT_EQ(visitors("ORDER_NPC").size(), 1u);
  EXPECT_EQ(order->coolTime, 0);
  EXPECT_EQ(visitors("ORDER_NPC")[0]->getIsMoving(), walksIn);
  EXPECT_TRUE(manager()->getNpcWalkIn()) << "every later visitor walks in";
  // The next one (after this one left) walks in.
  gamekit::resetIsoStage();
  // A wait ending now is due at the next tick, so she appears within 1 s, walking.
  order->coolTime = CommUtil::getCurrentTime();
  run(1.0f);
  ASSERT_EQ(visitors("ORDER_NPC").size(), 1u);
  EXPECT_TRUE(visitors("ORDER_NPC")[0]->getIsMoving());
}

TEST_F(Visitors, ArrivalTakesThirtyEightSecondsAndTapsWaitForIt) {
  player()->level = 6;
  giveVisitorOrder("100003:1", "coin:10", 1);
  // She starts on (60, -30) and reaches (30, 30) between 37 s and 38.5 s. A tap while she walks
  // opens nothing, and one after she stands opens her order dialog with her as its building.
  manager()->addNpc(true, false);
  ASSERT_EQ(visitors("ORDER_NPC").size(), 1u);
  TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
  wake(girl);
  EXPECT_EQ(cellOf(girl), GridPoint(60, -30));
  run(37.0f);
  EXPECT_TRUE(girl->getIsMoving());
  girl->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty()) << "a walking visitor ignores taps";
  run(1.5f);
  EXPECT_FALSE(girl->getIsMoving());
  EXPECT_EQ(cellOf(girl), GridPoint(30, 30));
  girl->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TKNpcOrderLayer::shared()) << "her buy request";
  EXPECT_EQ(TKNpcOrderLayer::shared()->getbuilding(), girl);
  gamekit::resetPopupManager();
}

TEST_F(Visitors, RefusedVisitorLeavesAtOnceAndIsGoneAfterTwentyEightSeconds) {
  player()->level = 6;
  giveVisitorOrder("100003:1", "coin:10", 0);
  manager()->addNpc(false, false);
  TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
  // Retained so she can still be checked after the stage removes her; released at the end.
  girl->retain();
  wake(girl);
  // Her departure starts at once. She is still on the stage at 27.5 s and gone by 28.5 s.
  girl->deleteOrderAction();
  EXPECT_TRUE(girl->getIsMoving()) << "the departure starts before the reply";
  run(27.5f);
  EXPECT_NE(girl->getParent(), nullptr);
  run(1.0f);
  EXPECT_EQ(girl->getParent(), nullptr);
  girl->release();
}

TEST_F(Visitors, PostmanComesOnlyForAnEarlierDaysLetters) {
  CCObject* letters = nullptr;
  {
    engine2d::CCDictionary* data = engine2d::CCDictionary::create();
    data->setObject(engine2d::CCString::create("1"), "7");
    session()->setThanksLetterData(data);
    letters = data;
  }
  ASSERT_NE(letters, nullptr);
  player()->level = 3;
  // Logged in today: the box is offered at once, no postman.
  player()->lastLoginTime = CommUtil::getCurrentTime();
  {
    // Scoped so this counter unregisters before the second one is made; otherwise it would keep
    // counting the later post.
    NotifyCount box("ThankLetterBox");
    manager()->start();
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(visitors("POSTMAN_NPC").empty());
    EXPECT_TRUE(manager()->getGiveThankData());
  }
  // Logged in days ago: the letter postman comes and offers the box when he
  // sets off again.
  manager()->stop();
  // Cleared so the second start does not find the box already offered.
  manager()->setGiveThankData(false);
  // 3 × 86400 s puts the last login three days back.
  player()->lastLoginTime = CommUtil::getCurrentTime() - 3 * 86400;
  NotifyCount box("ThankLetterBox");
  manager()->start();
  ASSERT_EQ(visitors("POSTMAN_NPC").size(), 1u);
  EXPECT_EQ(box.count, 0);
  TKIsoPlayerNpc* postman = visitors("POSTMAN_NPC")[0];
  postman->retain();
  wake(postman);
  EXPECT_TRUE(postman->getIsLetterPost());
  run(20.5f);
  EXPECT_FALSE(postman->getIsMoving()) << "he puts the letter down";
  // The end of "Put_Letter" sends him off.
  postman->npcStateOver(postman->getSpinNode());
  EXPECT_EQ(box.count, 1);
  EXPECT_TRUE(manager()->getGiveThankData());
  run(36.0f);
  EXPECT_EQ(postman->getParent(), nullptr);
  postman->release();
}

TEST_F(Visitors, CompensationPostmanComesOnceThenTheLetterPostman) {
  // The only case that sets a compensation record: the process's first
  // start with it due sends the compensation postman.
  ASSERT_FALSE(manager()->getCompensationSent());
  player()->level = 3;
  player()->lastLoginTime = CommUtil::getCurrentTime() - 3 * 86400;
  CCDictionary* letters = CCDictionary::create();
  letters->setObject(engine2d::CCString::create("1"), "7");
  session()->setThanksLetterData(letters);
  CCDictionary* compensation = CCDictionary::create();
  // A compensation record created 60 s ago makes compensation due at this start.
  compensation->setObject(
      engine2d::CCString::createWithFormat("%d", CommUtil::getCurrentTime() - 60), "create_time");
  session()->setgodReward(compensation);
  manager()->start();
  ASSERT_EQ(visitors("POSTMAN_NPC").size(), 1u) << "only the compensation postman";
  TKIsoPlayerNpc* postman = visitors("POSTMAN_NPC")[0];
  EXPECT_TRUE(postman->getIsCompensationPost());
  EXPECT_TRUE(manager()->getCompensationSent());
  postman->retain();
  run(15.5f);  // he puts the box down
  EXPECT_FALSE(postman->getIsMoving());
  postman->npcStateOver(postman->getSpinNode());  // end of "Put_GiftBox"
  // Ending his "Put_GiftBox" state shows the gift building; 22.5 s later he is gone, and his
  // leaving brings the letter postman.
  EXPECT_NE(manager()->_getGiftBuild(), nullptr) << "the gift building shows";
  run(22.5f);
  EXPECT_EQ(postman->getParent(), nullptr);
  postman->release();
  // His leaving brings the letter postman.
  ASSERT_EQ(visitors("POSTMAN_NPC").size(), 1u);
  EXPECT_TRUE(visitors("POSTMAN_NPC")[0]->getIsLetterPost());

  // A second start in this run shows the gift building, no second postman.
  manager()->stop();
  gamekit::resetIsoStage();
  // Set so the second start brings no letter postman either; only the gift building shows.
  manager()->setGiveThankData(true);
  manager()->start();
  EXPECT_TRUE(visitors("POSTMAN_NPC").empty());
  EXPECT_NE(manager()->_getGiftBuild(), nullptr);
  manager()->stop();
}

TEST_F(Visitors, BankerStandsFifteenMinutesThenLeaves) {
  player()->level = 12;
  // Already set, so he appears at his post standing rather than walking in.
  manager()->setBankerIsInit(true);  // came earlier in this run: stands at his post
  manager()->addBanker();
  ASSERT_EQ(visitors("BANKER_NPC").size(), 1u);
  TKIsoPlayerNpc* banker = visitors("BANKER_NPC")[0];
  banker->retain();
  wake(banker);
  EXPECT_EQ(cellOf(banker), GridPoint(TKNpcManager::kBankerPostX, TKNpcManager::kBankerPostY));
  EXPECT_FALSE(banker->getIsMoving());
  banker->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKGrowthFundLayer::shared());
  EXPECT_EQ(TillKeep::TKGrowthFundLayer::shared()->getbuilding(), banker);
  gamekit::resetPopupManager();
  // 899 + 1 = 900 s, fifteen minutes. Each tick is called directly to hit the boundary: at 899 s
  // he stays, at 900 s he leaves and the flag is cleared.
  clock->advance(899);
  banker->onGameTick();
  EXPECT_FALSE(banker->getIsMoving());
  clock->advance(1);
  banker->onGameTick();
  EXPECT_TRUE(banker->getIsMoving());
  EXPECT_FALSE(manager()->getBankerIsInit());
  run(40.5f);
  EXPECT_EQ(banker->getParent(), nullptr);
  banker->release();
}

// The banker walks in to a post a player sees: his square is clear of every
// building of the starting farm (a post inside the sugar mill hid him).
TEST_F(Visitors, TheBankerWalksInToAPostClearOfTheStartingFarm) {
  // The banker takes a 2 × 2 square from his post, and a building without a row or size counts as
  // 1 × 1. The two are apart when one lies wholly to one side of the other, with half-open ranges:
  // post x 40 and a 2-wide building at x 38 gives 38 + 2 <= 40, so they are apart.
  const int postX = TKNpcManager::kBankerPostX;
  const int postY = TKNpcManager::kBankerPostY;
  const auto* rows = TillKeep::TKDatabaseDefault::shared()->rowsOfGroup("Init");
  ASSERT_NE(rows, nullptr);
  ASSERT_FALSE(rows->empty());
  for (TillKeep::TKDBBaseDefault* base : *rows) {
    auto* row = static_cast<TillKeep::TKInitDefault*>(base);
    TillKeep::TKBuildingDefault* building = TillKeep::TKModelRows::building(row->item_id);
    const int w = building != nullptr && building->gridWidth > 0 ? building->gridWidth : 1;
    const int h = building != nullptr && building->gridHeight > 0 ? building->gridHeight : 1;
    SCOPED_TRACE(std::to_string(row->item_id) + " at " + std::to_string(row->iso_x) + "," +
                 std::to_string(row->iso_y));
    const bool apart = postX + 2 <= row->iso_x || row->iso_x + w <= postX ||
                       postY + 2 <= row->iso_y || row->iso_y + h <= postY;
    EXPECT_TRUE(apart);
  }
  player()->level = 12;
  manager()->addBanker();  // the first banker of the run walks in
  ASSERT_EQ(visitors("BANKER_NPC").size(), 1u);
  TKIsoPlayerNpc* banker = visitors("BANKER_NPC")[0];
  banker->retain();
  wake(banker);
  // Moving at 0.2 s and standing on his post by 41.2 s.
  run(0.2f);
  EXPECT_TRUE(banker->getIsMoving());
  run(41.0f);
  EXPECT_FALSE(banker->getIsMoving());
  EXPECT_EQ(cellOf(banker), GridPoint(postX, postY));
  banker->release();
}

TEST_F(Visitors, PeddlerWalksOutAndBackAsHisManagerSays) {
  // The peddler is made by his manager: the same model and view, walked by it.
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->baseCacheKey = "Peddler";
  model->type = "PEDDLERS_NPC";
  model->isoX = 57;
  model->isoY = 18;
  model->gridWidth = model->gridHeight = 2;
  model->endPoint = CCPoint(59, 60);
  CCDictionary* data = CCDictionary::create();
  CCArray* items = CCArray::create();
  CCDictionary* first = CCDictionary::create();
  first->setObject(engine2d::CCString::create("100003"), "id");
  items->addObject(first);
  data->setObject(items, "selectItem");
  session()->setPeddlersData(data);
  // Data, activation and state are set on the shared manager before the tap, which then opens his
  // offers.
  TKPeddlersManager* peddlers = TKPeddlersManager::shared();
  peddlers->setPeddlersData(data);
  peddlers->setIsActivate(true);
  peddlers->setState("IS_AVAIABLE");
  player()->level = 14;
  TKIsoPlayerNpc* peddler = TKIsoPlayerNpc::create();
  peddler->initData(model);
  peddler->initSkin();
  gamekit::isoStage()->addIsoObject(peddler, 1300, 0, false);
  ASSERT_NE(peddler->getSpinNode(), nullptr);
  EXPECT_NE(peddler->getSpinNode()->getChildByTag(101), nullptr) << "his offer's bubble";
  // A tap with offers pending opens his offers.
  peddler->onClick();
  EXPECT_EQ(gamekit::currentPopup(), PeddlersBackUI::shared());
  gamekit::resetPopupManager();

  // Out to his end point in 10 s; the next walk ends further away.
  peddler->peddlersGo(true);
  EXPECT_TRUE(model->endPoint.equals(CCPoint(59, 138)));
  run(9.5f);
  EXPECT_TRUE(peddler->getIsMoving());
  run(1.0f);
  EXPECT_FALSE(peddler->getIsMoving());
  EXPECT_TRUE(TKPeddlersManager::shared()->getCanBack())
      << "the first end only allows the way back";
  // Asked back, he is at his stand 8 s later.
  peddler->peddlersBack();
  run(8.5f);
  EXPECT_FALSE(peddler->getIsMoving());
  EXPECT_EQ(cellOf(peddler), GridPoint(57, 18));
  // The manager is shared, so its state is cleared for later tests.
  peddlers->reset();
}

// Under the npcOrder activity only coin is split, with half now and half after about 1 s. 15 gives
// 7 now and 8 later while exp 3 flies at once, and 16 gives 8 and 8. With no activity all 15 fly
// at once.
TEST_F(Visitors, NpcOrderActivitySplitsTheCoinRewardOnly) {
  player()->level = 6;
  giveVisitorOrder("100003:1", "coin:15", 0);
  manager()->addNpc(false, false);
  TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
  engine2d::CCNode* loot = UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  // Reads the "+n" text of every label under each icon in the container, sorted so the comparison
  // ignores flight order.
  auto labels = [&] {
    std::vector<std::string> out;
    for (unsigned int i = 0; loot->getChildren() != nullptr && i < loot->getChildrenCount(); ++i) {
      auto* icon = static_cast<engine2d::CCNode*>(loot->getChildren()->objectAtIndex(i));
      for (unsigned int k = 0; icon->getChildren() != nullptr && k < icon->getChildrenCount();
           ++k) {
        if (auto* l =
                dynamic_cast<engine2d::CCLabelBMFont*>(icon->getChildren()->objectAtIndex(k))) {
          out.push_back(l->getString());
        }
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const struct {
    const char* kind;
    const char* output;
    std::vector<std::string> first, later;
  } cases[] = {
      {"npcOrder", "coin:15,exp:3", {"+3", "+7"}, {"+8"}},
      {"npcOrder", "coin:16", {"+8"}, {"+8"}},
      {"", "coin:15", {"+15"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    // Emptied before each phase, so the labels come only from this reward.
    loot->removeAllChildrenWithCleanup(true);
    gamekit::setGlobalActivity(c.kind, false);
    girl->giveReward(c.output);
    EXPECT_EQ(labels(), c.first);
    loot->removeAllChildrenWithCleanup(true);
    run(1.1f);
    EXPECT_EQ(labels(), c.later);
  }
  loot->removeAllChildrenWithCleanup(true);
}

TEST_F(Visitors, CheckOverIncludesBothBounds) {
  player()->level = 6;
  giveVisitorOrder("100003:1", "coin:10", 0);
  manager()->addNpc(false, false);
  TKIsoPlayerNpc* girl = visitors("ORDER_NPC")[0];
  // The 7 × 7 sweep around her checks that checkOver holds exactly for x and y from 30 to 32, both
  // bounds included.
  for (int x = 28; x <= 34; ++x) {
    for (int y = 28; y <= 34; ++y) {
      EXPECT_EQ(girl->checkOver(x, y), x >= 30 && x <= 32 && y >= 30 && y <= 32) << x << "," << y;
    }
  }
  // Adding the order visitor makes no football baby.
  EXPECT_EQ(manager()->getFootballBaby(), nullptr);
}

}  // namespace
