// Taps on the stage: which object a point finds, single and double taps with
// their 0.2 s decision, taps against drags, the empty-ground double tap that
// zooms the map, the touch ends that the laps track and the friend bar hear
// of, and a shop drop on a wrong place.

#include <string>
#include <vector>

#include "Ext/TKLocalization.h"
#include "Model/TKEntity.h"
#include "StageTestEnv.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/doubles/ServiceDialogs.h"
#include "gamekit/FriendBarProbe.h"

using engine2d::CCPoint;
using engine2d::CCRect;
using TillKeep::GridPoint;
using TillKeep::TKIsoEntity;

namespace {

std::vector<std::string> g_calls;

// A map object recording its taps; its box and double-tap support are the
// test's to set.
class TapView : public TKIsoEntity {
 public:
  static TapView* make(const std::string& name, int x, int y, int w = 1, int h = 1,
                       bool doubleTaps = false) {
    auto* view = new TapView();
    view->init();
    view->autorelease();
    view->name = name;
    view->supportDoubleClick = doubleTaps;
    struct Row : TillKeep::TKBuildingDefault {};
    auto* row = new Row();
    row->autorelease();
    row->retain();
    view->row = row;
    row->gridWidth = w;
    row->gridHeight = h;
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->isoX = x;
    model->isoY = y;
    model->buildingRow = row;
    view->initData(model);
    view->TKIsoEntity::initSkin();
    return view;
  }
  ~TapView() override { CC_SAFE_RELEASE(row); }
  void onClick() override { g_calls.push_back(name + ".click"); }
  void onDoubleClick() override { g_calls.push_back(name + ".double"); }
  void onTouch() override { g_calls.push_back(name + ".touch"); }
  CCRect getBoundBox() const override { return box; }
  void setSkinBuilt(bool built) { skinInitialized = built; }
  // A piece of the view's picture covering `rect` of the stage (`stage` in
  // whose building layer the view stands).
  void drawPicture(engine2d::CCNode* stage, const CCRect& rect) {
    if (getSkin() == nullptr) {
      engine2d::CCNode* skin = engine2d::CCNode::create();
      setSkin(skin);
      addChild(skin);
    }
    engine2d::CCNode* piece = engine2d::CCNode::create();
    piece->setContentSize(rect.size);
    piece->setPosition(getSkin()->convertToNodeSpace(stage->convertToWorldSpace(rect.origin)));
    getSkin()->addChild(piece);
  }

  std::string name;
  CCRect box;
  TillKeep::TKBuildingDefault* row = nullptr;
};

class Taps : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    g_calls.clear();
  }
  TapView* place(TapView* view, int z = 0, bool floor = false) {
    if (floor) {
      stage->getFloorLayer()->addChild(view, z);
    } else {
      stage->getBuildingLayer()->addChild(view, z);
    }
    return view;
  }
  // The stage point at the centre of cell (x, y).
  CCPoint cellPoint(int x, int y) {
    return TillKeep::TKMap::gridToOpengl(x, y) + CCPoint(0, -16);
  }
  // Window pixels (y down) of a stage point.
  CCPoint window(const CCPoint& stagePoint) {
    const CCPoint world = stage->convertToWorldSpace(stagePoint);
    return CCPoint(world.x, static_cast<float>(height) - world.y);
  }
  void advanceMs(int ms) { pump.clock().advance(ms / 1000.0); }
  void tapAt(const CCPoint& w, float moveBy = 0) {
    touchDown(1, w.x, w.y);
    if (moveBy != 0) {
      touchMove(1, w.x + moveBy / 2, w.y);
      touchMove(1, w.x + moveBy, w.y);
    }
    touchUp(1, w.x + moveBy, w.y);
  }
};

TEST_F(Taps, TheCellOfAPointLiesUnderIt) {
  const CCPoint p = cellPoint(40, 30);
  const GridPoint cell = TillKeep::TKMap::openGlToGrid(p);
  EXPECT_EQ(GridPoint(40, 30), cell);
}

