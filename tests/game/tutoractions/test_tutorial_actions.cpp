// The newbie tutorial's map, input, pointer and blink actions and its
// character actions, performed as the registry performs them (checkAction,
// then initData and enterAction), mostly on consecutive frames.

#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "NewTutorial/Action2/TKTAClickEntity.h"
#include "NewTutorial/Action2/TKTAClosePopup.h"
#include "NewTutorial/Action2/TKTASetTwink.h"
#include "NewTutorial/Action2/TKTAShowAniDlg.h"
#include "NewTutorial/Action2/TKTAShowBush.h"
#include "NewTutorial/Action2/TKTAShowNpc.h"
#include "NewTutorial/TKBushNpc.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "NewTutorial/TKTANewManager.h"
#include "TutorActionsEnv.h"
#include "Tutorial/Action/TKTAMoveNpc.h"
#include "Tutorial/Action/TKTAPanMap.h"
#include "Tutorial/Action/TKTASetClickCancle.h"
#include "Tutorial/Action/TKTAShowAni.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/TKTAManager.h"
#include "Model/TKGameSession.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;
using namespace TillKeep;

namespace {

void perform(TKTAction* action, const std::string& arg) {
  if (action->checkAction(arg)) return;
  action->initData(arg);
  action->enterAction();
}

// A map object that counts the taps it gets.
class TapCounter : public TKIsoEntity {
 public:
  static TapCounter* create() {
    auto* view = new TapCounter();
    view->init();
    view->autorelease();
    return view;
  }
  void onClick() override { ++taps; }
  int taps = 0;
};

class TutorialActions : public tutoractions::TutorTest {
 protected:
  /// A building of the configuration's row `itemId` on (x, y).
  TapCounter* building(int itemId, int x, int y,
                       TKEntity::BuildingState state = TKEntity::kWaitingToProduce) {
    TKEntity* m = TKEntity::create();
    m->isoX = x;
    m->isoY = y;
    m->itemId = itemId;
    m->buildingRow = TKBuildingDefault::create(std::to_string(itemId));
    m->buildingRow->retain();  // the model does not own its row
    TapCounter* view = TapCounter::create();
    view->initData(m);
    m->buildState = state;
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  TKPopup* current() { return TKPopupManager::shared()->getCurrentPopup(); }
  void openSomeDialog() {
    std::string name = "TutorialCaress";
    std::string title = "title_care";
    TKShowAniDlgLayer::shared()->setData(name, title);
    TKPopupManager::shared()->showPopup(TKShowAniDlgLayer::shared(), true, nullptr, nullptr, true);
  }
  CCNode* arrowContainer() { return UIUtil::getContainerByTag(1400); }
};

// -- map and input -------------------------------------------------------------------

TEST_F(TutorialActions, PanMapSpotsByAspectClass) {
  struct Case {
    float w, h;
    const char* spot;
    int gx, gy;
    float seconds;
  };
  const Case cases[] = {
      {1136, 640, "farmlandGuide", 38, 13, 3.0f}, {1024, 768, "farmlandGuide", 36, 19, 3.0f},
      {960, 640, "chickHouseGuide", 31, 12, 2.0f}, {1136, 640, "chickHouseGuide", 31, 9, 2.0f},
      {1136, 640, "feedMillGuide", 45, 39, 2.0f},  {960, 640, "truckGuide", 29, 28, 1.5f},
      {1136, 640, "truckGuide", 26, 26, 1.5f},     {1136, 640, "bakeryGuide", 28, 32, 1.5f},
      {960, 640, "Bush", 31, 25, 1.5f},            {960, 640, "friendTradeShop", 53, 33, 1.5f},
  };
  TKTAPanMap* pan = TKTAPanMap::create();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spot) + " " + std::to_string(static_cast<int>(c.w)));
    design(c.w, c.h);
    EXPECT_FALSE(pan->checkAction(c.spot));  // panned on every performance
    pan->initData(c.spot);
    pan->enterAction();
    EXPECT_EQ(pan->getGridX(), c.gx);
    EXPECT_EQ(pan->getGridY(), c.gy);
    EXPECT_FLOAT_EQ(pan->getDuration(), c.seconds);
    const CCPoint want = UIUtil::moveToCenterPostion(TKMap::gridToOpengl(c.gx, c.gy));
    const CCPoint got = pan->getTargetPos();
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
  }
  // A name missing from the table goes at once to the last spot's grid.
  pan->initData("nowhere");
  pan->enterAction();
  EXPECT_EQ(pan->getGridX(), 53);
  EXPECT_EQ(pan->getGridY(), 33);
  EXPECT_FLOAT_EQ(pan->getDuration(), 0.0f);
}

