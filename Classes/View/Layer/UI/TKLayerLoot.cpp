#include "View/Layer/UI/TKLayerLoot.h"

namespace TillKeep {

TKLayerLoot* TKLayerLoot::create() {
  auto* layer = new TKLayerLoot();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerLoot::init() { return true; }

}  // namespace TillKeep
