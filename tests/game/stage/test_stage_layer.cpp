// The stage layer: its stack of sub-layers, the view rectangles, the map
// object queries and ticks, and clearing between farms.

#include <string>

#include "Model/TKEntity.h"
#include "StageTestEnv.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Controller/TKGameController.h"
#include "View/Iso/TKIsoEntity.h"
#include "gamekit/doubles/TKIsoEntity.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using TillKeep::TKIsoEntity;

namespace {

const int kDebrisId = 600002;  // a tree stump of the game's configuration

// Each case starts from an emptied stage, so every count below holds only what the case itself
// adds.
class Stage : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The farm the scene built on entering goes: the cases place their own.
    stage->dispose();
    // Clears the RecordingView log, so the frames and ticks asserted later come only from the
    // case.
    gamekit::resetViewCalls();
  }
  // A map object of that item id; with a skin (built) unless `bare`.
  TKIsoEntity* entity(int itemId, bool bare = false) {
    // RecordingView records its frame and tick calls in gamekit::viewCalls(). It is autoreleased,
    // so the pool pushed in start() or the layer it joins keeps it alive.
    auto* view = new gamekit::RecordingView();
    view->init();
    view->autorelease();
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    // getEntitiesByItemId matches against this model field.
    model->itemId = itemId;
    view->initData(model);
    // A bare object gets no skin, and an object without one receives neither frames nor ticks.
    if (!bare) {
      view->setSkin(CCNode::create());
      view->initSkin();  // marks the skin built
    }
    return view;
  }
  // Compares each field with float tolerance, since CCRect equality would demand exact values.
  void expectRect(const CCRect& expected, const CCRect& actual) {
    EXPECT_FLOAT_EQ(expected.origin.x, actual.origin.x);
    EXPECT_FLOAT_EQ(expected.origin.y, actual.origin.y);
    EXPECT_FLOAT_EQ(expected.size.width, actual.size.width);
    EXPECT_FLOAT_EQ(expected.size.height, actual.size.height);
  }
};

// Each sub-layer must be a direct child of the stage with the listed z order. Every one except the
// background, which keeps tag -1, uses its z order as its tag.
TEST_F(Stage, SubLayersStandInTheirOrderWithTheirTags) {
  const struct {
    CCNode* layer;
    int z, tag;
  } table[] = {
      {stage->getBgLayer(), 1100, -1},        {stage->getFloorLayer(), 1101, 1101},
      {stage->getFloorWallLayer(), 1102, 1102}, {stage->getGridLayer(), 1200, 1200},
      {stage->getBuildingLayer(), 1300, 1300},  {stage->getAnimationLayer(), 1400, 1400},
      {stage->getMovableLayer(), 1500, 1500},   {stage->getProductLayer(), 1600, 1600},
  };
  for (const auto& row : table) {
    ASSERT_NE(nullptr, row.layer) << row.z;
    EXPECT_EQ(stage, row.layer->getParent()) << row.z;
    EXPECT_EQ(row.z, row.layer->getZOrder());
    EXPECT_EQ(row.tag, row.layer->getTag()) << row.z;
  }
  EXPECT_EQ(1000, stage->getTag());
  EXPECT_EQ(1000, stage->getZOrder());
  EXPECT_EQ(2000, ui->getTag());
  EXPECT_EQ(1100, viewport->getZOrder());
  // The containers have no size of their own.
  EXPECT_FLOAT_EQ(0, stage->getBuildingLayer()->getContentSize().width);
  // The floor wall layer is a batch node whose atlas was made for 1009 quads.
  EXPECT_EQ(1009u, stage->getFloorWallLayer()->getTextureAtlas()->getCapacity());
}

