#pragma once
// The notice that the herding dog found no chest on the farm.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKChestNotFindLayer : public GameUIFactory {
 public:
  /// The notice; null while it is not available.
  static TKChestNotFindLayer* shared();
};

}  // namespace TillKeep
