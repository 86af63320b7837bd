#pragma once
// The expansion arches (items 240005, 240006, 240007): which ones the player
// has unlocked, and the still-locked ones placed at their configured spots.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKExpandArchManager : public engine2d::CCNode {
 public:
  static const int kArchIds[3];

  static TKExpandArchManager* shared();

  /// The unlocked item ids, each preceded by a comma (",240005,240007").
  virtual std::string getUnlockBuildId() { return unlockBuildId; }
  virtual void setUnlockBuildId(std::string ids) { unlockBuildId = std::move(ids); }

  /// Is the arch still locked (its id nowhere in the unlocked string)?
  bool isLock(int itemId);
  /// Places every arch that is still locked.
  void addUnlockArch();
  /// Places the locked arch `itemId` at its configured "iso_pos".
  void addUnlockArch(int itemId);
  /// Forgets the unlocked arches (the shown world is cleared).
  void stop() { unlockBuildId.clear(); }

 private:
  TKExpandArchManager() = default;
  std::string unlockBuildId;
};

}  // namespace TillKeep