TEST_F(Taps, DoubleTapObjectsDecideAfterAFifthOfASecond) {
  const struct {
    const char* what;
    int secondAfterMs;  // -1: no second tap
    bool doubleTaps;
    std::vector<std::string> atOnce;
    std::vector<std::string> after;
  } cases[] = {
      {"120 ms apart", 120, true, {"a.touch"}, {"a.touch", "a.double"}},
      {"30 ms apart", 30, true, {"a.touch"}, {"a.touch", "a.click"}},
      {"one tap", -1, true, {"a.touch"}, {"a.touch", "a.click"}},
      {"single-tap object, 120 ms", 120, false, {"a.click", "a.click"},
       {"a.click", "a.click"}},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    TapView* a = place(TapView::make("a", 40, 30, 1, 1, c.doubleTaps));
    stage->clickHandler(a);
    if (c.secondAfterMs >= 0) {
      advanceMs(c.secondAfterMs);
      stage->clickHandler(a);
    }
    EXPECT_EQ(c.atOnce, g_calls) << c.what;
    frames(20, 0.02);
    EXPECT_EQ(c.after, g_calls) << c.what;
    EXPECT_EQ(nullptr, stage->getPendingClickEntity()) << c.what;
    a->removeFromParentAndCleanup(true);
    advanceMs(1000);
  }
}

TEST_F(Taps, TwoTapsAQuarterSecondApartAreTwoTaps) {
  TapView* a = place(TapView::make("a", 40, 30, 1, 1, true));
  stage->clickHandler(a);
  frames(10, 0.025);  // 250 ms: the first decision has fallen
  stage->clickHandler(a);
  frames(10, 0.025);
  EXPECT_EQ((std::vector<std::string>{"a.touch", "a.click", "a.touch", "a.click"}), g_calls);
}

TEST_F(Taps, ASecondObjectReplacesThePendingTapAndGetsTheFirstDecision) {
  TapView* a = place(TapView::make("a", 40, 30, 1, 1, true));
  TapView* b = place(TapView::make("b", 44, 30, 1, 1, true));
  stage->clickHandler(a);
  frames(5, 0.02);  // 100 ms
  stage->clickHandler(b);
  EXPECT_EQ((std::vector<std::string>{"a.touch", "b.touch"}), g_calls);
  frames(8, 0.02);  // past A's 0.2 s: B is decided then
  EXPECT_EQ((std::vector<std::string>{"a.touch", "b.touch", "b.click"}), g_calls);
  frames(10, 0.02);
  EXPECT_EQ(3u, g_calls.size());
}

TEST_F(Taps, FootprintsWinByChildOrderBuildingLayerFirst) {
  TapView* floor = place(TapView::make("floor", 40, 30, 3, 3), 0, true);
  TapView* first = place(TapView::make("first", 40, 30, 2, 2), 5);
  TapView* second = place(TapView::make("second", 40, 30, 2, 2), 9);
  const CCPoint p = cellPoint(41, 31);
  EXPECT_EQ(first, stage->getObjectByPoint(p.x, p.y));
  first->setVisible(false);
  EXPECT_EQ(second, stage->getObjectByPoint(p.x, p.y));
  second->setVisible(false);
  EXPECT_EQ(floor, stage->getObjectByPoint(p.x, p.y));
  // An object whose skin is not built yet is never found.
  floor->setSkinBuilt(false);
  EXPECT_EQ(nullptr, stage->getObjectByPoint(p.x, p.y));
}

TEST_F(Taps, BoxesNearTheFootprintWinByZAndASmallBoxInsideTheWinnerPrevails) {
  // The point lies on no footprint but inside both boxes.
  const CCPoint p = cellPoint(45, 30);
  TapView* building = place(TapView::make("building", 40, 30, 3, 3), 10);
  building->box = CCRect(p.x - 200, p.y - 200, 400, 400);
  TapView* flower = place(TapView::make("flower", 47, 31), 12);
  flower->box = CCRect(p.x - 20, p.y - 20, 40, 40);
  EXPECT_EQ(flower, stage->getObjectByPoint(p.x, p.y));
  // The building in front wins by z, but the flower's box lies inside its
  // box and replaces it.
  building->setZOrder(14);
  EXPECT_EQ(flower, stage->getObjectByPoint(p.x, p.y));
  // A box that is not inside the winner's does not compete.
  flower->box = CCRect(p.x - 300, p.y - 20, 400, 40);
  EXPECT_EQ(building, stage->getObjectByPoint(p.x, p.y));
  // More than ten cells from its footprint a box is missed.
  const CCPoint far = cellPoint(60, 30);
  building->box = CCRect(far.x - 50, far.y - 50, 100, 100);
  flower->setVisible(false);
  EXPECT_EQ(nullptr, stage->getObjectByPoint(far.x, far.y));
}

