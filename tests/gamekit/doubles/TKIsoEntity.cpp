/*
 * Defines the shared record of views made and calls received, and replaces the real view base's
 * model binding, footprint and callbacks. Models are retained while bound and released on
 * destruction. The footprint comes from the model's grid position and whichever building, garbage
 * or activity-garbage row it has.
 */
#include "gamekit/doubles/TKIsoEntity.h"

#include <utility>

#include "Model/TKEntity.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"

namespace gamekit {
ViewCalls& viewCalls() {
  static ViewCalls calls;
  return calls;
}
// Assigning a fresh record empties every list.
void resetViewCalls() { viewCalls() = ViewCalls(); }
void noteViewCreated(const char* className) { viewCalls().created.emplace_back(className); }
}  // namespace gamekit

namespace TillKeep {

TKIsoEntity::~TKIsoEntity() {
  CC_SAFE_RELEASE(m_model);
  CC_SAFE_RELEASE(m_skin);
}

void TKIsoEntity::initData(TKEntity* model) {
  // Retaining before releasing keeps the model alive when the same model is bound again.
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
}

void TKIsoEntity::initSkin() { ++gamekit::viewCalls().initSkin; }

void TKIsoEntity::onEnterFrame() { gamekit::viewCalls().frames.push_back(this); }

void TKIsoEntity::onGameTick() { gamekit::viewCalls().ticks.push_back(this); }

bool TKIsoEntity::isSkinInitialized() { return m_skin != nullptr; }

bool TKIsoEntity::checkOver(int x, int y) {
  TKRect rect;
  getIsoRect(rect);
  // The footprint is half-open. For a rect of x 2, y 3, width 2, height 1, only x 2 and 3 at y 3
  // are inside.
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

void TKIsoEntity::onFingerOver() { gamekit::viewCalls().fingerOver.push_back(this); }

void TKIsoEntity::getIsoRect(TKRect& rect) {
  // A view without a model reports a 1-by-1 footprint at (1,1).
  if (m_model == nullptr) {
    rect = TKRect(1, 1, 1, 1);
    return;
  }
  rect.x = m_model->isoX;
  rect.y = m_model->isoY;
  if (m_model->buildingRow != nullptr) {
    rect.width = m_model->buildingRow->gridWidth;
    rect.height = m_model->buildingRow->gridHeight;
    // Direction "1" turns the building: a row 3 wide and 2 high reports 2 wide and 3 high.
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

// The box of the node in its parent's space: the stage's box for a view on
// the building layer.
engine2d::CCRect TKIsoSprite::getBoundBox() { return boundingBox(); }

}  // namespace TillKeep
