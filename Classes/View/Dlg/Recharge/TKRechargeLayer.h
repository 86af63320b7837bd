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

  // The HUD's pages; each answers the dialog to show (null when none).
  TKRechargeLayer* setShowCoin();
  /// Page 2 is the visit energy.
  TKRechargeLayer* setTabIndex(int index);
  /// Marks the dialog as opened from the HUD's cash button.
  TKRechargeLayer* setisOpenInGui(bool fromGui);
  /// Offers the coins the player lacks (`missing`, above 0) on the coin page.
  static void showLackCoin(int missing);

  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
};

}  // namespace TillKeep
