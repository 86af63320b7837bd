// The tutorial action base: entity and stand-point lookups on the farm map,
// the screen's aspect class, and the click-permission table the actions
// write and the HUD, tap menu and shop read.

#include <string>

#include "Controller/TKTAConfig.h"
#include "Tutorial/TKTACommon.h"
#include "Tutorial/TKTAction.h"
#include "TutorialTestEnv.h"

using TillKeep::GridPoint;
using TillKeep::TKEntity;
using TillKeep::TKTAConfig;
using TillKeep::TKTAction;
using TillKeep::TKTileManager;
using tutorialtest::place;
using tutorialtest::session;

namespace {

class ActionBase : public tutorialtest::TutorialTest {
 protected:
  TKTAction* action() {
    auto* a = new TKTAction();
    a->autorelease();
    return a;
  }
  // Every tile of the rectangle owned by `owner`.
  void block(int x0, int y0, int x1, int y1, TillKeep::TKIsoEntity* owner) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        if (auto* tile = TKTileManager::shared()->getTile(x, y, 1)) tile->setOwner(owner);
      }
    }
  }
};

TEST(ClickPermissions, SetActionTable) {
  TKTAConfig* config = TKTAConfig::shared();
  struct Case {
    const char* text;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Gui,ShopBtn", "Gui", "ShopBtn"},
      {"ShopUI,220007,0", "ShopUI", "220007,0"},
      {"ShopUI,0", "ShopUI", "0"},
      {"tkey1,", "tkey1", ""},          // a key and nothing after the comma
      {"tkey2,a,b,c", "tkey2", "-1"},   // four parts: nothing stored
      {"tkey3", "tkey3", "-1"},         // one part: nothing stored
      {"", "", "-1"},
      {"Gui,-1", "Gui", "-1"},          // the switch-off value reads like absent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config->setAction(c.text);
    EXPECT_EQ(c.expected, config->getActionState(c.key));
  }
  EXPECT_EQ("-1", config->getActionState("neverWritten"));
  // A malformed text leaves an earlier value alone.
  config->setAction("tkey4,kept");
  config->setAction("tkey4,a,b,c");
  EXPECT_EQ("kept", config->getActionState("tkey4"));
}

TEST(ScreenRatio, ClassByDesignSize) {
  auto* view = engine2d::CCEGLView::sharedOpenGLView();
  const engine2d::CCSize saved = view->getDesignResolutionSize();
  struct Case {
    float w, h;
    int expected;
  };
  const Case cases[] = {{960, 640, 0}, {1136, 640, 1}, {1024, 640, 1}, {1024, 768, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    view->setDesignResolutionSize(c.w, c.h, engine2d::kResolutionExactFit);
    EXPECT_EQ(c.expected, TillKeep::TKTACommon::getRatioType());
  }
  view->setDesignResolutionSize(saved.width, saved.height, engine2d::kResolutionExactFit);
}

TEST_F(ActionBase, CropPlotLookupDependsOnTheTutorial) {
  auto* ripe = place(220001, 5, 5, 2, 2, TKEntity::kReadyToHarvest);
  auto* empty = place(220001, 8, 5, 2, 2, TKEntity::kWaitingToProduce);
  session()->useGuide1 = 1;
  EXPECT_EQ(ripe, action()->getEntityByItemId("220001"));
  session()->useGuide1 = 0;
  EXPECT_EQ(empty, action()->getEntityByItemId("220001"));
  empty->getModel()->buildState = TKEntity::kProducing;
  EXPECT_EQ(nullptr, action()->getEntityByItemId("220001"));
  // Any other item: the first whatever its state.
  auto* bakery = place(230013, 20, 20, 3, 3, TKEntity::kProducing);
  EXPECT_EQ(bakery, action()->getEntityByItemId("230013"));
  EXPECT_EQ(nullptr, action()->getEntityByItemId("999999"));
  EXPECT_EQ(bakery->getPosition().x, action()->getEntityPositionByItemId("230013").x);
  EXPECT_EQ(0.0f, action()->getEntityPositionByItemId("999999").x);
}

TEST_F(ActionBase, StandPointFirstTileTried) {
  session()->useGuide1 = 1;
  place(220007, 10, 20, 4, 4);
  TKTAction* a = action();
  EXPECT_EQ(GridPoint(9, 18), a->getEntityStandByGridPointByItemId("220007"));
  EXPECT_TRUE(a->getIsRight());
  gamekit::resetIsoStage();
  place(230013, 10, 20, 4, 4);
  EXPECT_EQ(GridPoint(14, 19), a->getEntityStandByGridPointByItemId("230013"));
}

TEST_F(ActionBase, StandPointSidesAndBlockedMap) {
  auto* house = place(230013, 10, 20, 4, 4);
  TKTAction* a = action();
  // Outside the tutorial only the left-hand sides are tried: (x-1, y-1) first.
  EXPECT_EQ(GridPoint(9, 19), a->getEntityStandByGridPointByItemId("230013"));
  EXPECT_FALSE(a->getIsRight());
  // The whole left column taken: the row below, from x-1.
  block(9, 19, 9, 24, house);
  EXPECT_EQ(GridPoint(9, 25), a->getEntityStandByGridPointByItemId("230013"));
  block(9, 25, 10, 25, house);
  EXPECT_EQ(GridPoint(11, 25), a->getEntityStandByGridPointByItemId("230013"));
  // Everything around taken: the last tile tried, side kept.
  block(0, 10, 30, 30, house);
  TKTAction* fresh = action();
  EXPECT_EQ(GridPoint(14, 25), fresh->getEntityStandByGridPointByItemId("230013"));
  EXPECT_TRUE(fresh->getIsRight());
  EXPECT_EQ(GridPoint(14, 25), a->getEntityStandByGridPointByItemId("230013"));
  EXPECT_FALSE(a->getIsRight());
  // During the tutorial the right side's column after the top row.
  block(0, 10, 30, 30, nullptr);
  session()->useGuide1 = 1;
  block(10, 19, 14, 19, house);
  EXPECT_EQ(GridPoint(15, 20), a->getEntityStandByGridPointByItemId("230013"));
  EXPECT_TRUE(a->getIsRight());
  block(0, 10, 30, 30, nullptr);
  EXPECT_EQ(GridPoint(0, 0), action()->getEntityStandByGridPointByItemId("999999"));
}

}  // namespace
