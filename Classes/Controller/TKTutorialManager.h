#pragma once
// The feature guides' step machine.

namespace TillKeep {

class TKTutorialManager {
 public:
  static TKTutorialManager* shared();
  /// Runs the step machine one frame on.
  void onGameTick();
  void stop();
  /// Starts the feature guides.
  void start();
};

}  // namespace TillKeep
