#pragma once
// The view of a pasture on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoPasture : public TKIsoEntity {
 public:
  static TKIsoPasture* create();
};

}  // namespace TillKeep
