// Building the shown world from the player's models on the real stage, and
// tearing it down: stored objects, views per kind and their layers, flags
// for the managers, reminders, the fixed buildings, the event trees' cells,
// the managers' start order, the gift-box rule, the "LoadWorld" answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKIsoInitManager.h"
#include "Controller/TKMineManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTrainManager.h"
#include "Model/TKActivityGarbages.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "Util/TKRect.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GiftState.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "gamekit/doubles/WorldDoubles.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKIsoEntity;
using TillKeep::TKPlayer;

namespace {

// Drives the game controller's world building (addPlayerMapObjects, addPlayerGarbage,
// addPlayerActivityGarbage, doLoadWorldSuccess) and its teardown, _clearCurData, on the real stage
// layer. It then checks what landed on the building and floor layers, what the recording doubles
// noted and what the shared singletons hold. The fixture resets those singletons before each test
// and pins the device clock to kNow, so plant and gift times can be written relative to it. Each
// test or case adds models to the active player's list through addModel before a build call. It
// calls _clearCurData before the next case, because stage, managers and session outlive a single
// build.
constexpr long long kNow = 2000000000;

// Builds one model row as the world data gives it: every value a string, with "movingstate" preset
// to "1". The extra pairs are set afterwards on the same dictionary, so a pair with an existing
// key replaces the default; {{"movingstate", "0"}} is how a plot is put in storage.
CCDictionary* entry(int itemId, int dataId, int x, int y,
                    std::initializer_list<std::pair<const char*, std::string>> more = {}) {
  CCDictionary* dict = CCDictionary::create();
  dict->setObject(CCString::createWithFormat("%d", itemId), "itemid");
  dict->setObject(CCString::createWithFormat("%d", dataId), "dataid");
  dict->setObject(CCString::createWithFormat("%d", x), "iso_x");
  dict->setObject(CCString::createWithFormat("%d", y), "iso_y");
  dict->setObject(CCString::create("1"), "movingstate");
  for (const auto& kv : more) dict->setObject(CCString::create(kv.second), kv.first);
  return dict;
}

// Fixture around TKGameController::shared() and the active player; its helpers either add input
// models or read the outcome back from the stage layers and the recording doubles.
class WorldBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    gamekit::isoStage();  // the game's scene, made once per program
    gamekit::resetGameController();
    gamekit::resetViewCalls();
    gamekit::resetShopUI();
    // The stage is fetched above before the resets, so this reset empties the same scene the tests
    // then read.
    gamekit::resetIsoStage();
    // Every test starts from a reset object manager, whose active player and session the helpers
    // below use.
    TKGameObjectManager::shared()->reset();
    // Clears the bush setting and the message start time; the tutorial test reads the first, and
    // the manager-order test compares the second with kNow.
    TillKeep::TKStaticData::shared()->setVisitBush("");
    TillKeep::TKStaticData::shared()->setNewMsgStartTime(0);
    TillKeep::TKLocalNotification::shared()->resetNotifySendCount();
    // From here on the device time is kNow; the reminder and gift tests write their times relative
    // to it.
    clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
    // Level 10 is above the level-8 limit for the circus box and the level-6 limit for the service
    // buildings; tests that need another level set it themselves.
    player()->level = 10;
  }
  void TearDown() override {
    // Undoes a test in this order: the current world and neighbour, the init manager, the pinned
    // time, then the controller, so even a failed test leaves the next one an empty stage.
    controller()->_clearCurData();
    TillKeep::TKIsoInitManager::shared()->clear();
    clock.reset();
    gamekit::resetGameController();
  }

  TKGameController* controller() { return TKGameController::shared(); }
  TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  TillKeep::TKGameIsoStageLayer* stage() { return gamekit::isoStage(); }
  // Placed views on this layer carry their model's dataId as tag, which is how the tests find them
  // with getChildByTag.
  CCNode* buildings() { return stage()->getBuildingLayer(); }

  /// Adds a model of `itemId` to the player's list.
  TKEntity* addModel(int itemId, int dataId, int x, int y,
                     std::initializer_list<std::pair<const char*, std::string>> more = {}) {
    // Kinds without a model class of their own (the well, "government")
    // get the base model.
    TKEntity* model = player()->createTKEntityByItemId(itemId);
    // A null model falls back to the base TKEntity so the id can still be placed.
    if (model == nullptr) model = TKEntity::create();
    TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(itemId);
    // A missing row fails the test, but the model is still added, with a null buildingRow.
    EXPECT_NE(nullptr, row) << itemId;
    model->setData(entry(itemId, dataId, x, y, more));
    model->buildingRow = row;
    // plantId is only known once setData has read "plant_id"; the reminders test passes 100709 and
    // so gets that item's row as product.
    if (model->plantId != 0) model->productRow = TillKeep::TKModelRows::item(model->plantId);
    // addPlayerMapObjects reads this list, so models must be added before the build call.
    player()->entityList->addObject(model);
    return model;
  }

  /// Shows a friend's farm (the controller keeps it).
  void visitFriend() { controller()->setNeighbor(TKPlayer::create()); }

  // Names recorded by the feature-manager doubles, in call order; the first entry is the
  // controller's own record of the build or clear call.
  std::vector<std::string> calls() { return gamekit::featureCalls().calls(); }
  // True if the name was recorded at least once, anywhere in the list.
  bool called(const std::string& name) {
    auto all = calls();
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  // Views made of that class: noted by its recording double while the class
  // has one, else found on the stage's building and floor layers.
  int created(const std::string& className) {
    const auto& made = gamekit::viewCalls().created;
    const int noted = static_cast<int>(std::count(made.begin(), made.end(), className));
    // A positive recorded count wins and the stage is not searched then, so a class with a double
    // is not counted twice.
    if (noted > 0) return noted;
    int onStage = 0;
    CCNode* layers[] = {buildings(), stage()->getFloorLayer()};
    for (CCNode* layer : layers) {
      // A missing layer, or one with no children, adds nothing.
      CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
      for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* view = dynamic_cast<TillKeep::TKIsoSprite*>(children->objectAtIndex(i));
        if (view != nullptr && view->getClassName() == className) ++onStage;
      }
    }
    return onStage;
  }
  // A fixed building of that id stands on the stage.
  bool shown(int id) {
    // Only the building layer is searched, and only TKIsoUnmoveable views count; the first match
    // answers.
    CCArray* children = buildings()->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      auto* view = dynamic_cast<TillKeep::TKIsoUnmoveable*>(children->objectAtIndex(i));
      if (view != nullptr && view->getBuildingId() == id) return true;
    }
    return false;
  }

  // Owned here so TearDown can end the pinned time before the controller is reset.
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(WorldBuild, StoredObjectsGetNoViewAndRefreshTheShopOnce) {
  addModel(290001, 11, 10, 10, {{"state", "1"}});    // decoration in storage
  addModel(290002, 12, 12, 10, {{"state", "1"}});    // another one
  addModel(220001, 13, 14, 14, {{"movingstate", "0"}});  // plot in storage
  addModel(220001, 14, 20, 20);                      // a placed plot
  addModel(290004, 15, 24, 10, {{"state", "0"}});    // a placed decoration
  // Three stored models with two kinds of storage flag ("state" "1" for decorations, "movingstate"
  // "0" for the plot), yet a single shop refresh follows.
  controller()->addPlayerMapObjects(player());

  EXPECT_EQ(gamekit::shopRefreshes(), 1);
  // Stored models count as owned per item id, one each here, and get no view under their dataId
  // tag.
  EXPECT_EQ(player()->getDecorationInOwnCount(290001), 1);
  EXPECT_EQ(player()->getDecorationInOwnCount(290002), 1);
  EXPECT_EQ(player()->getDecorationInOwnCount(220001), 1);
  EXPECT_EQ(buildings()->getChildByTag(11), nullptr);
  EXPECT_EQ(buildings()->getChildByTag(13), nullptr);
  // The placed plot gets a TKIsoFarm view whose model is the one added, dataId 14.
  auto* plot = dynamic_cast<TillKeep::TKIsoFarm*>(buildings()->getChildByTag(14));
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->instanceof("TKIsoFarm"));
  EXPECT_EQ(plot->getModel()->dataId, 14);
  EXPECT_NE(buildings()->getChildByTag(15), nullptr);

  // Nothing stored: no refresh; on a friend's farm never.
  controller()->_clearCurData();
  // The shop double's counter is reset so the next builds are counted from zero.
  gamekit::resetShopUI();
  addModel(290004, 15, 24, 10);
  controller()->addPlayerMapObjects(player());
  EXPECT_EQ(gamekit::shopRefreshes(), 0);
  controller()->_clearCurData();
  // Even with a stored decoration, the friend's farm gives no refresh.
  visitFriend();
  addModel(290001, 11, 10, 10, {{"state", "1"}});
  controller()->addPlayerMapObjects(player());
  EXPECT_EQ(gamekit::shopRefreshes(), 0);
}

