// Pastures and their animals: the animals built from the animal list, the
// stand points and depth order, drops of bought animals, the speed-up price,
// feeding and harvesting with the dragged tools, walking, and feeding and
// harvesting against the local game server.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Model/TKPasture.h"
#include "TreesTestEnv.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Layer/TKGameUILayer.h"
#include "View/Widget/TKSkeletonAnimation.h"
#include "View/Widget/TKSpineNode.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/TwoCommands.h"
#include "gamekit/WarnProbe.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKIsoPasture;
using TillKeep::TKIsoPastureAnimal;
using TillKeep::TKPasture;

namespace {

const int kCowPasture = 250001;  // cows (10001): 1800 s, speed_cash 3, food 340002
const int kCow = 10001;
const long long kNow = 2000000000;

struct Row : TillKeep::TKBuildingDefault {};

TKPasture* pastureModel(const std::string& feedInfo, TillKeep::TKBuildingDefault* row = nullptr) {
  TKPasture* model = TKPasture::create();
  model->itemId = kCowPasture;
  model->dataId = 9;
  model->isoX = 40;
  model->isoY = 40;
  model->buildingRow = row != nullptr ? row : TillKeep::TKModelRows::building(kCowPasture);
  model->feedInfo = feedInfo;
  return model;
}

TKIsoPasture* pastureOf(TKPasture* model) {
  TKIsoPasture* pasture = TKIsoPasture::create();
  pasture->initData(model);
  pasture->initSkin();
  gamekit::isoStage()->addChild(pasture);
  return pasture;
}

std::vector<TKIsoPastureAnimal*> animalsOf(TKIsoPasture* pasture) {
  std::vector<TKIsoPastureAnimal*> out;
  CCArray* children = pasture->getAnimalLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    out.push_back(static_cast<TKIsoPastureAnimal*>(children->objectAtIndex(i)));
  }
  return out;
}

// Touches the animal (its tap rectangle's middle) on the stage.
void touch(TKIsoPasture* pasture, TKIsoPastureAnimal* animal) {
  const engine2d::CCRect* r = animal->getRect();
  treestest::touchAt(pasture->getAnimalLayer()->convertToWorldSpace(
      CCPoint(r->getMidX(), r->getMidY())));
}

// A package holding `count` of `itemId` (the session's dictionaries exist
// after a load).
void packageWith(int itemId, int count) {
  CCDictionary* item = CCDictionary::create();
  item->setObject(CCString::create(std::to_string(itemId)), "id");
  item->setObject(CCString::create(std::to_string(count)), "count");
  CCDictionary* items = CCDictionary::create();
  items->setObject(item, "0");
  CCDictionary* package = CCDictionary::create();
  package->setObject(items, "item");
  CCDictionary* load = CCDictionary::create();
  load->setObject(package, "package");
  treestest::session()->setLoadGameData(load);
}

using Pasture = treestest::TreesTest;

TEST_F(Pasture, AnimalsComeFromTheAnimalListByPosition) {
  gamekit::ScopedDeviceTime clock(kNow);
  // The item before ":" is not read: every animal is of the pasture's kind.
  TKIsoPasture* pasture =
      pastureOf(pastureModel("10001:0,10002:" + std::to_string(kNow - 100)));
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  ASSERT_EQ(2u, animals.size());
  std::set<int> indexes;
  for (TKIsoPastureAnimal* a : animals) {
    indexes.insert(a->getItemIndex());
    EXPECT_EQ(kCow, a->getAnimalItemId());
    EXPECT_EQ(pasture, a->getPasture());
    EXPECT_EQ(9, a->getPastureDataId());
    EXPECT_EQ(a->getItemIndex() == 0 ? 0 : 1, a->getState());
    EXPECT_EQ(a->getState(), a->getShownState());
  }
  EXPECT_EQ((std::set<int>{0, 1}), indexes);
  EXPECT_FALSE(pasture->isAllHungry());
  EXPECT_TRUE(pasture->hasFeedableAnimal());
  EXPECT_FALSE(pasture->hasHarvestableAnimal());
  pasture->removeFromParentAndCleanup(true);

  // An empty pasture has no animal; a tap opens the shop at its kind.
  gamekit::resetShop();
  TKIsoPasture* empty = pastureOf(pastureModel(""));
  EXPECT_EQ(0, empty->getAnimalCount());
  empty->onClick();
  EXPECT_EQ(1, gamekit::shopScroll().tab);
  EXPECT_EQ(kCow, gamekit::shopScroll().itemId);
  empty->removeFromParentAndCleanup(true);
}

