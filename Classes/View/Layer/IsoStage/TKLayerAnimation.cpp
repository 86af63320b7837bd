#include "View/Layer/IsoStage/TKLayerAnimation.h"

namespace TillKeep {

TKLayerAnimation* TKLayerAnimation::create() {
  auto* layer = new TKLayerAnimation();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerAnimation::init() { return true; }

void TKLayerAnimation::onEnter() { engine2d::CCLayer::onEnter(); }

void TKLayerAnimation::onExit() { engine2d::CCLayer::onExit(); }

}  // namespace TillKeep
