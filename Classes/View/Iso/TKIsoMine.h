#pragma once
// The view of the mine on the farm stage (a workshop).

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKIsoMine : public TKIsoWorkshop {
 public:
  static TKIsoMine* create();
};

}  // namespace TillKeep
