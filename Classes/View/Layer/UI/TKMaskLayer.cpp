/*
 * Sets up the server-wait mask. It is a black colour layer that starts fully transparent with its
 * connecting sign hidden. It swallows touches from the moment it enters, and it dims the screen
 * and shows the sign only when its delayed action fires.
 */
#include "View/Layer/UI/TKMaskLayer.h"

#include "View/Layer/UI/LoadingWindow.h"

namespace TillKeep {

TKMaskLayer* TKMaskLayer::create() {
  auto* layer = new TKMaskLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool TKMaskLayer::init() {
  if (!engine2d::CCLayerColor::initWithColor(engine2d::ccc4(0, 0, 0, 0))) return false;
  loadingWindow = LoadingWindow::create();
  if (loadingWindow == nullptr) return false;
  loadingWindow->setVisible(false);
  addChild(loadingWindow);
  setTouchMode(engine2d::kCCTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

// The true swallows each claimed touch, so layers with a higher priority value get nothing while
// the mask is up.
void TKMaskLayer::registerWithTouchDispatcher() {
  engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
      this, kTouchPriority, true);
}

void TKMaskLayer::onEnter() {
  engine2d::CCLayerColor::onEnter();
  // Dropping a pending delay keeps repeated entries from stacking several shows.
  stopAllActions();
  runAction(engine2d::CCSequence::createWithTwoActions(
      engine2d::CCDelayTime::create(kShowDelay),
      engine2d::CCCallFunc::create(this, callfunc_selector(TKMaskLayer::createLayer))));
}

void TKMaskLayer::onExit() {
  // Reset on leaving, so the next entry again waits the full delay before dimming.
  loadingWindow->setVisible(false);
  setOpacity(0);
  engine2d::CCLayerColor::onExit();
}

void TKMaskLayer::createLayer() {
  loadingWindow->setVisible(true);
  setOpacity(kDimOpacity);
}

bool TKMaskLayer::ccTouchBegan(engine2d::CCTouch*, engine2d::CCEvent*) { return true; }

}  // namespace TillKeep
