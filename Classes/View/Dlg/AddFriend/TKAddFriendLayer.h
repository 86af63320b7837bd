#pragma once
// The add-friend dialog, a popup.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKAddFriendLayer : public TKPopup {
 public:
  /// The dialog, made on first use.
  static TKAddFriendLayer* shared();

  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
};

}  // namespace TillKeep
