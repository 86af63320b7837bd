#pragma once
// "showIntroTip:<key>[,<speaker>]": opens the newbie speech dialog with the
// text of the key (the speaker "Bush" is the neighbour). Waits while a popup
// is open; the same tip twice in a row opens once.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowIntroTip : public TKTAction {
 public:
  static TKTAShowIntroTip* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  const std::string& getTipKey() const { return tipKey; }
  const std::string& getSpeaker() const { return speaker; }

 private:
  std::string speaker;
  std::string tipKey;
  std::string lastArgs;
};

}  // namespace TillKeep
