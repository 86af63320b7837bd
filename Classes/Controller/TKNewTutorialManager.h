#pragma once
// The newbie tutorial's step machine.

namespace TillKeep {

class TKNewTutorialManager {
 public:
  static TKNewTutorialManager* shared();
  /// Runs the step machine one frame on.
  void onGameTick();
  void start();
  void stop();
};

}  // namespace TillKeep
