// The zoo-animal house and its animals: the house's level looks and reward
// limit, the zoo animals' age, tap-menu tools and roaming paces, and buying
// an animal by dropping it on the house against the local game server (kept,
// or refused and taken back).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCString;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKIsoPet;
using TillKeep::TKNewAnimal;
using TillKeep::TKNewAnimalHouse;

namespace {

const int kHouse = 220051;
const int kPig = 10020;      // a grade 1 pig: 1000 coins from level 13, cares 5 times
const int kKitten = 10013;   // a pet, not a zoo animal
const long long kNow = 2000000000;

TKNewAnimalHouse* houseModel(int level, int animals) {
  TKNewAnimalHouse* model = TKNewAnimalHouse::create();
  model->itemId = kHouse;
  model->dataId = 5;
  model->isoX = 13;
  model->isoY = 81;
  model->buildingRow = TillKeep::TKModelRows::building(kHouse);
  model->houseLevel = level;
  for (int i = 0; i < animals; ++i) model->addAnimal("10020:1:1:0:0:1");
  return model;
}

// Lets go of every animal the manager keeps, so the next case starts bare.
void releaseAnimals() {
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
  }
  manager->stop();
  manager->clearMyPetData();
  manager->setAniHome(nullptr);
  manager->setAniHomeDataId(0);
}

int zooViews() {
  int n = 0;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    n += dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i)) != nullptr ? 1 : 0;
  }
  return n;
}

class ZooHouse : public treestest::TreesTest {
 protected:
  void TearDown() override {
    releaseAnimals();
    treestest::TreesTest::TearDown();
  }
};

TEST_F(ZooHouse, RewardLimitAndLevelLooks) {
  struct {
    int level;
    int animals;
    bool full;
  } limits[] = {{1, 18, false}, {1, 19, true}, {8, 32, false}, {8, 33, true}, {10, 33, true}};
  for (const auto& c : limits) {
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->TKIsoEntity::initData(houseModel(c.level, c.animals));
    EXPECT_EQ(c.full, view->isFull()) << "level " << c.level << ", " << c.animals << " animals";
  }
  struct {
    int level;
    int look;
    int idle;
    int click;
  } looks[] = {{1, 1, 0, 1}, {3, 1, 0, 1}, {4, 2, 2, 3}, {6, 2, 2, 3}, {7, 3, 4, 5}};
  for (const auto& c : looks) {
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->TKIsoEntity::initData(houseModel(c.level, 0));
    view->emptyStateSwitch();
    EXPECT_EQ(c.look, view->getNewAniHouseLevel()) << "level " << c.level;
    EXPECT_EQ(c.idle, view->getIdleIndex()) << "level " << c.level;
    EXPECT_EQ(c.click, view->getClickIndex()) << "level " << c.level;
  }
}

