#pragma once
// The text box on Linux: drawn in the engine over the edit box (the text or
// the grey placeholder, a caret while editing, the input method's
// composition after the text), fed by SDL text input through the text-input
// dispatcher.

#include <string>

#include "GUI/CCEditBox/CCEditBoxImpl.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "text_input_node/CCIMEDelegate.h"

NS_CC_EXT_BEGIN

class CCEditBoxImplLinux : public CCEditBoxImpl, public ::engine2d::CCIMEDelegate {
 public:
  explicit CCEditBoxImplLinux(CCEditBox* pEditBox);
  ~CCEditBoxImplLinux() override;

  bool initWithSize(const ::engine2d::CCSize& size) override;
  void setFont(const char* pFontName, int fontSize) override;
  void setFontColor(const ::engine2d::ccColor3B& color) override;
  void setPlaceHolder(const char* pText) override;
  void setMaxLength(int maxLength) override;
  int getMaxLength() override { return m_nMaxLength; }
  void setReturnType(KeyboardReturnType returnType) override { m_eReturnType = returnType; }
  KeyboardReturnType getReturnType() const { return m_eReturnType; }
  bool isEditing() override { return m_bEditing; }

  /// Does not report a change.
  void setText(const char* pText) override;
  const char* getText() override { return m_strText.c_str(); }
  /// Attaches to the keyboard and starts SDL text input.
  void openKeyboard() override;
  void closeKeyboard() override;

  void setPosition(const ::engine2d::CCPoint& pos) override;
  void setVisible(bool visible) override;
  void setContentSize(const ::engine2d::CCSize& size) override;
  void setAnchorPoint(const ::engine2d::CCPoint& anchorPoint) override;
  void visit() override;
  void onEnter() override;
  /// Moves the running scene.
  void doAnimationWhenKeyboardMove(float duration, float distance) override;

  // --- CCIMEDelegate ---
  bool canAttachWithIME() override { return true; }
  void didAttachWithIME() override;
  bool canDetachWithIME() override { return true; }
  void didDetachWithIME() override;
  /// Typed text; "\n" is the return key. An insert that would make the
  /// text longer than the maximum length is refused whole.
  void insertText(const char* text, int len) override;
  void deleteBackward() override;
  const char* getContentText() override { return m_strText.c_str(); }
  void setCompositionText(const char* text) override;

  /// The composition shown after the text while the input method composes.
  const std::string& getCompositionText() const { return m_strComposition; }
  const char* getFontName() const { return m_strFontName.c_str(); }
  int getFontSize() const { return m_nFontSize; }

  /// Length of UTF-8 text in UTF-16 code units (invalid bytes count one).
  static int utf16Length(const std::string& utf8);

 private:
  void updateLayout();
  void returnPressed();
  void notifyTextChanged();
  /// The whole characters at the start of `piece` that fit under the maximum
  /// length after the text there is.
  std::string fittingPrefix(const std::string& piece) const;

  ::engine2d::CCNode* m_pRoot;  ///< child of the edit box; clips to it
  ::engine2d::CCLabelTTF* m_pLabel;
  ::engine2d::CCLabelTTF* m_pLabelPlaceHolder;
  ::engine2d::CCLayerColor* m_pCaret;
  std::string m_strText;
  std::string m_strComposition;
  std::string m_strPlaceHolder;
  std::string m_strFontName;
  int m_nFontSize;
  ::engine2d::ccColor3B m_colText;
  int m_nMaxLength;
  KeyboardReturnType m_eReturnType;
  bool m_bEditing;
  ::engine2d::CCSize m_tContentSize;
};

NS_CC_EXT_END
