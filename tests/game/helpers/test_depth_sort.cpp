// Drawing order of the building layer: the full sort against the pairwise
// rule it is defined by (views behind a view are numbered first, walked from
// the highest child index), on the cases that show the rule and on random
// farms; and the single-object pass.

#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "HelperTestEnv.h"
#include "Util/Map/TKMap.h"
#include "Util/TKLayerUtil.h"
#include "View/Iso/TKIsoEntity.h"

using engine2d::CCNode;
using TillKeep::TKEntity;
using TillKeep::TKIsoEntity;
using TillKeep::TKLayerUtil;
using TillKeep::TKModelRows;
using TillKeep::TKRect;
using helpertest::HelperTest;

namespace {

class TestView : public TKIsoEntity {
 public:
  static TestView* create() {
    auto* view = new TestView();
    view->init();
    view->autorelease();
    return view;
  }
};

enum class Row { None, Building, Garbage, ActivityGarbage, NoModel };

// A view on (x, y) with the row of `itemId` (of the kind given).
TestView* addView(CCNode* layer, int x, int y, Row row, int itemId, const char* direction = "") {
  TestView* view = TestView::create();
  if (row != Row::NoModel) {
    TKEntity* model = TKEntity::create();
    model->isoX = x;
    model->isoY = y;
    model->itemId = itemId;
    model->direction = direction;
    if (row == Row::Building) model->buildingRow = TKModelRows::building(itemId);
    if (row == Row::Garbage) model->garbageRow = TKModelRows::garbage(itemId);
    if (row == Row::ActivityGarbage) model->activityGarbageRow = TKModelRows::activityGarbage(itemId);
    view->initData(model);
  }
  layer->addChild(view);
  return view;
}

std::vector<int> zOrders(CCNode* layer) {
  std::vector<int> z;
  for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
    z.push_back(static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i))->getZOrder());
  }
  return z;
}

// The rule as written: behind lists in reverse child order (built here by
// walking the children backwards instead of inserting at the front), a
// recursive walk, numbers handed out in post-order.
std::vector<int> referenceOrder(const std::vector<TKRect>& rects) {
  const int n = static_cast<int>(rects.size());
  std::map<int, std::vector<int>> behind;
  for (int i = 0; i < n; ++i) {
    for (int j = n - 1; j >= 0; --j) {
      if (j == i) continue;
      const TKRect& ri = rects[i];
      const TKRect& rj = rects[j];
      if (rj.x < ri.x + ri.width && rj.y < ri.y + ri.height) {
        behind[i].push_back(j);
      }
    }
  }
  std::set<int> visited;
  std::vector<int> z(n, -1);
  int next = 0;
  std::function<void(int)> place = [&](int e) {
    visited.insert(e);
    for (int j : behind[e]) {
      if (visited.count(j) == 0) place(j);
    }
    z[e] = next++;
  };
  for (int c = 0; c < n; ++c) {
    if (visited.count(c) == 0) place(c);
  }
  return z;
}

std::vector<TKRect> footprints(CCNode* layer) {
  std::vector<TKRect> rects;
  for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
    TKRect r;
    static_cast<TKIsoEntity*>(layer->getChildren()->objectAtIndex(i))->getIsoRect(r);
    rects.push_back(r);
  }
  return rects;
}

class DepthSort : public HelperTest {
 protected:
  void SetUp() override {
    HelperTest::SetUp();
    layer = engine2d::CCLayer::create();
    layer->retain();
  }
  void TearDown() override {
    layer->release();
    HelperTest::TearDown();
  }
  engine2d::CCLayer* layer = nullptr;
};

