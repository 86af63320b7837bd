/*
 * Routes the game's non-touch input and its touch registration through one lazily made controller.
 * shared() builds it once, which hooks it to the keypad dispatcher, the accelerometer and the
 * "MQuitGame" notification; purgeShared() undoes those hooks before releasing it. The back key and
 * the quit notification both end in exitGame(), which either runs the exit action at once or shows
 * a confirm dialog whose OK calls back into exitGame(false). Accelerometer readings drive
 * shakeCount, and shakeDevice() pushes synthetic readings through that same path so builds without
 * a sensor can still post "MUserShake".
 */
#include "Controller/TKInputController.h"

#include <SDL.h>

#include "Controller/TKGameController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKKeyWatch.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/TKPopup.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::TKDevice;

namespace TillKeep {

namespace {

// The one controller: null until shared() is called, and null again after purgeShared().
TKInputController* s_shared = nullptr;

// Adapter for TKKeyWatch, which takes a no-argument void callback, while shakeDevice returns a
// bool.
void shakeOnce() { TKInputController::shakeDevice(); }
// While null, exitGame falls back to TKDevice::exitGame.
void (*s_exitAction)() = nullptr;

// Returns the key itself when the lookup gives null, so a missing entry shows its key instead of
// handing null to the widgets.
const char* text(const char* key) {
  const char* value = TKLocalization::sharedLocalization()->getRawText(key);
  return value != nullptr ? value : key;
}

}  // namespace

TKInputController* TKInputController::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKInputController();
    // The observer is added only when the controller is created, so repeated shared() calls never
    // register it twice.
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        s_shared, callfuncO_selector(TKInputController::onQuitGameNotified), "MQuitGame",
        nullptr);
  }
  return s_shared;
}

void TKInputController::purgeShared() {
  if (s_shared == nullptr) return;
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(s_shared, "MQuitGame");
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->getKeypadDispatcher()->removeDelegate(s_shared);
  if (director->getAccelerometer() != nullptr) director->getAccelerometer()->setDelegate(nullptr);
  // s_shared is cleared before the release, so a later shared() builds a fresh controller instead
  // of returning the released one.
  TKInputController* old = s_shared;
  s_shared = nullptr;
  old->release();
}

void TKInputController::setExitAction(void (*exitAction)()) { s_exitAction = exitAction; }

TKInputController::TKInputController() {
  // Both arrays are retained here and released in the destructor.
  m_standardLayers = engine2d::CCArray::createWithCapacity(5);
  m_standardLayers->retain();
  m_targetedHandlers = engine2d::CCArray::createWithCapacity(5);
  m_targetedHandlers->retain();
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  m_dispatcher = director->getTouchDispatcher();
  director->getKeypadDispatcher()->addDelegate(this);
  if (engine2d::CCAccelerometer* accelerometer = director->getAccelerometer()) {
    accelerometer->setDelegate(this);
    // Asks for a reading every 0.02 s; each one arrives in didAccelerate.
    accelerometer->setAccelerometerInterval(0.02f);
  }
}

TKInputController::~TKInputController() {
  CC_SAFE_RELEASE(m_standardLayers);
  CC_SAFE_RELEASE(m_targetedHandlers);
}

void TKInputController::addStandardTouchEnabledLayer(engine2d::CCLayer* layer) {
  // Duplicates are ignored, so a layer is listed once and setTouchEnabled runs only when it is
  // first added.
  if (layer == nullptr || m_standardLayers->containsObject(layer)) return;
  m_standardLayers->addObject(layer);
  layer->setTouchEnabled(true);
}

void TKInputController::removeStandardTouchEnabledLayer(engine2d::CCLayer* layer) {
  if (layer != nullptr) m_standardLayers->removeObject(layer);
}

void TKInputController::addTargetedTouchEnabledLayer(engine2d::CCLayer* layer, int priority,
                                                     bool swallows) {
  if (layer == nullptr) return;
  // There is no duplicate check: each call records another handler and registers the layer with
  // the dispatcher again.
  m_targetedHandlers->addObject(
      engine2d::CCTargetedTouchHandler::handlerWithDelegate(layer, priority, swallows));
  m_dispatcher->addTargetedDelegate(layer, priority, swallows);
}

void TKInputController::removeTargetedTouchEnabledLayer(engine2d::CCLayer* layer) {
  for (unsigned int i = 0; i < m_targetedHandlers->count(); ++i) {
    auto* handler = static_cast<engine2d::CCTouchHandler*>(m_targetedHandlers->objectAtIndex(i));
    if (handler->getDelegate() != layer) continue;
    m_targetedHandlers->removeObjectAtIndex(i);
    // The layer is unregistered only while the dispatcher still knows it, and only the first
    // matching record is removed.
    if (m_dispatcher->findHandler(layer) != nullptr) m_dispatcher->removeDelegate(layer);
    return;
  }
}

