#pragma once
// The view of an arch of the land expansion on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoExpandArch : public TKIsoEntity {
 public:
  static TKIsoExpandArch* create();
};

}  // namespace TillKeep
