#pragma once
// One reward claim of the all-players side of the contribution event, sent
// as "other/ActivityBase": the reward is credited and flown at once; when
// the server refuses, exactly that credit and the taken flag are undone;
// when it pays, its figures replace the ones the screen holds.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class ActivityClaim : public engine2d::CCObject {
 public:
  enum Kind { kAllPlayers, kRank };

  /// Credits `reward` ("item:count"), flies its icon and sends the claim
  /// ("getAllAward", or "getRankAward" with `rank`).
  static void claim(Kind kind, const std::string& reward, const std::string& rank);
  /// Adds `sign` times the reward to the active player (cash, coins and
  /// experience to the purse, other items to the package).
  static void credit(int item, int count, int sign);
  /// The item and count of a reward text; the words "points", "coins" and
  /// "exp" are the ids 100020, 100021, 100022. False when malformed.
  static bool parseReward(const std::string& reward, int* item, int* count);

  void onPaid(engine2d::CCObject* result);
  void onRefused(engine2d::CCObject* result);

 private:
  ActivityClaim(Kind kind, int item, int count) : m_kind(kind), m_item(item), m_count(count) {}

  Kind m_kind;
  int m_item;
  int m_count;
};

}  // namespace TillKeep