TEST_F(ZooHouse, TheHouseMakesItsAnimalsWithTheirAgeAndTools) {
  gamekit::ScopedDeviceTime clock(kNow);
  const std::string now = std::to_string(kNow);
  TKNewAnimalHouse* model = houseModel(1, 0);
  // Young and waiting; grown and hungry but never petted; grown, petted
  // fully and hungry.
  model->addAnimal("10020:" + now + ":0:0:0:2");
  model->addAnimal("10020:" + std::to_string(kNow - 9000) + ":" + std::to_string(kNow - 8000) +
                   ":0:0:3");
  model->addAnimal("10020:" + std::to_string(kNow - 9000) + ":" + std::to_string(kNow - 8000) +
                   ":5:0:4");
  TKIsoNewAnimalHouse* house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  gamekit::isoStage()->addChild(house);
  ASSERT_EQ(3, zooViews());
  std::vector<TKIsoNewAnimal*> animals(3, nullptr);
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->getNewAnimal());
    animals[view->getNewAnimal()->dataId] = view;
  }
  EXPECT_EQ("Little_", animals[0]->getState());
  EXPECT_EQ("Big_", animals[1]->getState());
  // Tools: (id, kind) pairs in the first list.
  auto tools = [](TKIsoNewAnimal* view) {
    std::vector<std::string> out;
    CCArray* pairs = static_cast<CCArray*>(view->currentActionTools()->objectAtIndex(0));
    for (unsigned int i = 0; i + 1 < pairs->count(); i += 2) {
      out.push_back(static_cast<CCString*>(pairs->objectAtIndex(i))->getCString() + std::string(":") +
                    std::to_string(static_cast<CCInteger*>(pairs->objectAtIndex(i + 1))->getValue()));
    }
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"animalCaress:17"}), tools(animals[0]));
  EXPECT_EQ((std::vector<std::string>{"animalCaress:17", "333011:20"}), tools(animals[1]));
  EXPECT_EQ((std::vector<std::string>{"animalMateing:18", "333011:20"}), tools(animals[2]));
  // The young one's wait and the price of ending it.
  EXPECT_EQ(7200, animals[0]->getLeftTime());
  EXPECT_EQ(7200, animals[0]->getTotalTime());
  CCArray* tips = animals[0]->getStatusTips();
  ASSERT_EQ(3u, tips->count());
  EXPECT_STREQ("7200", static_cast<CCString*>(tips->objectAtIndex(1))->getCString());
  // The temperament's paces and radius (temperament 3, a "calm" pig:
  // "4_8", "4_9").
  EXPECT_EQ(4, animals[1]->getWalkRate());
  EXPECT_EQ(8, animals[1]->getRunRate());
  EXPECT_EQ(4, animals[1]->getRoamRadiusMin());
  EXPECT_EQ(9, animals[1]->getRoamRadiusMax());
  // A drop on the house of a pet, or of anything but an animal, buys nothing.
  TKIsoPet* kitten = TKIsoPet::create();
  kitten->initCursor(kKitten);
  house->doToolUpAction(kitten);
  house->doToolUpAction(engine2d::CCNode::create());
  EXPECT_EQ(3, model->getAnimalCount());
  house->removeFromParentAndCleanup(true);
}

TEST_F(ZooHouse, PaceAndRadiusDraws) {
  struct {
    float roll;
    bool idleBefore;
    int pace;
  } paces[] = {{0.0f, false, 1},  {2.9f, false, 1}, {3.0f, false, 3}, {6.0f, false, 3},
               {6.1f, false, 5},  {9.9f, false, 5}, {9.9f, true, 3}};
  for (const auto& c : paces) {
    EXPECT_EQ(c.pace, TKIsoNewAnimal::paceOf(c.roll, 3, 6, c.idleBefore)) << c.roll;
  }
  EXPECT_EQ(4, TKIsoNewAnimal::roamLimit(0, 4, 9));
  EXPECT_EQ(8, TKIsoNewAnimal::roamLimit(9, 4, 9));
  // Equal radii leave nothing to draw from: no division by zero.
  EXPECT_EQ(5, TKIsoNewAnimal::roamLimit(123, 5, 5));
}

TEST_F(ZooHouse, ThePurchaseReplysFiguresCountWhenTheyAreWholeNumbers) {
  struct {
    const char* points;
    const char* coin;
    int cash;
    int coins;
  } cases[] = {{"3", "900", 3, 900},        {"0", "0", 0, 0},        {nullptr, nullptr, 7, 1000},
               {"-5", "abc", 7, 1000},      {"", "1e3", 7, 1000},    {"1234567890", "12", 7, 12}};
  for (const auto& c : cases) {
    engine2d::CCDictionary* data = engine2d::CCDictionary::create();
    if (c.points != nullptr) data->setObject(CCString::create(c.points), "s_points");
    if (c.coin != nullptr) data->setObject(CCString::create(c.coin), "s_coin");
    int cash = -1, coins = -1;
    TKIsoNewAnimalHouse::paidFigures(data, 7, 1000, cash, coins);
    EXPECT_EQ(c.cash, cash) << (c.points != nullptr ? c.points : "none");
    EXPECT_EQ(c.coins, coins) << (c.coin != nullptr ? c.coin : "none");
  }
}