TEST_F(DepthSort, FootprintsComeFromTheFirstRowAndTurnWithTheDirection) {
  struct Case {
    Row row;
    int itemId;
    const char* direction;
    int w, h;
  } cases[] = {
      {Row::Building, helpertest::kBuilding3x2, "", 3, 2},
      {Row::Building, helpertest::kBuilding3x2, "1", 2, 3},
      {Row::Building, helpertest::kBuilding3x2, "0", 3, 2},
      {Row::Garbage, helpertest::kGarbage2x1, "1", 2, 1},  // only buildings turn
      {Row::ActivityGarbage, helpertest::kActivityGarbage1x2, "", 1, 2},
      {Row::None, 0, "", 1, 1},
  };
  for (const Case& c : cases) {
    TKRect r;
    addView(layer, 7, -3, c.row, c.itemId, c.direction)->getIsoRect(r);
    EXPECT_EQ(7, r.x);
    EXPECT_EQ(-3, r.y);
    EXPECT_EQ(c.w, r.width) << c.itemId << " " << c.direction;
    EXPECT_EQ(c.h, r.height) << c.itemId << " " << c.direction;
  }
  TKRect r;
  addView(layer, 7, -3, Row::NoModel, 0)->getIsoRect(r);
  EXPECT_EQ(1, r.x);
  EXPECT_EQ(1, r.y);
  EXPECT_EQ(1, r.width);
  EXPECT_EQ(1, r.height);
}

TEST_F(DepthSort, EmptyLayerSetsNothing) {
  TKLayerUtil::shared()->renderScene(layer);
  EXPECT_EQ(0, TKLayerUtil::shared()->getNextDepth());
  TKLayerUtil::shared()->renderScene(nullptr);
  EXPECT_EQ(0, TKLayerUtil::shared()->getNextDepth());
}

TEST_F(DepthSort, TheRuleOnSmallFarms) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // 2 x 2 plots (or 1 x 1 benches)
    bool benches;
    std::vector<int> z;
  } cases[] = {
      {"side by side", {{0, 0}, {2, 0}}, false, {0, 1}},
      {"side by side, other order", {{2, 0}, {0, 0}}, false, {1, 0}},
      {"overlapping", {{0, 0}, {1, 1}}, false, {1, 0}},
      {"overlapping, other order", {{1, 1}, {0, 0}}, false, {1, 0}},
      {"apart", {{5, 5}, {0, 9}}, true, {0, 1}},
      {"apart, other order", {{0, 9}, {5, 5}}, true, {0, 1}},
  };
  for (const Case& c : cases) {
    layer->removeAllChildrenWithCleanup(true);
    for (auto cell : c.cells) {
      addView(layer, cell.first, cell.second, Row::Building,
              c.benches ? helpertest::kBuilding1x1 : helpertest::kBuilding2x2);
    }
    TKLayerUtil::shared()->renderScene(layer);
    EXPECT_EQ(c.z, zOrders(layer)) << c.name;
    EXPECT_EQ(static_cast<int>(c.cells.size()), TKLayerUtil::shared()->getNextDepth());
  }
}

TEST_F(DepthSort, RenumberedViewsTakeTheirNumberAsOrderOfArrival) {
  TestView* front = addView(layer, 2, 0, Row::Building, helpertest::kBuilding2x2);
  TestView* back = addView(layer, 0, 0, Row::Building, helpertest::kBuilding2x2);
  front->setZOrder(5);
  TKLayerUtil::shared()->renderScene(layer);
  EXPECT_EQ(0, back->getZOrder());
  EXPECT_EQ(1, front->getZOrder());
  EXPECT_EQ(1u, front->getOrderOfArrival());
  // back had z-order 0 already: untouched, its arrival stays what adding gave.
  EXPECT_NE(0u, back->getOrderOfArrival());
}

TEST_F(DepthSort, SecondSortOfAnUnchangedLayerSetsNothing) {
  std::mt19937 random(7);
  for (int i = 0; i < 60; ++i) {
    addView(layer, static_cast<int>(random() % 20), static_cast<int>(random() % 20), Row::Building,
            helpertest::kBuilding2x2);
  }
  TKLayerUtil::shared()->renderScene(layer);
  std::vector<unsigned int> arrivals;
  for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
    auto* node = static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i));
    node->setOrderOfArrival(100000 + i);  // a set z-order would renew it
    arrivals.push_back(node->getOrderOfArrival());
  }
  const std::vector<int> before = zOrders(layer);
  TKLayerUtil::shared()->renderScene(layer);
  EXPECT_EQ(before, zOrders(layer));
  for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
    EXPECT_EQ(arrivals[i],
              static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i))->getOrderOfArrival());
  }
}

