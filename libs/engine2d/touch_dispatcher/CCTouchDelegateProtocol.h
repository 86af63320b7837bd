#pragma once
// The interface of objects that receive touches from the touch dispatcher.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCTouch;
class CCEvent;
class CCSet;

/// Receiver of touches. A targeted registration uses the four single-touch
/// callbacks (claiming a touch by returning true from ccTouchBegan); a standard
/// registration receives whole sets through the four ccTouches callbacks.
/// Every delegate must also derive from CCObject: handlers retain it.
class CCTouchDelegate {
 public:
  CCTouchDelegate() {}
  virtual ~CCTouchDelegate() {}

  virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    return false;
  }
  virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
  }
  virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
  }
  virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
  }

  virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
  }
  virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
  }
  virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
  }
  virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
  }
};

NS_CC_END