TEST_F(WorldBuild, RoadsLieOnTheFloorWithoutATag) {
  addModel(290003, 21, 30, 30);  // "stone path", a road
  controller()->addPlayerMapObjects(player());
  // A road gets no view under its dataId tag; it is found on the floor layer through its model
  // instead.
  EXPECT_EQ(buildings()->getChildByTag(21), nullptr);
  CCArray* floor = stage()->getFloorLayer()->getChildren();
  ASSERT_NE(floor, nullptr);
  int roads = 0;
  for (unsigned int i = 0; i < floor->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(floor->objectAtIndex(i));
    if (view != nullptr && view->getModel() != nullptr && view->getModel()->dataId == 21) {
      ++roads;
      // Roads keep the default tag -1, so getChildByTag(21) misses them.
      EXPECT_EQ(view->getTag(), -1);
    }
  }
  EXPECT_EQ(roads, 1);
}

TEST_F(WorldBuild, SpecialBuildingsPickTheirViewAndSetTheFlags) {
  TillKeep::TKBuildingDefault* arch = TillKeep::TKModelRows::building(290009);
  ASSERT_NE(arch, nullptr);
  // TKModelRows rows are shared by all tests, so the flag is set on the row itself here and put
  // back to 0 at the end.
  arch->isAnimalDec = 1;
  struct Case {
    bool friendFarm;
    std::vector<std::string> flags;
    bool hasMine, hasWell, friendHasWell;  // the mine manager's flags after
  } cases[] = {
      {false, {"TKTrainManager::sethasTrain(1)"}, true, true, false},
      {true, {"TKTrainManager::sethasTrain(1)"}, false, false, true},
  };
  // Both cases build the same six models; the friend case first switches to the neighbour, and
  // each case ends with _clearCurData so the next starts empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friendFarm ? "friend's farm" : "own farm");
    gamekit::resetFeatureManagers();
    gamekit::resetViewCalls();
    if (c.friendFarm) visitFriend();
    addModel(230025, 31, 40, 40);  // the mine
    addModel(240004, 32, 44, 40);  // the wishing well
    addModel(230037, 33, 48, 40);  // the train
    addModel(290009, 34, 52, 40);  // an arch
    addModel(230012, 35, 56, 40);  // a workshop
    addModel(200001, 36, 60, 40);  // a "government" row: no view
    controller()->addPlayerMapObjects(player());
    // With a train model the train manager gets sethasTrain(1) on either farm.
    for (const std::string& flag : c.flags) EXPECT_TRUE(called(flag)) << flag;
    TillKeep::TKMineManager* mines = TillKeep::TKMineManager::shared();
    // On the own farm the mine manager notes its own mine and well; on the friend's farm only the
    // friend's-well flag is set and the own flags stay false.
    EXPECT_EQ(mines->getHasMine(), c.hasMine);
    EXPECT_EQ(mines->getHasWishWill(), c.hasWell);
    EXPECT_EQ(mines->getNeiborHasWishWill(), c.friendHasWell);
    // Each special kind gets exactly one view of its own class, whether the recorder or the stage
    // search counts it.
    EXPECT_EQ(created("TKIsoMine"), 1);
    EXPECT_EQ(created("TKIsoWishingWell"), 1);
    EXPECT_EQ(created("TKIsoTrain"), 1);
    // The arch of the farm (the locked arches come with it).
    auto* arch = dynamic_cast<TillKeep::TKIsoSprite*>(buildings()->getChildByTag(34));
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->getClassName(), "TKIsoExpandArch");
    EXPECT_EQ(created("TKIsoWorkshop"), 1);
    // The "government" row, built on the base model, gets no view at its tag.
    EXPECT_EQ(buildings()->getChildByTag(36), nullptr);
    // The arch manager keeps the unlocked arch's id with a comma before it, so one arch gives
    // ",290009".
    EXPECT_EQ(TillKeep::TKExpandArchManager::shared()->getUnlockBuildId(), ",290009");
    TillKeep::TKExpandArchManager::shared()->stop();
    // The train manager keeps a pointer to the very view standing at tag 33.
    EXPECT_EQ(static_cast<CCNode*>(TillKeep::TKTrainManager::shared()->gettrain()),
              buildings()->getChildByTag(33));
    // The train is there: no locked one; the mine decides the locked mine.
    EXPECT_FALSE(called("TKTrainManager::addLockedTrain"));
    EXPECT_FALSE(called("TKMineManager::addLockedMine"));
    // The session's hasMine is true only on the friend's farm, although both farms here have a
    // mine.
    EXPECT_EQ(session()->hasMine, c.friendFarm);
    controller()->_clearCurData();
  }
  arch->isAnimalDec = 0;
}

