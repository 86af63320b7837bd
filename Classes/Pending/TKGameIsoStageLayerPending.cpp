// Inactive stand-in of the farm stage until it lands: there are no map
// objects on it. Says so once.
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

engine2d::CCNode* TKGameIsoStageLayer::getBuildingLayer() { return nullptr; }

engine2d::CCArray* TKGameIsoStageLayer::getEntitiesByItemId(const std::string&) {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKGameIsoStageLayer: not built yet; no map objects");
  }
  return engine2d::CCArray::create();
}

}  // namespace TillKeep
