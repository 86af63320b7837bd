#pragma once
// One row of the VIP box rewards: the avatar and name of the player or
// friend who opened the box, the reward's icon and count.

#include "View/Dlg/Vip/TKVipRewardCellBase.h"

namespace TillKeep {

class TKHeadImgNode;

class TKVipRewardCell : public TKVipRewardCellBase {
 public:
  static TKVipRewardCell* create();
  ~TKVipRewardCell() override;
  bool init() override;
  void drawCell(int index) override;

 private:
  TKHeadImgNode* m_headImg = nullptr;
};

}  // namespace TillKeep
