// Obstacles on the farm: who may tap them, the level gate, taps passed to
// the land patch underneath, the clearing's reward text, where the felling
// stands and which sound it plays, the hit test one cell wider and deeper,
// and trees swaying while stones stand still.

#include <algorithm>

#include "DecoTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCPoint;
using TillKeep::TKGarbages;
using TillKeep::TKIsoGarbage;

namespace {

using namespace decotest;

class Obstacles : public DecoTest {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    // The felling animations are skeletons, so every test in this fixture needs a ready GL view.
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the felling skeletons
  }
  // The obstacle of placement row `placement`, on the stage.
  TKIsoGarbage* obstacle(int placement, int dataId = -1) {
    auto* row = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
        TillKeep::TKDatabaseDefault::shared()->objectForKey(placement));
    TKGarbages* model = TKGarbages::create();
    model->setData(row);
    if (dataId >= 0) model->dataId = dataId;
    TKIsoGarbage* view = TKIsoGarbage::create();
    view->initData(model);
    view->initSkin();
    holder->addChild(view);
    return view;
  }
  // Gives the empty string when no popup is showing.
  std::string popupClass() {
    TillKeep::TKPopup* popup = gamekit::currentPopup();
    return popup != nullptr ? popup->getClassName() : "";
  }
  bool played(const char* effect) {
    const auto& all = gamekit::playedEffects();
    // Effects are recorded as file names, so the name is matched with ".caf" appended.
    return std::find(all.begin(), all.end(), std::string(effect) + ".caf") != all.end();
  }
};

const int kSmallTree = 650001;  // SmallNormalTree at (5, 8), axe
const int kBigTree = 650002;    // BigNormalTree 2 x 2 at (12, 9)
const int kBoulder = 650004;    // boulder 2 x 2 at (7, 22), "Stone" felling

// The visit lasts only until the closing brace, so the second tap is made on the player's own
// farm. Neither tap shows a tip or a popup, or plays a sound.
TEST_F(Obstacles, TapsThatDoNothing) {
  TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
  {
    gamekit::ScopedNeighbor visit(other);
    obstacle(kSmallTree)->onClick();
  }
  obstacle(kBigTree, 0)->onClick();  // not confirmed by the server
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  EXPECT_EQ("", popupClass());
  EXPECT_TRUE(gamekit::playedEffects().empty());
}

// At level 4 a tap brings up the level notice and plays the click sound, but shows no menu. The
// popup manager is reset before the level-5 tap so that the notice does not stay up; that tap then
// shows the tree's tip with kind 600001.
TEST_F(Obstacles, BelowLevelFiveTheLevelNoticeAndNoMenu) {
  me()->level = 4;
  obstacle(kSmallTree)->onClick();
  EXPECT_EQ("TKLevelOpenLayer", popupClass());
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  EXPECT_TRUE(played("TreeClick"));
  gamekit::resetPopupManager();
  me()->level = 5;
  TKIsoGarbage* tree = obstacle(kSmallTree);
  tree->onClick();
  ASSERT_EQ(1u, gamekit::clickTipsShown().size());
  EXPECT_EQ(tree, gamekit::clickTipsShown()[0].entity);
  EXPECT_EQ(600001, gamekit::clickTipsShown()[0].kind);
}

TEST_F(Obstacles, TheTapMenuOffersTheToolAsOneFlatPair) {
  // As the tap menu reads every object's tools: name, then kind.
  engine2d::CCArray* all = obstacle(kSmallTree)->currentActionTools();
  ASSERT_EQ(2u, all->count());
  auto* tools = dynamic_cast<engine2d::CCArray*>(all->objectAtIndex(0));
  ASSERT_NE(nullptr, tools);
  ASSERT_EQ(2u, tools->count());
  auto* id = dynamic_cast<engine2d::CCString*>(tools->objectAtIndex(0));
  auto* kind = dynamic_cast<engine2d::CCInteger*>(tools->objectAtIndex(1));
  ASSERT_TRUE(id != nullptr && kind != nullptr);
  // The tool is named by its item id, and its kind is 0.
  EXPECT_STREQ("100010", id->getCString());  // the axe
  EXPECT_EQ(0, kind->getValue());
}

