/*
 * Reads star prices from a workshop kind's building row and counts held gears in the session
 * package, then carries out a star purchase on the own farm. upgrade takes the gears and cash at
 * once, raises the kind's models found by modelsOf, redraws their views and sends the command. A
 * TKCommandUndo attached to it either reverses exactly that purchase on refusal or passes the
 * answer to takeReply, which replaces the local guesses with the server's figures. figure reads
 * those figures so that a missing or malformed entry leaves the guess standing.
 */
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopStar.h"

#include <algorithm>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Figures of an answer are taken within this range: a broken answer must
// not push the purse out of all proportion.
const int kMostFigure = 1000000;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// The models of the kind on the own farm.
std::vector<TKEntity*> modelsOf(int itemId) {
  std::vector<TKEntity*> out;
  TKPlayer* me = player();
  CCArray* list = me != nullptr ? me->entityList : nullptr;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(list->objectAtIndex(i));
    if (model != nullptr && model->itemId == itemId) out.push_back(model);
  }
  return out;
}

// The crown look and the upgrade mark of every shown workshop of the kind.
void redraw(int itemId) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCArray* views = stage != nullptr ? stage->getEntitiesByItemId(itemId) : nullptr;
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    if (auto* view = dynamic_cast<TKIsoWorkshop*>(views->objectAtIndex(i))) {
      view->playBuildAnimation();
      view->updateUpgradeMark();
    }
  }
}

// Only plain digit strings of at most nine characters are read, which keeps std::stoi inside int
// range; an empty string, a sign or any other character gives the fallback. For example "1234567"
// becomes 1000000 and "12a" gives the fallback.
int figure(CCDictionary* data, const char* key, int fallback) {
  auto* text = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  if (text == nullptr) return fallback;
  const std::string value = text->getCString();
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos) {
    return fallback;
  }
  return std::min(kMostFigure, std::stoi(value));
}

}  // namespace

bool TKWorkshopStar::isSharedStar(int itemId) {
  return itemId == 230012 || itemId == 230033 || itemId == 280001;
}

// Returns 0 for a null row, for stars outside 0..4, for a cost list shorter than stars + 1 and for
// a negative entry, so callers can treat 0 as nothing to buy.
int TKWorkshopStar::gearsForNext(TKBuildingDefault* row, int stars) {
  if (row == nullptr || stars < 0 || stars >= kMaxStars) return 0;
  CCArray* costs = row->gear_cost;
  if (costs == nullptr || static_cast<unsigned int>(stars) >= costs->count()) return 0;
  auto* cost = dynamic_cast<CCString*>(costs->objectAtIndex(static_cast<unsigned int>(stars)));
  return cost != nullptr ? std::max(0, cost->intValue()) : 0;
}

int TKWorkshopStar::gearsHeld() {
  return session() != nullptr ? session()->getItemCountInPackageById(kGear) : 0;
}

// Example: the next star costs 12 gears and 5 are held, so 5 × 7 = 35 cash; with 20 held it is 0.
int TKWorkshopStar::cashNeeded(TKBuildingDefault* row, int stars) {
  return kCashPerGear * std::max(0, gearsForNext(row, stars) - gearsHeld());
}

void TKWorkshopStar::setStars(int itemId, int stars) {
  for (TKEntity* model : modelsOf(itemId)) model->lv = stars;
  redraw(itemId);
}

bool TKWorkshopStar::upgrade(TKIsoWorkshop* workshop, bool useCash, std::function<void()> done) {
  TKEntity* model = workshop != nullptr ? workshop->getModel() : nullptr;
  TKBuildingDefault* row = model != nullptr ? model->buildingRow : nullptr;
  TKPlayer* me = player();
  if (row == nullptr || me == nullptr || session() == nullptr ||
      TKGameController::shared()->isVisitFriendHome()) {
    return false;
  }
  const int itemId = row->id;
  const int stars = model->lv;
  const int need = gearsForNext(row, stars);
  // A need of 0 covers both five stars and a kind without a price entry.
  if (need <= 0) return false;
  const int held = gearsHeld();
  const int missing = std::max(0, need - held);
  if (missing > 0 && !useCash) return false;
  const int cash = useCash ? missing * kCashPerGear : 0;
  if (!me->playerPointIsEnough(cash)) return false;

  // The gears held go in; the cash pays for the rest.
  const int gears = std::min(need, held);
  // Example: need 12, held 5, useCash: 5 gears leave the package and 35 cash is charged; with 20
  // held, 12 gears leave and no cash is charged.
  if (gears > 0) session()->updatePackageItemCountById(kGear, -gears);
  if (cash > 0) me->updateCashAndCoin(cash, 0);
  std::vector<TKEntity*> raised = modelsOf(itemId);
  // The workshop's own model joins the list even when the player's entity list lacks it, so the
  // shown workshop gets its star and the undo covers it.
  if (std::find(raised.begin(), raised.end(), model) == raised.end()) raised.push_back(model);
  for (TKEntity* each : raised) each->lv = stars + 1;
  redraw(itemId);

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopLevelUp");
  command->add("points", cash);
  command->add("itemid", itemId);
  command->add("useCash", useCash ? 1 : 0);
  // This purchase's own undo: the gears and cash it took come back and
  // the workshops it raised lose that one star.
  TKCommandUndo* undo = TKCommandUndo::create();
  for (TKEntity* each : raised) undo->keep(each);
  // Captures this purchase's counts by value, so a refusal returns exactly what was taken; each
  // star is floored at 0.
  undo->onRefused = [raised, itemId, gears, cash](TKNetResult*) {
    if (gears > 0 && session() != nullptr) session()->updatePackageItemCountById(kGear, gears);
    if (cash > 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
    for (TKEntity* each : raised) each->lv = std::max(0, each->lv - 1);
    redraw(itemId);
  };
  // done runs only on this reply path, after takeReply, and never on refusal.
  undo->onReply = [itemId, gears, cash, done](TKNetResult* result) {
    takeReply(itemId, result != nullptr ? result->getResultData() : nullptr, gears, cash);
    if (done) done();
  };
  undo->attachTo(command);
  command->doSend();
  return true;
}

void TKWorkshopStar::takeReply(int itemId, CCDictionary* data, int gearsTaken, int cashTaken) {
  if (data == nullptr) return;
  // A missing or malformed "lv" gives -1 and the stars stay as they are; a value above five is
  // also ignored.
  const int stars = figure(data, "lv", -1);
  if (stars >= 0 && stars <= kMaxStars) setStars(itemId, stars);
  // The server cannot have used more gears than the package held.
  const int used = std::min(figure(data, "gears_used", gearsTaken), gearsTaken + gearsHeld());
  if (used != gearsTaken && session() != nullptr) {
    session()->updatePackageItemCountById(kGear, gearsTaken - used);
  }
  // Example: 35 taken, answer says 40: updateCashAndCoin(5, 0) charges the difference, following
  // the sign of the charge in upgrade and its negation in the undo.
  const int charged = figure(data, "cash_cost", cashTaken);
  if (charged != cashTaken && player() != nullptr) {
    player()->updateCashAndCoin(charged - cashTaken, 0);
  }
}

}  // namespace TillKeep
