#pragma once
// "showNpcTip:<key>" of the newbie tutorial: changes the speech tip of the
// guide girl on the map ("hide" hides it). Each key acts once in a row.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowNpcTip : public TKTAction {
 public:
  static TKTAShowNpcTip* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;
  /// Hands the key to the guide girl when she is on the map.
  void showTip(std::string key);

 private:
  std::string lastArgs;
  std::string tipKey;
};

}  // namespace TillKeep
