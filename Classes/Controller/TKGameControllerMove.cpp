// Where a map object may stand, and telling the server where a moved object
// ended and which way a turned one faces. The server decides: a refused move
// puts the object back where the server has it, a refused turn turns it
// back.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/TKLayerUtil.h"
#include "Util/TKRect.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCArray;
using engine2d::CCCallFuncO;
using engine2d::CCNode;
using engine2d::CCObject;

namespace TillKeep {

namespace {

// The band kept free for the road through the farm.
constexpr int kBandMinX = 28;
constexpr int kBandMaxX = 56;
constexpr int kBandMinY = 25;
constexpr int kBandMaxY = 31;
// Objects reach this far down only for the one item made for it.
constexpr int kDeepRow = 70;
constexpr int kDeepItem = 231000;

bool inBand(int x, int y) {
  return x >= kBandMinX && x <= kBandMaxX && y >= kBandMinY && y <= kBandMaxY;
}

bool isZooAnimal(CCObject* node) {
  auto* sprite = dynamic_cast<TKIsoSprite*>(node);
  return sprite != nullptr && sprite->getClassName() == "TKIsoNewAnimal";
}

bool isPet(CCObject* node) {
  auto* sprite = dynamic_cast<TKIsoSprite*>(node);
  return sprite != nullptr && sprite->getClassName() == "TKIsoPet";
}

int rowItemId(TKIsoEntity* entity) {
  TKEntity* model = entity->getModel();
  if (model == nullptr || model->buildingRow == nullptr) return 0;
  return TKModelRows::idOf(model->buildingRow);
}

std::string rowType(TKEntity* model) {
  return model != nullptr && model->buildingRow != nullptr ? model->buildingRow->type
                                                           : std::string();
}

// A linked object other than `self` owning the tile (x, y).
TKIsoEntity* linkedOwner(int x, int y, TKIsoEntity* self) {
  TKTile* tile = TKTileManager::shared()->getTile(x, y, 1);
  if (tile == nullptr) return nullptr;
  TKIsoEntity* owner = tile->getOwner();
  if (owner == nullptr || owner == self || !owner->isLinkIso()) return nullptr;
  return owner;
}

// Puts the object on (x, y) again: the view, the model and the tiles.
void placeAt(TKIsoEntity* entity, int x, int y) {
  entity->moveToGrid(x, y);
  entity->setPosition(TKMap::gridToOpengl(x, y));
  entity->initTiles();
  if (entity->getParent() != nullptr) TKLayerUtil::shared()->renderScene(entity->getParent());
}

// One sent move or turn: the object and where the server has it, so that a
// refusal can put it back.
class PlaceRequest : public CCObject {
 public:
  static PlaceRequest* create(TKIsoEntity* entity, const GridPoint& from,
                              const std::string& direction) {
    auto* request = new PlaceRequest();
    request->entity = entity;
    entity->retain();
    request->from = from;
    request->direction = direction;
    request->autorelease();
    return request;
  }
  ~PlaceRequest() override {
    CC_SAFE_RELEASE(entity);
    for (TKIsoEntity* other : covered) other->release();
  }

  void onMoved(CCObject*) {
    // The server has the object on the cell this move sent.
    TKGameController::shared()->doMoveSuccess(nullptr);
    noteServerCell();
  }
  void onMoveRefused(CCObject*);
  void onRotated(CCObject*) { TKGameController::shared()->doRotateSuccess(nullptr); }
  void onRotateRefused(CCObject*) {
    TKEntity* model = entity->getModel();
    if (model == nullptr) return;
    model->direction = direction;
    entity->setScaleX(direction == "1" ? -1.0f : 1.0f);
    entity->initTiles();
    // The objects the turned footprint covered own their tiles again.
    for (TKIsoEntity* other : covered) {
      if (other->getParent() != nullptr && other->getModel() != nullptr) other->initTiles();
    }
  }

  void noteServerCell();

