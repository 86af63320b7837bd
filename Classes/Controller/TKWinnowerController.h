#pragma once
// The winnower (big pinwheel) on the farm.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKWinnowerController {
 public:
  static TKWinnowerController* shared();
  /// Starts from the load-game record's "BigPinwheel".
  void start(engine2d::CCDictionary* data);
  /// Is there something for the player to receive (the mail bubble)?
  bool canReceive();
  /// The item id the winnower sends, as text ("" for none).
  std::string getSendItem();
  /// The winnower's level.
  int getLevel();
  /// The end of the activity, in server seconds.
  int getEndTime();
  /// Has the player handed out the winnower's first gift ("str_a")?
  bool getStrA();
  /// Hears of a social-network connection (its result object).
  void onFBConnectResultNotified(engine2d::CCObject* result);
};

}  // namespace TillKeep
