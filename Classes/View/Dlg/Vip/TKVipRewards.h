#pragma once
// What the VIP dialogs share: crediting a reward the server paid, and the
// counter texts ("id|count|id|count") the VIP data keeps.

#include <string>

namespace TillKeep {

class TKVipRewards {
 public:
  /// Credits a paid reward to the active player: cash (100020), coins
  /// (100021), experience (100022) or package goods.
  static void credit(const std::string& item, int count);
  /// The pair text with the count of `id` lowered by one (never below 0).
  static std::string lowerCount(const std::string& text, int id);
};

}  // namespace TillKeep
