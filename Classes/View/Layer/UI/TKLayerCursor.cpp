#include "View/Layer/UI/TKLayerCursor.h"

namespace TillKeep {

TKLayerCursor* TKLayerCursor::create() {
  auto* layer = new TKLayerCursor();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerCursor::init() { return true; }

}  // namespace TillKeep
