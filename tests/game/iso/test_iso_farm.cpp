// Crop plots without a server: tools, the seed list, growth looks, the
// storage gate, the speed-up of a crop that became ripe and the highlight.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "IsoTestEnv.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoFarm.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKFarm;
using TillKeep::TKIsoFarm;

namespace {

// The fixed device time in seconds. A plot planted age seconds ago gets plantTime kNow - age.
constexpr long long kNow = 2000000000;
constexpr int kCarrot = 320001;  // grows 60 s

// (name, kind) pairs of a tool list.
std::vector<std::string> pairs(CCArray* list) {
  std::vector<std::string> out;
  // The list alternates a name and an integer kind. Testing i + 1 < count stops at the last whole
  // pair, so an empty list gives an empty vector. ["220001_harvest", 1] gives "220001_harvest/1".
  for (unsigned int i = 0; i + 1 < list->count(); i += 2) {
    out.push_back(std::string(static_cast<CCString*>(list->objectAtIndex(i))->getCString()) + "/" +
                  std::to_string(static_cast<CCInteger*>(list->objectAtIndex(i + 1))->getValue()));
  }
  return out;
}

class IsoFarm : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    TillKeep::TKGameObjectManager::shared()->reset();
    // The clock is pinned to kNow for the whole test. Tests move it with clock->set, and TearDown
    // releases it first.
    clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
  }
  void TearDown() override {
    clock.reset();
    gamekit::resetGameController();
    TillKeep::TKGameObjectManager::shared()->reset();
    IsoTest::TearDown();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  // A plot (data id `id`) planted with carrots `age` seconds ago, or empty.
  TKIsoFarm* plot(int id, int age = -1) {
    TKFarm* model = TKFarm::create();
    model->dataId = id;
    model->itemId = 220001;
    model->placeTime = 1;
    // Plot positions depend on the id: id 1 at (2, 4), id 2 at (4, 4), id 3 at (6, 4).
    model->isoX = 2 * id;
    model->isoY = 4;
    model->buildingRow = TillKeep::TKModelRows::building(220001);
    if (age >= 0) {
      model->plantId = kCarrot;
      // Against the 60 s carrot, age 100 is ripe, age 10 is growing and age 0 was just planted.
      model->plantTime = static_cast<int>(kNow - age);
    }
    TKIsoFarm* view = TKIsoFarm::create();
    view->initData(model);  // looks the seed row up
    // setState runs after initData against the pinned clock. The age-100 plot comes out ready to
    // harvest, and the tool and storage tests rely on that.
    model->setState();
    return view;
  }
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(IsoFarm, ToolsFollowTheCrop) {
  me()->level = 1;
  TKIsoFarm* ripe = plot(1, 100);
  TKIsoFarm* growing = plot(2, 10);
  TKIsoFarm* empty = plot(3);
  auto tools = [](TKIsoFarm* v, unsigned int which) {
    return pairs(static_cast<CCArray*>(v->currentActionTools()->objectAtIndex(which)));
  };
  // A ripe own plot offers only its harvest, with kind 1, and its second list is empty. A growing
  // plot offers nothing in either list.
  EXPECT_EQ(std::vector<std::string>{"220001_harvest/1"}, tools(ripe, 0));
  EXPECT_TRUE(tools(ripe, 1).empty());
  EXPECT_TRUE(tools(growing, 0).empty());
  EXPECT_TRUE(tools(growing, 1).empty());
  std::vector<std::string> seeds = tools(empty, 0);
  ASSERT_FALSE(seeds.empty());
  for (size_t i = 0; i < seeds.size(); ++i) {
    // stoi stops at the '/', so "320001/5" gives the item id 320001.
    const int id = std::stoi(seeds[i]);
    TillKeep::TKItemDefault* row = TillKeep::TKModelRows::item(id);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("crop", row->type);
    EXPECT_LE(row->unlock_level, 1);
    if (i > 0) {
      // Unlocked seeds come in rising id order, each a crop with unlock_level at most the player's
      // 1.
      EXPECT_LT(std::stoi(seeds[i - 1]), id);
    }
  }
  // one locked seed: the one unlocked soonest
  std::vector<std::string> locked = tools(empty, 1);
  ASSERT_EQ(1u, locked.size());
  EXPECT_GT(TillKeep::TKModelRows::item(std::stoi(locked[0]))->unlock_level, 1);

  // a friend's ripe plot offers only the take
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  TillKeep::TKGameController::shared()->setNeighbor(owner);
  // With a neighbour set, the same ripe plot offers only "thief_Harvest" with kind 8.
  EXPECT_EQ(std::vector<std::string>{"thief_Harvest/8"}, tools(ripe, 0));
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  for (TKIsoFarm* v : {ripe, growing, empty}) v->dispose();
}

TEST_F(IsoFarm, LooksFollowTheClockAndRipeShowsFive) {
  TKIsoFarm* view = plot(1, 0);
  // Planted at kNow, the plot has look key 0 and a full 60 s left out of 60.
  EXPECT_EQ(0, view->getFarmStatueCacheKey());
  EXPECT_EQ(60, view->getTotalTime());
  EXPECT_EQ(60, view->getLeftTime());
  ASSERT_NE(nullptr, view->getStatusTips());
  clock->set(kNow + 59);
  view->onGameTick();
  // onGameTick reads the moved clock. At 59 s the look key is 4; at 60 s the crop is ready, key 5
  // shows and the status tips go.
  EXPECT_EQ(4, view->getFarmStatueCacheKey());
  clock->set(kNow + 60);
  view->onGameTick();
  EXPECT_EQ(TKEntity::kReadyToHarvest, view->getModel()->getBuildState());
  EXPECT_EQ(5, view->getFarmStatueCacheKey());
  EXPECT_EQ(nullptr, view->getStatusTips());
  view->dispose();
}

TEST_F(IsoFarm, StorageGateAllowsExactlyTheMaximum) {
  TKIsoFarm* view = plot(1, 100);
  const int crops = session()->getCropItemNum();
  me()->seedMax = crops + 1;  // the own harvest brings 2
  // A harvest of 2 into crops + 1 would overflow. It is refused, and nothing is queued.
  EXPECT_FALSE(view->canHarvestToSeedPackage());
  EXPECT_EQ(0u, session()->cropTotalQueue->count());
  me()->seedMax = crops + 2;
  EXPECT_TRUE(view->canHarvestToSeedPackage());
  ASSERT_EQ(1u, session()->cropTotalQueue->count());
  // The accepted check queues the crop count from before the harvest.
  EXPECT_EQ(crops,
            static_cast<CCInteger*>(session()->cropTotalQueue->objectAtIndex(0))->getValue());
  // a crop friends took from once brings 1
  view->getModel()->state = 1;
  me()->seedMax = crops + 1;
  // A harvest from that crop adds 1, so crops + 1 now fits exactly.
  EXPECT_TRUE(view->canHarvestToSeedPackage());
  view->dispose();
}

// A take from a friend's plot that the rules refuse closes the menu and
// drops the dragged tool, and says why once; a full storage on the own farm
// keeps the tool and says the storage is full.
TEST_F(IsoFarm, ARefusedTakeClosesTheMenuAndDropsTheTool) {
  // The click-tip and text probes are reset so the counts below start at zero.
  gamekit::resetClickTips();
  gamekit::resetScrollingTexts();
  TKIsoFarm* view = plot(1, 100);
  me()->level = 3;  // taking starts at level 5
  me()->visitEnergy = 10;
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  owner->gameuid = 4242;
  TillKeep::TKGameController::shared()->setNeighbor(owner);
  TillKeep::GameTool* tool = TillKeep::GameTool::create();
  // The tool targets this plot and is made the cursor's current tool, so the refusal can be seen
  // dropping it.
  tool->target = view;
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  // A level-3 player taking from a neighbour's ripe plot is refused. Menu closed once, tool
  // dropped, one text, and the plot stays ready.
  view->_harvestOne();
  EXPECT_EQ(1, gamekit::clickTipsClosed());
  EXPECT_EQ(nullptr, TillKeep::CursorController::shared()->getCurrentTool());
  EXPECT_EQ(1u, gamekit::scrollingTexts().size());
  EXPECT_TRUE(view->getModel()->isReadyToHarvest());  // nothing taken
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);

  // The own farm with a full storage: the tool stays in hand.
  gamekit::resetClickTips();
  gamekit::resetGui();
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  // seedMax equals the current crop count, so a harvest of 2 cannot fit.
  me()->seedMax = session()->getCropItemNum();
  view->_harvestOne();
  EXPECT_EQ(0, gamekit::clickTipsClosed());
  EXPECT_EQ(tool, TillKeep::CursorController::shared()->getCurrentTool());
  const std::vector<std::string>& calls = gamekit::guiCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showFullStorageLayer(crop)"), calls.end());
  TillKeep::CursorController::shared()->removeCursor();
  gamekit::useRealClickTips();
  view->dispose();
}