TEST_F(WorldBuild, AFarmWithoutMineOrTrainGetsTheLockedOnes) {
  // The friend's farm decides by the friend's models only.
  TillKeep::TKMineManager::shared()->setHasMine(true);  // the own farm had one
  visitFriend();
  addModel(220001, 1, 20, 20);
  controller()->addPlayerMapObjects(player());
  // A friend's farm with only a plot gets the locked mine, train and well, even though the mine
  // manager's own flag was set above.
  EXPECT_TRUE(called("TKMineManager::addLockedMine"));
  EXPECT_TRUE(called("TKTrainManager::addLockedTrain"));
  EXPECT_TRUE(called("TKMineManager::addLockedWishWell"));
  // After clearing, the neighbour is gone and the own farm is built with no mine model, so the
  // locked mine is added again.
  controller()->_clearCurData();
  gamekit::resetFeatureManagers();
  controller()->addPlayerMapObjects(player());
  EXPECT_TRUE(called("TKMineManager::addLockedMine"));
}

TEST_F(WorldBuild, RemindersOnlyForAnHourOrMoreOnTheOwnFarm) {
  // Potatoes grow 3600 s.
  struct Case {
    int plantedAgo;
    bool friendFarm;
    int syrups;  // queued in the sugar mill, 480 s each
    int crops, machines;
  } cases[] = {{1, false, 7, 0, 0}, {0, false, 8, 1, 1}, {0, true, 15, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.plantedAgo) + (c.friendFarm ? " friend" : " own"));
    auto* notes = TillKeep::TKLocalNotification::shared();
    notes->resetNotifySendCount();
    // Counts are read before the build and only the difference is compared, so reminders from
    // earlier cases do not matter.
    const int crops = notes->getNotifyCount("AllCropRipe");
    const int machines = notes->getNotifyCount("AllMachineProReady");
    if (c.friendFarm) visitFriend();
    addModel(220001, 41, 20, 20,
             {{"plant_id", "100709"}, {"plant_time", std::to_string(kNow - c.plantedAgo)}});
    std::string queue;
    // The queue joins entries of "335002:" followed by kNow with commas, all started at the pinned
    // time.
    for (int i = 0; i < c.syrups; ++i) queue += (i ? "," : "") + std::string("335002:") + std::to_string(kNow);
    addModel(230013, 42, 30, 20, {{"work_info", queue}});
    controller()->addPlayerMapObjects(player());
    EXPECT_EQ(notes->getNotifyCount("AllCropRipe") - crops, c.crops);
    EXPECT_EQ(notes->getNotifyCount("AllMachineProReady") - machines, c.machines);
    controller()->_clearCurData();
  }
}

