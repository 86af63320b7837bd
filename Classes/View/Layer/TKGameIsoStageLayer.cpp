/*
 * Builds and runs the farm stage. init() stacks the eight sub-layers at fixed z orders and tags.
 * onEnter() fits the viewport to the background and centres it on the start cell. visit()
 * recomputes the visible and widened rectangles from the current position and zoom before each
 * draw. Map objects live on the building layer, which the lookup helpers search by item id or type
 * and the frame and second ticks walk; dispose() empties the layers between farms.
 */
#include "View/Layer/TKGameIsoStageLayer.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKInputController.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Tutorial/TKTAManager.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "Util/TKLayerUtil.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/IsoStage/TKLayerAnimation.h"
#include "View/Layer/IsoStage/TKLayerBG.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/IsoStage/TKLayerGrid.h"
#include "View/Layer/IsoStage/TKLayerMovable.h"
#include "View/Widget/TKSplashWaterNode.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;

namespace TillKeep {

namespace {

bool newbieGuideRunning() {
  // The guide counts as running only while a session exists and its useGuide1 flag is non-zero.
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->useGuide1 != 0;
}

// Places a sub-layer at the origin with anchor (0, 0).
void atOrigin(CCNode* layer) {
  layer->setPosition(CCPoint(0, 0));
  layer->setAnchorPoint(CCPoint(0, 0));
}

}  // namespace

TKGameIsoStageLayer* TKGameIsoStageLayer::create() {
  auto* layer = new TKGameIsoStageLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

TKGameIsoStageLayer::~TKGameIsoStageLayer() {
  // Both fields hold a retain taken by this class; CC_SAFE_RELEASE skips null.
  CC_SAFE_RELEASE(outTileArray);
  CC_SAFE_RELEASE(pendingClickEntity);
}

bool TKGameIsoStageLayer::init() {
  if (!engine2d::CCLayer::init()) return false;
  // All-at-once mode hands the stage the whole touch set, which the ccTouches handlers take.
  setTouchMode(engine2d::kCCTouchesAllAtOnce);

  bgLayer = TKLayerBG::create();
  if (bgLayer == nullptr) return false;
  atOrigin(bgLayer);
  // The background goes in by z order alone. Each later sub-layer uses its tag as both z order and
  // tag, so the drawing stack follows the tag order.
  addChild(bgLayer, kBgZ);

  floorLayer = engine2d::CCLayer::create();
  if (floorLayer == nullptr) return false;
  atOrigin(floorLayer);
  addChild(floorLayer, kFloorTag, kFloorTag);

  // The wall pieces come from the scenery sheet; a farm has up to about a
  // thousand of them.
  floorWallLayer = engine2d::CCSpriteBatchNode::create("newbg.png", 1009);
  if (floorWallLayer == nullptr) return false;
  atOrigin(floorWallLayer);
  addChild(floorWallLayer, kFloorWallTag, kFloorWallTag);

  gridLayer = TKLayerGrid::create();
  if (gridLayer == nullptr) return false;
  atOrigin(gridLayer);
  addChild(gridLayer, kGridTag, kGridTag);

  buildingLayer = TKLayerBuilding::create();
  if (buildingLayer == nullptr) return false;
  atOrigin(buildingLayer);
  addChild(buildingLayer, kBuildingTag, kBuildingTag);

  animationLayer = TKLayerAnimation::create();
  if (animationLayer == nullptr) return false;
  atOrigin(animationLayer);
  addChild(animationLayer, kAnimationTag, kAnimationTag);

  movableLayer = TKLayerMovable::create();
  if (movableLayer == nullptr) return false;
  atOrigin(movableLayer);
  addChild(movableLayer, kMovableTag, kMovableTag);

  productLayer = engine2d::CCLayer::create();
  if (productLayer == nullptr) return false;
  // The product layer alone keeps the engine's default position and anchor.
  addChild(productLayer, kProductTag, kProductTag);

  isBuy = false;
  isAniMoving = false;
  movingEntity = nullptr;
  touchBeganPoint = CCPoint(0, 0);
  lastMoveDistance = 0;
  isDragged = false;
  lastTouchEndTime = prevTouchEndTime = 0;
  lastClickTime = thisClickTime = 0;
  isDoubleClick = false;
  // Releases any held tap entity before the pointer is cleared, keeping its retain count balanced.
  CC_SAFE_RELEASE_NULL(pendingClickEntity);
  touchedPatch = nullptr;
  isPetDropped = false;
  petDropGrid = GridPoint();
  setOutTileArray(CCArray::create());
  return true;
}

void TKGameIsoStageLayer::setOutTileArray(CCArray* array) {
  // Retain comes before release, so passing in the array already held does not free it midway.
  CC_SAFE_RETAIN(array);
  CC_SAFE_RELEASE(outTileArray);
  outTileArray = array;
}

CCPoint TKGameIsoStageLayer::startCell(bool newbieGuide) {
  return newbieGuide ? CCPoint(24, 78) : CCPoint(27, 32);
}

void TKGameIsoStageLayer::onEnter() {
  // winSize is read here, before any visit divides it by the zoom.
  winSize = engine2d::CCDirector::sharedDirector()->getWinSize();
  engine2d::CCLayer::onEnter();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  if (viewport != nullptr) {
    viewport->setMapSize(bgLayer->getContentSize());
    const CCPoint cell = startCell(newbieGuideRunning());
    const CCPoint at = TKMap::gridToOpengl(static_cast<int>(cell.x), static_cast<int>(cell.y));
    // The start cell's OpenGL point is turned into the scroll position that puts that cell
    // mid-window.
    viewport->scrollTo(UIUtil::moveToCenterPostion(at), nullptr, false);
  }
  setTouchPriority(kTouchPriority);
  // Registering on each entry pairs with the removal in onExit(), so the stage is listed once per
  // stay.
  TKInputController::shared()->addStandardTouchEnabledLayer(this);
}

void TKGameIsoStageLayer::onExit() {
  // The stage was enabled as a standard layer: it leaves that list, so that
  // entering again enables it again.
  TKInputController::shared()->removeStandardTouchEnabledLayer(this);
  engine2d::CCLayer::onExit();
}

void TKGameIsoStageLayer::visit() {
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  float s = viewport != nullptr ? viewport->getCurZoomScale() : getScale();
  if (s <= 0) s = 1.0f;  // a zero scale shows nothing; keep the rectangles finite
  const CCPoint p = getPosition();
  // Position (-640, -320), zoom 2 and a 960x640 window give a view with origin (320, 160) and size
  // 480x320. With the 320 margin, the widened rectangle has origin (0, -160) and size 1120x960.
  viewPort = CCRect(-p.x / s, -p.y / s, winSize.width / s, winSize.height / s);
  // Widened on every side, so that objects coming in from any edge have
  // their pictures ready before they show.
  initViewPort = CCRect(viewPort.origin.x - kInitViewMargin, viewPort.origin.y - kInitViewMargin,
                        viewPort.size.width + 2 * kInitViewMargin,
                        viewPort.size.height + 2 * kInitViewMargin);
  engine2d::CCLayer::visit();
}

void TKGameIsoStageLayer::registerWithTouchDispatcher() {
  engine2d::CCTouchDispatcher* dispatcher =
      engine2d::CCDirector::sharedDirector()->getTouchDispatcher();
  dispatcher->addStandardDelegate(this, kTouchPriority);
  // Standard and targeted delegates share one priority. The targeted one does not swallow (false),
  // so its touches go on to lower-priority handlers such as the viewport.
  dispatcher->addTargetedDelegate(this, kTouchPriority, false);
}

// The touch handlers are in TKGameIsoStageLayerTap.cpp.

void TKGameIsoStageLayer::addIsoObject(CCNode* node, int layerTag, int tag, bool render) {
  if (layerTag == kBuildingTag && node != nullptr) {
    // Tag 0 counts as no tag, so the node goes in through the plain addChild.
    if (tag != 0) {
      buildingLayer->addChild(node, 0, tag);
    } else {
      buildingLayer->addChild(node);
    }
  }
  if (render) TKLayerUtil::shared()->renderScene(buildingLayer);
}

CCArray* TKGameIsoStageLayer::getEntitiesByItemId(int itemId) {
  CCArray* found = CCArray::create();
  CCArray* children = buildingLayer->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    // Only map objects have models; anything else on the layer is skipped.
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    TKEntity* model = entity != nullptr ? entity->getModel() : nullptr;
    if (model == nullptr) continue;
    // Debris (obstacles, event debris) carries item id 0 in its model: it
    // is found by the id of its configuration row.
    int id = model->itemId;
    // With itemId 0 the row lookup is skipped, so every object whose model item id is 0 matches,
    // debris included.
    if (id == 0 && itemId != 0) {
      if (model->garbageRow != nullptr) {
        id = TKModelRows::idOf(model->garbageRow);
      } else if (model->activityGarbageRow != nullptr) {
        id = TKModelRows::idOf(model->activityGarbageRow);
      }
    }
    if (id == itemId) found->addObject(entity);
  }
  return found;
}

CCArray* TKGameIsoStageLayer::getEntitiesByItemId(const std::string& itemIdText) {
  // atoi stops at the first non-digit, so "12ab" looks up item 12.
  return getEntitiesByItemId(std::atoi(itemIdText.c_str()));
}

CCArray* TKGameIsoStageLayer::getWorkshopEntitys() {
  CCArray* found = CCArray::create();
  CCArray* children = buildingLayer->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* workshop = dynamic_cast<TKIsoWorkshop*>(children->objectAtIndex(i))) {
      found->addObject(workshop);
    }
  }
  return found;
}

