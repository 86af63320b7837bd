/*
 * Keeps the handler's one retained delegate: setting moves the retain to the new delegate,
 * destruction releases it, and handlerWithDelegate returns an autoreleased handler.
 */
#include "keypad_dispatcher/CCKeypadDelegate.h"

#include "support/CCDelegateRetain.h"

NS_CC_BEGIN

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(nullptr) {}

CCKeypadHandler::~CCKeypadHandler() {
  CCKeypadDelegate* pDelegate = m_pDelegate;
  // The field is cleared before the release, so anything the release triggers sees no stale
  // delegate.
  m_pDelegate = nullptr;
  ccReleaseDelegate(pDelegate);
}

void CCKeypadHandler::setDelegate(CCKeypadDelegate* pDelegate) {
  // Returning early for the same pointer keeps the release below from dropping the kept delegate.
  if (pDelegate == m_pDelegate) {
    return;
  }
  ccRetainDelegate(pDelegate);
  CCKeypadDelegate* pOld = m_pDelegate;
  m_pDelegate = pDelegate;
  ccReleaseDelegate(pOld);
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* pDelegate) {
  setDelegate(pDelegate);
  return true;
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* pDelegate) {
  CCKeypadHandler* pHandler = new CCKeypadHandler();
  if (pHandler->initWithDelegate(pDelegate)) {
    pHandler->autorelease();
    return pHandler;
  }
  pHandler->release();
  return nullptr;
}

NS_CC_END