TEST_F(TutorialActions, PanMapToABuildingOrNowhere) {
  TKTAPanMap* pan = TKTAPanMap::create();
  pan->initData("220001");  // no plot on the map: (0, 0) at once
  pan->enterAction();
  EXPECT_FLOAT_EQ(pan->getDuration(), 0.0f);
  EXPECT_TRUE(pan->getTargetPos().equals(CCPoint(0, 0)));
  TapCounter* bakery = building(230013, 25, 35);
  pan->initData("230013");
  pan->enterAction();
  EXPECT_EQ(pan->getItemTarget(), "230013");
  EXPECT_FLOAT_EQ(pan->getDuration(), 1.0f);
  const CCPoint want = UIUtil::moveToCenterPostion(bakery->getPosition());
  EXPECT_FLOAT_EQ(pan->getTargetPos().x, want.x);
  // Without a tutorial animal 10010 is an ordinary item id.
  pan->initData("10010");
  pan->enterAction();
  EXPECT_FLOAT_EQ(pan->getDuration(), 0.0f);
}

TEST_F(TutorialActions, ClickPermissionWrittenOnEveryFrame) {
  TKTASetClickCancle* action = TKTASetClickCancle::create();
  TKTAConfig* config = TKTAConfig::shared();
  for (int frame = 0; frame < 3; ++frame) {
    config->setAction("Gui,-1");  // a reader switched it off meanwhile
    perform(action, "Gui,ShopBtn");
    EXPECT_EQ(config->getActionState("Gui"), "ShopBtn");
  }
  perform(action, "donkey,1");
  EXPECT_EQ(config->getActionState("donkey"), "1");
  EXPECT_TRUE(action->checkAction(""));  // only an empty argument is refused
}

TEST_F(TutorialActions, ClickEntityTapsTheFirstOfItsItemWhenNoPopupShows) {
  TapCounter* first = building(230013, 25, 35);
  TapCounter* second = building(230013, 20, 30);
  TKTAClickEntity* action = TKTAClickEntity::create();
  perform(action, "230013,none");
  perform(action, "230013,none");  // remembers nothing: taps again
  EXPECT_EQ(first->taps + second->taps, 2);
  EXPECT_TRUE(first->taps == 2 || second->taps == 2);
  openSomeDialog();
  perform(action, "230013,none");
  EXPECT_EQ(first->taps + second->taps, 2);
  EXPECT_EQ(action->getItemId(), 230013);
}

TEST_F(TutorialActions, ClosePopupOnEveryFrameOnlyForAll) {
  TKTAClosePopup* action = TKTAClosePopup::create();
  openSomeDialog();
  perform(action, "all");
  EXPECT_NE(current(), nullptr);
  perform(action, "All");
  EXPECT_EQ(current(), nullptr);
  openSomeDialog();
  perform(action, "All");  // the next frame closes the next popup
  EXPECT_EQ(current(), nullptr);
}

// -- pointer and blink -----------------------------------------------------------------

