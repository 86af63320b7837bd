/*
 * Splits a script row's text into an action name and its argument and runs that action. Also
 * locates the map objects and free neighbouring tiles that guide characters and arrows aim at.
 * Lookups go through the iso stage's entities for an item id. The stand-point search takes the
 * object's grid size from its building, garbage or activity-garbage row, probes tile layer 1 for
 * tiles with no owner, and records the side it picked in isRight.
 */
#include "Tutorial/TKTAction.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

void TKTAction::performIn(engine2d::CCDictionary* actions, const std::string& text,
                          engine2d::CCObject* registry) {
  // For "showArrow:10010,0:x" the colon is at 9 and the next one at 17, so args is the 7
  // characters "10010,0"; with no second colon, args runs to the end of the text.
  const size_t colon = text.find(':');
  if (actions == nullptr || text.empty() || colon == std::string::npos) return;
  auto* action = dynamic_cast<TKTAction*>(actions->objectForKey(text.substr(0, colon)));
  if (action == nullptr) return;
  const size_t next = text.find(':', colon + 1);
  const std::string args =
      text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
  // Returning when the action already shows this argument lets a row be performed every frame
  // without restarting the action.
  if (action->checkAction(args)) return;
  // The registry is retained before the action and released after it, so both outlive initData and
  // enterAction even if the action tears the guide down.
  if (registry != nullptr) registry->retain();
  action->retain();
  action->initData(args);
  action->enterAction();
  action->release();
  if (registry != nullptr) registry->release();
}

namespace {

bool newbieGuideOpen() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // A missing session counts as the newbie tutorial being closed.
  return session != nullptr && session->useGuide1 != 0;
}

// The item row's size along x (width) or y; the model's own size without a
// row.
int rowSize(const TKEntity* model, bool width) {
  if (model->buildingRow != nullptr) {
    return width ? model->buildingRow->gridWidth : model->buildingRow->gridHeight;
  }
  if (model->garbageRow != nullptr) {
    return width ? model->garbageRow->gridWidth : model->garbageRow->gridHeight;
  }
  if (model->activityGarbageRow != nullptr) {
    return width ? model->activityGarbageRow->gridWidth : model->activityGarbageRow->gridHeight;
  }
  return width ? model->gridWidth : model->gridHeight;
}

bool freeTile(int x, int y) {
  // A tile missing from layer 1 counts as taken, the same as a tile with an owner.
  TKTile* tile = TKTileManager::shared()->getTile(x, y, 1);
  return tile != nullptr && tile->getOwner() == nullptr;
}

}  // namespace

TKIsoEntity* TKTAction::getEntityByItemId(std::string itemId) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  engine2d::CCArray* entities = stage->getEntitiesByItemId(itemId);
  if (entities == nullptr || entities->count() == 0) return nullptr;
  // Outside the newbie tutorial, this id returns only an entity whose model waits to produce; if
  // none does, the result is null even though entities exist.
  if (itemId == "220001" && !newbieGuideOpen()) {
    for (unsigned int i = 0; i < entities->count(); ++i) {
      auto* entity = dynamic_cast<TKIsoEntity*>(entities->objectAtIndex(i));
      if (entity != nullptr && entity->getModel() != nullptr &&
          entity->getModel()->getBuildState() == TKEntity::kWaitingToProduce) {
        return entity;
      }
    }
    return nullptr;
  }
  // Otherwise the first entity is returned; it is null when that element is not a TKIsoEntity.
  return dynamic_cast<TKIsoEntity*>(entities->objectAtIndex(0));
}

engine2d::CCPoint TKTAction::getEntityPositionByItemId(std::string itemId) {
  TKIsoEntity* entity = getEntityByItemId(itemId);
  return entity == nullptr ? engine2d::CCPoint(0, 0) : entity->getPosition();
}

GridPoint TKTAction::getEntityStandByGridPointByItemId(std::string itemId) {
  TKIsoEntity* entity = getEntityByItemId(itemId);
  if (entity == nullptr || entity->getModel() == nullptr) return GridPoint(0, 0);
  const TKEntity* model = entity->getModel();
  const int x = model->isoX;
  const int y = model->isoY;
  const int a = rowSize(model, true);
  const int b = rowSize(model, false);
  // In the newbie tutorial the row above is tried first, from x+a down to x, and then the column
  // right of the object. For x=10, y=20, a=b=2 the order is (12,19), (11,19), (10,19), then
  // (13,20) through (13,24). Both passes set isRight to true.
  if (newbieGuideOpen()) {
    const bool chickenHouse = std::atoi(itemId.c_str()) == 220007;
    for (int j = x + a; j >= x; --j) {
      const int tx = chickenHouse ? j - 5 : j;
      const int ty = chickenHouse ? y - 2 : y - 1;
      if (freeTile(tx, ty)) {
        isRight = true;
        return GridPoint(tx, ty);
      }
    }
    for (int e = y; e <= y + b + 1; ++e) {
      if (freeTile(x + a + 1, e)) {
        isRight = true;
        return GridPoint(x + a + 1, e);
      }
    }
  }
  // Every case then falls back to the column left of the object (y-1 to y+b) and then the row
  // below it (x-1 to x+a); both set isRight to false.
  for (int c = y - 1; c <= y + b; ++c) {
    if (freeTile(x - 1, c)) {
      isRight = false;
      return GridPoint(x - 1, c);
    }
  }
  for (int i = x - 1; i <= x + a; ++i) {
    if (freeTile(i, y + b + 1)) {
      isRight = false;
      return GridPoint(i, y + b + 1);
    }
  }
  // When every probed tile is taken, the result is the row-below corner, and isRight keeps
  // whatever value it had before.
  return GridPoint(x + a, y + b + 1);
}

}  // namespace TillKeep
