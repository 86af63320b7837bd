// Moving objects on the stage with real touches: the hold that lifts an
// object, the slide that gives it up, snapping, the edge scroll, the drop or
// the way back, and leaving move mode with a touch elsewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "MoveTestEnv.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "Util/TKRect.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/doubles/FeatureManagers.h"

using engine2d::CCPoint;
using engine2d::CCSize;
using TillKeep::GridPoint;
using TillKeep::TKGameIsoStageLayer;

namespace movetest {
namespace {

TEST(MoveSnapping, AlignGridTruncatesTowardsZero) {
  struct Case {
    int x, y, step, wantX, wantY;
  } cases[] = {
      {7, -7, 3, 6, -6}, {-3, 3, 2, -2, 2}, {5, 5, 1, 5, 5}, {5, 5, 0, 5, 5}, {-1, -1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    GridPoint cell(c.x, c.y);
    TKGameIsoStageLayer::adjustGrid(cell, c.step);
    EXPECT_EQ(cell.x, c.wantX) << c.x << "," << c.y << " step " << c.step;
    EXPECT_EQ(cell.y, c.wantY) << c.x << "," << c.y << " step " << c.step;
  }
}

TEST(MoveEdgeScroll, OffsetsInAThousandPointWindow) {
  const CCSize size(1000, 1000);
  struct Case {
    float x;
    int dx;
  } cases[] = {{850, 20}, {700, 0}, {500, 0}, {300, 0}, {100, -26}, {0, -40}, {1000, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(TKGameIsoStageLayer::edgeScrollOffsetFor(CCPoint(c.x, 500), size).x),
              c.dx)
        << "x = " << c.x;
  }
  // The same along y.
  EXPECT_EQ(TKGameIsoStageLayer::edgeScrollOffsetFor(CCPoint(500, 850), size).y, 20);
  EXPECT_EQ(TKGameIsoStageLayer::edgeScrollOffsetFor(CCPoint(500, 100), size).y, -26);
}

class MoveMode : public MoveTest {
 protected:
  // A movable 1x1 object on cell (5, 5), held at the middle of its cell.
  Footprint* object() {
    Footprint* view = Footprint::make(5, 5, 1, 1);
    place(view);
    return view;
  }
  void holdOn(int x, int y, double seconds) {
    const CCPoint at = windowPointOfCell(x, y);
    touchDown(at.x, at.y);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frames(1);
  }
  engine2d::CCNode* progress() {
    return stage->getMovableLayer()->getChildByTag(TKGameIsoStageLayer::kHoldProgressTag);
  }
};

TEST_F(MoveMode, AShortHoldLiftsNothingALongerOneLifts) {
  gamekit::resetClickTips();
  Footprint* view = object();
  holdOn(5, 5, 0.09);
  EXPECT_EQ(progress(), nullptr);
  EXPECT_FALSE(stage->getIsMoveMode());
  const CCPoint at = windowPointOfCell(5, 5);
  touchUp(at.x, at.y);
  EXPECT_EQ(stage->getMovingEntity(), nullptr);
  frames(10);
  EXPECT_EQ(progress(), nullptr);

  holdOn(5, 5, 0.15);
  ASSERT_NE(progress(), nullptr);
  // 120 points above the finger, in stage space.
  const CCPoint finger = stage->convertToNodeSpace(
      engine2d::CCDirector::sharedDirector()->convertToGL(at));
  EXPECT_NEAR(progress()->getPositionY() - finger.y, 120.0f, 1.0f);
  EXPECT_EQ(stage->getMovingEntity(), view);
  EXPECT_TRUE(stage->getIsTint());
  EXPECT_FALSE(stage->getIsMoveMode());
  frames(15);  // fade in and out: 0.2 s
  EXPECT_TRUE(stage->getIsMoveMode());
  EXPECT_EQ(progress(), nullptr);
  EXPECT_EQ(view->getParent(), stage->getMovableLayer());
  // The rotate menu opened on the lifted object.
  const auto shown = gamekit::clickTipsShown();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const gamekit::ClickTipsCall& call) {
    return call.entity == view && call.kind == -1;
  }));
  gamekit::useRealClickTips();
  // The release that ends the lifting hold does not move it.
  touchUp(at.x, at.y);
  EXPECT_TRUE(stage->getIsMoveMode());
  EXPECT_EQ(view->getModel()->isoX, 5);
}

TEST_F(MoveMode, ASlideAfterThePulseStartedGivesTheHoldUp) {
  for (float slide : {10.0f, 5.0f}) {
    SCOPED_TRACE(slide);
    object();
    holdOn(5, 5, 0.12);
    ASSERT_NE(stage->getMovingEntity(), nullptr);
    const CCPoint at = windowPointOfCell(5, 5);
    touchMove(at.x + slide, at.y);
    if (slide > 7.0f) {
      EXPECT_EQ(stage->getMovingEntity(), nullptr);
      EXPECT_FALSE(stage->getIsTint());
      EXPECT_EQ(progress(), nullptr);
    } else {
      EXPECT_NE(stage->getMovingEntity(), nullptr);
    }
    touchUp(at.x, at.y);
    frames(20);
    EXPECT_FALSE(stage->getIsMoveMode());
    stage->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  }
}

