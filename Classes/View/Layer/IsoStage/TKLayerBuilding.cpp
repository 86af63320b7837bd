#include "View/Layer/IsoStage/TKLayerBuilding.h"

namespace TillKeep {

TKLayerBuilding* TKLayerBuilding::create() {
  auto* layer = new TKLayerBuilding();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerBuilding::init() { return true; }

}  // namespace TillKeep