TEST_F(Obstacles, OnLockedLandTheTapGoesToThePatch) {
  auto* row = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
      TillKeep::TKDatabaseDefault::shared()->objectForKey(650012));  // locked patch at (48, 40)
  TKGarbages* land = TKGarbages::create();
  land->setData(row);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(land);
  holder->addChild(patch);
  TKIsoGarbage* tree = obstacle(kSmallTree);
  // Moves the tree onto the locked patch placed at (48, 40). The tap then shows no tip and scrolls
  // the patch's next-step text instead.
  tree->getModel()->isoX = 50;
  tree->getModel()->isoY = 42;
  tree->onClick();
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  ASSERT_FALSE(gamekit::scrollingTexts().empty());
  EXPECT_EQ(TillKeep::TKLocalization::sharedLocalization()->getRawText("enlargelayer_next"),
            gamekit::scrollingTexts().back());
}

TEST_F(Obstacles, ClearingPaysThePartAfterTheColon) {
  TKIsoGarbage* tree = obstacle(kSmallTree);
  // A single row serves every case; only clean_output is changed each time.
  struct Row : TillKeep::TKGarbageDefault {};
  Row* row = new Row();
  row->autorelease();
  tree->getModel()->garbageRow = row;
  // The reward is the text after the first colon: "exp:3:9" gives "3:9", a text without a colon is
  // returned whole, and a trailing colon gives "".
  const std::pair<const char*, const char*> cases[] = {
      {"exp:6", "6"}, {"12", "12"}, {"exp:3:9", "3:9"}, {"exp:", ""}};
  for (const auto& c : cases) {
    row->clean_output = c.first;
    EXPECT_EQ(c.second, tree->getCleanExp()) << c.first;
  }
}

