#pragma once
// A text field over nine-slice backgrounds. A tap (touch up inside) opens
// the keyboard; the text is edited by the platform's text box, which reports
// to the delegate. While the keyboard covers the box, the view slides up.
//
//   CCEditBox* name = CCEditBox::create(CCSize(240, 40), CCScale9Sprite::create("field.png"));
//   name->setFontName("Arial");
//   name->setFontSize(20);
//   name->setPlaceHolder("Your farm's name");
//   name->setMaxLength(16);
//   name->setDelegate(this);

#include <string>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "text_input_node/CCIMEDelegate.h"

NS_CC_EXT_BEGIN

/// The label of the keyboard's return key, passed to the text box unchanged.
enum KeyboardReturnType {
  kKeyboardReturnTypeDefault = 0,
  kKeyboardReturnTypeDone,
  kKeyboardReturnTypeSend,
  kKeyboardReturnTypeSearch,
  kKeyboardReturnTypeGo,
};

class CCEditBox;
class CCEditBoxImpl;

/// Hears the editing of an edit box (the text box calls it).
class CCEditBoxDelegate {
 public:
  virtual ~CCEditBoxDelegate() {}
  virtual void editBoxEditingDidBegin(CCEditBox* editBox) { CC_UNUSED_PARAM(editBox); }
  virtual void editBoxEditingDidEnd(CCEditBox* editBox) { CC_UNUSED_PARAM(editBox); }
  /// After every change, with the new text.
  virtual void editBoxTextChanged(CCEditBox* editBox, const std::string& text) {
    CC_UNUSED_PARAM(editBox);
    CC_UNUSED_PARAM(text);
  }
  /// The return key ended the input.
  virtual void editBoxReturn(CCEditBox* editBox) = 0;
};

class CCEditBox : public CCControlButton, public ::engine2d::CCIMEDelegate {
 public:
  CCEditBox();
  ~CCEditBox() override;

  /// A box of `size` over the normal background; `pressed` (highlighted) and
  /// `disabled` may be null. Null when the init fails.
  static CCEditBox* create(const ::engine2d::CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                           CCScale9Sprite* pPressed9SpriteBg = nullptr,
                           CCScale9Sprite* pDisabled9SpriteBg = nullptr);
  bool initWithSizeAndBackgroundSprite(const ::engine2d::CCSize& size,
                                       CCScale9Sprite* pNormal9SpriteBg);

  /// Not retained.
  void setDelegate(CCEditBoxDelegate* pDelegate);
  CCEditBoxDelegate* getDelegate() { return m_pDelegate; }

  /// Ignored for null.
  void setText(const char* pText);
  /// Never null ("" when there is no text).
  const char* getText();
  /// The text box's font changes once both name and size are known.
  void setFontName(const char* pFontName);
  void setFontSize(int fontSize);
  void setFontColor(const ::engine2d::ccColor3B& color);
  /// Ignored for null.
  void setPlaceHolder(const char* pText);
  /// Stored only.
  void setPlaceholderFontSize(int fontSize);
  /// In UTF-16 code units; negative: no limit.
  void setMaxLength(int maxLength);
  int getMaxLength();
  void setReturnType(KeyboardReturnType returnType);

  /// Opens the keyboard; registered for touch up inside.
  void touchDownAction(::engine2d::CCObject* sender, unsigned int controlEvent);

  // The text box follows the node.
  void setPosition(const ::engine2d::CCPoint& pos) override;
  using CCControlButton::setPosition;
  void setVisible(bool visible) override;
  void setContentSize(const ::engine2d::CCSize& size) override;
  void setAnchorPoint(const ::engine2d::CCPoint& anchorPoint) override;
  void visit() override;
  void onEnter() override;
  /// Also closes the keyboard.
  void onExit() override;

  // Keyboard notices: only the box being edited slides the view.
  void keyboardWillShow(::engine2d::CCIMEKeyboardNotificationInfo& info) override;
  void keyboardDidShow(::engine2d::CCIMEKeyboardNotificationInfo& info) override;
  void keyboardWillHide(::engine2d::CCIMEKeyboardNotificationInfo& info) override;
  void keyboardDidHide(::engine2d::CCIMEKeyboardNotificationInfo& info) override;

  /// The platform's text box (owned).
  CCEditBoxImpl* getEditBoxImpl() { return m_pEditBoxImpl; }
  /// How far the view was moved up for the keyboard now showing (0: not).
  float getAdjustHeight() const { return m_fAdjustHeight; }

 protected:
  CCEditBoxImpl* m_pEditBoxImpl;
  CCEditBoxDelegate* m_pDelegate;
  std::string m_strFontName;
  int m_nFontSize;
  int m_nPlaceholderFontSize;
  float m_fAdjustHeight;
};

NS_CC_EXT_END
