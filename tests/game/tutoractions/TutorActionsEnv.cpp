/*
 * Sets up and tears down the tutorial action tests. SetUp builds on the tutorial fixture, resets
 * the popup and action managers, clears the listed click permissions and opens two notification
 * logs. TearDown undoes these steps, puts back any tap-menu layer taken out by closeTapMenuLayer,
 * and restores the saved design resolution. run advances time by updating the scheduler directly,
 * after waking the nodes it can reach.
 */
#include "TutorActionsEnv.h"

#include "Controller/TKGameController.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTScrollControl.h"
#include "NewTutorial/TKTANewManager.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace tutoractions {

void TutorTest::SetUp() {
  tutorialtest::TutorialTest::SetUp();
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  gamekit::resetPopupManager();
  gamekit::resetTAManager();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  // Saved so TearDown can restore them; a saved size that is not positive is never restored.
  savedDesign = view->getDesignResolutionSize();
  savedPolicy = static_cast<int>(view->getResolutionPolicy());
  for (const char* key : {"Gui", "ClickTips", "ShopUI", "ProgressBar", "Speed10002", "donkey"}) {
    TillKeep::TKTAConfig::shared()->setAction(std::string(key) + ",-1");
  }
  TillKeep::TKNpcManager::shared()->setTnpc(nullptr);
  newbieNotes = new NoteLog("NEW_TUTORIALNOTIFY");
  guideNotes = new NoteLog("TUTORIALNOTIFY");
}

void TutorTest::closeTapMenuLayer() {
  CCNode* popups = TillKeep::UIUtil::getContainerByTag(2400);
  CCNode* layer = popups != nullptr ? popups->getChildByTag(2403) : nullptr;
  if (layer == nullptr) return;
  // The retain keeps the detached layer alive until TearDown re-adds it under tag 2403 and
  // releases it.
  layer->retain();
  layer->removeFromParentAndCleanup(false);
  tapMenuLayer = layer;
}

void TutorTest::TearDown() {
  if (tapMenuLayer != nullptr) {
    if (CCNode* popups = TillKeep::UIUtil::getContainerByTag(2400)) {
      popups->addChild(tapMenuLayer, 0, 2403);
    }
    CC_SAFE_RELEASE_NULL(tapMenuLayer);
  }
  TillKeep::TKTANewManager::stop();
  gamekit::resetPopupManager();
  gamekit::resetTAManager();
  TillKeep::TKNpcManager::shared()->setTnpc(nullptr);
  TillKeep::TKTScrollControl::setScenceTouch(true, true);
  CC_SAFE_RELEASE_NULL(newbieNotes);
  CC_SAFE_RELEASE_NULL(guideNotes);
  if (savedDesign.width > 0 && savedDesign.height > 0) {
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(
        savedDesign.width, savedDesign.height, static_cast<ResolutionPolicy>(savedPolicy));
  }
  tutorialtest::TutorialTest::TearDown();
}

void TutorTest::design(float width, float height) {
  CCEGLView::sharedOpenGLView()->setDesignResolutionSize(width, height, kResolutionExactFit);
}

void TutorTest::wakeAll(CCNode* node) {
  if (node == nullptr) return;
  CCDirector::sharedDirector()->getActionManager()->resumeTarget(node);
  CCDirector::sharedDirector()->getScheduler()->resumeTarget(node);
  if (CCArray* children = node->getChildren()) {
    for (unsigned i = 0; i < children->count(); ++i) {
      wakeAll(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
  }
}

void TutorTest::run(float seconds, float step) {
  // Rounds to the nearest step count: run(6.0f) at 0.05 makes 120 steps, and run(1/60, 1/60) makes
  // one.
  const int steps = static_cast<int>(seconds / step + 0.5f);
  for (int i = 0; i < steps; ++i) {
    CCNode* scene = gamekit::gameSceneLayer();
    while (scene != nullptr && scene->getParent() != nullptr) scene = scene->getParent();
    // Wakes again before every step, so nodes added during the previous step also get their
    // actions and timers run.
    wakeAll(scene);
    wakeAll(gamekit::isoStage());
    for (int tag : {1400, 2400, 2600}) wakeAll(TillKeep::UIUtil::getContainerByTag(tag));
    if (TillKeep::TKViewport* viewport = TillKeep::TKGameController::shared()->getMapViewport()) {
      wakeAll(viewport);
    }
    CCDirector::sharedDirector()->getScheduler()->update(step);
  }
}

}  // namespace tutoractions
