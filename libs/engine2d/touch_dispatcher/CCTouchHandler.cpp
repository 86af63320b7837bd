/*
 * Builds the records the touch dispatcher keeps per registration: each holds one delegate,
 * retained through ccRetainDelegate and released through ccReleaseDelegate, plus a priority. The
 * targeted kind adds a swallow flag and its own set of claimed touches. The handlerWithDelegate
 * factories return autoreleased objects, so a record lives only while something else retains it,
 * such as the dispatcher's arrays.
 */
#include "touch_dispatcher/CCTouchHandler.h"

#include "cocoa/CCSet.h"
#include "support/CCDelegateRetain.h"

NS_CC_BEGIN

// ---------------------------------------------------------------------------
// CCTouchHandler

CCTouchHandler::CCTouchHandler() : m_pDelegate(nullptr), m_nPriority(0), m_nEnabledSelectors(0) {}

CCTouchHandler::~CCTouchHandler() {
  CCTouchDelegate* pDelegate = m_pDelegate;
  // The field is cleared before the release, which may destroy the delegate: code run from there
  // then finds no delegate on this handler.
  m_pDelegate = nullptr;
  ccReleaseDelegate(pDelegate);
}

void CCTouchHandler::setDelegate(CCTouchDelegate* pDelegate) {
  // Setting the same delegate again does nothing, so its count is left alone.
  if (pDelegate == m_pDelegate) {
    return;
  }
  // The new delegate is retained and stored before the old one is released, so anything a release
  // triggers already sees the new value.
  ccRetainDelegate(pDelegate);
  CCTouchDelegate* pOld = m_pDelegate;
  m_pDelegate = pDelegate;
  ccReleaseDelegate(pOld);
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
  setDelegate(pDelegate);
  m_nPriority = nPriority;
  // Every init resets the enabled selectors to 0.
  m_nEnabledSelectors = 0;
  return true;
}

CCTouchHandler* CCTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
  CCTouchHandler* pHandler = new CCTouchHandler();
  if (pHandler->initWithDelegate(pDelegate, nPriority)) {
    pHandler->autorelease();
    return pHandler;
  }
  delete pHandler;
  return nullptr;
}

// ---------------------------------------------------------------------------
// CCStandardTouchHandler

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate,
                                                                    int nPriority) {
  CCStandardTouchHandler* pHandler = new CCStandardTouchHandler();
  if (pHandler->initWithDelegate(pDelegate, nPriority)) {
    pHandler->autorelease();
    return pHandler;
  }
  delete pHandler;
  return nullptr;
}

// ---------------------------------------------------------------------------
// CCTargetedTouchHandler

CCTargetedTouchHandler::CCTargetedTouchHandler()
    : m_bSwallowsTouches(false), m_pClaimedTouches(nullptr) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { CC_SAFE_RELEASE_NULL(m_pClaimedTouches); }

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                              bool bSwallow) {
  if (!CCTouchHandler::initWithDelegate(pDelegate, nPriority)) {
    return false;
  }
  // A second init replaces the claimed set with an empty one, forgetting earlier claims; the set
  // created here is released in the destructor.
  CC_SAFE_RELEASE_NULL(m_pClaimedTouches);
  m_pClaimedTouches = new CCSet();
  m_bSwallowsTouches = bSwallow;
  return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate,
                                                                    int nPriority, bool bSwallow) {
  CCTargetedTouchHandler* pHandler = new CCTargetedTouchHandler();
  if (pHandler->initWithDelegate(pDelegate, nPriority, bSwallow)) {
    pHandler->autorelease();
    return pHandler;
  }
  delete pHandler;
  return nullptr;
}

NS_CC_END