// A tap on the pasture's footprint finds it unless a tool is being dragged
// (its cursor drawn on the cursor layer): then only a harvest, feed or
// steal tool over its picture counts. A tool left held without a drawn
// cursor (a drag whose end never came) must not hide the pasture from taps.
TEST_F(Pasture, ATapFindsThePastureUnlessAToolIsDraggedOverIt) {
  TKIsoPasture* pasture = pastureOf(pastureModel("10001:0"));
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  // On the building layer, where the stage looks for what a tap finds.
  pasture->retain();
  pasture->removeFromParentAndCleanup(false);
  stage->getBuildingLayer()->addChild(pasture);
  pasture->release();
  const TillKeep::TKBuildingDefault* row = pasture->getModel()->buildingRow;
  const CCPoint middle = TillKeep::TKMap::gridToOpengl(40 + row->gridWidth / 2,
                                                       40 + row->gridHeight / 2);
  treestest::touchAt(stage->convertToWorldSpace(middle));
  const int seedKind = 1;
  struct Case {
    const char* what;
    int toolKind;  // 0: none
    bool cursorDrawn;
    bool found;
  };
  for (const Case& c : std::vector<Case>{
           {"no tool", 0, false, true},
           {"a seed tool left held, no cursor drawn", seedKind, false, true},
           {"a seed tool dragged", seedKind, true, false},
           {"a feed tool dragged over its picture", 3, true, true},
       }) {
    std::unique_ptr<treestest::HeldTool> held;
    if (c.toolKind != 0) held = std::make_unique<treestest::HeldTool>(c.toolKind, pasture);
    if (held != nullptr && !c.cursorDrawn) held->undraw();
    EXPECT_EQ(c.found, stage->getObjectByPoint(middle.x, middle.y) == pasture) << c.what;
  }
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(Pasture, StandPointsDepthOrderAndAFullPasture) {
  gamekit::ScopedDeviceTime clock(kNow);
  auto* row = new Row();
  row->autorelease();
  row->id = kCowPasture;
  row->name = "test pasture";
  row->type = "pasture";
  row->input_idVec = {"10001"};
  row->input_max = 3;
  row->hittestposinfoVec = {"0", "0", "40", "0", "80", "0", "120"};  // odd: three points
  TKIsoPasture* pasture = pastureOf(pastureModel("10001:0,10001:0,10001:0", row));
  ASSERT_EQ(3u, pasture->getAllPtArr()->count());
  ASSERT_EQ(3u, pasture->getUnusedPtArr()->count());
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_EQ(1, static_cast<CCInteger*>(pasture->getUnusedPtArr()->objectAtIndex(i))->getValue());
  }
  // Same height: the left one first; higher animals before lower ones.
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  animals[0]->setPosition(CCPoint(50, -10));
  animals[1]->setPosition(CCPoint(10, -10));
  animals[2]->setPosition(CCPoint(30, 5));
  pasture->_sortAnimals();
  std::vector<TKIsoPastureAnimal*> sorted = animalsOf(pasture);
  EXPECT_EQ(animals[2], sorted[0]);
  EXPECT_EQ(animals[1], sorted[1]);
  EXPECT_EQ(animals[0], sorted[2]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i, sorted[i]->getZOrder());

  // A fourth animal: "buildingMaxNum", nothing changes.
  TKIsoPastureAnimal* bought = static_cast<TKIsoPastureAnimal*>(
      treestest::player()->createTKIsoAnimalByItemId(kCow));
  pasture->doToolUpAction(bought);
  EXPECT_EQ(3, pasture->getAnimalCount());
  EXPECT_EQ("10001:0,10001:0,10001:0", pasture->getModel()->feedInfo);
  // A chicken does not belong in a cow pasture.
  row->input_max = 6;
  TKIsoPastureAnimal* chicken = static_cast<TKIsoPastureAnimal*>(
      treestest::player()->createTKIsoAnimalByItemId(10002));
  pasture->doToolUpAction(chicken);
  EXPECT_EQ(3, pasture->getAnimalCount());
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(Pasture, FullMaterialStorageKeepsTheProduct) {
  gamekit::ScopedDeviceTime clock(kNow);
  packageWith(330001, 5);
  treestest::player()->materialMax = 5;
  TKIsoPasture* pasture = pastureOf(pastureModel("10001:" + std::to_string(kNow - 4000)));
  TKIsoPastureAnimal* cow = animalsOf(pasture)[0];
  ASSERT_TRUE(cow->isHarvestable());
  {
    treestest::HeldTool held(2, pasture);
    touch(pasture, cow);
    pasture->onFingerOver();
  }
  EXPECT_TRUE(cow->isHarvestable());
  bool notice = false;
  for (const std::string& call : gamekit::guiCalls())
    notice = notice || call == "showFullStorageLayer(machine)";
  EXPECT_TRUE(notice);
  // On a friend's farm nothing is harvestable offered when nothing is ready.
  TKIsoPasture* hungry = pastureOf(pastureModel("10001:0"));
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(owner);
  auto* tools = static_cast<CCArray*>(hungry->currentActionTools()->objectAtIndex(0));
  EXPECT_EQ(0u, tools->count());
  pasture->removeFromParentAndCleanup(true);
  hungry->removeFromParentAndCleanup(true);
}

TEST_F(Pasture, WalksOnlyWhileGrowingAndNeverShareAStandPoint) {
  gamekit::ScopedDeviceTime clock(kNow);
  std::srand(7);
  // Ten seconds to go: no walk, however often the tick draws.
  TKIsoPasture* late = pastureOf(pastureModel("10001:" + std::to_string(kNow - 1790)));
  TKIsoPastureAnimal* lateCow = animalsOf(late)[0];
  for (int i = 0; i < 500; ++i) lateCow->randWalk();
  EXPECT_FALSE(lateCow->getIsWalking());
  late->removeFromParentAndCleanup(true);

  const std::string growing = "10001:" + std::to_string(kNow - 100);
  TKIsoPasture* pasture = pastureOf(pastureModel(growing + "," + growing + "," + growing));
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  const unsigned int points = pasture->getAllPtArr()->count();
  for (int round = 0; round < 300; ++round) {
    for (TKIsoPastureAnimal* a : animals) {
      a->randWalk();
      if (a->getIsWalking()) a->walkCallBack();  // the walk ends at once
    }
    std::set<int> held;
    int taken = 0;
    for (unsigned int i = 0; i < points; ++i)
      taken += static_cast<CCInteger*>(pasture->getUnusedPtArr()->objectAtIndex(i))->getValue();
    for (TKIsoPastureAnimal* a : animals) held.insert(a->getSrcIdx());
    ASSERT_EQ(animals.size(), held.size()) << round;
    ASSERT_EQ(static_cast<int>(animals.size()), taken) << round;
    for (int idx : held) {
      ASSERT_EQ(1, static_cast<CCInteger*>(pasture->getUnusedPtArr()->objectAtIndex(idx))->getValue());
    }
  }
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(Pasture, TheSecondTickShowsEachAnimalsNewState) {
  gamekit::ScopedDeviceTime clock(kNow);
  TKIsoPasture* pasture = pastureOf(pastureModel("10001:" + std::to_string(kNow - 100) +
                                                 ",10001:" + std::to_string(kNow - 200)));
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  for (TKIsoPastureAnimal* a : animals) {
    EXPECT_EQ(1, a->getShownState());
    a->setFeedTime(static_cast<int>(kNow) - 4000);  // ready meanwhile
  }
  pasture->onGameTick();
  for (TKIsoPastureAnimal* a : animals) EXPECT_EQ(2, a->getShownState());
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(Pasture, AFullSetOfStandPointsEndsThePlacementDraw) {
  gamekit::ScopedDeviceTime clock(kNow);
  auto* row = new Row();
  row->autorelease();
  row->id = kCowPasture;
  row->name = "test pasture";
  row->input_idVec = {"10001"};
  row->input_max = 6;
  row->hittestposinfoVec = {"0", "0", "40", "0"};  // two points for three animals
  TKIsoPasture* pasture = pastureOf(pastureModel("10001:0,10001:0,10001:0", row));
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  ASSERT_EQ(3u, animals.size());
  int waiting = 0;
  for (TKIsoPastureAnimal* a : animals) waiting += a->getSrcIdx() < 0 ? 1 : 0;
  EXPECT_EQ(1, waiting);
  pasture->removeFromParentAndCleanup(true);
}

// -- against the local game server ----------------------------------------------------

class PastureServer : public treestest::ServerTest {
 protected:
  TKIsoPasture* placePasture(const std::string& feedInfo) {
    const int id = server.place(gameuid(), "pasture",
                                "{\"itemid\":\"250001\",\"iso_x\":\"40\",\"iso_y\":\"40\","
                                "\"feed_info\":\"" + feedInfo + "\"}");
    EXPECT_GT(id, 0);
    EXPECT_TRUE(login());
    TKPasture* model = entity<TKPasture>(id);
    EXPECT_NE(nullptr, model);
    if (model == nullptr) return nullptr;
    return pastureOf(model);
  }
};

TEST_F(PastureServer, FeedWithBoughtFoodThenHarvestOnTheServerClock) {
  ASSERT_TRUE(login());
  TKIsoPasture* pasture = placePasture("10001:0");
  ASSERT_NE(nullptr, pasture);
  TKIsoPastureAnimal* cow = animalsOf(pasture)[0];
  ASSERT_TRUE(cow->isFeedable());
  // No food: the shortage warning's purchase feeds it for cash.
  cow->buyNeedSourceBack();
  EXPECT_TRUE(cow->isProducing());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureFeed") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"packageStr", "itemid", "itemindex", "dataid", "itemtype",
                                      "userCash"}),
            paramsOf("building/PastureFeed"));
  gamekit::pumpFrames(10);
  EXPECT_TRUE(cow->isProducing());  // the server kept the feeding
  pasture->removeFromParentAndCleanup(true);

  ASSERT_TRUE(server.advanceClock(1801));
  TKIsoPasture* later = placePasture("10001:0");  // a second pasture; the first is reloaded too
  ASSERT_NE(nullptr, later);
  later->removeFromParentAndCleanup(true);
  TKPasture* first = nullptr;
  engine2d::CCArray* list = treestest::player()->entityList;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* p = dynamic_cast<TKPasture*>(list->objectAtIndex(i));
    if (p != nullptr && (first == nullptr || p->dataId < first->dataId)) first = p;
  }
  ASSERT_NE(nullptr, first);
  TKIsoPasture* again = pastureOf(first);
  TKIsoPastureAnimal* ready = animalsOf(again)[0];
  ASSERT_TRUE(ready->isHarvestable());
  {
    treestest::HeldTool held(2, again);
    touch(again, ready);
    again->onFingerOver();
  }
  EXPECT_TRUE(ready->isFeedable());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureHarvest") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"packageStr", "itemid", "itemindex", "state", "dataid",
                                      "itemtype"}),
            paramsOf("building/PastureHarvest"));
  gamekit::pumpFrames(10);
  again->removeFromParentAndCleanup(true);
  ASSERT_TRUE(login());
  EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(330001));
}

