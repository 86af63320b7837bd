#pragma once
// The merchant mission dialog: shows the current merchant's three tasks.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKMerchantsUI : public GameUIFactory {
 public:
  static TKMerchantsUI* shared();

  /// 1: opened for a task that was just completed; 0 otherwise.
  virtual void setType(int type);
  /// The mission id of the task that was just completed.
  virtual void setMissionidType(int missionId);
};

}  // namespace TillKeep
