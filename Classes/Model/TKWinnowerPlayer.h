#pragma once
// One participant of the winnower feature: a copy of a few values of a
// player, plus values only that feature reads and writes.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKPlayer;

class TKWinnowerPlayer : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKWinnowerPlayer);
  virtual bool init() { return true; }

  /// Copies gameuid, facebookId, snsName, displayName, level and
  /// reserveValue2 from a player.
  void sendData(TKPlayer* player);
  /// Copies the same six values from another participant.
  void sendData(TKWinnowerPlayer* other);

  int gameuid = 0;
  std::string facebookId;
  std::string snsName;
  int winnowerCount = 0;
  int winnowerState = -1;
  int winnowerTime = 0;
  std::string displayName;
  int level = 0;
  int reserveValue2 = 0;
  bool winnowerFlag = false;

 protected:
  TKWinnowerPlayer() = default;
};

}  // namespace TillKeep
