// Land expansion: the wall pieces around the locked patches (shared by
// neighbours, counted, gone after a relogin), which patches may be bought,
// the highlight on the own farm only, and the expansion arches.

#include <algorithm>

#include "Controller/TKGameController.h"
#include "DecoTestEnv.h"
#include "Ext/TKLocalization.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKisoExWall.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "testkit/GLTestEnv.h"

using TillKeep::TKExpandArchManager;
using TillKeep::TKExpanedWallController;
using TillKeep::TKGarbages;
using TillKeep::TKIsoExpandArch;
using TillKeep::TKisoExpaned;

namespace {

using namespace decotest;

// True when the exact call string appears anywhere in the feature call log.
bool logged(const std::string& call) {
  const auto& calls = gamekit::featureCalls().calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class Expansion : public DecoTest {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  }
  TKExpanedWallController* walls() { return TKExpanedWallController::shared(); }
  // A w x h patch at (x, y) with its look (and walls).
  TKisoExpaned* patch(int x, int y, int w, int h, int locked = 0) {
    struct Row : TillKeep::TKGarbageDefault {};
    Row* row = new Row();
    row->autorelease();
    row->id = 600007;
    row->type = "LockedSpace";
    row->gridWidth = w;
    row->gridHeight = h;
    // rows holds a reference to each autoreleased row for the lifetime of the fixture, because the
    // models point at these rows.
    rows->addObject(row);
    TKGarbages* model = TKGarbages::create();
    model->isoX = x;
    model->isoY = y;
    model->dataId = 900 + static_cast<int>(rows->count());
    model->garbageRow = row;
    // A nonzero isLock makes a tap say the patch is locked instead of opening anything.
    model->isLock = locked;
    TKisoExpaned* view = TKisoExpaned::create();
    view->initData(model);
    view->initSkin();
    holder->addChild(view);
    return view;
  }
  // Gives the latest scrolling text, or "" when none was shown.
  std::string lastText() {
    return gamekit::scrollingTexts().empty() ? "" : gamekit::scrollingTexts().back();
  }
  std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  std::string popupClass() {
    TillKeep::TKPopup* popup = gamekit::currentPopup();
    return popup != nullptr ? popup->getClassName() : "";
  }
  void TearDown() override {
    // Balances the retain taken when rows is initialized.
    rows->release();
    DecoTest::TearDown();
  }
  engine2d::CCArray* rows = [] {
    engine2d::CCArray* a = engine2d::CCArray::create();
    a->retain();
    return a;
  }();
};

TEST_F(Expansion, APatchPutsAWallOnEveryBorderPoint) {
  TKisoExpaned* p = patch(10, 20, 2, 3);
  // A 2 x 3 patch at (10, 20) has border points x 10..12 on rows 20 and 23, which is 6. Columns 10
  // and 12 on rows 21 and 22 add 4, for 10 in all, and the inner column 11 gets none.
  EXPECT_EQ(10u, walls()->getWallCount());
  EXPECT_EQ(10u, p->getWallPoints().size());
  for (int x = 10; x <= 12; ++x) {
    EXPECT_NE(nullptr, walls()->getWall(x, 20)) << x;
    EXPECT_NE(nullptr, walls()->getWall(x, 23)) << x;
  }
  for (int y : {21, 22}) {
    EXPECT_NE(nullptr, walls()->getWall(10, y));
    EXPECT_NE(nullptr, walls()->getWall(12, y));
    EXPECT_EQ(nullptr, walls()->getWall(11, y));
  }
  // The cells are the patch's: not farm land, their owners untouched.
  EXPECT_EQ(p, tile(11, 21)->getexpanedEntity());
  EXPECT_FALSE(tile(11, 21)->getisExpaned());
  // Each piece stands on the stage's floor-wall layer, drawn in depth order.
  TillKeep::TKisoExWall* corner = walls()->getWall(12, 23);
  ASSERT_NE(nullptr, corner->getSprite());
  EXPECT_EQ(gamekit::isoStage()->getFloorWallLayer(), corner->getSprite()->getParent());
  EXPECT_EQ(35, corner->getSprite()->getZOrder());
}

TEST_F(Expansion, NeighboursShareTheirEdgeWalls) {
  TKisoExpaned* left = patch(0, 0, 2, 2);
  TKisoExpaned* right = patch(2, 0, 2, 2);
  // Each 2 x 2 patch has 8 border points, a 3 x 3 grid without its centre. The column x = 2, y
  // 0..2 is shared by both, so the total is 13. A shared piece counts both owners.
  EXPECT_EQ(8u + 8u - 3u, walls()->getWallCount());
  EXPECT_EQ(2, walls()->getWall(2, 1)->getRefCount());
  // Expanding the left patch drops its own pieces, such as (0, 1), but keeps the shared edge with
  // one owner left.
  left->onExpaned();
  ASSERT_NE(nullptr, walls()->getWall(2, 1));
  EXPECT_EQ(1, walls()->getWall(2, 1)->getRefCount());
  EXPECT_EQ(nullptr, walls()->getWall(0, 1));
  right->onExpaned();
  EXPECT_EQ(0u, walls()->getWallCount());
  EXPECT_EQ(0u, gamekit::isoStage()->getFloorWallLayer()->getChildrenCount());
}

TEST_F(Expansion, ClearingTheWorldLeavesNoWallBehind) {
  patch(0, 0, 3, 3);
  ASSERT_LT(0u, gamekit::isoStage()->getFloorWallLayer()->getChildrenCount());
  // dispose removes every piece and its sprite. Destroying a point with no wall afterwards must
  // not fail.
  walls()->dispose();
  EXPECT_EQ(0u, walls()->getWallCount());
  EXPECT_EQ(0u, gamekit::isoStage()->getFloorWallLayer()->getChildrenCount());
  walls()->destoryWall(0, 0);  // nothing there any more
}

TEST_F(Expansion, WhichTapsOpenThePurchase) {
  // (20, 20) is surrounded by patches on all four sides; its corners are
  // farm land.
  TKisoExpaned* middle = patch(20, 20, 2, 2);
  patch(20, 18, 2, 2);
  patch(20, 22, 2, 2);
  patch(18, 20, 2, 2);
  patch(22, 20, 2, 2);
  ASSERT_TRUE(tile(19, 19)->getisExpaned());
  // A patch with patches on all four sides cannot be bought. Its tap shows the "NotYet" text and
  // opens no popup.
  EXPECT_FALSE(middle->checkCanExpaned());
  middle->onClick();
  EXPECT_EQ(text("NotYet"), lastText());
  EXPECT_EQ("", popupClass());

  TKisoExpaned* open = patch(40, 20, 2, 2);
  EXPECT_TRUE(open->checkCanExpaned());
  // The free-standing patch needs level 18: level 17 opens the level dialog, and level 18 opens
  // EnlargeHome initialized with the patch.
  me()->level = 17;
  open->onClick();
  EXPECT_EQ("TKLevelOpenLayer", popupClass());
  gamekit::resetPopupManager();
  me()->level = 18;
  open->onClick();
  EXPECT_EQ("EnlargeHome", popupClass());
  EXPECT_TRUE(logged("EnlargeHome::initData(patch)"));
  gamekit::resetPopupManager();

  // A locked patch says so, whatever the level.
  TKisoExpaned* locked = patch(40, 30, 2, 2, 1);
  me()->level = 3;
  // Cleared so that lastText reads only this tap's text.
  gamekit::resetScrollingTexts();
  locked->onClick();
  EXPECT_EQ(text("enlargelayer_next"), lastText());
  EXPECT_EQ("", popupClass());
}

TEST_F(Expansion, TheHighlightFollowsTheFingerOnlyOnTheOwnFarm) {
  TKisoExpaned* p = patch(5, 5, 2, 2);
  p->setHightlight(true);
  EXPECT_TRUE(p->getChildByTag(TKisoExpaned::kHighlightTag)->isVisible());
  EXPECT_FALSE(p->getChildByTag(TKisoExpaned::kGrassTag)->isVisible());
  p->setHightlight(false);
  TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
  // During a visit, setHightlight(true) leaves the highlight false and hidden, and a tap shows no
  // text.
  gamekit::ScopedNeighbor visit(other);
  p->setHightlight(true);
  EXPECT_FALSE(p->getHighlight());
  EXPECT_FALSE(p->getChildByTag(TKisoExpaned::kHighlightTag)->isVisible());
  p->onClick();
  EXPECT_TRUE(gamekit::scrollingTexts().empty());
}

TEST_F(Expansion, ArchLocksFollowTheUnlockedList) {
  TKExpandArchManager* arches = TKExpandArchManager::shared();
  EXPECT_TRUE(arches->isLock(240005));
  // The unlocked list is a comma-led string of ids, and isLock reads it even when no arch view
  // exists.
  arches->setUnlockBuildId(",240005");
  EXPECT_FALSE(arches->isLock(240005));  // with or without a view
  arches->setUnlockBuildId(",240006");
  const unsigned int before = gamekit::isoStage()->getBuildingLayer()->getChildrenCount();
  // With only 240006 listed, addUnlockArch places 240005 and 240007 but not 240006, so the
  // building layer grows by two.
  arches->addUnlockArch();
  engine2d::CCArray* placed = gamekit::isoStage()->getEntitiesByItemId(240005);
  EXPECT_EQ(1u, placed->count());
  EXPECT_EQ(0u, gamekit::isoStage()->getEntitiesByItemId(240006)->count());
  EXPECT_EQ(1u, gamekit::isoStage()->getEntitiesByItemId(240007)->count());
  EXPECT_EQ(before + 2, gamekit::isoStage()->getBuildingLayer()->getChildrenCount());
  auto* arch = dynamic_cast<TKIsoExpandArch*>(placed->objectAtIndex(0));
  ASSERT_NE(nullptr, arch);
  EXPECT_EQ(TKIsoExpandArch::kLockedImage, arch->getAnimationName());
  // The placed arch has dataId -1 and takes its position from the config rather than from a saved
  // model.
  EXPECT_EQ(-1, arch->getModel()->dataId);
  EXPECT_EQ(30, arch->getModel()->isoX);  // "iso_pos" 30_46
  EXPECT_EQ(46, arch->getModel()->isoY);
  EXPECT_FALSE(arch->canMove());
  for (engine2d::CCObject* o :
       {placed->objectAtIndex(0),
        gamekit::isoStage()->getEntitiesByItemId(240007)->objectAtIndex(0)}) {
    auto* node = dynamic_cast<engine2d::CCNode*>(o);
    node->removeFromParentAndCleanup(true);
  }
  // stop empties the unlocked list, so later tests start with every arch locked.
  arches->stop();
  EXPECT_EQ("", arches->getUnlockBuildId());
}

TEST_F(Expansion, ArchTapsAndTheBoat) {
  TKIsoExpandArch* boat = TKIsoExpandArch::create();
  TillKeep::TKDecoration* model = decorationModel(240007, 42, 46);
  boat->initData(model);
  boat->initSkin();
  holder->addChild(boat);
  // One tile before the footprint's low edges still selects it.
  EXPECT_TRUE(boat->checkOver(41, 45));
  EXPECT_TRUE(boat->checkOver(44, 47));
  // x 45 lies past the footprint, and (40, 46) is two tiles before it. Both miss.
  EXPECT_FALSE(boat->checkOver(45, 46));
  EXPECT_FALSE(boat->checkOver(40, 46));

  // Locked, below its level: the level dialog, not the purchase.
  me()->level = 14;
  boat->onClick();
  EXPECT_EQ("TKLevelOpenLayer", popupClass());
  gamekit::resetPopupManager();
  me()->level = 15;
  boat->onClick();
  EXPECT_EQ("TKBuyExpandArchUI", popupClass());
  EXPECT_TRUE(logged("TKBuyExpandArchUI::setItemID(240007)"));
  gamekit::resetPopupManager();

  // No boat rides while the boat arch is locked.
  const std::string ride = "TKIsoPet::runToBoatPlay(240007," + std::to_string(model->dataId) + ")";
  TillKeep::TKIsoPet* animal = gamekit::playingAnimal(10020, 30, 80);
  gamekit::setPlayingAnimals(engine2d::CCArray::create(animal, nullptr));
  // The countdown is already at 0, yet three ticks start no ride while the arch is locked.
  boat->setBoatCountdown(0);
  for (int i = 0; i < 3; ++i) boat->onGameTick();
  EXPECT_FALSE(logged(ride));

  // Bought: its own picture; a tap and the countdown call the animals.
  TKExpandArchManager::shared()->setUnlockBuildId(",240007");
  boat->doBuy();
  boat->initSkin();
  EXPECT_EQ("Boat_pier.png", boat->getAnimationName());
  boat->onClick();
  EXPECT_TRUE(logged(ride));
  // Clears the call log so the countdown check sees only calls made from here on.
  gamekit::resetFeatureManagers();
  // With a countdown of 1, the first tick starts no ride and the second does. The countdown then
  // starts again at 20 or more.
  boat->setBoatCountdown(1);
  boat->onGameTick();
  EXPECT_FALSE(logged(ride));
  boat->onGameTick();
  EXPECT_TRUE(logged(ride));
  EXPECT_GE(boat->getBoatCountdown(), 20);
  // Clears the shared animal list so that later tests do not see this pet.
  gamekit::setPlayingAnimals(nullptr);
}

}  // namespace
