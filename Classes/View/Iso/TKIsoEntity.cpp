/*
 * Implements the shared map-object view: initData binds a retained model, turns its grid footprint
 * into a stage rectangle and claims the tiles under it. visit builds the skin at once when lazy
 * init is off; otherwise it builds it only once the footprint meets the stage's initial viewport,
 * and queues the object a single time with the init manager. Every hit test and tile claim goes
 * through getIsoRect, so its choice of row and the swap for direction "1" decide them all. Objects
 * whose footprint leaves the tile grid are listed with the stage, and unlisted when they return or
 * are disposed.
 */
#include "View/Iso/TKIsoEntity.h"

#include <utility>

#include "Controller/TKGameController.h"
#include "Controller/TKIsoInitManager.h"
#include "Model/TKEntity.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {
TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }
}  // namespace

TKIsoEntity::~TKIsoEntity() {
  clearTiles();
  CC_SAFE_RELEASE(m_model);
  CC_SAFE_RELEASE(m_skin);
}

bool TKIsoEntity::init() {
  if (!TKIsoSprite::init()) {
    return false;
  }
  m_model = nullptr;
  return true;
}

void TKIsoEntity::cleanup() {
  dispose();
  TKIsoSprite::cleanup();
}

// The new model is retained before the old one is released, so binding the same model again does
// not free it; footprintRect is what visit tests against the initial viewport.
void TKIsoEntity::initData(TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  TKRect r;
  getIsoRect(r);
  const CCPoint p1 = TKMap::gridToOpengl(r.x, r.y);
  const CCPoint p2 = TKMap::gridToOpengl(r.x + r.width, r.y + r.height);
  footprintRect = CCRect(p2.x, p2.y, p2.x - p1.x, p1.y - p2.y);
  initTiles();
}

void TKIsoEntity::initSkin() { skinInitialized = true; }

void TKIsoEntity::_initSkin() {
  if (!skinInitialized) {
    initSkin();
  }
}

// The tap menu drops its pointer to this object first, tiles are given back before the children
// go, and an object listed as outside the grid is unlisted so the stage keeps no pointer to it.
void TKIsoEntity::dispose() {
  if (ClickTips* menu = ClickTips::peek()) menu->forgetEntity(this);
  clearTiles();
  removeAllChildrenWithCleanup(true);
  // The skin is a child: it has just gone with them.
  CC_SAFE_RELEASE_NULL(m_skin);
  CC_SAFE_RELEASE_NULL(m_model);
  if (isOutOfTiles) {
    isOutOfTiles = false;
    if (TKGameIsoStageLayer* s = stage()) {
      s->removeOutTileObject(this);
    }
  }
}

void TKIsoEntity::getIsoRect(TKRect& rect) {
  if (m_model == nullptr) {
    rect = TKRect(1, 1, 1, 1);
    return;
  }
  rect.x = m_model->isoX;
  rect.y = m_model->isoY;
  if (m_model->buildingRow != nullptr) {
    rect.width = m_model->buildingRow->gridWidth;
    rect.height = m_model->buildingRow->gridHeight;
    if (m_model->direction == "1") {
      std::swap(rect.width, rect.height);
    }
  } else if (m_model->garbageRow != nullptr) {
    rect.width = m_model->garbageRow->gridWidth;
    rect.height = m_model->garbageRow->gridHeight;
  } else if (m_model->activityGarbageRow != nullptr) {
    rect.width = m_model->activityGarbageRow->gridWidth;
    rect.height = m_model->activityGarbageRow->gridHeight;
  } else {
    rect.width = 1;
    rect.height = 1;
  }
}

// Half-open: for the rect (10, 10, 2, 3), cell (11, 12) is inside and (12, 10) is not.
bool TKIsoEntity::checkOver(int gx, int gy) {
  if (m_model == nullptr) {
    return false;
  }
  TKRect r;
  getIsoRect(r);
  return gx >= r.x && gx < r.x + r.width && gy >= r.y && gy < r.y + r.height;
}

// Strict comparisons, so rects that only share an edge do not overlap: (0, 0, 2, 2) and (2, 0, 1,
// 1) give false. Without a model the footprint is (1, 1, 1, 1).
bool TKIsoEntity::checkOver(const TKRect& other) {
  TKRect r;
  getIsoRect(r);
  return r.x < other.x + other.width && other.x < r.x + r.width && r.y < other.y + other.height &&
         other.y < r.y + r.height;
}

bool TKIsoEntity::checkOver(int gx, int gy, int margin) {
  TKRect r;
  getIsoRect(r);
  const CCRect footprint(static_cast<float>(r.x), static_cast<float>(r.y),
                         static_cast<float>(r.width), static_cast<float>(r.height));
  if (margin < 1) {
    // No square around the point: the point alone.
    return checkOver(gx, gy);
  }
  // Margin 1 around (5, 5) gives the square from (4, 4), 2 by 2.
  const CCRect square(static_cast<float>(gx - margin), static_cast<float>(gy - margin),
                      static_cast<float>(2 * margin), static_cast<float>(2 * margin));
  return footprint.intersectsRect(square);
}

CCArray* TKIsoEntity::currentOrders() { return CCArray::create(); }

CCArray* TKIsoEntity::currentActionTools() { return CCArray::create(); }

// Only sets the mirror; a model not turned leaves the current scale as it is.
void TKIsoEntity::doRotate() {
  if (m_model != nullptr && m_model->direction == "1") {
    setScaleX(-1.0f);
  }
}

