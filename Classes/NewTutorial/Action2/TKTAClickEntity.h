#pragma once
// "clickIsoEntity": taps, for the player, the first map object of an item
// id ("230013,none"), or the order visitor when the argument starts with no
// number. Waits while a popup is open.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAClickEntity : public TKTAction {
 public:
  static TKTAClickEntity* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;
  /// Taps the first map object of the item id, when there is one.
  void clickEntity(int itemId);

  int getItemId() const { return itemId; }

 private:
  int itemId = 0;
};

}  // namespace TillKeep
