// The recharge dialog reads the game server's package records ("rechargeCash"
// and "rechargeCoin" of the load-game answer, as the session lists them) and
// the first-recharge offer ("payActivityData" of the login answer). Any reply
// text, turned into dictionaries by the reply converter, is read as the game
// reads it: a record's fields come out as text or a number (missing ones
// empty or 0), the shortfall price is never below 0, and the offer's counts
// and seconds left are whatever the numbers say, without a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKJsonReply.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using TillKeep::TKRechargeLayer;

namespace {

void readRecords(CCDictionary* packages) {
  if (packages == nullptr) return;
  TillKeep::TKGameSession* session = TillKeep::TKGameSession::create();
  CCArray* list = CCArray::create();
  session->_initRechargeData(list, packages);
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* record = dynamic_cast<CCArray*>(list->objectAtIndex(i));
    for (int field = -1; field <= 5; ++field) {
      TKRechargeLayer::_getCashDataStr(record, field);
      const double value = TKRechargeLayer::_getCashDataInt(record, field);
      const int coins = value > 0 && value < 1e9 ? static_cast<int>(value) : 1;
      if (TKRechargeLayer::lackCoinCash(coins, 100) < 0) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  CCDictionary* reply =
      TillKeep::TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TillKeep::TKRecAcGame* offer = TillKeep::TKRecAcGame::create();
    offer->setData(reply);
    if (auto* inner = dynamic_cast<CCDictionary*>(reply->objectForKey("payActivityData"))) {
      offer->setData(inner);
    }
    readRecords(dynamic_cast<CCDictionary*>(reply->objectForKey("rechargeCash")));
    readRecords(dynamic_cast<CCDictionary*>(reply->objectForKey("rechargeCoin")));
  }
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