// The table: the gift building 200010 shows only on the own farm at level 6 with a pending gift;
// 200014 from level 6 on either farm; 200019 needs level 6, the own farm and openparams
// "DailyMission"; the rest stand in every case.
TEST_F(WorldBuild, ServiceBuildingsByLevelFarmAndGifts) {
  struct Case {
    int level;
    bool friendFarm;
    int gifts;
    const char* openparams;
    bool gift, level6, daily;
  } cases[] = {
      {5, false, 0, "DailyMission", false, false, false},
      {6, false, 1, "DailyMission", true, true, true},
      {6, false, 1, "", true, true, false},
      {6, true, 3, "DailyMission", false, true, false},
      {5, true, 1, "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.friendFarm ? " friend " : " own ") +
                 std::to_string(c.gifts) + " " + c.openparams);
    // Clears the world doubles, pending gifts included, before the case sets its own count.
    gamekit::resetWorldDoubles();
    gamekit::setPendingGiftCount(c.gifts);
    player()->level = c.level;
    session()->openparams = c.openparams;
    if (c.friendFarm) visitFriend();
    controller()->addPlayerMapObjects(player());
    EXPECT_EQ(shown(200010), c.gift);
    EXPECT_EQ(shown(200014), c.level6);
    EXPECT_EQ(shown(200019), c.daily);
    EXPECT_TRUE(shown(200006));
    EXPECT_TRUE(shown(200036));
    for (int id : {200022, 200023, 200025, 200026, 200027, 200028, 200029, 200030, 200031,
                   200032, 200033, 200034, 200035}) {
      EXPECT_TRUE(shown(id)) << id;
    }
    // The order building and the station go to their managers.
    auto* order = static_cast<CCNode*>(TillKeep::TKNpcManager::shared()->getorderBuilding());
    auto* station = static_cast<CCNode*>(TillKeep::TKTrainManager::shared()->getstation());
    ASSERT_NE(order, nullptr);
    ASSERT_NE(station, nullptr);
    // Both are placed on the building layer, as the other fixed buildings are.
    EXPECT_EQ(order->getParent(), buildings());
    EXPECT_EQ(station->getParent(), buildings());
    controller()->_clearCurData();
  }
}

// The cells the event-tree search hands out, from the test's list.
CCPoint nextGarbageCell() {
  auto& doubles = gamekit::worldDoubles();
  ++doubles.garbageCellsDrawn;
  // An empty queue gives (1, 1); the fifth case below gets that cell on its third draw.
  if (doubles.garbageCells.empty()) return CCPoint(1, 1);
  const CCPoint cell = doubles.garbageCells.front();
  doubles.garbageCells.pop_front();
  return cell;
}

