#pragma once
// Keeps the objects that want the back and menu keys and delivers those keys.

#include "cocoa/CCObject.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

class CCArray;

/// The keys a keypad message can carry.
typedef enum {
  kTypeBackClicked = 1,
  kTypeMenuClicked,
} ccKeypadMSGType;

/// Registry of keypad delegates, in registration order. Adding a delegate
/// twice registers it twice. Registrations changed from inside a key callback
/// take effect when the delivery ends.
class CCKeypadDispatcher : public CCObject {
 public:
  CCKeypadDispatcher();
  ~CCKeypadDispatcher() override;

  void addDelegate(CCKeypadDelegate* pDelegate);
  void removeDelegate(CCKeypadDelegate* pDelegate);

  void forceAddDelegate(CCKeypadDelegate* pDelegate);
  void forceRemoveDelegate(CCKeypadDelegate* pDelegate);

  /// Delivers the key to every registered delegate in registration order;
  /// true when at least one delegate received it.
  bool dispatchKeypadMSG(ccKeypadMSGType nMsgType);

 protected:
  CCArray* m_pDelegates;
  bool m_bLocked;
  bool m_bToAdd;
  bool m_bToRemove;
  ccCArray* m_pHandlersToAdd;
  ccCArray* m_pHandlersToRemove;
};

NS_CC_END
