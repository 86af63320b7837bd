// While the newbie tutorial runs, a tap reaches the game only where the
// current step points: near the tutorial arrow, on the HUD button the click
// permission "Gui" names, or anywhere while a dialog is up. Taps go through
// the GL view and the touch dispatcher, as the window enters them.

#include <string>

#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTAConfig.h"
#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelWindow.h"
#include "Ext/TKPopupManager.h"
#include "NewTutorial/TKTANewManager.h"
#include "NewTutorial/TKTutorialClickFilter.h"
#include "TutorActionsEnv.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "testkit/TouchInput.h"

using namespace engine2d;
using namespace TillKeep;
using tutorialtest::session;

namespace {

class ClickFilter : public tutoractions::TutorTest {
 protected:
  void SetUp() override {
    tutoractions::TutorTest::SetUp();
    closeTapMenuLayer();  // in the game the tap menu's layer is there only while it shows
    counter = testkit::TouchCountingLayer::create();
    counter->retain();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(counter, 0, true);
    session()->useGuide1 = 1;
    TKTutorialClickFilter::shared()->enable();
  }
  void TearDown() override {
    TKTutorialClickFilter::shared()->disable();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(counter);
    CC_SAFE_RELEASE_NULL(counter);
    TKTAConfig::shared()->setAction("Gui,-1");
    TKTANewManager::shared()->removeArrow();  // stopping the registry leaves it on the map
    tutoractions::TutorTest::TearDown();
  }

  // A tap at a point of the design resolution, handed to the director's
  // touch dispatcher as the GL view hands it on.
  bool tapReachesGame(const CCPoint& p) {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(1, p.x, size.height - p.y);  // window points, y down
    CCSet* touches = new CCSet();
    touches->autorelease();
    touches->addObject(touch);
    touch->release();
    const int before = counter->touches;
    dispatcher->touchesBegan(touches, nullptr);
    dispatcher->touchesEnded(touches, nullptr);
    return counter->touches > before;
  }

  // The arrow of the newbie registry on the neighbour's spot; returns the
  // screen point of the grid point the arrow stands on.
  CCPoint showArrowOnSpot() {
    TKTANewManager::shared()->performAction("showArrow:Bush,none");
    auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
    EXPECT_NE(arrow, nullptr);
    EXPECT_NE(arrow == nullptr ? nullptr : arrow->getArrow(), nullptr);
    CCNode* container = UIUtil::getContainerByTag(1400);
    return container->convertToWorldSpace(TKMap::gridToOpengl(arrow->getGridX(), arrow->getGridY()));
  }

  // A point of the window at least `away` points from `p`.
  static CCPoint farFrom(const CCPoint& p, float away) {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    for (const CCPoint& q : {CCPoint(2, 2), CCPoint(size.width - 2, 2),
                             CCPoint(2, size.height - 2), CCPoint(size.width - 2, size.height - 2)}) {
      if (ccpDistance(p, q) >= away) return q;
    }
    return CCPoint(p.x + away, p.y + away);
  }

  float mapScale() {
    CCNode* c = UIUtil::getContainerByTag(1400);
    const CCPoint a = c->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint b = c->convertToWorldSpace(CCPoint(1, 0));
    return ccpDistance(a, b);
  }

  // A building of row `itemId` on (x, y) whose picture stands `height` map
  // points tall over its grid point, `width` wide.
  TKIsoEntity* tallBuilding(int itemId, int x, int y, float width, float height) {
    TKEntity* m = TKEntity::create();
    m->isoX = x;
    m->isoY = y;
    m->itemId = itemId;
    m->buildingRow = TKBuildingDefault::create(std::to_string(itemId));
    m->buildingRow->retain();  // the model does not own its row
    m->buildState = TKEntity::kWaitingToProduce;
    auto* view = new TKIsoEntity();
    view->init();
    view->autorelease();
    view->initData(m);
    view->setPositionByModel();
    CCNode* picture = CCNode::create();
    picture->setContentSize(CCSize(width, height));
    picture->setAnchorPoint(CCPoint(0.5f, 0));
    picture->setPosition(CCPoint(0, 0));
    view->addChild(picture);
    view->setSkin(picture);
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }

