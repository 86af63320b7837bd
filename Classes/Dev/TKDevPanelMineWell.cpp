// Developer panel actions for the mine: until its dialogs are played by
// hand, these raise the farm of the local game server to the level that opens
// the mine and the wishing well (its control request, which the local play
// script allows), open the mine, dig and collect an ore. The wishing well is
// played through its own dialogs (a tap on the well).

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
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCObject;

namespace TillKeep {

namespace {

const char* const kMine = "Mine";

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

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

}  // namespace

void addDevPanelMineWellEntries() {
  TKDevPanel::addEntry(kMine, "Raise the farm to level 24 with coins and cash", raiseFarm);
  TKDevPanel::addEntry(kMine, "Open the mine (buy, finish, complete)", openMine);
  TKDevPanel::addEntry(kMine, "Dig with the first tool", dig);
  TKDevPanel::addEntry(kMine, "Collect an ore", [] {
    TKIsoMine* mine = firstOnStage<TKIsoMine>();
    if (mine != nullptr && mine->getModel() != nullptr) mine->checkCollect();
  });
}

}  // namespace TillKeep