TEST_F(WorldBuild, EventTreeCellsAreDrawnAgainAtMostTwice) {
  // Every draw inside the controller now goes through nextGarbageCell, until the source is set
  // back to null at the end.
  TillKeep::TKIsoActivityGarbage::setPositionSource(nextGarbageCell);
  // Per case: the queued cells, the cell that must come back and how many draws that takes. (30,
  // 25) is redrawn and (30, 34) kept after two draws. (54, 0) and (12, 20) are both redrawn, and
  // the third draw, (1, 1) from the empty queue, is kept. With (60, 60) queued third, that cell is
  // kept instead.
  struct Case {
    std::vector<CCPoint> drawn;
    CCPoint used;
    int draws;
  } cases[] = {
      {{CCPoint(30, 25), CCPoint(30, 34)}, CCPoint(30, 34), 2},
      {{CCPoint(30, 34)}, CCPoint(30, 34), 1},
      {{CCPoint(11, 25)}, CCPoint(11, 25), 1},
      {{CCPoint(53, 0)}, CCPoint(53, 0), 1},
      {{CCPoint(54, 0), CCPoint(12, 20)}, CCPoint(1, 1), 3},  // both redrawn
      {{CCPoint(54, 0), CCPoint(12, 33), CCPoint(60, 60)}, CCPoint(60, 60), 3},
  };
  for (const Case& c : cases) {
    gamekit::resetWorldDoubles();
    for (const CCPoint& p : c.drawn) gamekit::worldDoubles().garbageCells.push_back(p);
    const CCPoint used = TKGameController::drawActivityGarbagePosition();
    SCOPED_TRACE(std::to_string(c.drawn[0].x) + "," + std::to_string(c.drawn[0].y));
    EXPECT_EQ(used.x, c.used.x);
    EXPECT_EQ(used.y, c.used.y);
    // The draw counter shows the bound: no case takes more than three.
    EXPECT_EQ(gamekit::worldDoubles().garbageCellsDrawn, c.draws);
  }

  // The model takes the cell, truncated, and the view stands there untagged.
  gamekit::resetWorldDoubles();
  // 30.7, 34.9 must end up as 30, 34 on the model.
  gamekit::worldDoubles().garbageCells.push_back(CCPoint(30.7f, 34.9f));
  TillKeep::TKActivityGarbages* tree = TillKeep::TKActivityGarbages::create();
  tree->activityGarbageRow = TillKeep::TKModelRows::activityGarbage(610001);
  ASSERT_NE(tree->activityGarbageRow, nullptr);
  // The start cell 1, 1 differs from the drawn one, so the checks below see the move.
  tree->isoX = 1;
  tree->isoY = 1;
  player()->activityGarbageList->addObject(tree);
  // The tree's cell is drawn again from the queue while its view is made.
  controller()->addPlayerActivityGarbage(player());
  EXPECT_EQ(tree->isoX, 30);
  EXPECT_EQ(tree->isoY, 34);
  EXPECT_EQ(created("TKIsoActivityGarbage"), 1);
  // Puts the default source back for later tests.
  TillKeep::TKIsoActivityGarbage::setPositionSource(nullptr);
}

TEST_F(WorldBuild, ObstaclesAndLockedPatches) {
  // Three models share one cell, 70, 70, and differ only in subType.
  for (const char* subType : {"LockedSpace", "bad_workshop", "garbage"}) {
    TillKeep::TKGarbages* model = TillKeep::TKGarbages::create();
    model->subType = subType;
    model->isoX = 70;
    model->isoY = 70;
    player()->garbageList->addObject(model);
  }
  // The plain obstacle's view comes from its row's type.
  auto* stone = static_cast<TillKeep::TKGarbages*>(player()->garbageList->objectAtIndex(2));
  stone->garbageRow = TillKeep::TKModelRows::garbage(600004);
  ASSERT_NE(stone->garbageRow, nullptr);
  controller()->addPlayerGarbage(player());
  // The "LockedSpace" patch gets one TKisoExpaned view and the obstacle one TKIsoGarbage view.
  EXPECT_EQ(created("TKisoExpaned"), 1);
  EXPECT_EQ(created("TKIsoGarbage"), 1);
  // The patch lies on the floor with its skin; the obstacle stands untagged.
  bool patchOnFloor = false;
  CCArray* floor = stage()->getFloorLayer()->getChildren();
  for (unsigned int i = 0; floor != nullptr && i < floor->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(floor->objectAtIndex(i));
    // Becomes true once any floor child is a TKisoExpaned view whose skin is already set up.
    patchOnFloor = patchOnFloor || (view != nullptr && view->instanceof("TKisoExpaned") &&
                                    view->isSkinInitialized());
  }
  EXPECT_TRUE(patchOnFloor);
  controller()->_clearCurData();
  player()->garbageList->removeAllObjects();
}

