// Grid actions: installing and replacing grids, the fade-down tile steps,
// stopping a grid, copies.

#include <cmath>

#include "EffectsTestSupport.h"

using namespace engine2d;
using namespace effectstest;

namespace {

class GridActionTest : public WindowFixture {
 protected:
  void SetUp() override { openWindow(480, 320); }

  CCNode* addNode() {
    CCNode* node = CCNode::create();
    scene->addChild(node);
    return node;
  }
};

// Height of a tile as drawn (0 when turned off).
float tileHeight(CCNode* node, int col, int row) {
  CCTiledGrid3D* grid = static_cast<CCTiledGrid3D*>(node->getGrid());
  const ccQuad3 q = grid->tile(CCPoint(static_cast<float>(col), static_cast<float>(row)));
  return q.tl.y - q.bl.y;
}

TEST_F(GridActionTest, FadeDownHidesRowsFromTheTopAndKeepsTheBottomRow) {
  CCNode* node = addNode();
  CCFadeOutDownTiles* fade = CCFadeOutDownTiles::create(1, CCSize(4, 3));
  ASSERT_NE(fade, nullptr);
  fade->startWithTarget(node);
  ASSERT_NE(node->getGrid(), nullptr);
  EXPECT_TRUE(node->getGrid()->isActive());
  const float step = node->getGrid()->getStep().y;  // 320 / 3

  fade->update(0);
  for (int row = 0; row < 3; ++row) {
    EXPECT_FLOAT_EQ(tileHeight(node, 0, row), step) << "row " << row;
  }

  // t = 0.5: row 2 has progress (1.5 / 2)^6 < 1 and shrinks about its middle
  // line; row 1 has (1.5)^6 >= 1 and stays whole.
  fade->update(0.5f);
  const float d = powf(1.5f / 2.0f, 6);
  EXPECT_NEAR(tileHeight(node, 3, 2), step * d, 1e-3);
  const ccQuad3 q = static_cast<CCTiledGrid3D*>(node->getGrid())->tile(CCPoint(3, 2));
  EXPECT_NEAR((q.bl.y + q.tl.y) / 2, step * 2.5f, 1e-3) << "shrinks toward its middle";
  EXPECT_FLOAT_EQ(tileHeight(node, 3, 1), step);

  fade->update(1);
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(tileHeight(node, col, 2), 0) << "col " << col;
    EXPECT_EQ(tileHeight(node, col, 1), 0) << "col " << col;
    EXPECT_FLOAT_EQ(tileHeight(node, col, 0), step) << "col " << col;
  }
}

TEST_F(GridActionTest, TheGridStaysActiveAfterTheActionUntilStopGrid) {
  CCNode* node = addNode();
  node->runAction(CCFadeOutDownTiles::create(0.1f, CCSize(2, 2)));
  pump.step(12);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  ASSERT_NE(node->getGrid(), nullptr);
  EXPECT_TRUE(node->getGrid()->isActive());

  node->runAction(CCStopGrid::create());
  pump.step();
  EXPECT_FALSE(node->getGrid()->isActive());
}

TEST_F(GridActionTest, ASecondGridActionReplacesAnActiveGrid) {
  CCNode* node = addNode();
  CCFadeOutDownTiles* first = CCFadeOutDownTiles::create(1, CCSize(4, 3));
  first->startWithTarget(node);
  CCGridBase* firstGrid = node->getGrid();
  firstGrid->retain();

  CCFadeOutUpTiles* second = CCFadeOutUpTiles::create(1, CCSize(2, 2));
  second->startWithTarget(node);
  EXPECT_NE(node->getGrid(), firstGrid);
  EXPECT_FALSE(firstGrid->isActive());
  EXPECT_TRUE(node->getGrid()->isActive());
  EXPECT_EQ(node->getGrid()->getGridSize().width, 2);
  firstGrid->release();
}

// Two tile actions of different sizes run on one node at once: the larger
// one steps tiles the smaller one's grid does not have. Those are ignored
// (they were written past the grid's buffers), and reading one gives an
// empty quad.
TEST_F(GridActionTest, TwoGridActionsOfDifferentSizesOnOneNode) {
  CCNode* node = addNode();
  CCFadeOutDownTiles* large = CCFadeOutDownTiles::create(1, CCSize(6, 5));
  CCFadeOutUpTiles* small = CCFadeOutUpTiles::create(1, CCSize(2, 2));
  large->startWithTarget(node);
  small->startWithTarget(node);  // the node's grid is now 2 x 2
  ASSERT_EQ(node->getGrid()->getGridSize().width, 2);
  for (float t : {0.0f, 0.5f, 1.0f}) {
    large->update(t);
    small->update(t);
  }
  CCTiledGrid3D* grid = static_cast<CCTiledGrid3D*>(node->getGrid());
  for (const CCPoint& outside : {CCPoint(5, 4), CCPoint(2, 0), CCPoint(0, 2), CCPoint(-1, 0)}) {
    const ccQuad3 q = grid->tile(outside);
    EXPECT_EQ(q.tr.x, 0) << outside.x << "," << outside.y;
    EXPECT_EQ(q.tr.y, 0);
    grid->setTile(outside, grid->originalTile(CCPoint(1, 1)));
  }
  pump.step();  // draws what the grid holds
}

TEST_F(GridActionTest, StopGridWithoutAGridDoesNothing) {
  CCNode* node = addNode();
  node->runAction(CCStopGrid::create());
  pump.step();
  EXPECT_EQ(node->getGrid(), nullptr);
}

TEST_F(GridActionTest, FractionalGridSizesVisitTheExtraColumnWithinTheMesh) {
  CCNode* node = addNode();
  CCFadeOutDownTiles* fade = CCFadeOutDownTiles::create(1, CCSize(4.5f, 3));
  fade->startWithTarget(node);
  fade->update(1);  // writes column 4 too; the mesh must hold it
  EXPECT_EQ(tileHeight(node, 4, 2), 0);
  pump.step();  // and draws it
}

TEST_F(GridActionTest, CopiesKeepTheKindDurationAndGridSize) {
  CCFadeOutDownTiles* fade = CCFadeOutDownTiles::create(2, CCSize(5, 4));
  CCObject* copy = fade->copy();
  CCFadeOutDownTiles* c = dynamic_cast<CCFadeOutDownTiles*>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getDuration(), 2);
  EXPECT_EQ(c->getGridSize().width, 5);
  EXPECT_EQ(c->getGridSize().height, 4);
  copy->release();

  CCObject* stopCopy = CCStopGrid::create()->copy();
  EXPECT_NE(dynamic_cast<CCStopGrid*>(stopCopy), nullptr);
  stopCopy->release();

  EXPECT_NE(dynamic_cast<CCReverseTime*>(fade->reverse()), nullptr);
}

}  // namespace
