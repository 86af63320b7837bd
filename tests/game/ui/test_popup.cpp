// The popup base and the hand-written dialog base over a generated dialog
// layout, in a running scene.
#include <gtest/gtest.h>

#include "Ext/CCNotificationQueueTS.h"
#include "FixtureDialog.h"
#include "NoteLog.h"
#include "UiTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Widget/TKRoundnessLayer.h"
#include "gamekit/RecordingAudioPlayer.h"

namespace {

using namespace engine2d;
using namespace TillKeep;
using uitest::FixtureDialog;
using uitest::NoteLog;

// Counts the calls of a callback action and keeps the object it carried.
class Counter : public CCObject {
 public:
  static Counter* create() {
    Counter* c = new Counter();
    c->autorelease();
    return c;
  }
  // A CCCallFuncO calls this with the object it was built with, so last shows which object the
  // close passed.
  void hit(CCObject* object) {
    ++hits;
    last = object;
  }
  int hits = 0;
  CCObject* last = nullptr;
};

// Each test gets an empty container in the scene as the dialogs' parent, a cleared record of
// played sounds and a drained notification queue.
class Popup : public uitest::SceneUiTest {
 protected:
  void SetUp() override {
    SceneUiTest::SetUp();
    if (HasFatalFailure()) return;
    container = CCNode::create();
    scene->addChild(container);
    gamekit::clearPlayedEffects();
    drainQueue();  // what earlier tests left
  }
  void TearDown() override {
    // Releases what keep() retained, before the scene and the director end.
    for (CCObject* o : kept_) o->release();
    kept_.clear();
    SceneUiTest::TearDown();
  }
  // The frames drain the autorelease pool: what the test uses across frames
  // it keeps until the end.
  template <class T>
  T* keep(T* object) {
    object->retain();
    kept_.push_back(object);
    return object;
  }
  // Dialogs default to the tag and modality of FixtureDialog::create, are attached to this test's
  // container and stay retained until TearDown.
  FixtureDialog* dialog(int tag = 2450, bool modal = true) {
    FixtureDialog* d = keep(FixtureDialog::create(tag, modal));
    d->setParentContainer(container);
    return d;
  }
  NoteLog* listen(const char* name) {
    NoteLog* log = keep(NoteLog::create());
    log->listenSafe(name);
    return log;
  }
  NoteLog* listenEngine(const char* name) {
    NoteLog* log = keep(NoteLog::create());
    log->listenEngine(name);
    return log;
  }
  // The notification queue drains once a frame on the director it was
  // made with; these tests run a new director each, so they drain it.
  void drainQueue() { CCNotificationQueueTS::shared()->postNotifications(0); }
  CCNode* container = nullptr;

 private:
  std::vector<CCObject*> kept_;

 protected:
};

TEST_F(Popup, FirstShowLoadsAndInitializesLaterShowsOnlyActivate) {
  FixtureDialog* d = dialog();
  NoteLog* opened = listen("MModelPopupOpened");
  // The first show reads the layout, calls initialize and then onActive, and puts the display in a
  // TKRoundnessLayer backdrop under the tag, with z order equal to the tag, 2450.
  d->showPopup();
  EXPECT_TRUE(d->getCCBLoaded());
  CCNode* display = d->getDisplyObject();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(d->getNode(), display);
  auto* mask = dynamic_cast<TKRoundnessLayer*>(container->getChildByTag(2450));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getZOrder(), 2450);
  EXPECT_EQ(display->getParent(), mask);
  EXPECT_TRUE(display->getAnchorPoint().equals(CCPoint(0, 0)));
  // The display is scaled by the popup scale about its corner, anchor (0, 0).
  EXPECT_FLOAT_EQ(display->getScale(), TKPopup::getPopupScale());
  EXPECT_EQ(d->initializeCalls, 1);
  EXPECT_EQ(d->activeCalls, 1);
  EXPECT_EQ(gamekit::playedEffects(), std::vector<std::string>{"PopUpOpen.caf"});
  EXPECT_EQ(opened->count, 0);  // queued: it arrives with the queue's next drain
  drainQueue();
  ASSERT_EQ(opened->count, 1);
  EXPECT_EQ(opened->objects[0], d);

