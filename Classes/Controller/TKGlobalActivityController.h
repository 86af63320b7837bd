#pragma once
// Server-wide activities, switched on by the session's "openparams".

#include "engine2d.h"

namespace TillKeep {

class TKGlobalActivityController : public engine2d::CCObject {
 public:
  static TKGlobalActivityController* shared();

  /// Starts the server-wide activities from the session's openparams.
  void initData();
};

}  // namespace TillKeep
