#pragma once
// The market's price levels: how an asked price compares with the item's
// highest price, and the tip a stall or the sell chooser shows for it.
//
//   int level = TKTradeLayerManager::calPriceLevel(320001, 10, 3);   // 0..4
//   TKTradeLayerManager::dealWithTipSpAndLb(320001, 10, 3, tipSprite);

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKTradeLayerManager {
 public:
  /// The tip images of levels 0 to 3, joined by ",".
  static const char* const tipNameStr;

  /// The highest total price of `count` items: the whole part of the item's
  /// "maxsell_coin" times the count (0 for an id without an item row).
  static int referencePrice(int itemId, int count);
  /// 0 special price (below 60 % of the highest price), 1 up to 70 %, 2 up
  /// to 80 %, 3 up to 90 %, 4 above (no tip).
  static int calPriceLevel(int itemId, int price, int count);
  /// The tip image of a level 0 to 3.
  static std::string initDiscountTipSp(int level);
  /// Shows the price tip on `tip` (its child with tag 1 the label), or hides
  /// both at level 4; nothing for a null sprite.
  static void dealWithTipSpAndLb(int itemId, int price, int count, engine2d::CCSprite* tip);

 private:
  TKTradeLayerManager() = delete;
};

}  // namespace TillKeep