// A large box drawn mostly empty (the animal zone's railings) stands in
// front of a building whose picture is under the finger: when some of the
// objects hit draw under the finger, only those compete, and the top box
// and the small box inside it are chosen among them alone.
TEST_F(Taps, WhereSomePicturesLieUnderTheFingerOnlyTheyCompete) {
  const CCPoint p = cellPoint(45, 30);
  const struct {
    const char* what;
    bool shedDrawn, railingDrawn, flowerDrawn;
    const char* found;
  } cases[] = {
      {"no picture under the finger: the top box", false, false, false, "railing"},
      {"only the shed's picture", true, false, false, "shed"},
      {"only the railing's picture", false, true, false, "railing"},
      {"both: the top one of them", true, true, false, "railing"},
      {"the shed's and the small box's inside it", true, false, true, "flower"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TapView* shed = place(TapView::make("shed", 40, 30, 3, 3), 10);
    shed->box = CCRect(p.x - 100, p.y - 60, 200, 200);
    // In front, its box over the point but not around the shed's.
    TapView* railing = place(TapView::make("railing", 48, 27, 3, 3), 14);
    railing->box = CCRect(p.x - 60, p.y - 400, 1200, 700);
    // Over the point and inside the shed's box, never inside the railing's.
    TapView* flower = place(TapView::make("flower", 46, 31), 8);
    flower->box = CCRect(p.x - 70, p.y - 20, 80, 40);
    // Every object draws something; only some of it lies under the finger.
    shed->drawPicture(stage, c.shedDrawn ? CCRect(p.x - 50, p.y - 10, 100, 100)
                                         : CCRect(p.x - 100, p.y + 100, 40, 40));
    railing->drawPicture(stage, c.railingDrawn ? CCRect(p.x - 10, p.y - 10, 60, 30)
                                               : CCRect(p.x + 300, p.y - 300, 90, 40));
    flower->drawPicture(stage, c.flowerDrawn ? CCRect(p.x - 5, p.y - 5, 10, 10)
                                             : CCRect(p.x - 90, p.y - 20, 10, 10));
    TKIsoEntity* found = stage->getObjectByPoint(p.x, p.y);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<TapView*>(found)->name, c.found);
    for (TapView* v : {shed, railing, flower}) v->removeFromParentAndCleanup(true);
  }
}

TEST_F(Taps, ATouchThatMovesTwentyPointsTapsNothing) {
  TapView* a = place(TapView::make("a", 40, 30, 4, 4));
  const CCPoint w = window(cellPoint(42, 32));
  tapAt(w, 25);
  EXPECT_TRUE(stage->getIsDragged());
  EXPECT_TRUE(g_calls.empty());
  advanceMs(1000);
  tapAt(w, 15);
  EXPECT_FALSE(stage->getIsDragged());
  EXPECT_EQ(std::vector<std::string>{"a.click"}, g_calls);
  // A move of 5 points is no move step at all.
  advanceMs(1000);
  g_calls.clear();
  touchDown(1, w.x, w.y);
  touchMove(1, w.x + 5, w.y);
  EXPECT_EQ(0, stage->getLastMoveDistance());
  touchUp(1, w.x + 5, w.y);
  EXPECT_EQ(std::vector<std::string>{"a.click"}, g_calls);
  EXPECT_NE(nullptr, a->getParent());
}

TEST_F(Taps, TwoQuickTouchEndsOnEmptyGroundZoomOnAnObjectTheyTap) {
  // The map is zoomed out: the automatic zoom brings it back about the
  // touch point.
  stage->setScale(0.6f);
  place(TapView::make("a", 40, 30, 4, 4));
  const CCPoint empty = window(cellPoint(70, 70));
  tapAt(empty);
  advanceMs(200);
  tapAt(empty);
  frames(60, 0.02);
  EXPECT_NE(0.6f, stage->getScale());
  EXPECT_TRUE(g_calls.empty());

  // On an object the same two touches are two taps and nothing zooms.
  stage->setScale(0.6f);
  advanceMs(1000);
  const CCPoint onObject = window(cellPoint(42, 32));
  tapAt(onObject);
  advanceMs(200);
  tapAt(onObject);
  frames(30, 0.02);
  EXPECT_FLOAT_EQ(0.6f, stage->getScale());
  EXPECT_EQ((std::vector<std::string>{"a.click", "a.click"}), g_calls);
  // Ends further apart than 0.3 s never zoom.
  advanceMs(1000);
  tapAt(empty);
  advanceMs(350);
  tapAt(empty);
  frames(30, 0.02);
  EXPECT_FLOAT_EQ(0.6f, stage->getScale());
}

