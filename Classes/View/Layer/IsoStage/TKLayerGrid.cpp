#include "View/Layer/IsoStage/TKLayerGrid.h"

namespace TillKeep {

TKLayerGrid* TKLayerGrid::create() {
  auto* layer = new TKLayerGrid();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerGrid::init() { return true; }

void TKLayerGrid::onEnter() { engine2d::CCLayer::onEnter(); }

void TKLayerGrid::onExit() { engine2d::CCLayer::onExit(); }

}  // namespace TillKeep
