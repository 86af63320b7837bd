#include "Ext/TKPopupManager.h"

#include <algorithm>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKGameSession.h"
#include "Tutorial/TKTAManager.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/TableViewExt/TKCellBase.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {
const float kDesignWidth = 1024.0f;
const float kDesignHeight = 768.0f;
const float kOpenSeconds = 0.2f;
const int kPopupContainer = 2400;
const int kCursorContainer = 2600;
const int kFloatingTip = 2601;
}  // namespace

TKPopupManager* TKPopupManager::shared() {
  static TKPopupManager* s_manager = new TKPopupManager();
  return s_manager;
}

TKPopupManager::TKPopupManager() {
  init();
  // The popups added as children enter the running state and run actions.
  m_bRunning = true;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const float w = win.width;
  const float h = win.height;
  // The 1024 x 768 dialogs fit the window whole: scaled by the smaller of
  // the two ratios (by width alone, a wide window such as 1136 x 640 cut
  // every dialog's top and bottom off).
  m_popupScale = h > 0 ? std::min(w / kDesignWidth, h / kDesignHeight) : 1.0f;
  TKPopup::setPopupScale(m_popupScale);
  m_showPosition =
      CCPoint((w - kDesignWidth * m_popupScale) / 2, (h - kDesignHeight * m_popupScale) / 2);
  m_startPosition = CCPoint((w - 512) / 2, (h - 384) / 2);
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->addObserver(this, callfuncO_selector(TKPopupManager::onClosePopupNotify),
                      "MModelPopupClosed", nullptr);
  center->addObserver(this, callfuncO_selector(TKPopupManager::onClosePopupNotify), "MPopupClosed",
                      nullptr);
}

TKPopupManager::~TKPopupManager() {
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  if (m_currentPopup != nullptr) {
    removeChild(m_currentPopup, true);
    m_currentPopup->release();
  }
  for (TKPopup* popup : m_queue) popup->release();
}

float TKPopupManager::getPopupScale() { return m_popupScale; }

TKPopup* TKPopupManager::getCurrentPopup() { return m_currentPopup; }

void TKPopupManager::showPopup(TKPopup* popup, bool, CCCallFuncO* onClose, CCNode* container,
                               bool pushBack) {
  TKGameObjectManager* objects = TKGameObjectManager::shared();
  TKGameSession* session = objects != nullptr ? objects->getSession() : nullptr;
  if (session != nullptr && session->isUserGuideStarted()) TKTAManager::shared()->removeArrow();
  if (container == nullptr) UIUtil::removeChildFromLayer(kCursorContainer, kFloatingTip);
  if (popup == nullptr) return;
  const bool closing = m_currentPopup != nullptr && m_currentPopup->isClosing();
  if (popup == m_currentPopup && !closing) {
    popup->onShownAgain();  // already up: it draws what changed
    return;
  }
  addToQueue(popup, onClose, container, pushBack);
  if (m_currentPopup == nullptr) {
    showNext();
  } else if (!closing) {
    m_currentPopup->close();  // its close notification shows the next one
  }
  // A popup closing now (asked from its close callback) shows the next one
  // on its own close notification.
}

void TKPopupManager::pushAndShowPopup(TKPopup* popup, bool, CCCallFuncO* onClose,
                                      CCNode* container) {
  TKPopup* previous = m_currentPopup;
  if (previous != nullptr) previous->retain();
  showPopup(popup, false, onClose, container, true);
  if (previous != nullptr) {
    addToQueue(previous, nullptr, nullptr, true);
    previous->release();
  }
}

void TKPopupManager::closePopup() {
  if (m_currentPopup != nullptr && !m_currentPopup->isClosing()) m_currentPopup->close();
}

void TKPopupManager::closeAll() { closePopup(); }