// -- against the local game server ----------------------------------------------------

class ZooServer : public treestest::ServerTest {
 protected:
  void TearDown() override {
    releaseAnimals();
    treestest::ServerTest::TearDown();
  }

  // Logs in on a farm of `level` with coins: the house comes at level 12.
  TKIsoNewAnimalHouse* houseAtLevel(int level) {
    EXPECT_TRUE(login());
    EXPECT_TRUE(server.setPlayer(gameuid(), "{\"level\":" + std::to_string(level) +
                                                 ",\"coin\":50000}"));
    return reloadHouse();
  }

  // Loads the farm again and shows its house.
  TKIsoNewAnimalHouse* reloadHouse() {
    EXPECT_TRUE(login());
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    EXPECT_NE(nullptr, model);
    if (model == nullptr) return nullptr;
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->addChild(view);
    return view;
  }

  void drop(TKIsoNewAnimalHouse* house, int itemId) {
    TKIsoPet* copy = TKIsoPet::create();
    copy->initCursor(itemId);
    house->doToolUpAction(copy);
  }
};

TEST_F(ZooServer, ABoughtAnimalJoinsTheHouseAndTheServerKeepsIt) {
  TKIsoNewAnimalHouse* house = houseAtLevel(14);
  ASSERT_NE(nullptr, house);
  const int coins = treestest::player()->coin;
  drop(house, kPig);
  TKNewAnimalHouse* model = house->getHouseModel();
  ASSERT_EQ(1, model->getAnimalCount());
  EXPECT_EQ(1, zooViews());
  EXPECT_EQ(coins - 1000, treestest::player()->coin);
  const std::string record = static_cast<CCString*>(model->getAnimalArray()->objectAtIndex(0))
                                 ->getCString();
  std::vector<std::string> fields;
  TillKeep::CommUtil::splitStr(record, ":", fields);
  ASSERT_EQ(6u, fields.size());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"itemtype", "dataid", "itemid", "character"}),
            paramsOf("building/PastureAdd"));
  gamekit::pumpFrames(10);
  EXPECT_EQ(1, model->getAnimalCount());
  EXPECT_EQ(coins - 1000, treestest::player()->coin);
  house->removeFromParentAndCleanup(true);
  releaseAnimals();
  // The server kept the animal with the temperament the screen drew.
  TKIsoNewAnimalHouse* again = reloadHouse();
  ASSERT_NE(nullptr, again);
  ASSERT_EQ(1, again->getHouseModel()->getAnimalCount());
  std::vector<std::string> kept;
  TillKeep::CommUtil::splitStr(
      static_cast<CCString*>(again->getHouseModel()->getAnimalArray()->objectAtIndex(0))
          ->getCString(),
      ":", kept);
  ASSERT_GE(kept.size(), 6u);
  EXPECT_EQ(std::to_string(kPig), kept[0]);
  EXPECT_EQ(fields[5], kept[5]);
  EXPECT_EQ(coins - 1000, treestest::player()->coin);
  again->removeFromParentAndCleanup(true);
}

