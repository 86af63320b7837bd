/*
 * Delivers back and menu key presses to registered delegates, each wrapped in a retained handler
 * held in m_pDelegates. While a delivery runs, m_bLocked is set, and add and remove requests go to
 * two pending queues instead of the array. The outermost dispatchKeypadMSG applies the removals
 * and then the additions once it unlocks. A delegate queued for addition holds a retain, which is
 * dropped once it is registered or when the addition is cancelled.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include "cocoa/CCArray.h"
#include "support/CCDelegateRetain.h"

NS_CC_BEGIN

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_pDelegates(new CCArray()),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(ccCArrayNew(8)),
      m_pHandlersToRemove(ccCArrayNew(8)) {}

CCKeypadDispatcher::~CCKeypadDispatcher() {
  CC_SAFE_RELEASE_NULL(m_pDelegates);
  // Only the add queue holds retains; queued removals are plain pointers.
  for (unsigned int i = 0; i < m_pHandlersToAdd->count; ++i) {
    ccReleaseDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToAdd->items[i]));
  }
  ccCArrayFree(m_pHandlersToAdd);
  m_pHandlersToAdd = nullptr;
  ccCArrayFree(m_pHandlersToRemove);
  m_pHandlersToRemove = nullptr;
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* pDelegate) {
  if (!pDelegate) {
    return;
  }
  if (!m_bLocked) {
    forceAddDelegate(pDelegate);
    return;
  }
  // During a delivery: cancel a pending removal, or queue the addition.
  if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
    ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    return;
  }
  // A queued delegate is kept alive until the queue is applied.
  ccRetainDelegate(pDelegate);
  ccCArrayAppendValue(m_pHandlersToAdd, pDelegate);
  m_bToAdd = true;
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* pDelegate) {
  if (!pDelegate) {
    return;
  }
  if (!m_bLocked) {
    forceRemoveDelegate(pDelegate);
    return;
  }
  // During a delivery: cancel a pending addition, or queue the removal.
  if (ccCArrayContainsValue(m_pHandlersToAdd, pDelegate)) {
    ccCArrayRemoveValue(m_pHandlersToAdd, pDelegate);
    ccReleaseDelegate(pDelegate);
    return;
  }
  ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
  m_bToRemove = true;
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* pDelegate) {
  CCKeypadHandler* pHandler = CCKeypadHandler::handlerWithDelegate(pDelegate);
  if (pHandler) {
    m_pDelegates->addObject(pHandler);
  }
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* pDelegate) {
  CCObject* pObj = nullptr;
  CCKeypadHandler* pFound = nullptr;
  // Only the first handler for this delegate is removed. forceAddDelegate does not reject
  // duplicates, so a delegate added twice keeps its other registration.
  CCARRAY_FOREACH(m_pDelegates, pObj) {
    CCKeypadHandler* pHandler = static_cast<CCKeypadHandler*>(pObj);
    if (pHandler->getDelegate() == pDelegate) {
      pFound = pHandler;
      break;
    }
  }
  if (pFound) {
    // Out of the array first: the release may destroy the delegate, whose
    // destructor may unregister again.
    m_pDelegates->removeObject(pFound, false);
    pFound->release();
  }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType nMsgType) {
  if (nMsgType != kTypeBackClicked && nMsgType != kTypeMenuClicked) {
    return false;
  }
  // A callback may drop the last outside reference to this dispatcher.
  retain();
  // Restoring the outer state keeps the lock set in a nested dispatch, so only the outermost call
  // applies the queues.
  const bool bOuterLocked = m_bLocked;
  m_bLocked = true;

  // Add and remove calls are queued while locked, so this count matches the array through the
  // loop.
  const unsigned int uCount = m_pDelegates->count();
  for (unsigned int i = 0; i < uCount; ++i) {
    CCKeypadHandler* pHandler = static_cast<CCKeypadHandler*>(m_pDelegates->objectAtIndex(i));
    CCKeypadDelegate* pDelegate = pHandler->getDelegate();
    if (nMsgType == kTypeBackClicked) {
      pDelegate->keyBackClicked();
    } else {
      pDelegate->keyMenuClicked();
    }
  }

  m_bLocked = bOuterLocked;
  if (!m_bLocked) {
    if (m_bToRemove) {
      m_bToRemove = false;
      for (unsigned int i = 0; i < m_pHandlersToRemove->count; ++i) {
        forceRemoveDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToRemove->items[i]));
      }
      ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
      m_bToAdd = false;
      for (unsigned int i = 0; i < m_pHandlersToAdd->count; ++i) {
        CCKeypadDelegate* pDelegate = static_cast<CCKeypadDelegate*>(m_pHandlersToAdd->items[i]);
        forceAddDelegate(pDelegate);
        // The new handler holds its own retain, so the queue's retain is released.
        ccReleaseDelegate(pDelegate);
      }
      ccCArrayRemoveAllValues(m_pHandlersToAdd);
    }
  }

  // This balances the retain above and may destroy the dispatcher, so no member is touched after
  // it.
  release();
  // Returns true when at least one delegate was registered as the delivery began; an unknown
  // message type returned false earlier.
  return uCount > 0;
}

NS_CC_END
