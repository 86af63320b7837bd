// Where a map object may stand: the map bounds, the band kept for the road,
// the depth limit, collisions (pets and zoo animals never block, roads do)
// and the spacing of linked decorations.

#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "MoveTestEnv.h"
#include "Util/Map/GridPoint.h"
#include "testkit/LogSink.h"

using TillKeep::GridPoint;
using TillKeep::TKGameController;

namespace movetest {
namespace {

TKGameController* controller() { return TKGameController::shared(); }

class PlacementRules : public MoveTest {
 protected:
  bool allowed(Footprint* entity, int x, int y) {
    GridPoint cell(x, y);
    return controller()->canMoveCheck(stage->getBuildingLayer(), entity, cell);
  }
};

TEST_F(PlacementRules, BoundsBandAndDepth) {
  struct Case {
    const char* what;
    int x, y, w, h, itemId;
    bool allowed;
  } cases[] = {
      {"far corner in the band", 27, 24, 2, 2, 0, false},
      {"origin and far corner outside the band, above it", 30, 20, 2, 2, 0, true},
      {"crosses the band from above", 30, 22, 1, 10, 0, false},
      {"origin in the band", 40, 28, 1, 1, 0, false},
      {"left of the band", 20, 28, 2, 2, 0, true},
      {"y + h = 70", 0, 68, 1, 2, 0, false},
      {"y + h = 70 for the back fence", 0, 68, 1, 1, 231000, true},
      {"y + h = 69", 0, 67, 1, 2, 0, true},
      {"x + w = 54", 52, 0, 2, 2, 0, true},
      {"x + w = 55", 53, 0, 2, 2, 0, false},
      {"y + h = 150 even for the back fence", 0, 149, 1, 1, 231000, false},
      {"x below the map", -32, 0, 1, 1, 0, false},
      {"x at the map's edge", -31, 0, 1, 1, 0, true},
      {"y below the map", 0, -34, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Footprint* entity = Footprint::make(0, 0, c.w, c.h, c.itemId);
    EXPECT_EQ(allowed(entity, c.x, c.y), c.allowed);
  }
  // A missing layer or object answers yes; the check of collisions no.
  GridPoint cell(40, 28);
  EXPECT_TRUE(controller()->canMoveCheck(nullptr, Footprint::make(0, 0, 1, 1), cell));
  EXPECT_TRUE(controller()->canMoveCheck(stage->getBuildingLayer(), nullptr, cell));
  EXPECT_FALSE(controller()->moveCheckOver(nullptr, Footprint::make(0, 0, 1, 1), cell));
}

TEST_F(PlacementRules, CollisionsSkipPetsAndZooAnimalsButNotRoads) {
  Footprint* plot = Footprint::make(0, 0, 2, 2);
  Footprint* other = Footprint::make(10, 10, 2, 2);
  place(other);
  EXPECT_FALSE(allowed(plot, 11, 11));  // overlaps
  EXPECT_TRUE(allowed(plot, 12, 10));   // touches only: half-open ranges
  EXPECT_TRUE(allowed(plot, 8, 10));

  for (const char* kind : {"TKIsoPet", "TKIsoNewAnimal"}) {
    SCOPED_TRACE(kind);
    Footprint* animal = Footprint::make(4, 4, 1, 1);
    animal->setClassName(kind);
    place(animal);
    EXPECT_TRUE(allowed(plot, 3, 3));
    animal->clearTiles();
    animal->removeFromParentAndCleanup(true);
  }
  Footprint* road = Footprint::make(-5, -5, 1, 1);
  stage->getFloorLayer()->addChild(road);
  road->initTiles();
  EXPECT_FALSE(allowed(plot, -6, -6));
  EXPECT_TRUE(allowed(plot, -8, -8));
  // The moving object never collides with itself.
  EXPECT_TRUE(allowed(other, 11, 11));
}

TEST_F(PlacementRules, LinkedDecorationsKeepTwoCellsFromTheirOwnKind) {
  const int fence = 290001;
  const int bale = 290002;
  Footprint* placed = Footprint::make(0, 0, 1, 1, fence, true);
  place(placed);
  struct Case {
    int x, y, itemId;
    bool allowed;
  } cases[] = {
      {1, 0, fence, false}, {2, 0, fence, false}, {3, 0, fence, true},  {0, -2, fence, false},
      {0, 1, fence, false}, {2, 0, bale, true},   {1, 1, fence, true},  {-2, 0, fence, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " item " +
                 std::to_string(c.itemId));
    Footprint* moving = Footprint::make(20, 20, 1, 1, c.itemId, true);
    EXPECT_EQ(allowed(moving, c.x, c.y), c.allowed);
  }
  // A plain object is kept off a linked object's tiles only.
  Footprint* plain = Footprint::make(20, 20, 1, 1);
  EXPECT_TRUE(allowed(plain, 1, 0));
}

TEST_F(PlacementRules, AZooAnimalStandsOnWalkableTilesAndItsMoveSendsNothing) {
  Footprint* animal = Footprint::make(3, 3, 1, 1);
  animal->setClassName("TKIsoNewAnimal");
  animal->clearTiles();  // animals hold no tiles
  EXPECT_TRUE(allowed(animal, 3, 3));
  Footprint* shed = Footprint::make(4, 4, 1, 1);
  place(shed);
  EXPECT_FALSE(allowed(animal, 4, 4));  // an object's tile is not walkable
  EXPECT_FALSE(allowed(animal, 500, 500));  // no tile there
  Footprint* object = Footprint::make(6, 6, 1, 1);
  animal->getModel()->dataId = 7;
  object->getModel()->dataId = 8;
  testkit::LogSink log;
  controller()->doMoved(stage->getBuildingLayer(), animal);
  EXPECT_EQ(log.count("building/Move"), 0);
  controller()->doMoved(stage->getBuildingLayer(), object);  // unsigned here: never leaves
  EXPECT_EQ(log.count("building/Move"), 1);
  // Only a zoo animal goes straight into move mode from its own tap.
  EXPECT_FALSE(stage->animalEnterMoving(object));
  stage->getBuildingLayer()->addChild(animal);
  EXPECT_TRUE(stage->animalEnterMoving(animal));
  EXPECT_TRUE(stage->getIsMoveMode());
  EXPECT_TRUE(stage->getIsAniMoving());
  stage->forceStopMoveEntity();
  EXPECT_FALSE(stage->getIsAniMoving());
}

}  // namespace
}  // namespace movetest
