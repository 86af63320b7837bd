#pragma once
// The view of a expansion patch on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKisoExpaned : public TKIsoEntity {
 public:
  static TKisoExpaned* create();
};

}  // namespace TillKeep
