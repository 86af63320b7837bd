#pragma once
// The treasure chest on the farm.

namespace TillKeep {

class TKChestManager {
 public:
  static TKChestManager* shared();
  /// The player shook the device at the chest.
  void shakeOnclick();
};

}  // namespace TillKeep
