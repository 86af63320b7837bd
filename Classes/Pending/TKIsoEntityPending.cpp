// Inactive stand-in of the map-object view base until it lands: a view keeps
// its model and draws nothing.
#include "View/Iso/TKIsoEntity.h"

#include "Model/TKEntity.h"

namespace TillKeep {

TKIsoEntity::~TKIsoEntity() { CC_SAFE_RELEASE(m_model); }

void TKIsoEntity::initData(TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
}

void TKIsoEntity::initSkin() {}

}  // namespace TillKeep
