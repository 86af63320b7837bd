#pragma once
// Writing a message of at most 80 characters (UTF-16 units) to a board,
// optionally private; the counter shows what is left, red at 0. Sending
// hands the text to the message-board manager, which shows it on the board
// at once and opens the profile dialog on its board tab.

#include "View/Dlg/LeaveMsg/TKSendMsgDlgBase.h"

namespace TillKeep {

class TKSendMsgDlg : public TKSendMsgDlgBase, public engine2d::extension::CCEditBoxDelegate {
 public:
  static constexpr int kMaxChars = 80;

  static TKSendMsgDlg* shared();
  void purgePopup() override;

  /// The board that receives the message; returns the dialog.
  TKSendMsgDlg* setGameUid(int id);
  int getGameUid() const { return m_gameUid; }
  engine2d::extension::CCEditBox* getEditBox() const { return m_editBox; }

  void initialize() override;
  void onActive() override;

  void onCloseClick(engine2d::CCObject* sender, unsigned int event) override;
  void onOkBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onforbidClick(engine2d::CCObject* sender, unsigned int event) override;

  void editBoxEditingDidBegin(engine2d::extension::CCEditBox* editBox) override;
  void editBoxEditingDidEnd(engine2d::extension::CCEditBox* editBox) override;
  void editBoxTextChanged(engine2d::extension::CCEditBox* editBox,
                          const std::string& text) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

 private:
  TKSendMsgDlg();
  ~TKSendMsgDlg() override;
  void showLeft(int left);

  int m_gameUid = 0;
  engine2d::extension::CCEditBox* m_editBox = nullptr;  // retained
};

}  // namespace TillKeep
