#pragma once
// The view of a pet house on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoPetHouse : public TKIsoEntity {
 public:
  static TKIsoPetHouse* create();
};

}  // namespace TillKeep
