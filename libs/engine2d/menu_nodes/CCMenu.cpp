/*
 * Runs a menu layer that claims single touches at menu priority, finds the item under the finger
 * and tracks it through a two-state machine: waiting until ccTouchBegan hits an item, then
 * tracking until the touch ends or is cancelled. m_eState and m_pSelectedItem are shared by the
 * touch handlers, and the removal and exit overrides reset them. Moved, ended and cancelled calls
 * arrive only for a touch that ccTouchBegan claimed. The item is activated only when the touch
 * ends, not when it is cancelled.
 */
#include "menu_nodes/CCMenu.h"

#include <cstdarg>

#include "CCDirector.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(nullptr) {}

CCMenu::~CCMenu() {}

CCMenu* CCMenu::create() { return create(nullptr, nullptr); }

// The variadic list is read until the first null argument, so callers must end it with nullptr. A
// null first item builds no array, and the menu starts empty.
CCMenu* CCMenu::create(CCMenuItem* item, ...) {
  CCArray* items = nullptr;
  if (item) {
    items = CCArray::create(item, nullptr);
    va_list args;
    va_start(args, item);
    for (CCMenuItem* i = va_arg(args, CCMenuItem*); i; i = va_arg(args, CCMenuItem*)) {
      items->addObject(i);
    }
    va_end(args);
  }
  return createWithArray(items);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems) {
  CCMenu* pRet = new CCMenu();
  if (pRet->initWithArray(pArrayOfItems)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* pArrayOfItems) {
  if (!CCLayer::init()) {
    return false;
  }
  // These settings come before enabling touches, so the registration made when the menu enters
  // uses priority -128 and single-touch delivery.
  setTouchPriority(kCCMenuHandlerPriority);
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  m_bEnabled = true;

  const CCSize s = CCDirector::sharedDirector()->getWinSize();
  // For a 960x640 window the position becomes (480, 320). With the anchor ignored, that point is
  // the menu's origin.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  setContentSize(s);
  setPosition(CCPoint(s.width / 2, s.height / 2));

  if (pArrayOfItems) {
    // Items get z orders 0, 1, 2… in array order. Each element is cast to a node unchecked.
    int z = 0;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(pArrayOfItems, obj) {
      addChild(static_cast<CCNode*>(obj), z);
      ++z;
    }
  }
  m_pSelectedItem = nullptr;
  m_eState = kCCMenuStateWaiting;
  // Colour and opacity set on the menu are passed down to its items.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void CCMenu::addChild(CCNode* child) { CCLayerRGBA::addChild(child); }

void CCMenu::addChild(CCNode* child, int zOrder) { CCLayerRGBA::addChild(child, zOrder); }

void CCMenu::addChild(CCNode* child, int zOrder, int tag) {
  CCLayerRGBA::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
  // Clearing the tracked pointer before the child goes keeps later touch calls from reaching a
  // removed item.
  if (child && child == m_pSelectedItem) {
    m_pSelectedItem = nullptr;
  }
  CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
  // The tracked item goes with the others: forgotten without further calls.
  m_pSelectedItem = nullptr;
  CCLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::onExit() {
  // Leaving mid-touch unselects the item and returns to waiting; otherwise the next ccTouchBegan
  // after re-entry would be refused.
  if (m_eState == kCCMenuStateTrackingTouch) {
    if (m_pSelectedItem) {
      m_pSelectedItem->unselected();
      m_pSelectedItem = nullptr;
    }
    m_eState = kCCMenuStateWaiting;
  }
  CCLayerRGBA::onExit();
}

void CCMenu::registerWithTouchDispatcher() {
  // Always targeted and swallowing at the menu's priority, whatever the touch mode or script
  // handler.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                          true);
}

// Each visible, enabled item is tested in its own node space against (0, 0, width, height). For a
// 100x40 item, local (50, 20) hits and (-1, 20) misses. Children that are not menu items are
// skipped, and a null entry ends the search.
CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
  const CCPoint location = touch->getLocation();
  if (m_pChildren == nullptr) {
    return nullptr;
  }
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(m_pChildren, obj) {
    if (obj == nullptr) {
      break;
    }
    CCMenuItem* item = dynamic_cast<CCMenuItem*>(obj);
    if (item && item->isVisible() && item->isEnabled()) {
      const CCPoint local = item->convertToNodeSpace(location);
      const CCSize& size = item->getContentSize();
      if (CCRect(0, 0, size.width, size.height).containsPoint(local)) {
        return item;
      }
    }
  }
  return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  // Refusing while tracking keeps the menu to one touch at a time. A refused or missed touch is
  // left unclaimed for other handlers.
  if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) {
    return false;
  }
  // A hidden ancestor hides the menu too, so its items must not react.
  for (CCNode* c = m_pParent; c != nullptr; c = c->getParent()) {
    if (!c->isVisible()) {
      return false;
    }
  }
  m_pSelectedItem = itemForTouch(touch);
  if (m_pSelectedItem) {
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
  }
  return false;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  CCMenuItem* current = itemForTouch(touch);
  // Sliding off an item unselects it and onto another selects that one. The selection may become
  // null mid-drag, and then ending the touch activates nothing.
  if (current != m_pSelectedItem) {
    if (m_pSelectedItem) {
      m_pSelectedItem->unselected();
    }
    m_pSelectedItem = current;
    if (m_pSelectedItem) {
      m_pSelectedItem->selected();
    }
  }
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
  if (m_pSelectedItem) {
    // The item may remove itself (or the menu) when activated.
    CCMenuItem* item = m_pSelectedItem;
    item->retain();
    item->unselected();
    item->activate();
    item->release();
  }
  m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
  // A cancelled touch only unselects the item; nothing is activated.
  if (m_pSelectedItem) {
    m_pSelectedItem->unselected();
  }
  m_eState = kCCMenuStateWaiting;
}

NS_CC_END
