#pragma once
// Delegates (touch, keypad) are interfaces, but every one of them is also a
// CCObject: whoever keeps a delegate owns it through that side. A delegate
// that is no CCObject is kept unowned.

#include "cocoa/CCObject.h"

NS_CC_BEGIN

template <class Delegate>
inline void ccRetainDelegate(Delegate* pDelegate) {
  if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) {
    pObject->retain();
  }
}

template <class Delegate>
inline void ccReleaseDelegate(Delegate* pDelegate) {
  if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) {
    pObject->release();
  }
}

NS_CC_END