void TKPopupManager::addToQueue(TKPopup* popup, CCCallFuncO* onClose, CCNode* container,
                                bool pushBack) {
  if (popup == nullptr) return;
  // The popup layer is looked up each time: a pointer kept from an earlier
  // game scene would dangle once that scene is gone.
  if (container == nullptr) container = UIUtil::getContainerByTag(kPopupContainer);
  popup->setParentContainer(container);
  if (onClose != nullptr) popup->setOnCloseCallback(onClose);
  // Asked for again while it waits: it keeps its place and shows once.
  if (std::find(m_queue.begin(), m_queue.end(), popup) != m_queue.end()) return;
  if (pushBack) {
    m_queue.push_back(popup);
  } else {
    m_queue.push_front(popup);
  }
  popup->retain();
}

TKPopup* TKPopupManager::popQueue() {
  if (m_queue.empty()) return nullptr;
  TKPopup* popup = m_queue.front();
  m_queue.pop_front();
  return popup;
}

void TKPopupManager::showNext() { showInternal(popQueue()); }

void TKPopupManager::showInternal(TKPopup* popup) {
  if (popup == nullptr) return;
  m_currentPopup = popup;  // the queue's reference passes to the current popup
  popup->setScale(m_popupScale);
  popup->showPopup();
  // A popup that closed itself as it showed was let go by its close, which
  // brought the next one up.
  if (m_currentPopup != popup) return;
  // A layout that did not load into its container, or found its place there
  // taken, shows nothing: such a popup would swallow every touch unseen. It
  // is dropped and the next one shown. (Without any container, as in a game
  // without its UI layer, the popup stays current as before.)
  CCNode* display = popup->getDisplyObject();
  if (popup->getParentContainer() != nullptr &&
      (display == nullptr || display->getParent() == nullptr)) {
    CCLog("TKPopupManager: %s (%s) shows nothing; dropped", popup->getClassName().c_str(),
          popup->getCCBFileName().c_str());
    m_currentPopup = nullptr;
    popup->release();
    showNext();
    return;
  }
  if (popup->isModal()) {
    if (popup->getOpenEffect()) {
      setNodeOpacity(popup->getDisplyObject());
      popup->setScale(0.5f);
      popup->setPosition(m_startPosition);
      CCAction* effect = CCSequence::create(
          CCSpawn::createWithTwoActions(CCScaleTo::create(kOpenSeconds, m_popupScale),
                                        CCMoveTo::create(kOpenSeconds, m_showPosition)),
          CCCallFunc::create(this, callfunc_selector(TKPopupManager::onPopupShow)), nullptr);
      effect->setTag(kOpenEffectTag);
      popup->runAction(effect);
    } else {
      popup->setPosition(m_showPosition);
    }
  }
  addChild(popup);
  // Without a container (a game without its UI layer) the popup shows
  // nothing: it stays the current popup, but takes no touch, so that what
  // lies below still answers the player.
  if (popup->getParentContainer() == nullptr) popup->setTouchEnabled(false);
}

void TKPopupManager::setNodeOpacity(CCNode* node) {
  if (node == nullptr) return;
  if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
    rgba->setOpacity(0);
    node->runAction(CCFadeTo::create(kOpenSeconds, 255));
  }
  CCArray* children = node->getChildren();
  if (children == nullptr) return;
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) break;
    if (dynamic_cast<TKCellBase*>(child) != nullptr && m_currentPopup != nullptr &&
        !m_currentPopup->getCellOpacity()) {
      continue;
    }
    setNodeOpacity(child);
  }
}

void TKPopupManager::onPopupShow() {
  if (m_currentPopup == nullptr) return;
  m_currentPopup->onShowCompleted();
  m_currentPopup->stopActionByTag(kOpenEffectTag);
}

void TKPopupManager::onClosePopupNotify(CCObject* object) {
  if (object == nullptr || object != m_currentPopup) return;
  TKPopup* closed = m_currentPopup;
  m_currentPopup = nullptr;
  removeChild(closed, true);
  closed->release();
  showNext();
}

}  // namespace TillKeep
