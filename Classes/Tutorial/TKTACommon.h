#pragma once
// Screen helpers shared by the tutorials.

namespace TillKeep {

class TKTACommon {
 public:
  /// The screen's aspect class: 1 when the design resolution's width over
  /// height is at least 1.6 (wide phones), else 0. Callers pick one of two
  /// sets of tutorial positions with it.
  static int getRatioType();
};

}  // namespace TillKeep