TEST_F(PastureServer, RefusedFeedingLeavesTheAnimalHungry) {
  ASSERT_TRUE(login());
  TKIsoPasture* pasture = placePasture("10001:0");
  ASSERT_NE(nullptr, pasture);
  // The screen believes there is food; the server's package has none.
  treestest::session()->updatePackageItemCountById(340002, 1);
  ASSERT_EQ(1, treestest::session()->getItemCountInPackageById(340002));
  TKIsoPastureAnimal* cow = animalsOf(pasture)[0];
  {
    treestest::HeldTool held(3, pasture);
    touch(pasture, cow);
    pasture->onFingerOver();
  }
  EXPECT_TRUE(cow->isProducing());
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(340002));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return cow->isFeedable(); }));
  EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(340002));
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(PastureServer, ABoughtAnimalJoinsThePastureAndTheServerCountsIt) {
  ASSERT_TRUE(login());
  TKIsoPasture* pasture = placePasture("");
  ASSERT_NE(nullptr, pasture);
  treestest::player()->level = 10;
  const int coins = treestest::player()->coin;
  TKIsoPastureAnimal* bought = static_cast<TKIsoPastureAnimal*>(
      treestest::player()->createTKIsoAnimalByItemId(kCow));
  pasture->doToolUpAction(bought);
  EXPECT_EQ(1, pasture->getAnimalCount());
  EXPECT_EQ("10001:0", pasture->getModel()->feedInfo);
  EXPECT_LT(treestest::player()->coin, coins);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"itemid", "upgradestr", "itemtype", "dataid", "s_coin"}),
            paramsOf("building/PastureAdd"));
  gamekit::pumpFrames(10);
  // The seed farm's player is level 3 on the server: cows are locked there,
  // so the server refuses and the animal and its price go back.
  EXPECT_EQ(0, pasture->getAnimalCount());
  EXPECT_EQ("", pasture->getModel()->feedInfo);
  EXPECT_EQ(coins, treestest::player()->coin);
  pasture->removeFromParentAndCleanup(true);
}

