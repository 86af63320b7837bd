#pragma once
// Asks before a message is deleted from the own board; a do-not-ask mark,
// once confirmed, lets the message cells delete without asking.

#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlgBase.h"

namespace TillKeep {

class TKDelMsgConfirmDlg : public TKDelMsgConfirmDlgBase {
 public:
  static TKDelMsgConfirmDlg* shared();
  void purgePopup() override;

  void initialize() override;
  void onActive() override;

  void onCloseClick(engine2d::CCObject* sender, unsigned int event) override;
  void onOkClick(engine2d::CCObject* sender, unsigned int event) override;
  void onforbidClick(engine2d::CCObject* sender, unsigned int event) override;

  virtual int getMsgId() const { return m_msgId; }
  virtual void setMsgId(int id) { m_msgId = id; }

 private:
  TKDelMsgConfirmDlg();

  int m_msgId = -1;
};

}  // namespace TillKeep