  // close calls onClose and detaches the display at once, leaving the backdrop to fade. 15 frames
  // at 1/60 s are enough for the backdrop to be removed.
  d->close();
  EXPECT_EQ(d->closeCalls, 1);
  EXPECT_EQ(display->getParent(), nullptr);  // the dialog is gone at once
  EXPECT_EQ(mask->getParent(), container);   // the backdrop fades first
  pump.step(15, 1.0 / 60);
  EXPECT_EQ(container->getChildrenCount(), 0u);

  // The second show reuses the same display object in a new backdrop and calls only onActive.
  d->showPopup();
  EXPECT_EQ(d->getDisplyObject(), display);
  EXPECT_NE(container->getChildByTag(2450), mask);
  EXPECT_EQ(display->getParent(), container->getChildByTag(2450));
  EXPECT_EQ(d->initializeCalls, 1);
  EXPECT_EQ(d->activeCalls, 2);
  d->close();
}

TEST_F(Popup, OpenSoundsAndNotificationsByTagModalityAndClass) {
  // Each case gives the dialog's tag, modality and class name, the one sound expected on show, and
  // whether the opened notification arrives.
  struct Case {
    int tag;
    bool modal;
    const char* className;
    const char* sound;
    bool openedNote;
  } cases[] = {
      {2424, true, "TKPopup", "ChestOpen.caf", true},
      {2436, true, "TKPopup", "PopUpOpen.caf", false},
      {2450, true, "TKPopup", "PopUpOpen.caf", true},
      {2403, false, "TKPopup", "ClickTip.caf", false},
      {2404, false, "TKPopup", "ClickTip.caf", false},
      {2450, false, "TKPopup", "nonModelPopupOpen.caf", false},
      {2450, false, "ShopUI", "PopUpOpen.caf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + (c.modal ? " modal " : " ") + c.className);
    // Sounds are cleared and a new log is made for each case, so each case sees only its own show.
    gamekit::clearPlayedEffects();
    NoteLog* opened = listen("MModelPopupOpened");
    FixtureDialog* d = dialog(c.tag, c.modal);
    d->setClassName(c.className);
    d->showPopup();
    drainQueue();
    EXPECT_EQ(gamekit::playedEffects(), std::vector<std::string>{c.sound});
    EXPECT_EQ(opened->count, c.openedNote ? 1 : 0);
    d->close();
    // The frames let the closed backdrop fade and leave before the next case reuses a tag.
    pump.step(15, 1.0 / 60);
  }
}

TEST_F(Popup, ModalCloseRunsTheCallbackAndAnnouncesIt) {
  FixtureDialog* d = dialog();
  d->showPopup();
  // The logs are made after the show, so only the close's notifications are counted.
  NoteLog* modalClosed = listen("MModelPopupClosed");
  NoteLog* closed = listen("MPopupClosed");
  NoteLog* hide = listenEngine("HideMaskLayer");
  Counter* counter = keep(Counter::create());
  // The callback carries d as its object, so the counter records which dialog closed.
  CCCallFuncO* callback = CCCallFuncO::create(counter, callfuncO_selector(Counter::hit), d);
  d->setOnCloseCallback(callback);  // not retained: the test keeps it
  gamekit::clearPlayedEffects();
  // A modal close runs the callback once, plays the close sound, posts MModelPopupClosed with the
  // dialog but not MPopupClosed, and sends HideMaskLayer through NotifyUtil.
  d->close();
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->last, d);
  EXPECT_EQ(gamekit::playedEffects(), std::vector<std::string>{"PopUpClose.caf"});
  ASSERT_EQ(modalClosed->count, 1);
  EXPECT_EQ(modalClosed->objects[0], d);
  EXPECT_EQ(closed->count, 0);
  EXPECT_EQ(hide->engineCount, 1);
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, NonModalCloseRemovesTheLayoutAtOnceAndRunsNoCallback) {
  FixtureDialog* d = dialog(2450, false);
  d->showPopup();
  CCNode* display = d->getDisplyObject();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->getParent(), container);  // no backdrop
  EXPECT_EQ(container->getChildByTag(2450), display);
  Counter* counter = keep(Counter::create());
  d->setOnCloseCallback(CCCallFuncO::create(counter, callfuncO_selector(Counter::hit), d));
  NoteLog* modalClosed = listen("MModelPopupClosed");
  NoteLog* closed = listen("MPopupClosed");
  NoteLog* hide = listenEngine("HideMaskLayer");
  gamekit::clearPlayedEffects();
  // The non-modal close is the mirror image: no callback, no sound, MPopupClosed in place of
  // MModelPopupClosed, and HideMaskLayer still sent.
  d->close();
  EXPECT_EQ(display->getParent(), nullptr);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_TRUE(gamekit::playedEffects().empty());
  EXPECT_EQ(modalClosed->count, 0);
  EXPECT_EQ(closed->count, 1);
  EXPECT_EQ(hide->engineCount, 1);
  // The shop behaves like a modal popup for its notifications.
  FixtureDialog* shop = dialog(2451, false);
  shop->setClassName("ShopUI");
  shop->showPopup();
  shop->close();
  // Closing ShopUI adds to both counts: MModelPopupClosed reaches 1 and MPopupClosed reaches 2.
  EXPECT_EQ(modalClosed->count, 1);
  EXPECT_EQ(closed->count, 2);
}