// The animal zone's laps track (200035), recording the cells it hears of.
class LapsTrack : public TillKeep::TKIsoUnmoveable2 {
 public:
  static LapsTrack* make() {
    auto* view = new LapsTrack();
    view->init();
    view->autorelease();
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->itemId = 200035;
    model->isoX = 10;
    model->isoY = 10;
    view->initData(model);
    return view;
  }
  void doLapsAction(const GridPoint& cell) override { cells.push_back(cell); }
  std::vector<GridPoint> cells;
};

TEST_F(Taps, TheLapsTrackHearsEveryTouchEndAndTapsPutTheFriendBarAway) {
  gamekit::resetFriendLayer();
  place(TapView::make("a", 40, 30, 4, 4));
  // The track of this test is the farm's only one.
  engine2d::CCNode* layer = stage->getBuildingLayer();
  for (int i = static_cast<int>(layer->getChildrenCount()) - 1; i >= 0; --i) {
    auto* other = dynamic_cast<TKIsoEntity*>(layer->getChildren()->objectAtIndex(i));
    if (other != nullptr && other->getModel() != nullptr && other->getModel()->itemId == 200035) {
      other->removeFromParent();
    }
  }
  LapsTrack* laps = LapsTrack::make();
  stage->getBuildingLayer()->addChild(laps);
  tapAt(window(cellPoint(70, 70)));
  advanceMs(1000);
  tapAt(window(cellPoint(42, 32)), 25);  // a drag over the object
  ASSERT_EQ(2u, laps->cells.size());
  EXPECT_EQ(GridPoint(70, 70), laps->cells[0]);
  EXPECT_TRUE(g_calls.empty());

  // A tap while the friend bar shows taps and puts the bar away.
  gamekit::setFriendBarShowing(true);
  advanceMs(1000);
  tapAt(window(cellPoint(42, 32)));
  EXPECT_EQ(std::vector<std::string>{"a.click"}, g_calls);
  EXPECT_EQ(std::vector<std::string>{"hide"}, gamekit::friendBarCalls());

  // With the bar or the mailbox in the popup layer a touch only puts it away.
  const struct {
    int tag;
    bool bar;
  } dialogs[] = {{2401, true}, {2460, false}};
  for (const auto& d : dialogs) {
    gamekit::resetFriendLayer();
    gamekit::resetServiceDialogs();
    g_calls.clear();
    engine2d::CCNode* popups = TillKeep::UIUtil::getContainerByTag(2400);
    ASSERT_NE(nullptr, popups);
    engine2d::CCNode* shown = engine2d::CCNode::create();
    popups->addChild(shown, 0, d.tag);
    advanceMs(1000);
    tapAt(window(cellPoint(42, 32)));
    // The bar and the mailbox each slide their shown node out.
    const unsigned int sliding = shown->numberOfRunningActions();
    popups->removeChildByTag(d.tag);
    EXPECT_TRUE(g_calls.empty()) << d.tag;
    EXPECT_EQ(d.bar ? 1u : 0u, gamekit::friendBarCalls().size()) << d.tag;
    EXPECT_EQ(1u, sliding) << d.tag;
  }
}

TEST_F(Taps, AShopDropOnAWrongPlaceSaysSo) {
  engine2d::CCNode* thing = engine2d::CCNode::create();
  stage->doToolUpAction(GridPoint(70, 70), thing);
  TillKeep::TKShowScrollingText* text = TillKeep::TKShowScrollingText::getCurrent();
  ASSERT_NE(nullptr, text);
  ASSERT_NE(nullptr, text->getLabel());
  EXPECT_STREQ(TillKeep::TKLocalization::sharedLocalization()->getRawText("putInRightPlace"),
               text->getLabel()->getString());
}

}  // namespace
