#pragma once
// The guard dog that keeps friends from taking the player's harvest.

#include <string>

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
  /// Server times (seconds) at which the player's own guard and the visited
  /// friend's guard end.
  int getMyGuardEndTime();
  int getFriendGuardEndTime();
  /// True while the server clock is before `endTime`.
  bool isGuardState(int endTime);
  /// The time left until `endTime` as text; empty once it has passed.
  std::string getRemianTimeToSecond(int endTime);
};

}  // namespace TillKeep