TEST_F(TutorialActions, ArrowOnFixedSpotsAndBuildings) {
  closeTapMenuLayer();
  TapCounter* bakery = building(230013, 20, 30, TKEntity::kWaitingToProduce);
  building(220001, 30, 30, TKEntity::kWaitingToProduce);
  building(220001, 42, 18, TKEntity::kWaitingToProduce);
  struct Case {
    const char* arg;
    int gx, gy;  // 0, 0: no arrow
  };
  const int state = static_cast<int>(TKEntity::kWaitingToProduce);
  const std::string s = std::to_string(state);
  const Case cases[] = {
      {"train,none", 17, -47},
      {"OrderTruck,none", 38, 23},
      {"Bush,none", 28, 26},
      {"334005,0", 22, 32},      // the bread points at the bakery, 2 further each way
      {"230013,0", 18, 28},      // any other target: 2 back each way
      {"220001,0", 42, 18},      // the tutorial's plot comes first
      {"230013,99", 0, 0},       // no bakery in that state: nothing
  };
  (void)bakery;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    TKTAShowArrow* arrow = TKTAShowArrow::create();
    perform(arrow, c.arg);
    if (c.gx == 0) {
      EXPECT_EQ(arrow->getArrow(), nullptr);
      continue;
    }
    ASSERT_NE(arrow->getArrow(), nullptr);
    EXPECT_EQ(arrow->getGridX(), c.gx);
    EXPECT_EQ(arrow->getGridY(), c.gy);
    EXPECT_EQ(arrowContainer()->getChildByTag(TKTAShowArrow::kArrowTag), arrow->getArrow());
    EXPECT_TRUE(arrow->getArrow()->getPosition().equals(TKMap::gridToOpengl(c.gx, c.gy)));
    arrow->removeArrow();
    EXPECT_EQ(arrowContainer()->getChildByTag(TKTAShowArrow::kArrowTag), nullptr);
  }
  // The offsets by target.
  struct Offset {
    const char* target;
    int dx, dy;
  };
  const Offset offsets[] = {{"334005", 2, 2}, {"200003", -2, -4}, {"220007", 1, 1},
                            {"220001", 0, 0}, {"230013", -2, -2}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.target);
    TKTAShowArrow* arrow = TKTAShowArrow::create();
    arrow->initData(std::string(o.target) + ",0");
    EXPECT_EQ(arrow->getOffsetX(), o.dx);
    EXPECT_EQ(arrow->getOffsetY(), o.dy);
  }
}

// A spot in the outer sixth of the window at any edge (where the HUD's
// counters and buttons stand, or the edge cuts the object) is brought just
// out of that band: the map moves by no more than that. A spot in the middle
// leaves the map where it is.
TEST_F(TutorialActions, ArrowNearTheWindowsEdgeBringsItsSpotToTheMiddle) {
  closeTapMenuLayer();
  building(230013, 40, 30);
  TKGameIsoStageLayer* stage = gamekit::isoStage();
  ASSERT_NE(TKGameController::shared()->getMapViewport(), nullptr);
  struct Case {
    float w, h;
    float fx, fy;  // where the spot stands, as shares of the window
    float wantX, wantY;  // where it ends, as shares (a spot left alone: the same)
  };
  const float lo = 1.0f / 6.0f;
  const float hi = 5.0f / 6.0f;
  const Case cases[] = {
      {1136, 640, 0.95f, 0.50f, hi, 0.50f},   // the coop at the right edge
      {1024, 768, 0.03f, 0.45f, lo, 0.45f},   // the first arrow at the left
      {1024, 768, 0.10f, 0.05f, lo, lo},      // a corner: both ways
      {1136, 640, 0.50f, 0.92f, 0.50f, hi},   // under the top counters
      {1136, 640, 0.50f, 0.50f, 0.50f, 0.50f},
      {1024, 768, 0.30f, 0.75f, 0.30f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.w)) + " at " + std::to_string(c.fx) + "," +
                 std::to_string(c.fy));
    design(c.w, c.h);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    ASSERT_FLOAT_EQ(window.width, c.w);
    // The map placed so that the arrow's spot (before the bakery) stands
    // where the case says.
    const CCPoint spotOnStage = TKMap::gridToOpengl(38, 28);
    const CCPoint spotNow = stage->convertToWorldSpace(spotOnStage);
    const CCPoint place = stage->getPosition() +
                          CCPoint(c.fx * c.w - spotNow.x, c.fy * c.h - spotNow.y);
    const float s = stage->getScaleX();
    ASSERT_TRUE(place.x <= 0 && place.y <= 0 && place.x >= c.w - 7971 * s &&
                place.y >= c.h - 4412 * s)
        << "the map cannot stand there";
    stage->stopAllActions();
    stage->setPosition(place);
    TKTAShowArrow* arrow = TKTAShowArrow::create();
    perform(arrow, "230013,0");
    ASSERT_NE(arrow->getArrow(), nullptr);
    ASSERT_EQ(arrow->getGridX(), 38);
    run(0.8f);
    const CCPoint spot = stage->convertToWorldSpace(spotOnStage);
    EXPECT_NEAR(spot.x, c.wantX * c.w, 1.5f);
    EXPECT_NEAR(spot.y, c.wantY * c.h, 1.5f);
    arrow->removeArrow();
  }
  // The band's shift itself, at the window's corners and just inside.
  const CCSize w(1200, 600);
  EXPECT_TRUE(TKTAShowArrow::shiftIntoMiddle(CCPoint(200, 100), w).equals(CCPoint(0, 0)));
  EXPECT_TRUE(TKTAShowArrow::shiftIntoMiddle(CCPoint(1000, 500), w).equals(CCPoint(0, 0)));
  EXPECT_TRUE(TKTAShowArrow::shiftIntoMiddle(CCPoint(0, 0), w).equals(CCPoint(200, 100)));
  EXPECT_TRUE(TKTAShowArrow::shiftIntoMiddle(CCPoint(1200, 600), w).equals(CCPoint(-200, -100)));
}