TEST_F(Stage, ViewRectanglesFollowPositionAndZoom) {
  // 1024 x 768 window; the lazy-skin rectangle reaches 320 points beyond
  // the visible one on every side.
  const struct {
    // At zoom 1 and position (-1000, -500), the visible rectangle starts at (1000, 500) at window
    // size. At zoom 2 both halve to (500, 250) and 512 x 384. The lazy rectangle keeps a 320-point
    // margin at any zoom: 250 - 320 = -70 and 384 + 640 = 1024.
    float zoom;
    CCRect view, init;
  } cases[] = {
      {1.0f, CCRect(1000, 500, 1024, 768), CCRect(680, 180, 1664, 1408)},
      {2.0f, CCRect(500, 250, 512, 384), CCRect(180, -70, 1152, 1024)},
  };
  for (const auto& c : cases) {
    // Stops the viewport's scheduled callbacks, so nothing moves the stage between setting it and
    // reading the rectangles. The viewport's zoom is set to match the stage scale.
    viewport->unscheduleAll();
    stage->setScale(c.zoom);
    viewport->setCurZoomScale(c.zoom);
    stage->setPosition(CCPoint(-1000, -500));
    // One frame lets the stage recompute both rectangles from its position and scale.
    frames(1);
    expectRect(c.view, stage->getViewPort());
    expectRect(c.init, stage->getInitViewPort());
  }
}

TEST_F(Stage, EntitiesByItemId) {
  // A lookup that finds nothing returns an empty array, not null.
  CCArray* none = stage->getEntitiesByItemId(200035);
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(0u, none->count());
  TKIsoEntity* a = entity(200035);
  TKIsoEntity* b = entity(200036);
  TKIsoEntity* c = entity(200035);
  stage->addIsoObject(a, 1300, 0, false);
  stage->addIsoObject(b, 1300, 0, false);
  stage->getBuildingLayer()->addChild(CCNode::create());  // not a map object: skipped
  stage->addIsoObject(c, 1300, 7, false);
  // The string form finds the same objects as the number form, in the order they were added.
  CCArray* found = stage->getEntitiesByItemId(std::string("200035"));
  ASSERT_EQ(2u, found->count());
  EXPECT_EQ(a, found->objectAtIndex(0));
  EXPECT_EQ(c, found->objectAtIndex(1));
  // The tag passed to addIsoObject becomes the child's tag.
  EXPECT_EQ(c, stage->getBuildingLayer()->getChildByTag(7));
  // "abc" reads as item id 0: no model here has it.
  EXPECT_EQ(0u, stage->getEntitiesByItemId("abc")->count());
  // Another layer tag adds nothing.
  stage->addIsoObject(entity(200035), 1400, 0, true);
  // Four is a, b, c and the plain node; layer tag 1400 put the last object elsewhere.
  EXPECT_EQ(4u, stage->getBuildingLayer()->getChildrenCount());
}

TEST_F(Stage, DebrisIsFoundByItsRowId) {
  // Obstacles carry item id 0 in their model; the row tells what they are.
  TillKeep::TKGarbageDefault* row = TillKeep::TKModelRows::garbage(kDebrisId);
  ASSERT_NE(nullptr, row);
  // The obstacle is found by its row's id, and still by its model's item id 0.
  TKIsoEntity* debris = entity(0);
  debris->getModel()->garbageRow = row;
  stage->addIsoObject(debris, 1300, 0, false);
  CCArray* found = stage->getEntitiesByItemId(kDebrisId);
  ASSERT_EQ(1u, found->count());
  EXPECT_EQ(debris, found->objectAtIndex(0));
  EXPECT_EQ(1u, stage->getEntitiesByItemId(0)->count());
}

TEST_F(Stage, OutOfGridListKeepsOneEntryPerObject) {
  TKIsoEntity* a = entity(1);
  // A second call with the same object leaves one entry, and one removal empties the list.
  stage->setOutTileObject(a);
  stage->setOutTileObject(a);
  EXPECT_EQ(1u, stage->getOutTileArray()->count());
  stage->removeOutTileObject(a);
  EXPECT_EQ(0u, stage->getOutTileArray()->count());
}

