#pragma once
// The loading popup that covers the farm while the game logs in again.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class loadScreen : public TKPopup {
 public:
  static loadScreen* shared();

  void initialize() override;
  void purgePopup() override;
  void onClose() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
};

}  // namespace TillKeep