void TKIsoEntity::initTiles() {
  clearTiles();
  setMapTileOwnership();
}

// Flips the sign and resets the magnitude to 1.
void TKIsoEntity::rotate() { setScaleX(getScaleX() > 0.0f ? -1.0f : 1.0f); }

void TKIsoEntity::clearTiles() {
  // Only the tiles it still owns: another object standing on one since
  // keeps it.
  for (TKTile* tile : tiles) {
    if (tile->getOwner() == this) {
      tile->dispose();
    }
  }
  tiles.clear();
}

// Appends to the tile list as it stands, so initTiles clears it first. Cells with no tile are
// skipped, and the stage is told only when the out-of-grid state changes, so it lists the object
// once.
void TKIsoEntity::setMapTileOwnership() {
  TKRect r;
  getIsoRect(r);
  if (r.width > 0 && r.height > 0) {
    tiles.reserve(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
  }
  bool missing = false;
  TKTileManager* manager = TKTileManager::shared();
  for (int x = r.x; x < r.x + r.width; ++x) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      TKTile* tile = manager->getTile(x, y, 1);
      if (tile == nullptr) {
        missing = true;
        continue;
      }
      tile->setOwner(this);
      tiles.push_back(tile);
    }
  }
  TKGameIsoStageLayer* s = stage();
  if (missing) {
    if (!isOutOfTiles) {
      isOutOfTiles = true;
      if (s != nullptr) {
        s->setOutTileObject(this);
      }
    }
  } else if (isOutOfTiles) {
    isOutOfTiles = false;
    if (s != nullptr) {
      s->removeOutTileObject(this);
    }
  }
}

// With lazy init on, an object outside the initial viewport draws nothing until its skin is built;
// with no stage the skin is built at once.
void TKIsoEntity::visit() {
  const bool lazy = TKGlobalData::shared()->lazyInit;
  if (!lazy) {
    _initSkin();
  }
  if (!skinInitialized) {
    TKGameIsoStageLayer* s = stage();
    if (s == nullptr || s->getInitViewPort().intersectsRect(footprintRect)) {
      _initSkin();
    } else {
      if (lazy && !isInitQueued) {
        TKIsoInitManager::shared()->add(this);
        isInitQueued = true;
      }
      return;
    }
  }
  TKIsoSprite::visit();
}

void TKIsoEntity::draw() {
  TKIsoSprite::draw();
  // The base canMove is false, so only kinds that allow moving draw the grid.
  if (getIsDrawGrid() && canMove()) {
    drawIsoGrid();
  }
}

// Draws w + 1 and h + 1 lines, each one cell past the footprint at both ends, relative to the
// cell's point because drawing is in the view's local space: width 2 gives lines at x0, x0 + 1 and
// x0 + 2. The line width is set back to 1 after.
void TKIsoEntity::drawIsoGrid() {
  if (m_model == nullptr || m_model->buildingRow == nullptr) {
    return;
  }
  glLineWidth(1.5f);
  if (getIsGridToRed()) {
    ccDrawColor4B(255, 0, 0, 0);
  } else {
    ccDrawColor4B(0, 255, 0, 255);
  }
  const int x0 = m_model->isoX;
  const int y0 = m_model->isoY;
  const int w = m_model->buildingRow->gridWidth;
  const int h = m_model->buildingRow->gridHeight;
  const CCPoint o = TKMap::gridToOpengl(x0, y0);
  if (w >= 0) {
    for (int i = x0; i <= x0 + w; ++i) {
      ccDrawLine(TKMap::gridToOpengl(i, y0 - 1) - o, TKMap::gridToOpengl(i, y0 + h + 1) - o);
    }
  }
  if (h >= 0) {
    for (int j = y0; j <= y0 + h; ++j) {
      ccDrawLine(TKMap::gridToOpengl(x0 - 1, j) - o, TKMap::gridToOpengl(x0 + w + 1, j) - o);
    }
  }
  ccDrawColor4B(255, 255, 255, 0);
  glLineWidth(1.0f);
}

void TKIsoEntity::setPositionByModel() {
  if (m_model != nullptr) {
    setPositionByGrid(m_model->isoX, m_model->isoY);
  }
}

// Only the model moves; setPositionByModel moves the view after.
void TKIsoEntity::moveToGrid(int gx, int gy) {
  if (m_model != nullptr) {
    m_model->isoX = gx;
    m_model->isoY = gy;
  }
}

namespace {
// Width (or height) of the first row the model has; 0 without any.
int rowSize(TKEntity* model, bool width) {
  if (model->buildingRow != nullptr) {
    return width ? model->buildingRow->gridWidth : model->buildingRow->gridHeight;
  }
  if (model->garbageRow != nullptr) {
    return width ? model->garbageRow->gridWidth : model->garbageRow->gridHeight;
  }
  if (model->activityGarbageRow != nullptr) {
    return width ? model->activityGarbageRow->gridWidth : model->activityGarbageRow->gridHeight;
  }
  return 0;
}
}  // namespace

// A model with none of the three rows gives 0 here, while getIsoRect gives 1.
int TKIsoEntity::getWidth() {
  if (m_model == nullptr) {
    return 0;
  }
  return rowSize(m_model, m_model->direction != "1");
}

int TKIsoEntity::getHeight() {
  if (m_model == nullptr) {
    return 0;
  }
  return rowSize(m_model, m_model->direction == "1");
}

}  // namespace TillKeep
