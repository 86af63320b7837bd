// The treasure chest and its manager: the record's reward lists and flags,
// placing the chest (level gate, own and friend's record, a taken chest),
// the spot search, taps, shakes and the dialog's outcomes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Controller/TKChestManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "IsoTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/ChestNotFind/TKChestNotFindLayer.h"
#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
#include "View/Iso/TKIsoChest.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKChestNode.h"
#include "gamekit/ZooCallProbe.h"
#include "gamekit/CallLog.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"

using engine2d::CCArray;
using engine2d::CCBool;
using engine2d::CCDictionary;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKChestManager;
using TillKeep::TKIsoChest;

namespace {

std::vector<std::string> texts(CCArray* list) {
  std::vector<std::string> out;
  for (unsigned int i = 0; i < list->count(); ++i) {
    out.push_back(static_cast<CCString*>(list->objectAtIndex(i))->getCString());
  }
  return out;
}

// The chest dialog back to its first state: no chest, free, no dog.
void resetChestDialog() {
  TillKeep::CashChestUI* dialog = TillKeep::CashChestUI::shared();
  dialog->show(nullptr, nullptr);
  dialog->setPaid(false);
  dialog->setDogFound(0);
}

// Closes the chest dialog the way a player short of cash for a paid chest
// does: the chest stays and nothing goes to the server.
void dismissChestDialog() {
  TillKeep::CashChestUI* dialog = TillKeep::CashChestUI::shared();
  TillKeep::TKPlayer* me = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  const int cash = me->points;
  dialog->setPaid(true);
  me->points = 0;
  dialog->onBuyBtn(nullptr, 0);
  me->points = cash;
  gamekit::resetPopupManager();
}

// Ends the chest dialog as it would: its callback `done` with `result`.
void finishChestDialog(engine2d::CCCallFuncO* done, engine2d::CCObject* result) {
  done->setObject(result);
  done->execute();
  done->release();
}

CCDictionary* record(std::initializer_list<std::pair<const char*, const char*>> values) {
  CCDictionary* dict = CCDictionary::create();
  for (const auto& [key, value] : values) dict->setObject(CCString::create(value), key);
  return dict;
}

class Chest : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    TillKeep::TKGameObjectManager::shared()->reset();
    TKChestManager::shared()->reset();
    resetChestDialog();
    gamekit::featureCalls().clear();
    TillKeep::TKTileManager::shared()->disposeGrid();
    me()->level = 5;
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    resetChestDialog();
    TKIsoChest::setRandomSource(nullptr);
    TKChestManager::shared()->reset();
    TillKeep::TKTileManager::shared()->disposeGrid();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    TillKeep::TKGameObjectManager::shared()->reset();
    IsoTest::TearDown();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  CCArray* chestsOnStage() {
    return gamekit::isoStage()->getEntitiesByItemId(TKChestManager::kChestItemId);
  }
  // Places the chest of the session's record; the chest on the stage.
  TKIsoChest* place(CCDictionary* chestRecord) {
    session()->setChestData(chestRecord);
    TKChestManager::shared()->loadRewardBox();
    return TKChestManager::shared()->getchest();
  }
  // Fills every tile of rows y0..y1 of columns x0..x1 with an owner.
  void occupy(int x0, int x1, int y0, int y1) {
    if (blocker == nullptr) {
      blocker = isotest::CountingView::create();
      blocker->retain();
    }
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        if (auto* tile = TillKeep::TKTileManager::shared()->getTile(x, y, 1)) tile->setOwner(blocker);
      }
    }
  }
  ~Chest() override { CC_SAFE_RELEASE(blocker); }
  isotest::CountingView* blocker = nullptr;
};

TEST_F(Chest, RewardListsAndTheWonReward) {
  TKChestManager* chests = TKChestManager::shared();
  EXPECT_TRUE(texts(chests->myRewardList()).empty());  // no record yet
  EXPECT_EQ(chests->freeFlag(false), -1);
  session()->setChestData(record({{"item", "320001:5,100021:2,330001:1,2"},
                                  {"free", "0"},
                                  {"fitem", "320002:1,320003:2,320004:3,0"}}));
  chests->getChestData();
  EXPECT_EQ(texts(chests->myRewardList()),
            (std::vector<std::string>{"320001:5", "100021:2", "330001:1", "2"}));
  EXPECT_EQ(texts(chests->myReward()), (std::vector<std::string>{"330001", "1"}));
  EXPECT_EQ(texts(chests->fReward()), (std::vector<std::string>{"320002", "1"}));
  EXPECT_EQ(chests->freeFlag(false), 0);
  EXPECT_EQ(chests->freeFlag(true), -1);  // no "ffree": a free opening

  // Malformed lists give no reward.
  struct Case {
    const char* list;
  } cases[] = {{"320001:5,100021:2,330001:1"}, {"320001:5,1,2,9"}, {"a,b,c,-1"}, {""}};
  for (const Case& c : cases) {
    session()->getChestData()->setObject(CCString::create(c.list), "item");
    EXPECT_TRUE(texts(chests->myReward()).empty()) << c.list;
  }
  // A session without a record keeps the last one.
  session()->setChestData(nullptr);
  chests->getChestData();
  EXPECT_NE(chests->getChestRecord(), nullptr);
}

