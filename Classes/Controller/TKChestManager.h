#pragma once
// The treasure chest on the farm.

namespace TillKeep {

class TKChestManager {
 public:
  static TKChestManager* shared();
  /// The player shook the device at the chest.
  void shakeOnclick();
  /// Loads the chest's reward box (the chest opens at level 5).
  void loadRewardBox();
};

}  // namespace TillKeep
