/*
 * Keeps two handler arrays, targeted and standard, each ordered by priority, and runs each touch
 * phase through them: targeted delegates see single touches and may claim and swallow them, then
 * standard delegates get the touches left over as one set. While a dispatch runs, the locked flag
 * turns registration changes into pending work: handlers to add, delegates to remove and a
 * remove-all flag. The outermost dispatch applies that work as it finishes. init must run before
 * any delegate is registered, since it creates the arrays.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchHandler.h"

NS_CC_BEGIN

CCTouchDispatcher::CCTouchDispatcher()
    : m_pTargetedHandlers(nullptr),
      m_pStandardHandlers(nullptr),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(nullptr),
      m_pHandlersToRemove(nullptr),
      m_bToQuit(false),
      m_bDispatchEvents(false),
      m_sHandlerHelperData{0, 0, 0, 0} {}

// The pending-remove list is a C array of delegate pointers, so it is freed with ccCArrayFree
// instead of being released like the CCArrays.
CCTouchDispatcher::~CCTouchDispatcher() {
  CC_SAFE_RELEASE_NULL(m_pTargetedHandlers);
  CC_SAFE_RELEASE_NULL(m_pStandardHandlers);
  CC_SAFE_RELEASE_NULL(m_pHandlersToAdd);
  ccCArrayFree(m_pHandlersToRemove);
  m_pHandlersToRemove = nullptr;
}

namespace {
// The array comes back holding the reference from new, not autoreleased; the dispatcher drops it
// in init or its destructor.
CCArray* newArrayWithCapacity(unsigned int capacity) {
  CCArray* pArray = new CCArray();
  pArray->initWithCapacity(capacity);
  return pArray;
}
}  // namespace

bool CCTouchDispatcher::init() {
  // A second init starts over with empty registrations.
  CC_SAFE_RELEASE_NULL(m_pTargetedHandlers);
  CC_SAFE_RELEASE_NULL(m_pStandardHandlers);
  CC_SAFE_RELEASE_NULL(m_pHandlersToAdd);
  ccCArrayFree(m_pHandlersToRemove);

  m_bDispatchEvents = true;
  m_pTargetedHandlers = newArrayWithCapacity(8);
  m_pStandardHandlers = newArrayWithCapacity(4);
  m_pHandlersToAdd = newArrayWithCapacity(8);
  m_pHandlersToRemove = ccCArrayNew(8);

  m_bToRemove = false;
  m_bToAdd = false;
  m_bToQuit = false;
  m_bLocked = false;

  m_sHandlerHelperData[CCTOUCHBEGAN] = CCTOUCHBEGAN;
  m_sHandlerHelperData[CCTOUCHMOVED] = CCTOUCHMOVED;
  m_sHandlerHelperData[CCTOUCHENDED] = CCTOUCHENDED;
  m_sHandlerHelperData[CCTOUCHCANCELLED] = CCTOUCHCANCELLED;
  return true;
}

// ---------------------------------------------------------------------------
// Registration

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray) {
  // Insert after every handler of a strictly lower priority, so the newest of
  // equal priorities comes first. A delegate is registered at most once.
  unsigned int u = 0;
  CCObject* pObj = nullptr;
  CCARRAY_FOREACH(pArray, pObj) {
    CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
    // A duplicate returns before insertion, so the array never holds the new handler. The check
    // covers only this array, so one delegate can hold a targeted and a standard registration at
    // once.
    if (h->getDelegate() == pHandler->getDelegate()) {
      return;
    }
    // Example: priorities [-1, 0, 0, 5] and a new handler of priority 0 give u = 1, so it goes in
    // at index 1, ahead of both existing 0s.
    if (h->getPriority() < pHandler->getPriority()) {
      ++u;
    }
  }
  pArray->insertObject(pHandler, u);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority) {
  if (!pDelegate) {
    return;
  }
  // The factory returns an autoreleased handler; only its insertion into an array, now or after
  // the dispatch, keeps it alive.
  addHandler(CCStandardTouchHandler::handlerWithDelegate(pDelegate, nPriority),
             m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                            bool bSwallowsTouches) {
  if (!pDelegate) {
    return;
  }
  addHandler(CCTargetedTouchHandler::handlerWithDelegate(pDelegate, nPriority, bSwallowsTouches),
             m_pTargetedHandlers);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* pHandler, CCArray* pArray) {
  if (!pHandler) {
    return;
  }
  if (!m_bLocked) {
    forceAddHandler(pHandler, pArray);
    return;
  }
  CCTouchDelegate* pDelegate = pHandler->getDelegate();
  if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
    // Removed earlier in this dispatch: cancel the removal; the existing
    // registration stays as it was.
    ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    return;
  }
  // Added once the dispatch is over, to the array the handler's kind names.
  m_pHandlersToAdd->addObject(pHandler);
  // No duplicate check happens here; when the pending adds are applied, forceAddHandler drops any
  // whose delegate is registered by then.
  m_bToAdd = true;
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate) {
  // Take the handler out of its array before releasing it: the release may
  // destroy the delegate, whose destructor may come back here.
  CCArray* arrays[2] = {m_pStandardHandlers, m_pTargetedHandlers};
  for (CCArray* pArray : arrays) {
    CCTouchHandler* pFound = findHandler(pArray, pDelegate);
    if (pFound) {
      pArray->removeObject(pFound, false);
      pFound->release();
    }
  }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate) {
  if (!pDelegate) {
    return;
  }
  if (!m_bLocked) {
    forceRemoveDelegate(pDelegate);
    return;
  }

  // Drop every registration of this delegate still waiting to be added.
  bool bWasPending = false;
  // A loop, because addHandler lets the same delegate be pending more than once; removeObject with
  // true releases each pending handler.
  for (;;) {
    CCTouchHandler* pPending = findHandler(m_pHandlersToAdd, pDelegate);
    if (!pPending) {
      break;
    }
    m_pHandlersToAdd->removeObject(pPending, true);
    bWasPending = true;
  }
  // A delegate registered before this dispatch leaves when it ends, even if it
  // asked to be added again in between.
  bool bRegistered = findHandler(m_pTargetedHandlers, pDelegate) != nullptr ||
                     findHandler(m_pStandardHandlers, pDelegate) != nullptr;
  // Example: a delegate first added and then removed during one dispatch was never in either
  // array, so dropping its pending adds is all there is to do.
  if (bWasPending && !bRegistered) {
    return;
  }
  if (!ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
    ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
  }
  m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
  m_pStandardHandlers->removeAllObjects();
  m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates() {
  if (m_bLocked) {
    // The remove-all runs after the pending adds are applied, so handlers added during this
    // dispatch are cleared too.
    m_bToQuit = true;
    return;
  }
  forceRemoveAllDelegates();
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate) {
  CCTouchHandler* pHandler = findHandler(m_pTargetedHandlers, pDelegate);
  if (!pHandler) {
    pHandler = findHandler(m_pStandardHandlers, pDelegate);
  }
  return pHandler;
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* pArray, CCTouchDelegate* pDelegate) {
  if (!pArray) {
    return nullptr;
  }
  CCObject* pObj = nullptr;
  CCARRAY_FOREACH(pArray, pObj) {
    CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
    if (h->getDelegate() == pDelegate) {
      return h;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Dispatch

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
  CCAssert(uIndex < ccTouchMax, "touch phase out of range");
  // The check repeats the assert for builds without it; a null targeted array means init has not
  // run.
  if (uIndex >= ccTouchMax || !pTouches || !m_pTargetedHandlers) {
    return;
  }
  // A callback may drop the last outside reference to this dispatcher.
  retain();

  // A dispatch started from inside a callback must not apply the pending
  // changes while the outer one still walks the handler arrays.
  const bool bOuterLocked = m_bLocked;
  m_bLocked = true;

  // Counts are read once: while locked, no registration change reaches these arrays, so the
  // indexes stay valid across callbacks.
  const unsigned int uTargetedCount = m_pTargetedHandlers->count();
  const unsigned int uStandardCount = m_pStandardHandlers->count();
  // A copy is needed only when both kinds exist: swallowed touches come out of the copy while the
  // loop still walks the original set. With no standard handlers nobody reads the leftovers, and
  // with no targeted handlers nothing is removed.
  const bool bNeedsMutableSet = uTargetedCount > 0 && uStandardCount > 0;
  CCSet* pMutableTouches = bNeedsMutableSet ? pTouches->mutableCopy() : pTouches;
  const int phase = m_sHandlerHelperData[uIndex];

  // Targeted handlers: one touch at a time, in priority order.
  if (uTargetedCount > 0) {
    for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it) {
      CCTouch* pTouch = static_cast<CCTouch*>(*it);
      for (unsigned int i = 0; i < uTargetedCount; ++i) {
        CCTargetedTouchHandler* pHandler =
            static_cast<CCTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
        CCTouchDelegate* pDelegate = pHandler->getDelegate();
        bool bClaimed = false;
        // In the began phase the delegate decides; a true return records the claim, which later
        // phases of that touch rely on.
        if (phase == CCTOUCHBEGAN) {
          bClaimed = pDelegate->ccTouchBegan(pTouch, pEvent);
          if (bClaimed) {
            pHandler->getClaimedTouches()->addObject(pTouch);
          }
        } else if (pHandler->getClaimedTouches()->containsObject(pTouch)) {
          bClaimed = true;
          switch (phase) {
            case CCTOUCHMOVED:
              pDelegate->ccTouchMoved(pTouch, pEvent);
              break;
            case CCTOUCHENDED:
              pDelegate->ccTouchEnded(pTouch, pEvent);
              // Ended and cancelled drop the claim after the callback.
              pHandler->getClaimedTouches()->removeObject(pTouch);
              break;
            case CCTOUCHCANCELLED:
              pDelegate->ccTouchCancelled(pTouch, pEvent);
              pHandler->getClaimedTouches()->removeObject(pTouch);
              break;
            default:
              break;
          }
        }
        // A claimed touch of a swallowing handler stops the later targeted handlers and is hidden
        // from standard delegates, in every phase; a claim by a non-swallowing handler passes the
        // touch on. Example: A (priority -1, swallowing) claims touch 1 of {1, 2}; B (priority 0)
        // is never offered touch 1, and standard delegates get {2}.
        if (bClaimed && pHandler->isSwallowsTouches()) {
          if (bNeedsMutableSet) {
            pMutableTouches->removeObject(pTouch);
          }
          break;
        }
      }
    }
  }

  // Standard handlers: whatever the targeted ones left, as one set.
  if (uStandardCount > 0 && pMutableTouches->count() > 0) {
    for (unsigned int i = 0; i < uStandardCount; ++i) {
      CCTouchHandler* pHandler =
          static_cast<CCTouchHandler*>(m_pStandardHandlers->objectAtIndex(i));
      CCTouchDelegate* pDelegate = pHandler->getDelegate();
      switch (phase) {
        case CCTOUCHBEGAN:
          pDelegate->ccTouchesBegan(pMutableTouches, pEvent);
          break;
        case CCTOUCHMOVED:
          pDelegate->ccTouchesMoved(pMutableTouches, pEvent);
          break;
        case CCTOUCHENDED:
          pDelegate->ccTouchesEnded(pMutableTouches, pEvent);
          break;
        case CCTOUCHCANCELLED:
          pDelegate->ccTouchesCancelled(pMutableTouches, pEvent);
          break;
        default:
          break;
      }
    }
  }

  if (bNeedsMutableSet) {
    pMutableTouches->release();
  }

  m_bLocked = bOuterLocked;
  if (!m_bLocked) {
    // Apply what the callbacks changed: removals, then additions, then a
    // remove-all.
    if (m_bToRemove) {
      m_bToRemove = false;
      // Each entry is a delegate; forceRemoveDelegate drops its handlers from both arrays.
      for (unsigned int i = 0; i < m_pHandlersToRemove->count; ++i) {
        forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->items[i]));
      }
      ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
      m_bToAdd = false;
      CCObject* pObj = nullptr;
      CCARRAY_FOREACH(m_pHandlersToAdd, pObj) {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
        // The handler's kind picks the array; any handler that is not targeted goes to the
        // standard array.
        if (dynamic_cast<CCTargetedTouchHandler*>(pHandler)) {
          forceAddHandler(pHandler, m_pTargetedHandlers);
        } else {
          forceAddHandler(pHandler, m_pStandardHandlers);
        }
      }
      m_pHandlersToAdd->removeAllObjects();
    }
    if (m_bToQuit) {
      m_bToQuit = false;
      forceRemoveAllDelegates();
    }
  }

  // This balances the retain above and may destroy this dispatcher, so nothing may follow it.
  release();
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent) {
  // While disabled, a phase is dropped whole, so ended and cancelled touches also keep their
  // claims in the targeted handlers' sets.
  if (m_bDispatchEvents) {
    this->touches(touches, pEvent, CCTOUCHBEGAN);
  }
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent) {
  if (m_bDispatchEvents) {
    this->touches(touches, pEvent, CCTOUCHMOVED);
  }
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent) {
  if (m_bDispatchEvents) {
    this->touches(touches, pEvent, CCTOUCHENDED);
  }
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent) {
  if (m_bDispatchEvents) {
    this->touches(touches, pEvent, CCTOUCHCANCELLED);
  }
}

NS_CC_END