TEST_F(WorldBuild, ManagersStartInOrderAfterTheSort) {
  // With useGuide1 at 1, the own-farm list below includes TKNewTutorialManager::start.
  session()->useGuide1 = 1;
  session()->sevenDayGet = 7;
  addModel(220001, 1, 20, 20);
  // The circus state's start clears the free first box from level 8 on, on
  // the own farm only (the fixture's player is at level 10).
  TillKeep::TKStaticData::shared()->setIsFreeOpenCircus(1);
  controller()->addPlayerMapObjects(player());
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsFreeOpenCircus(), 0);
  // The exact recorded order. After the controller's own record come the train flag (0, as there
  // is no train model), the dog, the reward box, and the locked and unlocked features. Then follow
  // the managers' start calls, the monkey first and the hit-animal manager last.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "TKGameController::addPlayerMapObjects(player)",
                         "TKTrainManager::sethasTrain(0)", "PetManger::addHerdingdog",
                         "TKChestManager::loadRewardBox", "TKMineManager::addLockedMine",
                         "TKMineManager::addLockedWishWell", "TKFishController::addFishBuild",
                         "TKExpandArchManager::addUnlockArch", "TKTrainManager::addLockedTrain",
                         "TKMonkeyManager::start", "TKActivityManager::start", "PetManger::start",
                         "TKPeddlersManager::start", "TKNewTutorialManager::start",
                         "TKNpcManager::start", "TKHitAnimalMananger::start",
                     }));
  EXPECT_TRUE(TillKeep::TKMsgManager::shared()->isPolling());
  // The new-message start time is taken from the pinned clock.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getNewMsgStartTime(), static_cast<int>(kNow));

  // A friend's farm: no dog, peddlers, tutorial or messages.
  controller()->_clearCurData();
  gamekit::resetFeatureManagers();
  visitFriend();
  TillKeep::TKStaticData::shared()->setNewMsgStartTime(0);
  TillKeep::TKStaticData::shared()->setIsFreeOpenCircus(1);
  controller()->addPlayerMapObjects(player());
  // On the friend's farm the free circus box is left as it was.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsFreeOpenCircus(), 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "TKGameController::addPlayerMapObjects(player)",
                         "TKTrainManager::sethasTrain(0)", "TKChestManager::loadRewardBox",
                         "TKMineManager::addLockedMine", "TKMineManager::addLockedWishWell",
                         "TKFishController::addFishBuild", "TKExpandArchManager::addUnlockArch",
                         "TKTrainManager::addLockedTrain", "TKMonkeyManager::start",
                         "TKActivityManager::start", "PetManger::start", "TKNpcManager::start",
                         "TKHitAnimalMananger::start"}));
  EXPECT_FALSE(TillKeep::TKMsgManager::shared()->isPolling());
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getNewMsgStartTime(), 0);
}

// Counts "NEW_TUTORIALNOTIFY" posts and keeps the last object's text.
class TutorialNotices : public CCObject {
 public:
  // Registers with the shared notification center for "NEW_TUTORIALNOTIFY", with no sender filter.
  TutorialNotices() {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TutorialNotices::onPost), "NEW_TUTORIALNOTIFY", nullptr);
  }
  // Removes every registration of this object, so the center keeps no pointer once the stack
  // object is gone.
  ~TutorialNotices() override {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  }
  // Counts each post; a null or non-string object leaves an empty text.
  void onPost(CCObject* object) {
    ++count;
    auto* text = dynamic_cast<CCString*>(object);
    last = text == nullptr ? "" : text->getCString();
  }
  int count = 0;
  std::string last;
};

TEST_F(WorldBuild, TheBushTutorialHooks) {
  // Lives for the whole test, so both builds below are observed.
  TutorialNotices notices;
  // On a friend's farm "InBushHome" switches the newbie guide on.
  TillKeep::TKStaticData::shared()->setVisitBush("InBushHome");
  visitFriend();
  controller()->addPlayerMapObjects(player());
  // The guide is switched on in the session, and the tutorial start follows right after the
  // controller's own record.
  EXPECT_EQ(session()->useGuide1, 1);
  EXPECT_EQ(calls()[1], "TKNewTutorialManager::start");
  // The bush setting stays "InBushHome" on the friend's farm, and one notice carrying that text is
  // posted.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getVisitBush(), "InBushHome");
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(notices.last, "InBushHome");
  controller()->_clearCurData();

  // Home again after "GoHome": the setting moves on and the tutorial starts.
  gamekit::resetFeatureManagers();
  session()->useGuide1 = 0;
  TillKeep::TKStaticData::shared()->setVisitBush("GoHome");
  controller()->addPlayerMapObjects(player());
  // On the own farm "GoHome" becomes "InOwnHome", and the guide is switched on again from 0.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getVisitBush(), "InOwnHome");
  EXPECT_EQ(session()->useGuide1, 1);
  EXPECT_EQ(calls()[1], "TKNewTutorialManager::start");
  // No second notice: the count is still the one from the friend's farm.
  EXPECT_EQ(notices.count, 1);
}

TEST_F(WorldBuild, GiftBoxShownOnlyWhenMadeBeforeTheLastLogin) {
  // create_time must be strictly before the last login: 99 against 100 shows the box, 100 and 101
  // do not, and with no reward there is no box at all.
  struct Case {
    const char* created;
    int lastLogin;
    bool shown;
  } cases[] = {{nullptr, 100, false}, {"99", 100, true}, {"100", 100, false}, {"101", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.created == nullptr ? "none" : c.created);
    // The lambda builds the reward dictionary in place; the null case passes no reward.
    session()->setgodReward(c.created == nullptr ? nullptr : [&] {
      CCDictionary* gift = CCDictionary::create();
      gift->setObject(CCString::create(c.created), "create_time");
      return gift;
    }());
    player()->lastLoginTime = c.lastLogin;
    EXPECT_EQ(controller()->_hasGiftBox(), c.created != nullptr);
    EXPECT_EQ(controller()->_isShowGiftBox(), c.shown);
  }
  // Leaves the session without a reward for later tests.
  session()->setgodReward(nullptr);
}

