#pragma once
// The view of a event debris on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoActivityGarbage : public TKIsoEntity {
 public:
  static TKIsoActivityGarbage* create();
  /// A random free cell for an event mushroom tree.
  static engine2d::CCPoint getActivityGarbagePosition();
};

}  // namespace TillKeep
