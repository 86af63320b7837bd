// The guard dog reads the game server's guard records ("friendAntiStealTime"
// of the load-game and visit answers: the packages, the end time, the
// feature flag) and its answer to a purchase ("cost", "int_a"). Any reply
// text, turned into dictionaries by the reply converter, is read as the game
// reads it: end times are never negative, a package is whole (a cost and an
// hour count, neither negative, at most ten years) or none at all, and the
// remaining-time texts are made for any end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKGuardController.h"
#include "FuzzScene.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using TillKeep::TKGuardController;

namespace {

void check(TKGuardController* guard) {
  if (guard->getMyGuardEndTime() < 0 || guard->getFriendGuardEndTime() < 0) __builtin_trap();
  for (int i = -1; i <= guard->getPackageCount(); ++i) {
    const int cost = guard->getCostPointsByTag(i);
    const int hours = guard->getHoursByTag(i);
    if ((cost < 0) != (hours < 0)) __builtin_trap();
    if (cost < -1 || hours < -1 || hours > 24 * 3650) __builtin_trap();
    if ((i < 0 || i >= guard->getPackageCount()) && cost != -1) __builtin_trap();
  }
  const std::string left = guard->getLeftTime(guard->getMyGuardEndTime());
  if (left.empty()) __builtin_trap();
  guard->getRemianTimeToSecond(guard->getFriendGuardEndTime());
  guard->isFriendGuardingState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TKGuardController* guard = TKGuardController::shared();
  guard->reset();
  CCDictionary* reply =
      TillKeep::TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    guard->parseUserGuardData(reply);
    guard->parseFriendGuardData(reply);
    check(guard);
    if (auto* record = dynamic_cast<CCDictionary*>(reply->objectForKey("friendAntiStealTime"))) {
      guard->parseUserGuardData(record);
      check(guard);
    }
    // The same text as a purchase's answer (no player: the cash is left).
    guard->onPurchaseAnswer(reply, 5);
    if (auto* inner = dynamic_cast<CCDictionary*>(reply->objectForKey("data"))) {
      guard->onPurchaseAnswer(inner, 12);
    }
    check(guard);
  }
  guard->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