TEST_F(WorldBuild, ClearingStopsTheManagersAndDropsTheNeighbour) {
  addModel(220001, 1, 20, 20);
  controller()->addPlayerMapObjects(player());
  ASSERT_NE(buildings()->getChildByTag(1), nullptr);
  gamekit::resetFeatureManagers();
  controller()->_clearCurData();
  // The clear's recorded order: after its own record come the pet, NPC and peddler stops, the wall
  // controller's dispose, then the decoration-link, hit-animal and arch stops.
  const std::vector<std::string> stops = {
      "TKGameController::_clearCurData", "PetManger::stop",
      "TKNpcManager::stop",              "TKPeddlersManager::stop",
      "TKExpanedWallController::dispose", "TKIsoDecLinkController::stop",
      "TKHitAnimalMananger::stop",       "TKExpandArchManager::stop"};
  EXPECT_EQ(calls(), stops);
  EXPECT_FALSE(TillKeep::TKMsgManager::shared()->isPolling());
  EXPECT_EQ(buildings()->getChildByTag(1), nullptr);
  // Clearing empties the player's model list and removes the tagged view.
  EXPECT_EQ(player()->entityList->count(), 0u);
  EXPECT_FALSE(controller()->isVisitFriendHome());

  // With a neighbour: the reference goes, the rest is the same.
  visitFriend();
  TKPlayer* neighbor = controller()->getNeighbor();
  // An extra retain keeps the neighbour alive after the controller lets go, so its count can still
  // be read.
  neighbor->retain();
  const unsigned int held = neighbor->retainCount();
  gamekit::resetFeatureManagers();
  controller()->_clearCurData();
  // The controller held exactly one reference and releases it.
  EXPECT_EQ(neighbor->retainCount(), held - 1);
  // Gives back the extra retain taken above.
  neighbor->release();
  EXPECT_FALSE(controller()->isVisitFriendHome());
  EXPECT_EQ(calls(), stops);
}

// The "LoadWorld" answer as the network layer hands it over.
TillKeep::TKNetResult* loadWorldAnswer(CCDictionary* data) {
  CCDictionary* reply = CCDictionary::create();
  // With null data the reply carries no "data" key; the result code is 0 either way.
  if (data != nullptr) reply->setObject(data, "data");
  return TillKeep::TKNetResult::create(0, reply);
}

