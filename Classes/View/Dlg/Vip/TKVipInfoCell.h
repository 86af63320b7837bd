#pragma once
// One VIP function of the function tab: its icon and the sentence with its
// daily maximum.

#include "View/Dlg/Vip/TKVipInfoCellBase.h"

namespace TillKeep {

class TKVipInfoCell : public TKVipInfoCellBase {
 public:
  static TKVipInfoCell* create();
  bool init() override;
  void drawCell(int index) override;
};

}  // namespace TillKeep
