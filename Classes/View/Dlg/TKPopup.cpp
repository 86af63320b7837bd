#include "View/Dlg/TKPopup.h"

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKCCBHelper.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/NotifyUtil.h"
#include "View/Widget/TKRoundnessLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

float TKPopup::m_sPopupScale = 1.0f;

namespace {
const int kChestTag = 2424;
const int kLoadingTag = 2436;
const int kClickTipTag1 = 2403;
const int kClickTipTag2 = 2404;
const float kMaskFadeSeconds = 0.2f;
const char* const kShopClass = "ShopUI";

// Stops the actions of a node and of everything below it.
void stopActionsBelow(CCNode* node) {
  if (node == nullptr) return;
  if (node->isRunning()) node->stopAllActions();
  CCArray* children = node->getChildren();
  if (children == nullptr) return;
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) break;
    stopActionsBelow(child);
  }
}

// Takes a faded-out backdrop out of its container. The backdrop itself is
// the one removed, so a popup shown again meanwhile keeps its new backdrop,
// and the popup need not outlive the fade.
class MaskRemover : public CCObject {
 public:
  static MaskRemover* shared() {
    static MaskRemover* s_remover = new MaskRemover();
    return s_remover;
  }
  void remove(CCNode* mask) { mask->removeFromParentAndCleanup(true); }
};
}  // namespace

TKPopup::TKPopup() {
  CCLayer::init();
  // Actions and timers on the popup run before it is attached anywhere.
  m_bRunning = true;
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKPopup::onCCBReloadNotified), "MPopupReloadCCBI", nullptr);
}

TKPopup::~TKPopup() {
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MPopupReloadCCBI");
  CC_SAFE_RELEASE(m_onCloseCallback);
  CC_SAFE_RELEASE(m_ownedRoot);
  CC_SAFE_RELEASE(m_pParentContainer);
}

void TKPopup::setPopupScale(float scale) { m_sPopupScale = scale; }
float TKPopup::getPopupScale() { return m_sPopupScale; }

// --- layout

void TKPopup::keepDisplayObject(CCNode* root) {
  if (root != m_ownedRoot) {
    CC_SAFE_RELEASE(m_ownedRoot);
    m_ownedRoot = root;  // the caller's reference passes to the popup
  } else {
    root->release();  // already held once
  }
  m_displyObject = root;
}

void TKPopup::dropDisplayObject() {
  m_displyObject = nullptr;
  CC_SAFE_RELEASE_NULL(m_ownedRoot);
}

CCNode* TKPopup::loadCCBFile(const char* file, CCNode* container, CCObject* owner, int tag,
                             bool modal) {
  return CCBLoadFile(file, container, owner, tag, tag, modal, 0);
}

void TKPopup::readCcbiFile() {
  if (m_pParentContainer == nullptr) return;
  CCNode* root = CCBLoadFile(m_ccbFileName.c_str(), m_pParentContainer, this, m_popupTag,
                             m_popupTag, m_bModal, m_nMaskType);
  if (root != nullptr) {
    keepDisplayObject(root);
    root->setAnchorPoint(CCPoint(0, 0));
  }
  m_ccbLoaded = true;
}

void TKPopup::preload() {
  if (m_displyObject != nullptr) return;
  CCNode* root = readCCBFile(m_ccbFileName.c_str(), this);
  if (root == nullptr) return;
  root->retain();
  keepDisplayObject(root);
  // Scaled about its corner, as a layout loaded when shown: a layer's own
  // centre anchor would push a dialog drawn below scale 1 off the window's
  // middle (a preloaded shop sat right of and above its place at 1136 x 640).
  root->setAnchorPoint(CCPoint(0, 0));
  initialize();
  m_ccbLoaded = true;
}

void TKPopup::attachDisplayObject() {
  CCNode* display = m_displyObject;
  if (m_pParentContainer == nullptr) return;
  // Still attached (shown twice without a close): take it out first.
  if (display->getParent() != nullptr) {
    display->removeFromParentAndCleanup(false);
    removeFromContainer();
  }
  if (m_bModal) {
    TKRoundnessLayer* mask = TKRoundnessLayer::create(m_nMaskType);
    mask->addChild(display);
    m_pParentContainer->addChild(mask, m_popupTag, m_popupTag);
  } else {
    m_pParentContainer->addChild(display, m_popupTag, m_popupTag);
  }
}

