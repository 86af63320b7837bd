// The developer panel's actions for moving, turning and storing map objects,
// and for visiting neighbours: until the storage dialog exists they call the
// game controller's entry points. (Objects are bought in the shop; the
// purchase helper stays for tests that place objects without it.)
//
// "Select next" picks the next movable object on the stage (the one the
// other actions work on), marks its footprint and scrolls it into view; a
// new purchase is selected too, unmarked.

#include <cstdlib>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCArray;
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

bool devPanelSelectNext() {
  if (stage() == nullptr) return false;
  CCArray* children = stage()->getBuildingLayer()->getChildren();
  if (children == nullptr || children->count() == 0) return false;
  int start = 0;
  if (TKIsoEntity* current = selected()) {
    const unsigned int at = children->indexOfObject(current);
    start = at == engine2d::CC_INVALID_INDEX ? 0 : static_cast<int>(at) + 1;
  }
  const int n = static_cast<int>(children->count());
  for (int i = 0; i < n; ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex((start + i) % n));
    if (entity != nullptr && entity->getModel() != nullptr &&
        entity->getModel()->buildingRow != nullptr) {
      select(entity);
      // Brought into view: a selection off screen is no selection at all.
      CommUtil::isoScrollToPos(entity->getModel()->isoX, entity->getModel()->isoY, 0.5f);
      return true;
    }
  }
  return false;
}

bool devPanelMoveBy(int dx, int dy) {
  TKIsoEntity* entity = selected();
  if (entity == nullptr || entity->getModel() == nullptr) return false;
  TKEntity* model = entity->getModel();
  controller()->setMoveOrigin(entity, GridPoint(model->isoX, model->isoY));
  GridPoint cell(model->isoX + dx, model->isoY + dy);
  if (!controller()->canMoveCheck(stage()->getBuildingLayer(), entity, cell)) return false;
  entity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  entity->moveToGrid(cell.x, cell.y);
  entity->initTiles();
  controller()->doMoved(stage()->getBuildingLayer(), entity);
  return true;
}

bool devPanelRotate() {
  TKIsoEntity* entity = selected();
  if (entity == nullptr || entity->getModel() == nullptr) return false;
  entity->rotate();
  controller()->doRotateCmd(entity);
  return true;
}

bool devPanelStore() {
  // The tap menu's own put-back: links freed, the move left, a refusal
  // undone.
  auto* decoration = dynamic_cast<TKIsoDecoration*>(selected());
  TKEntity* model = decoration != nullptr ? decoration->getModel() : nullptr;
  if (model == nullptr || model->buildingRow == nullptr || model->dataId < 1 ||
      TKModelRows::idOf(model->buildingRow) == TKIsoDecoration::kWinnower) {
    return false;
  }
  select(nullptr);
  decoration->onDecorationRecover();
  return true;
}

void addDevPanelMoveEntries() {
  TKDevPanel::addEntry("Move", "Select next object", [] { devPanelSelectNext(); });
  TKDevPanel::addEntry("Move", "Lift the selected object (then tap to place)", [] {
    if (stage() != nullptr && selected() != nullptr) stage()->liftForMove(selected());
  });
  TKDevPanel::addEntry("Move", "Move one cell right", [] { devPanelMoveBy(1, 0); });
  TKDevPanel::addEntry("Move", "Move one cell left", [] { devPanelMoveBy(-1, 0); });
  TKDevPanel::addEntry("Move", "Move one cell up", [] { devPanelMoveBy(0, 1); });
  TKDevPanel::addEntry("Move", "Move one cell down", [] { devPanelMoveBy(0, -1); });
  TKDevPanel::addEntry("Move", "Rotate", [] { devPanelRotate(); });
  TKDevPanel::addEntry("Move", "Store (decorations)", [] { devPanelStore(); });
  TKDevPanel::addEntry("Visit", "Load the friend list", [] { controller()->doLoadFriendData(true); });
  TKDevPanel::addEntry("Visit", "Visit the next friend", [] {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    CCArray* friends = session != nullptr ? session->gameFriendList : nullptr;
    if (friends == nullptr || friends->count() == 0) {
      controller()->doLoadFriendData(true);
      return;
    }
    static unsigned int next = 0;
    auto* player = dynamic_cast<TKPlayer*>(friends->objectAtIndex(next++ % friends->count()));
    if (player != nullptr) controller()->visitNeighbor(player->gameuid, player->uid, false);
  });
  TKDevPanel::addEntry("Visit", "Go home", [] {
    if (controller()->isVisitFriendHome()) controller()->loadWorld(true, false);
  });
}

}  // namespace TillKeep