TEST_F(PastureServer, SpeedUpPriceAndSpeedUp) {
  ASSERT_TRUE(login());
  // (the optimistic changes are checked before the server's answers arrive)
  TKIsoPasture* pasture = placePasture("10001:0");
  TKIsoPastureAnimal* cow = animalsOf(pasture)[0];
  // The table's seconds do not tick away; "now" is read after the device
  // clock is held and after the placing's answers moved the server offset,
  // so it carries the same offset the prices use.
  gamekit::ScopedDeviceTime clock(TillKeep::CommUtil::getCurrentTime());
  const long long kNow = TillKeep::CommUtil::getCurrentTime();
  struct {
    int left, price;
  } cases[] = {{9, 0}, {10, 1}, {900, 2}, {1800, 3}, {0, 0}};
  for (const auto& c : cases) {
    cow->setFeedTime(static_cast<int>(kNow) - 1800 + c.left);
    EXPECT_EQ(c.price, cow->getSpeedPoint()) << c.left;
  }
  cow->setFeedTime(static_cast<int>(kNow) - 100);
  const int cash = treestest::player()->points;
  cow->speedUpProducing(2);
  EXPECT_TRUE(cow->isHarvestable());
  EXPECT_EQ(0, cow->remainHarvestTime());
  EXPECT_EQ(cash - 2, treestest::player()->points);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureSpeedUp") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"speed_cash", "cashCost", "itemid", "itemindex", "dataid",
                                      "itemtype"}),
            paramsOf("building/PastureSpeedUp"));
  pasture->removeFromParentAndCleanup(true);
}