TEST_F(Popup, SmallScreensFreeTheLayoutOnAModalClose) {
  // The loop runs once with a normal screen and once with a small one; the flag is reset after it
  // so later tests see a normal screen.
  for (bool small : {false, true}) {
    SCOPED_TRACE(small);
    TKGlobalData::shared()->smallScreen = small;
    FixtureDialog* d = dialog();
    d->showPopup();
    CCNode* display = d->getDisplyObject();
    // The test's own retain makes the count readable: 1 after the close means the dialog let go of
    // the layout, 2 means it still holds it.
    display->retain();
    d->close();
    pump.step();  // the frame drains the autorelease pool
    // purgePopup is called, and the display dropped, only on a small screen.
    EXPECT_EQ(d->purgeCalls, small ? 1 : 0);
    EXPECT_EQ(d->getDisplyObject() == nullptr, small);
    EXPECT_EQ(display->retainCount(), small ? 1u : 2u);
    display->release();
    // Not allowed to clean: kept even on a small screen.
    FixtureDialog* kept = dialog(2452);
    kept->setAllowCleanOnClose(false);
    kept->showPopup();
    kept->close();
    EXPECT_NE(kept->getDisplyObject(), nullptr);
    EXPECT_EQ(kept->purgeCalls, 0);
    // A freed layout is loaded again on the next show.
    if (small) {
      d->showPopup();
      EXPECT_NE(d->getDisplyObject(), nullptr);
      // initialize runs again because the layout was freed.
      EXPECT_EQ(d->initializeCalls, 2);
      d->close();
    }
    pump.step(15, 1.0 / 60);
  }
  TKGlobalData::shared()->smallScreen = false;
}

