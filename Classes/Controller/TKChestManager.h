#pragma once
// The treasure chest on the farm.

namespace TillKeep {

class TKChestManager {
 public:
  static TKChestManager* shared();
  /// The player shook the device at the chest.
  void shakeOnclick();
  /// Places the treasure chest of the shown farm when the session's record
  /// calls for one.
  void loadRewardBox();
};

}  // namespace TillKeep
