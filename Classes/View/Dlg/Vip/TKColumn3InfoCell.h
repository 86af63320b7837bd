#pragma once
// A row of the VIP function tab: up to three functions side by side
// (children tagged 100 to 102, 280 points apart).

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKColumn3InfoCell : public TKCellBase {
 public:
  static TKColumn3InfoCell* create();
  void drawCell(int row) override;
};

}  // namespace TillKeep