TEST_F(TutorialActions, ArrowVetoChain) {
  closeTapMenuLayer();
  TKTAShowArrow* arrow = TKTAShowArrow::create();
  perform(arrow, "train,none");
  ASSERT_NE(arrow->getArrow(), nullptr);
  for (int frame = 0; frame < 5; ++frame) perform(arrow, "train,none");
  EXPECT_EQ(arrowContainer()->getChildrenCount(), 1u);  // one arrow at a time
  EXPECT_TRUE(arrow->checkAction("Bush,none"));       // another while one shows
  // Placing or moving an object takes the arrow away and waits.
  CCNode* moved = CCNode::create();
  gamekit::isoStage()->getMovableLayer()->addChild(moved, 0, 1501);
  EXPECT_TRUE(arrow->checkAction("train,none"));
  EXPECT_EQ(arrow->getArrow(), nullptr);
  moved->removeFromParentAndCleanup(true);
  EXPECT_FALSE(arrow->checkAction("train,none"));  // the same step shows it again

  // Each of the others holds the arrow back while it lasts.
  CCNode* popups = UIUtil::getContainerByTag(2400);
  CCNode* cursors = UIUtil::getContainerByTag(2600);
  CCNode* menu = CCNode::create();
  popups->addChild(menu, 0, 2403);
  EXPECT_TRUE(arrow->checkAction("train,none"));
  menu->removeFromParentAndCleanup(true);
  CCNode* cursor = CCNode::create();
  cursors->addChild(cursor);
  EXPECT_TRUE(arrow->checkAction("train,none"));
  cursor->removeFromParentAndCleanup(true);
  openSomeDialog();
  EXPECT_TRUE(arrow->checkAction("train,none"));
  gamekit::resetPopupManager();
  PetManger::shared()->setIsMating(true);
  EXPECT_TRUE(arrow->checkAction("train,none"));
  PetManger::shared()->setIsMating(false);
  EXPECT_FALSE(arrow->checkAction("train,none"));
  // The same argument again is refused until the arrow was removed.
  arrow->initData("train,none");
  EXPECT_TRUE(arrow->checkAction("train,none"));
}

