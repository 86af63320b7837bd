// The popup manager: design-size scale, the queue, the open effect, touch
// swallowing, restoring a dialog, owning and freeing its dialogs; with
// screenshots of a dialog at 568 x 320 and 1024 x 768.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <tuple>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCNotificationQueueTS.h"
#include "Ext/TKPopupManager.h"
#include "FixtureDialog.h"
#include "Model/TKGameSession.h"
#include "UiTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "gamekit/GuideKit.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/Pixels.h"
#include "testkit/TouchInput.h"

namespace {

using namespace engine2d;
using namespace TillKeep;
using uitest::FixtureCell;
using uitest::FixtureDialog;

// A manager of its own per test, made at the test's window size.
class TestManager : public TKPopupManager {
 public:
  static TestManager* make() { return new TestManager(); }
  using TKPopupManager::setNodeOpacity;
};

class Manager : public uitest::SceneUiTest {
 protected:
  void SetUp() override {
    SceneUiTest::SetUp();
    if (HasFatalFailure()) return;
    use(1024, 768);
  }
  void TearDown() override {
    releaseManager();
    gamekit::resetContainers();
    SceneUiTest::TearDown();
  }
  void releaseManager() {
    if (manager == nullptr) return;
    while (manager->getCurrentPopup() != nullptr) {
      TKPopup* current = manager->getCurrentPopup();
      manager->closePopup();
      if (manager->getCurrentPopup() == current) break;
    }
    manager->release();
    manager = nullptr;
    pump.step(15, 1.0 / 60);
  }
  // The window, a popup container (2400) and a manager for that size.
  void use(int width, int height) {
    releaseManager();
    if (scene != nullptr && (width != 1024 || height != 768)) {
      scene->removeAllChildrenWithCleanup(true);
      director->end();
      pump.step();
      startScene(width, height);
    }
    popups = CCNode::create();
    scene->addChild(popups, 5);
    gamekit::setContainer(2400, popups);
    manager = TestManager::make();
  }
  FixtureDialog* dialog(int tag = 2450, bool modal = true) {
    return FixtureDialog::create(tag, modal);
  }
  std::string screenshot(const char* name, int w, int h) {
    drawScene();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
    EXPECT_TRUE(testkit::writePng(path, w, h, testkit::readPixels(0, 0, w, h)));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }

