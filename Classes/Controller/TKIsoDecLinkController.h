#pragma once
// Decorations linked into rows (fences, paths) on the shown farm.

namespace TillKeep {

class TKIsoDecLinkController {
 public:
  static TKIsoDecLinkController* shared();
  void stop();
};

}  // namespace TillKeep
