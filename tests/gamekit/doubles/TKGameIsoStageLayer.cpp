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
    engine2d::CCNode* layer = engine2d::CCNode::create();
    stage->addChild(layer, kBuildingLayerTag, kBuildingLayerTag);
    return stage;
  }();
  return s_stage;
}
void resetIsoStage() { isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true); }
}  // namespace gamekit

namespace TillKeep {

engine2d::CCNode* TKGameIsoStageLayer::getBuildingLayer() {
  return getChildByTag(kBuildingLayerTag);
}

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