// The shop hands a zoo animal out as a walking animal. Dropped on free
// ground of the zone it is bought into the house and stands where it was
// dropped; dropped on the zone's fence nothing is bought.
TEST_F(ZooServer, APigDraggedOutOfTheShopIsBoughtWhereItIsDroppedInTheZone) {
  TKIsoNewAnimalHouse* shown = houseAtLevel(14);
  ASSERT_NE(nullptr, shown);
  TKNewAnimalHouse* model = shown->getHouseModel();
  ASSERT_NE(nullptr, model);
  model->retain();
  shown->removeFromParentAndCleanup(true);
  // On the stage's building layer, where the drop looks for the house.
  TKIsoNewAnimalHouse* house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  model->release();
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  stage->addIsoObject(house, TillKeep::TKGameIsoStageLayer::kBuildingTag, model->dataId, false);
  TillKeep::TKIsoUnmoveable2* fence = TillKeep::TKIsoUnmoveable2::create();
  fence->initDataById(TillKeep::TKIsoUnmoveable2::kRailingWest);
  fence->initSkin();
  stage->addIsoObject(fence, TillKeep::TKGameIsoStageLayer::kBuildingTag,
                      TillKeep::TKIsoUnmoveable2::kRailingWest, false);
  const int coins = treestest::player()->coin;
  struct Case {
    const char* what;
    TillKeep::GridPoint cell;
    int animals;  // in the house afterwards
  } cases[] = {
      {"on the fence", TillKeep::GridPoint(fence->getModel()->isoX + 2, fence->getModel()->isoY),
       0},
      {"on free ground of the zone", TillKeep::GridPoint(36, 88), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine2d::CCNode* copy = TillKeep::ShopItem::dragCopyOf(kPig);
    ASSERT_NE(nullptr, dynamic_cast<TKIsoPet*>(copy));
    copy->retain();
    stage->doToolUpAction(c.cell, copy);
    copy->release();
    ASSERT_EQ(c.animals, house->getHouseModel()->getAnimalCount());
  }
  ASSERT_EQ(1, zooViews());
  auto* pig = dynamic_cast<TKIsoNewAnimal*>(PetManger::shared()->getAnimalList()->lastObject());
  ASSERT_NE(nullptr, pig);
  // Drawn where it was dropped (its model may be a step into its first walk).
  const engine2d::CCPoint dropped = TillKeep::TKMap::gridToOpengl(36, 88);
  EXPECT_EQ(dropped.x, pig->getPositionX());
  EXPECT_EQ(dropped.y, pig->getPositionY());
  EXPECT_LE(std::abs(pig->getModel()->isoX - 36) + std::abs(pig->getModel()->isoY - 88), 2);
  EXPECT_EQ(coins - 1000, treestest::player()->coin);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  fence->removeFromParentAndCleanup(true);
  house->removeFromParentAndCleanup(true);
  releaseAnimals();
  TKIsoNewAnimalHouse* again = reloadHouse();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(1, again->getHouseModel()->getAnimalCount());
  EXPECT_EQ(coins - 1000, treestest::player()->coin);
  again->removeFromParentAndCleanup(true);
}

TEST_F(ZooServer, ARefusedPurchaseTakesTheAnimalAndItsPriceBack) {
  // Level 12 has the house but no zoo animal for sale: the server refuses
  // what a screen that believes in level 14 buys.
  TKIsoNewAnimalHouse* house = houseAtLevel(12);
  ASSERT_NE(nullptr, house);
  treestest::player()->level = 14;
  const int coins = treestest::player()->coin;
  drop(house, kPig);
  EXPECT_EQ(1, house->getHouseModel()->getAnimalCount());
  EXPECT_EQ(1, zooViews());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return house->getHouseModel()->getAnimalCount() == 0; }));
  EXPECT_EQ(0, zooViews());
  EXPECT_EQ(coins, treestest::player()->coin);
  house->removeFromParentAndCleanup(true);
}

TEST_F(ZooServer, AFullHouseBuysNothing) {
  TKIsoNewAnimalHouse* house = houseAtLevel(14);
  ASSERT_NE(nullptr, house);
  TKNewAnimalHouse* model = house->getHouseModel();
  for (int i = 0; i < model->getCapacity(); ++i) model->addAnimal("10020:1:1:0:0:1");
  const int coins = treestest::player()->coin;
  drop(house, kPig);
  gamekit::pumpFrames(10);
  EXPECT_EQ(0, commandsSeen("building/PastureAdd"));
  EXPECT_EQ(model->getCapacity(), model->getAnimalCount());
  EXPECT_EQ(coins, treestest::player()->coin);
  house->removeFromParentAndCleanup(true);
}

}  // namespace