  TKIsoEntity* entity = nullptr;
  GridPoint from;    // where the server had it when the move was sent
  GridPoint target;  // the cell the move sent
  std::string direction;
  // Other objects (retained) on the tiles the turn took.
  std::vector<TKIsoEntity*> covered;
};

}  // namespace

namespace movestate {
// Where the server has each placed object (by data id), as far as this
// session has seen it: the start of the next refused move's way back.
std::map<int, GridPoint>& serverCells() {
  static std::map<int, GridPoint> cells;
  return cells;
}
// Moves sent and not answered yet, by data id.
std::map<int, int>& movesInFlight() {
  static std::map<int, int> counts;
  return counts;
}
void answered(int dataId) {
  auto it = movesInFlight().find(dataId);
  if (it != movesInFlight().end() && --it->second <= 0) movesInFlight().erase(it);
}
}  // namespace movestate

void PlaceRequest::noteServerCell() {
  TKEntity* model = entity->getModel();
  if (model == nullptr) return;
  movestate::serverCells()[model->dataId] = target;
  movestate::answered(model->dataId);
}

void PlaceRequest::onMoveRefused(CCObject*) {
  TKEntity* model = entity->getModel();
  if (model == nullptr) return;
  // Replies come in sending order: by now every earlier move of the object
  // has been answered, and the server has it where the last accepted one put
  // it.
  auto known = movestate::serverCells().find(model->dataId);
  const GridPoint back = known != movestate::serverCells().end() ? known->second : from;
  movestate::answered(model->dataId);
  engine2d::CCLog("move of %d refused: back to (%d, %d)", model->dataId, back.x, back.y);
  placeAt(entity, back.x, back.y);
}

void TKGameController::setMoveOrigin(TKIsoEntity* entity, const GridPoint& cell) {
  if (entity == nullptr || entity->getModel() == nullptr) return;
  const int dataId = entity->getModel()->dataId;
  // With no move of it on the way, the object stands where the server has
  // it; otherwise the answers of those moves tell.
  if (movestate::movesInFlight().count(dataId) == 0) {
    movestate::serverCells()[dataId] = cell;
  } else {
    movestate::serverCells().emplace(dataId, cell);
  }
}

void TKGameController::clearMoveState() {
  movestate::serverCells().clear();
  movestate::movesInFlight().clear();
}

bool TKGameController::canMoveCheck(CCNode* layer, TKIsoEntity* entity, GridPoint& cell) {
  if (layer == nullptr || entity == nullptr) return true;
  if (isZooAnimal(entity)) {
    TKTile* tile = TKTileManager::shared()->getTile(cell.x, cell.y, 1);
    return tile != nullptr && tile->getisWalkable();
  }
  if (!moveCheck(entity, cell)) return false;
  TKGameIsoStageLayer* stage = getIsoStage();
  CCNode* floor = stage != nullptr ? stage->getFloorLayer() : nullptr;
  if (floor != nullptr && floor != layer && moveCheckOver(floor, entity, cell)) return false;
  return !moveCheckOver(layer, entity, cell);
}

bool TKGameController::moveCheck(TKIsoEntity* entity, GridPoint& cell) {
  const int x = cell.x;
  const int y = cell.y;
  TKRect footprint(x, y, 1, 1);
  if (entity != nullptr) entity->getIsoRect(footprint);
  const int w = footprint.width;
  const int h = footprint.height;
  const int itemId = entity != nullptr ? rowItemId(entity) : 0;
  if (inBand(x, y)) return false;
  if (inBand(x + w, y + h)) return false;
  if (x >= kBandMinX && x <= kBandMaxX && y <= kBandMinY && y + h >= kBandMaxY) return false;
  if (y + h >= kDeepRow && itemId != kDeepItem) return false;
  return x >= TKMap::MAPTILE_EXTEND_MIN_X && x <= TKMap::MAPTILE_EXTEND_MAX_X &&
         y >= TKMap::MAPTILE_EXTEND_MIN_Y && y < TKMap::MAPTILE_EXTEND_MAX_Y &&
         x + w >= TKMap::MAPTILE_EXTEND_MIN_X && x + w <= TKMap::MAPTILE_EXTEND_MAX_X &&
         y + h >= TKMap::MAPTILE_EXTEND_MIN_Y && y + h < TKMap::MAPTILE_EXTEND_MAX_Y;
}

bool TKGameController::moveCheckOver(CCNode* layer, TKIsoEntity* entity, GridPoint& cell) {
  if (layer == nullptr || entity == nullptr) return false;
  CCArray* children = layer->getChildren();
  if (children == nullptr || children->count() == 0) return false;
  TKRect rect;
  entity->getIsoRect(rect);
  rect.x = cell.x;
  rect.y = cell.y;
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCObject* child = children->objectAtIndex(i);
    if (child == nullptr) break;
    if (child == entity || isPet(child) || isZooAnimal(child)) continue;
    auto* other = dynamic_cast<TKIsoEntity*>(child);
    if (other != nullptr && other->checkOver(rect)) return true;
  }
  TKGameIsoStageLayer* stage = getIsoStage();
  const bool floor = stage != nullptr && layer == stage->getFloorLayer();
  if (floor) return false;
  for (int x = rect.x; x < rect.x + rect.width; ++x) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      if (linkedOwner(x, y, entity) != nullptr) return true;
    }
  }
  if (entity->isLinkIso()) {
    const int itemId = rowItemId(entity);
    const int offsets[] = {-2, -1, 1, 2};
    for (int d : offsets) {
      TKIsoEntity* row = linkedOwner(cell.x + d, cell.y, entity);
      if (row != nullptr && rowItemId(row) == itemId) return true;
    }
    for (int d : offsets) {
      TKIsoEntity* column = linkedOwner(cell.x, cell.y + d, entity);
      if (column != nullptr && rowItemId(column) == itemId) return true;
    }
  }
  return false;
}

