#include "keypad_dispatcher/CCKeypadDelegate.h"

NS_CC_BEGIN

namespace {
// Every keypad delegate is also a CCObject; the handler owns it through that
// side.
void retainDelegate(CCKeypadDelegate* pDelegate) {
  if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) {
    pObject->retain();
  }
}
void releaseDelegate(CCKeypadDelegate* pDelegate) {
  if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) {
    pObject->release();
  }
}
}  // namespace

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(nullptr) {}

CCKeypadHandler::~CCKeypadHandler() {
  CCKeypadDelegate* pDelegate = m_pDelegate;
  m_pDelegate = nullptr;
  releaseDelegate(pDelegate);
}

void CCKeypadHandler::setDelegate(CCKeypadDelegate* pDelegate) {
  if (pDelegate == m_pDelegate) {
    return;
  }
  retainDelegate(pDelegate);
  CCKeypadDelegate* pOld = m_pDelegate;
  m_pDelegate = pDelegate;
  releaseDelegate(pOld);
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
