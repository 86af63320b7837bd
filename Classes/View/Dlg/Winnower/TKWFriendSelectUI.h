#pragma once
// The friend picker of the winnower: whom to send the winnower's gift to.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKWFriendSelectUI : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static TKWFriendSelectUI* shared();
  void setType(int type);
  void setBuilding(TKIsoEntity* winnower);
};

}  // namespace TillKeep