  TestManager* manager = nullptr;
  CCNode* popups = nullptr;
};

TEST_F(Manager, ScalesTheDesignSizeToTheWindow) {
  struct Case {
    int w, h;
    float scale;
    CCPoint show;
  } cases[] = {
      {1024, 768, 1.0f, CCPoint(0, 0)},
      // Wide and tall windows: the whole dialog fits, centred on the long side.
      {568, 320, 320.0f / 768, CCPoint((568 - 1024 * 320.0f / 768) / 2, 0)},
      {1136, 640, 640.0f / 768, CCPoint((1136 - 1024 * 640.0f / 768) / 2, 0)},
      {768, 1024, 768.0f / 1024, CCPoint(0, (1024 - 768 * 768.0f / 1024) / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    use(c.w, c.h);
    EXPECT_FLOAT_EQ(manager->getPopupScale(), c.scale);
    EXPECT_FLOAT_EQ(TKPopup::getPopupScale(), c.scale);
    FixtureDialog* d = dialog();
    d->setOpenEffect(false);
    manager->showPopup(d, true, nullptr, nullptr, true);
    EXPECT_NEAR(d->getPosition().x, c.show.x, 1e-3);
    EXPECT_NEAR(d->getPosition().y, c.show.y, 1e-3);
    EXPECT_FLOAT_EQ(d->getDisplyObject()->getScale(), c.scale);
  }
  use(1024, 768);
}

TEST_F(Manager, QueueOrderCurrentPopupAndPushBack) {
  FixtureDialog* a = dialog(2450);
  FixtureDialog* b = dialog(2451);
  FixtureDialog* c = dialog(2452);
  manager->showPopup(a, true, nullptr, nullptr, true);
  EXPECT_EQ(manager->getCurrentPopup(), a);  // nothing shown: at once
  EXPECT_EQ(a->getParent(), manager);
  manager->showPopup(a, true, nullptr, nullptr, true);  // already current: nothing
  EXPECT_EQ(a->activeCalls, 1);
  // Another one closes the current one, whose close brings the next up.
  manager->showPopup(b, true, nullptr, nullptr, true);
  EXPECT_EQ(a->closeCalls, 1);
  EXPECT_EQ(manager->getCurrentPopup(), b);
  EXPECT_EQ(a->getParent(), nullptr);
  // Waiting popups: c at the back, a in front of it.
  manager->showPopup(c, true, nullptr, nullptr, true);
  EXPECT_EQ(manager->getCurrentPopup(), c);
}

TEST_F(Manager, FrontOfTheQueueAndCloseAll) {
  FixtureDialog* a = dialog(2450);
  FixtureDialog* b = dialog(2451);
  FixtureDialog* c = dialog(2452);
  FixtureDialog* d = dialog(2453);
  manager->showPopup(a, true, nullptr, nullptr, true);
  // A popup that ignores close keeps the others waiting.
  struct Stubborn : public FixtureDialog {
    void close() override {}
  };
  Stubborn* stubborn = new Stubborn();
  stubborn->setCCBFileName("ui_test_dialog.ccbi");
  stubborn->setPopupTag(2460);
  stubborn->autorelease();
  manager->showPopup(stubborn, true, nullptr, nullptr, true);
  ASSERT_EQ(manager->getCurrentPopup(), stubborn);
  manager->showPopup(b, true, nullptr, nullptr, true);
  manager->showPopup(c, true, nullptr, nullptr, true);
  manager->showPopup(d, true, nullptr, nullptr, false);  // jumps ahead
  EXPECT_EQ(manager->getCurrentPopup(), stubborn);
  // Let it go: the first waiting popup (d) comes up.
  stubborn->TKPopup::close();
  EXPECT_EQ(manager->getCurrentPopup(), d);
  manager->closeAll();  // closes the current one only
  EXPECT_EQ(manager->getCurrentPopup(), b);
  manager->closeAll();
  EXPECT_EQ(manager->getCurrentPopup(), c);
  manager->closePopup();
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
}

TEST_F(Manager, ModalOpenEffectFromHalfSizeToTheShowPosition) {
  use(568, 320);
  FixtureDialog* d = dialog();
  manager->showPopup(d, true, nullptr, nullptr, true);
  const float scale = 320.0f / 768;  // the height bounds a wide window
  EXPECT_FLOAT_EQ(d->getScale(), 0.5f);
  EXPECT_FLOAT_EQ(d->getDisplyObject()->getScale(), 0.5f);
  EXPECT_FLOAT_EQ(d->getPosition().x, (568 - 512) / 2.0f);
  EXPECT_FLOAT_EQ(d->getPosition().y, (320 - 384) / 2.0f);
  EXPECT_NE(d->getActionByTag(TKPopupManager::kOpenEffectTag), nullptr);
  EXPECT_EQ(d->title->getOpacity(), 0);  // faded in with the dialog
  pump.step(16, 1.0 / 60);
  EXPECT_NEAR(d->getDisplyObject()->getScale(), scale, 1e-4);
  EXPECT_NEAR(d->getDisplyObject()->getPosition().y, (320 - 768 * scale) / 2, 1e-3);
  EXPECT_EQ(d->showCompletedCalls, 1);
  EXPECT_EQ(d->getActionByTag(TKPopupManager::kOpenEffectTag), nullptr);
  EXPECT_EQ(d->title->getOpacity(), 255);
  screenshot("popup_fixture_dialog_568x320.png", 568, 320);
  use(1024, 768);
}

TEST_F(Manager, NonModalPopupIsNeitherPlacedNorAnimated) {
  FixtureDialog* d = dialog(2450, false);
  manager->showPopup(d, false, nullptr, nullptr, true);
  EXPECT_EQ(manager->getCurrentPopup(), d);
  EXPECT_TRUE(d->getPosition().equals(CCPoint(0, 0)));
  EXPECT_EQ(d->getActionByTag(TKPopupManager::kOpenEffectTag), nullptr);
  EXPECT_EQ(d->title->getOpacity(), 255);
  // Its close notification lets the manager go on.
  d->close();
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
}

TEST_F(Manager, ListCellsFadeInOnlyWithCellOpacity) {
  for (bool cellOpacity : {true, false}) {
    SCOPED_TRACE(cellOpacity);
    FixtureDialog* d = dialog();
    d->setCellOpacity(cellOpacity);
    d->preload();
    FixtureCell* cell = FixtureCell::create();
    d->getDisplyObject()->addChild(cell);
    manager->showPopup(d, true, nullptr, nullptr, true);
    EXPECT_EQ(d->title->getOpacity(), 0);
    EXPECT_EQ(cell->icon->getOpacity(), cellOpacity ? 0 : 255);
    manager->closePopup();
    pump.step(15, 1.0 / 60);
  }
}

TEST_F(Manager, PushAndShowBringsThePreviousDialogBack) {
  FixtureDialog* first = dialog(2450);
  FixtureDialog* over = dialog(2451);
  manager->showPopup(first, true, nullptr, nullptr, true);
  manager->pushAndShowPopup(over, true, nullptr, nullptr);
  EXPECT_EQ(manager->getCurrentPopup(), over);
  EXPECT_EQ(first->closeCalls, 1);
  over->close();
  EXPECT_EQ(manager->getCurrentPopup(), first);
  EXPECT_EQ(first->activeCalls, 2);
  EXPECT_EQ(first->initializeCalls, 1);
  // With nothing shown nothing is re-queued.
  manager->closePopup();
  manager->pushAndShowPopup(over, true, nullptr, nullptr);
  over->close();
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
}

TEST_F(Manager, WithoutContainerTheFloatingTipGoesAndTheGuideArrowToo) {
  CCNode* cursor = CCNode::create();
  scene->addChild(cursor);
  gamekit::setContainer(2600, cursor);
  cursor->addChild(CCNode::create(), 0, 2601);
  FixtureDialog* own = dialog(2450);
  CCNode* elsewhere = CCNode::create();
  scene->addChild(elsewhere);
  manager->showPopup(own, true, nullptr, elsewhere, true);  // a container: tip stays
  EXPECT_NE(cursor->getChildByTag(2601), nullptr);
  EXPECT_EQ(own->getDisplyObject()->getParent()->getParent(), elsewhere);
  manager->closePopup();
  gamekit::resetTAManager();
  CCNode* stageAnimations = CCNode::create();
  scene->addChild(stageAnimations);
  TillKeep::TKTAShowArrow* arrow = gamekit::showGuideArrow(stageAnimations);
  ASSERT_NE(arrow, nullptr);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  session->userGuidePending1 = 1;
  FixtureDialog* d = dialog(2451);
  manager->showPopup(d, true, nullptr, nullptr, true);
  session->userGuidePending1 = 0;
  EXPECT_EQ(cursor->getChildByTag(2601), nullptr);
  // The guide's arrow does not point through a popup.
  EXPECT_EQ(arrow->getArrow(), nullptr);
  EXPECT_EQ(stageAnimations->getChildrenCount(), 0u);
  gamekit::resetTAManager();
  EXPECT_EQ(d->getParentContainer(), popups);  // the default container
}

TEST_F(Manager, ModalPopupSwallowsTouchesBelowIt) {
  testkit::TouchCountingLayer* below = testkit::TouchCountingLayer::create();
  below->setTouchPriority(10);
  below->setTouchEnabled(true);
  scene->addChild(below);
  testkit::tapAt(view, 500, 300, 1, 768);
  EXPECT_EQ(below->touches, 1);
  FixtureDialog* d = dialog();
  manager->showPopup(d, true, nullptr, nullptr, true);
  testkit::tapAt(view, 500, 300, 1, 768);
  EXPECT_EQ(below->touches, 1);
  manager->closePopup();
  testkit::tapAt(view, 500, 300, 1, 768);
  EXPECT_EQ(below->touches, 2);
}

// A modal popup with no popup layer to show in (a scene without the
// game's layers) shows nothing; it stays current, but lets every touch
// through to what lies below.
TEST_F(Manager, AModalPopupWithNoContainerSwallowsNoTouch) {
  testkit::TouchCountingLayer* below = testkit::TouchCountingLayer::create();
  below->setTouchPriority(10);
  below->setTouchEnabled(true);
  scene->addChild(below);
  gamekit::useGameScene(CCScene::create());
  FixtureDialog* d = dialog();
  manager->showPopup(d, true, nullptr, nullptr, true);
  EXPECT_EQ(manager->getCurrentPopup(), d);
  EXPECT_EQ(d->getDisplyObject(), nullptr);
  testkit::tapAt(view, 500, 300, 1, 768);
  EXPECT_EQ(below->touches, 1);
  manager->closePopup();
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
  // With the popup layer back, a modal popup swallows touches again.
  gamekit::setContainer(2400, popups);
  manager->showPopup(dialog(2451), true, nullptr, nullptr, true);
  testkit::tapAt(view, 500, 300, 1, 768);
  EXPECT_EQ(below->touches, 1);
  manager->closePopup();
}

TEST_F(Manager, DialogsAreFreedWhenTheyClose) {
  CCNotificationQueueTS::shared()->postNotifications(0);  // what earlier tests left
  CCPoolManager::sharedPoolManager()->push();
  const int alive = FixtureDialog::alive();
  for (int i = 0; i < 20; ++i) {
    FixtureDialog* d = FixtureDialog::create(2450 + i % 3, i % 2 == 0);
    manager->showPopup(d, true, nullptr, nullptr, true);
    if (i % 5 == 0) manager->showPopup(FixtureDialog::create(2460), true, nullptr, nullptr, false);
  }
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_GT(FixtureDialog::alive(), alive);  // the current one, held by the manager
  while (manager->getCurrentPopup() != nullptr) manager->closePopup();
  // The open notifications hold their popups until the queue delivers them.
  CCNotificationQueueTS::shared()->postNotifications(0);
  pump.step(20, 1.0 / 60);  // the backdrops fade out
  EXPECT_EQ(FixtureDialog::alive(), alive);
  EXPECT_EQ(popups->getChildrenCount(), 0u);
  EXPECT_EQ(manager->getChildrenCount(), 0u);
}

// A dialog that finds nothing to show and closes itself as it shows.
class SelfClosingDialog : public FixtureDialog {
 public:
  static SelfClosingDialog* create() {
    auto* dialog = new SelfClosingDialog();
    dialog->setCCBFileName("ui_test_dialog.ccbi");
    dialog->setPopupTag(2450);
    // (not modal: its layout goes at once, with no backdrop fading out)
    dialog->setModal(false);
    dialog->autorelease();
    return dialog;
  }
  void onActive() override {
    FixtureDialog::onActive();
    close();
  }
};

TEST_F(Manager, ADialogThatClosesItselfAsItShowsIsLetGoOnce) {
  SelfClosingDialog* closing = SelfClosingDialog::create();
  closing->retain();
  const unsigned int held = closing->retainCount();
  FixtureDialog* next = dialog(2451);
  manager->showPopup(closing, true, nullptr, nullptr, true);
  manager->showPopup(next, true, nullptr, nullptr, true);
  EXPECT_EQ(1, closing->activeCalls);
  // the next one is up; the closed one is the caller's again, no less
  EXPECT_EQ(manager->getCurrentPopup(), next);
  // (its notifications hold it until the queue delivers them)
  CCNotificationQueueTS::shared()->postNotifications(0);
  EXPECT_EQ(held, closing->retainCount());
  closing->release();
}

TEST_F(Manager, OnASmallScreenTheSameDialogShowsAgainAfterFreeingItsLayout) {
  TKGlobalData::shared()->smallScreen = true;
  FixtureDialog* d = dialog();
  d->retain();
  for (int i = 0; i < 3; ++i) {
    manager->showPopup(d, true, nullptr, nullptr, true);
    ASSERT_NE(d->getDisplyObject(), nullptr) << i;
    manager->closePopup();
    EXPECT_EQ(d->getDisplyObject(), nullptr) << i;
    popups->removeAllChildrenWithCleanup(true);
  }
  TKGlobalData::shared()->smallScreen = false;
  EXPECT_EQ(d->initializeCalls, 3);
  EXPECT_EQ(d->purgeCalls, 3);
  d->release();
}

TEST_F(Manager, TheLayoutCloseButtonClosesThroughTheManager) {
  FixtureDialog* a = dialog(2450);
  manager->showPopup(a, true, nullptr, nullptr, true);
  pump.step(16, 1.0 / 60);
  screenshot("popup_fixture_dialog_1024x768.png", 1024, 768);
  // The panel is drawn where the layout puts it, over the dimmed screen.
  const testkit::RGBA panel = testkit::readPixel(260, 300);
  EXPECT_EQ(std::make_tuple(int(panel.r), int(panel.g), int(panel.b)),
            std::make_tuple(240, 220, 170));
  FixtureDialog* b = dialog(2451);
  manager->showPopup(b, true, nullptr, nullptr, false);
  // b is up; its button closes it.
  ASSERT_EQ(manager->getCurrentPopup(), b);
  b->closeButton->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
}

}  // namespace

namespace {

bool isUnder(CCNode* node, CCNode* ancestor) {
  for (CCNode* n = node; n != nullptr; n = n->getParent()) {
    if (n == ancestor) return true;
  }
  return false;
}

}  // namespace

TEST_F(Manager, ADialogGoesIntoThePopupLayerOfTheSceneShownNow) {
  FixtureDialog* first = dialog(2450);
  manager->showPopup(first, true, nullptr, nullptr, true);
  EXPECT_TRUE(isUnder(first->getDisplyObject(), popups));
  manager->closePopup();
  pump.step(15, 1.0 / 60);
  // The popup layer is made anew (a new game scene); the old one is freed.
  popups->removeFromParentAndCleanup(true);
  CCNode* fresh = CCNode::create();
  scene->addChild(fresh, 5);
  gamekit::setContainer(2400, fresh);
  popups = fresh;
  FixtureDialog* second = dialog(2451);
  manager->showPopup(second, true, nullptr, nullptr, true);
  EXPECT_TRUE(isUnder(second->getDisplyObject(), fresh));
}

namespace {

// Keeps the manager's current popup when asked to close: the popups behind
// it wait in the queue until the test lets it go.
class Stubborn : public FixtureDialog {
 public:
  static Stubborn* make(int tag) {
    Stubborn* s = new Stubborn();
    s->setCCBFileName("ui_test_dialog.ccbi");
    s->setPopupTag(tag);
    s->autorelease();
    return s;
  }
  void close() override {}
};

// A close callback that does something to the manager: counts its runs and
// gives up after a few, so that a callback that re-enters without end still
// lets the test finish.
class CloseAction : public CCObject {
 public:
  static CloseAction* make(std::function<void()> action) {
    CloseAction* a = new CloseAction();
    a->action = std::move(action);
    a->autorelease();
    return a;
  }
  void run(CCObject*) {
    if (++runs > 5) return;
    if (action) action();
  }
  CCCallFuncO* callback(CCObject* object) {
    return CCCallFuncO::create(this, callfuncO_selector(CloseAction::run), object);
  }
  std::function<void()> action;
  int runs = 0;
};

}  // namespace

TEST_F(Manager, APopupWhoseLayoutDoesNotAttachIsDroppedAndTheNextShown) {
  testkit::TouchCountingLayer* below = testkit::TouchCountingLayer::create();
  below->setTouchPriority(10);
  below->setTouchEnabled(true);
  scene->addChild(below);
  struct Case {
    const char* what;
    std::function<FixtureDialog*()> make;
  } cases[] = {
      {"layout file missing",
       [this] {
         FixtureDialog* d = dialog(2470);
         d->setCCBFileName("no_such_layout.ccbi");
         return d;
       }},
      {"tag taken in the container",
       [this] {
         popups->addChild(CCNode::create(), 0, 2471);
         return dialog(2471);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Alone: nothing becomes current, and touches reach what lies below.
    FixtureDialog* broken = c.make();
    manager->showPopup(broken, true, nullptr, nullptr, true);
    EXPECT_EQ(manager->getCurrentPopup(), nullptr);
    EXPECT_EQ(broken->getParent(), nullptr);
    const int before = below->touches;
    testkit::tapAt(view, 500, 300, 1, 768);
    EXPECT_EQ(below->touches, before + 1);
    // Waiting behind another popup: the one after it comes up instead.
    Stubborn* first = Stubborn::make(2460);
    FixtureDialog* next = dialog(2461);
    manager->showPopup(first, true, nullptr, nullptr, true);
    manager->showPopup(c.make(), true, nullptr, nullptr, true);
    manager->showPopup(next, true, nullptr, nullptr, true);
    ASSERT_EQ(manager->getCurrentPopup(), first);
    first->TKPopup::close();
    EXPECT_EQ(manager->getCurrentPopup(), next);
    EXPECT_EQ(next->activeCalls, 1);
    manager->closePopup();
    EXPECT_EQ(manager->getCurrentPopup(), nullptr);
    pump.step(15, 1.0 / 60);
    popups->removeChildByTag(2471, true);
  }
}

TEST_F(Manager, ACloseCallbackThatShowsOrClosesRunsOnce) {
  struct Case {
    const char* what;
    int action;  // 0 shows another popup, 1 closes through the manager, 2 closes itself
  } cases[] = {{"shows the next dialog", 0}, {"closes the current popup", 1},
               {"closes its own popup", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDialog* a = dialog(2450);
    FixtureDialog* b = dialog(2451);
    CloseAction* action = CloseAction::make([&] {
      if (c.action == 0) manager->showPopup(b, true, nullptr, nullptr, true);
      if (c.action == 1) manager->closePopup();
      if (c.action == 2) a->close();
    });
    manager->showPopup(a, true, action->callback(a), nullptr, true);
    manager->closePopup();
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(a->closeCalls, 1);
    if (c.action == 0) {
      EXPECT_EQ(manager->getCurrentPopup(), b);
      manager->closePopup();
      EXPECT_EQ(b->closeCalls, 1);
    }
    EXPECT_EQ(manager->getCurrentPopup(), nullptr);  // nothing queued twice
    pump.step(15, 1.0 / 60);
  }
}

TEST_F(Manager, TheCloseCallbackIsHeldUntilItRunsAndRunsOncePerShow) {
  FixtureDialog* a = dialog(2450);
  CloseAction* action = CloseAction::make(nullptr);
  action->retain();
  CCPoolManager::sharedPoolManager()->push();
  manager->showPopup(a, true, action->callback(a), nullptr, true);
  CCPoolManager::sharedPoolManager()->pop();  // the caller lets its callback go
  manager->closePopup();
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(a->getOnCloseCallback(), nullptr);
  pump.step(15, 1.0 / 60);
  // Shown again without a callback: the old one does not run again.
  manager->showPopup(a, true, nullptr, nullptr, true);
  manager->closePopup();
  EXPECT_EQ(action->runs, 1);
  action->release();
}

TEST_F(Manager, APopupShownAgainWhileWaitingIsQueuedOnce) {
  Stubborn* first = Stubborn::make(2460);
  FixtureDialog* a = dialog(2450);
  manager->showPopup(first, true, nullptr, nullptr, true);
  manager->showPopup(a, true, nullptr, nullptr, true);
  manager->showPopup(a, true, nullptr, nullptr, true);  // asked again meanwhile
  first->TKPopup::close();
  EXPECT_EQ(manager->getCurrentPopup(), a);
  manager->closePopup();
  EXPECT_EQ(manager->getCurrentPopup(), nullptr);
  EXPECT_EQ(a->activeCalls, 1);
}

TEST_F(Manager, TheCurrentPopupShownAgainIsToldSo) {
  struct Counting : public FixtureDialog {
    void onShownAgain() override { ++shownAgain; }
    int shownAgain = 0;
  };
  Counting* d = new Counting();
  d->setCCBFileName("ui_test_dialog.ccbi");
  d->setPopupTag(2450);
  d->autorelease();
  manager->showPopup(d, true, nullptr, nullptr, true);
  EXPECT_EQ(d->shownAgain, 0);
  manager->showPopup(d, true, nullptr, nullptr, true);
  EXPECT_EQ(d->shownAgain, 1);
  EXPECT_EQ(d->activeCalls, 1);  // not opened a second time
  EXPECT_EQ(manager->getCurrentPopup(), d);
}
