#pragma once
// The fishponds' fish.

#include "engine2d.h"

namespace TillKeep {

class TKFishController {
 public:
  static TKFishController* shared();
  /// Starts from the load-game record's "userFish".
  void start(engine2d::CCDictionary* data);
  /// Places the fishponds, unlocked and locked.
  void addFishBuild();
};

}  // namespace TillKeep
