/*
 * Builds a single stage layer on first use and answers its viewport, building-layer and item-id
 * queries from namespace-level state that tests set and reset. The stage gets five plain child
 * layers, and each is added with its number as both z-order and tag, so the getters find them by
 * that tag. The viewports start as one huge rectangle that counts everything as visible;
 * setIsoStageViewPorts replaces them. resetIsoStage empties the building layer, zeroes the stop
 * counter, restores both viewports and clears the out-of-tile list.
 */
#include "gamekit/doubles/TKGameIsoStageLayer.h"

#include <algorithm>
#include <cstdlib>

#include "Model/TKEntity.h"
#include "View/Iso/TKIsoEntity.h"

namespace {
const int kBuildingLayerTag = 1300;
}

namespace gamekit {
TillKeep::TKGameIsoStageLayer* isoStage() {
  // The lambda runs only once, and the stage it makes is kept for the rest of the process.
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
// The rectangle starts at -1e9 and is 2e9 wide and high, so it spans -1e9 to 1e9 on both axes.
const engine2d::CCRect kEverything(-1e9f, -1e9f, 2e9f, 2e9f);
engine2d::CCRect g_viewPort = kEverything;
engine2d::CCRect g_initViewPort = kEverything;
std::vector<TillKeep::TKIsoEntity*>& outTileObjects() {
  static std::vector<TillKeep::TKIsoEntity*> objects;
  return objects;
}
void setIsoStageViewPorts(const engine2d::CCRect& viewPort, const engine2d::CCRect& initViewPort) {
  g_viewPort = viewPort;
  g_initViewPort = initViewPort;
}
void resetIsoStage() {
  isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  g_forceStops = 0;
  g_viewPort = kEverything;
  g_initViewPort = kEverything;
  outTileObjects().clear();
}
int forceStopMoveCalls() { return g_forceStops; }
}  // namespace gamekit

namespace TillKeep {

engine2d::CCNode* TKGameIsoStageLayer::getBuildingLayer() {
  return getChildByTag(kBuildingLayerTag);
}

engine2d::CCNode* TKGameIsoStageLayer::getMovableLayer() { return getChildByTag(1500); }

engine2d::CCRect TKGameIsoStageLayer::getViewPort() { return gamekit::g_viewPort; }

engine2d::CCRect TKGameIsoStageLayer::getInitViewPort() { return gamekit::g_initViewPort; }

void TKGameIsoStageLayer::setOutTileObject(TKIsoEntity* entity) {
  gamekit::outTileObjects().push_back(entity);
}

void TKGameIsoStageLayer::removeOutTileObject(TKIsoEntity* entity) {
  auto& objects = gamekit::outTileObjects();
  // Erase-remove drops every copy of the pointer; it does nothing if the pointer is not listed.
  objects.erase(std::remove(objects.begin(), objects.end(), entity), objects.end());
}

void TKGameIsoStageLayer::forceStopMoveEntity() { ++gamekit::g_forceStops; }

engine2d::CCArray* TKGameIsoStageLayer::getEntitiesByItemId(const std::string& itemIdText) {
  engine2d::CCArray* views = engine2d::CCArray::create();
  engine2d::CCArray* children = getBuildingLayer()->getChildren();
  // atoi gives 0 for text that is not a number, so "abc" matches models whose itemId is 0. It
  // reads only the leading digits, so "12x" matches 12.
  const int itemId = std::atoi(itemIdText.c_str());
  // A null child array, as on an empty building layer, gives an empty result.
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    // The cast skips children that are not entity views; views without a model are skipped as
    // well.
    auto* view = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (view != nullptr && view->getModel() != nullptr && view->getModel()->itemId == itemId) {
      views->addObject(view);
    }
  }
  return views;
}

}  // namespace TillKeep
