#pragma once
// The view of a decoration on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoDecoration : public TKIsoEntity {
 public:
  static TKIsoDecoration* create();
};

}  // namespace TillKeep
