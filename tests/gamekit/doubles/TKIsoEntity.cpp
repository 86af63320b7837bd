#include "gamekit/doubles/TKIsoEntity.h"

#include "Model/TKEntity.h"

namespace gamekit {
ViewCalls& viewCalls() {
  static ViewCalls calls;
  return calls;
}
void resetViewCalls() { viewCalls() = ViewCalls(); }
void noteViewCreated(const char* className) { viewCalls().created.emplace_back(className); }
}  // namespace gamekit

namespace TillKeep {

TKIsoEntity::~TKIsoEntity() { CC_SAFE_RELEASE(m_model); }

void TKIsoEntity::initData(TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
}

void TKIsoEntity::initSkin() { ++gamekit::viewCalls().initSkin; }

}  // namespace TillKeep
