#pragma once
// The view of a fruit tree on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoFruit : public TKIsoEntity {
 public:
  static TKIsoFruit* create();
};

}  // namespace TillKeep
