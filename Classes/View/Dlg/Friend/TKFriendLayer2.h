#pragma once
// The friend bar at the bottom of the farm.

#include "engine2d.h"

namespace TillKeep {

class TKFriendLayer2 : public engine2d::CCObject {
 public:
  static TKFriendLayer2* shared();

  /// Rebuilds the bar's list from the session's friend lists.
  void refresh();
};

}  // namespace TillKeep
