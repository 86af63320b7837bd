#pragma once
// Server-wide activities, switched on by the session's "openparams".

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGlobalActivityController : public engine2d::CCObject {
 public:
  static TKGlobalActivityController* shared();

  /// Starts the server-wide activities from the session's openparams.
  void initData();

  // -- visitors and the order truck --
  /// The kind of the running activity ("npcOrder", "trainOrder", ...); ""
  /// when none runs.
  std::string getActivityKind();
  /// The order-car double-reward activity is on.
  bool isOrderCarDoubleReward();

  // -- social events --
  /// Invites social-network friends (ids joined by ",") to the event.
  void doInviteAction(const std::string& uidList);
};

}  // namespace TillKeep
