#pragma once
// The newbie tutorial's step machine.

namespace TillKeep {

class TKNewTutorialManager {
 public:
  static TKNewTutorialManager* shared();
  /// Runs the step machine one frame on.
  void onGameTick();
  /// Starts (or resumes) the newbie tutorial from the session's guide flags.
  void start();
};

}  // namespace TillKeep