  testkit::TouchCountingLayer* counter = nullptr;
};

TEST_F(ClickFilter, OnlyTapsNearTheArrowReachTheGame) {
  TKTutorialClickFilter* filter = TKTutorialClickFilter::shared();
  const CCPoint spot = showArrowOnSpot();
  const float reach = TKTutorialClickFilter::kArrowReach * mapScale();
  const CCPoint away = farFrom(spot, reach * 1.5f);
  EXPECT_TRUE(filter->allows(spot));
  EXPECT_TRUE(filter->allows(CCPoint(spot.x + reach * 0.6f, spot.y - reach * 0.6f)));
  EXPECT_FALSE(filter->allows(CCPoint(spot.x + reach * 0.8f, spot.y - reach * 0.8f)));
  // Through the GL view: a tap far from the arrow is swallowed before any
  // handler of the game sees it.
  EXPECT_FALSE(tapReachesGame(away));
  EXPECT_EQ(counter->touches, 0);

  // The arrow gone (the player tapped its target): the step points at
  // nothing, every tap is free.
  TKTANewManager::shared()->removeArrow();
  EXPECT_TRUE(tapReachesGame(away));
  EXPECT_EQ(counter->touches, 1);
}

// A tall building's roof stands far from the grid point the arrow marks
// before its base: a tap on the picture of the object the arrow points at
// reaches the game, one beside it or on another object of its kind does not.
TEST_F(ClickFilter, ATapOnThePointedObjectsRoofReachesTheGame) {
  TKIsoEntity* pointed = tallBuilding(230013, 20, 30, 240, 900);
  TKIsoEntity* other = tallBuilding(230013, 60, 10, 240, 900);
  TKTANewManager::shared()->performAction("showArrow:230013,0");
  auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->getArrow(), nullptr);
  ASSERT_EQ(arrow->getGridX(), 18);  // before the first bakery, 2 back each way
  ASSERT_EQ(arrow->getGridY(), 28);
  const CCPoint spot = UIUtil::getContainerByTag(1400)->convertToWorldSpace(
      TKMap::gridToOpengl(arrow->getGridX(), arrow->getGridY()));
  const float reach = TKTutorialClickFilter::kArrowReach * mapScale();
  TKTutorialClickFilter* filter = TKTutorialClickFilter::shared();

  struct Case {
    const char* where;
    TKIsoEntity* on;
    CCPoint local;  // in the picture's own points
    bool reaches;
  };
  const Case cases[] = {
      {"the pointed building's roof", pointed, CCPoint(120, 860), true},
      {"the pointed building's wall half-way up", pointed, CCPoint(20, 450), true},
      {"beside the roof, off the picture", pointed, CCPoint(420, 860), false},
      {"the roof of another bakery", other, CCPoint(120, 860), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const CCPoint p = c.on->getSkin()->convertToWorldSpace(c.local);
    ASSERT_GT(ccpDistance(p, spot), reach * 1.2f) << "the point lies within the arrow's reach";
    EXPECT_EQ(filter->allows(p), c.reaches);
  }
  // Through the GL view, with the roof moved into the window.
  const CCPoint roof = pointed->getSkin()->convertToWorldSpace(CCPoint(120, 860));
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  if (roof.x > 0 && roof.y > 0 && roof.x < size.width && roof.y < size.height) {
    EXPECT_TRUE(tapReachesGame(roof));
  }
  // The arrow gone with its step: the roof is free like every other place,
  // and the arrow on another target makes it refused again.
  TKTANewManager::shared()->removeArrow();
  EXPECT_TRUE(filter->allows(roof));
  TKTANewManager::shared()->performAction("showArrow:Bush,none");
  EXPECT_FALSE(filter->allows(roof));
  pointed->removeFromParentAndCleanup(true);
  other->removeFromParentAndCleanup(true);
}

TEST_F(ClickFilter, EveryTapIsFreeOutsideTheTutorialOrWhileADialogShows) {
  const CCPoint spot = showArrowOnSpot();
  const CCPoint away = farFrom(spot, TKTutorialClickFilter::kArrowReach * mapScale() * 1.5f);
  ASSERT_FALSE(tapReachesGame(away));

  // A dialog takes the taps itself (its buttons decide).
  std::string name = "TutorialCaress";
  std::string title = "title_care";
  TKShowAniDlgLayer::shared()->setData(name, title);
  TKPopupManager::shared()->showPopup(TKShowAniDlgLayer::shared(), true, nullptr, nullptr, true);
  ASSERT_NE(TKPopupManager::shared()->getCurrentPopup(), nullptr);
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(away));
  TKPopupManager::shared()->closeAll();
  ASSERT_EQ(TKPopupManager::shared()->getCurrentPopup(), nullptr);
  EXPECT_FALSE(TKTutorialClickFilter::shared()->allows(away));

  // The tutorial over (the flag cleared): free.
  session()->useGuide1 = 0;
  EXPECT_TRUE(tapReachesGame(away));
  session()->useGuide1 = 1;
  // The filter taken away: free.
  TKTutorialClickFilter::shared()->disable();
  EXPECT_TRUE(tapReachesGame(away));
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(away));
}

