#pragma once
// Receivers of the back and menu keys, and the record the keypad dispatcher
// keeps for each of them.

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/// Receiver of the hardware back and menu keys. Every keypad delegate must
/// also derive from CCObject: its handler retains it.
class CCKeypadDelegate {
 public:
  virtual ~CCKeypadDelegate() {}
  /// The back key (Escape on desktop platforms).
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

/// One registration of a keypad delegate, which it retains.
class CCKeypadHandler : public CCObject {
 public:
  CCKeypadHandler();
  ~CCKeypadHandler() override;

  CCKeypadDelegate* getDelegate() const { return m_pDelegate; }
  void setDelegate(CCKeypadDelegate* pDelegate);

  /// Stores and retains the delegate; true.
  virtual bool initWithDelegate(CCKeypadDelegate* pDelegate);

  static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* pDelegate);

 protected:
  CCKeypadDelegate* m_pDelegate;
};

NS_CC_END