TEST_F(PastureServer, FeedToolFeedsWhileFoodLastsWithoutACashOffer) {
  ASSERT_TRUE(login());
  // (the optimistic changes are checked before the server's answers arrive)
  gamekit::resetWarnLayer();
  TKIsoPasture* pasture = placePasture("10001:0,10001:0,10001:0");
  ASSERT_NE(nullptr, pasture);
  treestest::session()->updatePackageItemCountById(340002, 2);
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  {
    treestest::HeldTool held(3, pasture);
    for (TKIsoPastureAnimal* a : animals) {
      touch(pasture, a);
      pasture->onFingerOver();
    }
    EXPECT_TRUE(held.tool->getStart());
  }
  int fed = 0;
  for (TKIsoPastureAnimal* a : animals) fed += a->isProducing() ? 1 : 0;
  EXPECT_EQ(2, fed);
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(340002));
  EXPECT_TRUE(gamekit::warnShows().empty());
  // A fresh drag over the hungry one with no food offers to buy it.
  {
    treestest::HeldTool held(3, pasture);
    for (TKIsoPastureAnimal* a : animals) {
      if (!a->isFeedable()) continue;
      touch(pasture, a);
      pasture->onFingerOver();
    }
  }
  ASSERT_EQ(1u, gamekit::warnShows().size());
  EXPECT_EQ("1", gamekit::warnShows()[0].at("340002"));
  pasture->removeFromParentAndCleanup(true);
}