TEST_F(Chest, PlacedFromTheRecordOfTheFarmShownAtLevelFive) {
  // Below level 5 nothing is placed.
  me()->level = 4;
  EXPECT_EQ(place(record({{"item", "1:1,2:2,3:3,0"}})), nullptr);
  EXPECT_EQ(TKChestManager::shared()->getHasChest(), 0);

  me()->level = 5;
  // The own farm ignores the friend's record.
  EXPECT_EQ(place(record({{"item", "0"}, {"fitem", "1:1,2:2,3:3,0"}})), nullptr);
  TKIsoChest* chest = place(record({{"item", "1:1,2:2,3:3,0"}}));
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(TKChestManager::shared()->getHasChest(), 1);
  ASSERT_EQ(chestsOnStage()->count(), 1u);
  EXPECT_EQ(chestsOnStage()->objectAtIndex(0), chest);
  EXPECT_EQ(chest->getClassName(), "TKIsoChest");
  EXPECT_EQ(chest->getAnimationName(), "chest");

  // Taken: the record reads "0" and the next load places none.
  TKChestManager::shared()->updateBoxStatue(false);
  EXPECT_EQ(texts(TKChestManager::shared()->myRewardList()), std::vector<std::string>{"0"});
  TKChestManager::shared()->setchest(nullptr);
  TKChestManager::shared()->loadRewardBox();
  EXPECT_EQ(TKChestManager::shared()->getchest(), nullptr);

  // A friend's farm reads only "fitem".
  gamekit::ScopedNeighbor visiting(TillKeep::TKPlayer::create());
  EXPECT_EQ(place(record({{"item", "1:1,2:2,3:3,0"}, {"fitem", "0"}})), nullptr);
  EXPECT_NE(place(record({{"item", "0"}, {"fitem", "1:1,2:2,3:3,1"}, {"ffree", "0"}})), nullptr);
}

TEST_F(Chest, SpotSearch) {
  TKIsoChest* chest = place(record({{"item", "1:1,2:2,3:3,0"}}));
  ASSERT_NE(chest, nullptr);
  // A new player's chest lies at (65, 23) whatever is there.
  session()->isNew = 1;
  occupy(65, 65, 23, 23);
  EXPECT_EQ(chest->getChestPosition().x, 65);
  EXPECT_EQ(chest->getChestPosition().y, 23);
  session()->isNew = 0;
  TillKeep::TKTileManager::shared()->disposeGrid();

  struct Case {
    const char* name;
    float r1, r2;
    std::vector<std::array<int, 4>> blocked;  // x0, x1, y0, y1
    CCPoint expected;
  } cases[] = {
      // rx = 71, ry = 119 (one cell): the random start when it is free.
      {"free start", 0.5f, 0.25f, {}, CCPoint(35, 29)},
      // Below row 69: rejected; the row to the right at y = 0 comes next.
      {"start too low", 0.5f, 0.9f, {}, CCPoint(36, 0)},
      // The start and the rest of its row taken, row 0 taken: leftwards.
      {"left of the start", 0.5f, 0.25f, {{35, 77, 29, 29}, {35, 77, 0, 0}}, CCPoint(34, 29)},
      // Nothing free anywhere the search looks: the fallback spot.
      {"fallback", 0.0f, 0.0f, {{-44, 77, 0, 0}}, CCPoint(40, 25)},
  };
  for (const Case& c : cases) {
    TillKeep::TKTileManager::shared()->disposeGrid();
    for (const auto& b : c.blocked) occupy(b[0], b[1], b[2], b[3]);
    std::vector<float> randoms{c.r1, c.r2};
    size_t next = 0;
    TKIsoChest::setRandomSource([&] { return randoms[next++ % 2]; });
    const CCPoint spot = chest->getChestPosition();
    EXPECT_EQ(spot.x, c.expected.x) << c.name;
    EXPECT_EQ(spot.y, c.expected.y) << c.name;
  }
  // A footprint reaching outside the grid is rejected at once; one on a
  // free tile at row 69 is fine.
  TillKeep::TKTileManager::shared()->disposeGrid();
  EXPECT_EQ(chest->checkPosition(CCPoint(77, 10)), 1);
  EXPECT_EQ(chest->checkPosition(CCPoint(78, 10)), -1);
  EXPECT_EQ(chest->checkPosition(CCPoint(10, 69)), 1);
  EXPECT_EQ(chest->checkPosition(CCPoint(10, 70)), -1);
}