TEST_F(Popup, LanguageChangeDropsTheLayoutForTheNextShow) {
  FixtureDialog* d = dialog();
  d->showPopup();
  d->close();
  // Posting this name makes the closed dialog call dispose and forget its layout, so the next show
  // loads it and initializes again.
  extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "MPopupReloadCCBI", nullptr);
  EXPECT_FALSE(d->getCCBLoaded());
  EXPECT_EQ(d->getDisplyObject(), nullptr);
  EXPECT_EQ(d->disposeCalls, 1);
  d->showPopup();
  EXPECT_EQ(d->initializeCalls, 2);
  EXPECT_EQ(d->activeCalls, 2);
  d->close();
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, MissingLayoutShowsNothingAndTriesAgainNextTime) {
  FixtureDialog* d = dialog();
  d->setCCBFileName("no_such_dialog.ccbi");
  NoteLog* opened = listen("MModelPopupOpened");
  // With a missing layout, show still marks the layout as loaded but has no display, calls no
  // hook, plays no sound and adds nothing to the container.
  d->showPopup();
  drainQueue();
  EXPECT_TRUE(d->getCCBLoaded());
  EXPECT_EQ(d->getDisplyObject(), nullptr);
  EXPECT_EQ(d->initializeCalls, 0);
  EXPECT_EQ(d->activeCalls, 0);
  EXPECT_TRUE(gamekit::playedEffects().empty());
  EXPECT_EQ(opened->count, 0);
  EXPECT_EQ(container->getChildrenCount(), 0u);
  // Setting an existing layout name afterwards lets the next show load it and run initialize once.
  d->setCCBFileName("ui_test_dialog.ccbi");
  d->showPopup();
  EXPECT_EQ(d->initializeCalls, 1);
  d->close();
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, ContainerHidingAndPreloading) {
  FixtureDialog* d = dialog();
  // Passing null keeps the earlier container.
  d->setParentContainer(nullptr);
  EXPECT_EQ(d->getParentContainer(), container);
  // preload reads the layout and runs initialize without attaching the display; the later show
  // attaches it without a second initialize.
  d->preload();
  ASSERT_NE(d->getDisplyObject(), nullptr);
  EXPECT_EQ(d->getDisplyObject()->getParent(), nullptr);
  EXPECT_EQ(d->initializeCalls, 1);
  d->showPopup();
  EXPECT_EQ(d->initializeCalls, 1);
  EXPECT_NE(d->getDisplyObject()->getParent(), nullptr);
  d->hidePopup();  // modal: nothing
  EXPECT_TRUE(d->getDisplyObject()->isVisible());
  d->close();
  FixtureDialog* tip = dialog(2451, false);
  // showAt places the non-modal display at the given point, and hidePopup then hides it.
  tip->showAt(CCPoint(30, 40));
  EXPECT_TRUE(tip->getDisplyObject()->getPosition().equals(CCPoint(30, 40)));
  tip->hidePopup();
  EXPECT_FALSE(tip->getDisplyObject()->isVisible());
  tip->close();
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, APreloadedDialogIsDrawnWhereALoadedOneIs) {
  // Below scale 1 (a 1136 x 640 window draws the 1024 x 768 dialogs at 5/6)
  // a dialog whose layout was read ahead must scale about its corner, as one
  // read when shown; about the layer's centre it sat off the window's middle.
  const float before = TKPopup::getPopupScale();
  // The scale is set for this test only, and the earlier value is restored after the loop.
  TKPopup::setPopupScale(640.0f / 768.0f);
  for (bool modal : {false, true}) {
    FixtureDialog* read = dialog(2450, modal);
    FixtureDialog* ahead = dialog(2451, modal);
    ahead->preload();
    read->showPopup();
    ahead->showPopup();
    CCNode* shown = read->getDisplyObject();
    CCNode* preloaded = ahead->getDisplyObject();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_TRUE(preloaded->getAnchorPoint().equals(shown->getAnchorPoint())) << modal;
    // For a 1024 x 768 layout, (512, 384) is its middle, which must land on the same world point
    // for both dialogs.
    const CCPoint a = shown->convertToWorldSpace(CCPoint(512, 384));
    const CCPoint b = preloaded->convertToWorldSpace(CCPoint(512, 384));
    EXPECT_NEAR(a.x, b.x, 0.5f) << modal;
    EXPECT_NEAR(a.y, b.y, 0.5f) << modal;
    // The layout's corner stays where the dialog is put.
    const CCPoint corner = preloaded->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint origin =
        preloaded->getParent()->convertToWorldSpace(preloaded->getPosition());
    EXPECT_NEAR(corner.x, origin.x, 0.5f) << modal;
    EXPECT_NEAR(corner.y, origin.y, 0.5f) << modal;
    read->close();
    ahead->close();
    pump.step(15, 1.0 / 60);
  }
  TKPopup::setPopupScale(before);
}

