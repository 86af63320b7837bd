// The map-object view base: footprints, hit tests, tile claims, lazy skins
// and disposal.

#include <gtest/gtest.h>

#include "Controller/TKIsoInitManager.h"
#include "IsoTestEnv.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using isotest::CountingView;
using TillKeep::TKEntity;
using TillKeep::TKRect;
using TillKeep::TKTileManager;

namespace {

using IsoEntity = isotest::IsoTest;

// Every test here reads tile owners from this one shared grid, always passing 1 as the third
// argument of getTile.
TKTileManager* tiles() { return TKTileManager::shared(); }

TEST_F(IsoEntity, FootprintsByRowAndDirection) {
  // Every case places the model at cell (4, 5). Direction "1" turns a 2x3 building rect into 3x2,
  // and "0" leaves it as it is. A turned 2x1 garbage row keeps its 2x1 rect but reports width 1
  // and height 2. That is why the rect and getWidth/getHeight get separate columns.
  struct Case {
    const char* name;
    int buildingW, buildingH;  // -1: no building row
    int garbageW, garbageH;    // -1: no garbage row
    const char* direction;
    TKRect rect;
    int width, height;  // getWidth / getHeight
  } cases[] = {
      {"building", 2, 3, -1, -1, "", TKRect(4, 5, 2, 3), 2, 3},
      {"turned building", 2, 3, -1, -1, "1", TKRect(4, 5, 3, 2), 3, 2},
      {"direction other than 1", 2, 3, -1, -1, "0", TKRect(4, 5, 2, 3), 2, 3},
      {"obstacle", -1, -1, 2, 1, "", TKRect(4, 5, 2, 1), 2, 1},
      {"turned obstacle keeps its footprint", -1, -1, 2, 1, "1", TKRect(4, 5, 2, 1), 1, 2},
      {"no row", -1, -1, -1, -1, "", TKRect(4, 5, 1, 1), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model for each case, so no direction or row carries over from the row before.
    TKEntity* m = TKEntity::create();
    m->isoX = 4;
    m->isoY = 5;
    m->direction = c.direction;
    if (c.buildingW >= 0) m->buildingRow = isotest::buildingRow(c.buildingW, c.buildingH);
    if (c.garbageW >= 0) m->garbageRow = isotest::garbageRow(c.garbageW, c.garbageH);
    CountingView* view = CountingView::create();
    view->initData(m);
    TKRect r;
    view->getIsoRect(r);
    EXPECT_EQ(c.rect.x, r.x);
    EXPECT_EQ(c.rect.y, r.y);
    EXPECT_EQ(c.rect.width, r.width);
    EXPECT_EQ(c.rect.height, r.height);
    EXPECT_EQ(c.width, view->getWidth());
    EXPECT_EQ(c.height, view->getHeight());
    // Each view is disposed before the next case puts a model on the same cell (4, 5).
    view->dispose();
  }
}

// With no initData there is no model. getIsoRect then gives the 1x1 rect at (1, 1), and both sizes
// are 0. Rotating, positioning and moving must leave scale 1 and x 0 as they were.
TEST_F(IsoEntity, WithoutAModel) {
  CountingView* view = CountingView::create();
  TKRect r;
  view->getIsoRect(r);
  EXPECT_EQ(1, r.x);
  EXPECT_EQ(1, r.y);
  EXPECT_EQ(1, r.width);
  EXPECT_EQ(1, r.height);
  EXPECT_FALSE(view->checkOver(1, 1));
  EXPECT_EQ(0, view->getWidth());
  EXPECT_EQ(0, view->getHeight());
  view->doRotate();
  view->setPositionByModel();
  view->moveToGrid(3, 3);
  EXPECT_FLOAT_EQ(1.0f, view->getScaleX());
  EXPECT_FLOAT_EQ(0.0f, view->getPositionX());
}

TEST_F(IsoEntity, CheckOverEdges) {
  CountingView* view = CountingView::create();
  // The 3x2 building at (10, 20) covers x 10..12 and y 20..21.
  view->initData(isotest::model(10, 20, isotest::buildingRow(3, 2)));
  struct Case {
    int gx, gy;
    bool over;
  } cells[] = {{10, 20, true}, {12, 21, true}, {13, 20, false}, {10, 22, false}, {9, 20, false}};
  for (const Case& c : cells) {
    EXPECT_EQ(c.over, view->checkOver(c.gx, c.gy)) << c.gx << "," << c.gy;
  }
  struct RectCase {
    TKRect r;
    bool over;
  } rects[] = {
      {TKRect(13, 20, 2, 2), false},  // touches the far x edge
      {TKRect(8, 20, 2, 2), false},   // touches the near x edge
      {TKRect(10, 22, 1, 1), false},  // touches the far y edge
      {TKRect(12, 21, 5, 5), true},   // one cell in common
      {TKRect(0, 0, 100, 100), true},
  };
  for (const RectCase& c : rects) {
    EXPECT_EQ(c.over, view->checkOver(c.r)) << c.r.x << "," << c.r.y;
  }
  // with the stage's margin: the square of side 20 around the point
  EXPECT_TRUE(view->checkOver(0, 10, 10));  // corners meet
  // With margin 10, the square around (-1, 10) spans x -11..9. That stops one short of the
  // building's x 10, so unlike the (0, 10) case nothing meets.
  EXPECT_FALSE(view->checkOver(-1, 10, 10));
  // The square around (22, 25) spans x 12..32 and y 15..35. It overlaps the building on x 12..13
  // and y 20..22.
  EXPECT_TRUE(view->checkOver(22, 25, 10));
  view->dispose();
}

TEST_F(IsoEntity, ClaimsAndFreesTheTilesUnderIt) {
  CountingView* view = CountingView::create();
  view->initData(isotest::model(10, 20, isotest::buildingRow(2, 3)));
  // A 2x3 footprint lists 2 * 3 = 6 cells.
  EXPECT_EQ(6u, view->getTiles().size());
  for (int x = 10; x < 12; ++x) {
    for (int y = 20; y < 23; ++y) {
      EXPECT_EQ(view, tiles()->getTile(x, y, 1)->getOwner()) << x << "," << y;
    }
  }
  // (12, 20) is one column past the footprint, so it has no owner.
  EXPECT_EQ(nullptr, tiles()->getTile(12, 20, 1)->getOwner());
  EXPECT_FALSE(view->getIsOutOfTiles());

  // moving claims the new cells and frees the old ones
  view->moveToGrid(30, 30);
  // initTiles runs after the move, and only then are owners checked. (31, 32) lies inside the 2x3
  // footprint at (30, 30), while (10, 20) is now free.
  view->initTiles();
  EXPECT_EQ(nullptr, tiles()->getTile(10, 20, 1)->getOwner());
  EXPECT_EQ(view, tiles()->getTile(31, 32, 1)->getOwner());

  // removal from the scene frees them and drops the model
  CCNode* layer = CCNode::create();
  layer->addChild(view);
  TKEntity* model = view->getModel();
  // The count is read just before removal, so the test can check a drop of exactly one whatever
  // other holders the model has.
  const unsigned int held = model->retainCount();
  // Removal with cleanup frees the view's tiles and clears its model, giving up the view's hold on
  // it.
  layer->removeChild(view, true);
  EXPECT_EQ(nullptr, tiles()->getTile(31, 32, 1)->getOwner());
  EXPECT_EQ(nullptr, view->getModel());
  EXPECT_EQ(held - 1, model->retainCount());
}

TEST_F(IsoEntity, FootprintOutsideTheGridIsListedOnce) {
  // A 2x2 footprint starting at the last column has only its first column on the map, so 2 of its
  // 4 cells are listed.
  const int lastX = TillKeep::TKMap::MAPTILE_MAX_X - 1;
  CountingView* view = CountingView::create();
  TKEntity* m = isotest::model(lastX, 20, isotest::buildingRow(2, 2));
  view->initData(m);
  EXPECT_EQ(2u, view->getTiles().size());  // only the column inside
  EXPECT_TRUE(view->getIsOutOfTiles());
  view->initTiles();
  // After initData and a further initTiles at the same spot, the out-of-tile list holds the view
  // just once.
  ASSERT_EQ(1u, gamekit::outTileObjects().size());
  EXPECT_EQ(view, gamekit::outTileObjects()[0]);

  // Five columns in, the whole footprint is on the map, so initTiles takes the view off the list.
  view->moveToGrid(lastX - 5, 20);
  view->initTiles();
  EXPECT_FALSE(view->getIsOutOfTiles());
  EXPECT_TRUE(gamekit::outTileObjects().empty());

  view->moveToGrid(lastX, 20);
  view->initTiles();
  EXPECT_EQ(1u, gamekit::outTileObjects().size());
  // dispose also takes a listed view off the out-of-tile list.
  view->dispose();
  EXPECT_TRUE(gamekit::outTileObjects().empty());
}

TEST_F(IsoEntity, DefaultsOfTheKinds) {
  CountingView* view = CountingView::create();
  view->initData(isotest::model(1, 1, isotest::buildingRow(1, 1), "1"));
  // These are the answers of the base kind: no time left out of 1000, no move, resources pass, no
  // double click, empty tools and orders, and no tips.
  EXPECT_EQ(0, view->getLeftTime());
  EXPECT_EQ(1000, view->getTotalTime());
  EXPECT_FALSE(view->canMove());
  EXPECT_TRUE(view->checkRes());
  EXPECT_FALSE(view->isSupportDoubleClick());
  EXPECT_EQ(0u, view->currentActionTools()->count());
  EXPECT_EQ(0u, view->currentOrders()->count());
  EXPECT_EQ(nullptr, view->getStatusTips());
  view->doRotate();
  // Each rotate flips scaleX between -1 and 1.
  EXPECT_FLOAT_EQ(-1.0f, view->getScaleX());
  view->rotate();
  EXPECT_FLOAT_EQ(1.0f, view->getScaleX());
  view->rotate();
  EXPECT_FLOAT_EQ(-1.0f, view->getScaleX());

  // a double tap on a kind without its own is a single tap
  struct Tapped : CountingView {
    void onClick() override { ++taps; }
    int taps = 0;
  } tapped;
  tapped.onDoubleClick();
  EXPECT_EQ(1, tapped.taps);
  view->dispose();
}

TEST_F(IsoEntity, SkinsWaitUntilNearTheScreenOrTheirTurn) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  TillKeep::TKIsoInitManager::shared()->clear();
  CCNode* layer = CCNode::create();
  CountingView* near = CountingView::create();
  near->initData(isotest::model(0, 0, isotest::buildingRow(2, 2)));
  CountingView* far = CountingView::create();
  // (60, 140) is far from near's footprint at (0, 0), so far falls outside the viewport set below.
  far->initData(isotest::model(60, 140, isotest::buildingRow(2, 2)));
  layer->addChild(near);
  layer->addChild(far);
  const CCRect around = near->getFootprintRect();
  // The viewport is near's footprint widened by 10 on every side. It is passed as both viewports,
  // so only near lies inside them.
  const CCRect widened(around.origin.x - 10, around.origin.y - 10, around.size.width + 20,
                       around.size.height + 20);
  gamekit::setIsoStageViewPorts(widened, widened);

  // lazy skins off: every skin at once
  TillKeep::TKGlobalData::shared()->lazyInit = false;
  // With lazyInit off, one visit builds both skins at once and leaves the queue empty.
  layer->visit();
  EXPECT_EQ(1, near->skins);
  EXPECT_EQ(1, far->skins);
  EXPECT_EQ(0u, TillKeep::TKIsoInitManager::shared()->size());
  layer->removeAllChildrenWithCleanup(true);
}

TEST_F(IsoEntity, LazySkinsAreQueuedOnceAndNotDrawnMeanwhile) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  TillKeep::TKIsoInitManager* queue = TillKeep::TKIsoInitManager::shared();
  queue->clear();
  // The flag sits on a shared singleton, so this test sets it itself before visiting.
  TillKeep::TKGlobalData::shared()->lazyInit = true;
  CCNode* layer = CCNode::create();
  CountingView* near = CountingView::create();
  near->initData(isotest::model(0, 0, isotest::buildingRow(2, 2)));
  CountingView* far = CountingView::create();
  far->initData(isotest::model(60, 140, isotest::buildingRow(2, 2)));
  layer->addChild(near);
  layer->addChild(far);
  const CCRect around = near->getFootprintRect();
  const CCRect widened(around.origin.x - 10, around.origin.y - 10, around.size.width + 20,
                       around.size.height + 20);
  gamekit::setIsoStageViewPorts(widened, widened);

  layer->visit();
  layer->visit();
  EXPECT_EQ(1, near->skins);
  // near is inside the viewport, so its skin is built on the first visit only but it is drawn on
  // both.
  EXPECT_EQ(2, near->draws);  // visited twice, skin built once
  EXPECT_EQ(0, far->skins);
  EXPECT_EQ(0, far->draws);
  // far is not drawn while it waits. The second visit does not queue it again, so the queue holds
  // one entry.
  EXPECT_TRUE(far->getIsInitQueued());
  EXPECT_EQ(1u, queue->size());  // queued once

  // Draining the queue builds far's skin and empties it. The next visit does not build that skin
  // again.
  queue->doIsoInitSkin(0);
  EXPECT_EQ(1, far->skins);
  EXPECT_EQ(0u, queue->size());
  layer->visit();
  EXPECT_EQ(1, far->skins);
  layer->removeAllChildrenWithCleanup(true);
}

}  // namespace