TEST_F(WorldBuild, LoadWorldAnswerSetsTheGuideAndRebuilds) {
  // useGuide1 ends at 1, and the tutorial start comes last, only below level 6 with an empty
  // guideInfo. Level 6, or a set guideInfo, gives 0 and a stop, whatever "1" the answer carries.
  struct Case {
    int level;
    const char* guideInfo;
    bool tutorial;
  } cases[] = {{5, "", true}, {6, "", false}, {5, "step3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " '" + c.guideInfo + "'");
    gamekit::resetFeatureManagers();
    player()->level = c.level;
    // Cleared so the check reads the value the answer brought.
    session()->guideInfo.clear();
    CCDictionary* data = CCDictionary::create();
    data->setObject(CCString::create("1"), "useGuide1");
    data->setObject(CCString::create(c.guideInfo), "guideInfo");
    data->setObject(CCString::create("g1"), "guideInfo1");
    CCDictionary* plots = CCDictionary::create();
    // The answer's buildings are keyed by dataid; the plot with dataid 9 must come back as a view
    // tagged 9 after the rebuild.
    plots->setObject(entry(220001, 9, 20, 20, {{"place_time", "1"}}), "9");
    data->setObject(plots, "buildings");
    controller()->doLoadWorldSuccess(loadWorldAnswer(data));
    EXPECT_EQ(session()->guideInfo, c.guideInfo);
    EXPECT_EQ(session()->guideInfo1, "g1");
    EXPECT_EQ(session()->useGuide1, c.tutorial ? 1 : 0);
    const std::string last = calls().back();
    EXPECT_EQ(last, c.tutorial ? "TKNewTutorialManager::start" : "TKNewTutorialManager::stop");
    EXPECT_NE(buildings()->getChildByTag(9), nullptr);
    controller()->_clearCurData();
  }
  // Without data only the time is taken.
  gamekit::resetFeatureManagers();
  controller()->doLoadWorldSuccess(loadWorldAnswer(nullptr));
  // A non-result object is ignored as well: neither call records anything.
  controller()->doLoadWorldSuccess(CCString::create("not a result"));
  EXPECT_TRUE(calls().empty());
}

TEST_F(WorldBuild, FarmMissionsAreReappliedAfterGoingHome) {
  auto task = [](const char* id, const char* count) {
    CCDictionary* t = CCDictionary::create();
    t->setObject(CCString::create(id), "missionid");
    t->setObject(CCString::create(count), "detailCount");
    t->setObject(CCString::create("0"), "iscomplete");
    return t;
  };
  // The board's mode shows whether the check ran: 0 for a task not
  // complete, untouched (7) when every round is done.
  TillKeep::TKMerchantsUI* board = TillKeep::TKMerchantsUI::shared();
  // Two finished rounds run the check and set mode 0 for the incomplete task; three leave the
  // board at 7.
  struct Case {
    int finished;
    int mode;
  } cases[] = {{2, 0}, {3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finished);
    board->setType(7);
    session()->merchantTaskList->removeAllObjects();
    session()->merchantTaskList->addObject(task("810002", "1"));  // not a farm mission
    session()->merchantTaskList->addObject(task("810005", "1"));  // not complete: type 0
    session()->merchantFinishedCount = c.finished;
    // An empty but present data dictionary, not null, so the answer is processed beyond taking the
    // time.
    controller()->doLoadWorldSuccess(loadWorldAnswer(CCDictionary::create()));
    EXPECT_EQ(board->getType(), c.mode);
    controller()->_clearCurData();
  }
  // Leaves the shared session without tasks for later tests.
  session()->merchantTaskList->removeAllObjects();
  session()->merchantFinishedCount = 0;
}

// The depth rule written out: a view stands in front of every view whose
// footprint starts before its own ends in both axes; numbers are handed out
// in post-order of that relation, children taken last to first.
std::vector<int> pairwiseOrder(const std::vector<TillKeep::TKRect>& rects) {
  // behind[i] lists, from the last index down, every j whose rectangle starts before i's ends in
  // both axes, so an overlap counts both ways. With A = (0, 0, 2, 2) and B = (1, 1, 2, 2), each is
  // behind the other, and the walk from A numbers B 0 and A 1.
  const int n = static_cast<int>(rects.size());
  std::map<int, std::vector<int>> behind;
  for (int i = 0; i < n; ++i) {
    for (int j = n - 1; j >= 0; --j) {
      if (j != i && rects[j].x < rects[i].x + rects[i].width &&
          rects[j].y < rects[i].y + rects[i].height) {
        behind[i].push_back(j);
      }
    }
  }
  std::set<int> visited;
  std::vector<int> z(n, -1);
  int next = 0;
  // Depth-first post-order: a view gets its number after everything reachable behind it, and a
  // visited view is not entered again, which ends cycles such as A and B above.
  std::function<void(int)> place = [&](int e) {
    visited.insert(e);
    for (int j : behind[e]) {
      if (visited.count(j) == 0) place(j);
    }
    z[e] = next++;
  };
  // Roots are taken in index order. For disjoint A = (0, 0, 1, 1) and B = (5, 5, 1, 1), only A is
  // behind B, so A gets 0 and B 1.
  for (int c = 0; c < n; ++c) {
    if (visited.count(c) == 0) place(c);
  }
  return z;
}

// Random farms built by the world with the game's views (crop plots, the
// fixed buildings, decorations, workshops, turned ones among them): the one
// sort at the end gives the numbers of the rule.
TEST_F(WorldBuild, RandomFarmsAreSortedByTheDepthRule) {
  // A fixed seed, so every run builds the same twelve farms.
  std::mt19937 random(20261213);
  const int kinds[] = {220001, 290001, 290006, 230012, 250001, 270001};
  for (int farm = 0; farm < 12; ++farm) {
    SCOPED_TRACE(farm);
    // 1 to 60 models per farm, at cells 5 to 74 in each axis, so footprints may overlap; dataIds
    // from 100 up keep tags unique within a farm.
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      addModel(kinds[random() % 6], 100 + i, 5 + static_cast<int>(random() % 70),
               5 + static_cast<int>(random() % 70),
               {{"direction", random() % 2 == 0 ? "1" : "0"}});
    }
    controller()->addPlayerMapObjects(player());
    CCArray* views = buildings()->getChildren();
    ASSERT_NE(views, nullptr);
    std::vector<TillKeep::TKRect> rects;
    std::vector<int> actual;
    for (unsigned int i = 0; i < views->count(); ++i) {
      // Every child of the building layer is taken as a TKIsoEntity here.
      auto* view = static_cast<TKIsoEntity*>(views->objectAtIndex(i));
      TillKeep::TKRect r;
      view->getIsoRect(r);
      rects.push_back(r);
      actual.push_back(view->getZOrder());
    }
    EXPECT_GT(rects.size(), static_cast<size_t>(count));  // the fixed buildings too
    // ASSERT, so the first farm out of order ends the test.
    ASSERT_EQ(actual, pairwiseOrder(rects));
    // Clearing empties the list, so the next farm starts without these models.
    controller()->_clearCurData();
  }
}

}  // namespace
