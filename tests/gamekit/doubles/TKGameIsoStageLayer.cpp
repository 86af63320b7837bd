#include "gamekit/doubles/TKGameIsoStageLayer.h"

#include <cstdlib>

#include "Model/TKEntity.h"
#include "View/Iso/TKIsoEntity.h"

namespace {
const int kBuildingLayerTag = 1300;
}

namespace gamekit {
TillKeep::TKGameIsoStageLayer* isoStage() {
  static TillKeep::TKGameIsoStageLayer* s_stage = [] {
    auto* stage = new TillKeep::TKGameIsoStageLayer();
    stage->init();
    for (int tag : {1100, 1200, kBuildingLayerTag, 1400, 1500}) {
      engine2d::CCNode* layer = engine2d::CCNode::create();
      stage->addChild(layer, tag, tag);
    }
    return stage;
  }();
  return s_stage;
}
int g_forceStops = 0;
void resetIsoStage() {
  isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  g_forceStops = 0;
}
int forceStopMoveCalls() { return g_forceStops; }
}  // namespace gamekit

namespace TillKeep {

engine2d::CCNode* TKGameIsoStageLayer::getBuildingLayer() {
  return getChildByTag(kBuildingLayerTag);
}

engine2d::CCNode* TKGameIsoStageLayer::getMovableLayer() { return getChildByTag(1500); }

void TKGameIsoStageLayer::forceStopMoveEntity() { ++gamekit::g_forceStops; }

engine2d::CCArray* TKGameIsoStageLayer::getEntitiesByItemId(const std::string& itemIdText) {
  engine2d::CCArray* views = engine2d::CCArray::create();
  engine2d::CCArray* children = getBuildingLayer()->getChildren();
  const int itemId = std::atoi(itemIdText.c_str());
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (view != nullptr && view->getModel() != nullptr && view->getModel()->itemId == itemId) {
      views->addObject(view);
    }
  }
  return views;
}

}  // namespace TillKeep