// The felling is placed at the screen vector spanning the footprint, the grid-to-screen position
// of the far corner minus that of the near corner, plus an offset by kind. For example, the big
// tree's 2 x 2 vector is moved by (0, -5) and the boulder's by (0, 20). The two large trees play
// TreeFall; the small tree and the boulder play LittleTreeFall.
TEST_F(Obstacles, TheFellingStandsByKindAndPlaysItsSound) {
  struct Case {
    int placement;
    const char* item;
    CCPoint offset;
    const char* effect;
  } cases[] = {{kBigTree, "100010", CCPoint(0, -5), "TreeFall"},
               {650003, "100011", CCPoint(-5, 30), "TreeFall"},
               {kSmallTree, "100010", CCPoint(0, 0), "LittleTreeFall"},
               {kBoulder, "380003", CCPoint(0, 20), "LittleTreeFall"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    // Clears the recorded effects so that the sound check sees only this case's felling.
    gamekit::clearPlayedEffects();
    TKIsoGarbage* view = obstacle(c.placement);
    view->doDestroyGarbageAction(1);
    ASSERT_NE(nullptr, view->getDestroyAnimation());
    // The obstacle's own skin is hidden while the felling plays.
    EXPECT_FALSE(view->getSkin()->isVisible());
    const TillKeep::TKEntity* m = view->getModel();
    const int w = m->garbageRow->gridWidth;
    const int h = m->garbageRow->gridHeight;
    const CCPoint d = TillKeep::TKMap::gridToOpengl(m->isoX + w, m->isoY + h) -
                      TillKeep::TKMap::gridToOpengl(m->isoX, m->isoY);
    EXPECT_FLOAT_EQ(d.x + c.offset.x, view->getDestroyAnimation()->getPositionX());
    EXPECT_FLOAT_EQ(d.y + c.offset.y, view->getDestroyAnimation()->getPositionY());
    EXPECT_TRUE(played(c.effect));
  }
}

TEST_F(Obstacles, TheHitTestReachesOneCellPastTheFootprint) {
  TKIsoGarbage* tree = obstacle(kBigTree);  // 2 x 2 at (12, 9)
  // The footprint covers x 12 to 13 and y 9 to 10. Hits reach one cell further, to x 14 and y 11,
  // but never below 12 in x or below 9 in y.
  const struct {
    int x, y;
    bool hit;
  } cells[] = {{12, 9, true},  {14, 11, true},  {14, 9, true}, {15, 9, false},
               {11, 9, false}, {12, 12, false}, {13, 8, false}};
  for (const auto& c : cells) {
    EXPECT_EQ(c.hit, tree->checkOver(c.x, c.y)) << c.x << "," << c.y;
  }
}

TEST_F(Obstacles, TreesSwayStonesDoNot) {
  // Viewports this large count both obstacles as on screen, so the tick may start a sway.
  const engine2d::CCRect everywhere(-100000, -100000, 200000, 200000);
  gamekit::setIsoStageViewPorts(everywhere, everywhere);
  TKIsoGarbage* tree = obstacle(kSmallTree);
  TKIsoGarbage* stone = obstacle(kBoulder);
  tree->onGameTick();
  stone->onGameTick();
  EXPECT_TRUE(tree->getIsSwaying());
  EXPECT_EQ(1u, tree->getSkin()->numberOfRunningActions());
  EXPECT_FALSE(stone->getIsSwaying());
  EXPECT_EQ(0u, stone->getSkin()->numberOfRunningActions());
  // One sway at a time.
  tree->onGameTick();
  EXPECT_EQ(1u, tree->getSkin()->numberOfRunningActions());
  tree->swayActionCallback();
  EXPECT_FALSE(tree->getIsSwaying());
}

TEST_F(Obstacles, ClearingAnObstacleLeavesAPatchOnItsCells) {
  auto* row = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
      TillKeep::TKDatabaseDefault::shared()->objectForKey(650011));  // open patch at (40, 40)
  TKGarbages* land = TKGarbages::create();
  land->setData(row);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(land);
  holder->addChild(patch);
  TKIsoGarbage* tree = obstacle(kSmallTree);
  tree->getModel()->isoX = 41;
  tree->getModel()->isoY = 41;
  // initTiles makes the tree the owner of its cell inside the open patch at (40, 40). Disposing
  // frees the cell, which still names the patch as its expanded entity and reads as not expanded.
  tree->initTiles();
  ASSERT_EQ(tree, tile(41, 41)->getOwner());
  tree->dispose();
  EXPECT_EQ(nullptr, tile(41, 41)->getOwner());
  EXPECT_EQ(patch, tile(41, 41)->getexpanedEntity());
  EXPECT_FALSE(tile(41, 41)->getisExpaned());
}

}  // namespace

namespace {

using namespace decotest;

// After each server confirmation, the axe-felled small tree and the tree of row 650003 each add
// one to merchant task 830001. The boulder and the obstacle of row 650006 add nothing.
TEST_F(Obstacles, OnlyTheAxeAndTheSawCountForTheMerchants) {
  engine2d::CCDictionary* task = engine2d::CCDictionary::create();
  task->setObject(engine2d::CCString::create("830001"), "missionid");
  task->setObject(engine2d::CCString::create("0"), "detailCount");
  task->setObject(engine2d::CCString::create("0"), "iscomplete");
  session()->merchantTaskList->addObject(task);
  // Reads the count from the task dictionary on each call, so each case compares the count as
  // onDestroyDone left it.
  auto detail = [task] { return task->valueForKey("detailCount")->intValue(); };
  const struct {
    int placement;
    int counted;
  } cases[] = {{kSmallTree, 1}, {650003, 1}, {kBoulder, 0}, {650006, 0}};
  for (const auto& c : cases) {
    const int before = detail();
    TKIsoGarbage* view = obstacle(c.placement);
    view->onDestroyDone(nullptr);  // the server's yes
    EXPECT_EQ(before + c.counted, detail()) << c.placement;
  }
}

}  // namespace
