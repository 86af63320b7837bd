#pragma once
// The player's own VIP counters. Counts are kept as texts of numbers joined
// by "|" in which an id and its count alternate ("id|count|id|count").

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKVipUserData : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKVipUserData);

  virtual bool init();

  int getFuncUsed(int funcId);
  int getBuyCardCnt(int cardId);
  void addFuncUsed(int funcId);
  void addBuyCardCnt(int cardId);
  /// The count that follows `id` in a pair text; 0 when no pair has the id.
  int getIntValue(const std::string& text, int id);
  /// The pair text with the count of `id` raised by one (a pair is appended
  /// when the id has none).
  std::string createNewStr(int id, const std::string& text);
  /// The experience needed at `level`: the threshold of that level, or the
  /// last one beyond the list; 0 without thresholds.
  int getMaxExp(int level);
  /// Item id of reward `slot` (slots wrap around the list); empty when the
  /// reward text is empty.
  std::string getCurrentReward(int slot);
  int getCurrentRewardCnt(int slot);
  /// Adds one box's experience. At the level's threshold the level rises by
  /// one and its experience starts at the box's experience.
  void openBox();

  int boxPrice = 1;
  int vipLevel = 0;
  int vipExp = 12;
  int boxExp = 3;
  std::string rewardText = "100020|10|100021|50|100022|30|100003|4|230100|1";
  std::string expThresholdText = "30|60|90";
  int vipEndTime = 1399383764;
  std::string buyCardText;
  std::string funcUseText;

 protected:
  TKVipUserData() = default;
};

}  // namespace TillKeep
