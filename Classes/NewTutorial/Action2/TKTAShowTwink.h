#pragma once
// "showTwink:<any>,<item>,<tab>": opens the shop, and once it shows scrolls
// it to the item on that tab. Waits while the map cursor is dragged.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowTwink : public TKTAction {
 public:
  static TKTAShowTwink* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  const std::string& getShownArgs() const { return shownArgs; }

 private:
  std::string args;
  std::string shownArgs;
};

}  // namespace TillKeep