// Random farms of every density, sizes, turned buildings, debris, views
// without a row or a model and negative cells: the sort gives exactly the
// numbers of the pairwise rule.
TEST_F(DepthSort, RandomFarmsMatchThePairwiseRule) {
  std::mt19937 random(20261212);
  const struct {
    Row row;
    int itemId;
  } kinds[] = {
      {Row::Building, helpertest::kBuilding1x1},  {Row::Building, helpertest::kBuilding2x2},
      {Row::Building, helpertest::kBuilding3x2},  {Row::Building, helpertest::kBuilding1x3},
      {Row::Building, helpertest::kBuilding4x4},  {Row::Garbage, helpertest::kGarbage2x1},
      {Row::ActivityGarbage, helpertest::kActivityGarbage1x2}, {Row::None, 0},
      {Row::NoModel, 0},
  };
  for (int farm = 0; farm < 300; ++farm) {
    layer->removeAllChildrenWithCleanup(true);
    const int count = 1 + static_cast<int>(random() % (farm < 250 ? 40 : 400));
    const int span = 1 + static_cast<int>(random() % 60);
    const int base = static_cast<int>(random() % 21) - 10;
    for (int i = 0; i < count; ++i) {
      const auto& kind = kinds[random() % (sizeof kinds / sizeof kinds[0])];
      addView(layer, base + static_cast<int>(random() % span),
              base + static_cast<int>(random() % span), kind.row, kind.itemId,
              random() % 2 == 0 ? "1" : "");
    }
    // Some views start with numbers of an earlier order.
    for (unsigned int i = 0; i < layer->getChildrenCount(); i += 3) {
      static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i))
          ->setZOrder(static_cast<int>(random() % 50));
    }
    const std::vector<int> expected = referenceOrder(footprints(layer));
    TKLayerUtil::shared()->renderScene(layer);
    ASSERT_EQ(expected, zOrders(layer)) << "farm " << farm << " of " << count;
    ASSERT_EQ(count, TKLayerUtil::shared()->getNextDepth());
  }
}

// Cells far apart (beyond what a farm map holds) and clustered ones in one
// layer: the index orders them another way, the numbers stay the rule's.
TEST_F(DepthSort, FarFlungCellsMatchThePairwiseRule) {
  std::mt19937 random(99);
  for (int farm = 0; farm < 20; ++farm) {
    layer->removeAllChildrenWithCleanup(true);
    const int count = 1 + static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
      const bool far = random() % 3 == 0;
      const int x = far ? static_cast<int>(random() % 2000000000u) - 1000000000
                        : static_cast<int>(random() % 30);
      const int y = far ? static_cast<int>(random() % 2000000000u) - 1000000000
                        : static_cast<int>(random() % 30);
      addView(layer, x, y, Row::Building, random() % 2 ? helpertest::kBuilding2x2 : helpertest::kBuilding3x2);
    }
    const std::vector<int> expected = referenceOrder(footprints(layer));
    TKLayerUtil::shared()->renderScene(layer);
    ASSERT_EQ(expected, zOrders(layer)) << "farm " << farm;
  }
}

// A row of footprints each lying behind the next, as long as a big farm:
// the walk goes as deep as the row without exhausting the stack.
TEST_F(DepthSort, LongChainsAndAntiDiagonals) {
  for (int i = 0; i < 1500; ++i) {
    addView(layer, 1500 - i, 1500 - i, Row::Building, helpertest::kBuilding1x1);
  }
  TKLayerUtil::shared()->renderScene(layer);
  std::vector<int> z = zOrders(layer);
  EXPECT_EQ(referenceOrder(footprints(layer)), z);
  EXPECT_EQ(1499, z[0]);
  EXPECT_EQ(0, z[1499]);

  layer->removeAllChildrenWithCleanup(true);
  for (int i = 0; i < 500; ++i) {
    addView(layer, i, 500 - i, Row::Building, helpertest::kBuilding1x1);
  }
  TKLayerUtil::shared()->renderScene(layer);
  EXPECT_EQ(referenceOrder(footprints(layer)), zOrders(layer));

  // A row entered front first, then from the back forwards: every view the
  // walk enters has all the rest of the row behind it.
  layer->removeAllChildrenWithCleanup(true);
  const int row = 800;
  addView(layer, row, row, Row::Building, helpertest::kBuilding1x1);
  for (int i = 0; i < row; ++i) {
    addView(layer, i, i, Row::Building, helpertest::kBuilding1x1);
  }
  TKLayerUtil::shared()->renderScene(layer);
  EXPECT_EQ(referenceOrder(footprints(layer)), zOrders(layer));
}