TEST_F(Popup, ThePopupLayerRunsActionsBeforeItIsAttached) {
  FixtureDialog* d = dialog();
  // The dialog runs actions on itself before it is shown: 10 frames at 1/60 s cover the 0.1 s
  // move.
  d->runAction(CCMoveTo::create(0.1f, CCPoint(50, 60)));
  pump.step(10, 1.0 / 60);
  EXPECT_TRUE(d->getPosition().equals(CCPoint(50, 60)));
  d->showPopup();
  // Once the dialog is shown, scale and position set on it reach its display object.
  d->setScale(0.75f);
  d->setPosition(CCPoint(5, 6));
  EXPECT_FLOAT_EQ(d->getDisplyObject()->getScale(), 0.75f);
  EXPECT_TRUE(d->getDisplyObject()->getPosition().equals(CCPoint(5, 6)));
  d->close();
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, PageByWindowType) {
  FixtureDialog* page = keep(FixtureDialog::create());
  gamekit::clearPlayedEffects();
  // Window type 0 makes the page non-modal. Its display goes straight into the container under tag
  // 2403, and this tag plays ClickTip.caf.
  page->readCcbiFile("ui_test_dialog.ccbi", "unused", container, 2403, 0, true);
  EXPECT_EQ(page->getWindowType(), 0);
  EXPECT_FALSE(page->isModal());
  EXPECT_EQ(container->getChildByTag(2403), page->getDisplyObject());
  EXPECT_EQ(gamekit::playedEffects(), std::vector<std::string>{"ClickTip.caf"});
  // Again on the same page: the kept layout, only onActive.
  page->readCcbiFile("ui_test_dialog.ccbi", "unused", container, 2403, 0, false);
  EXPECT_EQ(page->initializeCalls, 1);
  EXPECT_EQ(page->activeCalls, 2);
  EXPECT_EQ(container->getChildrenCount(), 1u);
  page->close();

  FixtureDialog* modal = keep(FixtureDialog::create());
  // Window type 1 overrides setModal(false): the dialog reports modal and gets a backdrop.
  modal->setModal(false);
  gamekit::clearPlayedEffects();
  modal->readCcbiFile("ui_test_dialog.ccbi", "unused", container, 2460, 1, false);
  EXPECT_EQ(modal->getWindowType(), 1);
  EXPECT_TRUE(modal->isModal());
  EXPECT_NE(dynamic_cast<TKRoundnessLayer*>(container->getChildByTag(2460)), nullptr);
  EXPECT_EQ(gamekit::playedEffects(), std::vector<std::string>{"PopUpOpen.caf"});
  modal->close();
  pump.step(15, 1.0 / 60);
}

TEST_F(Popup, CloseButtonOfTheLayoutClosesTheDialog) {
  FixtureDialog* d = dialog();
  d->showPopup();
  ASSERT_NE(d->closeButton, nullptr);
  // A touch-up-inside on the bound button goes to the base close handler that FixtureDialog
  // resolves, and that handler calls onClose.
  d->closeButton->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
  EXPECT_EQ(d->closeCalls, 1);
  pump.step(15, 1.0 / 60);
  EXPECT_EQ(container->getChildrenCount(), 0u);
}

// A hand-written dialog that resolves no names: its buttons do nothing.
class SilentDialog : public GameUIFactory {
 public:
  // The layout and tag are set in the constructor instead of in a create(). new gives a count of
  // 1, and the test autoreleases and keeps the object.
  SilentDialog() {
    setCCBFileName("ui_test_dialog.ccbi");
    setPopupTag(2470);
  }
  void onClose() override { ++closes; }
  int closes = 0;
};

TEST_F(Popup, UnresolvedNamesLeaveTheButtonsWithoutAction) {
  SilentDialog* d = new SilentDialog();
  d->autorelease();
  keep(d);
  // Without setting one, a GameUIFactory reports window type 1.
  EXPECT_EQ(d->getWindowType(), 1);
  EXPECT_EQ(d->onResolveCCBCCCallFuncSelector(d, "onCloseButtonClick"), nullptr);
  d->setParentContainer(container);
  d->showPopup();
  ASSERT_NE(d->getDisplyObject(), nullptr);
  // The layout's button is the display object's last child.
  CCArray* children = d->getDisplyObject()->getChildren();
  auto* button = dynamic_cast<extension::CCControlButton*>(children->lastObject());
  ASSERT_NE(button, nullptr);
  button->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
  // SilentDialog resolves no selector, so the button press never reaches onClose.
  EXPECT_EQ(d->closes, 0);
  d->close();
  pump.step(15, 1.0 / 60);
}

}  // namespace
