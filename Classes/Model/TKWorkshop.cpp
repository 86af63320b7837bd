/*
 * Runs workshop production and building state. setData parses the queue text ("itemId:start" per
 * entry) into finished and producing lists, using a time rate from the merchant buff and the
 * workshop level. setState then picks one building state from the place time, the build time and
 * those lists, and posts a notification when the state changes. Parsing reads the clock, so the
 * lists hold for the moment setWorkInfo last ran.
 */
#include "Model/TKWorkshop.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/NotifyUtil.h"

namespace TillKeep {

using engine2d::CCInteger;
using engine2d::CCString;

// Example: 600 s at rate 0.85 gives 510.
int TKWorkshop::productionSeconds(TKItemDefault* row, float rate) {
  const int seconds = row == nullptr ? 0 : TKModelRows::secondToOutputOf(row);
  // Truncated: the rate is at most 1, so the product stays in range.
  return static_cast<int>(rate * static_cast<float>(seconds));
}

int TKWorkshop::productionSeconds(TKItemDefault* row) {
  return productionSeconds(row, calculateReduceTimeRate());
}

bool TKWorkshop::init() {
  workshopRow = nullptr;
  // Both lists exist from the start, so views never meet a null list.
  resetProductionLists();
  previousBuildState = kConstructing;
  return true;
}

void TKWorkshop::setData(engine2d::CCDictionary* dict) {
  TKEntity::setData(dict);
  if (workInfo.find(':') == std::string::npos) {
    workInfo.clear();
  }
  setWorkInfo(std::string(workInfo));
  workshopRow = buildingRow;
}

int TKWorkshop::buildSeconds() {
  return buildingRow == nullptr ? 0 : TKModelRows::buildTimeOf(buildingRow);
}

void TKWorkshop::setWorkInfo(const std::string& text) {
  resetProductionLists();
  workInfoText = text;
  std::vector<std::string> entries;
  CommUtil::splitStr(text, ",", entries);
  // The time and the rate are fixed for the whole parse, so every entry is judged at the same
  // moment.
  const int now = CommUtil::getCurrentTime();
  const float rate = calculateReduceTimeRate();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].empty()) continue;  // an idle workshop's empty queue
    std::vector<std::string> parts;
    CommUtil::splitStr(entries[i], ":", parts);
    std::string id = parts.empty() ? std::string() : parts[0];
    int start = parts.size() > 1 ? CommUtil::toInt(parts[1]) : 0;
    TKItemDefault* row = TKModelRows::item(id);
    if (row == nullptr) {
      engine2d::CCLog("TKWorkshop::setWorkInfo fail, item not found. ItemId=%s", id.c_str());
      continue;
    }
    ProducingInfo info;
    info.itemIdText = id;
    info.index = static_cast<int>(i);
    // Durations are whole seconds, added to the start in integers: a server
    // time in single precision would be off by up to two minutes.
    if (static_cast<long long>(now) >=
        static_cast<long long>(start) + productionSeconds(row, rate)) {
      info.time = start;
      producedList->push_back(info);
      continue;
    }
    // Example: the first running entry starts at 1000 with a 600 s duration, so the next entry's
    // start becomes 1600 whatever the text said.
    if (!producingList->empty()) {
      // Queued products start when the one before them ends.
      const ProducingInfo& last = producingList->back();
      start = CommUtil::clampToInt(static_cast<long long>(last.time) +
                                   productionSeconds(TKModelRows::item(last.itemIdText), rate));
    }
    info.time = start;
    producingList->push_back(info);
  }
}

float TKWorkshop::calculateReduceTimeRate() {
  float rate = 1.0f;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (session != nullptr && session->merchantBuffId == 3 &&
      session->merchantBuffExpireTime > CommUtil::getCurrentTime()) {
    rate = 0.85f;
  }
  int id = buildingRow == nullptr ? 0 : TKModelRows::idOf(buildingRow);
  if (id == 230012 || id == 230033 || id == 280001) {
    static const float kRates[] = {0.95f, 0.9f, 0.85f, 0.8f, 0.75f};
    if (lv >= 1 && lv <= 5) {
      rate = kRates[lv - 1];
    }
  } else if (lv == 3) {
    rate = 0.85f;
  } else if (lv == 4) {
    rate = 0.8f;
  }
  return rate;
}

// previousBuildState is overwritten on every call, so after a repeated call it equals the current
// state. The notification carries the new state and is posted only on a change.
void TKWorkshop::setBuildingState(BuildingState newState) {
  previousBuildState = buildState;
  if (newState != buildState) {
    buildState = newState;
    NotifyUtil::shared()->postNotification("WORKSHOP_STATE_CHANGE", CCInteger::create(newState));
  }
}

bool TKWorkshop::isPlaced() { return placeTime > 0; }

// The elapsed time is taken in 64 bits, and only level 0 counts as under construction.
bool TKWorkshop::isConstructing() {
  return placeTime != 0 && level == 0 &&
         static_cast<long long>(CommUtil::getCurrentTime()) - placeTime < buildSeconds();
}

// A build time of at least 1 s is required, so a building with zero build time never reports
// completion.
bool TKWorkshop::isConstructionComplete() {
  int build = buildSeconds();
  return isPlaced() && placeTime != 0 && build >= 1 &&
         static_cast<long long>(CommUtil::getCurrentTime()) - placeTime >= build && level == 0;
}

bool TKWorkshop::isWaittingProducing() {
  return dataId >= 1 && isPlaced() && !isConstructing() && workInfoText != "0";
}

bool TKWorkshop::isProducing() {
  return isPlaced() && !isConstructing() && producingList != nullptr && !producingList->empty();
}

bool TKWorkshop::isProductingHalfPassed() { return false; }

bool TKWorkshop::isReadyToHarvest() {
  return isPlaced() && !isConstructing() && producedList != nullptr && !producedList->empty();
}

// The checks run in a fixed order and the first match wins: new, constructing, complete, ready to
// harvest, waiting, producing. When none matches, the state stays as it was.
void TKWorkshop::setState() {
  if (!isPlaced()) {
    setBuildingState(kNew);
  } else if (isConstructing()) {
    setBuildingState(kConstructing);
  } else if (isConstructionComplete()) {
    setBuildingState(kConstructionComplete);
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    // The tutorial notice is posted only with the guide flag set and for building 230013.
    if (session != nullptr && session->useGuide1 != 0 && workshopRow != nullptr &&
        TKModelRows::idOf(workshopRow) == 230013) {
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                             CCString::create("completed230013"));
    }
  } else if (isReadyToHarvest()) {
    setBuildingState(kReadyToHarvest);
  } else if (isWaittingProducing()) {
    setBuildingState(kWaitingToProduce);
  } else if (isProducing()) {
    setBuildingState(isProductingHalfPassed() ? kProducingHalfPassed : kProducing);
  }
}

}  // namespace TillKeep
