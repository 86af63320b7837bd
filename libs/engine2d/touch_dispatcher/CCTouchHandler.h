#pragma once
// The records the touch dispatcher keeps for each registered delegate.

#include "cocoa/CCObject.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

class CCSet;

/// One registration: the delegate (retained through its CCObject side) and
/// its priority; lower priorities are served first.
class CCTouchHandler : public CCObject {
 public:
  CCTouchHandler();
  ~CCTouchHandler() override;

  CCTouchDelegate* getDelegate() const { return m_pDelegate; }
  void setDelegate(CCTouchDelegate* pDelegate);

  int getPriority() const { return m_nPriority; }
  void setPriority(int nPriority) { m_nPriority = nPriority; }

  int getEnabledSelectors() const { return m_nEnabledSelectors; }
  void setEnabledSelectors(int nValue) { m_nEnabledSelectors = nValue; }

  /// Stores and retains the delegate and the priority; true.
  virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

  static CCTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

 protected:
  CCTouchDelegate* m_pDelegate;
  int m_nPriority;
  int m_nEnabledSelectors;
};

/// A registration that receives whole sets of touches.
class CCStandardTouchHandler : public CCTouchHandler {
 public:
  static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

/// A registration that receives one touch at a time, keeps the touches it
/// claimed and may swallow them.
class CCTargetedTouchHandler : public CCTouchHandler {
 public:
  CCTargetedTouchHandler();
  ~CCTargetedTouchHandler() override;

  bool isSwallowsTouches() const { return m_bSwallowsTouches; }
  void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }

  /// The touches claimed by this handler that have not ended or been cancelled.
  CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

  bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

  static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                     bool bSwallow);

 protected:
  using CCTouchHandler::initWithDelegate;

  bool m_bSwallowsTouches;
  CCSet* m_pClaimedTouches;
};

NS_CC_END
