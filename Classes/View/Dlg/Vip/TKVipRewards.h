#pragma once
// What the VIP dialogs share: crediting a reward the server paid, and the
// counter texts ("id|count|id|count") the VIP data keeps.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKVipRewards {
 public:
  /// Credits a paid reward to the active player: cash (100020), coins
  /// (100021), experience (100022) or package goods.
  static void credit(const std::string& item, int count);
  /// The pair text with the count of `id` lowered by one (never below 0).
  static std::string lowerCount(const std::string& text, int id);
  /// Reads a box opening's answer: "reward" ("id:count", an id of digits
  /// and a count of at least 1) into item and count, and "cost" (a whole
  /// number of at least 0) into cost. Each is left as it was when missing
  /// or malformed; true when the reward was read.
  static bool readOpening(engine2d::CCDictionary* data, std::string& item, int& count, int& cost);
  /// Reads "cost" as readOpening does; true when read.
  static bool readCost(engine2d::CCDictionary* data, int& cost);
};

}  // namespace TillKeep