void TKPopup::showPopup() {
  if (m_ccbLoaded && m_displyObject != nullptr) {
    attachDisplayObject();
    m_displyObject->setScale(m_sPopupScale);
  } else {
    readCcbiFile();
    if (m_displyObject == nullptr) return;
    m_displyObject->setScale(m_sPopupScale);
    initialize();
  }
  onActive();
  TKAudioEngine* audio = TKAudioEngine::shared();
  if (m_bModal || m_className == kShopClass) {
    audio->playEffect(m_popupTag == kChestTag ? "ChestOpen" : "PopUpOpen", false);
    if (m_popupTag != kLoadingTag) {
      CCNotificationQueueTS::shared()->postNotification("MModelPopupOpened", this);
    }
  } else {
    const bool tip = m_popupTag == kClickTipTag1 || m_popupTag == kClickTipTag2;
    audio->playEffect(tip ? "ClickTip" : "nonModelPopupOpen", false);
  }
}

void TKPopup::close() {
  // The close callback may close this popup again (directly or by showing
  // another through the manager): that inner close does nothing.
  if (m_closing) return;
  m_closing = true;
  // The close notifications may free the popup (its manager lets go).
  retain();
  if (m_className == kShopClass && getParent() != nullptr) getParent()->setZOrder(2400);
  stopActionsBelow(m_displyObject);
  onClose();
  if (m_bModal) {
    CCNode* mask =
        m_pParentContainer != nullptr ? m_pParentContainer->getChildByTag(m_popupTag) : nullptr;
    if (mask != nullptr) {
      // The dialog disappears at once; the backdrop's veil fades out.
      if (m_displyObject != nullptr && m_displyObject->getParent() == mask) {
        mask->removeChild(m_displyObject, true);
      }
      mask->setTag(kCCNodeTagInvalid);  // a new show of this popup makes its own
      // The backdrop is a plain layer: its veil and pictures fade.
      CCArray* parts = mask->getChildren();
      for (unsigned int i = 0; parts != nullptr && i < parts->count(); ++i) {
        CCNode* part = static_cast<CCNode*>(parts->objectAtIndex(i));
        if (dynamic_cast<CCRGBAProtocol*>(part) == nullptr) continue;
        part->stopAllActions();
        part->runAction(CCFadeTo::create(kMaskFadeSeconds, 0));
      }
      mask->runAction(CCSequence::create(
          CCDelayTime::create(kMaskFadeSeconds),
          CCCallFuncN::create(MaskRemover::shared(), callfuncN_selector(MaskRemover::remove)),
          nullptr));
    }
  } else if (m_pParentContainer != nullptr) {
    m_pParentContainer->removeChildByTag(m_popupTag, true);
  }
  if (m_bModal) {
    TKAudioEngine::shared()->playEffect("PopUpClose", false);
    // Taken out first: it runs once, and may set a new one for the next show.
    CCCallFuncO* callback = m_onCloseCallback;
    m_onCloseCallback = nullptr;
    if (callback != nullptr) {
      callback->execute();
      callback->release();
    }
    cleanAll();
    CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MModelPopupClosed",
                                                                           this);
  } else {
    CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
    if (m_className == kShopClass) center->postNotification("MModelPopupClosed", this);
    center->postNotification("MPopupClosed", this);
  }
  NotifyUtil::shared()->postNotification("HideMaskLayer");
  m_closing = false;
  release();
}

void TKPopup::removeFromContainer() {
  if (m_pParentContainer != nullptr) m_pParentContainer->removeChildByTag(m_popupTag, true);
}

void TKPopup::hidePopup() {
  if (m_bModal) return;
  if (m_displyObject != nullptr) m_displyObject->setVisible(false);
}

void TKPopup::showAt(const CCPoint& point) {
  showPopup();
  if (m_displyObject != nullptr) m_displyObject->setPosition(point);
}

CCNode* TKPopup::getNode() { return m_displyObject; }

void TKPopup::cleanAll() {
  if (!m_allowCleanOnClose || !TKGlobalData::shared()->smallScreen) return;
  dropDisplayObject();
  purgePopup();
  TKTextureController::shared()->removeUnusedTextureCache();
}

void TKPopup::onReloadCCB() {
  m_ccbLoaded = false;
  dropDisplayObject();
  dispose();
}

