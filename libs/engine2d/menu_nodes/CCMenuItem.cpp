/*
 * Provides menu items: the base item keeps enabled and selected flags, a target-selector pair and
 * a script tap handler id, and activate calls the selector and then the script engine only while
 * enabled. The sprite item owns up to three child image nodes (normal, selected, disabled). Each
 * is tagged and anchored at its lower-left corner, and its visibility follows the selected and
 * enabled state. Content size follows the normal image. The image item builds those children from
 * sprite frames by wrapping each frame in a new sprite.
 */
#include "menu_nodes/CCMenuItem.h"

#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

namespace {

// May return null; every caller checks before use.
CCScriptEngineProtocol* scriptEngine() {
  return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

}  // namespace

// CCMenuItem

CCMenuItem::CCMenuItem()
    : m_bSelected(false),
      m_bEnabled(false),
      m_pListener(nullptr),
      m_pfnSelector(nullptr),
      m_nScriptTapHandler(0) {}

// Releasing the script handler here keeps the engine from holding a handler for a destroyed item.
CCMenuItem::~CCMenuItem() { unregisterScriptTapHandler(); }

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector) {
  CCMenuItem* pRet = new CCMenuItem();
  if (pRet->initWithTarget(rec, selector)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

// Always succeeds. A null target or selector is allowed, and activate then skips the call.
bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector) {
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_pListener = rec;
  m_pfnSelector = selector;
  m_bEnabled = true;
  m_bSelected = false;
  return true;
}

// The box lies in the parent's space and ignores scale and rotation. With position (100, 50), size
// (40, 20) and anchor (0.5, 0.5) it is (80, 40, 40, 20).
CCRect CCMenuItem::rect() {
  return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                m_obContentSize.height);
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

bool CCMenuItem::isSelected() { return m_bSelected; }

void CCMenuItem::setEnabled(bool enabled) { m_bEnabled = enabled; }

bool CCMenuItem::isEnabled() { return m_bEnabled; }

void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector) {
  m_pListener = rec;
  m_pfnSelector = selector;
}

void CCMenuItem::activate() {
  // A disabled item ignores activation entirely. When enabled, the selector runs first and then
  // the script handler, and both may run.
  if (!m_bEnabled) {
    return;
  }
  if (m_pListener && m_pfnSelector) {
    (m_pListener->*m_pfnSelector)(this);
  }
  if (m_nScriptTapHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeMenuItemEvent(this);
    }
  }
}

void CCMenuItem::registerScriptTapHandler(int nHandler) {
  // The old handler is removed from the engine first, so each item holds at most one.
  unregisterScriptTapHandler();
  m_nScriptTapHandler = nHandler;
}

void CCMenuItem::unregisterScriptTapHandler() {
  if (m_nScriptTapHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->removeScriptHandler(m_nScriptTapHandler);
    }
    m_nScriptTapHandler = 0;
  }
}

// CCMenuItemSprite

CCMenuItemSprite::CCMenuItemSprite()
    : m_pNormalImage(nullptr), m_pSelectedImage(nullptr), m_pDisabledImage(nullptr) {}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite) {
  return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
  return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
  CCMenuItemSprite* pRet = new CCMenuItemSprite();
  if (pRet->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite,
                                            CCNode* disabledSprite, CCObject* target,
                                            SEL_MenuHandler selector) {
  // The base init comes first so the enabled flag is set before the image setters compute
  // visibility.
  CCMenuItem::initWithTarget(target, selector);
  setNormalImage(normalSprite);
  setSelectedImage(selectedSprite);
  setDisabledImage(disabledSprite);
  if (m_pNormalImage) {
    setContentSize(m_pNormalImage->getContentSize());
  }
  // Cascading lets colour and opacity set on the item reach its image children.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

CCNode* CCMenuItemSprite::getNormalImage() { return m_pNormalImage; }

CCNode* CCMenuItemSprite::getSelectedImage() { return m_pSelectedImage; }

CCNode* CCMenuItemSprite::getDisabledImage() { return m_pDisabledImage; }

void CCMenuItemSprite::setNormalImage(CCNode* image) {
  // Setting the same image is a no-op. The new image is added before the old one is removed with
  // cleanup, and the content size changes only when a new image exists.
  if (image == m_pNormalImage) {
    return;
  }
  if (image) {
    addChild(image, 0, kCCNormalTag);
    image->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  if (m_pNormalImage) {
    removeChild(m_pNormalImage, true);
  }
  m_pNormalImage = image;
  // Without an image the item keeps its size rather than reading from null.
  if (m_pNormalImage) {
    setContentSize(m_pNormalImage->getContentSize());
  }
  updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
  // An image already used as the normal image is refused, so one node never fills two slots.
  if (image == m_pNormalImage || image == m_pSelectedImage) {
    return;
  }
  if (image) {
    addChild(image, 0, kCCSelectedTag);
    image->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  if (m_pSelectedImage) {
    removeChild(m_pSelectedImage, true);
  }
  m_pSelectedImage = image;
  updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
  if (image == m_pNormalImage || image == m_pDisabledImage) {
    return;
  }
  if (image) {
    addChild(image, 0, kCCDisabledTag);
    image->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  if (m_pDisabledImage) {
    removeChild(m_pDisabledImage, true);
  }
  m_pDisabledImage = image;
  updateImagesVisibility();
}

void CCMenuItemSprite::selected() {
  CCMenuItem::selected();
  // Nothing changes without a normal image. Otherwise the selected image replaces the normal one
  // when present, and the normal image stays shown when it is absent.
  if (m_pNormalImage) {
    if (m_pDisabledImage) {
      m_pDisabledImage->setVisible(false);
    }
    if (m_pSelectedImage) {
      m_pNormalImage->setVisible(false);
      m_pSelectedImage->setVisible(true);
    } else {
      m_pNormalImage->setVisible(true);
    }
  }
}

void CCMenuItemSprite::unselected() {
  CCMenuItem::unselected();
  // Restores the normal image and hides the other two.
  if (m_pNormalImage) {
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) {
      m_pSelectedImage->setVisible(false);
    }
    if (m_pDisabledImage) {
      m_pDisabledImage->setVisible(false);
    }
  }
}

void CCMenuItemSprite::setEnabled(bool bEnabled) {
  // Visibility is recomputed only on an actual change of state.
  if (m_bEnabled != bEnabled) {
    CCMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
  }
}

void CCMenuItemSprite::updateImagesVisibility() {
  // Enabled: normal shown. Disabled with a disabled image: that image shown and normal hidden.
  // Disabled without one: normal stays shown. The selected image is hidden in every case.
  const bool showDisabled = !m_bEnabled && m_pDisabledImage;
  if (m_pNormalImage) {
    m_pNormalImage->setVisible(!showDisabled);
  }
  if (m_pSelectedImage) {
    m_pSelectedImage->setVisible(false);
  }
  if (m_pDisabledImage) {
    m_pDisabledImage->setVisible(showDisabled);
  }
}

// CCMenuItemImage

CCMenuItemImage* CCMenuItemImage::create() {
  CCMenuItemImage* pRet = new CCMenuItemImage();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

bool CCMenuItemImage::init() {
  // Produces an empty item with no images, no target and the base content size.
  return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
  // Each call wraps the frame in a new sprite, so the previous normal image is always replaced and
  // removed with cleanup.
  setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
  setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
  setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

NS_CC_END
