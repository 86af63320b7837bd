/*
 * Builds the recharge-offer record and fills it from a server dictionary, then works out the
 * seconds left from its end time.
 */
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

#include <cstdlib>

#include "Util/CommUtil.h"

using engine2d::CCDictionary;

namespace TillKeep {

TKRecAcGame* TKRecAcGame::create() {
  auto* record = new TKRecAcGame();
  record->init();
  record->autorelease();
  return record;
}

bool TKRecAcGame::init() { return true; }

void TKRecAcGame::setData(CCDictionary* data) {
  if (data == nullptr) return;
  auto value = [data](const char* key) { return std::string(data->valueForKey(key)->getCString()); };
  productId = value("productId");
  price = value("price");
  points = value("points");
  payIcon = value("payIcon");
  joinCount = std::atoi(value("joinCount").c_str());
  canBuyCount = std::atoi(value("canBuyCount").c_str());
  startTime = value("startTime");
  endTime = value("endTime");
  // Example: endTime "1000" read at server time 400 gives 600, and an end already past gives a
  // negative value.
  remainTime = std::atoi(endTime.c_str()) - CommUtil::getCurrentTime();
}

}  // namespace TillKeep
