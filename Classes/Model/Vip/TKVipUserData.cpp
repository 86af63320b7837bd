/*
 * Reads and updates the player's VIP counters kept in bar-joined texts. The function-use and
 * card-purchase texts are pairs of an id and a count, the thresholds text is one experience value
 * per level, and the reward text alternates item ids and amounts. Every lookup splits its text
 * afresh. An increment rebuilds the whole text and stores it back into its field. Opening a box
 * adds experience and may raise the level by checking against those thresholds.
 */
#include "Model/Vip/TKVipUserData.h"

#include <cstdlib>
#include <vector>

#include "Util/CommUtil.h"

namespace TillKeep {

namespace {

std::vector<std::string> splitPairs(const std::string& text) {
  std::vector<std::string> parts;
  CommUtil::splitStr(text, "|", parts);
  return parts;
}

}  // namespace

bool TKVipUserData::init() { return true; }

int TKVipUserData::getFuncUsed(int funcId) { return getIntValue(funcUseText, funcId); }
int TKVipUserData::getBuyCardCnt(int cardId) { return getIntValue(buyCardText, cardId); }
void TKVipUserData::addFuncUsed(int funcId) { funcUseText = createNewStr(funcId, funcUseText); }
void TKVipUserData::addBuyCardCnt(int cardId) { buyCardText = createNewStr(cardId, buyCardText); }

int TKVipUserData::getIntValue(const std::string& text, int id) {
  std::vector<std::string> parts = splitPairs(text);
  // Only complete pairs are checked and the first matching id wins. For example, "4|2|7|1" with id
  // 7 gives 1.
  for (size_t j = 0; 2 * j + 1 < parts.size(); ++j) {
    if (CommUtil::toInt(parts[2 * j]) == id) {
      return CommUtil::toInt(parts[2 * j + 1]);
    }
  }
  return 0;
}

std::string TKVipUserData::createNewStr(int id, const std::string& text) {
  std::vector<std::string> parts = splitPairs(text);
  size_t n = parts.size();
  engine2d::CCLog("TKVipUserData::createNewStr: %d", static_cast<int>(n));
  bool found = false;
  if (n >= 2) {
    // Every pair with the id is raised, not just the first, and a count already at 2147483647
    // stays there. For example, "4|2|7|1" with id 7 becomes "4|2|7|2".
    for (size_t j = 0; j < n / 2; ++j) {
      if (CommUtil::toInt(parts[2 * j]) == id) {
        long long count = atoll(parts[2 * j + 1].c_str());
        parts[2 * j + 1] = std::to_string(count < 2147483647LL ? count + 1 : count);
        found = true;
      }
    }
  }
  std::string result;
  if (found) {
    // Every entry is written back, an unpaired last one included, so that
    // raising a count never drops what the text held.
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) {
        result += "|";
      }
      result += parts[i];
    }
  } else if (n < 2) {
    // An empty text gets the new pair with no leading separator. For example, "" with id 5 becomes
    // "5|1".
    result = text + std::to_string(id) + "|1";
  } else {
    // For example, "4|2" with id 7 becomes "4|2|7|1".
    result = text + "|" + std::to_string(id) + "|1";
  }
  engine2d::CCLog("TKVipUserData::createNewStr: %s", result.c_str());
  return result;
}

int TKVipUserData::getMaxExp(int level) {
  std::vector<std::string> parts = splitPairs(expThresholdText);
  if (parts.empty()) {
    return 0;
  }
  // For example, with "30|60|90", level 1 needs 60, while level 5 or a negative level gets the
  // last value, 90.
  if (level >= 0 && static_cast<size_t>(level) < parts.size()) {
    return CommUtil::toInt(parts[level]);
  }
  return CommUtil::toInt(parts.back());
}

std::string TKVipUserData::getCurrentReward(int slot) {
  std::vector<std::string> parts = splitPairs(rewardText);
  if (parts.empty() || slot < 0) {
    return std::string();
  }
  // The id of slot s sits at index 2s, and past the end the index wraps by the piece count. For
  // example, with the default ten pieces, slot 6 reads index 12 % 10 = 2, which is "100021".
  size_t i = 2 * static_cast<size_t>(slot);
  if (i >= parts.size()) {
    i %= parts.size();
  }
  return parts[i];
}

int TKVipUserData::getCurrentRewardCnt(int slot) {
  if (rewardText.empty()) {
    engine2d::CCLog("ERROR DATA:getCurrentRewardCnt");
  }
  std::vector<std::string> parts = splitPairs(rewardText);
  if (parts.empty() || slot < 0) {
    return 0;
  }
  // Counts sit at 2s+1 and wrap the same way. For example, slot 5 of ten pieces reads index 11 %
  // 10 = 1, which gives 10.
  size_t i = 2 * static_cast<size_t>(slot) + 1;
  if (i >= parts.size()) {
    i %= parts.size();
  }
  return CommUtil::toInt(parts[i]);
}

void TKVipUserData::openBox() {
  int sum = vipExp + boxExp;
  // Without thresholds there is no level to reach.
  if (splitPairs(expThresholdText).empty() || sum < getMaxExp(vipLevel)) {
    vipExp = sum;
  } else {
    // The new level starts with the box's experience, not with what lay
    // beyond the threshold.
    vipLevel += 1;
    vipExp = boxExp;
  }
}

}  // namespace TillKeep
