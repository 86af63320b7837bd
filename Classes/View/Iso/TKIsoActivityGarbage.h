#pragma once
// The view of a event debris on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoActivityGarbage : public TKIsoEntity {
 public:
  static TKIsoActivityGarbage* create();
};

}  // namespace TillKeep