TEST_F(TutorialActions, BlinkEntriesGoToTheClickPermissionTable) {
  TKTASetTwink* action = TKTASetTwink::create();
  TKTAConfig* config = TKTAConfig::shared();
  perform(action, "ShopUI,220007,0");
  EXPECT_EQ(config->getActionState("ShopUI"), "220007,0");
  perform(action, "ClickTips,220001_harvest");
  EXPECT_EQ(config->getActionState("ClickTips"), "220001_harvest");
  perform(action, "ClickTips,0");
  EXPECT_EQ(config->getActionState("ClickTips"), "0");
  config->setAction("ClickTips,-1");  // the tap menu switched it off
  perform(action, "ClickTips,0");     // the same text again: not acted on
  EXPECT_EQ(config->getActionState("ClickTips"), "-1");
  // The registry applies the shop's entry again when the shop opens.
  TKTANewManager::stop();
  config->setAction("ShopUI,10002,1");
  TKTANewManager::shared()->shopUISetTwink();
  EXPECT_EQ(config->getActionState("ShopUI"), "10002,1");
}

TEST_F(TutorialActions, TapAnimationPlacesAndReportsItsRemoval) {
  TKGameSession* session = tutorialtest::session();
  const int savedIsNew = session->isNew;
  struct Case {
    int isNew;
    const char* arg;
    int px, py;
  };
  // The crop plot's spots for a new player; any other player gets the
  // first plot in the state asked for, or (40, 19) without one.
  const Case cases[] = {
      {1, "Tutorial_Click,220001,4", 41, 20}, {1, "Tutorial_Click,220001,2", 40, 19},
      {1, "Tutorial_Click,220001,7", 0, 0},   {0, "Tutorial_Click,220001,4", 40, 19},
      {0, "TutorialHarvest,220001", 48, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    session->isNew = c.isNew;
    TKTAShowAni* ani = TKTAShowAni::create();
    ani->initData(c.arg);
    EXPECT_EQ(ani->getPosX(), c.px);
    EXPECT_EQ(ani->getPosY(), c.py);
  }
  session->isNew = savedIsNew;

  // Over a bakery (3 x 3): its corner plus the footprint and a half of it.
  building(230013, 20, 30);
  TKTAShowAni* ani = TKTAShowAni::create();
  EXPECT_TRUE(ani->checkAction("Tutorial_Click_3"));  // no target: only inside the shop
  perform(ani, "Tutorial_Click,230013");
  EXPECT_EQ(ani->getFileName(), "Tutorial_Click");
  EXPECT_EQ(ani->getPosX(), 20 + 3 + 1);
  EXPECT_EQ(ani->getPosY(), 30 + 3 + 1);
  ASSERT_NE(ani->getNode(), nullptr);
  CCNode* screen = UIUtil::getContainerByTag(2600);
  EXPECT_EQ(screen->getChildByTag(TKTAShowAni::kScreenTag), static_cast<CCNode*>(ani->getNode()));
  EXPECT_EQ(TKTAManager::shared()->getAniName(), "Tutorial_Click");
  // One tap animation at a time, whichever action asks.
  TKTAShowAni* other = TKTAShowAni::create();
  EXPECT_TRUE(other->checkAction("Tutorial_Click,220001,4"));
  ani->removeAni();
  EXPECT_EQ(screen->getChildByTag(TKTAShowAni::kScreenTag), nullptr);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"closeAni:Tutorial_Click"});
  EXPECT_EQ(TKTAManager::shared()->getAniName(), "");
  ani->removeAni();  // nothing left to remove: no second report
  EXPECT_EQ(guideNotes->texts.size(), 1u);
  EXPECT_FALSE(other->checkAction("Tutorial_Click,220001,4"));
}

// -- characters ---------------------------------------------------------------------

