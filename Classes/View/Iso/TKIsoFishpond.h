#pragma once
// The view of a fishpond on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoFishpond : public TKIsoEntity {
 public:
  static TKIsoFishpond* create();
};

}  // namespace TillKeep
