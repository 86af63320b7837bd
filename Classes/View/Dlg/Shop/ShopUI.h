#pragma once
// The shop dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class ShopUI : public GameUIFactory {
 public:
  /// The shop; null while the game has none.
  static ShopUI* shared();

  /// The tab, the item to scroll to and the flag for the next showing.
  virtual void scrollToItem(int tab, int itemId, bool flag);
};

}  // namespace TillKeep