// A hungry animal is found under the finger anywhere on its drawn picture,
// as it faces either way: the bones alone span a thin column over its feet,
// so a finger resting on its flank fed nothing.
TEST_F(PastureServer, AFingerRestingOnTheAnimalsFlankFeedsIt) {
  ASSERT_TRUE(login());
  TKIsoPasture* pasture = placePasture("10001:0,10001:0");
  ASSERT_NE(nullptr, pasture);
  treestest::session()->updatePackageItemCountById(340002, 2);
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  ASSERT_EQ(2u, animals.size());
  // The second one faces the other way (it walked right last).
  animals[1]->setScaleX(-1.0f);
  struct Spot {
    const char* where;
    float share;  // across the picture from its left edge (>1: beyond it)
    bool feeds;
  };
  const Spot spots[] = {
      {"beyond the left flank", -0.25f, false},
      {"on the left flank", 0.12f, true},
      {"on the right flank", 0.88f, true},
  };
  for (TKIsoPastureAnimal* animal : animals) {
    TillKeep::TKSkeletonAnimation* skeleton = animal->getSpineNode()->skeleton;
    ASSERT_NE(nullptr, skeleton);
    skeleton->update(0);  // posed as on screen
    const engine2d::CCRect picture = skeleton->boundingBox();
    // Wide enough for a flank away from the bones' column.
    ASSERT_GT(picture.size.width, 50.0f);
    for (const Spot& s : spots) {
      SCOPED_TRACE(std::string(s.where) + (animal == animals[1] ? ", facing right" : ""));
      const CCPoint onPicture(picture.getMinX() + s.share * picture.size.width,
                              picture.getMinY() + 0.4f * picture.size.height);
      const bool wasHungry = animal->isFeedable();
      treestest::HeldTool held(3, pasture);
      treestest::touchAt(skeleton->convertToWorldSpace(onPicture));
      pasture->onFingerOver();
      if (!wasHungry) continue;  // fed already by the spot before
      EXPECT_EQ(s.feeds, animal->isProducing());
    }
    EXPECT_TRUE(animal->isProducing());
  }
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(340002));
  pasture->removeFromParentAndCleanup(true);
}

