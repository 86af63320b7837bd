#pragma once
// "closePopup:All": closes the current popup, on every performance.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAClosePopup : public TKTAction {
 public:
  static TKTAClosePopup* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

 private:
  std::string args;
};

}  // namespace TillKeep
