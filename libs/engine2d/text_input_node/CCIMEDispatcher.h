#pragma once
// Routes the on-screen keyboard's text and notices to the text-input delegates.

#include "text_input_node/CCIMEDelegate.h"

NS_CC_BEGIN

/// The single router between the platform keyboard and the text-input
/// delegates. The typed text goes to the attached delegate only; the keyboard
/// notices go to every registered delegate in registration order.
class CCIMEDispatcher {
 public:
  ~CCIMEDispatcher();

  /// The process-wide dispatcher, made on first use.
  static CCIMEDispatcher* sharedDispatcher();

  /// Text typed on the keyboard; ignored for null text, len <= 0 or when no
  /// delegate is attached.
  void dispatchInsertText(const char* pText, int nLen);
  void dispatchDeleteBackward();
  /// The input method's uncommitted text, to the attached delegate; ignored
  /// for null.
  void dispatchCompositionText(const char* pText);

  void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
  void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
  void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
  void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

  /// Appends the delegate unless it is already registered.
  void addDelegate(CCIMEDelegate* pDelegate);
  /// Makes the delegate the attached one when the current one lets go and the
  /// new one accepts; false otherwise.
  bool attachDelegateWithIME(CCIMEDelegate* pDelegate);
  /// Drops the delegate's attachment when it is attached and lets go.
  bool detachDelegateWithIME(CCIMEDelegate* pDelegate);
  /// Unregisters the delegate; its attachment, if any, is dropped silently.
  void removeDelegate(CCIMEDelegate* pDelegate);

 private:
  CCIMEDispatcher();
  CCIMEDispatcher(const CCIMEDispatcher&) = delete;
  CCIMEDispatcher& operator=(const CCIMEDispatcher&) = delete;

  class Impl;
  Impl* m_pImpl;
};

NS_CC_END
