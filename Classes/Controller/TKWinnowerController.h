#pragma once
// The winnower (big pinwheel) on the farm.

#include "engine2d.h"

namespace TillKeep {

class TKWinnowerController {
 public:
  static TKWinnowerController* shared();
  /// Starts from the load-game record's "BigPinwheel".
  void start(engine2d::CCDictionary* data);
  /// Hears of a social-network connection (its result object).
  void onFBConnectResultNotified(engine2d::CCObject* result);
};

}  // namespace TillKeep
