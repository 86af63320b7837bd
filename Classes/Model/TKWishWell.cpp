/*
 * Reads the wishing well's settings and its queue. setWishWellData turns each non-empty setting
 * text into a retained dictionary (open item counts by id, wish entry parts, times, grid points
 * and upgrade coins by position); setData then parses the queue in the well's own format.
 * hoursText formats spans for the dialogs.
 */
#include "Model/TKWishWell.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> parts;
  CommUtil::splitStr(text, separator, parts);
  return parts;
}

// A new autoreleased dictionary mapping "0", "1", ... to the entries of
// `text`.
CCDictionary* entriesByIndex(const std::string& text) {
  // Example: "30,60,90" gives {"0":"30", "1":"60", "2":"90"}.
  CCDictionary* dict = CCDictionary::create();
  std::vector<std::string> entries = split(text, ",");
  for (size_t i = 0; i < entries.size(); ++i) {
    dict->setObject(CCString::create(entries[i]), std::to_string(i));
  }
  return dict;
}

}  // namespace

TKWishWell::~TKWishWell() {
  CC_SAFE_RELEASE(openItemCounts);
  CC_SAFE_RELEASE(wishingItemParts);
  CC_SAFE_RELEASE(wishingTimeByIndex);
  CC_SAFE_RELEASE(gridPointByIndex);
  CC_SAFE_RELEASE(upgradeCoinByIndex);
}

bool TKWishWell::init() { return true; }

void TKWishWell::setData(CCDictionary* dict) {
  TKEntity::setData(dict);
  costCoin = dict == nullptr ? 0 : dict->valueForKey("cost_coin")->intValue();
  // A queue text without any colon is treated as an empty queue.
  if (workInfo.find(':') == std::string::npos) {
    workInfo.clear();
  }
  setWorkInfo(std::string(workInfo));
  workshopRow = buildingRow;
}

// Example: "1001:2:500,1002:0:0" puts both entries in producingList with index 0 and index 1.
// Unknown ids are skipped but still use up their position.
void TKWishWell::setWorkInfo(const std::string& text) {
  resetProductionLists();
  workInfoText = text;
  std::vector<std::string> entries = split(text, ",");
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<std::string> parts = split(entries[i], ":");
    std::string id = parts.empty() ? std::string() : parts[0];
    if (TKModelRows::item(id) == nullptr) {
      engine2d::CCLog("TKWorkshop::setWorkInfo fail, item not found. ItemId=%s", id.c_str());
      continue;
    }
    ProducingInfo info;
    info.itemIdText = id;
    info.extra = parts.size() > 1 ? CommUtil::toInt(parts[1]) : 0;
    info.time = parts.size() > 2 ? CommUtil::toInt(parts[2]) : 0;
    info.index = static_cast<int>(i);
    (i < 4 ? producingList : producedList)->push_back(info);
  }
}

void TKWishWell::setWishWellData(CCDictionary* settings) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // The level is taken once, when the settings are read.
  playerLevel = player == nullptr ? 0 : player->level;
  // Both lists exist after this call, even when the settings are null.
  if (producingList == nullptr) {
    producingList = new ProducingList();
  }
  if (producedList == nullptr) {
    producedList = new ProducingList();
  }
  if (settings == nullptr) {
    return;
  }
  auto text = [settings](const char* key) {
    return std::string(settings->valueForKey(key)->getCString());
  };
  openItemsText = text("openItems");
  wishingItemsText = text("wishingItems");
  wishingTimesText = text("wishingTimes");
  gridPointsText = text("gridPoints");
  cdTime = text("cdTime");
  upgradeCoinText = text("upgradeCoin");

  if (!openItemsText.empty()) {
    CCDictionary* counts = CCDictionary::create();
    for (const std::string& entry : split(openItemsText, ",")) {
      std::vector<std::string> parts = split(entry, ":");
      // Example: "5001:3,5002" maps only 5001, to "3".
      if (parts.size() >= 2) {  // an entry without a count has nothing to map
        counts->setObject(CCString::create(parts[1]), parts[0]);
      }
    }
    assignRetained(openItemCounts, counts);
  }
  if (!wishingItemsText.empty()) {
    CCDictionary* items = CCDictionary::create();
    std::vector<std::string> entries = split(wishingItemsText, ",");
    for (size_t i = 0; i < entries.size(); ++i) {
      CCArray* parts = CCArray::create();
      for (const std::string& part : split(entries[i], ":")) {
        parts->addObject(CCString::create(part));
      }
      // Each wish entry keeps its colon parts as an array under its position.
      items->setObject(parts, std::to_string(i));
    }
    assignRetained(wishingItemParts, items);
  }
  if (!wishingTimesText.empty()) {
    assignRetained(wishingTimeByIndex, entriesByIndex(wishingTimesText));
  }
  if (!gridPointsText.empty()) {
    assignRetained(gridPointByIndex, entriesByIndex(gridPointsText));
  }
  if (!upgradeCoinText.empty()) {
    assignRetained(upgradeCoinByIndex, entriesByIndex(upgradeCoinText));
  }
}

// Example: 5400 s gives (540000 + 1800) / 3600 = 150 hundredths, so "1" plus ".50", trimmed to
// "1.5". A span of 17 s rounds to 0 hundredths and gives "0".
std::string TKWishWell::hoursText(int seconds) {
  if (seconds <= 0) return "0";
  // Hundredths of an hour, rounded half up, in integers: 10.5 h keeps its
  // whole part whatever the number of digits.
  const long long hundredths = (static_cast<long long>(seconds) * 100 + 1800) / 3600;
  std::string text = std::to_string(hundredths / 100);
  const int fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", fraction);
    std::string decimals(digits);
    // At most one trailing zero can occur, because a zero fraction is handled above.
    if (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

}  // namespace TillKeep