void TKGameIsoStageLayer::setOutTileObject(TKIsoEntity* entity) {
  // The list holds each object at most once; null is ignored.
  if (entity != nullptr && !outTileArray->containsObject(entity)) outTileArray->addObject(entity);
}

void TKGameIsoStageLayer::removeOutTileObject(TKIsoEntity* entity) {
  if (entity != nullptr) outTileArray->removeObject(entity);
}

void TKGameIsoStageLayer::addSplashingWater(const CCPoint& point, int zOrder) {
  TKSplashWaterNode* splash = TKSplashWaterNode::create();
  if (splash == nullptr) return;
  animationLayer->addChild(splash, zOrder);
  splash->setPosition(point);
  // The callback given to setState carries the splash itself, so removeSplashingWater takes that
  // exact node off the animation layer.
  splash->setState(engine2d::CCCallFuncO::create(
      this, callfuncO_selector(TKGameIsoStageLayer::removeSplashingWater), splash));
}

void TKGameIsoStageLayer::removeSplashingWater(engine2d::CCObject* node) {
  // Anything that is not a splash is left in place.
  if (auto* splash = dynamic_cast<TKSplashWaterNode*>(node)) {
    splash->removeFromParentAndCleanup(true);
  }
}

void TKGameIsoStageLayer::tickChildren(bool everyFrame) {
  CCArray* children = buildingLayer->getChildren();
  if (children == nullptr) return;
  // A tick may add or remove map objects: walk a copy.
  CCArray* snapshot = CCArray::createWithCapacity(children->count());
  snapshot->addObjectsFromArray(children);
  for (unsigned int i = 0; i < snapshot->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(snapshot->objectAtIndex(i));
    // Hidden objects and objects whose skin is not built yet get no tick.
    if (entity == nullptr || !entity->isVisible() || !entity->isSkinInitialized()) continue;
    if (everyFrame) {
      entity->onEnterFrame();
    } else {
      entity->onGameTick();
    }
  }
}

void TKGameIsoStageLayer::onEnterFrame() {
  // During the guide, while a shop object is being dragged (child 1501 of the movable layer), the
  // guide arrow is removed on every frame.
  if (newbieGuideRunning() && movableLayer->getChildByTag(kShopDragTag) != nullptr) {
    TKTAManager::shared()->removeArrow();
  }
  tickChildren(true);
}

void TKGameIsoStageLayer::onGameTick() { tickChildren(false); }

void TKGameIsoStageLayer::dispose() {
  TKTileManager::shared()->disposeGrid();
  buildingLayer->removeAllChildrenWithCleanup(true);
  floorLayer->removeAllChildrenWithCleanup(true);
  floorWallLayer->removeAllChildrenWithCleanup(true);
  productLayer->removeAllChildrenWithCleanup(true);
  outTileArray->removeAllObjects();
  // A zoo animal in move mode is removed separately. movingEntity holds no retain, so only the
  // pointer is cleared after the node leaves its parent.
  if (isAniMoving && movingEntity != nullptr) {
    isAniMoving = false;
    movingEntity->removeFromParentAndCleanup(true);
    movingEntity = nullptr;
  }
}

}  // namespace TillKeep
