#pragma once
// "setClickCancle": writes one entry of the click-permission table
// ("Gui,ShopBtn", "donkey,1"). Written on every performance; only an empty
// argument is refused.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTASetClickCancle : public TKTAction {
 public:
  static TKTASetClickCancle* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

 private:
  std::string args;
};

}  // namespace TillKeep
