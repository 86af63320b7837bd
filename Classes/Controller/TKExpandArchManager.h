#pragma once
// The arches of the land expansion: which arch buildings are unlocked, and
// the locked arches placed on the farm.

#include <string>

namespace TillKeep {

class TKExpandArchManager {
 public:
  static TKExpandArchManager* shared();

  /// The unlocked arch buildings: item ids, each after a ",".
  virtual std::string getUnlockBuildId();
  virtual void setUnlockBuildId(const std::string& ids);
  /// Places the arches that are not unlocked yet.
  void addUnlockArch();
  void stop();
};

}  // namespace TillKeep
