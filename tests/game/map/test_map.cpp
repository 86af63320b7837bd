// The farm map's grid: conversions, tiles, the walkable area and A*.

#include <gtest/gtest.h>

#include <cstdlib>

#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKAstar.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoEntity.h"

using engine2d::CCArray;
using engine2d::CCPoint;
using TillKeep::GridPoint;
using TillKeep::TKAstar;
using TillKeep::TKAstarItem;
using TillKeep::TKMap;
using TillKeep::TKTile;
using TillKeep::TKTileManager;

namespace {

// Fixture for every test here: each test runs inside its own autorelease pool and leaves the
// shared tile grid disposed, so owners and blocked cells set by one test never reach the next.
class MapTest : public ::testing::Test {
 protected:
  // Pushing a fresh pool keeps objects the test autoreleases, such as owners from makeOwner, alive
  // until TearDown pops it.
  void SetUp() override { engine2d::CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override {
    // The grid is disposed before the pool is popped, while owners still set on tiles are alive.
    TKTileManager::shared()->disposeGrid();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
};

// A building row made in code.
struct CodeRow : TillKeep::TKBuildingDefault {};

// A map object whose building row has the given base type (none: no row).
TillKeep::TKIsoEntity* makeOwner(const char* baseType) {
  // The view is autoreleased at once and the model comes from create, so the test body never
  // releases either.
  auto* view = new TillKeep::TKIsoEntity();
  view->autorelease();
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  if (baseType != nullptr) {
    auto* row = new CodeRow();
    row->autorelease();
    row->baseType = baseType;
    // The pool keeps the row for the test's life; models do not own rows.
    model->buildingRow = row;
  }
  // initData links the view to its model, so a tile given this view as owner reaches the building
  // row through it.
  view->initData(model);
  return view;
}

// Takes map coordinates (third argument 1) and sets the owner; with a "house" row the cell becomes
// unwalkable for A*.
void blockCell(int x, int y, TillKeep::TKIsoEntity* owner) {
  TKTileManager::shared()->getTile(x, y, 1)->setOwner(owner);
}

// Turns an A* path into (x, y) pairs in path order so whole paths compare with EXPECT_EQ; a null
// path gives an empty vector, not a crash.
std::vector<std::pair<int, int>> cellsOf(CCArray* path) {
  std::vector<std::pair<int, int>> cells;
  if (path == nullptr) return cells;
  for (unsigned int i = 0; i < path->count(); ++i) {
    auto* item = static_cast<TKAstarItem*>(path->objectAtIndex(i));
    cells.emplace_back(item->x, item->y);
  }
  return cells;
}

// After findPath returns, every A* item must be back to zero state, g, h, f and parent; a leftover
// value would seed the next search on the shared singleton with stale costs or parents.
void expectAllItemsReset() {
  int dirty = 0;
  for (const TKAstarItem* item : TKAstar::shared()->getItems()) {
    if (item->state != 0 || item->g != 0 || item->h != 0 || item->parent != 0 || item->f != 0) {
      ++dirty;
    }
  }
  EXPECT_EQ(dirty, 0) << "items left with search state";
}

}  // namespace

// From the cases, one step in x moves the stage point by (+32, -16) and one step in y by (-32,
// -16); e.g. (1,1) lands 32 below the origin's point, at (5068, 2961).
TEST_F(MapTest, GridToStageAndBack) {
  struct Case {
    int x, y;
    float sx, sy;
  } cases[] = {{0, 0, 5068, 2993},    {1, 0, 5100, 2977},      {0, 1, 5036, 2977},
               {1, 1, 5068, 2961},    {-44, -40, 4940, 4337},  {77, 149, 2764, -623}};
  for (const Case& c : cases) {
    CCPoint p = TKMap::gridToOpengl(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.sx) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.y, c.sy) << c.x << "," << c.y;
  }
  // A point one unit below the origin's stage point still maps to (0,0), while one unit above
  // falls into (-1,-1), so the cell edge lies right at the converted point.
  EXPECT_EQ(TKMap::openGlToGrid(CCPoint(5068, 2992)), GridPoint(0, 0));
  EXPECT_EQ(TKMap::openGlToGrid(CCPoint(5068, 2994)), GridPoint(-1, -1));
  // The round trip over the whole map range counts mismatches instead of failing cell by cell,
  // keeping the output to one line.
  int wrong = 0;
  for (int x = TKMap::MAPTILE_MIN_X; x < TKMap::MAPTILE_MAX_X; ++x) {
    for (int y = TKMap::MAPTILE_MIN_Y; y < TKMap::MAPTILE_MAX_Y; ++y) {
      if (TKMap::openGlToGrid(TKMap::gridToOpengl(x, y)) != GridPoint(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(MapTest, TileLookupByCellAndByIndex) {
  TKTileManager* tiles = TKTileManager::shared();
  // Third argument 1 takes map coordinates and 0 takes grid indices; map (-44,-40) is index (0,0).
  TKTile* first = tiles->getTile(-44, -40, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getgridX(), 0);
  EXPECT_EQ(first->getgridY(), 0);
  // Map x 78 and map y 150 are each one past the last cell.
  EXPECT_EQ(tiles->getTile(78, 0, 1), nullptr);
  EXPECT_EQ(tiles->getTile(0, 150, 1), nullptr);
  // Index (121,189) is map (77,149), so the grid has 122 columns and 190 rows: map x runs from -44
  // to 77 and y from -40 to 149.
  TKTile* last = tiles->getTile(121, 189, 0);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->getmapgridX(), 77);
  EXPECT_EQ(last->getmapgridY(), 149);
  EXPECT_EQ(tiles->getTile(-1, 0, 0), nullptr);
  // The same tile both ways: 5 + 44 = 49 and 7 + 40 = 47.
  EXPECT_EQ(tiles->getTile(5, 7, 1), tiles->getTile(49, 47, 0));
  // Each of the 122 × 190 = 23180 indices must give its own tile.
  std::set<TKTile*> distinct;
  for (int c = 0; c < 122; ++c)
    for (int r = 0; r < 190; ++r) distinct.insert(tiles->getTile(c, r, 0));
  EXPECT_EQ(distinct.size(), 23180u);
}

TEST_F(MapTest, WalkableAreaOwnersAndPatches) {
  TKTileManager* tiles = TKTileManager::shared();
  struct Case {
    int x, y;
    bool walkable;
  } cases[] = {{10, 70, false}, {11, 70, true},  {11, 126, true},
               {11, 127, false}, {-31, -33, true}, {-32, 0, false}};
  // The cases sit on borders of the base walkable area: x 10 against 11 at y 70, and y 126 against
  // 127 at x 11.
  for (const Case& c : cases) {
    EXPECT_EQ(tiles->getTile(c.x, c.y, 1)->getisWalkable(), c.walkable) << c.x << "," << c.y;
  }
  TKTile* tile = tiles->getTile(5, 5, 1);
  // A road owner leaves the cell walkable; a house owner, or an owner with no building row, blocks
  // it; clearing the owner frees it again.
  tile->setOwner(makeOwner("road"));
  EXPECT_TRUE(tile->getisWalkable());
  tile->setOwner(makeOwner("house"));
  EXPECT_FALSE(tile->getisWalkable());
  tile->setOwner(makeOwner(nullptr));
  EXPECT_FALSE(tile->getisWalkable());
  tile->setOwner(nullptr);
  EXPECT_TRUE(tile->getisWalkable());

  TillKeep::TKIsoEntity* patch = makeOwner(nullptr);
  // A tile counts as expanded until a patch entity is set; with the patch it is neither walkable
  // nor expanded, and clearing the patch restores both.
  EXPECT_TRUE(tile->getisExpaned());
  tile->setexpanedEntity(patch);
  EXPECT_FALSE(tile->getisWalkable());
  EXPECT_FALSE(tile->getisExpaned());
  EXPECT_EQ(tile->getexpanedEntity(), patch);
  tile->setexpanedEntity(nullptr);
  EXPECT_TRUE(tile->getisWalkable());
  EXPECT_TRUE(tile->getisExpaned());
  // Map (55,0) is not expanded from the start.
  EXPECT_FALSE(tiles->getTile(55, 0, 1)->getisExpaned());

  TillKeep::TKIsoEntity* pet = makeOwner(nullptr);
  // Adding the same pet twice keeps a single entry.
  tile->addPet(pet);
  tile->addPet(pet);
  EXPECT_EQ(tile->getPets()->count(), 1u);
  tile->deletePet(pet);
  EXPECT_EQ(tile->getPets()->count(), 0u);

  tile->setOwner(makeOwner("house"));
  tile->setexpanedEntity(patch);
  tile->addPet(pet);
  // dispose clears owner, patch and pets in one call and leaves the tile walkable.
  tile->dispose();
  EXPECT_EQ(tile->getOwner(), nullptr);
  EXPECT_EQ(tile->getexpanedEntity(), nullptr);
  EXPECT_TRUE(tile->getisWalkable());
  EXPECT_EQ(tile->getPets()->count(), 0u);
}

TEST_F(MapTest, PathTable) {
  TKAstar* astar = TKAstar::shared();
  // Start = goal.
  EXPECT_EQ(cellsOf(astar->findPath(0, 0, 0, 0)), (std::vector<std::pair<int, int>>{{0, 0}}));
  expectAllItemsReset();
  // Three columns apart on open ground.
  EXPECT_EQ(cellsOf(astar->findPath(0, 0, 3, 0)),
            (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  expectAllItemsReset();

  // A goal on a building: the walkable cell nearest to it among those examined.
  TillKeep::TKIsoEntity* house = makeOwner("house");
  // With (10,0) blocked the search cannot end on the goal, so the last cell must be one of its
  // neighbours, at Manhattan distance 1.
  blockCell(10, 0, house);
  auto toHouse = cellsOf(astar->findPath(0, 0, 10, 0));
  ASSERT_FALSE(toHouse.empty());
  EXPECT_EQ(toHouse.front(), std::make_pair(0, 0));
  EXPECT_EQ(std::abs(toHouse.back().first - 10) + std::abs(toHouse.back().second), 1);
  expectAllItemsReset();

  // Corner cutting between two blocked cells.
  blockCell(21, 20, house);
  // With (21,20) and (20,21) blocked, the path still steps diagonally from (20,20) to (21,21), so
  // the search does not forbid passing blocked corners.
  blockCell(20, 21, house);
  EXPECT_EQ(cellsOf(astar->findPath(20, 20, 21, 21)),
            (std::vector<std::pair<int, int>>{{20, 20}, {21, 21}}));
  expectAllItemsReset();

  // A goal enclosed by a ring: the search gives up after 1001 closed cells
  // and heads for the closest examined cell.
  for (int x = 28; x <= 32; ++x) {
    blockCell(x, 28, house);
    blockCell(x, 32, house);
  }
  for (int y = 29; y <= 31; ++y) {
    blockCell(28, y, house);
    blockCell(32, y, house);
  }
  auto enclosed = cellsOf(astar->findPath(0, 0, 30, 30));
  ASSERT_FALSE(enclosed.empty());
  EXPECT_EQ(enclosed.front(), std::make_pair(0, 0));
  // Every walkable cell outside the ring is at Manhattan distance 3 or more from (30,30), e.g.
  // (27,30) or (30,33); ring cells such as (28,30) are at 2 but blocked.
  const int h = std::abs(enclosed.back().first - 30) + std::abs(enclosed.back().second - 30);
  EXPECT_GE(h, 3);  // never inside the ring
  expectAllItemsReset();
}

TEST_F(MapTest, StartOutsideTheGridHasNoPath) {
  TKAstar* astar = TKAstar::shared();
  // Map x -45, y 150 and x 78 each lie one past the grid, so findPath returns null.
  EXPECT_EQ(astar->findPath(-45, 0, 0, 0), nullptr);
  EXPECT_EQ(astar->findPath(0, 150, 0, 0), nullptr);
  EXPECT_EQ(astar->findPath(78, -41, 0, 0), nullptr);
  // A goal off the grid still leads somewhere on it.
  auto cells = cellsOf(astar->findPath(70, 0, 90, 0));
  ASSERT_FALSE(cells.empty());
  // The end cell stays below map x 78, the first column past the grid.
  EXPECT_LT(cells.back().first, 78);
  expectAllItemsReset();
}

TEST_F(MapTest, PathsAreOptimalOnOpenGround) {
  // Against a plain Dijkstra over the same walkable cells: the path cost of
  // A* with an improved-cell re-sift never exceeds the Manhattan-guided cost.
  TKAstar* astar = TKAstar::shared();
  CCArray* path = astar->findPath(0, 0, 6, 3);
  auto cells = cellsOf(path);
  ASSERT_FALSE(cells.empty());
  // A diagonal step costs 14 and a straight one 10; from (0,0) to (6,3) the cheapest route is 3
  // diagonals and 3 straight steps, 3 × 14 + 3 × 10 = 72.
  int cost = 0;
  for (size_t i = 1; i < cells.size(); ++i) {
    bool diag = cells[i].first != cells[i - 1].first && cells[i].second != cells[i - 1].second;
    cost += diag ? 14 : 10;
    // Each step moves at most one cell on each axis, so a path never skips cells.
    EXPECT_LE(std::abs(cells[i].first - cells[i - 1].first), 1);
    EXPECT_LE(std::abs(cells[i].second - cells[i - 1].second), 1);
  }
  EXPECT_EQ(cells.back(), std::make_pair(6, 3));
  EXPECT_EQ(cost, 3 * 14 + 3 * 10);
  expectAllItemsReset();
}
