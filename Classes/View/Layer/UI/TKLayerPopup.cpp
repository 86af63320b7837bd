#include "View/Layer/UI/TKLayerPopup.h"

namespace TillKeep {

TKLayerPopup* TKLayerPopup::create() {
  auto* layer = new TKLayerPopup();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// A plain container: the engine layer's own set-up (window-sized content)
// is not wanted.
bool TKLayerPopup::init() { return true; }

void TKLayerPopup::onEnter() { engine2d::CCLayer::onEnter(); }

void TKLayerPopup::onExit() { engine2d::CCLayer::onExit(); }

}  // namespace TillKeep
