#pragma once
// The information dialog about the herding dog, shown the first time the
// player shakes the device on the farm.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKHerdingDogLayer : public GameUIFactory {
 public:
  /// The dialog; null while it is not available.
  static TKHerdingDogLayer* shared();
};

}  // namespace TillKeep
