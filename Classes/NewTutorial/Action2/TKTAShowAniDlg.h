#pragma once
// "showAniDlg:<animation>,<title key>": opens the tutorial animation dialog.
// Waits while a popup is open; once the dialog has closed the same text
// opens it again.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowAniDlg : public TKTAction {
 public:
  static TKTAShowAniDlg* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  const std::string& getAniName() const { return aniName; }
  const std::string& getTitleKey() const { return titleKey; }

 private:
  std::string lastArgs;
  std::string titleKey;
  std::string aniName;
};

}  // namespace TillKeep