TEST_F(TutorialActions, ShowNpcPlacesOneGirlAndMovesHer) {
  TKTANewManager::stop();
  TKTANewManager* registry = TKTANewManager::shared();
  for (int frame = 0; frame < 60; ++frame) registry->performAction("showNpc:farmland");
  TKNewbieNpc* girl = TKNewbieNpc::onMap();
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(gamekit::isoStage()->getEntitiesByItemId(TKNewbieNpc::kItemId)->count(), 1u);
  EXPECT_EQ(girl->getModel()->isoX, 39);
  EXPECT_EQ(girl->getModel()->isoY, 14);
  EXPECT_EQ(girl->getNpcState(), "idle");
  EXPECT_FLOAT_EQ(girl->getNpcNode()->getScaleX(), 1.0f);
  registry->performAction("showNpc:bakery");
  EXPECT_EQ(TKNewbieNpc::onMap(), girl);  // the same girl, moved
  EXPECT_EQ(girl->getModel()->isoX, 27);
  EXPECT_EQ(girl->getModel()->isoY, 34);
  EXPECT_TRUE(girl->getPosition().equals(TKMap::gridToOpengl(27, 34)));
  EXPECT_FLOAT_EQ(girl->getNpcNode()->getScaleX(), -1.0f);
  registry->performAction("showNpc:Exit");
  EXPECT_EQ(TKNewbieNpc::onMap(), nullptr);
  EXPECT_EQ(newbieNotes->count("npcExit"), 1);
  // Without her "Exit" still tells the tutorial.
  TKTAShowNpc* action = TKTAShowNpc::create();
  perform(action, "Exit");
  EXPECT_EQ(newbieNotes->count("npcExit"), 2);
}

TEST_F(TutorialActions, ShowNpcBesideABuildingStandsMirrored) {
  tutorialtest::session()->useGuide1 = 1;
  building(230013, 20, 30);
  TKTAShowNpc* action = TKTAShowNpc::create();
  perform(action, "230013");
  TKNewbieNpc* girl = TKNewbieNpc::onMap();
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->getModel()->isoX, action->getGridX());
  EXPECT_EQ(girl->getModel()->isoY, action->getGridY());
  EXPECT_FALSE(action->getGridX() == 0 && action->getGridY() == 0);
  EXPECT_FLOAT_EQ(girl->getNpcNode()->getScaleX(), -1.0f);
}

TEST_F(TutorialActions, NeighbourWalksInWithTheMapLocked) {
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  ASSERT_NE(viewport, nullptr);
  TKTAShowBush* action = TKTAShowBush::create();
  perform(action, "Exit");  // nobody there: nothing
  EXPECT_EQ(TKBushNpc::onMap(), nullptr);
  perform(action, "Come");
  perform(action, "Come");
  TKBushNpc* bush = TKBushNpc::onMap();
  ASSERT_NE(bush, nullptr);
  EXPECT_EQ(gamekit::isoStage()->getEntitiesByItemId(TKBushNpc::kItemId)->count(), 1u);
  EXPECT_FALSE(viewport->getMovable());
  EXPECT_FALSE(viewport->getTouchable());
  EXPECT_EQ(bush->getNpcState(), "walk");
  run(5.8f, 0.1f);
  EXPECT_FALSE(viewport->getTouchable());  // still walking
  EXPECT_TRUE(newbieNotes->texts.empty());
  run(0.4f, 0.1f);
  EXPECT_EQ(newbieNotes->texts, std::vector<std::string>{"BushCome"});
  EXPECT_TRUE(viewport->getMovable());
  EXPECT_TRUE(viewport->getTouchable());
  EXPECT_EQ(bush->getModel()->isoX, 35);
  EXPECT_EQ(bush->getModel()->isoY, 27);
  EXPECT_EQ(bush->getNpcState(), "wait");
  EXPECT_TRUE(bush->getPosition().equals(TKMap::gridToOpengl(32, 30)));
  // He walks out and leaves the map.
  perform(action, "Exit");
  run(6.2f, 0.1f);
  EXPECT_EQ(TKBushNpc::onMap(), nullptr);
}

TEST_F(TutorialActions, NeighbourClearedMidWalkUnlocksTheMap) {
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  TKTAShowBush* action = TKTAShowBush::create();
  perform(action, "Come");
  ASSERT_FALSE(viewport->getTouchable());
  gamekit::resetIsoStage();  // the farm is cleared (a visit, a relogin)
  EXPECT_EQ(TKBushNpc::onMap(), nullptr);
  EXPECT_TRUE(viewport->getMovable());
  EXPECT_TRUE(viewport->getTouchable());
}

