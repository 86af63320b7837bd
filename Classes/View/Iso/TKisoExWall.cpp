/*
 * Builds one boundary wall piece. create returns an autoreleased, initialised piece. init(x, y)
 * gives it a model at the grid point and a randomly chosen wall sprite at that point's stage
 * position. dispose, also run by the destructor, takes the sprite off the stage and releases both
 * sprite and model.
 */
#include "View/Iso/TKisoExWall.h"

#include <cstdlib>
#include <string>

#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Util/Map/TKMap.h"

using namespace engine2d;

namespace TillKeep {

TKisoExWall* TKisoExWall::create() {
  auto* wall = new TKisoExWall();
  if (!wall->init()) {
    delete wall;
    return nullptr;
  }
  wall->autorelease();
  wall->setClassName("TKisoExWall");
  return wall;
}

TKisoExWall::~TKisoExWall() { dispose(); }

bool TKisoExWall::init() { return TKIsoEntity::init(); }

void TKisoExWall::init(int x, int y) {
  TKEntity* model = TKEntity::create();
  model->isoX = x;
  model->isoY = y;
  // The new model is retained before the old one is released.
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  // One of the three wall pictures, drawn at random.
  int n = static_cast<int>(1.0 + 3.0 * std::rand() / 2147483648.0);
  // rand() = 1073741824 gives 1 + 1.5 = 2.5, truncated to n = 2; the clamp keeps n at most 3.
  if (n > 3) {
    n = 3;
  }
  if (m_skin != nullptr) {
    m_skin->removeFromParentAndCleanup(true);
  }
  const std::string image = "expandwall_" + std::to_string(n) + ".png";
  CCSprite* sprite = TKTextureController::shared()->createSpriteFromSheet(image.c_str());
  setSkin(sprite);
  if (sprite != nullptr) {
    sprite->setScale(1.2f);
    sprite->setPosition(TKMap::gridToOpengl(x, y));
  }
}

void TKisoExWall::dispose() {
  if (m_skin != nullptr) {
    m_skin->removeFromParentAndCleanup(true);
  }
  // Nulled after release, so a second dispose does nothing.
  CC_SAFE_RELEASE_NULL(m_skin);
  CC_SAFE_RELEASE_NULL(m_model);
}

}  // namespace TillKeep
