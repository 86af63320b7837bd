#pragma once
// The platform's text box behind an edit box: it holds and edits the text,
// shows it over the edit box node and reports editing to the delegate.

#include "GUI/CCEditBox/CCEditBox.h"

NS_CC_EXT_BEGIN

class CCEditBoxImpl {
 public:
  explicit CCEditBoxImpl(CCEditBox* pEditBox) : m_pDelegate(nullptr), m_pEditBox(pEditBox) {}
  virtual ~CCEditBoxImpl() {}

  virtual bool initWithSize(const ::engine2d::CCSize& size) = 0;
  virtual void setFont(const char* pFontName, int fontSize) = 0;
  virtual void setFontColor(const ::engine2d::ccColor3B& color) = 0;
  virtual void setPlaceHolder(const char* pText) = 0;
  /// In UTF-16 code units; negative: no limit.
  virtual void setMaxLength(int maxLength) = 0;
  virtual int getMaxLength() = 0;
  virtual void setReturnType(KeyboardReturnType returnType) = 0;
  virtual bool isEditing() = 0;

  virtual void setText(const char* pText) = 0;
  virtual const char* getText() = 0;
  virtual void openKeyboard() = 0;
  virtual void closeKeyboard() = 0;

  virtual void setPosition(const ::engine2d::CCPoint& pos) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setContentSize(const ::engine2d::CCSize& size) = 0;
  virtual void setAnchorPoint(const ::engine2d::CCPoint& anchorPoint) = 0;
  virtual void visit() = 0;
  virtual void onEnter() = 0;
  /// Moves the whole view up (positive) or down over `duration` seconds.
  virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;

  void setDelegate(CCEditBoxDelegate* pDelegate) { m_pDelegate = pDelegate; }
  CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
  CCEditBox* getCCEditBox() { return m_pEditBox; }

 protected:
  CCEditBoxDelegate* m_pDelegate;
  CCEditBox* m_pEditBox;
};

/// The text box of this platform for the edit box.
CCEditBoxImpl* __createSystemEditBox(CCEditBox* pEditBox);

NS_CC_EXT_END