// The single-object pass: stage boxes from the views' display rectangles
// (large enough to overlap unless moved away), cells from their positions.
class SingleObjectPass : public DepthSort {
 protected:
  TestView* place(int x, int y, int z, int itemId = helpertest::kBuilding2x2) {
    TestView* view = addView(layer, x, y, Row::Building, itemId);
    const engine2d::CCPoint a = TillKeep::TKMap::gridToOpengl(x, y);
    const engine2d::CCPoint b = TillKeep::TKMap::gridToOpengl(x + 1, y + 1);
    const engine2d::CCPoint at((a.x + b.x) / 2, (a.y + b.y) / 2);
    view->setPosition(at);
    view->setDisplayContentRect(engine2d::CCRect(at.x, at.y, 2000, 2000));
    view->setZOrder(z);
    return view;
  }
  void moveAway(CCNode* view) {
    view->setPosition(view->getPosition() + engine2d::CCPoint(50000, 50000));
  }
};

TEST_F(SingleObjectPass, BelowAViewItLiesBehindNotBelowOneItDoesNot) {
  struct Case {
    const char* name;
    int ex, ey, ez;  // the view passed (2 x 2)
    int cx, cy, cz;  // the other view
    int other;       // the other's row
    int expected;
  } cases[] = {
      {"behind, drawn over", 0, 0, 10, 1, 1, 4, helpertest::kBuilding2x2, 3},
      {"behind, equal", 0, 0, 4, 1, 1, 4, helpertest::kBuilding2x2, 3},
      {"behind, already below", 0, 0, 2, 1, 1, 4, helpertest::kBuilding2x2, 2},
      {"same cell counts as behind", 5, 5, 9, 5, 5, 7, helpertest::kBuilding2x2, 6},
      {"in front, drawn under", 3, 3, 1, 0, 0, 7, helpertest::kBuilding2x2, 7},
      {"in front, already over", 3, 3, 9, 0, 0, 7, helpertest::kBuilding2x2, 9},
      {"just past a 1 x 1", 1, 0, 1, 0, 0, 7, helpertest::kBuilding1x1, 7},
      {"inside a 3 x 2", 2, 1, 9, 0, 0, 7, helpertest::kBuilding3x2, 6},
      {"past a 3 x 2 in y", 2, 2, 1, 0, 0, 7, helpertest::kBuilding3x2, 7},
  };
  for (const Case& c : cases) {
    layer->removeAllChildrenWithCleanup(true);
    TestView* e = place(c.ex, c.ey, c.ez);
    TestView* other = place(c.cx, c.cy, c.cz, c.other);
    TKLayerUtil::shared()->renderScene(layer, e);
    EXPECT_EQ(c.expected, e->getZOrder()) << c.name;
    EXPECT_EQ(c.cz, other->getZOrder()) << c.name;
  }
}

TEST_F(SingleObjectPass, NoOverlapNoChangeAndAModellessViewEndsThePass) {
  TestView* alone = place(0, 0, 6);
  moveAway(place(1, 1, 2));
  TKLayerUtil::shared()->renderScene(layer, alone);
  EXPECT_EQ(6, alone->getZOrder());

  layer->removeAllChildrenWithCleanup(true);
  TestView* e = place(0, 0, 6);
  addView(layer, 0, 0, Row::NoModel, 0);
  place(1, 1, 4);
  TKLayerUtil::shared()->renderScene(layer, e);
  EXPECT_EQ(6, e->getZOrder());  // the pass ended at the view without a model
}

TEST_F(SingleObjectPass, LaterViewsSeeTheUpdatedOrder) {
  TestView* e = place(0, 0, 10);
  place(1, 1, 8);    // e lies behind it: 7
  place(-5, -5, 8);  // e is in front of it and now below it: 8
  TKLayerUtil::shared()->renderScene(layer, e);
  EXPECT_EQ(8, e->getZOrder());
}

}  // namespace
