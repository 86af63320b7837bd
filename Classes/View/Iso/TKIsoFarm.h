#pragma once
// The view of a crop plot on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoFarm : public TKIsoEntity {
 public:
  static TKIsoFarm* create();
};

}  // namespace TillKeep