TEST_F(IsoFarm, SpeedUpChargesOnlyAGrowingCrop) {
  me()->points = 20;
  TKIsoFarm* ripe = plot(1, 100);
  // The ripe plot's speed-up charges nothing: points stay 20.
  ripe->doSpeedUpProducing(false, 3);
  EXPECT_EQ(20, me()->points);
  TKIsoFarm* growing = plot(2, 10);
  growing->doSpeedUpProducing(false, 3);
  // The growing plot's speed-up takes 3 points (20 to 17), and the next setState finds it ready.
  EXPECT_EQ(17, me()->points);
  growing->getModel()->setState();
  EXPECT_TRUE(growing->getModel()->isReadyToHarvest());
  ripe->dispose();
  growing->dispose();
}

TEST_F(IsoFarm, OnlyThePlotHighlightedLastKeepsItsOutline) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  TKIsoFarm* a = plot(1, 10);
  TKIsoFarm* b = plot(2, 10);
  a->setIsHighLight(true);
  b->setIsHighLight(true);
  // The shared highlight id follows the plot set last, data id 2.
  EXPECT_EQ(2, TKIsoFarm::getHighlightId());
  a->draw();
  b->draw();
  // When drawn, a finds it no longer holds the highlight id and clears its own flag. b keeps its
  // flag.
  EXPECT_FALSE(a->getIsHighLight());
  EXPECT_TRUE(b->getIsHighLight());
  a->dispose();
  b->dispose();
}

