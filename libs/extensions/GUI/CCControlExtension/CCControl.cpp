/*
 * Implements the control base. init puts the flags and state in place, and each setter calls
 * needsLayout so that a subclass can redraw. A dictionary keyed by event bit holds one invocation
 * list per event. Registration splits an event set into single bits, and sending walks the bits in
 * order, calling a copy of each list. The base also registers with the touch dispatcher, tests
 * hits and cancels a held touch when the control leaves the screen.
 */
#include "GUI/CCControlExtension/CCControl.h"


#include "CCDirector.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

// Disabled and without a table until init runs; dispatchListforControlEvent makes the table on
// demand if it is still null.
CCControl::CCControl()
    : m_bOpacityModifyRGB(false),
      m_eState(CCControlStateNormal),
      m_bEnabled(false),
      m_bSelected(false),
      m_bHighlighted(false),
      m_pDispatchTable(nullptr) {}

CCControl::~CCControl() { CC_SAFE_RELEASE(m_pDispatchTable); }

bool CCControl::init() {
  if (!CCLayerRGBA::init()) {
    return false;
  }
  m_eState = CCControlStateNormal;
  setEnabled(true);
  setSelected(false);
  setHighlighted(false);
  setTouchPriority(1);
  // Releasing first lets init run again without leaking the old table, though the registrations in
  // it are dropped.
  CC_SAFE_RELEASE(m_pDispatchTable);
  m_pDispatchTable = new CCDictionary();
  return true;
}

void CCControl::onEnter() { CCLayerRGBA::onEnter(); }

void CCControl::onExit() {
  // Off the screen the touch dispatcher forgets the control, so the end of a
  // touch it holds never comes: the press is cancelled here instead, or the
  // control would show pressed when it is shown again.
  const bool pressed = isTouchHeld();
  CCLayerRGBA::onExit();
  if (pressed) {
    // Passes a null touch and event, so a subclass's ccTouchCancelled must accept them.
    ccTouchCancelled(nullptr, nullptr);
  }
}

bool CCControl::isTouchHeld() { return isHighlighted(); }

void CCControl::registerWithTouchDispatcher() {
  // The last argument makes the dispatcher swallow a touch this control claims, so delegates below
  // it do not get that touch.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                          true);
}

void CCControl::setOpacityModifyRGB(bool bOpacityModifyRGB) {
  m_bOpacityModifyRGB = bOpacityModifyRGB;
  CCArray* children = getChildren();
  if (children == nullptr) {
    return;
  }
  // Only direct children get the flag, and a child that is not a CCRGBAProtocol is skipped.
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i));
    if (rgba != nullptr) {
      rgba->setOpacityModifyRGB(bOpacityModifyRGB);
    }
  }
}

bool CCControl::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

void CCControl::setEnabled(bool bEnabled) {
  m_bEnabled = bEnabled;
  // Enabling always resets the state to normal, whatever the highlight; the selection and
  // highlight setters never change m_eState.
  m_eState = bEnabled ? CCControlStateNormal : CCControlStateDisabled;
  needsLayout();
}

bool CCControl::isEnabled() { return m_bEnabled; }

void CCControl::setSelected(bool bSelected) {
  m_bSelected = bSelected;
  needsLayout();
}

bool CCControl::isSelected() { return m_bSelected; }

void CCControl::setHighlighted(bool bHighlighted) {
  m_bHighlighted = bHighlighted;
  needsLayout();
}

bool CCControl::isHighlighted() { return m_bHighlighted; }

bool CCControl::hasVisibleParents() {
  // The control's own visibility is not checked, and a control without a parent counts as having
  // visible parents.
  for (CCNode* parent = getParent(); parent != nullptr; parent = parent->getParent()) {
    if (!parent->isVisible()) {
      return false;
    }
  }
  return true;
}

void CCControl::needsLayout() {}

void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents) {
  // Bits from 9 up are ignored. For TouchDown | TouchUpInside (0x21), bits 0 and 5 are set, so the
  // touch-down list runs first.
  for (int i = 0; i < kControlEventTotalNumber; ++i) {
    if ((controlEvents & (1u << i)) == 0) {
      continue;
    }
    // A copy of the list, so that an action may change the registrations.
    CCArray* registered = dispatchListforControlEvent(1u << i);
    CCArray* list = CCArray::createWithCapacity(registered->count());
    list->addObjectsFromArray(registered);
    for (unsigned int j = 0; j < list->count(); ++j) {
      static_cast<CCInvocation*>(list->objectAtIndex(j))->invoke(this);
    }
  }
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents) {
  for (int i = 0; i < kControlEventTotalNumber; ++i) {
    if ((controlEvents & (1u << i)) != 0) {
      addTargetWithActionForControlEvent(target, action, 1u << i);
    }
  }
}

void CCControl::addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                   CCControlEvent controlEvent) {
  // There is no duplicate check: adding the same target and action twice stores two invocations,
  // and the action then runs twice per event.
  dispatchListforControlEvent(controlEvent)
      ->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target,
                                                       SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents) {
  for (int i = 0; i < kControlEventTotalNumber; ++i) {
    if ((controlEvents & (1u << i)) != 0) {
      removeTargetWithActionForControlEvent(target, action, 1u << i);
    }
  }
}

void CCControl::removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                      CCControlEvent controlEvent) {
  CCArray* list = dispatchListforControlEvent(controlEvent);
  if (target == nullptr && action == nullptr) {
    list->removeAllObjects();
    return;
  }
  // Walks by index and stays in place after a removal, so adjacent matches
  // all go.
  unsigned int i = 0;
  // Example: the list [A:f, B:f, A:g] with target A and a null action removes index 0. It then
  // keeps B:f at index 0 and removes A:g, leaving [B:f].
  while (i < list->count()) {
    CCInvocation* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
    const bool targetMatches = target == nullptr || invocation->getTarget() == target;
    const bool actionMatches = action == nullptr || invocation->getAction() == action;
    if (targetMatches && actionMatches) {
      list->removeObjectAtIndex(i);
    } else {
      ++i;
    }
  }
}

CCArray* CCControl::dispatchListforControlEvent(CCControlEvent controlEvent) {
  if (m_pDispatchTable == nullptr) {
    m_pDispatchTable = new CCDictionary();
  }
  CCArray* list =
      static_cast<CCArray*>(m_pDispatchTable->objectForKey(static_cast<long>(controlEvent)));
  if (list == nullptr) {
    list = CCArray::createWithCapacity(1);
    m_pDispatchTable->setObject(list, static_cast<long>(controlEvent));
  }
  return list;
}

// Gives the point in this node's space, unlike isTouchInside, which tests in the parent's space
// because boundingBox is expressed there.
CCPoint CCControl::getTouchLocation(CCTouch* touch) {
  return convertToNodeSpace(touch->getLocation());
}

bool CCControl::isTouchInside(CCTouch* touch) {
  CCPoint location = touch->getLocation();
  if (getParent() != nullptr) {
    location = getParent()->convertToNodeSpace(location);
  }
  return boundingBox().containsPoint(location);
}

NS_CC_EXT_END
