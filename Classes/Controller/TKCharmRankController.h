#pragma once
// The charm ranking.

#include "engine2d.h"

namespace TillKeep {

class TKCharmRankController : public engine2d::CCObject {
 public:
  static TKCharmRankController* shared();

  /// Reads the reward tiers of the load-game "CharmRank" dictionary.
  void initRewardConfigData(engine2d::CCDictionary* charmRank);
  /// Requests the player's own rank data.
  void getUserRankData();
  /// Fetches the rankings again and stamps the time of the request.
  void getAllRankData();
  /// Server time (seconds) of the last ranking request; 0 before any.
  int getRankRequestTime();
  /// The player's own ranking record (its "score" is the week's charm);
  /// null before the rankings came.
  engine2d::CCDictionary* getUserRankRecord();
};

}  // namespace TillKeep
