#pragma once
// "setTwink": writes a blink entry of the click-permission table (the HUD,
// tap menu, progress bar and shop blink what it names); "ShopUI,<item>,<tab>"
// also has the shop open on that item next time, "ClickTips,0" closes the
// tap menu.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTASetTwink : public TKTAction {
 public:
  static TKTASetTwink* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

 private:
  std::string args;
};

}  // namespace TillKeep
