// Developer panel actions for the mine and the wishing well: until their
// dialogs are played by hand, these raise the farm of the local game server
// to the level that opens both (its control request, which the local play
// script allows), open the mine, dig and collect an ore, open the well, make
// a wish, speed it up and collect it.

#include <algorithm>
#include <cmath>
#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMineManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCObject;

namespace TillKeep {

namespace {

const char* const kMine = "Mine";
const char* const kWell = "Wishing well";

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void raiseFarm() {
  TKPlayer* player = me();
  if (player == nullptr || player->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(player->gameuid) +
                           ",\"login\":{\"level\":\"24\",\"exp\":\"11600\",\"coin\":\"" +
                           std::to_string(std::max(player->coin, 8000)) + "\",\"points\":\"" +
                           std::to_string(std::max(player->points, 200)) + "\"}}";
  // The player's own record changed: log in again so that the HUD and the
  // player take the server's level, coins and cash.
  postDevControl("/control/player", body, "the game server changed nothing (is it the local one?)",
                 true);
}

template <class View>
View* firstOnStage() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  engine2d::CCNode* layer = stage != nullptr ? stage->getBuildingLayer() : nullptr;
  CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* view = dynamic_cast<View*>(children->objectAtIndex(i))) return view;
  }
  return nullptr;
}

int ceilDiv(int a, int b) { return b > 0 && a > 0 ? (a + b - 1) / b : 0; }

void openMine() {
  TKIsoMine* mine = firstOnStage<TKIsoMine>();
  if (mine == nullptr || mine->getModel() == nullptr) return;
  TKEntity* model = mine->getModel();
  if (model->dataId < 0) {
    if (!mine->getIsUnlocking()) mine->buyMine();  // the confirmation's OK
    return;
  }
  model->setState();
  if (model->getBuildState() == TKEntity::kConstructing) {
    TKBuildingDefault* row = mine->getBuildingDef();
    const int total = row != nullptr ? TKModelRows::buildTimeOf(row) : 0;
    const int left = model->placeTime + total - CommUtil::getCurrentTime();
    const int speed = row != nullptr ? row->speed_cash : 0;
    mine->speedUpProducing(total > 0 && left > 5
                               ? static_cast<int>(std::ceil(static_cast<double>(speed) *
                                                            (left - 5) / total))
                               : 0);
  } else if (model->getBuildState() == TKEntity::kConstructionComplete) {
    mine->onClick();
  }
}

void dig() {
  TKIsoMine* mine = firstOnStage<TKIsoMine>();
  if (mine == nullptr || mine->getModel() == nullptr || mine->getModel()->level == 0) return;
  auto* tools = static_cast<CCArray*>(mine->currentActionTools()->objectAtIndex(0));
  if (tools->count() == 0) return;
  auto* id = static_cast<engine2d::CCString*>(tools->objectAtIndex(0));
  GameTool* tool = GameTool::create();
  tool->item = TKModelRows::item(id->getCString());
  tool->kind = 0;
  tool->target = mine;
  tool->imageName = std::string(id->getCString()) + ".png";
  CursorController::shared()->setCurrentTool(tool);
  mine->setIsOverMyContent(true);
  mine->onFingerOver();
  mine->setIsOverMyContent(false);
  CursorController::shared()->setCurrentTool(nullptr);
}

void openWell() {
  TKIsoWishingWell* well = firstOnStage<TKIsoWishingWell>();
  if (well == nullptr || well->getModel() == nullptr || well->getModel()->level != 0) return;
  TKWishWell* model = well->getModel();
  // What the unlock dialog takes: the materials the package has, the rest
  // in cash.
  int cash = 0;
  if (model->openItemCounts != nullptr && session() != nullptr) {
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(model->openItemCounts, element) {
      const int id = std::atoi(element->getStrKey());
      const int need = well->getUnlockItemCntById(id);
      const int have = session()->getItemCountInPackageById(id);
      TKItemDefault* row = TKModelRows::item(id);
      if (have < need) cash += (need - have) * (row != nullptr ? std::max(0, row->cash_cost) : 0);
      session()->updatePackageItemCountById(id, -std::min(have, need));
    }
  }
  if (me() != nullptr && cash > 0) me()->updateCashAndCoin(cash, 0);
  well->openWishWell(cash);
}

void makeWish() {
  TKIsoWishingWell* well = firstOnStage<TKIsoWishingWell>();
  TKWishWell* model = well != nullptr ? well->getModel() : nullptr;
  if (model == nullptr || model->level == 0 || model->dataId < 0 || well->isRipeFull()) return;
  for (int slot = 0; slot < std::min(model->grids, 4); ++slot) {
    const bool taken = std::any_of(
        model->producingList->begin(), model->producingList->end(),
        [slot](const TKEntity::ProducingInfo& wish) { return wish.index == slot; });
    if (taken) continue;
    TKBuildingDefault* row = well->getBuildingDef();
    if (row == nullptr || row->input_id == nullptr || row->input_id->count() == 0) return;
    auto* item = static_cast<engine2d::CCString*>(
        row->input_id->objectAtIndex(static_cast<unsigned int>(slot) % row->input_id->count()));
    const int coins = well->getItemCostCoin(item->intValue());
    if (me() == nullptr || me()->coin <= coins) return;
    me()->updateCashAndCoin(0, coins);
    engine2d::CCDictionary* wishes = engine2d::CCDictionary::create();
    wishes->setObject(engine2d::CCString::create(item->getCString()), slot);
    well->addToWishAct(wishes, coins);
    return;
  }
}

void speedUpWish() {
  TKIsoWishingWell* well = firstOnStage<TKIsoWishingWell>();
  TKWishWell* model = well != nullptr ? well->getModel() : nullptr;
  if (model == nullptr || model->producingList->empty()) return;
  const TKEntity::ProducingInfo& wish = model->producingList->front();
  const int left = wish.time - CommUtil::getCurrentTime();
  well->doSpeedAct(wish.index, ceilDiv(left, std::max(1, std::atoi(model->cdTime.c_str()))));
}

}  // namespace

void addDevPanelMineWellEntries() {
  TKDevPanel::addEntry(kMine, "Raise the farm to level 24 with coins and cash", raiseFarm);
  TKDevPanel::addEntry(kMine, "Open the mine (buy, finish, complete)", openMine);
  TKDevPanel::addEntry(kMine, "Dig with the first tool", dig);
  TKDevPanel::addEntry(kMine, "Collect an ore", [] {
    TKIsoMine* mine = firstOnStage<TKIsoMine>();
    if (mine != nullptr && mine->getModel() != nullptr) mine->checkCollect();
  });
  TKDevPanel::addEntry(kWell, "Open the wishing well", openWell);
  TKDevPanel::addEntry(kWell, "Make a wish in a free slot", makeWish);
  TKDevPanel::addEntry(kWell, "Speed up the first wish", speedUpWish);
  TKDevPanel::addEntry(kWell, "Collect a wish", [] {
    TKIsoWishingWell* well = firstOnStage<TKIsoWishingWell>();
    if (well != nullptr && well->getModel() != nullptr) well->checkCollect();
  });
}

}  // namespace TillKeep
