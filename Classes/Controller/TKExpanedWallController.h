#pragma once
// The walls around the expansion patches of the shown farm.

namespace TillKeep {

class TKExpanedWallController {
 public:
  static TKExpanedWallController* shared();
  /// Takes the walls off the farm.
  void dispose();
};

}  // namespace TillKeep
