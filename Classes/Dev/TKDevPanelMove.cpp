// Buying a map object without the shop: a new view of a building row, bought
// onto a cell through the game controller and selected. Tests and tools place
// objects with it; players buy in the shop and move, turn and store by
// holding an object and through its tap menu.

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCPoint;

namespace TillKeep {

namespace {

TKIsoEntity* g_selected = nullptr;  // retained

TKGameController* controller() { return TKGameController::shared(); }
TKGameIsoStageLayer* stage() { return controller()->getIsoStage(); }

// The selection; `mark` draws its footprint grid (a purchase is selected
// without one: it stands where it was bought and needs no mark).
void select(TKIsoEntity* entity, bool mark = true) {
  if (g_selected != nullptr) g_selected->setIsDrawGrid(false);
  CC_SAFE_RETAIN(entity);
  CC_SAFE_RELEASE(g_selected);
  g_selected = entity;
  if (entity != nullptr) entity->setIsDrawGrid(mark);
}

// The selection, when it is still on the stage.
TKIsoEntity* selected() {
  if (g_selected != nullptr && g_selected->getParent() == nullptr) select(nullptr);
  return g_selected;
}

// The cell at the middle of the window.
GridPoint centreCell() {
  TKGameIsoStageLayer* s = stage();
  const engine2d::CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  return TKMap::openGlToGrid(
      s->getBgLayer()->convertToNodeSpace(CCPoint(win.width / 2, win.height / 2)));
}

// The free cell for `view` nearest to `from`, searched ring by ring.
bool freeCellNear(TKIsoEntity* view, GridPoint from, GridPoint& out) {
  for (int r = 0; r < 40; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        GridPoint cell(from.x + dx, from.y + dy);
        if (controller()->canMoveCheck(stage()->getBuildingLayer(), view, cell)) {
          out = cell;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

TKIsoEntity* devPanelMakeView(int itemId) {
  TKBuildingDefault* row = TKModelRows::building(itemId);
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (row == nullptr || player == nullptr) return nullptr;
  TKEntity* model = player->createTKEntityByItemId(itemId);
  if (model == nullptr) return nullptr;
  TKIsoEntity* view = nullptr;
  if (row->type == "farmland") {
    view = TKIsoFarm::create();
  } else {
    // Until every kind has its view, the others are bought as decorations
    // are: a map object of the row's footprint.
    view = TKIsoDecoration::create();
  }
  if (view == nullptr) return nullptr;
  view->initData(model);
  view->initSkin();
  return view;
}

bool devPanelBuy(int itemId, GridPoint* at) {
  if (stage() == nullptr || controller()->isVisitFriendHome()) return false;
  TKIsoEntity* view = devPanelMakeView(itemId);
  if (view == nullptr) return false;
  GridPoint cell;
  if (at != nullptr) {
    cell = *at;
  } else if (!freeCellNear(view, centreCell(), cell)) {
    return false;
  }
  view->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  view->retain();  // the caller's reference of the purchase
  controller()->doBuyIsoEntity(view);
  select(view, false);
  view->release();
  return true;
}

TKIsoEntity* devPanelSelected() { return selected(); }

void devPanelSelect(TKIsoEntity* entity) { select(entity); }

}  // namespace TillKeep
