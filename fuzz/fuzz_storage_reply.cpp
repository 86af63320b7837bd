// The storage and land-expansion dialogs read the game server's answers to
// "building/StorageUpgrade" (the next step's requirement under "data", the
// cash charged under "cost", what was taken of each material under
// "used"), to "BuyItemCommand" (the charge under "cost": "points" and
// "coin") and to "building/GarbageLockedSpaceDestroy" (the coins charged
// under "cost"). Any reply text, turned into dictionaries by the reply
// converter, is read by all three after a purchase the screen paid; each
// must end cleanly: the purse moves by no more than a charge the reply may
// name, no package count goes below 0, and a text requirement is taken as
// it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/ShopUtil.h"
#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "engine2d.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using namespace TillKeep;

namespace {

constexpr long long kStart = 1000000;

void checkPurse(TKPlayer* me, long long lowest, long long highest, bool cash) {
  const long long now = cash ? me->points : me->coin;
  if (now < lowest || now > highest) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    session->setLoadGameData(engine2d::CCDictionary::create());
    const int most = ShopUtil::kMostCharged;
    auto* inner = dynamic_cast<engine2d::CCDictionary*>(reply->objectForKey("data"));
    engine2d::CCDictionary* answer = inner != nullptr ? inner : reply;

    // A storage step the screen paid 6 cash for, taking 4, 4 and 1.
    me->points = static_cast<int>(kStart);
    session->freightMaterial = "unchanged";
    const std::vector<std::pair<std::string, int>> taken = {
        {"100004", 4}, {"100005", 4}, {"100006", 1}};
    StorageLayer::readUpgradeReply(StorageLayer::kSeedStorage, 6, taken, answer);
    checkPurse(me, kStart - most + 6, kStart + 6, true);
    for (const auto& item : taken) {
      if (session->getItemCountInPackageById(item.first) < 0) __builtin_trap();
    }
    if (session->freightMaterial != "unchanged") __builtin_trap();
    if (auto* next = dynamic_cast<engine2d::CCString*>(answer->objectForKey("data"))) {
      if (session->seedMaterial != next->getCString()) __builtin_trap();
    }

    // A material bought for 8 cash.
    me->points = static_cast<int>(kStart);
    me->coin = static_cast<int>(kStart);
    ShopUtil::followPurchaseReply(8, answer);
    checkPurse(me, kStart - most + 8, kStart + 8, true);
    checkPurse(me, kStart - most, kStart, false);

    // A patch paid 500 coins for.
    me->coin = static_cast<int>(kStart);
    EnlargeHome::readExpansionReply(500, answer);
    checkPurse(me, kStart - most + 500, kStart + 500, false);
  }
  // A fresh player and session for the next input, made within this run.
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  gamekit::resetScrollingTexts();  // the level-up message the reply floats
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