bool TKGameController::doMoved(CCNode* layer, TKIsoEntity* entity) {
  if (layer != nullptr && entity != nullptr) doMoveCmd(entity);
  return true;
}

void TKGameController::doMoveCmd(TKIsoEntity* entity) {
  if (entity == nullptr) return;
  TKEntity* model = entity->getModel();
  if (model == nullptr) return;
  TKRect rect;
  entity->getIsoRect(rect);
  if (isZooAnimal(entity)) {
    // The animal's own model follows with the pets' feature; the zoo keeps
    // its animals' places itself and no command goes out.
    model->isoX = rect.x;
    model->isoY = rect.y;
    return;
  }
  // An object still waiting for its data id is moved by the purchase's
  // reply once the id is known.
  if (model->dataId < 1) return;
  auto known = movestate::serverCells().find(model->dataId);
  const GridPoint from =
      known != movestate::serverCells().end() ? known->second : GridPoint(rect.x, rect.y);
  PlaceRequest* request = PlaceRequest::create(entity, from, model->direction);
  request->target = GridPoint(rect.x, rect.y);
  ++movestate::movesInFlight()[model->dataId];
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/Move");
  command->add("itemid", rowItemId(entity) != 0 ? rowItemId(entity) : model->itemId);
  command->add("itemtype", rowType(model));
  command->add("iso_x", rect.x);
  command->add("iso_y", rect.y);
  command->add("dataid", model->dataId);
  command->setSuccessCallback(
      CCCallFuncO::create(request, callfuncO_selector(PlaceRequest::onMoved), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(request, callfuncO_selector(PlaceRequest::onMoveRefused), nullptr));
  command->setUndoesRefusal(true);
  command->doSend();
}

void TKGameController::doRotateCmd(TKIsoEntity* entity) {
  if (entity == nullptr) return;
  TKEntity* model = entity->getModel();
  if (model == nullptr) return;
  const std::string before = model->direction == "1" ? "1" : "0";
  const std::string turned = model->direction == "1" ? "0" : "1";
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/Rotate");
  command->add("itemtype", rowType(model));
  command->add("dataid", model->dataId);
  command->add("dir", turned);
  model->direction = turned;
  PlaceRequest* request = PlaceRequest::create(entity, GridPoint(model->isoX, model->isoY), before);
  TKRect footprint;
  entity->getIsoRect(footprint);
  for (int x = footprint.x; x < footprint.x + footprint.width; ++x) {
    for (int y = footprint.y; y < footprint.y + footprint.height; ++y) {
      TKTile* tile = TKTileManager::shared()->getTile(x, y, 1);
      TKIsoEntity* other = tile != nullptr ? tile->getOwner() : nullptr;
      if (other == nullptr || other == entity ||
          std::find(request->covered.begin(), request->covered.end(), other) !=
              request->covered.end()) {
        continue;
      }
      other->retain();
      request->covered.push_back(other);
    }
  }
  entity->initTiles();
  // A purchase still waiting for its data id sends the turn with its reply.
  if (model->dataId < 1) return;
  command->setSuccessCallback(
      CCCallFuncO::create(request, callfuncO_selector(PlaceRequest::onRotated), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(request, callfuncO_selector(PlaceRequest::onRotateRefused), nullptr));
  command->setUndoesRefusal(true);
  command->doSend();
}

void TKGameController::doMoveSuccess(CCObject*) {}

void TKGameController::doRotateSuccess(CCObject*) {}

}  // namespace TillKeep