void TKInputController::keyBackClicked() {
  TKPopupManager* popups = TKPopupManager::shared();
  TKPopup* current = popups->getCurrentPopup();
  // The checks run in order of precedence: an open popup that closes on back, then leaving a
  // friend's farm, then the double-press quit.
  if (current != nullptr && current->getCloseOnKeyBackPressed()) {
    popups->closePopup();
    return;
  }
  TKGameController* controller = TKGameController::shared();
  if (controller->isVisitFriendHome()) {
    controller->loadWorld(true, false);
    return;
  }
  const int now = CommUtil::getNowTime();
  // Example: a first press at 10000 ms sets the flag and lastBackTime. A second press at 11400
  // comes 1400 ms later, within 1499, and quits. A press at 12000 comes 2000 ms later, so it shows
  // the hint again and restarts the window from 12000.
  if (isBackPressedOnce && now - lastBackTime <= kBackWindowMs) {
    exitGame(true);
    return;
  }
  isBackPressedOnce = true;
  TKShowScrollingText::create(text("twiceToQuit"), engine2d::CCPoint(0, 0), 1.5f,
                              engine2d::ccc3(0, 0, 0), 32.0f);
  lastBackTime = now;
}

void TKInputController::exitGame(bool confirm) {
  // Without confirm, or when the network queue holds no waiting commands, the game ends at once.
  if (!confirm || TKNetController::shared()->requestQueueIsEmpty()) {
    if (s_exitAction != nullptr) {
      s_exitAction();
    } else {
      TKDevice::exitGame();
    }
    return;
  }
  TKConfirmLayer* dialog = TKConfirmLayer::shared();
  dialog->setInfo(text("surequitGame"));
  dialog->setOkTextStr(text("ok"));
  dialog->setCancelTextStr(text("cancel"));
  dialog->setType("QUIT_GAME");
  // The OK button ends the game through this controller.
  dialog->setOkFunction(
      engine2d::CCCallFunc::create(this, callfunc_selector(TKInputController::quitGameCB)));
  // Cancel and close have no action, so dismissing the dialog leaves the game running.
  dialog->setCancelFunction(nullptr);
  dialog->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

// Called by the dialog's OK button; passing false skips both the queue check and the dialog.
void TKInputController::quitGameCB() { exitGame(false); }

void TKInputController::onQuitGameNotified(engine2d::CCObject*) { exitGame(true); }

void TKInputController::didAccelerate(engine2d::CCAcceleration* a) {
  const float x = static_cast<float>(a->x);
  const float y = static_cast<float>(a->y);
  const float z = static_cast<float>(a->z);
  // Squared magnitude in g²: below 1.2 counts as calm and above 2.0 as strong, while anything in
  // between leaves shakeCount unchanged.
  const float m = x * x + y * y + z * z;
  if (m < 1.2f) {
    // A calm reading that follows at least kShakeReadings strong ones posts the shake, with x
    // scaled by 1/0.4; any calm reading resets the count. Example: six readings of 1.58 g give
    // 2.4964 each, so the count reaches 6; then (0.5, 0.3, 0) gives 0.34, which posts int(0.5 /
    // 0.4) = 1.
    if (shakeCount >= kShakeReadings) {
      CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
          "MUserShake", engine2d::CCInteger::create(static_cast<int>(x / 0.4f)));
    }
    shakeCount = 0;
  } else if (m > 2.0f) {
    ++shakeCount;
  }
}

bool TKInputController::shakeDevice() {
  engine2d::CCAccelerometer* accelerometer =
      engine2d::CCDirector::sharedDirector()->getAccelerometer();
  // Returns false on the first failed delivery and skips the remaining readings.
  if (accelerometer == nullptr) return false;
  const double t = SDL_GetTicks() / 1000.0;
  // Strong readings of 2.5 g squared, then a calm one tilted by 0.5 g.
  for (int i = 0; i < kShakeReadings; ++i) {
    if (!accelerometer->deliverReading(1.58, 0.0, 0.0, t)) return false;
  }
  return accelerometer->deliverReading(0.5, 0.3, 0.0, t);
}

void TKInputController::installShakeKey() { TKKeyWatch::watch(SDLK_F5, shakeOnce); }

// Claims every touch it is offered; move and end do nothing.
bool TKInputController::ccTouchBegan(engine2d::CCTouch*, engine2d::CCEvent*) { return true; }
void TKInputController::ccTouchMoved(engine2d::CCTouch*, engine2d::CCEvent*) {}
void TKInputController::ccTouchEnded(engine2d::CCTouch*, engine2d::CCEvent*) {}

}  // namespace TillKeep
