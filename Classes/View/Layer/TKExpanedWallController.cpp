/*
 * Keeps one wall piece per grid point in a dictionary keyed "x_y", with a use count on each piece.
 * addWall() makes the piece on its first use and only counts later ones. destoryWall() removes the
 * piece once its count says the last use is gone, and dispose() drops them all. The pieces'
 * sprites are drawn in the stage's batch layer of wall pieces.
 */
#include "View/Layer/TKExpanedWallController.h"

#include "Controller/TKGameController.h"
#include "View/Iso/TKisoExWall.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

TKExpanedWallController* TKExpanedWallController::shared() {
  static TKExpanedWallController* s_instance = new TKExpanedWallController();
  return s_instance;
}

TKExpanedWallController::TKExpanedWallController() {
  m_walls = CCDictionary::create();
  // Retained because the dictionary must outlive the autorelease pool; it lives as long as the
  // singleton.
  m_walls->retain();
}

std::string TKExpanedWallController::key(int x, int y) {
  // The underscore keeps pairs apart: (1, 23) gives "1_23" and (12, 3) gives "12_3".
  return std::to_string(x) + "_" + std::to_string(y);
}

TKisoExWall* TKExpanedWallController::getWall(int x, int y) {
  return dynamic_cast<TKisoExWall*>(m_walls->objectForKey(key(x, y)));
}

unsigned int TKExpanedWallController::getWallCount() { return m_walls->count(); }

void TKExpanedWallController::addWall(int x, int y) {
  if (TKisoExWall* wall = getWall(x, y)) {
    wall->addcount();
    return;
  }
  TKisoExWall* wall = TKisoExWall::create();
  if (wall == nullptr) {
    return;
  }
  wall->init(x, y);
  m_walls->setObject(wall, key(x, y));
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCNode* layer = stage != nullptr ? stage->getFloorWallLayer() : nullptr;
  if (layer != nullptr && wall->getSprite() != nullptr) {
    // The z order x + y draws a piece with a larger coordinate sum over one with a smaller sum.
    // Without a stage or a sprite, the piece is still stored and counted but not shown.
    layer->addChild(wall->getSprite(), x + y);
  }
}

void TKExpanedWallController::destoryWall(int x, int y) {
  TKisoExWall* wall = getWall(x, y);
  // deletecount() answering true means the last use is gone; until then the piece stays.
  if (wall == nullptr || !wall->deletecount()) {
    return;
  }
  wall->dispose();
  m_walls->removeObjectForKey(key(x, y));
}

void TKExpanedWallController::dispose() {
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_walls, element) {
    if (auto* wall = dynamic_cast<TKisoExWall*>(element->getObject())) {
      wall->dispose();
    }
  }
  m_walls->removeAllObjects();
}

}  // namespace TillKeep