TEST_F(IsoFarm, PlantingCountsForTheMerchantTasksOfThatSeed) {
  TKIsoFarm* view = plot(1, 0);
  auto task = [](const char* id, const char* goods) {
    engine2d::CCDictionary* t = engine2d::CCDictionary::create();
    t->setObject(CCString::create(id), "missionid");
    t->setObject(CCString::create(goods), "goodsNameID");
    t->setObject(CCString::create("2"), "detailCount");
    t->setObject(CCString::create("0"), "iscomplete");
    return t;
  };
  session()->merchantTaskList->addObject(task("1", "320001"));
  // Only task 1's goods id 320001 matches the carrot. Both counts start at 2.
  session()->merchantTaskList->addObject(task("2", "100003"));
  auto detail = [&](unsigned int i) {
    return static_cast<engine2d::CCDictionary*>(session()->merchantTaskList->objectAtIndex(i))
        ->valueForKey("detailCount")
        ->intValue();
  };
  me()->level = 5;  // below the merchants' level: nothing counts
  view->onMerchantsBack(nullptr);
  EXPECT_EQ(2, detail(0));
  me()->level = 6;
  view->onMerchantsBack(nullptr);
  // At level 6 the matching task goes from 2 to 3, and the other stays at 2.
  EXPECT_EQ(3, detail(0));
  EXPECT_EQ(2, detail(1));
  view->dispose();
}

}  // namespace
