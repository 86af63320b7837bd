#pragma once
// The gender choice of the player profile. Closing it with a new choice
// sends "user/ChangeSex" and keeps the dialog open until the server agrees;
// then (or when nothing changed) the settings dialog comes back on its
// profile tab.

#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlgBase.h"

namespace TillKeep {

class TKChooseGenderConfirmDlg : public TKChooseGenderConfirmDlgBase {
 public:
  /// The player's gender values.
  static constexpr int kMale = 2;
  static constexpr int kFemale = 3;

  static TKChooseGenderConfirmDlg* shared();

  TKChooseGenderConfirmDlg();
  ~TKChooseGenderConfirmDlg() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onFemaleBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onMaleBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  /// Sends "user/ChangeSex" with the chosen value.
  void createSendCmd();
  /// Closes, then shows the settings dialog on its tab 1.
  void closeAndShow();
  void onSetGenderSuc(engine2d::CCObject* result);

  /// The chosen value, -1 for none.
  int getChosen() const { return m_chosen; }

 private:
  int m_chosen = -1;
};

}  // namespace TillKeep
