// The windmill help controller reads the game server's "BigPinwheel" record
// (in the load-game answer and in the refresh's answer "data" ->
// "BigPinwheel"). Any reply text, turned into dictionaries by the reply
// converter, is read as the game reads it: the level follows "tint_b"
// without overflow, the send item is never empty, nothing is collectable
// once today's helps are in, and the lists and rules answer for any record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKWinnowerController.h"
#include "FuzzScene.h"
#include "Model/TKWinnowerPlayer.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using TillKeep::TKWinnowerController;
using TillKeep::TKWinnowerPlayer;

namespace {

void check(TKWinnowerController* wind) {
  if (wind->getSendItem().empty()) __builtin_trap();
  CCArray* rows = CCArray::create();
  wind->parseTableViewData(rows);
  wind->getCanReceivePointCnt();
  const bool any = wind->canReceive();
  CCArray* list = wind->getReceiveList();
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* record = dynamic_cast<TKWinnowerPlayer*>(list->objectAtIndex(i));
    if (record == nullptr) __builtin_trap();
    wind->canReceivePoint(record);
    wind->getSendTime(record->gameuid);
  }
  if (any && wind->getReceivedToday() >= wind->getDailyLimit()) __builtin_trap();
  wind->getLevelUpCashNeed();
  wind->getLevelUpMaterialCnt();
  wind->getLevelUpFriendNeed(wind->getLevel());
  wind->getLevelUpDailyLimit(wind->getLevel());
  wind->getFriendListDic()->count();
  wind->canSend(247);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TKWinnowerController* wind = TKWinnowerController::shared();
  CCDictionary* reply =
      TillKeep::TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    wind->start(reply);
    check(wind);
    if (auto* record = dynamic_cast<CCDictionary*>(reply->objectForKey("BigPinwheel"))) {
      wind->start(record);
      check(wind);
    }
    if (auto* inner = dynamic_cast<CCDictionary*>(reply->objectForKey("data"))) {
      if (auto* record = dynamic_cast<CCDictionary*>(inner->objectForKey("BigPinwheel"))) {
        wind->start(record);
        check(wind);
      }
    }
  }
  wind->stop();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
