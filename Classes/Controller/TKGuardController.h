#pragma once
// The guard dog that keeps friends from taking the player's harvest.

#include "engine2d.h"

namespace TillKeep {

class TKGuardController {
 public:
  static TKGuardController* shared();
  /// Reads the load-game record's "friendAntiStealTime".
  void parseUserGuardData(engine2d::CCDictionary* data);
  /// Reads a visited friend's "friendAntiStealTime" (their guard dog).
  void parseFriendGuardData(engine2d::CCDictionary* data);
  /// True while the visited friend's guard dog keeps takers away.
  bool isFriendGuardingState();
};

}  // namespace TillKeep