TEST_F(Chest, TapOpensTheDialogOnceWithThePaidFlag) {
  TKIsoChest* chest = place(record({{"item", "1:1,2:2,3:3,0"}, {"free", "0"}}));
  ASSERT_NE(chest, nullptr);
  chest->onClick();
  TillKeep::CashChestUI* dialog = TillKeep::CashChestUI::shared();
  dialog->show(nullptr, nullptr);
  chest->onClick();  // the dialog is open: nothing
  EXPECT_EQ(dialog->getChest(), nullptr);
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  chest->setIsClicked(false);
  chest->onClick();
  EXPECT_EQ(dialog->getChest(), chest);
  EXPECT_TRUE(dialog->isPaid());
  EXPECT_NE(dialog->getCallback(), nullptr);
  dismissChestDialog();
}

TEST_F(Chest, FirstShakeShowsTheDogThenShakesOpenTheChest) {
  TillKeep::TKStaticData::shared()->setIsShaked(0);
  gamekit::ZooCallProbe zoo;
  TKIsoChest* chest = place(record({{"item", "1:1,2:2,3:3,0"}, {"free", "1"}}));
  ASSERT_NE(chest, nullptr);
  TKChestManager::shared()->shakeOnclick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKHerdingDogLayer::shared());
  EXPECT_EQ(TillKeep::CashChestUI::shared()->getChest(), nullptr);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsShaked(), 1);
  EXPECT_EQ(zoo.calls(), 1);
  gamekit::resetPopupManager();

  TKChestManager::shared()->shakeOnclick();
  TillKeep::CashChestUI* dialog = TillKeep::CashChestUI::shared();
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_EQ(dialog->getChest(), chest);
  EXPECT_FALSE(dialog->isPaid());
  // The dog was drawn once and the flag went back.
  EXPECT_TRUE(dialog->member("herdingDog")->isVisible());
  EXPECT_EQ(dialog->member("dogLayer")->getChildrenCount(), 1u);
  EXPECT_EQ(dialog->getDogFound(), 0);
  EXPECT_EQ(zoo.calls(), 2);
  dismissChestDialog();
}

TEST_F(Chest, ShakeWithoutAChestShowsTheNotice) {
  gamekit::ZooCallProbe zoo;
  TKChestManager::shared()->shakeOnclick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKChestNotFindLayer::shared());
  EXPECT_EQ(zoo.calls(), 1);
  gamekit::resetPopupManager();
  // On a friend's farm the animals stay.
  gamekit::ScopedNeighbor visiting(TillKeep::TKPlayer::create());
  TKChestManager::shared()->shakeOnclick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKChestNotFindLayer::shared());
  EXPECT_EQ(zoo.calls(), 1);
}

TEST_F(Chest, DialogOutcomes) {
  struct Case {
    const char* name;
    int outcome;  // -1 none, 0 discarded, 1 opened
    bool stays;
  } cases[] = {{"closed", -1, false}, {"discarded", 0, false}, {"opened", 1, true}};
  for (const Case& c : cases) {
    gamekit::resetPopupManager();
    resetChestDialog();
    TKChestManager::shared()->reset();
    TKIsoChest* chest = place(record({{"item", "1:1,2:2,3:3,0"}}));
    ASSERT_NE(chest, nullptr) << c.name;
    chest->onClick();
    // The chest's callback, kept: a closed dialog may be given up.
    engine2d::CCCallFuncO* done = TillKeep::CashChestUI::shared()->getCallback();
    ASSERT_NE(done, nullptr) << c.name;
    done->retain();
    dismissChestDialog();
    finishChestDialog(done, c.outcome < 0 ? nullptr : CCBool::create(c.outcome == 1));
    // The closing animation runs to its end.
    TillKeep::TKChestNode* node = chest->getChestNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->skeleton, nullptr) << "the chest skeleton is missing";
    TillKeep::TKSkeletonAnimation* skeleton = node->skeleton;
    skeleton->retain();
    for (int i = 0; i < 40 && chestsOnStage()->count() > 0; ++i) skeleton->update(0.25f);
    skeleton->release();
    EXPECT_EQ(chestsOnStage()->count(), c.stays ? 1u : 0u) << c.name;
    EXPECT_EQ(TKChestManager::shared()->getchest() != nullptr, c.stays) << c.name;
    if (c.stays) gamekit::resetIsoStage();
  }
}

}  // namespace