TEST_F(MoveMode, DragThenDropOnAFreeSpotOrBackFromATakenOne) {
  Footprint* view = object();
  Footprint* wall = Footprint::make(8, 5, 2, 2);
  place(wall);
  ASSERT_TRUE(stage->liftForMove(view));
  // From the object over the wall: red; released there: back to the start.
  const CCPoint own = windowPointOfCell(5, 5);
  const CCPoint over = windowPointOfCell(8, 5);
  touchDown(own.x, own.y);
  EXPECT_TRUE(stage->getIsMoveMode());  // a touch on the object keeps move mode
  touchMove(over.x, over.y);
  EXPECT_TRUE(stage->getIsRedTint());
  EXPECT_FALSE(stage->getIsTint());
  touchUp(over.x, over.y);
  EXPECT_EQ(view->getPosition().x, TillKeep::TKMap::gridToOpengl(5, 5).x);
  EXPECT_FALSE(stage->getIsRedTint());
  EXPECT_TRUE(stage->getIsTint());
  EXPECT_EQ(view->getModel()->isoX, 5);

  // Over free ground: the pulse; released there: it stands there.
  const CCPoint free = windowPointOfCell(2, 3);
  touchDown(own.x, own.y);
  touchMove(free.x, free.y);
  EXPECT_TRUE(stage->getIsTint());
  touchUp(free.x, free.y);
  EXPECT_EQ(view->getModel()->isoX, 2);
  EXPECT_EQ(view->getModel()->isoY, 3);
  EXPECT_EQ(stage->getMoveStartRect().x, 2);
  EXPECT_TRUE(stage->getIsMoveMode());

  // A touch off the object (and off its menu) ends move mode where it stands.
  const CCPoint away = windowPointOfCell(12, 12);
  touchDown(away.x, away.y);
  EXPECT_FALSE(stage->getIsMoveMode());
  touchUp(away.x, away.y);
  EXPECT_EQ(view->getParent(), stage->getBuildingLayer());
  EXPECT_EQ(view->getModel()->isoX, 2);
  EXPECT_EQ(view->getModel()->isoY, 3);
}

TEST_F(MoveMode, ForceStopPutsAnObjectOnATakenSpotBack) {
  Footprint* view = object();
  Footprint* wall = Footprint::make(9, 9, 1, 1);
  place(wall);
  ASSERT_TRUE(stage->liftForMove(view));
  view->setPosition(TillKeep::TKMap::gridToOpengl(9, 9));  // dragged over the wall
  stage->forceStopMoveEntity();
  EXPECT_FALSE(stage->getIsMoveMode());
  EXPECT_EQ(view->getModel()->isoX, 5);
  EXPECT_EQ(view->getModel()->isoY, 5);
  EXPECT_EQ(view->getParent(), stage->getBuildingLayer());
}

TEST_F(MoveMode, AnObjectThatCannotMoveIsNeverLifted) {
  Footprint* view = object();
  view->movable = false;
  holdOn(5, 5, 0.5);
  EXPECT_EQ(stage->getMovingEntity(), nullptr);
  EXPECT_FALSE(stage->getIsMoveMode());
  const CCPoint at = windowPointOfCell(5, 5);
  touchUp(at.x, at.y);
}

TEST_F(MoveMode, EdgeScrollMovesTheStageWhileDragging) {
  Footprint* view = object();
  ASSERT_TRUE(stage->liftForMove(view));
  CCPoint own = windowPointOfCell(5, 5);
  touchDown(own.x, own.y);
  touchMove(static_cast<float>(width) - 2.0f, static_cast<float>(height) / 2);
  EXPECT_TRUE(stage->getIsEdgeScrolling());
  EXPECT_GT(stage->getEdgeScrollOffset().x, 30.0f);
  const float before = stage->getPositionX();
  frames(3);
  EXPECT_LT(stage->getPositionX(), before);  // the view follows the finger to the right
  touchUp(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
  EXPECT_FALSE(stage->getIsEdgeScrolling());
}

}  // namespace
}  // namespace movetest

#include "View/Dlg/Shop/ShopUI.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace movetest {
namespace {

class ShopDrop : public MoveTest {
 protected:
  // A new 2x2 object dragged out of the shop, as the shop hands it over.
  Footprint* pickUp() {
    Footprint* item = Footprint::make(0, 0, 2, 2, 220001);
    item->clearTiles();
    stage->getMovableLayer()->addChild(item, TKGameIsoStageLayer::kShopDragTag,
                                       TKGameIsoStageLayer::kShopDragTag);
    stage->setIsBuy(true);
    return item;
  }
};

TEST_F(ShopDrop, AnOccupiedSpotSaysSoAndReopensTheShop) {
  gamekit::resetScrollingTexts();
  place(Footprint::make(6, 6, 2, 2));
  Footprint* item = pickUp();
  item->retain();
  const CCPoint onWall = windowPointOfCell(6, 6);
  touchDown(onWall.x, onWall.y);
  touchMove(onWall.x, onWall.y);
  EXPECT_TRUE(stage->getIsRedTint());
  touchUp(onWall.x, onWall.y);
  EXPECT_EQ(item->getParent(), nullptr);  // not bought
  EXPECT_FALSE(stage->getIsBuy());
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::ShopUI::shared());
  const auto& texts = gamekit::scrollingTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "putInRightPlace"), texts.end());
  EXPECT_EQ(TillKeep::TKGameController::shared()->getBuyingEntityArr()->count(), 0u);
  item->release();
}

}  // namespace
}  // namespace movetest
