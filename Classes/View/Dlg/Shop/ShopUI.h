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
  /// Rebuilds the shop's tab lists from the catalogue's shop item list.
  void refreshItemData();
  /// Whether the shop is on screen.
  static bool getIsShopShow();
  /// The tab the shop shows when it opens next.
  static void setTabIndex(int tab);
};

}  // namespace TillKeep