TEST_F(ClickFilter, TheNamedHudButtonIsAllowedAndNothingElse) {
  Gui::purgeShared();
  Gui* gui = Gui::shared();
  CCNode* ui = UIUtil::getContainerByTag(2100);
  ASSERT_NE(ui, nullptr);
  CCLayer* root = CCLayer::create();
  ui->addChild(root);
  gui->show(root);
  wakeAll(root);
  CCNode* shop = gui->getMember("shopBtn");
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->isVisible());
  const CCRect box = shop->boundingBox();
  const CCPoint centre =
      shop->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
  const CCPoint away = farFrom(centre, 200);

  // No key set: nothing pointed at, free.
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(away));
  TKTAConfig::shared()->setAction("Gui,ShopBtn");
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(centre));
  EXPECT_FALSE(TKTutorialClickFilter::shared()->allows(away));
  // "0" (stop blinking) points at nothing.
  TKTAConfig::shared()->setAction("Gui,0");
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(away));
  Gui::purgeShared();
  root->removeFromParentAndCleanup(true);
}

TEST_F(ClickFilter, TheDeveloperPanelTakesItsTapsWhileAnArrowShows) {
  const CCPoint spot = showArrowOnSpot();
  const float reach = TKTutorialClickFilter::kArrowReach * mapScale();
  CCNode* ui = UIUtil::getContainerByTag(2100);
  // The panel lists whatever entries the program registered; an empty one
  // has no area to tap.
  if (TillKeep::TKDevPanel::entries().empty()) {
    TillKeep::TKDevPanel::addEntry("Test", "An entry", [] {});
  }
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  auto* panel = dynamic_cast<TKDevPanelWindow*>(ui->getChildByTag(TKDevPanelWindow::kTag));
  ASSERT_NE(panel, nullptr);
  if (!panel->isRunning()) panel->onEnter();  // the test scene does not run
  ASSERT_EQ(TKDevPanelWindow::current(), panel);
  // The panel in the window's corner farthest from the arrow, wherever an
  // earlier case left the map (so part of it lies beyond the arrow's reach).
  // (An earlier case of the program may leave the director without a size:
  // then the window's own.)
  CCSize size = CCDirector::sharedDirector()->getWinSize();
  if (size.width < 1 || size.height < 1) {
    size = engine2d::CCEGLView::sharedOpenGLView()->getFrameSize();
  }
  {
    const CCSize box = panel->getContentSize();
    const CCPoint lowLeft(spot.x < size.width / 2 ? size.width - box.width : 0,
                          spot.y < size.height / 2 ? size.height - box.height : 0);
    panel->setPosition(panel->getParent()->convertToNodeSpace(lowLeft));
  }
  // A point of the window beyond the arrow's reach, on the panel and off it.
  CCPoint onPanel(-1, -1);
  CCPoint offPanel(-1, -1);
  for (float y = 2; y < size.height; y += 8) {
    for (float x = 2; x < size.width; x += 8) {
      const CCPoint p(x, y);
      if (ccpDistance(p, spot) < reach * 1.05f) continue;
      const CCPoint local = panel->convertToNodeSpace(p);
      const bool on = local.x > 0 && local.y > 0 && local.x < panel->getContentSize().width &&
                      local.y < panel->getContentSize().height;
      (on ? onPanel : offPanel) = p;
    }
  }
  ASSERT_GE(onPanel.x, 0);
  ASSERT_GE(offPanel.x, 0);
  EXPECT_TRUE(TKTutorialClickFilter::shared()->allows(onPanel));
  EXPECT_FALSE(TKTutorialClickFilter::shared()->allows(offPanel));
  // Closed again: its place is the game's, refused.
  panel->onExit();
  panel->removeFromParentAndCleanup(true);
  EXPECT_EQ(TKDevPanelWindow::current(), nullptr);
  EXPECT_FALSE(TKTutorialClickFilter::shared()->allows(onPanel));
}

TEST_F(ClickFilter, TheStepMachineSetsTheFilterUpAndTakesItAway) {
  TKTutorialClickFilter::shared()->disable();
  TKNewTutorialManager::shared()->start();
  EXPECT_TRUE(TKTutorialClickFilter::shared()->isEnabled());
  // Started twice, registered once: one stop frees the taps.
  TKNewTutorialManager::shared()->start();
  TKNewTutorialManager::shared()->stop();
  EXPECT_FALSE(TKTutorialClickFilter::shared()->isEnabled());
  const CCPoint spot = showArrowOnSpot();
  EXPECT_TRUE(tapReachesGame(farFrom(spot, TKTutorialClickFilter::kArrowReach * mapScale() * 1.5f)));
}

}  // namespace
