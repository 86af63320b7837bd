#pragma once
// The view of the train on the farm stage (a workshop).

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKIsoTrain : public TKIsoWorkshop {
 public:
  static TKIsoTrain* create();
};

}  // namespace TillKeep
