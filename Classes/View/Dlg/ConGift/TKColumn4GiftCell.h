#pragma once
// A row of the gift list: up to four TKConGiftItem nodes (tags 100 to 103,
// 210 points apart), made on first need and reused when the row is.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKColumn4GiftCell : public TKCellBase {
 public:
  static constexpr int kFirstItemTag = 100;

  static TKColumn4GiftCell* create();
  bool init() override { return TKCellBase::init(); }
  void drawCell(int row) override;
};

}  // namespace TillKeep
