#include "View/Layer/IsoStage/TKLayerMovable.h"

namespace TillKeep {

TKLayerMovable* TKLayerMovable::create() {
  auto* layer = new TKLayerMovable();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerMovable::init() { return true; }

}  // namespace TillKeep
