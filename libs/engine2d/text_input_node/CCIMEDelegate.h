#pragma once
// The interface of objects that take text from the on-screen keyboard.

#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/// Geometry of the keyboard handed to the keyboard notices.
typedef struct {
  CCRect begin;    ///< the keyboard's rectangle when its animation starts
  CCRect end;      ///< the keyboard's rectangle when its animation ends
  float duration;  ///< the animation's length in seconds
} CCIMEKeyboardNotificationInfo;

/// A text-input receiver. Constructing one registers it with the IME
/// dispatcher and destroying one unregisters it. At most one delegate is
/// attached to the keyboard at a time and receives the typed text; every
/// delegate hears the keyboard notices.
class CCIMEDelegate {
 public:
  virtual ~CCIMEDelegate();

  /// Asks the dispatcher to make this delegate the attached one.
  virtual bool attachWithIME();
  /// Asks the dispatcher to drop this delegate's attachment.
  virtual bool detachWithIME();

  /// Whether this delegate accepts the attachment; false by default.
  virtual bool canAttachWithIME() { return false; }
  virtual void didAttachWithIME() {}
  /// Whether this delegate lets its attachment go; false by default.
  virtual bool canDetachWithIME() { return false; }
  virtual void didDetachWithIME() {}

  virtual void insertText(const char* text, int len) {
    (void)text;
    (void)len;
  }
  virtual void deleteBackward() {}
  virtual const char* getContentText() { return nullptr; }
  /// Text the input method is composing and has not committed yet; "" when
  /// the composition ends.
  virtual void setCompositionText(const char* text) { (void)text; }

  virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
  virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }

 protected:
  CCIMEDelegate();
};

NS_CC_END