TEST_F(Stage, TicksReachOnlyShownObjectsWithTheirPictures) {
  TKIsoEntity* shown = entity(1);
  TKIsoEntity* hidden = entity(2);
  TKIsoEntity* bare = entity(3, true);
  hidden->setVisible(false);
  // The hidden object is invisible and the bare one has no skin, so only the shown object should
  // be reached.
  for (TKIsoEntity* e : {shown, hidden, bare}) stage->addIsoObject(e, 1300, 0, false);
  stage->getAnimationLayer()->addChild(entity(4));  // the stage ticks the building layer only
  stage->onEnterFrame();
  stage->onGameTick();
  EXPECT_EQ(std::vector<const TKIsoEntity*>{shown}, gamekit::viewCalls().frames);
  EXPECT_EQ(std::vector<const TKIsoEntity*>{shown}, gamekit::viewCalls().ticks);
}

TEST_F(Stage, GameTicksSkipWhileAWorldLoads) {
  TKIsoEntity* shown = entity(1);
  stage->addIsoObject(shown, 1300, 0, false);
  // While a world loads, the scene layer's frame and tick pass nothing on to the map objects; once
  // loading ends, each passes exactly one call.
  TillKeep::TKGameController::shared()->setLoadingWorld(true);
  game->onEnterFrame(0);
  game->onGameTick(1);
  EXPECT_TRUE(gamekit::viewCalls().frames.empty());
  EXPECT_TRUE(gamekit::viewCalls().ticks.empty());
  TillKeep::TKGameController::shared()->setLoadingWorld(false);
  game->onEnterFrame(0);
  game->onGameTick(1);
  EXPECT_EQ(1u, gamekit::viewCalls().frames.size());
  EXPECT_EQ(1u, gamekit::viewCalls().ticks.size());
}

TEST_F(Stage, DisposeEmptiesTheFarmLayersAndFreesTheTiles) {
  stage->addIsoObject(entity(1), 1300, 0, false);
  stage->getFloorLayer()->addChild(CCNode::create());
  stage->getProductLayer()->addChild(CCNode::create());
  stage->getGridLayer()->addChild(CCNode::create());
  stage->setOutTileObject(entity(2));
  TillKeep::TKTileManager* tiles = TillKeep::TKTileManager::shared();
  // Gives a tile an owner so the test can see dispose clear it.
  tiles->getTile(3, 4, 1)->setOwner(entity(5));
  // Empties every farm layer except the grid layer and clears the out-of-grid list.
  stage->dispose();
  EXPECT_EQ(0u, stage->getBuildingLayer()->getChildrenCount());
  EXPECT_EQ(0u, stage->getFloorLayer()->getChildrenCount());
  EXPECT_EQ(0u, stage->getFloorWallLayer()->getChildrenCount());
  EXPECT_EQ(0u, stage->getProductLayer()->getChildrenCount());
  EXPECT_EQ(0u, stage->getOutTileArray()->count());
  EXPECT_EQ(1u, stage->getGridLayer()->getChildrenCount());  // kept
  EXPECT_EQ(nullptr, tiles->getTile(3, 4, 1)->getOwner());
}

TEST_F(Stage, EnteringCentresTheStartCell) {
  // The own farm starts at cell (27, 32), in the window's centre.
  const CCPoint cell = TillKeep::TKMap::gridToOpengl(27, 32);
  // After entering, the stage's position and scale put the start cell within one pixel of the
  // window centre (512, 384).
  const CCPoint onScreen = stage->convertToWorldSpace(cell);
  EXPECT_NEAR(512, onScreen.x, 1.0);
  EXPECT_NEAR(384, onScreen.y, 1.0);
  // The map size is the scenery's 7971-point width times the current zoom.
  EXPECT_FLOAT_EQ(7971 * viewport->getCurZoomScale(), viewport->getMapSize().width);
}

}  // namespace