void TKPopup::onCCBReloadNotified(CCObject*) { onReloadCCB(); }

// --- hooks with empty bodies

void TKPopup::onShowCompleted() {}
void TKPopup::onNodeLoaded(CCNode*, CCNodeLoader*) {}
void TKPopup::dispose() {}
void TKPopup::onGameTick() {}
void TKPopup::onEnterFrame() {}
void TKPopup::onActive() {}
void TKPopup::onClose() {}
void TKPopup::onShownAgain() {}

SEL_MenuHandler TKPopup::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler TKPopup::onResolveCCBCCControlSelector(CCObject*, const char*) {
  return nullptr;
}

// --- properties

void TKPopup::setParentContainer(CCNode* container) {
  // Kept: a dialog still open when its scene goes must not close into a
  // freed layer.
  if (container == nullptr || container == m_pParentContainer) return;
  container->retain();
  CC_SAFE_RELEASE(m_pParentContainer);
  m_pParentContainer = container;
}
CCNode* TKPopup::getParentContainer() { return m_pParentContainer; }
CCCallFuncO* TKPopup::getOnCloseCallback() { return m_onCloseCallback; }
void TKPopup::setOnCloseCallback(CCCallFuncO* callback) {
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_onCloseCallback);
  m_onCloseCallback = callback;
}
std::string TKPopup::getCCBFileName() { return m_ccbFileName; }
void TKPopup::setCCBFileName(std::string fileName) { m_ccbFileName = std::move(fileName); }
CCNode* TKPopup::getDisplyObject() { return m_displyObject; }
void TKPopup::setDisplyObject(CCNode* node) { m_displyObject = node; }
std::string TKPopup::getClassName() { return m_className; }
void TKPopup::setClassName(std::string name) { m_className = std::move(name); }
int TKPopup::getPopupTag() { return m_popupTag; }
void TKPopup::setPopupTag(int tag) { m_popupTag = tag; }
bool TKPopup::getCloseOnKeyBackPressed() { return m_closeOnKeyBackPressed; }
void TKPopup::setCloseOnKeyBackPressed(bool value) { m_closeOnKeyBackPressed = value; }
bool TKPopup::getCCBLoaded() { return m_ccbLoaded; }
void TKPopup::setCCBLoaded(bool value) { m_ccbLoaded = value; }
bool TKPopup::getOpenEffect() { return m_openEffect; }
void TKPopup::setOpenEffect(bool value) { m_openEffect = value; }
bool TKPopup::getAllowCleanOnClose() { return m_allowCleanOnClose; }
void TKPopup::setAllowCleanOnClose(bool value) { m_allowCleanOnClose = value; }
bool TKPopup::getCellOpacity() { return m_cellOpacity; }
void TKPopup::setCellOpacity(bool value) { m_cellOpacity = value; }

// --- node behaviour

void TKPopup::setScale(float scale) {
  CCLayer::setScale(scale);
  if (m_displyObject != nullptr) m_displyObject->setScale(scale);
}

void TKPopup::setScaleX(float scale) {
  CCLayer::setScaleX(scale);
  if (m_displyObject != nullptr) m_displyObject->setScaleX(scale);
}

void TKPopup::setScaleY(float scale) {
  CCLayer::setScaleY(scale);
  if (m_displyObject != nullptr) m_displyObject->setScaleY(scale);
}

void TKPopup::setPosition(const CCPoint& position) {
  CCLayer::setPosition(position);
  if (m_displyObject != nullptr) m_displyObject->setPosition(position);
}

void TKPopup::setPosition(float x, float y) {
  CCLayer::setPosition(x, y);
  if (m_displyObject != nullptr) m_displyObject->setPosition(x, y);
}

void TKPopup::onEnter() {
  CCLayer::onEnter();
  if (m_bModal) {
    setTouchPriority(-1);
    setTouchEnabled(true);
  }
}

void TKPopup::onExit() {
  if (m_bModal) setTouchEnabled(false);
  CCLayer::onExit();
}

void TKPopup::registerWithTouchDispatcher() {
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  if (dispatcher != nullptr) dispatcher->addTargetedDelegate(this, 3, true);
}

bool TKPopup::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void TKPopup::ccTouchEnded(CCTouch*, CCEvent*) {}

}  // namespace TillKeep