TEST_F(TutorialActions, WalkingGirlGreetsAtTheTrainAndLeaves) {
  tutorialtest::session()->userGuidePending2 = 1;
  TKTAMoveNpc* action = TKTAMoveNpc::create();
  perform(action, "Girl,movetotrain");
  TKTNpc* npc = action->getNpc();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(TKNpcManager::shared()->getTnpc(), npc);
  EXPECT_EQ(npc->getModel()->isoX, 36);
  EXPECT_EQ(npc->getModel()->isoY, -47);
  EXPECT_EQ(npc->getNpcState(), "look");
  EXPECT_FLOAT_EQ(npc->getScaleX(), -1.0f);
  ASSERT_NE(npc->getNpcNode()->skeleton, nullptr);
  for (int i = 0; i < 30 && guideNotes->texts.empty(); ++i) npc->getNpcNode()->skeleton->update(0.1f);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"moveNpc:movetotrain"});
  EXPECT_EQ(npc->getNpcState(), "wait");
  EXPECT_TRUE(action->checkAction("Girl,movetotrain"));  // asked once
  perform(action, "Girl,exitScence3");
  EXPECT_EQ(guideNotes->count("moveNpc:exitScence3finished"), 1);
  EXPECT_EQ(action->getNpc(), nullptr);
  EXPECT_EQ(TKNpcManager::shared()->getTnpc(), nullptr);
  EXPECT_EQ(gamekit::isoStage()->getEntitiesByItemId(1)->count(), 0u);
  tutorialtest::session()->userGuidePending2 = 0;
}

TEST_F(TutorialActions, WalkingGirlWalksAPathAndMayWalkItAgain) {
  design(1024, 768);
  TKTAMoveNpc* action = TKTAMoveNpc::create();
  perform(action, "Girl,move1");  // made at (46, 35), walks to (37, 20)
  TKTNpc* npc = action->getNpc();
  ASSERT_NE(npc, nullptr);
  EXPECT_TRUE(action->checkAction("Girl,move1"));
  run(8.0f, 0.1f);
  EXPECT_EQ(TKMap::openGlToGrid(npc->getPosition()), GridPoint(37, 20));
  EXPECT_EQ(npc->getNpcState(), "look");
  // The walker's report frees the request; here the look is ended by hand.
  NotifyUtil::shared()->postNotification("TKTAMoveNpcNOTIFY",
                                         CCString::create("moveNpc:move1finished"));
  EXPECT_FALSE(action->checkAction("Girl,move1"));
  perform(action, "Girl,move2");  // 1024 x 768 is not wider than 1.7677778
  run(8.0f, 0.1f);
  EXPECT_EQ(TKMap::openGlToGrid(npc->getPosition()), GridPoint(48, 33));
}

TEST_F(TutorialActions, WalkingGirlGoesBesideABuildingAndExits) {
  tutorialtest::session()->useGuide1 = 1;  // the right-hand sides are tried first
  building(230013, 40, 30);
  TKTAMoveNpc* action = TKTAMoveNpc::create();
  perform(action, "Girl,230013");
  TKTNpc* npc = action->getNpc();
  ASSERT_NE(npc, nullptr);
  // The stand point of the bakery (3 x 3 on (40, 30)): the first free tile
  // on its right-hand side, (43, 29); she ends mirrored there.
  run(8.0f, 0.1f);
  EXPECT_EQ(TKMap::openGlToGrid(npc->getPosition()), GridPoint(43, 29));
  EXPECT_FLOAT_EQ(npc->getScaleX(), -1.0f);
  EXPECT_EQ(npc->getNpcState(), "look");
  NotifyUtil::shared()->postNotification("TKTAMoveNpcNOTIFY",
                                         CCString::create("moveNpc:230013finished"));
  // "exitScence" reports as she sets off, walks to (59, 29) and then off
  // the map, where she is taken away.
  perform(action, "Girl,exitScence");
  EXPECT_EQ(guideNotes->count("moveNpc:exitScencefinished"), 1);
  run(30.0f, 0.2f);
  EXPECT_EQ(action->getNpc(), nullptr);
  EXPECT_EQ(gamekit::isoStage()->getEntitiesByItemId(1)->count(), 0u);
}

}  // namespace
