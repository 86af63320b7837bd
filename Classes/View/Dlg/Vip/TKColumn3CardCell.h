#pragma once
// A row of the VIP card tab: up to three cards side by side (children
// tagged 100 to 102, 280 points apart).

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKColumn3CardCell : public TKCellBase {
 public:
  static TKColumn3CardCell* create();
  void drawCell(int row) override;
};

}  // namespace TillKeep