// Food dragged over a pasture feeds each hungry animal the finger passes,
// however quickly the finger moves: with the device clock standing still,
// every move step comes at once after the last. The interface layer once
// dropped every second step on the same object that came within 49 ms, so
// an animal under only such a step stayed hungry.
TEST_F(PastureServer, AQuickFoodDragFeedsEveryAnimalItPasses) {
  ASSERT_TRUE(login());
  TKIsoPasture* pasture = placePasture("10001:0,10001:0,10001:0");
  ASSERT_NE(nullptr, pasture);
  // Where the interface layer looks for what the finger is over.
  pasture->retain();
  pasture->removeFromParentAndCleanup(false);
  gamekit::isoStage()->getBuildingLayer()->addChild(pasture);
  pasture->release();
  treestest::session()->updatePackageItemCountById(340002, 3);
  std::vector<TKIsoPastureAnimal*> animals = animalsOf(pasture);
  ASSERT_EQ(3u, animals.size());
  // Side by side across the pasture, each under one step of the drag.
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  const engine2d::CCRect box = pasture->getBoundBox();
  for (std::size_t i = 0; i < animals.size(); ++i) {
    const CCPoint spot(box.getMinX() + box.size.width * (i + 1) / (animals.size() + 1),
                       box.getMidY());
    const CCPoint inLayer =
        pasture->getAnimalLayer()->convertToNodeSpace(stage->convertToWorldSpace(spot));
    const engine2d::CCRect* r = animals[i]->getRect();
    const CCPoint rectMiddle(r->getMidX(), r->getMidY());
    animals[i]->setPosition(animals[i]->getPosition() + (inLayer - rectMiddle));
  }
  const auto middleOf = [&](TKIsoPastureAnimal* animal) {
    const engine2d::CCRect* r = animal->getRect();
    return pasture->getAnimalLayer()->convertToWorldSpace(CCPoint(r->getMidX(), r->getMidY()));
  };
  // One move step of the drag, as the interface layer takes it: the stage
  // keeps the finger's point, then the objects under it are told.
  TillKeep::TKGameUILayer* ui = gamekit::uiLayer();
  const auto moveTo = [&](const CCPoint& world) {
    stage->setLastTouchPos(world);
    ui->onFingerOver(TillKeep::TKMap::openGlToGrid(stage->convertToNodeSpace(world)));
  };
  {
    treestest::HeldTool held(3, pasture);
    for (TKIsoPastureAnimal* animal : animals) moveTo(middleOf(animal));
    ui->highlightedTouchEnd(TillKeep::GridPoint(0, 0));
  }
  for (std::size_t i = 0; i < animals.size(); ++i) {
    EXPECT_TRUE(animals[i]->isProducing()) << "animal " << i << " left hungry";
  }
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(340002));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureFeed") == 3; }));
  pasture->removeFromParentAndCleanup(true);
}

// Two commands for one animal before either is answered, one of them failing
// or answered with the server's own figures: afterwards the screen shows what
// a new login shows.
class PastureTwoCommands : public PastureServer {
 protected:
  void SetUp() override {
    PastureServer::SetUp();
    loot = std::make_unique<treestest::EnteredLootLayer>();
  }
  void TearDown() override {
    if (shown != nullptr) shown->removeFromParentAndCleanup(true);
    loot.reset();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta);
    PastureServer::TearDown();
  }
  // A pasture with one hungry cow, fed for cash and agreed by the server.
  TKIsoPastureAnimal* fedCow() {
    syncedDelta = TillKeep::TKGlobalDefine::shared()->getDeltaTime();
    shown = placePasture("10001:0");
    if (shown == nullptr) return nullptr;
    dataId = shown->getModel()->dataId;
    TKIsoPastureAnimal* cow = animalsOf(shown)[0];
    const int sent = commandsSeen("building/PastureFeed");
    cow->buyNeedSourceBack();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureFeed") == sent + 1; }));
    gamekit::pumpFrames(30);
    return cow;
  }
  TKIsoPastureAnimal* hungryCow() {
    syncedDelta = TillKeep::TKGlobalDefine::shared()->getDeltaTime();
    shown = placePasture("10001:0");
    if (shown == nullptr) return nullptr;
    dataId = shown->getModel()->dataId;
    return animalsOf(shown)[0];
  }
  bool reload() {
    if (!login()) return false;
    shown->removeFromParentAndCleanup(true);
    shown = nullptr;
    TKPasture* model = entity<TKPasture>(dataId);
    if (model == nullptr) return false;
    shown = pastureOf(model);
    return true;
  }
  // The package, the purse and the cow as the screen shows them.
  std::string figures() {
    gamekit::pumpFrames(300);
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta);  // states on the server's clock
    const std::vector<TKIsoPastureAnimal*> animals = animalsOf(shown);
    if (animals.empty()) return std::string("animals=0\n");
    TKIsoPastureAnimal* cow = animals[0];
    const int product = TillKeep::CommUtil::toInt(cow->getAnimalRow()->outputVec[0]);
    const int state = cow->getState();
    return gamekit::figure("food", treestest::session()->getItemCountInPackageById(kFood)) +
           gamekit::figure("product", treestest::session()->getItemCountInPackageById(product)) +
           gamekit::figure("cash", treestest::player()->points) +
           gamekit::figure("exp", treestest::player()->exp) + gamekit::figure("state", state) +
           gamekit::figure("feedTime", state == 1 ? cow->getFeedTime() : 0);
  }
  // The client's clock `seconds` ahead of the server's.
  void clientAhead(int seconds) {
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta - seconds);
  }

  static constexpr int kFood = 340002;
  std::unique_ptr<treestest::EnteredLootLayer> loot;
  TKIsoPasture* shown = nullptr;
  int dataId = 0;
  int syncedDelta = 0;
};

