#pragma once
// The recharge dialog, as far as other dialogs open it.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKRechargeLayer : public TKPopup {
 public:
  static TKRechargeLayer* shared();

  /// Selects the cash packages and returns the dialog to show, or null when
  /// there is none.
  TKRechargeLayer* setShowCash();

  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
};

}  // namespace TillKeep
