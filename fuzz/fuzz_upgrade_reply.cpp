// The game server's answers to two purchases: a workshop star
// ("building/WorkshopLevelUp": the kind's star "lv", "gears_used",
// "cash_cost") and an expansion arch ("building/Buy": its "dataid" and
// "cash_cost"). Any reply text, turned into dictionaries by the reply
// converter, is read as the screen reads it (the whole reply and its "data"):
// the stars must stay 0 to 5, the gears not below 0, the cash within the
// reader's bound of what was guessed, the arch's data id unset or positive.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Net/TKJsonReply.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopStar.h"
#include "engine2d.h"

using namespace TillKeep;

namespace {

const int kBakery = 230012;
const int kCash = 100;

void read(engine2d::CCDictionary* reply) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (session == nullptr || me == nullptr || me->entityList == nullptr) return;
  me->points = kCash;
  TKWorkshop* bakery = TKWorkshop::create();
  bakery->itemId = kBakery;
  bakery->dataId = 7;
  bakery->level = 1;
  bakery->lv = 3;
  bakery->buildingRow = TKModelRows::building(kBakery);
  me->entityList->addObject(bakery);
  session->updatePackageItemCountById(TKWorkshopStar::kGear, 4);
  // A purchase that took 4 gears and 10 cash.
  me->points -= 10;
  session->updatePackageItemCountById(TKWorkshopStar::kGear, -4);
  TKWorkshopStar::takeReply(kBakery, reply, 4, 10);
  if (bakery->lv < 0 || bakery->lv > TKWorkshopStar::kMaxStars) __builtin_trap();
  if (TKWorkshopStar::gearsHeld() < 0) __builtin_trap();
  if (std::abs(me->points - kCash) > 1000000 + 10) __builtin_trap();

  TKEntity* arch = TKEntity::create();
  arch->itemId = 240005;
  arch->dataId = -1;
  const int before = me->points;
  TKBuyExpandArchUI::takeBuyReply(arch, reply, 10);
  if (arch->dataId != -1 && arch->dataId <= 0) __builtin_trap();
  if (std::abs(me->points - before) > 1000000 + 10) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  return fuzzkit::readReply(data, size, read, {"data"}, [](engine2d::CCDictionary* reply) {
    // A fresh player and session for the next input, made within this round.
    if (reply != nullptr) TKGameObjectManager::shared()->reset();
  });
}
