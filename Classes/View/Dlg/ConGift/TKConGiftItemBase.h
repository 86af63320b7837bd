#pragma once
// The layout binding of one gift item ("conGiftItem.ccbi"): the layer of its
// tagged children and the picture button's callback.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKConGiftItemBase : public TKCellBase {
 public:
  ~TKConGiftItemBase() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  virtual void onImageBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;

 protected:
  engine2d::CCLayer* m_itemLayer1 = nullptr;
};

}  // namespace TillKeep
