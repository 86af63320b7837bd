// Stand-in until the real class lands.

#include "View/Iso/TKIsoEntity.h"
#include "Model/TKEntity.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Releases the model that initData retained.
TKIsoEntity::~TKIsoEntity() { CC_SAFE_RELEASE(m_model); }

// Retaining the new model before releasing the old one keeps it alive when the same model is
// passed again: initData(m) twice adds one and removes one, so m's count is unchanged.
void TKIsoEntity::initData(TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
}

void TKIsoEntity::initSkin() { pendingFeature("map-object views"); }

void TKIsoEntity::onEnterFrame() { pendingFeature("map-object views"); }

void TKIsoEntity::onGameTick() { pendingFeature("map-object views"); }

// The skin is never reported ready, and no point ever hits the entity.
bool TKIsoEntity::isSkinInitialized() { return false; }

bool TKIsoEntity::checkOver(int, int) { return false; }

// Overwrites the caller's rect with the same fixed one for every entity.
void TKIsoEntity::getIsoRect(TKRect& rect) { rect = TKRect(1, 1, 1, 1); }

void TKIsoEntity::onFingerOver() { pendingFeature("map-object views"); }

}  // namespace TillKeep