struct TwoOnAnAnimal {
  const char* name;
  int which;
};

class PastureTwoCommandsCase : public PastureTwoCommands,
                               public ::testing::WithParamInterface<TwoOnAnAnimal> {};

TEST_P(PastureTwoCommandsCase, TheScreenShowsWhatTheServerKept) {
  ASSERT_TRUE(login());
  gamekit::TwoCommands two;
  two.screen = [&] { return figures(); };
  two.reload = [&] { return reload(); };
  TKIsoPastureAnimal* cow = nullptr;
  switch (GetParam().which) {
    case 0:  // no cash on the server; the cow is not ready there
      cow = fedCow();
      ASSERT_NE(nullptr, cow);
      ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
      treestest::player()->points = 0;
      two.first = [cow] { cow->speedUpProducing(3); };
      two.second = [cow] { cow->showHarvestProgressBar(); };
      break;
    case 1:  // the screen's clock runs ahead; the offer is below the price
      cow = hungryCow();
      ASSERT_NE(nullptr, cow);
      clientAhead(30);
      two.first = [cow] { cow->buyNeedSourceBack(); };
      two.second = [cow] { cow->speedUpProducing(1); };
      break;
    case 2:  // the offer is above the price
      cow = hungryCow();
      ASSERT_NE(nullptr, cow);
      two.first = [cow] { cow->buyNeedSourceBack(); };
      two.second = [cow] { cow->speedUpProducing(5); };
      break;
    case 3:
      cow = hungryCow();
      ASSERT_NE(nullptr, cow);
      two.first = [cow] { cow->buyNeedSourceBack(); };
      two.second = [cow] { cow->speedUpProducing(3); };
      two.dropSecond = true;
      break;
    case 4:  // ready only on the screen's clock
      cow = fedCow();
      ASSERT_NE(nullptr, cow);
      clientAhead(1900);
      two.first = [cow] { cow->showHarvestProgressBar(); };
      two.second = [cow] { cow->buyNeedSourceBack(); };
      break;
    case 5:  // ready on both clocks
      cow = fedCow();
      ASSERT_NE(nullptr, cow);
      ASSERT_TRUE(server.advanceClock(1900));
      clientAhead(1900);
      two.first = [cow] { cow->showHarvestProgressBar(); };
      two.second = [cow] { cow->buyNeedSourceBack(); };
      break;
    default:
      FAIL() << "no such case";
  }
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

INSTANTIATE_TEST_SUITE_P(
    Animal, PastureTwoCommandsCase,
    ::testing::Values(TwoOnAnAnimal{"SpeedUpRefusedThenTheHarvestAfterItRefused", 0},
                      TwoOnAnAnimal{"FeedKeptAtTheServersTimeSpeedUpRefused", 1},
                      TwoOnAnAnimal{"FeedKeptSpeedUpKeptAtTheServersPrice", 2},
                      TwoOnAnAnimal{"FeedKeptSpeedUpDroppedUnsent", 3},
                      TwoOnAnAnimal{"HarvestRefusedThenTheFeedAfterItRefused", 4},
                      TwoOnAnAnimal{"HarvestKeptItsYieldAndExperienceThenFeedKept", 5}),
    [](const ::testing::TestParamInfo<TwoOnAnAnimal>& info) {
      return std::string(info.param.name);
    });

}  // namespace
